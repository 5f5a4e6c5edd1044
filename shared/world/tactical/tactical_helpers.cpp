/*
 * Finds the things of a battle in the entity world and answers questions about them. `GridHelper`
 * starts from the one tagged entity, while the other helpers scan the group of their kind and
 * match the id in a component. Nothing found is kept between calls, so a result reflects the world
 * at that moment. By convention `Find` returns null for an unknown id and `Get` throws.
 * `TacticalHelpers` bundles the four helpers and offers them to whoever asks for a service.
 */
#include "shared/world/tactical/tactical_helpers.h"

#include <fmt/format.h>

#include "base/numerics.h"
#include "shared/world/entity_names.h"
#include "shared/world/tactical/move_graph.h"

namespace scorvex {
namespace {

namespace Groups = EntityWorldUtils::Groups;

// Gives -1, 0 or 1: for 3 and 5 it is 0 - 1 = -1. Subtracting the keys themselves could overflow
// for ids far apart, and would not compile for a scoped enum such as `TeamId`.
template <class Key>
int Compare(Key a, Key b) {
    return (a > b) - (a < b);
}

/// The first undeleted entity of a group whose `Component` has that id.
template <class Component, class Id>
Entity* FindById(EntityWorld& world, std::string_view group, Id id) {
    for (auto* entity : world.GroupManager.GetEntities(group)) {
        // The deletion test comes first, so a deleted entity is passed over without its component
        // being required.
        if (!entity->IsDeleted() && entity->RequireComponent<Component>().Id == id) return entity;
    }
    return nullptr;
}

// Lets a `Find` pass on the null of a failed search instead of dereferencing it.
BattleEntityRef Wrap(Entity* entity) { return entity ? BattleEntityRef(BattleEntity(*entity)) : nullptr; }

/// One more than the highest id of these components. Entities queued for deletion still count.
template <class... Components>
std::int32_t NextIdAmong(EntityWorld& world) {
    // Starting from 0 makes the first id 1 in a world without such components. With playcards 1
    // and 4 and a placed object 7, the next id is 8. Nothing is reserved, so two calls with no
    // entity created in between return the same id.
    std::int32_t highest = 0;
    const auto consider = [&](const auto& component) {
        if (component) highest = std::max(highest, component->Id);
    };
    // An entity is selected for having at least one of the components and may lack the others,
    // which is why `consider` skips nulls.
    for (const auto* entity : world.EntityManager.GetEntities(Aspect::One<Components...>())) {
        (consider(entity->template GetComponent<Components>()), ...);
    }
    return WrappingAdd(highest, 1);
}

// The halves are whole numbers: on a grid of 20 by 15 the search starts from (10, 7). This serves
// any side other than `Team1` and `Team2`.
Point FindClearCellAtCenter(const GridComponent& grid) {
    return grid.GetMoveGraph()->FindSpawnLocation({grid.Width / 2, grid.Height / 2}, Point::Zero);
}

}  // namespace

namespace tactical::PlaycardsFilter {
bool IsNotDead(const BattleEntity& playcardEntity) { return playcardEntity.IsAlive(); }
bool IsDead(const BattleEntity& playcardEntity) { return playcardEntity.IsDead(); }
// Looks at the playcard's own `AiComponent`, not at its team's, which
// `TeamsFilter::IsAiControlled` tests.
bool IsAiControlled(const BattleEntity& playcardEntity) { return playcardEntity.Ai() != nullptr; }
bool IsNotAiControlled(const BattleEntity& playcardEntity) { return !IsAiControlled(playcardEntity); }
bool IsOnOverwatch(const BattleEntity& playcardEntity) { return playcardEntity.Overwatch() != nullptr; }
bool IsNotOnOverwatch(const BattleEntity& playcardEntity) { return !IsOnOverwatch(playcardEntity); }
}  // namespace tactical::PlaycardsFilter

namespace TeamsFilter {
bool HasTurn(const Entity& teamEntity) { return teamEntity.HasComponent<EnabledComponent>(); }
bool DoesNotTurn(const Entity& teamEntity) { return !HasTurn(teamEntity); }
bool IsAiControlled(const Entity& teamEntity) { return teamEntity.HasComponent<AiComponent>(); }
bool IsNotAiControlled(const Entity& teamEntity) { return !IsAiControlled(teamEntity); }
bool IsDefeated(const Entity& teamEntity) { return teamEntity.HasComponent<DefeatedComponent>(); }
bool IsNotDefeated(const Entity& teamEntity) { return !IsDefeated(teamEntity); }
// A team entity without a `TeamComponent` is not neutral, so `IsNotNeutral` accepts it.
bool IsNeutral(const Entity& teamEntity) {
    const auto team = teamEntity.GetComponent<TeamComponent>();
    return team && team->Id == TeamId::Neutral;
}
bool IsNotNeutral(const Entity& teamEntity) { return !IsNeutral(teamEntity); }
}  // namespace TeamsFilter

// `CreateMission` sets this tag and puts the grid and the mission on the same entity, so `GetGrid`
// and `GetMission` both come through here. Before a mission exists, they throw.
Entity& GridHelper::Get() const {
    if (auto* entity = World().TagManager.GetEntity(EntityWorldUtils::Tags::GRID)) return *entity;
    throw InvalidOperationException("Grid's entity is not found in world.");
}

GridComponent& GridHelper::GetGrid() const { return Get().RequireComponent<GridComponent>(); }

tactical::MissionComponent& GridHelper::GetMission() const {
    return Get().RequireComponent<tactical::MissionComponent>();
}

// The two teams start in opposite corners, one cell in from the edges. On a grid of 20 by 15 the
// search begins at (18, 1) for `Team1` and at (1, 13) for `Team2`, and the second argument points
// along the row, away from the nearer side edge.
Point GridHelper::GetSpawnPoint(TeamId team) const {
    const auto& grid = GetGrid();
    switch (team) {
        case TeamId::Team1:
            return grid.GetMoveGraph()->FindSpawnLocation({WrappingSubtract(grid.Width, 2), 1}, {-1, 0});
        case TeamId::Team2:
            return grid.GetMoveGraph()->FindSpawnLocation({1, WrappingSubtract(grid.Height, 2)}, {1, 0});
        default: return FindClearCellAtCenter(grid);
    }
}

// Uses the same rows as `GetSpawnPoint` but starts near the middle column. At width 20 and height
// 15, `middle` is 10, so `Team1` begins at (13, 1) and `Team2` at (6, 13). The offsets 3 and -4
// differ because an even width has no central column: 13 and 6 mirror each other across columns 0
// to 19.
Point GridHelper::GetStartingPoint(TeamId team) const {
    const auto& grid = GetGrid();
    const auto middle = grid.Width / 2;
    switch (team) {
        case TeamId::Team1: return grid.GetMoveGraph()->FindSpawnLocation({middle + 3, 1}, {-2, 0});
        case TeamId::Team2:
            return grid.GetMoveGraph()->FindSpawnLocation({middle - 4, WrappingSubtract(grid.Height, 2)}, {2, 0});
        default: return FindClearCellAtCenter(grid);
    }
}

// Only deletion hides a playcard from this search, so a dead one that is still in the world is
// found.
BattleEntityRef PlaycardsHelper::Find(std::int32_t playcardId) const {
    return Wrap(FindById<tactical::PlaycardComponent>(World(), Groups::PLAYCARD, playcardId));
}

BattleEntity PlaycardsHelper::Get(std::int32_t playcardId) const {
    if (const auto playcard = Find(playcardId)) return *playcard;
    throw InvalidOperationException(fmt::format("Unable to find playcard with id {0}.", playcardId));
}

BattleEntityList PlaycardsHelper::List(std::vector<BattleEntityList::Predicate> predicates) const {
    return {EntityList(World(), Groups::PLAYCARD), std::move(predicates)};
}

// A playcard without a team is left out, and the test for it has to precede `Side()`. The lambda
// copies `team` because the returned list keeps the predicate after this call has ended.
BattleEntityList PlaycardsHelper::List(TeamId team) const {
    return List().Where([team](const BattleEntity& playcard) { return playcard.Team() && playcard.Side() == team; });
}

std::int32_t PlaycardsHelper::GetNextId() const {
    return NextIdAmong<tactical::PlaycardComponent, StuffComponent>(World());
}

std::int32_t PlaycardsHelper::GetWeaponNextId() const {
    return NextIdAmong<MeleeWeaponComponent, RangedWeaponComponent>(World());
}

int PlaycardsHelper::CompareById(const BattleEntity& playcardEntity1, const BattleEntity& playcardEntity2) {
    return Compare(playcardEntity1.Id(), playcardEntity2.Id());
}

BattleEntityRef StuffHelper::Find(std::int32_t stuffId) const {
    return Wrap(FindById<StuffComponent>(World(), Groups::STUFF, stuffId));
}

BattleEntity StuffHelper::Get(std::int32_t stuffId) const {
    if (const auto stuff = Find(stuffId)) return *stuff;
    throw InvalidOperationException(fmt::format("Unable to find stuff with id {0}.", stuffId));
}

BattleEntityList StuffHelper::List(std::vector<BattleEntityList::Predicate> predicates) const {
    return {EntityList(World(), Groups::STUFF), std::move(predicates)};
}

int StuffHelper::CompareById(const BattleEntity& stuffEntity1, const BattleEntity& stuffEntity2) {
    return Compare(stuffEntity1.Id(), stuffEntity2.Id());
}

// An unknown id throws in `Get`, before any component is read.
StuffComponent& StuffHelper::GetStuff(std::int32_t stuffId) const { return GetStuff(Get(stuffId).Entity()); }

Shared<TeamComponent> StuffHelper::GetTeam(std::int32_t stuffId) const {
    const auto stuff = Find(stuffId);
    return stuff ? stuff->Team() : nullptr;
}

// Unlike `GetTeam` with an id, this goes through `Get` and throws for an unknown one.
Shared<PositionComponent> StuffHelper::GetPosition(std::int32_t stuffId) const { return Get(stuffId).Position(); }

StuffComponent& StuffHelper::GetStuff(const Entity& stuffEntity) const {
    return GetComponentInGroup<StuffComponent>(stuffEntity, Groups::STUFF, "stuffEntity");
}

// The shared body of the getters below, which differ only in the component they name. As the
// template is defined here and not in the header, a new getter that uses it belongs in this source
// file.
template <class Component>
Shared<Component> StuffHelper::Read(const Entity& stuffEntity) {
    return FindComponentInGroup<Component>(stuffEntity, Groups::STUFF, "stuffEntity");
}

Shared<AiComponent> StuffHelper::GetAiController(const Entity& stuffEntity) const {
    return Read<AiComponent>(stuffEntity);
}
Shared<MovementComponent> StuffHelper::GetMovement(const Entity& stuffEntity) const {
    return Read<MovementComponent>(stuffEntity);
}
Shared<HealthComponent> StuffHelper::GetHitPoints(const Entity& stuffEntity) const {
    return Read<HealthComponent>(stuffEntity);
}
Shared<AbilitiesComponent> StuffHelper::GetAbilities(const Entity& stuffEntity) const {
    return Read<AbilitiesComponent>(stuffEntity);
}
Shared<OverwatchComponent> StuffHelper::GetOverwatch(const Entity& stuffEntity) const {
    return Read<OverwatchComponent>(stuffEntity);
}
Shared<TeamComponent> StuffHelper::GetTeam(const Entity& stuffEntity) const { return Read<TeamComponent>(stuffEntity); }
Shared<ArmorComponent> StuffHelper::GetArmorPoints(const Entity& stuffEntity) const {
    return Read<ArmorComponent>(stuffEntity);
}
Shared<PositionComponent> StuffHelper::GetPosition(const Entity& stuffEntity) const {
    return Read<PositionComponent>(stuffEntity);
}
Shared<EffectsComponent> StuffHelper::GetEffects(const Entity& stuffEntity) const {
    return Read<EffectsComponent>(stuffEntity);
}

Entity* TeamsHelper::Find(TeamId team) const { return FindById<TeamComponent>(World(), Groups::TEAM, team); }

Entity& TeamsHelper::Get(TeamId team) const {
    if (auto* entity = Find(team)) return *entity;
    throw InvalidOperationException(fmt::format("Unable to find team '{0}'.", EnumName(team)));
}

// Each predicate narrows the result of the one before, so a team must pass them all. With no
// predicates the list of the group is returned as it is.
EntityList TeamsHelper::List(const std::vector<EntityPredicate>& predicates) const {
    EntityList teams(World(), Groups::TEAM);
    for (const auto& predicate : predicates) teams = teams.Where(predicate);
    return teams;
}

TeamComponent& TeamsHelper::GetTeam(TeamId team) const { return GetTeam(Get(team)); }

TeamComponent& TeamsHelper::GetTeam(const Entity& teamEntity) const {
    return GetComponentInGroup<TeamComponent>(teamEntity, Groups::TEAM, "teamEntity");
}

// Sorts in the order of the enum: `Neutral`, `Team1`, `Team2`. Both entities go through `GetTeam`,
// so they must belong to the group of teams.
int TeamsHelper::OrderById(const Entity& teamEntity1, const Entity& teamEntity2) const {
    return Compare(GetTeam(teamEntity1).Id, GetTeam(teamEntity2).Id);
}

// The helpers are built from the parameter because `serviceProvider_` is declared last and is not
// yet bound at that point. Only a reference is kept, so the provider must outlive this object.
TacticalHelpers::TacticalHelpers(const IServiceProvider& serviceProvider)
    : Grid(serviceProvider),
      Playcards(serviceProvider),
      Stuff(serviceProvider),
      Teams(serviceProvider),
      serviceProvider_(serviceProvider) {}

// Returns whether something here met the request; the chain of offers stops at the first that is
// accepted.
bool TacticalHelpers::OfferHelpers(ServiceRequest& request) {
    // The graph is fetched only when it is wanted, because `GetGrid` throws in a world without a
    // grid and would otherwise spoil requests for the helpers too. A grid that has no graph leaves
    // the request unanswered.
    if (request.Wants<MoveGraph>()) {
        const auto graph = Grid.GetGrid().GetMoveGraph();
        return graph && request.Offer(*graph);
    }
    return request.Offer(*this) || request.Offer(Grid) || request.Offer(Playcards) || request.Offer(Stuff) ||
           request.Offer(Teams);
}

}  // namespace scorvex
