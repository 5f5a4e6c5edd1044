#pragma once

#include <cstdint>
#include <vector>

#include "shared/world/helper_base.h"
#include "shared/world/store/entity_world.h"
#include "shared/world/tactical/battle_entity.h"
#include "shared/world/tactical/battle_entity_list.h"

namespace scorvex {

/// Tests for the lists of playcards and placed objects: `playcards.List({tactical::PlaycardsFilter::IsNotDead})`.
namespace tactical::PlaycardsFilter {
bool IsNotDead(const BattleEntity& playcardEntity);
bool IsDead(const BattleEntity& playcardEntity);
bool IsAiControlled(const BattleEntity& playcardEntity);
bool IsNotAiControlled(const BattleEntity& playcardEntity);
bool IsOnOverwatch(const BattleEntity& playcardEntity);
bool IsNotOnOverwatch(const BattleEntity& playcardEntity);
}  // namespace tactical::PlaycardsFilter

/// Tests for the list of teams.
namespace TeamsFilter {
bool HasTurn(const Entity& teamEntity);
bool DoesNotTurn(const Entity& teamEntity);
bool IsAiControlled(const Entity& teamEntity);
bool IsNotAiControlled(const Entity& teamEntity);
bool IsDefeated(const Entity& teamEntity);
bool IsNotDefeated(const Entity& teamEntity);
bool IsNeutral(const Entity& teamEntity);
bool IsNotNeutral(const Entity& teamEntity);
}  // namespace TeamsFilter

/// The battle's grid and mission.
class GridHelper final : public HelperBase {
public:
    using HelperBase::HelperBase;

    Entity& Get() const;
    GridComponent& GetGrid() const;
    tactical::MissionComponent& GetMission() const;

    /// A clear cell at the team's corner.
    Point GetSpawnPoint(TeamId team) const;
    /// A clear cell on the team's starting line.
    Point GetStartingPoint(TeamId team) const;
};

/// The battle's playcards, and where abilities reach.
class PlaycardsHelper final : public HelperBase {
public:
    using HelperBase::HelperBase;

    BattleEntityRef Find(std::int32_t playcardId) const;
    BattleEntity Get(std::int32_t playcardId) const;
    /// The dead stay in every list.
    BattleEntityList List(std::vector<BattleEntityList::Predicate> predicates = {}) const;
    BattleEntityList List(TeamId team) const;

    /// Playcards and placed objects share one range of ids; weapons have their own.
    std::int32_t GetNextId() const;
    std::int32_t GetWeaponNextId() const;
    static int CompareById(const BattleEntity& playcardEntity1, const BattleEntity& playcardEntity2);

    /// The cells that an ability can be aimed at.
    Zone GetAbilityUsePoints(const Ability& ability, const BattleEntity& caster) const;
    Zone GetAbilityUsePointsFromPosition(const Ability& ability, Point position) const;
    /// Whether `cell` is among `GetAbilityUsePointsFromPosition(ability, position)`, tracing only the line to it.
    bool CanAimFromPosition(const Ability& ability, Point position, Point cell) const;
    /// The visible part of its use zone, whatever the ability's type.
    Zone GetAbilityPointsFromZone(const Ability& ability, Point position) const;

    /// The cells hit when it lands on `position` from no direction. Sight is traced on the layer of the use zone.
    Zone GetAbilityUseImpactPoints(const Ability& ability, Point position) const;
    /// The cells hit when it is used from `sourcePoint` on `targetPoint`.
    Zone GetAbilityImpactPoints(const Ability& ability, Point sourcePoint, Point targetPoint) const;

    /// The cells that it can be aimed at but that lie behind cover.
    Zone GetAbilityShelterPoint(const Ability& ability, const BattleEntity& attacker) const;
    Zone GetAbilityShelterPoint(const Ability& ability, Point position) const;
    /// The same, from the cells that it can be aimed at from `position`.
    Zone GetShelterPoint(const Zone& aimable, Point position) const;

    /// Who it can be aimed at.
    std::vector<BattleEntity> GetAbilityTargets(const BattleEntity& playcard, const Shared<Ability>& ability) const;
    /// Who it hits when it lands on the playcard's own cell.
    std::vector<BattleEntity> GetAbilityImpactTargets(const BattleEntity& playcard,
                                                      const Shared<Ability>& ability) const;

    /// The cells that an attack crosses, from the caster outward. `attackerPosition` becomes the cell that it is fired
    /// from, which lies beyond any low cover that the caster stands behind.
    std::vector<Point> GetAttackLine(const Ability& ability, const BattleEntity& caster, Point targetPosition,
                                     Point& attackerPosition) const;

    /// The shape that an ability is aimed along: its weapon's, where it takes the weapon's, or else its own.
    const ZoneGenerator* FindUseZone(const Ability& ability) const;
    /// The cells of the zone that lie on the grid, are no large static obstacle, and are seen from `center`.
    Zone VisiblePartOf(const ZoneGenerator* zone, Point center, float direction, ZoneLayer layer) const;

private:
    /// Whether `VisiblePartOf` would hold `cell`.
    bool IsInVisiblePartOf(const ZoneGenerator* zone, Point center, float direction, ZoneLayer layer, Point cell) const;
    std::vector<BattleEntity> TargetsIn(const Zone& cells, const BattleEntity& caster,
                                        const Shared<Ability>& ability) const;
};

/// The objects placed on the map.
class StuffHelper final : public HelperBase {
public:
    using HelperBase::HelperBase;

    BattleEntityRef Find(std::int32_t stuffId) const;
    BattleEntity Get(std::int32_t stuffId) const;
    BattleEntityList List(std::vector<BattleEntityList::Predicate> predicates = {}) const;
    static int CompareById(const BattleEntity& stuffEntity1, const BattleEntity& stuffEntity2);

    StuffComponent& GetStuff(std::int32_t stuffId) const;
    /// Absent also for an unknown id.
    Shared<TeamComponent> GetTeam(std::int32_t stuffId) const;
    Shared<PositionComponent> GetPosition(std::int32_t stuffId) const;

    // Each of these refuses an entity that is not a placed object.
    StuffComponent& GetStuff(const Entity& stuffEntity) const;
    Shared<AiComponent> GetAiController(const Entity& stuffEntity) const;
    Shared<MovementComponent> GetMovement(const Entity& stuffEntity) const;
    Shared<HealthComponent> GetHitPoints(const Entity& stuffEntity) const;
    Shared<AbilitiesComponent> GetAbilities(const Entity& stuffEntity) const;
    Shared<OverwatchComponent> GetOverwatch(const Entity& stuffEntity) const;
    Shared<TeamComponent> GetTeam(const Entity& stuffEntity) const;
    Shared<ArmorComponent> GetArmorPoints(const Entity& stuffEntity) const;
    Shared<PositionComponent> GetPosition(const Entity& stuffEntity) const;
    Shared<EffectsComponent> GetEffects(const Entity& stuffEntity) const;

private:
    template <class Component>
    static Shared<Component> Read(const Entity& stuffEntity);
};

/// The sides of the battle.
class TeamsHelper final : public HelperBase {
public:
    using HelperBase::HelperBase;

    Entity* Find(TeamId team) const;
    Entity& Get(TeamId team) const;
    EntityList List(const std::vector<EntityPredicate>& predicates = {}) const;

    TeamComponent& GetTeam(TeamId team) const;
    TeamComponent& GetTeam(const Entity& teamEntity) const;
    int OrderById(const Entity& teamEntity1, const Entity& teamEntity2) const;
};

/// The helpers through which rules read and change a battle. They reach one another through the provider.
class TacticalHelpers final : public IServiceProvider {
public:
    explicit TacticalHelpers(const IServiceProvider& serviceProvider);

    /// Passes the question on to the provider.
    bool GetService(ServiceRequest& request) const override { return serviceProvider_.GetService(request); }

    /// Offers the set, its helpers and the grid's `MoveGraph`, on behalf of the world's provider.
    bool OfferHelpers(ServiceRequest& request);

    GridHelper Grid;
    PlaycardsHelper Playcards;
    StuffHelper Stuff;
    TeamsHelper Teams;

private:
    const IServiceProvider& serviceProvider_;
};

}  // namespace scorvex
