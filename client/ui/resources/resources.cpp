/*
 * Turns short names into paths under "Assets/UI/" and loads pictures, templates and animation
 * controllers through Assets. Picture loads pass through one UiResourceCache, which looks the path
 * up first, then loads, puts InvalidImage in place of a missing picture and files the result under
 * its CacheType, so that ClearCache can drop a whole group. Templates and controllers are not kept
 * here, apart from the live skin effects, which are copied from a template and shared.
 * ShowWhenLoaded and ShowPicture use the Waiting map of the same object to make the newest request
 * for an image win.
 */
#include "client/ui/resources/resources.h"

#include <map>
#include <set>
#include <unordered_map>

#include "base/failures.h"
#include "base/text.h"
#include "client/net/logging/game_log.h"
#include "engine/animation/controller.h"
#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/ui/graphic.h"

namespace scorvex {

using engine::Assets;
using engine::Handle;
using engine::Node;
using engine::Picture;

namespace {

std::string FullPath(std::string_view path, std::string_view extension) {
    return fmt::format("Assets/UI/{}{}", path, extension);
}

std::string CompletedPath(std::string_view path, std::string_view extension) {
    return FullPath(path, UiResourcesHelper::GetExtension(path, extension));
}

/// Game data names some pictures as ".tga", but all are packed in one format.
std::string PackedName(std::string_view fullPath) {
    // The longer ending goes first: "Icon.tga.png" becomes "Icon.png", whereas replacing ".tga"
    // first would leave "Icon.png.png".
    return Replace(Replace(fullPath, ".tga.png", ".png"), ".tga", ".png");
}

// Passes the asset on unchanged, so a load can be wrapped in it; an absent one is only logged, and
// the caller decides what replaces it.
template <class Loaded>
Loaded Reported(Loaded asset, std::string_view typeName, std::string_view fullPath) {
    if (!asset) {
        GameLogManager::Default()
            .GetLogger("UiResourcesHelper", LogGroup::Resources)
            .ErrorFormat("Can't find <color=brown>{0}</color> by path: <color=brown>{1}</color>", typeName, fullPath);
    }
    return asset;
}

/// A chequerboard, drawn here so that it exists even without any bundle.
PictureRef DrawInvalidImage() {
    constexpr int side = 64;
    constexpr int square = 16;
    constexpr std::uint8_t shades[2][4] = {{0x22, 0x1e, 0x33, 0xff}, {0x7a, 0x2a, 0x66, 0xff}};

    auto picture = std::make_shared<Picture>();
    picture->Name = UiResourcesHelper::IconNotFoundSource;
    picture->Width = picture->Height = side;
    picture->IsOpaque = true;
    for (int pixel = 0; pixel < side * side; ++pixel) {
        // Column and row are each divided into squares of 16 pixels, and the parity of their sum
        // picks the shade. Pixel 16 is column 16, row 0: 1 + 0 gives the second shade. Pixel 1040
        // is column 16, row 16: 1 + 1 gives the first again.
        const auto& shade = shades[(pixel % side / square + pixel / side / square) % 2];
        picture->Pixels.insert(picture->Pixels.end(), std::begin(shade), std::end(shade));
    }
    return picture;
}

class UiResourceCache final : public engine::Owner {
public:
    using SkinEffects = std::map<std::string, Handle<Node>>;

    static UiResourceCache& Current() { return engine::Engine::Current().Service<UiResourceCache>(); }

    PictureRef Find(const std::string& fullPath) const {
        const auto found = spriteCache_.find(fullPath);
        return found == spriteCache_.end() ? nullptr : found->second;
    }

    // A hit ignores `cacheType`: a picture first kept for Battle and asked for again as AllTime
    // still goes with Battle. The key is the path as asked for, not its packed name.
    PictureRef Load(const std::string& fullPath, CacheType cacheType) {
        if (auto cached = Find(fullPath)) return cached;
        return Cache(fullPath, Assets::Current().Load<Picture>(PackedName(fullPath)), cacheType);
    }

    // Takes the path by value, because the coroutine needs it again after the wait. The cache is
    // not asked a second time, so two overlapping requests for one path both load, and list it in
    // two groups if their types differ.
    PictureLoad LoadAsync(std::string fullPath, CacheType cacheType) {
        if (auto cached = Find(fullPath)) co_return cached;
        auto loaded = co_await Assets::Current().LoadAsync<Picture>(PackedName(fullPath));
        co_return Cache(fullPath, std::move(loaded), cacheType);
    }

    void ClearCache(CacheType type) {
        for (const auto& path : std::exchange(cacheMap_[type], {})) spriteCache_.erase(path);
    }

    const PictureRef InvalidImage = DrawInvalidImage();
    /// Kept here rather than in a group, so that no drop forgets it.
    PictureRef Transparent;
    SkinEffects SkinEffectMiddle;
    SkinEffects SkinEffectBig;
    /// The images that wait for a picture.
    std::unordered_map<Handle<engine::Image>, engine::Task<>> Waiting;

private:
    PictureRef Cache(const std::string& fullPath, PictureRef picture, CacheType cacheType) {
        // InvalidImage is cached like a real picture, so a missing path is not tried or logged
        // again until its group is cleared. With None nothing is kept, and the next load tries and
        // logs anew.
        if (!Reported(picture, "Picture", fullPath)) picture = InvalidImage;
        if (cacheType != CacheType::None) {
            cacheMap_[cacheType].insert(fullPath);
            spriteCache_[fullPath] = picture;
        }
        return picture;
    }

    std::map<CacheType, std::set<std::string>> cacheMap_;
    std::unordered_map<std::string, PictureRef> spriteCache_;
};

Node& SharedEffect(UiResourceCache::SkinEffects& effects, const std::string& path) {
    if (path.empty()) throw ArgumentNullException("path");
    // Adds an empty handle for a new path. If the template is missing, that empty entry stays and
    // the next call tries again.
    auto& effect = effects[path];
    // A copy that the engine has destroyed with its scene is made again, rather than handed out dead.
    if (!effect) {
        const auto pattern = UiResourcesHelper::LoadTemplate(path);
        if (!pattern) throw NullReferenceException("effect == null");
        effect = engine::Instantiate(*pattern);
    }
    return *effect;
}

struct CurrencyIcons {
    std::string_view ItemTemplateId;
    UiFlatIcon White;
    UiFlatIcon Colored;
};

// The icon's name need not match the item's: "RealMoney" shows Gold. WeaponParts and Premium1Day
// give one icon for both variants.
constexpr CurrencyIcons FlatIcons[] = {
    {"Money", UiFlatIcon::Money, UiFlatIcon::MoneyColor},
    {"RealMoney", UiFlatIcon::Gold, UiFlatIcon::GoldColor},
    {"WeaponParts", UiFlatIcon::WeaponParts, UiFlatIcon::WeaponParts},
    {"Score", UiFlatIcon::Score, UiFlatIcon::ScoreColor},
    {"Premium1Day", UiFlatIcon::VipColor, UiFlatIcon::VipColor},
    {"TournamentMoney", UiFlatIcon::TournamentMoney, UiFlatIcon::TournamentMoneyColor},
    {"TournamentPoint", UiFlatIcon::TournamentPoint, UiFlatIcon::TournamentPointColor},
    {"DroneCharge", UiFlatIcon::DroneCharge, UiFlatIcon::DroneChargeColor},
};

const CurrencyIcons* IconsOf(std::string_view itemTemplateId) {
    const auto* found = std::ranges::find(FlatIcons, itemTemplateId, &CurrencyIcons::ItemTemplateId);
    return found == std::end(FlatIcons) ? nullptr : found;
}

void StopWaiting(engine::Image& image) {
    if (auto earlier = UiResourceCache::Current().Waiting.extract(image)) earlier.mapped().Stop();
}

}  // namespace

namespace UiResourcesHelper {

std::string_view GetExtension(std::string_view path, std::string_view extension) {
    // The first dot counts, and only with at most five characters from it to the end: "Icon.png"
    // has 4 and keeps its own extension, while "v1.2/Icon" has 7 and gets one added.
    const auto dot = path.find('.');
    return dot != std::string_view::npos && path.size() - dot <= 5 ? "" : extension;
}

PictureRef Load(std::string_view path, CacheType cacheType) {
    return UiResourceCache::Current().Load(CompletedPath(path, Picture::Extension), cacheType);
}

PictureLoad LoadAsync(std::string_view basePath, CacheType cacheType) {
    // A base path never carries its extension here, so a dot near its end stays part of the name.
    return UiResourceCache::Current().LoadAsync(FullPath(basePath, Picture::Extension), cacheType);
}

Handle<Node> LoadTemplate(std::string_view path) {
    const auto fullPath = CompletedPath(path, Node::Extension);
    return Reported(Assets::Current().LoadTemplate(fullPath), "Node", fullPath);
}

engine::Task<Handle<Node>> LoadTemplateAsync(std::string basePath) {
    const auto fullPath = FullPath(basePath, Node::Extension);
    co_return Reported(co_await Assets::Current().LoadTemplateAsync(fullPath), "Node", fullPath);
}

engine::AssetRef<engine::AnimationController> LoadController(std::string_view path) {
    const auto fullPath = CompletedPath(path, engine::AnimationController::Extension);
    return Reported(Assets::Current().Load<engine::AnimationController>(fullPath), "AnimationController", fullPath);
}

// Also true for a missing picture that was loaded into a group, since InvalidImage is then kept
// under its path.
bool IsCached(std::string_view path) {
    return static_cast<bool>(UiResourceCache::Current().Find(CompletedPath(path, Picture::Extension)));
}

void ClearCache(CacheType cacheType) { UiResourceCache::Current().ClearCache(cacheType); }

PictureRef InvalidImage() { return UiResourceCache::Current().InvalidImage; }
PictureRef TransparentSprite() {
    auto& kept = UiResourceCache::Current().Transparent;
    // Loaded without a group; if the asset is missing, InvalidImage is kept here and the load is
    // not repeated.
    if (!kept) kept = Load("UiGraphics/Transparent");
    return kept;
}

Handle<Node> LoadCarBigCard() { return LoadTemplate("Prefabs/Cars/CarCard"); }
Handle<Node> LoadPlaycardBigCard() { return LoadTemplate("Prefabs/Playcard/PlaycardCard"); }
Handle<Node> LoadPlaycardMiddleCard() { return LoadTemplate("Prefabs/Playcard/PlaycardMiddleCard"); }
Handle<Node> LoadItemBigCard() { return LoadTemplate("Prefabs/Items/ItemCard"); }

Node& LoadSkinCardEffectMiddle(const std::string& path) {
    return SharedEffect(UiResourceCache::Current().SkinEffectMiddle, path);
}

Node& LoadSkinCardEffectBig(const std::string& path) {
    return SharedEffect(UiResourceCache::Current().SkinEffectBig, path);
}

UiFlatIcon GetFlatIcon(std::string_view itemTemplateId, bool white) {
    // Checked before the table, because an id that is not in it would quietly give None.
    if (itemTemplateId == "Experience") {
        throw ArgumentOutOfRangeException("itemTemplateId", "Have no FlatIcon state for item Experience");
    }
    const auto* icons = IconsOf(itemTemplateId);
    if (!icons) return UiFlatIcon::None;
    return white ? icons->White : icons->Colored;
}

// None gives InvalidImage with no log entry. Any other value is loaded by its enum name, as
// "UiIcons/PrimitivesIcons/Money" for Money, so renaming a value means renaming its file.
PictureRef LoadFlatIcon(UiFlatIcon icon) {
    if (icon == UiFlatIcon::None) return InvalidImage();
    return Load("UiIcons/PrimitivesIcons/" + EnumName(icon), CacheType::AllTime);
}

PictureRef LoadFlatIcon(std::string_view itemTemplateId, bool white) {
    return LoadFlatIcon(GetFlatIcon(itemTemplateId, white));
}

PictureRef FindFlatIcon(std::string_view itemTemplateId) {
    if (itemTemplateId.empty() || itemTemplateId == "Experience") return nullptr;
    return LoadFlatIcon(itemTemplateId, false);
}

std::string GetUiEquipmentTypeIcon(UiEquipmentType type) { return "UiIcons/EquipmentType/" + EnumName(type); }

PictureLoad LoadUiEquipmentTypeIcon(UiEquipmentType type) {
    return LoadAsync(GetUiEquipmentTypeIcon(type), CacheType::AllTime);
}

PictureLoad LoadFlagIcon(std::string_view languageKey) {
    // "pt-BR" is looked up as "UiIcons/Language/ptBR". No group is given, so this load adds
    // nothing to the cache.
    return LoadAsync("UiIcons/Language/" + Replace(languageKey, "-", ""));
}

PictureRef LoadStatusEffectIcon(EffectStatus effectStatus) {
    return Load("Icons/StatusEffects/" + EnumName(effectStatus), CacheType::AllTime);
}

}  // namespace UiResourcesHelper

engine::Task<> ShowWhenLoaded(engine::Image& image, PictureLoad load, std::function<void()> shown) {
    // An earlier load must be stopped first, or it could finish later and overwrite this picture.
    // This also removes the image's old entry, which the emplace below would not replace.
    StopWaiting(image);
    auto showing = load.Then(image, [&image, shown = std::move(shown)](PictureRef picture) {
        image.Picture = std::move(picture);
        if (shown) shown();
    });
    if (showing.IsPending()) {
        auto& waiting = UiResourceCache::Current().Waiting;
        // Finished loads do not remove their own entries, so each new pending one sweeps them out.
        std::erase_if(waiting, [](const auto& entry) { return entry.second.IsDone(); });
        waiting.emplace(image, showing);
    }
    return showing;
}

void ShowPicture(engine::Image& image, PictureRef picture) {
    StopWaiting(image);
    image.Picture = std::move(picture);
}

// None and Unarmed map to All, and Melee to Knife. There is no default case: a number outside the
// enum, as from a cast, passes the switch and reaches the throw.
UiEquipmentType EquipmentTypeOf(WeaponType weaponType) {
    switch (weaponType) {
        case WeaponType::None:
        case WeaponType::Unarmed: return UiEquipmentType::All;
        case WeaponType::Pistol: return UiEquipmentType::Pistol;
        case WeaponType::MachineGun: return UiEquipmentType::MachineGun;
        case WeaponType::Shotgun: return UiEquipmentType::Shotgun;
        case WeaponType::SniperRifle: return UiEquipmentType::SniperRifle;
        case WeaponType::Melee: return UiEquipmentType::Knife;
    }
    throw ArgumentOutOfRangeException(
        "weaponType", "The weapon type " + std::to_string(static_cast<std::uint32_t>(weaponType)) + " has no picture.");
}

}  // namespace scorvex
