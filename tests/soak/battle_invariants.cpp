/*
 * Rechecks a started battle after each command by keeping its own small record and comparing the
 * live world with it. The constructor stores the bare terrain and the cell of each entity; Check
 * then replays the command's events onto that record and tests entities, weapons, summons, teams
 * and grid against it. Events go first, because the life check relies on the deaths they add. A
 * broken rule throws and leaves the record partly updated, so failures that follow a first one may
 * be mere echoes of it.
 */
#include "tests/soak/battle_invariants.h"

#include <algorithm>

#include "base/number_text.h"
#include "shared/commands/tactical/common.h"
#include "shared/commands/tactical/turn_commands.h"
#include "shared/data/accessors/templates_by_id.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/game_data.h"
#include "shared/events/events.h"
#include "shared/world/tactical/move_graph.h"
#include "tests/soak/soak.h"

namespace scorvex::soak {
namespace {

// Upper bound for the team whose turn it is; CheckTeams wants 0 for the other.
constexpr std::int32_t ActionPointsPerTurn = 4;

std::int32_t IdOf(const IdentityRef& entity) { return ParseNumber<std::int32_t>(entity->Id); }

bool IsDynamic(CellState state) {
    return state == CellState::SmallDynamicObstacle || state == CellState::LargeDynamicObstacle;
}

// Works on a copy, so the live grid keeps its obstacles. Both kinds of dynamic obstacle become
// Clear, which leaves only what a command must not change.
CellGrid WithoutDynamicObstacles(CellGrid cells) {
    for (auto& row : cells) std::ranges::replace_if(row, IsDynamic, CellState::Clear);
    return cells;
}

// Abilities after which their target may be moved again in the same turn. Descendants count too,
// so a template derived from one of the three needs no entry here.
bool RenewsMove(const AbilityTemplate& ability, const GameData& gameData) {
    const auto ids = gameData.Abilities();
    return ability.IsEqualsOrDescendantOf(ids.CarteBlanche()) || ability.IsEqualsOrDescendantOf(ids.UnlimitedMove()) ||
           ability.IsEqualsOrDescendantOf(ids.UnlimitedMovePassive());
}

// An event of another type passes untested, so CheckDeltas can offer each event to every instance.
// A change from 7 to 4 has to carry a delta of -3.
template <class Event, class Number>
void CheckDelta(const AnyOf<IEvent>& event, Number Event::* original, Number Event::* value) {
    if (const auto* change = event.As<Event>()) SOAK_REQUIRE(change->Delta == change->*value - change->*original);
}

void CheckDeltas(const AnyOf<IEvent>& event) {
    using Points = ActionPointsChangedEvent;
    using Health = EntityHitPointsChangedEvent;
    using MaxHealth = EntityMaxHitPointsChangedEvent;
    using Armor = EntityArmorPointsChangedEvent;
    using Shots = EntityWeaponMagazineShotsChangedEvent;
    using Speed = EntitySpeedChangedEvent;
    CheckDelta(event, &Points::OriginalActionPoints, &Points::ActionPoints);
    CheckDelta(event, &MaxHealth::OriginalMaxHitPoints, &MaxHealth::MaxHitPoints);
    CheckDelta(event, &Armor::OriginalArmorPoints, &Armor::ArmorPoints);
    CheckDelta(event, &Shots::OriginalShotsLeft, &Shots::ShotsLeft);
    CheckDelta(event, &Speed::OriginalSpeed, &Speed::Speed);

    // A kill reports the loss of everything, also when a passive ability has undone it.
    const auto* health = event.As<Health>();
    // With 5 hit points before, a delta of -5 is taken as a kill and the new value is not
    // compared. A delta of -3 is compared, and must leave 2.
    if (health && health->Delta != -health->OriginalHitPoints) {
        CheckDelta(event, &Health::OriginalHitPoints, &Health::HitPoints);
    }
}

void CheckValues(const BattleEntity& entity) {
    if (const auto armor = entity.Armor()) SOAK_REQUIRE(armor->ArmorPoints >= 0 && armor->MaxArmorPoints >= 0);
    if (const auto movement = entity.Movement()) SOAK_REQUIRE(movement->Speed >= 0);
    if (const auto magazine = entity.WeaponMagazine()) {
        SOAK_REQUIRE(magazine->Capacity >= 1 && magazine->ShotsLeft >= 0 && magazine->ShotsLeft <= magazine->Capacity);
    }

    std::set<std::string_view> templates;
    // One ability per template on an entity. The variable in the loop head holds the list while
    // the loop runs. Charges that are absent count as 0 and pass.
    for (const auto abilities = entity.Abilities(); const auto& ability : *abilities) {
        SOAK_REQUIRE(templates.insert(ability->TemplateId).second);
        SOAK_REQUIRE(ability->Cooldown >= 0 && ability->Charges.value_or(0) >= 0);
    }
}

// The set of ids spans all entities, so two weapons may not share an id even when different
// entities carry them.
void CheckWeapons(const std::vector<BattleEntity>& entities) {
    std::set<std::int32_t> ids;
    for (const auto& entity : entities) {
        const Shared<tactical::WeaponComponent> weapons[] = {entity.RangedWeapon(), entity.MeleeWeapon()};
        for (const auto& weapon : weapons) {
            if (!weapon) continue;
            SOAK_REQUIRE(ids.insert(weapon->Id).second);
            SOAK_REQUIRE(weapon->Accuracy >= 0 && weapon->MinimalAttackRange >= 0 && weapon->MaximalAttackRange >= 0);
            for (const auto& effect : weapon->WeaponEffects) {
                SOAK_REQUIRE(effect->Cooldown >= 0 && effect->Charges.value_or(0) >= 0);
            }
        }
    }
}

// Tests one direction only: the status of each active effect must be in the combined flags, but a
// flag without an active effect passes. An effect is listed as active once, and not as applied at
// the same time.
void CheckEffects(const EffectsComponent& effects) {
    for (const auto& effect : effects.Active) {
        SOAK_REQUIRE(HasFlag(effects.Status, effect->Status));
        SOAK_REQUIRE(std::ranges::count(effects.Active, effect) == 1);
        SOAK_REQUIRE(std::ranges::count(effects.Applied, effect) == 0);
    }
}

// Compares the two ends of each summoning. If entity 3 lists 8 and 9, both must be alive and name
// 3 as their owner. Multisets keep duplicates, so listing 8 twice fails as well.
void CheckSummons(const std::vector<BattleEntity>& entities) {
    std::multiset<std::pair<std::int32_t, std::int32_t>> listed, owned;  // owner and placed object
    for (const auto& entity : entities) {
        const auto domination = entity.Domination();
        if (!domination) continue;
        for (const auto& summon : domination->Summons) listed.emplace(entity.Id(), summon.PlaycardOrStuffId);
        const auto owner = domination->OwnerPlaycardOrStuffId;
        // Owner 0 means none. A dead summon is not counted as owned, so its owner's list must have
        // dropped it by the end of the command.
        if (owner != 0 && entity.IsAlive()) owned.emplace(owner, entity.Id());
    }
    SOAK_REQUIRE(listed == owned);
}

}  // namespace

// To be built once the first entities stand on their cells: from then on cells_ learns of new ones
// only through spawn events. The helpers are kept by reference and must outlive this object.
BattleInvariants::BattleInvariants(const TacticalHelpers& helpers)
    : helpers_(helpers), terrain_(WithoutDynamicObstacles(*helpers.Grid.GetGrid().Cells)) {
    for (const auto& entity : tactical::Common::ListEntities(helpers)) cells_[entity.Id()] = entity.Cell();
}

void BattleInvariants::Check(ExecutionContext& command) {
    const auto entities = tactical::Common::ListEntities(helpers_);
    FollowEvents(command);
    FollowMoves(command, entities);
    CheckTeams();
    for (const auto& entity : entities) {
        SOAK_REQUIRE(entity.Team() != nullptr);
        CheckLife(entity);
        CheckValues(entity);
        if (const auto effects = entity.Effects()) CheckEffects(*effects);
    }
    CheckWeapons(entities);
    CheckSummons(entities);
    CheckGrid(entities);
}

void BattleInvariants::FollowEvents(ExecutionContext& command) {
    SOAK_REQUIRE(command.Property<std::int32_t>("TriggerDepth") == 0);
    // Recorded before the events are read, so that a renewal or an end of turn within this same
    // command can still lift the mark. A second move without either fails here.
    if (const auto* move = dynamic_cast<const MoveCommand*>(command.Command.get())) {
        SOAK_REQUIRE(moved_.insert(move->StuffOrPlaycardId).second);
    }

    // Uses nest like brackets. Begin A, begin B, end B, end A passes; ending A while B is still
    // open fails.
    std::vector<IdentityRef> inUse;
    for (const auto& event : command.Events) {
        CheckDeltas(event);
        if (const auto* begun = event.As<AbilityIsUsedEvent>()) {
            inUse.push_back(begun->Ability);
            const auto& gameData = command.GameData();
            if (RenewsMove(gameData.GetAbilityTemplate(begun->AbilityTemplateId), gameData)) {
                moved_.erase(IdOf(begun->Target));
            }
        } else if (const auto* ended = event.As<AbilityHasBeenUsedEvent>()) {
            SOAK_REQUIRE(!inUse.empty() && inUse.back() == ended->Ability);
            inUse.pop_back();
        } else if (const auto* death = event.As<EntityHasDiedEvent>()) {
            // Nothing takes an id out of dead_, so an entity can die once and CheckLife then
            // expects it to stay dead.
            SOAK_REQUIRE(dead_.insert(IdOf(death->Entity)).second);
        } else if (event.As<EndOfTurnEvent>()) {
            // Comparing addresses works because the loop refers to the elements of the list
            // itself. Nothing may follow the end of a turn in the same command.
            SOAK_REQUIRE(&event == &command.Events.back());
            moved_.clear();
        }
    }
    SOAK_REQUIRE(inUse.empty());
}

// Takes the events in their order, so several moves of one entity form a chain in which each
// starts where the last one ended.
void BattleInvariants::FollowMoves(const ExecutionContext& command, const Entities& entities) {
    for (const auto& event : command.Events) {
        if (const auto* spawn = event.As<StuffIsSpawnedEvent>()) {
            SOAK_REQUIRE(cells_.emplace(spawn->StuffId, spawn->Position).second);
        } else if (const auto* move = event.As<EntityHasMovedEvent>()) {
            // Stores the new cell and hands back the recorded one. With (2,3) on record, a move
            // from (2,3) to (2,4) passes and the next must start at (2,4). An id that was never
            // recorded makes at() throw.
            SOAK_REQUIRE(std::exchange(cells_.at(IdOf(move->Entity)), move->NewPosition) == move->OldPosition);
        }
    }
    // This also finds an entity that has gone, and two with one id.
    SOAK_REQUIRE(entities.size() == cells_.size());
    for (const auto& entity : entities) SOAK_REQUIRE(entity.Cell() == cells_.at(entity.Id()));
}

void BattleInvariants::CheckTeams() {
    const auto& mission = helpers_.Grid.GetMission();
    // Two turns make a round: turns 1 and 2 belong to round 1, turns 3 and 4 to round 2.
    SOAK_REQUIRE(mission.Round == (mission.Turn + 1) / 2);
    SOAK_REQUIRE(helpers_.Teams.List({TeamsFilter::HasTurn}).Count() == 1);
    for (const auto& team : helpers_.Teams.List()) {
        const auto points = team.RequireComponent<ActivityComponent>().ActionPoints;
        SOAK_REQUIRE(points >= 0 && points <= (TeamsFilter::HasTurn(team) ? ActionPointsPerTurn : 0));

        const auto id = helpers_.Teams.GetTeam(team).Id;
        // Added before the comparison, so a fresh defeat passes. What fails is a team defeated
        // earlier that no longer counts as such.
        if (TeamsFilter::IsDefeated(team)) defeated_.insert(id);
        SOAK_REQUIRE(TeamsFilter::IsDefeated(team) == defeated_.contains(id));
    }
}

// Three signs of death must agree: the flag, 0 hit points and a death event seen by FollowEvents.
// The dead also keep no overwatch.
void BattleInvariants::CheckLife(const BattleEntity& entity) {
    const auto& health = *entity.Health();
    SOAK_REQUIRE(health.MaxHitPoints >= 1 && health.HitPoints >= 0 && health.HitPoints <= health.MaxHitPoints);
    SOAK_REQUIRE(health.IsDead == (health.HitPoints == 0));
    SOAK_REQUIRE(health.IsDead == dead_.contains(entity.Id()));
    SOAK_REQUIRE(!health.IsDead || !entity.Overwatch());
}

void BattleInvariants::CheckGrid(const Entities& entities) const {
    const auto& cells = *helpers_.Grid.GetGrid().Cells;
    SOAK_REQUIRE(WithoutDynamicObstacles(cells) == terrain_);

    HashSet<Point> occupied;
    for (const auto& entity : entities) {
        // Entities that occupy no cell may share one with others, so they are left out before the
        // test for duplicates.
        if (!tactical::Common::OccupiesCell(entity, helpers_.Get<GameData>())) continue;
        SOAK_REQUIRE(occupied.Add(entity.Cell()));
    }

    const auto& graph = helpers_.Get<MoveGraph>();
    // Built from the present cells, as a yardstick for the graph that the world keeps. Edges left
    // stale after an obstacle came or went differ from it, and each obstacle must match an
    // occupied cell.
    const MoveGraph fresh(cells);
    for (std::int32_t y = 0; y < graph.Height(); ++y) {
        for (std::int32_t x = 0; x < graph.Width(); ++x) {
            const Point cell(x, y);
            SOAK_REQUIRE(graph.IsDynamicObstacle(cell) == occupied.Contains(cell));
            SOAK_REQUIRE(graph[cell].MoveEdges == fresh[cell].MoveEdges);
            SOAK_REQUIRE(graph[cell].AttackEdges == fresh[cell].AttackEdges);
        }
    }
}

}  // namespace scorvex::soak
