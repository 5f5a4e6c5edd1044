/*
 * Reads one playcard's figures, equipment and skins from one of three sources, so that screens can
 * ask the same questions whichever it is. A binding call goes through Bind, which clears the old
 * source and records the mode and template; the call then fills in its own source and weapon, and
 * stamps the change last. Readers that depend on the source branch on the mode. Slots resolve
 * through SlotTemplateId to a template id and from there to game data, and the skin found that way
 * leads on to the skin sets and the gang name. Bind before reading, since many readers dereference
 * the source unchecked. SquadData groups such playcards with a car.
 */
#include "client/ui/models/playcard_data.h"

#include <algorithm>

#include "base/numerics.h"
#include "client/core/core_service.h"
#include "client/net/logging/game_log.h"
#include "client/ui/helpers/buff_helper.h"
#include "client/ui/helpers/weapons_helper.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/playcards_helper.h"
#include "shared/commands/strategy/rules/playcards.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/cars.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "shared/world/tactical/tactical_components.h"

namespace scorvex {
namespace {

using Mode = PlaycardManagementState;

// Marks a default skin, which needs no item. SlotTemplateId takes ids below 1 as an empty slot, so
// -1 as a worn skin id leads CurrentSkinTemplate back to the default skin.
constexpr std::int32_t DefaultSkinItemId = -1;

/// In single precision, so that 0.35 reads 35.
std::int32_t Percent(float fraction) { return TruncateToInt(fraction * 100); }

// The ranged weapon wins when a fighter carries both. The fighter must have one of the two,
// because the melee weapon is dereferenced without a check.
const tactical::WeaponComponent& MainWeaponOf(const BattleEntity& fighter) {
    if (const auto ranged = fighter.RangedWeapon()) return *ranged;
    return *fighter.MeleeWeapon();
}

// Walks the whole item list, so the level is tested first and the walk costs nothing when debug
// logging is off.
void LogItemsWithoutComponent(const ItemsHelper& items) {
    static ILog& log = GameLogManager::Default().GetLogger<PlaycardData>(LogGroup::Ui);
    if (!log.IsDebugEnabled()) return;
    for (const Entity& entity : items.List()) {
        if (entity.HasComponent<ItemComponent>()) continue;
        log.DebugFormat("Entity with null ItemComponent {0}", entity);
        for (const auto& component : entity.Components()) {
            log.DebugFormat("Entity with null ItemComponent have{0}", component);
        }
    }
}

}  // namespace

// The entity must carry a PlaycardComponent, which is dereferenced to find the weapon in use.
// WeaponsData is keyed by the template's address, so pass the object that the cache was filled
// with, not an equal copy. Without a weapon in use, both weapon fields stay null from the clearing
// in Bind. The stamp comes last, so that a binding that throws halfway does not move it.
void PlaycardData::SetPlaycardEntity(scorvex::Entity& playcardEntity, const scorvex::PlaycardTemplate& playcardTemplate,
                                     const ItemsCache& itemsCache) {
    Bind(Mode::Entity, playcardTemplate);
    Entity = KeptEntity(coreService_->StrategyGameService.GameWorld, &playcardEntity);
    PlaycardComponent = playcardEntity.GetComponent<strategy::PlaycardComponent>();
    itemComponent_ = playcardEntity.GetComponent<ItemComponent>();
    WeaponDataList = itemsCache.WeaponsData.At(&playcardTemplate);
    currentWeaponData_ = itemsCache.FindCurrentWeapon(*PlaycardComponent);
    if (currentWeaponData_) currentWeaponTemplate_ = currentWeaponData_->WeaponTemplate;
    dataTimeOfLastChange = NextChangeStamp();
}

void PlaycardData::SetPlaycardBattleEntity(const scorvex::BattleEntity& playcardEntityInfo,
                                           const scorvex::PlaycardTemplate& playcardTemplate) {
    const BattleEntityRef fighter = playcardEntityInfo;  // may be the one that binding drops
    Bind(Mode::BattleEntity, playcardTemplate);
    BattleEntity = fighter;
    battleWorld_ = coreService_->TacticalGameService.GameWorld;
    // The template is taken from the fighter's own weapon, not from the items cache.
    // currentWeaponData_ therefore stays null in this mode, and WeaponDamage reads the fighter
    // instead.
    currentWeaponTemplate_ = &Data().GetWeaponTemplate(MainWeaponOf(*fighter).TemplateId);
    dataTimeOfLastChange = NextChangeStamp();
}

void PlaycardData::SetPlaycardTemplate(const scorvex::PlaycardTemplate& playcardTemplate,
                                       const ItemsCache& itemsCache) {
    Bind(Mode::Template, playcardTemplate);
    WeaponDataList = itemsCache.WeaponsData.GetValueOrDefault(&playcardTemplate);
    // A playcard with no weapon on offer shows none, rather than failing the whole refill of the cache.
    const bool hasWeapon = WeaponDataList && !WeaponDataList->empty();
    currentWeaponData_ = hasWeapon ? WeaponDataList->front() : WeaponData();
    currentWeaponTemplate_ = currentWeaponData_->WeaponTemplate;
    dataTimeOfLastChange = NextChangeStamp();
}

// Must run before a binding fills in its own fields, because the clearing would wipe them. The
// template is kept by address and has to outlive the binding.
void PlaycardData::Bind(Mode mode, const scorvex::PlaycardTemplate& playcardTemplate) {
    Clear();
    PlaycardManagementState = mode;
    PlaycardTemplate = &playcardTemplate;
}

// The change stamp stays as it was, so comparing stamps does not reveal a bare Clear. Until the
// next binding, Level still gives 0 for an owned playcard, but HitPoints and the other readers
// that dereference the source must not be called.
void PlaycardData::Clear() {
    PlaycardTemplate = nullptr;
    Entity = {};
    PlaycardComponent = nullptr;
    BattleEntity = nullptr;
    WeaponDataList = nullptr;
    itemComponent_ = nullptr;
    currentWeaponTemplate_ = nullptr;
    currentWeaponData_ = nullptr;
}

std::int32_t PlaycardData::Level() const {
    if (PlaycardManagementState == Mode::BattleEntity) return BattleEntity->Playcard()->Level;
    if (PlaycardManagementState == Mode::Template) return LevelExternal;
    return PlaycardComponent ? PlaycardComponent->Level : 0;
}

// An owned playcard's value is built up from the base by the bonuses of its present level, and a
// fighter's is read from its health component. A bare template gives the base value, whatever
// LevelExternal says.
std::int32_t PlaycardData::HitPoints() const {
    switch (PlaycardManagementState) {
        case Mode::Entity: return UiPlaycardsHelper::GetHitPoints(*PlaycardComponent, Data());
        case Mode::BattleEntity: return BattleEntity->Health()->HitPoints;
        case Mode::Template: return Template().HitPoints;
    }
    // Reached only when the mode holds a value outside the enum. FailForMode does not return, so
    // the function needs no value here.
    FailForMode();
}

std::int32_t PlaycardData::Evasion() const {
    switch (PlaycardManagementState) {
        case Mode::Entity: return Percent(PlaycardComponent->Evasion);
        case Mode::BattleEntity: return Percent(BattleEntity->Defense()->Evasion);
        case Mode::Template: return Percent(Template().Evasion);
    }
    FailForMode();
}

// Fractions are cut off, so a speed of 4.9 shows 4. A fighter's figure comes from its movement
// component instead, and need not match the one it has as an owned playcard.
std::int32_t PlaycardData::Speed() const {
    switch (PlaycardManagementState) {
        case Mode::Entity: return TruncateToInt(PlaycardComponent->Speed);
        case Mode::BattleEntity: return BattleEntity->Movement()->GetMoveRange(1);
        case Mode::Template: return TruncateToInt(Template().Speed);
    }
    FailForMode();
}

// An owned playcard's weapon is valued at the playcard's level, while a bare template shows the
// unscaled template damage. In battle the modifier of the main weapon is applied and the fraction
// dropped: 15 damage with a modifier of 1.25 is 18.75 and shows 18.
std::int32_t PlaycardData::WeaponDamage() const {
    switch (PlaycardManagementState) {
        case Mode::Entity:
            if (!currentWeaponData_) return 0;
            return WeaponsHelper::GetDamage(*currentWeaponData_->WeaponComponent, Data(), Level());
        case Mode::BattleEntity:
            return TruncateToInt(static_cast<float>(BattleEntity->GetWeaponDamage()) *
                                 MainWeaponOf(*BattleEntity).DamageModifier);
        case Mode::Template: return currentWeaponTemplate_ ? currentWeaponTemplate_->DamageHitPoints : 0;
    }
    FailForMode();
}

// A fighter's chance is read from its weapon component at each call. The other modes use the
// weapon template that was fixed at binding.
std::int32_t PlaycardData::WeaponCriticalChance() const {
    if (PlaycardManagementState == Mode::BattleEntity) return Percent(MainWeaponOf(*BattleEntity).CriticalStrikeChance);
    return currentWeaponTemplate_ ? Percent(currentWeaponTemplate_->CriticalStrikeChance) : 0;
}

std::string PlaycardData::WeaponAttackZone() const {
    return currentWeaponTemplate_ ? WeaponsHelper::GetWeaponRange(*currentWeaponTemplate_) : "";
}

// The item's quantity includes the playcard itself: a quantity of 5 means 4 spare cards, and 1
// means none.
std::int32_t PlaycardData::CardQuantity() const {
    return PlaycardManagementState == Mode::Entity && itemComponent_ ? itemComponent_->Quantity - 1 : 0;
}

// A bare template shows the needs of level 1, whatever LevelExternal says. A fighter shows 0.
std::int32_t PlaycardData::CardsCountForLevelUp() const {
    if (PlaycardManagementState == Mode::Entity) return Data().GetPlaycardLevelTemplate(Level()).PlaycardsForUpgrade;
    return PlaycardManagementState == Mode::Template ? Data().GetPlaycardLevelTemplate(1).PlaycardsForUpgrade : 0;
}

// A bare template gives the level 1 price as the game data has it, before buffs. For an owned
// playcard the top level is ruled out before its price is worked out. The final false asks for the
// ordinary price even when spare cards are short, unlike UiPlaycardsHelper::GetUpgradeCharge,
// which switches to the paid one. Only the first entry of the resulting cost is shown.
std::int32_t PlaycardData::UpgradeCost() const {
    if (PlaycardManagementState == Mode::Template) return Data().GetPlaycardLevelTemplate(1).CostOfUpgrade->Quantity;
    if (PlaycardManagementState != Mode::Entity || UiPlaycardsHelper::IsPlaycardMaxed(*PlaycardComponent, Data())) {
        return 0;
    }
    const auto& level = Data().GetPlaycardLevelTemplate(Level());
    const auto cost = coreService_->UiService.UiHelper<UiBuffHelper>().GetPlaycardUpgradeCost(
        strategy::Playcards::GetPlaycardUpgradeCost(level, *itemComponent_, false));
    return cost.empty() ? 0 : cost.begin()->second;
}

// Template mode has to be answered before SlotTemplateId, which throws for it. The armor and ammo
// readers below follow the same path with their own pair of fields.
const UtilityItemTemplate* PlaycardData::UtilityItemTemplate() const {
    if (PlaycardManagementState == Mode::Template) return UtilityItemTemplateExternal;
    const Text id = SlotTemplateId(&strategy::PlaycardComponent::UtilityItemId,
                                   &tactical::PlaycardComponent::UtilityItemTemplateId);
    return id ? &Data().GetUtilityItemTemplate(id) : nullptr;
}

const ArmorItemTemplate* PlaycardData::ArmorItemTemplate() const {
    if (PlaycardManagementState == Mode::Template) return ArmorItemTemplateExternal;
    const Text id =
        SlotTemplateId(&strategy::PlaycardComponent::ArmorItemId, &tactical::PlaycardComponent::ArmorItemTemplateId);
    return id ? &Data().GetArmorItemTemplate(id) : nullptr;
}

const AmmoItemTemplate* PlaycardData::AmmoItemTemplate() const {
    if (PlaycardManagementState == Mode::Template) return AmmoItemTemplateExternal;
    const Text id =
        SlotTemplateId(&strategy::PlaycardComponent::AmmoItemId, &tactical::PlaycardComponent::AmmoItemTemplateId);
    return id ? &Data().GetAmmoItemTemplate(id) : nullptr;
}

// Falls back to the default skin in three cases: a bare template without an external skin, an
// empty skin slot, and a worn skin whose item is gone. GetDefaultSkin throws rather than return
// nothing, which is what keeps the result from being null.
const PlaycardSkinTemplate* PlaycardData::CurrentSkinTemplate() const {
    if (PlaycardManagementState == Mode::Template) {
        if (PlaycardSkinTemplateExternal) return PlaycardSkinTemplateExternal;
    } else if (const Text id = SlotTemplateId(&strategy::PlaycardComponent::SkinItemId,
                                              &tactical::PlaycardComponent::SkinTemplateId)) {
        return &Data().GetPlaycardSkinTemplate(id);
    }
    return &UiPlaycardsHelper::GetDefaultSkin(Template());
}

// The two member pointers name the same slot in both worlds, so one routine serves all slots. An
// owned playcard stores an item id, which must be looked up among the player's items to reach a
// template id; a fighter stores the template id itself.
Text PlaycardData::SlotTemplateId(std::int32_t strategy::PlaycardComponent::* owned,
                                  Text tactical::PlaycardComponent::* fighting) const {
    if (PlaycardManagementState == Mode::Entity) {
        const std::int32_t itemId = (*PlaycardComponent).*owned;
        if (itemId < 1) return std::nullopt;
        // A worn skin that is gone shows the default one; equipment that is gone is a broken world, and says so.
        const bool isSkin = owned == &strategy::PlaycardComponent::SkinItemId;
        const scorvex::Entity* item = isSkin ? Items().Find(itemId) : &Items().Get(itemId);
        return item ? Text(Items().GetItem(*item).TemplateId) : std::nullopt;
    }
    if (PlaycardManagementState != Mode::BattleEntity) FailForMode();
    // Fighters often go into battle with a slot empty, which shows empty rather than failing the screen.
    const Text& id = (*BattleEntity->Playcard()).*fighting;
    // An empty text is turned into an absent one, so callers need only test for presence before
    // they ask the game data.
    return IsNullOrEmpty(id) ? std::nullopt : id;
}

// The mode is checked first because an undefined one would otherwise pass for a playcard that is
// not owned. For an owned playcard the default skin is recognised before the items are searched,
// so it gets -1 even if an item of it exists, and skins the player lacks are left out. The keys
// point into the template's own skin list.
Dictionary<const PlaycardSkinTemplate*, std::int32_t> PlaycardData::PlaycardSkins() const {
    if (!IsDefined(PlaycardManagementState)) FailForMode();
    const bool isOwned = PlaycardManagementState == Mode::Entity;
    if (isOwned) LogItemsWithoutComponent(Items());

    Dictionary<const PlaycardSkinTemplate*, std::int32_t> skins;
    for (const auto& skin : Template().Skins) {
        if (!isOwned) {
            skins.TryAdd(&skin, 0);
        } else if (skin.IsDefault) {
            skins.TryAdd(&skin, DefaultSkinItemId);
        } else if (const auto item = UiPlaycardsHelper::FindItemComponent(Items(), skin.Id)) {
            skins.TryAdd(&skin, item->Id);
        }
    }
    return skins;
}

const PlaycardSkinSet* PlaycardData::CurrentSkinSetTemplate() const {
    const auto& skin = *CurrentSkinTemplate();
    return Data().GetPlaycardSkinSets().Find([&](const PlaycardSkinSet& set) { return set.Skins.Contains(skin); });
}

// The set of the worn skin is skipped by address. If that skin belongs to no set, nothing is
// skipped and the first set that lists the playcard is returned.
const PlaycardSkinSet* PlaycardData::SecondSkinSetTemplate() const {
    if (PlaycardManagementState == Mode::Template) return nullptr;
    const PlaycardSkinSet* first = CurrentSkinSetTemplate();
    return Data().GetPlaycardSkinSets().Find(
        [&](const PlaycardSkinSet& set) { return &set != first && set.Playcards.Contains(Template()); });
}

// Follows the worn skin, so a change of skin can change the name.
std::string PlaycardData::GangName() const {
    const PlaycardSkinSet* set = CurrentSkinSetTemplate();
    return set ? set->DisplayName.Value() : "";
}

// The first ability in template order that passes the filter is shown; later ones are ignored.
const AbilityTemplate* PlaycardData::ActiveAbility() const {
    return Template().Abilities.Find(
        [](const AbilityTemplate& ability) { return UiAbilityHelper::IsItActiveAbilityForInfo(&ability); });
}

std::string PlaycardData::ToString() const {
    return Format("Entity {0} BattleEntity {1} Template {2}", Entity.Get(), BattleEntity.get(), PlaycardTemplate);
}

const GameData& PlaycardData::Data() const { return coreService_->GameData(); }

// Fetched through the service at each call, so item ids are resolved in the player's present world
// and not in the one at the time of binding.
const ItemsHelper& PlaycardData::Items() const { return coreService_->StrategyGameService.GameWorld->Strategy().Items; }

void PlaycardData::FailForMode() const {
    throw ArgumentOutOfRangeException("PlaycardManagementState " + EnumName(PlaycardManagementState));
}

void SquadData::SetSquad(const scorvex::CarTemplate* carTemplate, std::vector<Shared<PlaycardData>> squadData) {
    CarTemplate = carTemplate;
    // The members of the first four entries move up in their order; the slots behind the last keep what they held.
    squadData.resize(std::min(squadData.size(), Squad.size()));
    // Entries beyond the fourth are cut before the nulls go, so a later entry does not fill a gap:
    // from {null, A, B, null, C} only A and B remain.
    std::erase(squadData, nullptr);
    std::ranges::move(squadData, Squad.begin());
}

// A member that is present but has no template adds nothing to the text, whereas a missing one is
// named as null.
std::string SquadData::ToString() const {
    std::string text;
    for (const auto& member : Squad) {
        if (!member) {
            text += "squad member is null";
        } else if (member->PlaycardTemplate) {
            text += member->PlaycardTemplate->Id;
        }
    }
    return text + " CarTemplate is " + (CarTemplate ? CarTemplate->Id : " null");
}

}  // namespace scorvex
