/*
 * Binds the battle components to the wire and gives them their derived values. The tables name the
 * fields that travel, and a single registration call hands the component types to a WireTypes. The
 * methods below work on those same fields: some update turn and attack counters, others build a
 * costly value on demand and keep it in a mutable member. The kept values are not sent, and each
 * has its own rule for when it is rebuilt, so code that changes a field must know which kept value
 * depends on it.
 */
#include "shared/world/tactical/tactical_components.h"

#include <fmt/format.h>

#include "base/numerics.h"
#include "base/wire.h"
#include "shared/world/store/entity.h"
#include "shared/world/tactical/move_graph.h"
#include "shared/world/wire_namespaces.h"

#define TACTICAL_RECORD(...) SCORVEX_WIRE_RECORD(wire_namespace::TacticalComponents, __VA_ARGS__)

namespace scorvex {

// The kept move graph is left out because it can be rebuilt from Cells.
TACTICAL_RECORD(GridComponent, Width, Height, Cells)
TACTICAL_RECORD(tactical::MissionComponent, MapId, PlaycardsTurnOrder, Turn, Round, WorldLevel, RoundEndingTeam)
TACTICAL_RECORD(TeamComponent, Id)
TACTICAL_RECORD(ActivityComponent, MaxActionPoints, ActionPoints)
TACTICAL_RECORD(DefeatedComponent, AtTurnNumber)
TACTICAL_RECORD(AiComponent, CurrentState, PreferedActions)
TACTICAL_RECORD(tactical::PlaycardComponent, Id, ExternalId, Level, TemplateId, SkinTemplateId, UtilityItemTemplateId,
                ArmorItemTemplateId, AmmoItemTemplateId, EquippedItemTemplateIds, Sex)
TACTICAL_RECORD(StuffComponent, Id, TemplateId, Level)
TACTICAL_RECORD(PositionComponent, X, Y)
TACTICAL_RECORD(HealthComponent, MaxHitPoints, HitPoints, HitCount, IsDead)
TACTICAL_RECORD(ArmorComponent, MaxArmorPoints, ArmorPoints)
TACTICAL_RECORD(DefenceComponent, Evasion, DamageReductions)
TACTICAL_RECORD(MovementComponent, Speed, DistanceTraveled, TotalDistanceTraveled, MadeMoveInThisTurn)
TACTICAL_RECORD(EffectsComponent, Status, Active, Applied)
TACTICAL_RECORD(AbilitiesComponent, All)
TACTICAL_RECORD(OverwatchComponent, AttackAbilityTemplateId, TriggerZone)
TACTICAL_RECORD(SummonInfo, PlaycardOrStuffId, PlaycardOrStuffTemplateId)
TACTICAL_RECORD(DominationComponent, OwnerPlaycardOrStuffId, Summons)
TACTICAL_RECORD(NpcComponent, TemplateId)
TACTICAL_RECORD(WeaponMagazineComponent, Capacity, ShotsLeft)
TACTICAL_RECORD(RangedWeaponComponent)
TACTICAL_RECORD(MeleeWeaponComponent)

// clang-format off
SCORVEX_TABLE(tactical::WeaponComponent,
    .DerivedFrom<Self, IComponent>()
    .InNamespace(wire_namespace::TacticalComponents)
    .With({SCORVEX_FIELDS(Id, Type, TemplateId, Damage, UseCost, DamageModifier, Accuracy, CriticalStrikeChance,
                          CriticalStrikeDamageMultiplier, MinimalAttackRange, MaximalAttackRange, WeaponEffects,
                          AttacksCount, HitsCount, KillsCount, PlaycardKillsCount, HeldBy)}))
// clang-format on

void RegisterTacticalComponents(WireTypes& types) {
    // The weapon base is abstract, so its two final types are added in its place.
    types.Add<EnabledComponent, GridComponent, tactical::MissionComponent, TeamComponent, ActivityComponent,
              DefeatedComponent, AiComponent, tactical::PlaycardComponent, StuffComponent, PositionComponent,
              HealthComponent, ArmorComponent, DefenceComponent, MovementComponent, EffectsComponent,
              AbilitiesComponent, OverwatchComponent, DominationComponent, NpcComponent, WeaponMagazineComponent,
              RangedWeaponComponent, MeleeWeaponComponent>();
    types.Add<SummonInfo, Ability, Effect, WeaponEffect, Identity, Point>();
}

// The playcard is looked for first, so an entity that also had a StuffComponent would be described
// as a playcard. An entity with neither component throws before Parent is set.
Identity::Identity(const Entity& entity, IdentityRef parent) {
    const auto describe = [&](const auto& component, IdentityType type) {
        Id = std::to_string(component.Id);
        TemplateId = component.TemplateId;
        Type = type;
    };
    if (const auto playcard = entity.GetComponent<tactical::PlaycardComponent>()) {
        describe(*playcard, IdentityType::Playcard);
    } else if (const auto stuff = entity.GetComponent<StuffComponent>()) {
        describe(*stuff, IdentityType::Stuff);
    } else {
        throw ArgumentException("Unable to construct Identity from passed entity. No known components are found.",
                                "entity");
    }

    // This has to come before the team step, which wraps whatever Parent holds. Playcard 7 on a
    // team ends up as playcard 7, then its team, then the parent passed in; without a team it
    // hangs directly from that parent.
    Parent = std::move(parent);
    if (const auto team = entity.GetComponent<TeamComponent>()) {
        Parent = Identity(EnumName(team->Id), std::nullopt, IdentityType::Team, Parent);
    }
}

Shared<MoveGraph> GridComponent::GetMoveGraph() const {
    // The comparison is between pointers, not contents, so states edited inside the same grid do
    // not cause a rebuild. Holding the old grid also keeps its address from being reused by a new
    // one, which would then look unchanged.
    if (moveGraphCells_ != Cells) {
        moveGraph_ = Cells ? std::make_shared<MoveGraph>(Cells) : nullptr;
        moveGraphCells_ = Cells;
    }
    return moveGraph_;
}

std::int32_t MovementComponent::GetMoveRange(std::int32_t actionPoints) const {
    // Rounding down happens once, after the multiplication: speed 1.5 with 3 points gives 4 cells,
    // where rounding per point would give 3.
    return FloorToInt(Speed * static_cast<float>(actionPoints));
}

void MovementComponent::AddTurnDistance(std::int32_t moveDistance) {
    // Set even for a distance of 0, so the flag can't be derived from DistanceTraveled.
    MadeMoveInThisTurn = true;
    DistanceTraveled = WrappingAdd(DistanceTraveled, moveDistance);
    TotalDistanceTraveled = WrappingAdd(TotalDistanceTraveled, moveDistance);
}

// TotalDistanceTraveled is kept, since it runs across turns.
void MovementComponent::ResetTurnDistance() {
    MadeMoveInThisTurn = false;
    DistanceTraveled = 0;
}

namespace tactical {

std::string PlaycardComponent::ToString() const {
    const auto orNone = [](const Text& id) { return IsNullOrEmpty(id) ? "none" : *id; };
    // An absent list and an empty one both print as "none".
    const bool hasEquipment = EquippedItemTemplateIds && !EquippedItemTemplateIds->empty();
    return fmt::format(
        "Id: {}, TemplateId: {}, Level: {}, UtilityItem: {}, AmmoItem: {}, ArmorItem: {}, SkinTemplate: {}, "
        "EquippedItemTemplateIds: {}. ",
        Id, OrEmpty(TemplateId), Level, orNone(UtilityItemTemplateId), orNone(AmmoItemTemplateId),
        orNone(ArmorItemTemplateId), OrEmpty(SkinTemplateId),
        hasEquipment ? Join(", ", *EquippedItemTemplateIds) : "none");
}

void WeaponComponent::IncrementAttackCount(bool isHit) {
    AttacksCount = WrappingAdd(AttacksCount, 1);
    if (isHit) HitsCount = WrappingAdd(HitsCount, 1);
}

const ZoneGenerator& WeaponComponent::GetAttackZone() const {
    const auto key = GetAttackRangeCacheKey();
    // The zone itself is tested as well as the key, because a weapon whose ranges are both 0 has
    // key 0, the same as the initial attackZoneKey_.
    if (!attackZone_ || key != attackZoneKey_) {
        const auto minRadius = Clamp(MinimalAttackRange, 0, MAXIMAL_ATTACK_RANGE);
        // The lower bound is the clamped minimum, so the radii never cross: a range of 5 to 3
        // becomes 5 to 5, and 120 to 150 becomes 100 to 100.
        const auto maxRadius = Clamp(MaximalAttackRange, minRadius, MAXIMAL_ATTACK_RANGE);
        attackZone_ = ZoneConstructor::Default.Circle(minRadius, maxRadius);
        attackZoneKey_ = key;
    }
    return attackZone_;
}

std::int32_t WeaponComponent::GetAttackRangeCacheKey() const {
    // A range of 2 to 8 gives 2008. The key uses the raw ranges, before GetAttackZone clamps them.
    return WrappingAdd(WrappingAbs(MaximalAttackRange), WrappingMultiply(WrappingAbs(MinimalAttackRange), 1000));
}

const IdentityRef& WeaponComponent::GetIdentity() const {
    // Id, TemplateId and HeldBy must be final before the first call, and ToString counts as one. A
    // weapon with no holder at that moment keeps the world as its parent, even if HeldBy is set
    // later.
    if (!identity_) identity_ = Identity(Id, TemplateId, IdentityType::Weapon, HeldBy ? HeldBy : Identity::World());
    return identity_;
}

}  // namespace tactical
}  // namespace scorvex
