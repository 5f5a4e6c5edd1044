/*
 * Answers the questions that battle commands put to the game data and the world before they run.
 * Every predicate looks its subject up afresh through the service provider, so nothing is
 * remembered between two checks. The ability checks are built in layers: GetTemplate fetches the
 * record, FindAbility joins it with the entity and the ability it owns into an AbilityContext, and
 * the conditions, costs and cell tests are evaluated on that context. A missing entity, component
 * or team usually gives CannotTell, which keeps "there is nothing to test" apart from a plain no.
 */
#include "shared/commands/tactical/checks.h"

#include <algorithm>

#include "shared/commands/tactical/abilities/ability_applier.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/game_data.h"
#include "shared/world/game_world.h"
#include "shared/world/tactical/battle_contexts.h"
#include "shared/world/tactical/move_graph.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex::tactical::Check {
namespace {

// Takes the GameData member to ask as a pointer, so that the template checks differ only in that
// argument. An absent id gives CannotTell and the game data is not asked.
Verdict Has(const IServiceProvider& services, bool (GameData::*has)(TextKey) const, const Text& id) {
    return id ? Verdict((services.Get<GameData>().*has)(id)) : CannotTell;
}

Verdict TestTeam(const IServiceProvider& services, TeamId team, bool (*test)(const Entity&)) {
    // Find returns null for a team that is not in the battle, and only a team that was found
    // reaches the test.
    const auto* entity = services.Get<TeamsHelper>().Find(team);
    return entity ? Verdict(test(*entity)) : CannotTell;
}

// Throws for an absent id, and for one that the game data lacks. Commands therefore put
// AbilityTemplateExists with Stop ahead of the checks that come through here.
const AbilityTemplate& GetTemplate(const IServiceProvider& services, const Text& abilityTemplateId) {
    RequireNotNull(abilityTemplateId, "abilityTemplateId");
    return services.Get<GameData>().GetAbilityTemplate(abilityTemplateId);
}

/// Absent when there is no such entity or it lacks the ability.
std::optional<AbilityContext> FindAbility(const IServiceProvider& services, std::int32_t entityId,
                                          const AbilityTemplate& abilityTemplate) {
    const auto entity = BattleEntity::Find(entityId, services);
    auto ability = entity ? entity->GetAbility(abilityTemplate.Id) : nullptr;
    if (!ability) return std::nullopt;
    // The context is built around the entity's own ability instance, so conditions and costs see
    // its current state and not just the template.
    return AbilityContext(std::move(ability), abilityTemplate, *entity);
}

// Looks at everything that has a position, playcards and placed objects alike. The result is a
// list because a cell can hold several: an object of size None does not occupy the cell it lies
// on.
std::vector<BattleEntity> LivingEntitiesAt(const IServiceProvider& services, Point cell) {
    std::vector<BattleEntity> entities;
    for (auto* entity : services.Get<GameWorld>().World.EntityManager.GetEntities(Aspect::All<PositionComponent>())) {
        if (entity->RequireComponent<PositionComponent>().ToPoint() != cell) continue;
        if (BattleEntity candidate(*entity); candidate.IsAlive()) entities.push_back(std::move(candidate));
    }
    return entities;
}

}  // namespace

bool MapIsExists(const IServiceProvider& services, const Text& mapId) {
    // Unlike the template checks that go through Has, an absent id is an error here and not
    // CannotTell. The same holds for the campaign mission below.
    RequireNotNull(mapId, "mapId");
    return services.Get<GameData>().HasMap(mapId);
}

bool CampaignMissionIsExists(const IServiceProvider& services, const Text& campaignMissionId) {
    RequireNotNull(campaignMissionId, "campaignMissionId");
    return services.Get<GameData>().HasCampaignMission(campaignMissionId);
}

bool EffectTemplateIsExists(const IServiceProvider& services, std::int32_t effectTemplateId) {
    return services.Get<GameData>().HasEffectTemplate(effectTemplateId);
}

Verdict NpcTemplateIsExists(const IServiceProvider& services, const Text& id) {
    return Has(services, &GameData::HasNPCTemplate, id);
}

Verdict CarTemplateIsExists(const IServiceProvider& services, const Text& id) {
    return Has(services, &GameData::HasCarTemplate, id);
}

Verdict PlaycardSkinSetIsExists(const IServiceProvider& services, const Text& id) {
    return Has(services, &GameData::HasPlaycardSkinSet, id);
}

Verdict PlaycardTemplateExists(const IServiceProvider& services, const Text& id) {
    return Has(services, &GameData::HasPlaycardTemplate, id);
}

Verdict WeaponTemplateExists(const IServiceProvider& services, const Text& id) {
    return Has(services, &GameData::HasWeaponTemplate, id);
}

Verdict WeaponModificationTemplateExists(const IServiceProvider& services, const Text& id) {
    return Has(services, &GameData::HasWeaponModificationTemplate, id);
}

Verdict AbilityTemplateExists(const IServiceProvider& services, const Text& id) {
    return Has(services, &GameData::HasAbilityTemplate, id);
}

Verdict UtilityItemTemplateExists(const IServiceProvider& services, const Text& id) {
    return Has(services, &GameData::HasUtilityItemTemplate, id);
}

Verdict AmmoItemTemplateExists(const IServiceProvider& services, const Text& id) {
    return Has(services, &GameData::HasAmmoItemTemplate, id);
}

Verdict ArmorItemTemplateExists(const IServiceProvider& services, const Text& id) {
    return Has(services, &GameData::HasArmorItemTemplate, id);
}

Verdict PlaycardEquipmentTemplateExists(const IServiceProvider& services, const Text& id) {
    return Has(services, &GameData::HasPlaycardEquipment, id);
}

bool TeamIsExists(const IServiceProvider& services, TeamId team) {
    return services.Get<TeamsHelper>().Find(team) != nullptr;
}

Verdict TeamHasTurn(const IServiceProvider& services, TeamId team) {
    return TestTeam(services, team, TeamsFilter::HasTurn);
}

Verdict TeamDoesNotTurn(const IServiceProvider& services, TeamId team) {
    return TestTeam(services, team, TeamsFilter::DoesNotTurn);
}

Verdict TeamIsDefeated(const IServiceProvider& services, TeamId team) {
    return TestTeam(services, team, TeamsFilter::IsDefeated);
}

Verdict TeamIsNotDefeated(const IServiceProvider& services, TeamId team) {
    return TestTeam(services, team, TeamsFilter::IsNotDefeated);
}

// The round counter doubles as the start flag: it is 0 until the battle begins.
bool GameIsNotStarted(const IServiceProvider& services) { return services.Get<GridHelper>().GetMission().Round == 0; }

bool GameIsStarted(const IServiceProvider& services) { return services.Get<GridHelper>().GetMission().Round > 0; }

bool PlaycardsAreSpawned(const IServiceProvider& services) {
    HashSet<TeamId> teams;
    for (const auto& playcard : services.Get<PlaycardsHelper>().List()) {
        // A playcard without a team component is passed over before its side is read. Three
        // playcards of one team leave one entry in the set and the answer is false; one playcard
        // in each of two teams leaves two, and it is true.
        if (playcard.Team()) teams.Add(playcard.Side());
    }
    return teams.size() > 1;
}

bool GridCellState(const IServiceProvider& services, Point position, CellState state) {
    const auto& graph = services.Get<MoveGraph>();
    // The bounds come first, so the graph is never asked for the state of a cell that it does not
    // have.
    return graph.IsInBounds(position) && graph.GetState(position) == state;
}

bool EntityIsExists(const IServiceProvider& services, std::int32_t entityId) {
    return BattleEntity::Find(entityId, services) != nullptr;
}

Verdict EntityTeamHasTurn(const IServiceProvider& services, std::int32_t entityId) {
    const auto entity = BattleEntity::Find(entityId, services);
    if (!entity || !entity->Team()) return CannotTell;
    return TeamsFilter::HasTurn(services.Get<TeamsHelper>().Get(entity->Side())) || entity->Side() == TeamId::Neutral;
}

Verdict EntityIsNotDead(const IServiceProvider& services, std::int32_t entityId) {
    const auto entity = BattleEntity::Find(entityId, services);
    // An entity without health, such as one that cannot be damaged, is neither dead nor alive for
    // this check.
    if (!entity || !entity->Health()) return CannotTell;
    return entity->IsAlive();
}

Verdict EntityHasNoStatusEffect(const IServiceProvider& services, std::int32_t entityId, EffectStatus status) {
    const auto entity = BattleEntity::Find(entityId, services);
    if (!entity) return CannotTell;
    // An entity that exists but has no effects component gets false here, not CannotTell.
    return entity->Effects() && !entity->HasStatus(status);
}

Verdict EntityHasActionPoints(const IServiceProvider& services, std::int32_t entityId) {
    const auto entity = BattleEntity::Find(entityId, services);
    // The points belong to the team's activity, not to the entity, so all entities of a team give
    // the same answer.
    const auto activity = entity ? BattleEntity::FindTeamActivity(*entity, services) : nullptr;
    if (!activity) return CannotTell;
    return activity->ActionPoints > 0;
}

Verdict EntityCanMoveIntoCell(const IServiceProvider& services, std::int32_t entityId, Point position) {
    const auto entity = BattleEntity::Find(entityId, services);
    if (!entity || !entity->Position() || !entity->Movement() || !BattleEntity::FindTeamActivity(*entity, services)) {
        return CannotTell;
    }
    const auto& graph = services.Get<MoveGraph>();
    // The number of cells that a single action point buys.
    const auto range = entity->Movement()->GetMoveRange(1);
    // Every step of a route leads to one of the eight neighbours. A cell beyond that many steps is turned down without
    // the search, which for a cell that cannot be reached at all would walk the whole grid.
    const Point start = graph.Clamp(entity->Cell());
    // The subtraction is done in 64 bits because the position comes from the command and may be
    // any number. For 2 and -2147483648 the distance is 2147483650, which 32 bits cannot hold.
    const auto axisDistance = [](std::int32_t a, std::int32_t b) { return std::abs(std::int64_t{a} - b); };
    // A diagonal step covers both axes at once, so the larger distance is the least number of
    // steps. With range 3, going from (2, 2) to (6, 3) needs at least max(4, 1) = 4 steps and is
    // refused.
    if (std::max(axisDistance(start.X, position.X), axisDistance(start.Y, position.Y)) > range) return false;

    const auto route = graph.GetMovementRoute(start, position);
    // The route includes the starting cell, so one of 5 cells takes 4 steps. The signed size keeps
    // the subtraction from wrapping round. An unreachable cell has no route and gives false.
    return route && std::ssize(*route) - 1 <= range;
}

Verdict EntityNotMovedInTurn(const IServiceProvider& services, std::int32_t entityId) {
    const auto entity = BattleEntity::Find(entityId, services);
    if (!entity || !entity->Position() || !entity->Movement()) return CannotTell;
    return !entity->HasMovedInThisTurn();
}

Verdict HasAbility(const IServiceProvider& services, std::int32_t entityId, const Text& abilityTemplateId) {
    // The id is dereferenced below, so it must be present. It need not be known to the game data,
    // as only the entity's own abilities are searched.
    RequireNotNull(abilityTemplateId, "abilityTemplateId");
    const auto entity = BattleEntity::Find(entityId, services);
    if (!entity || !entity->Abilities()) return CannotTell;
    return entity->HasAbility(*abilityTemplateId);
}

bool AbilityTypeIs(const IServiceProvider& services, const Text& abilityTemplateId, AbilityType type) {
    return GetTemplate(services, abilityTemplateId).Type == type;
}

bool AbilityTypeIsNotTriggered(const IServiceProvider& services, const Text& abilityTemplateId) {
    // A passive ability is fired by events through Common::Trigger, so a command may not use it
    // directly.
    return !GetTemplate(services, abilityTemplateId).IsPassive();
}

Verdict AbilityCanBeUsed(const IServiceProvider& services, std::int32_t entityId, const Text& abilityTemplateId) {
    const auto& abilityTemplate = GetTemplate(services, abilityTemplateId);
    const auto use = FindAbility(services, entityId, abilityTemplate);
    // One null covers three gaps: no such entity, an entity without the ability, or a team without
    // an activity.
    const auto activity = use ? BattleEntity::FindTeamActivity(use->Source, services) : nullptr;
    if (!activity) return CannotTell;
    if (!AbilityApplier::CheckConditions(*use, services)) return false;
    // A template without a cost formula is free. Otherwise the formula is evaluated for this very
    // use, and a cost equal to the points left is still affordable: cost 2 passes with 2 points
    // and fails with 1.
    return !abilityTemplate.UseCost || abilityTemplate.UseCost.Invoke(*use) <= activity->ActionPoints;
}

Verdict AbilityTargetPointIsValid(const IServiceProvider& services, std::int32_t entityId,
                                  const Text& abilityTemplateId, Point targetPosition) {
    const auto& abilityTemplate = GetTemplate(services, abilityTemplateId);
    if (abilityTemplate.Type != AbilityType::Ground) return true;
    const auto use = FindAbility(services, entityId, abilityTemplate);
    if (!use || !use->Source.Position()) return CannotTell;

    // Aiming depends on the ability and the two cells alone. What the cell contains is judged
    // afterwards, by the template's own test.
    if (!services.Get<PlaycardsHelper>().CanAimFromPosition(*use->Ability, use->Source.Cell(), targetPosition)) {
        return false;
    }
    // The template's test gets a snapshot of the cell: its position, its obstacle state and the
    // living entities on it.
    const TargetPointInfo cell(targetPosition, services.Get<MoveGraph>().GetState(targetPosition),
                               LivingEntitiesAt(services, targetPosition));
    return abilityTemplate.CheckTargetPoint(*use, cell);
}

Verdict AbilityHasTarget(const IServiceProvider& services, std::int32_t entityId, const Text& abilityTemplateId,
                         std::int32_t targetEntityId) {
    const auto& abilityTemplate = GetTemplate(services, abilityTemplateId);
    if (abilityTemplate.Type == AbilityType::Ground) return true;
    const auto use = FindAbility(services, entityId, abilityTemplate);
    if (!use || !use->Source.Position()) return CannotTell;

    // Membership in the list of possible targets is the whole test. An id that belongs to no
    // entity is simply not in the list, so the answer is false and not CannotTell.
    return std::ranges::any_of(services.Get<PlaycardsHelper>().GetAbilityTargets(use->Source, use->Ability),
                               [&](const BattleEntity& target) { return target.Id() == targetEntityId; });
}

}  // namespace scorvex::tactical::Check
