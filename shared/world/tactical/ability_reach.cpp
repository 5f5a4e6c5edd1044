// The part of PlaycardsHelper that says where an ability can be aimed and what it hits.

#include <algorithm>

#include <fmt/format.h>

#include "base/numerics.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/game_data.h"
#include "shared/world/tactical/battle_contexts.h"
#include "shared/world/tactical/move_graph.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex {
namespace {

/// An attack flies on past a near target, for at least this many cells.
constexpr float ShortestAttackLine = 10;

/// False for an ability that its user can only turn on itself.
bool IsAimed(const AbilityTemplate& abilityTemplate) {
    // Only a self ability is unaimed; the callers then answer with the user's own cell alone.
    switch (abilityTemplate.Type) {
        case AbilityType::Self: return false;
        case AbilityType::Targeted:
        case AbilityType::Ground: return true;
        default:
            // A type without a case stops here, so a new one cannot pass as aimed or unaimed
            // unnoticed.
            throw InvalidOperationException(
                fmt::format("Unknown {0} value '{1}'.", "AbilityType", EnumName(abilityTemplate.Type)));
    }
}

}  // namespace

Zone PlaycardsHelper::GetAbilityUsePoints(const Ability& ability, const BattleEntity& caster) const {
    return GetAbilityUsePointsFromPosition(ability, caster.Cell());
}

// A self ability yields the start cell without any zone lookup. For the others, an empty result
// means that there is no zone or that none of its cells is visible.
Zone PlaycardsHelper::GetAbilityUsePointsFromPosition(const Ability& ability, Point position) const {
    if (!IsAimed(GameData().GetAbilityTemplate(ability.TemplateId))) return {position};
    return GetAbilityPointsFromZone(ability, position);
}

// Answers for one cell what `GetAbilityUsePointsFromPosition` answers for the whole zone. Both
// must pick the same zone, direction and layer, or a cell offered as aimable would be refused
// here.
bool PlaycardsHelper::CanAimFromPosition(const Ability& ability, Point position, Point cell) const {
    if (!IsAimed(GameData().GetAbilityTemplate(ability.TemplateId))) return cell == position;
    return IsInVisiblePartOf(FindUseZone(ability), position, 0, ability.UseZoneLayer, cell);
}

// Makes no exception for self abilities, so a direct call gives their zone. Direction 0 leaves the
// zone unturned, as no target is known yet.
Zone PlaycardsHelper::GetAbilityPointsFromZone(const Ability& ability, Point position) const {
    return VisiblePartOf(FindUseZone(ability), position, 0, ability.UseZoneLayer);
}

Zone PlaycardsHelper::GetAbilityUseImpactPoints(const Ability& ability, Point position) const {
    const auto* zone = ability.GetImpactZone(GameData());
    if (!IsAimed(GameData().GetAbilityTemplate(ability.TemplateId))) return {position};
    return VisiblePartOf(zone, position, 0, ability.UseZoneLayer);
}

Zone PlaycardsHelper::GetAbilityImpactPoints(const Ability& ability, Point sourcePoint, Point targetPoint) const {
    // Equal points have no direction between them, so an ability aimed at its source cell uses 0.
    const float direction = sourcePoint == targetPoint ? 0 : Point::AngleBetween(targetPoint, sourcePoint);
    // Sight is traced from the target, not from the source: a cell that the user cannot see may
    // still be hit.
    return VisiblePartOf(ability.GetImpactZone(GameData()), targetPoint, direction, ability.ImpactZoneLayer);
}

Zone PlaycardsHelper::GetAbilityShelterPoint(const Ability& ability, const BattleEntity& attacker) const {
    return GetAbilityShelterPoint(ability, attacker.Cell());
}

Zone PlaycardsHelper::GetAbilityShelterPoint(const Ability& ability, Point position) const {
    return GetShelterPoint(GetAbilityUsePointsFromPosition(ability, position), position);
}

// Of the cells beside static obstacles and their corners, keeps those that are aimable and have an
// obstacle on the line from the position.
Zone PlaycardsHelper::GetShelterPoint(const Zone& aimable, Point position) const {
    const auto& graph = Services().Get<MoveGraph>();
    auto cells = graph.GetPointsNearStaticObstacles();
    cells.UnionWith(graph.GetPointsNearStaticObstaclesAngles());
    cells.RemoveWhere([&](Point cell) { return !aimable.Contains(cell); });
    cells.RemoveWhere([&](Point cell) { return !graph.HaveObstacleInLine(position, cell); });
    return cells;
}

// The same as the targets among `GetAbilityUsePoints`, but each one's cell is tested by the line to it alone, as
// `CanAimFromPosition` does, since there are far fewer fighters and objects than cells of a zone.
std::vector<BattleEntity> PlaycardsHelper::GetAbilityTargets(const BattleEntity& playcard,
                                                             const Shared<Ability>& ability) const {
    // Tested here because the ability is read below before the context's constructor would check
    // it.
    RequireNotNull(ability, "ability");
    const Point position = playcard.Cell();
    const auto& abilityTemplate = GameData().GetAbilityTemplate(ability->TemplateId);
    const bool isAimed = IsAimed(abilityTemplate);
    // Looked up once for all entities. Null for an aimed ability makes the cell test fail for each
    // of them, so the result is empty.
    const auto* zone = isAimed ? FindUseZone(*ability) : nullptr;

    const AbilityContext context(ability, abilityTemplate, playcard);
    std::vector<BattleEntity> targets;
    for (auto* entity : World().EntityManager.GetEntities(Aspect::All<PositionComponent>())) {
        const Point cell = entity->RequireComponent<PositionComponent>().ToPoint();
        // For a self ability, whatever shares the caster's cell passes, not just the caster;
        // `CheckTarget` then decides.
        if (isAimed ? !IsInVisiblePartOf(zone, position, 0, ability->UseZoneLayer, cell) : cell != position) continue;
        // Wrapping allocates storage for kept components, so it waits until the cell test has
        // passed.
        BattleEntity candidate(*entity);
        if (context.AbilityTemplate.CheckTarget(context, candidate)) targets.push_back(std::move(candidate));
    }
    return targets;
}

std::vector<BattleEntity> PlaycardsHelper::GetAbilityImpactTargets(const BattleEntity& playcard,
                                                                   const Shared<Ability>& ability) const {
    RequireNotNull(ability, "ability");
    return TargetsIn(GetAbilityUseImpactPoints(*ability, playcard.Cell()), playcard, ability);
}

std::vector<Point> PlaycardsHelper::GetAttackLine(const Ability& ability, const BattleEntity& caster,
                                                  Point targetPosition, Point& attackerPosition) const {
    const auto& graph = Services().Get<MoveGraph>();
    const auto from = caster.Cell();
    const auto aimable = GetAbilityUsePointsFromPosition(ability, from);
    const auto step = targetPosition - from;
    // Stretches the step by a whole factor, so the line still runs through the target's direction
    // exactly. A step of (3, 0) gives 10 / 3, rounded up to 4, and ends 12 cells away; a step of
    // (12, 0) gives 1 and ends on the target. A zero step is kept apart, since it would divide by
    // zero.
    const auto to = step == Point::Zero ? from : from + step * CeilToInt(ShortestAttackLine / step.GetMagnitude());
    const auto line = MoveGraph::GetLine(from, to);

    const auto isLowCover = [&](Point cell) { return graph.GetState(cell) == CellState::SmallStaticObstacle; };
    // The search starts after the caster's own cell and passes over low cover directly in front.
    // With cover on the next two cells the attack starts from the third; with cover to the end,
    // the attacker's position stays its own cell.
    const auto muzzle = std::find_if_not(line.begin() + 1, line.end(), isLowCover);
    attackerPosition = muzzle == line.end() ? from : *muzzle;

    const auto isAimable = [&](Point cell) { return aimable.Contains(cell); };
    const auto first = std::find_if(muzzle, line.end(), isAimable);
    if (first == line.end()) return {targetPosition};
    // `base()` of the reverse search is one past the last aimable cell. If the cells at 1, 2 and 5
    // are aimable, the result is 1 to 5, gaps included.
    return {first, std::find_if(line.rbegin(), line.rend(), isAimable).base()};
}

const ZoneGenerator* PlaycardsHelper::FindUseZone(const Ability& ability) const {
    const auto* ownZone = ability.GetUseZone(GameData());
    const auto slot = GameData().GetAbilityTemplate(ability.TemplateId).InheritZones;
    // Only these two slots borrow a weapon's attack zone; any other value keeps the ability's own
    // zone, which may be null.
    if (slot != ItemSlot::RangedWeapon && slot != ItemSlot::MeleeWeapon) return ownZone;

    // The weapon is that of the entity named in `ProvidedBy`, not of whoever is asking. Without a
    // provider, or without that weapon, there is no zone and nothing can be aimed at.
    const auto owner = BattleEntity::Find(ability.ProvidedBy, Services());
    if (!owner) return nullptr;
    using Weapon = Shared<tactical::WeaponComponent>;
    const auto weapon = slot == ItemSlot::RangedWeapon ? Weapon(owner->RangedWeapon()) : Weapon(owner->MeleeWeapon());
    return weapon ? &weapon->GetAttackZone() : nullptr;
}

Zone PlaycardsHelper::VisiblePartOf(const ZoneGenerator* zone, Point center, float direction, ZoneLayer layer) const {
    if (!zone) return {};
    const auto& graph = Services().Get<MoveGraph>();
    auto cells = (*zone)(center, direction);
    // Bounds come first, so that the obstacle test and the tracing get only cells on the map.
    cells.RemoveWhere([&](Point cell) { return graph.IsOutOfBounds(cell); });
    cells.RemoveWhere([&](Point cell) { return graph.IsLargeStaticObstacle(cell); });
    const auto visible = graph.TraceVisibleCells(center, cells, layer);
    // The traced cells serve only as a filter, so the result never reaches outside the zone.
    cells.RemoveWhere([&](Point cell) { return !visible.Contains(cell); });
    return cells;
}

// A cell of the zone stays visible exactly when its own line from the start is free: the lines to other cells only
// add cells that are then kept or dropped by their own lines.
bool PlaycardsHelper::IsInVisiblePartOf(const ZoneGenerator* zone, Point center, float direction, ZoneLayer layer,
                                        Point cell) const {
    if (!zone) return false;
    const auto& graph = Services().Get<MoveGraph>();
    if (!zone->Contains(center, direction, cell)) return false;
    if (graph.IsOutOfBounds(cell) || graph.IsLargeStaticObstacle(cell)) return false;
    // In the air layer nothing between start and cell blocks, though the line above has already
    // refused a cell that is itself a large obstacle.
    return layer == ZoneLayer::Air || graph.CheckVisibility(graph.Clamp(center), cell, layer);
}

std::vector<BattleEntity> PlaycardsHelper::TargetsIn(const Zone& cells, const BattleEntity& caster,
                                                     const Shared<Ability>& ability) const {
    // The ability must not be null: it is read here before the context checks it, so the caller
    // has to test it.
    const AbilityContext context(ability, GameData().GetAbilityTemplate(ability->TemplateId), caster);
    std::vector<BattleEntity> targets;
    for (auto* entity : World().EntityManager.GetEntities(Aspect::All<PositionComponent>())) {
        if (!cells.Contains(entity->RequireComponent<PositionComponent>().ToPoint())) continue;
        BattleEntity candidate(*entity);
        if (context.AbilityTemplate.CheckTarget(context, candidate)) targets.push_back(std::move(candidate));
    }
    return targets;
}

}  // namespace scorvex
