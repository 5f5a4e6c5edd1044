#include "shared/commands/tactical/abilities/movement_appliers.h"

#include <algorithm>

#include "shared/commands/execution_context.h"
#include "shared/commands/tactical/common.h"
#include "shared/world/tactical/move_graph.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex {

using namespace tactical;

namespace {

constexpr float NeighbourDistance = 2;
constexpr std::int32_t FleeDistance = 4;
constexpr float FleeConeAngle = 3.14159f;

bool IsNextTo(const BattleEntity& entity, Point cell) {
    return Point::Distance(entity.Cell(), cell) < NeighbourDistance;
}

void SetCell(MoveGraph& graph, Point cell, CellState state) {
    graph.SetState(cell, state);
    graph.Rebuild();
}

/// The route to whoever stands on `to`, without that last cell. Empty when there is none.
Route FindApproach(Point from, Point to, MoveGraph& graph) {
    const auto state = graph.GetState(to);
    SetCell(graph, to, CellState::Clear);
    auto route = graph.GetMovementRoute(from, to).value_or(Route());
    SetCell(graph, to, state);
    std::erase(route, to);
    return route;
}

/// The whole route counts, its first cell too, however far the walker got.
void TriggerMove(const BattleEntity& walker, const Route& route, ExecutionContext& context) {
    Common::Trigger(walker, EntityEvents::NewMoveEvent(static_cast<std::int32_t>(route.size())), context);
}

void Run(const BattleEntity& runner, const IdentityRef& mover, const Route& route, ExecutionContext& context) {
    Common::Walk(runner, mover, route, context);
    TriggerMove(runner, route, context);
}

/// Answers whether the runner ends up next to `to`.
bool Rush(const BattleEntity& runner, const IdentityRef& mover, Point from, Point to, ExecutionContext& context) {
    const auto route = FindApproach(from, to, context.Get<MoveGraph>());
    if (route.empty()) return false;
    Run(runner, mover, route, context);
    return IsNextTo(runner, to);
}

}  // namespace

bool CastlingAbilityApplier::Apply(ExecutionContext& context) {
    auto& graph = context.Get<MoveGraph>();
    const auto casterState = graph.GetState(casterPosition_);
    const auto targetState = graph.GetState(targetPosition_);
    SetCell(graph, targetPosition_, CellState::Clear);

    auto route = graph.GetMovementRoute(casterPosition_, targetPosition_).value_or(Route());
    if (!route.empty() && Source().CanMove() && Target().CanMove()) {
        for (const auto* walker : {&Source(), &Target()}) {
            Common::Walk(*walker, AbilityIdentity(), route, context);
            if (walker->IsAlive()) TriggerMove(*walker, route, context);
            std::ranges::reverse(route);
        }
        // For a moment the two shared a cell, and the second to leave it took the other's obstacle along.
        if (Target().IsAlive()) graph.SetState(Target().Cell(), casterState);
        if (Source().IsAlive()) graph.SetState(Source().Cell(), targetState);
    } else {
        graph.SetState(targetPosition_, targetState);
    }
    graph.Rebuild();
    return TargetedAbilityApplier::Apply(context);
}

bool TeleportAbilityApplier::Apply(ExecutionContext& context) {
    if (!RollForSuccess(context)) return false;
    if (context.Get<MoveGraph>().GetState(targetPosition_) != CellState::Clear || Source().Cell() == targetPosition_) {
        return false;
    }

    ApplySelfEffects(context);
    if (Source().CanMove()) {
        Common::Teleport(Source(), AbilityIdentity(), targetPosition_, context);
        ApplyImpactEffects(context);
    }
    return true;
}

bool EscapeAbilityApplier::Apply(ExecutionContext& context) {
    if (!RollForSuccess(context) || !Source().CanAct()) return false;
    if (!Source().CanMove()) return TargetedAbilityApplier::Apply(context);

    const auto home = context.Get<GridHelper>().GetStartingPoint(Source().Side());
    if (const auto route = context.Get<MoveGraph>().GetMovementRoute(Source().Cell(), home)) {
        Run(Source(), AbilityIdentity(), *route, context);
    }
    ApplySelfEffects(context);
    ApplyTargetEffects(context);
    ApplyImpactEffects(context);
    return true;
}

bool FugitivesAbilityApplier::Apply(ExecutionContext& context) {
    if (!Source().CanAct()) return false;

    const auto* damage = abilityContext_.Event ? abilityContext_.Event->GotHpDamage() : nullptr;
    const bool wantsToFlee = damage && damage->Attacker && Source().CanMove();
    if (!TargetedAbilityApplier::Apply(context)) return false;
    if (!wantsToFlee) return true;

    // One who is cornered gets the effects a second time instead.
    return FleeFrom(*damage->Attacker, context) || TargetedAbilityApplier::Apply(context);
}

bool FugitivesAbilityApplier::FleeFrom(const BattleEntity& attacker, ExecutionContext& context) const {
    const auto& graph = context.Get<MoveGraph>();
    const float away = Point::AngleBetween(casterPosition_, attacker.Cell());
    const auto cone = ZoneConstructor::Default.Cone(1, FleeDistance, FleeConeAngle)(casterPosition_, away);

    std::vector<Point> refuges;
    for (const auto cell : graph.GetMovementRange(casterPosition_, FleeDistance)) {
        if (cone.Contains(cell)) refuges.push_back(cell);
    }
    if (refuges.empty() || !Source().CanMove()) return false;

    const auto index = context.Random().Next(0, static_cast<std::int32_t>(refuges.size()));
    const auto route = graph.GetMovementRoute(casterPosition_, refuges[static_cast<std::size_t>(index)]);
    if (!route || route->empty()) return false;
    Common::StopOverwatch(Source(), AbilityIdentity(), context);
    Run(Source(), AbilityIdentity(), *route, context);
    return true;
}

bool PawsAndClawsAbilityApplier::Apply(ExecutionContext& context) {
    return RollForSuccess(context) && Source().CanMove() &&
           Rush(Source(), AbilityIdentity(), casterPosition_, targetPosition_, context) &&
           TargetedAbilityApplier::Apply(context);
}

bool SavageRushAbilityApplier::Apply(ExecutionContext& context) {
    return RollForSuccess(context) && Rush(Source(), AbilityIdentity(), casterPosition_, targetPosition_, context) &&
           AttackAbilityApplier::Apply(context);
}

bool MoveToAllyDamageUpAbilityApplier::Apply(ExecutionContext& context) {
    if (!RollForSuccess(context) || !Source().CanMove()) return false;
    const auto route = FindApproach(casterPosition_, targetPosition_, context.Get<MoveGraph>());
    if (route.empty()) return false;

    Common::Walk(Source(), AbilityIdentity(), route, context);
    if (Source().IsAlive()) {
        TriggerMove(Source(), route, context);
        ApplySelfEffects(context);
    }
    if (Target().IsAlive() && IsNextTo(Source(), targetPosition_)) ApplyTargetEffects(context);
    ApplyImpactEffects(context);
    return true;
}

bool CaptureChainAbilityApplier::Apply(ExecutionContext& context) {
    if (!TargetedAbilityApplier::Apply(context)) return false;

    Route path;
    for (const auto cell :
         context.Get<MoveGraph>().TraceVisibility(targetPosition_, {casterPosition_}, ZoneLayer::Movement)) {
        if (cell != casterPosition_ && cell != targetPosition_) path.push_back(cell);
    }
    if (path.empty()) return false;

    std::ranges::stable_sort(path, {}, [this](Point cell) { return (cell - targetPosition_).GetSqrMagnitude(); });
    Common::StopOverwatch(Target(), AbilityIdentity(), context);
    Common::Pull(Target(), AbilityIdentity(), path, context);
    return true;
}

bool RoundKickAbilityApplier::Apply(ExecutionContext& context) {
    if (!RollForSuccess(context)) return false;
    ApplySelfEffects(context);
    ApplyTargetEffects(context);
    const auto* zone = Ability().GetImpactZone(context.GameData());
    if (!zone) return false;

    auto targets = GetEntitiesInZone(zone, AbilityTemplate().ImpactZoneLayer, context);
    SortByPosition(targets);
    for (const auto& target : targets) {
        if (!CheckTarget(target)) continue;
        ApplyImpactEffectsToTarget(target, context);
        KnockBack(target, context);
    }
    return true;
}

void RoundKickAbilityApplier::KnockBack(const BattleEntity& target, ExecutionContext& context) const {
    const auto& graph = context.Get<MoveGraph>();
    const auto from = target.Cell();
    auto line = MoveGraph::GetLine(from, from + (from - casterPosition_));
    std::erase_if(line, [&](Point cell) { return graph.IsOutOfBounds(cell) || graph.IsLargeStaticObstacle(cell); });
    if (line.size() < 2 || !graph.IsClear(line[1])) return;

    line.resize(2);
    Common::StopOverwatch(target, AbilityIdentity(), context);
    Common::Push(target, AbilityIdentity(), line, context);
}

}  // namespace scorvex
