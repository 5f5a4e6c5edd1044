/*
 * Turns templates and precomputed numbers into a playcard entity of the battle world, and reports
 * what was built through events on the execution context. A caller creates the playcard, equips
 * its weapons, fills the item slots and completes it, in that order. Bonuses of items, equipment
 * and weapon modifications all pass through ApplyItemBonuses, which hands on the source's identity
 * with each ability and effect. The steps share the playcard's ability collection: an ability that
 * it already holds is not added again, so the earlier source stands. The functions at the end only
 * compute or describe values and leave the world alone.
 */
#include "shared/commands/tactical/playcards.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/numerics.h"
#include "shared/commands/tactical/common.h"
#include "shared/commands/tactical/effects/effects.h"
#include "shared/data/battle/battle_settings.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/training.h"
#include "shared/data/strategy/weapons.h"
#include "shared/events/ability_events.h"
#include "shared/events/battlefield_events.h"
#include "shared/world/game_world.h"
#include "shared/world/tactical/battle_contexts.h"
#include "shared/world/tactical/tactical_entities.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex::tactical::Playcards {
namespace {

constexpr float LowestAccuracy = 0.01f;

/// The identity of something that is known by its template alone.
IdentityRef Link(IdentityType type, const std::string& templateId, IdentityRef parent) {
    return Identity(templateId, templateId, type, std::move(parent));
}

/// False when the playcard has such an ability already.
bool Grant(const BattleEntity& playcard, const AbilityTemplate& ability, const IdentityRef& source) {
    return playcard.Abilities()->Add(Ability(ability, source));
}

/// The talent that grants each ability, by the ability's id. Throws when two talents grant one.
Dictionary<std::string, const TalentTemplate*> MapTalents(const GameData& gameData) {
    // The values point into the game data, so the map must not outlive it.
    Dictionary<std::string, const TalentTemplate*> talents;
    for (const auto& talent : gameData.GetTalentTemplates()) {
        for (const auto& ability : talent.GrantedAbilities) talents.Add(ability.Id, &talent);
    }
    return talents;
}

// Fills a weapon component from the template and the setup, attaches it to the playcard's entity,
// and answers the identity under which the weapon's abilities and modifications are recorded.
// `Weapon` is the melee or the ranged component. The entity is not refreshed here; EquipWeapon
// does that once the magazine is in place too.
template <class Weapon>
IdentityRef AddWeapon(const BattleEntity& playcard, const WeaponTemplate& weaponTemplate, const WeaponSetup& setup,
                      const ExecutionContext& context) {
    const auto damage = WrappingAbs(setup.Damage);
    Weapon weapon;
    weapon.Id = context.Get<PlaycardsHelper>().GetWeaponNextId();
    weapon.Type = weaponTemplate.Type;
    weapon.TemplateId = weaponTemplate.Id;
    // The size comes from the setup and the sign from the template. With a setup damage of 12, a
    // template damage of -5 gives -12 and a template damage of 5 gives 12; a setup damage of -12
    // gives the same two results.
    weapon.Damage = weaponTemplate.DamageHitPoints < 0 ? WrappingNegate(damage) : damage;
    weapon.UseCost = weaponTemplate.AttackCost;
    weapon.DamageModifier = 1;
    weapon.Accuracy = std::max(LowestAccuracy, setup.Accuracy);
    weapon.CriticalStrikeChance = setup.CriticalStrikeChance;
    weapon.CriticalStrikeDamageMultiplier = context.GameData().BattleSettings().CriticalStrikeDamageMultiplier;
    weapon.MinimalAttackRange = weaponTemplate.MinimalAttackRange;
    weapon.MaximalAttackRange = weaponTemplate.MaximalAttackRange;
    weapon.HeldBy = playcard.Identity();

    // Read before the move below, after which the local component must not be used.
    auto identity = weapon.GetIdentity();
    playcard.Entity().AddComponent(std::move(weapon));
    return identity;
}

// Works out an effect's value with the playcard as the target and no source entity, then adds the
// effect to the playcard. Only effects on Self are accepted, because the bonus belongs to the one
// who carries the item.
void AddOwnerEffect(const BattleEntity& playcard, const EffectTemplate& effect, const IdentityRef& source,
                    ExecutionContext& context) {
    const bool isModification = source->Type == IdentityType::WeaponModification;
    const auto& sourceId = OrEmpty(source->TemplateId);

    float value = 0;
    // A value that can't be worked out is logged and costs the playcard this one effect; the
    // bonuses that follow are still applied. The subject is tested only after this, so such an
    // effect returns here whatever its subject is.
    if (!effect.Value.TryInvoke(EffectContext(EffectContext::NoSource, playcard), value, &context.Log())) {
        context.Log().Error(fmt::format("Failed to apply {}'s '{}' effect '{}' to entity with id '{}'.",
                                        isModification ? "weapon modification" : "item", sourceId, effect.Id,
                                        playcard.Id()));
        return;
    }
    if (effect.Subject != EffectSubject::Self) {
        throw InvalidOperationException(
            fmt::format("Invalid value '{}' of EffectSubject enumeration for {}. Only Self effects are available.",
                        EnumName(effect.Subject),
                        isModification ? "WeaponModificationTemplate" : "ItemBonusTemplate(" + sourceId + ")"));
    }
    Effects::AddEffect(playcard, effect, value, source, context);
}

// Shared by the three item slots. `slot` picks the member of the playcard component that holds the
// item's template id, and `EquippedEvent` is the event that reports it.
template <class EquippedEvent, class Item>
void EquipItem(const BattleEntity& playcard, const Item* item, Text PlaycardComponent::* slot, IdentityType type,
               ExecutionContext& context) {
    (*playcard.Playcard()).*slot = item ? Text(item->Id) : std::nullopt;
    // The slot has been written by now, so an item without bonuses still counts as worn, but it
    // raises no event. Null has just cleared the slot; bonuses that an earlier item gave are not
    // taken back here.
    if (!item || item->Bonuses.empty()) return;
    const auto identity = Link(type, item->Id, playcard.Identity());
    ApplyItemBonuses(playcard, identity, item->Bonuses, context);
    context.Raise(EquippedEvent{.Item = identity});
}

}  // namespace

BattleEntity CreatePlaycard(const PlaycardTemplate& playcardTemplate, const PlaycardSetup& setup,
                            ExecutionContext& context) {
    // Tested before an id is drawn and an entity is made, so a missing skin leaves nothing behind.
    RequireNotNull(setup.Skin, "playcardSkinTemplate");
    const PlaycardComponent component{.Id = context.Get<PlaycardsHelper>().GetNextId(),
                                      .ExternalId = setup.ExternalId,
                                      .Level = setup.Level,
                                      .TemplateId = playcardTemplate.Id,
                                      .SkinTemplateId = setup.Skin->Id,
                                      .Sex = setup.Skin->Sex};
    const BattleEntity playcard(EntityWorldUtils::CreatePlaycard(context.GameWorld().World, component, setup.Position,
                                                                 setup.Team, setup.MaxHitPoints, setup.MaxHitPoints,
                                                                 setup.Evasion, setup.Speed, setup.ActionPoints));

    // Covers every talent of the game data, not just those of this playcard, because the setup
    // lists abilities without saying where they came from.
    const auto talents = MapTalents(context.GameData());
    for (const auto* ability : setup.Abilities) {
        const auto* talent = talents.GetValueOrDefault(ability->Id);
        const auto owner = playcard.Identity();
        // An ability that some talent grants is recorded under that talent, whose parent is the
        // playcard; any other is recorded under the playcard itself. A repeated ability is refused
        // by Grant, and the refusal needs no handling.
        Grant(playcard, *ability, talent ? Link(IdentityType::Talent, talent->Id, owner) : owner);
    }

    Common::OccupyCell(setup.Position, CellState::SmallDynamicObstacle, context);
    // Raised after the grants above, so the event lists the starting abilities. Those of weapons
    // and items come later and are not in it.
    context.Raise(PlaycardIsSpawnedEvent{.PlaycardId = component.Id,
                                         .PlaycardTemplateId = playcardTemplate.Id,
                                         .Team = setup.Team,
                                         .Position = setup.Position,
                                         .AbilityTemplateIds = Common::ListAbilityIds(playcard)});
    return playcard;
}

// Adds the weapon first, then the abilities that it grants, then its modifications, whose
// identities have the weapon as their parent.
void EquipWeapon(const BattleEntity& playcard, const WeaponTemplate& weaponTemplate, const WeaponSetup& setup,
                 ExecutionContext& context) {
    const auto weapon = weaponTemplate.IsMelee()
                            ? AddWeapon<MeleeWeaponComponent>(playcard, weaponTemplate, setup, context)
                            : AddWeapon<RangedWeaponComponent>(playcard, weaponTemplate, setup, context);
    // A magazine size that is absent, 0 or negative means no magazine component. A new magazine
    // starts full.
    if (const auto shots = weaponTemplate.MagazineSize.value_or(0); shots > 0) {
        playcard.Entity().AddComponent(WeaponMagazineComponent{.Capacity = shots, .ShotsLeft = shots});
    }
    // Both refreshes must come before the modifications, since their weapon effects reach only the
    // weapons that the playcard is known to hold.
    playcard.Entity().Refresh();
    playcard.Refresh();  // the weapon or magazine may have replaced an earlier one

    for (const auto& ability : weaponTemplate.GrantedAbilities) Grant(playcard, ability, weapon);

    std::vector<std::string> appliedIds;
    for (const auto* modification : setup.Modifications) {
        // Null entries and modifications without bonuses are passed over, and their ids are
        // missing from the event as well.
        if (!modification || modification->Bonuses.empty()) continue;
        appliedIds.push_back(modification->Id);
        ApplyItemBonuses(playcard, Link(IdentityType::WeaponModification, modification->Id, weapon),
                         modification->Bonuses, context);
    }
    context.Raise(WeaponIsEquipedEvent{.Weapon = weapon, .WeaponModificationIds = std::move(appliedIds)});
}

void EquipUtilityItems(const BattleEntity& playcard, const UtilityItemTemplate* item, ExecutionContext& context) {
    EquipItem<UtilityItemIsEquipedEvent>(playcard, item, &PlaycardComponent::UtilityItemTemplateId,
                                         IdentityType::UtilityItem, context);
}

void EquipAmmoItem(const BattleEntity& playcard, const AmmoItemTemplate* item, ExecutionContext& context) {
    EquipItem<AmmoItemIsEquipedEvent>(playcard, item, &PlaycardComponent::AmmoItemTemplateId, IdentityType::AmmoItem,
                                      context);
}

void EquipArmorItem(const BattleEntity& playcard, const ArmorItemTemplate* item, ExecutionContext& context) {
    EquipItem<ArmorItemIsEquipedEvent>(playcard, item, &PlaycardComponent::ArmorItemTemplateId, IdentityType::ArmorItem,
                                       context);
}

// Replaces the list of equipped ids and applies the bonuses of each piece in the order given. An
// empty span leaves an empty list.
void EquipEquipment(const BattleEntity& playcard, std::span<const PlaycardEquipment* const> equipmentTemplates,
                    ExecutionContext& context) {
    // Stored in the component before it is filled; the loop adds each id through this same handle.
    const SharedList<std::string> equippedIds = std::vector<std::string>();
    playcard.Playcard()->EquippedItemTemplateIds = equippedIds;
    for (const auto* piece : equipmentTemplates) {
        equippedIds->push_back(piece->Id);
        const auto identity = Link(IdentityType::PlaycardEquipment, piece->Id, playcard.Identity());
        ApplyItemBonuses(playcard, identity, piece->Bonuses, context);
        // Unlike the items in slots, a piece without bonuses is reported too.
        context.Raise(EquipmentBonusesAppledEvent{.Item = identity});
    }
}

// Finishes one bonus before it starts the next. Whether an ability was new is ignored here, so
// abilities from items raise no event of their own.
void ApplyItemBonuses(const BattleEntity& playcard, const IdentityRef& itemIdentity,
                      const ReadOnlyList<ItemBonusTemplate>& bonuses, ExecutionContext& context) {
    for (const auto& bonus : bonuses) {
        for (const auto& ability : bonus.GrantedAbilities) Grant(playcard, ability, itemIdentity);
        for (const auto& effect : bonus.OwnerEffects) AddOwnerEffect(playcard, effect, itemIdentity, context);
        for (const auto& effect : bonus.WeaponEffects)
            Effects::AddWeaponEffect(playcard, effect, itemIdentity, context);
    }
}

// All the abilities share one source, the car or skin set, with the playcard as its parent.
void GrantBonusAbilities(const BattleEntity& playcard, IdentityType sourceType, const std::string& sourceId,
                         const ReadOnlyList<AbilityTemplate>& abilities, ExecutionContext& context) {
    const auto source = Link(sourceType, sourceId, playcard.Identity());
    for (const auto& ability : abilities) {
        // An ability that the playcard already has keeps its first source and raises no event, so
        // applying the same bonus twice changes nothing the second time.
        if (!Grant(playcard, ability, source)) continue;
        context.Raise(
            AbilityIsGrantedEvent{.AbilityTemplateId = ability.Id, .Target = playcard.Identity(), .Source = source});
    }
}

// Must come after the weapons and items, because it ends with CompletePlaycard, which judges the
// abilities by the weapons held at that moment.
void InitializeNpc(const BattleEntity& playcard, const std::string& npcTemplateId, ExecutionContext& context) {
    RequireNotEmpty(npcTemplateId, "npcTemplateId");
    playcard.Entity()
        .AddComponent(NpcComponent{.TemplateId = npcTemplateId})
        .AddComponent(AiComponent{.PreferedActions = AiActionTags::Neutral})
        .Refresh();
    CompletePlaycard(playcard, context);
}

// Call it once everything is equipped. A weapon added later does not give the charges back, and an
// ability granted later is not tested.
void CompletePlaycard(const BattleEntity& playcard, ExecutionContext& context) {
    const auto& gameData = context.GameData();
    // A weapon that the game data does not know fails here, before any ability is touched.
    const auto* melee =
        playcard.MeleeWeapon() ? &gameData.GetWeaponTemplate(playcard.MeleeWeapon()->TemplateId) : nullptr;
    const auto* ranged =
        playcard.RangedWeapon() ? &gameData.GetWeaponTemplate(playcard.RangedWeapon()->TemplateId) : nullptr;
    const bool hasMelee = melee != nullptr;
    const bool hasRanged = ranged != nullptr;
    // The collection is held in the loop's own variable so that it stays alive until the loop
    // ends.
    for (const auto abilities = playcard.Abilities(); const auto& ability : *abilities) {
        const auto needs = gameData.GetAbilityTemplate(ability->TemplateId).InheritZones;
        // A playcard with only a melee weapon keeps its melee abilities, while those that need a
        // ranged weapon drop to 0 charges. They stay in the collection, and abilities with another
        // zone are not touched.
        if ((needs == ItemSlot::MeleeWeapon && !hasMelee) || (needs == ItemSlot::RangedWeapon && !hasRanged)) {
            ability->Charges = 0;
        }
    }
}

std::int32_t GetMaxHitPoints(const PlaycardTemplate& playcardTemplate, std::int32_t level, const GameData& gameData) {
    auto hitPoints = playcardTemplate.HitPoints;
    // Applies the multipliers of the levels already passed, so level 1 and below keep the
    // template's value. With 13 hit points and a multiplier of 1.1 at levels 1 and 2, level 3
    // gives 13 to 14 (from 14.3) to 15 (from 15.4); multiplying first and rounding once would give
    // 16.
    for (std::int32_t passed = 1; passed < level; ++passed) {
        const auto multiplier = gameData.GetPlaycardLevelTemplate(passed).HitpointBonusMultiplier;
        hitPoints = RoundToInt(static_cast<float>(hitPoints) * multiplier);
    }
    return hitPoints;
}

// Takes the multiplier of this one level rather than building up through the levels. The result
// has no sign: -20 times 1.5 is -30 and gives 30, and AddWeapon puts the minus back from the
// template.
std::int32_t GetWeaponDamage(const WeaponTemplate& weaponTemplate, std::int32_t level, const GameData& gameData) {
    const auto* weaponLevel = gameData.FindWeaponLevelTemplate(level);
    if (!weaponLevel) return 0;
    return WrappingAbs(
        RoundToInt(weaponLevel->DamageMultiplierBonusPerLevel * static_cast<float>(weaponTemplate.DamageHitPoints)));
}

// Leaves the position and the team to the caller, and the external id at NpcExternalId. The skin
// points into the template, which must outlive the setup.
PlaycardSetup DescribeNpc(const PlaycardTemplate& playcardTemplate, const ReadOnlyList<AbilityTemplate>& abilities) {
    const auto* skin = playcardTemplate.Skins.Find(&PlaycardSkinTemplate::IsDefault);
    if (!skin) throw InvalidOperationException(fmt::format("Playcard '{}' has no default skin.", playcardTemplate.Id));
    return {.Skin = skin,
            .Level = 1,
            .MaxHitPoints = playcardTemplate.HitPoints,
            .ActionPoints = playcardTemplate.ActionPoints,
            .Speed = playcardTemplate.Speed,
            .Evasion = playcardTemplate.Evasion,
            .Abilities = abilities.empty() ? playcardTemplate.Abilities.ToList() : abilities.ToList()};
}

// Leaves the modifications empty. The damage is a parameter because it depends on the level, which
// the template does not know.
WeaponSetup DescribeWeapon(const WeaponTemplate& weaponTemplate, std::int32_t damage) {
    return {.Accuracy = weaponTemplate.Accuracy,
            .CriticalStrikeChance = weaponTemplate.CriticalStrikeChance,
            .Damage = damage};
}

}  // namespace scorvex::tactical::Playcards
