/*
 * Turns the icons that templates name into picture loads and puts a substitute in place of what is
 * missing. Portraits and item icons first pass an `IsIconValid` check, which logs each gap; only
 * then is the icon set read, and `UiResourcesHelper` does the loading and caching. A portrait can
 * fall back twice, once when the data lacks the icon and once when the named picture turns out not
 * to be found. Content icons and clan emblems have no template behind them: their paths are built
 * from a fixed table and from a clan's stored text.
 */
#include "client/ui/resources/icons.h"

#include "base/text.h"
#include "client/net/logging/game_log.h"
#include "client/ui/models/playcards_helper.h"
#include "shared/data/model/icon.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"

namespace scorvex {
namespace {

constexpr std::string_view UnknownSmall = "Icons/Playcards/Unknown_small";
constexpr std::string_view UnknownMedium = "Icons/Playcards/Unknown_medium";
constexpr std::string_view UnknownBig = "Icons/Playcards/Unknown/Unknown_big";

/// Logs what an icon check misses, and remembers whether it missed anything.
class IconCheck {
public:
    explicit IconCheck(std::string subject = {}) : subject_(std::move(subject)) {}

    // Takes anything that can be tested as a boolean, so raw pointers and embedded members go
    // through the same check. Nothing sets `Passed` back to true, so one miss decides the outcome
    // however many parts are found after it.
    template <class Part>
    bool Has(const Part& part, std::string_view name) {
        if (part) return true;
        GameLogManager::Default()
            .GetLogger("UiIconHelper", LogGroup::Resources)
            .ErrorFormat("UiIconHelper.IsIconValid has error: <color=brown>{0} is null</color>{1}", name, subject_);
        return Passed = false;
    }

    bool Passed = true;

private:
    std::string subject_;
};

// Begins with a space because the log line appends it directly to the closing colour tag.
std::string ItemSubject(const std::string& templateId, const ItemTemplate& item) {
    return fmt::format(" templateId:{} itemType: {}", templateId, EnumName(item.Type));
}

// A missing picture is known only after the load, by the name of the picture that came back, so
// this has to wait for the first load before it can start the second. The coroutine keeps just a
// view of `unknown`, so that text must outlive the load, as the constants above do.
PictureLoad OrUnknown(PictureLoad load, std::string_view unknown, CacheType cacheType) {
    auto picture = co_await load;
    if (picture->Name != UiResourcesHelper::IconNotFoundSource) co_return picture;
    co_return co_await UiResourcesHelper::LoadAsync(unknown, cacheType);
}

/// `validSkin` is null when its check has failed.
PictureLoad LoadPortrait(const PlaycardSkinTemplate* validSkin, Embedded<Icon> PlaycardIconSet::* size,
                         std::string_view unknown, CacheType cacheType) {
    // The size is tested again although the skin passed its check, because the check for skins
    // does not cover `Medium`.
    const Icon* icon = validSkin ? (*validSkin->IconSet.*size).Get() : nullptr;
    if (!icon) return UiResourcesHelper::LoadAsync(unknown, cacheType);
    return OrUnknown(UiIconHelper::LoadAsync(*icon, cacheType), unknown, cacheType);
}

const PlaycardSkinTemplate* ValidSkin(const PlaycardSkinTemplate* skin) {
    return UiIconHelper::IsIconValid(skin) ? skin : nullptr;
}

// A playcard is checked for all three sizes at once, so one without a medium icon gets the unknown
// portrait for its small icon too.
const PlaycardSkinTemplate* ValidSkin(const PlaycardTemplate* playcard) {
    return UiIconHelper::IsIconValid(playcard) ? &UiPlaycardsHelper::GetDefaultSkin(*playcard) : nullptr;
}

PictureLoad LoadItemIcon(const ItemTemplate* item, Embedded<Icon> ItemIconSet::* size,
                         CacheType cacheType = CacheType::Battle) {
    // An item that lacks a size asks for the invalid image by its name, which the cache then keeps in the group.
    if (!UiIconHelper::IsIconValid(item))
        return UiResourcesHelper::LoadAsync(UiResourcesHelper::IconNotFoundSource, cacheType);
    // The check has covered both `Small` and `Big`, the sizes that callers pass, so the
    // dereference finds an icon. Another size would need a check of its own first.
    return UiIconHelper::LoadAsync(*(*item->IconSet.*size), cacheType);
}

/// The name becomes part of a path, and another player wrote it.
bool IsEmblemName(std::string_view name) {
    return !name.empty() && std::ranges::all_of(name, [](unsigned char c) {
        // Neither a dot nor a slash passes, so a name like "../x" is refused and the path stays in
        // the emblem folder. The byte is taken as unsigned because a signed one could be negative
        // and slip under the 0x80 limit, which keeps bytes outside ASCII away from
        // `IsLetterOrDigit`.
        return c < 0x80 && (IsLetterOrDigit(c) || c == '_' || c == '-');
    });
}

}  // namespace

namespace UiIconHelper {

PictureLoad LoadSmallIcon(const PlaycardTemplate* playcard) {
    return LoadPortrait(ValidSkin(playcard), &PlaycardIconSet::Small, UnknownSmall, CacheType::Battle);
}

PictureLoad LoadSmallIcon(const PlaycardSkinTemplate* skinTemplate, CacheType cacheType) {
    return LoadPortrait(ValidSkin(skinTemplate), &PlaycardIconSet::Small, UnknownSmall, cacheType);
}

PictureLoad LoadMediumIcon(const PlaycardTemplate* playcard) {
    return LoadPortrait(ValidSkin(playcard), &PlaycardIconSet::Medium, UnknownMedium, CacheType::Battle);
}

PictureLoad LoadMediumIcon(const PlaycardSkinTemplate* skinTemplate, CacheType cacheType) {
    return LoadPortrait(ValidSkin(skinTemplate), &PlaycardIconSet::Medium, UnknownMedium, cacheType);
}

// Unlike the small and medium loaders, this one requires a playcard and shows no unknown portrait
// for null. The picture is cached under the default group of the skin overload, `UiStateBranch`.
PictureLoad LoadBigIcon(const PlaycardTemplate* playcard, std::int32_t level) {
    RequireNotNull(playcard, "playcardTemplate");
    return LoadBigIcon(&UiPlaycardsHelper::GetDefaultSkin(*playcard), level);
}

PictureLoad LoadBigIcon(const PlaycardSkinTemplate* skinTemplate, std::int32_t level, CacheType cacheType) {
    if (!IsIconValid(skinTemplate)) return UiResourcesHelper::LoadAsync(UnknownBig);
    const auto& path = GetBigIconId(*skinTemplate->IconSet, level);
    // The caller's cache group applies to the wanted picture only; the substitute is loaded with
    // `None`.
    return OrUnknown(UiResourcesHelper::LoadAsync(path, cacheType), UnknownBig, CacheType::None);
}

// Levels outside 1 to 10 are pulled to the nearest end, so 0 reads the icon of level 1 and 14 that
// of level 10. The result is a reference, so the icon set must outlive its use.
const std::string& GetBigIconId(const PlaycardIconSet& skinTemplateIconSet, std::int32_t level) {
    return OrEmpty(skinTemplateIconSet.GetBig(std::clamp(level, 1, 10))->Path);
}

PictureLoad GetSmallIcon(const ItemTemplate* item, CacheType cacheType) {
    return LoadItemIcon(item, &ItemIconSet::Small, cacheType);
}
PictureLoad GetBigIcon(const ItemTemplate* item) { return LoadItemIcon(item, &ItemIconSet::Big); }

PictureRef Load(const Icon& icon, CacheType cacheType) {
    return UiResourcesHelper::Load(OrEmpty(icon.Path), cacheType);
}

PictureLoad LoadAsync(const Icon& icon, CacheType cacheType) {
    return UiResourcesHelper::LoadAsync(OrEmpty(icon.Path), cacheType);
}

PictureRef LoadOrTransparent(const Icon* icon, CacheType cacheType) {
    return icon ? Load(*icon, cacheType) : UiResourcesHelper::TransparentSprite();
}

PictureLoad LoadOrTransparentAsync(const Icon* icon, CacheType cacheType) {
    // Nothing is loaded here; the finished task lets callers await both cases in the same way.
    if (!icon) return engine::CompletedTask(UiResourcesHelper::TransparentSprite());
    return LoadAsync(*icon, cacheType);
}

// A null skin has no id to report, so it is tested by a check without a subject before the one
// that names the template. The sizes are read only when the set exists, and they are tested one
// after the other without stopping, so a set that lacks both gives two log entries.
bool IsIconValid(const PlaycardSkinTemplate* item) {
    if (!IconCheck().Has(item, "item")) return false;
    IconCheck check(fmt::format(" templateId:{} skinType: ", item->Id));
    if (check.Has(item->IconSet, "item.IconSet")) {
        check.Has(item->IconSet->Small, "item.IconSet.Small");
        check.Has(item->IconSet->Big1, "item.IconSet.Big");
    }
    return check.Passed;
}

bool IsIconValid(const ItemTemplate* item) {
    if (!IconCheck().Has(item, "item")) return false;
    IconCheck check(ItemSubject(item->Id, *item));
    if (check.Has(item->IconSet, "item.IconSet")) {
        check.Has(item->IconSet->Small, "item.IconSet.Small");
        check.Has(item->IconSet->Big, "item.IconSet.Big");
    }
    return check.Passed;
}

// The icons examined are those of the default skin, so a "playcard.IconSet" entry in the log
// points to that skin's data.
bool IsIconValid(const PlaycardTemplate* playcard) {
    if (!IconCheck().Has(playcard, "car")) return false;
    IconCheck check(ItemSubject(playcard->Id, *playcard->Item));
    const auto& icons = UiPlaycardsHelper::GetDefaultSkin(*playcard).IconSet;
    if (check.Has(icons, "playcard.IconSet")) {
        check.Has(icons->Small, "playcard.IconSet.Small");
        check.Has(icons->Medium, "playcard.IconSet.Medium");
        check.Has(icons->Big1, "playcard.IconSet.Big");
    }
    return check.Passed;
}

}  // namespace UiIconHelper

// File names differ from the enumerators, hence the table: `Money` loads
// "Icons/Items/Dollars_content_icon_small". A new drop type needs a row here, or the call ends in
// the exception below.
PictureLoad UiContentIcons::LoadIcon(CaseDropType dropType) {
    using enum CaseDropType;
    static constexpr std::pair<CaseDropType, std::string_view> files[] = {
        {Playcards, "Playcards"},
        {Weapons, "Gun"},
        {WeaponParts, "WeaponParts"},
        {Money, "Dollars"},
        {RealMoney, "Gold"},
        {Car, "Cars"},
        {Talent, "Talent"},
        {WeaponModification, "WeaponsModification"},
        {UtilityItem, "Consumables"},
        {TournamentPoint, "Tournament_points"},
        {Skin, "Skin"},
    };
    for (const auto& [type, file] : files) {
        if (type != dropType) continue;
        return UiResourcesHelper::LoadAsync(fmt::format("{}{}_content_icon_small", ContentPath, file));
    }
    // This is not a coroutine, so the exception leaves the call itself and does not wait in the
    // returned load.
    throw ArgumentOutOfRangeException("dropType", EnumName(dropType));
}

PictureLoad UiContentIcons::LoadPlaycardsIcon() { return LoadIcon(CaseDropType::Playcards); }
PictureLoad UiContentIcons::LoadWeaponsIcon() { return LoadIcon(CaseDropType::Weapons); }
PictureLoad UiContentIcons::LoadWeaponPartsIcon() { return LoadIcon(CaseDropType::WeaponParts); }
PictureLoad UiContentIcons::LoadMoneyIcon() { return LoadIcon(CaseDropType::Money); }
PictureLoad UiContentIcons::LoadGoldIcon() { return LoadIcon(CaseDropType::RealMoney); }
PictureLoad UiContentIcons::LoadCarIcon() { return LoadIcon(CaseDropType::Car); }
PictureLoad UiContentIcons::LoadTalentsIcon() { return LoadIcon(CaseDropType::Talent); }
PictureLoad UiContentIcons::LoadWeaponsModificationIcon() { return LoadIcon(CaseDropType::WeaponModification); }
PictureLoad UiContentIcons::LoadUtilityItemIcon() { return LoadIcon(CaseDropType::UtilityItem); }
PictureLoad UiContentIcons::LoadTournamentPointIcon() { return LoadIcon(CaseDropType::TournamentPoint); }
PictureLoad UiContentIcons::LoadSkinIcon() { return LoadIcon(CaseDropType::Skin); }

// Expects a version mark and a name with one comma between them: "v0.02,wolf_3" loads
// "Icons/ClanEmblems/wolf_3". Any other mark, a second comma or a refused name is logged and ends
// at the default emblem, while an empty text goes there without a log entry.
PictureLoad UiClanIconHelper::GetIcon(std::string_view icon) {
    if (!icon.empty()) {
        const auto parts = Split(icon, ',');
        if (parts.size() == 2 && parts[0] == "v0.02" && IsEmblemName(parts[1])) {
            return UiResourcesHelper::LoadAsync("Icons/ClanEmblems/" + parts[1]);
        }
        GameLogManager::Default()
            .GetLogger("UiClanIconHelper", LogGroup::Resources)
            .ErrorFormat("icon:{0} in wrong format", icon);
    }
    // The default is kept under `AllTime`, while a named emblem gets the default cache group of
    // `LoadAsync`.
    return UiResourcesHelper::LoadAsync("Icons/ClanEmblems/clan_emblem_1", CacheType::AllTime);
}

}  // namespace scorvex
