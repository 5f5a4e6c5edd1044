/*
 * Moves entities over the battlefield and lets overwatching entities fire at them on the way.
 * `Walk`, `Push`, `Pull` and `Teleport` go through `Move`, which has `MovePastWatchers` test the
 * path cell by cell; that in turn calls `Move` with overwatch off for each stretch, ending in
 * `Step`. `StartOverwatch` stores the watched cells and the attack in an `OverwatchComponent`,
 * `Aim` reads them, and `Fire` ends the watch before it attacks. `Step` keeps an entity's position
 * and its obstacle in the `MoveGraph` together.
 */
#include <algorithm>
#include <optional>

#include "shared/commands/tactical/abilities/ability_applier.h"
#include "shared/commands/tactical/common.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/game_data.h"
#include "shared/events/battlefield_events.h"
#include "shared/world/tactical/battle_contexts.h"
#include "shared/world/tactical/move_graph.h"

namespace scorvex::tactical::Common {
namespace {

/// Its owner slips past watching playcards, but not past mines and traps.
constexpr std::string_view IgnoreOverwatch = "IgnoreOverwatch";

// A dead entity can still be moved unless it is hidden too. A stun stops walking but not being
// pushed or pulled; being rooted stops all three, but not a teleport.
bool CanBeMoved(const BattleEntity& entity, MovementType movementType) {
    if (entity.IsDead() && entity.IsHidden()) return false;
    switch (movementType) {
        case MovementType::Walk: return !entity.IsRooted() && !entity.IsStunned();
        case MovementType::Push:
        case MovementType::Pull: return !entity.IsRooted();
        case MovementType::Teleport: return true;
    }
    return false;
}

/// Puts the entity on the last cell of the path at once, with the obstacle that it makes.
void Step(const BattleEntity& entity, const IdentityRef& mover, std::span<const Point> path, MovementType movementType,
          ExecutionContext& context) {
    const auto position = entity.Position();
    if (!position) return;
    if (path.empty()) throw ArgumentException("The path has no cells.", "path");

    const auto start = position->ToPoint();
    const auto destination = path.back();
    auto& graph = context.Get<MoveGraph>();
    // Checked before anything changes, so a bad destination leaves the graph and the position as
    // they were.
    if (graph.IsOutOfBounds(destination)) throw ArgumentOutOfRangeException("path");
    // Only an entity that blocks its cell takes the obstacle along: the dead and mines would carry off the state of
    // whoever stands on their cell.
    if (OccupiesCell(entity, context.GameData())) {
        const auto obstacle = graph.GetState(start);
        // Cleared before the destination is set, so that a path which ends where it began keeps
        // its obstacle.
        graph.SetState(start, CellState::Clear);
        graph.SetState(destination, obstacle);
        graph.Rebuild();
    }
    position->X = destination.X;
    position->Y = destination.Y;
    context.Raise(EntityHasMovedEvent{.Entity = entity.Identity(),
                                      .Mover = mover,
                                      .OldPosition = start,
                                      .NewPosition = destination,
                                      .Path = std::vector(path.begin(), path.end()),
                                      .MovementType = movementType});
}

/// Asks the entity itself, since a shot may have ended the watch through another `BattleEntity`.
Shared<OverwatchComponent> WatchOf(const BattleEntity& entity) {
    return entity.Entity().GetComponent<OverwatchComponent>();
}

std::vector<BattleEntity> ListWatchers(const BattleEntity& moving, const IServiceProvider& services) {
    const bool slipsPast = moving.HasAbility(IgnoreOverwatch);
    auto watchers = ListEntities(services);
    // Sides are not compared here; whether a watcher may fire at this target is left to the
    // selector in `Aim`.
    std::erase_if(watchers, [&](const auto& entity) { return !WatchOf(entity) || (slipsPast && entity.IsPlaycard()); });
    return watchers;
}

Shared<Ability> FindAbilityIgnoringCase(const BattleEntity& entity, std::string_view abilityTemplateId) {
    if (const auto abilities = entity.Abilities()) {
        for (const auto& ability : *abilities) {
            if (EqualsIgnoreCase(ability->TemplateId, abilityTemplateId)) return ability;
        }
    }
    return nullptr;
}

/// A watcher's attack that is about to be fired.
struct Shot {
    AbilityContext Use;
    std::string AttackAbilityTemplateId;  // as the watch spells it
};

/// The shot that a watcher takes when `moving` reaches `cell`, if any.
std::optional<Shot> Aim(const BattleEntity& watcher, const BattleEntity& moving, Point cell,
                        const ExecutionContext& context) {
    // Read afresh for each cell, because an earlier shot on this path may have ended the watch.
    const auto watch = WatchOf(watcher);
    if (!watch || !watch->TriggerZone.Contains(cell)) return std::nullopt;
    const auto ability = FindAbilityIgnoringCase(watcher, watch->AttackAbilityTemplateId);
    if (!ability) return std::nullopt;

    const AbilityContext use(ability, context.GameData().GetAbilityTemplate(ability->TemplateId), watcher);
    const auto& selector = use.AbilityTemplate.TargetSelector;
    if (ability->HasNoCharges() || ability->Cooldown != 0) return std::nullopt;
    if (selector && !selector.InvokeSafe(use, moving, false, &context.Log())) return std::nullopt;
    // Sight is tested to `cell` and not to the mover's own position, since the mover is brought
    // there after a shot has been found.
    if (!context.Get<MoveGraph>().CheckVisibility(watcher.Cell(), cell, ability->UseZoneLayer)) return std::nullopt;
    return Shot{use, watch->AttackAbilityTemplateId};
}

void Fire(const Shot& shot, const BattleEntity& moving, Point cell, ExecutionContext& context) {
    const auto& [watcher, ability, attack, event] = shot.Use;
    context.Raise(EntityOverwatchTriggeredEvent{.Entity = watcher.Identity(),
                                                .Target = moving.Identity(),
                                                .TargetPosition = cell,
                                                .AttackAbilityTemplateId = shot.AttackAbilityTemplateId});
    // Ended before the attack, so that a push caused by the attack cannot set off the same watch
    // again. Passing the ability's identity as the source reports an interruption instead of a
    // plain end.
    StopOverwatch(watcher, ability->GetIdentity(), context);

    // Firing from a watch neither waits for a cooldown nor starts one.
    ability->Cooldown = 0;
    AbilityApplier::CreateAndCheckThenApply(ability, attack, watcher, moving, cell, event, context);
    ability->Cooldown = 0;
}

void MovePastWatchers(const BattleEntity& moving, const IdentityRef& mover, std::span<const Point> path,
                      MovementType movementType, ExecutionContext& context) {
    // Listed once, so an entity that first begins to watch during this move is not considered.
    auto watchers = ListWatchers(moving, context);
    std::optional<std::size_t> lastStop;
    const auto advanceTo = [&](std::size_t index) {
        // Several shots on one cell bring the entity there just once.
        if (lastStop == index) return;
        // Successive stretches share the cell between them: on a path A, B, C, D with a shot at C,
        // the entity moves along A, B, C and then along C, D. Passing false sends the move
        // straight to `Step` instead of testing the watchers again.
        Move(moving, mover, path.first(index + 1).subspan(lastStop.value_or(0)), false, movementType, context);
        lastStop = index;
    };

    for (std::size_t index = 0; index < path.size(); ++index) {
        const auto cell = path[index];
        for (auto watcher = watchers.begin(); watcher != watchers.end();) {
            const auto shot = Aim(*watcher, moving, cell, context);
            if (!shot) {
                ++watcher;
                continue;
            }
            // Taken off the list before firing, so that a watcher fires at most once in this pass
            // over the path.
            watcher = watchers.erase(watcher);
            advanceTo(index);
            Fire(*shot, moving, cell, context);
            // A shot that roots the mover or shoves it to another cell ends the move, because the
            // rest of the path no longer starts where it stands or cannot be followed.
            if (!CanBeMoved(moving, movementType) || moving.Cell() != cell) return;
        }
    }
    // `Move` lets no empty path through to here; with one, the subtraction would wrap around.
    advanceTo(path.size() - 1);
}

// The result may be null, for instance when the attack inherits the zone of a weapon that the
// watcher lacks. `StartOverwatch` then watches just the watcher's own cell.
const ZoneGenerator* FindWatchZone(const Ability& ability, const BattleEntity& watcher, const AbilityTemplate& attack,
                                   const GameData& gameData) {
    const auto reachOf = [](const auto& weapon) { return weapon ? &weapon->GetAttackZone() : nullptr; };
    switch (attack.InheritZones) {
        case ItemSlot::RangedWeapon: return reachOf(watcher.RangedWeapon());
        case ItemSlot::MeleeWeapon: return reachOf(watcher.MeleeWeapon());
        default: return ability.GetUseZone(gameData);
    }
}

}  // namespace

void Move(const BattleEntity& movingBattleEntity, const IdentityRef& mover, std::span<const Point> path,
          bool triggerOverwatch, MovementType movementType, ExecutionContext& context) {
    // A move that the entity's state forbids is dropped without an exception or an event.
    if (!CanBeMoved(movingBattleEntity, movementType)) return;
    // An empty path goes to `Step`, which throws for it if the entity has a position.
    if (triggerOverwatch && !path.empty()) {
        MovePastWatchers(movingBattleEntity, mover, path, movementType, context);
    } else {
        Step(movingBattleEntity, mover, path, movementType, context);
    }
}

void Walk(const BattleEntity& entity, const IdentityRef& mover, std::span<const Point> path,
          ExecutionContext& context) {
    Move(entity, mover, path, true, MovementType::Walk, context);
}

void Push(const BattleEntity& entity, const IdentityRef& mover, std::span<const Point> path,
          ExecutionContext& context) {
    Move(entity, mover, path, true, MovementType::Push, context);
}

void Pull(const BattleEntity& entity, const IdentityRef& mover, std::span<const Point> path,
          ExecutionContext& context) {
    Move(entity, mover, path, true, MovementType::Pull, context);
}

void Teleport(const BattleEntity& entity, const IdentityRef& mover, Point destination, ExecutionContext& context) {
    // Cells in between are left out, so watches are tested at the departure and arrival cells
    // alone.
    const Point path[] = {entity.Cell(), destination};
    Move(entity, mover, path, true, MovementType::Teleport, context);
}

void StartOverwatch(const Shared<Ability>& ability, const BattleEntity& overwatchingBattleEntity,
                    const Text& attackAbilityTemplateId, ExecutionContext& context) {
    if (!ability || !attackAbilityTemplateId) return;
    const auto& watcher = overwatchingBattleEntity;
    const auto& gameData = context.GameData();
    const auto& attack = gameData.GetAbilityTemplate(attackAbilityTemplateId);

    OverwatchComponent watch{.AttackAbilityTemplateId = *attackAbilityTemplateId};
    if (const auto* zone = FindWatchZone(*ability, watcher, attack, gameData)) {
        const auto& graph = context.Get<MoveGraph>();
        // The cells are worked out from where the watcher stands now, and the stored zone does not
        // follow it if it is moved later.
        for (const auto cell : (*zone)(watcher.Cell(), 0)) {
            if (graph.IsInBounds(cell) && !graph.IsStaticObstacle(cell)) watch.TriggerZone.Add(cell);
        }
    } else {
        watch.TriggerZone.Add(watcher.Cell());
    }

    if (WatchOf(watcher)) watcher.Refresh();
    watcher.Entity().AddComponent(std::move(watch)).Refresh();
    context.Raise(
        EntityOverwatchStartedEvent{.Entity = watcher.Identity(), .AttackAbilityTemplateId = attackAbilityTemplateId});
}

void StopOverwatch(const BattleEntity& overwatchingBattleEntity, const IdentityRef& interruptionSource,
                   ExecutionContext& context) {
    const auto& watcher = overwatchingBattleEntity;
    // Held beyond the removal, since the events still need its attack id. Without a watch the call
    // does nothing, so stopping twice raises one event.
    const auto watch = WatchOf(watcher);
    if (!watch) return;
    watcher.Entity().RemoveComponent<OverwatchComponent>().Refresh();
    watcher.Refresh();

    if (interruptionSource) {
        context.Raise(EntityOverwatchInterruptedEvent{.Entity = watcher.Identity(),
                                                      .InterruptionSource = interruptionSource,
                                                      .AttackAbilityTemplateId = watch->AttackAbilityTemplateId});
    } else {
        context.Raise(EntityOverwatchEndedEvent{.Entity = watcher.Identity(),
                                                .AttackAbilityTemplateId = watch->AttackAbilityTemplateId});
    }
}

}  // namespace scorvex::tactical::Common
