/*
 * Finds a destination cell for one playcard and returns the move as a command for the caller to
 * run, or a code that tells why there is none. The attack-position routines share AttackPositions:
 * Collect adds candidate cells enemy by enemy, Drop filters them, and Choose picks one, in that
 * order. The other routines rate the reachable cells directly, several of them with IsSafeRow as
 * the limit of danger. DoMoveToEvaquation chains these routines from the most careful to the
 * boldest.
 */
#include <cmath>

#include "base/numerics.h"
#include "shared/ai/roles/routines.h"
#include "shared/ai/selection.h"

namespace scorvex::ai::TacticalAlgoritm {
namespace {

using enum TacticalResult;
using Ratings = std::vector<MovePointRating>;

/// How far a cell may be from the ideal distance and still be looked at.
constexpr float Slack = 2;

bool IsHeldInPlace(const Context& context) { return !context.Self.CanMove() && !context.HasMovedInThisTurn(); }

const Zone& MoveCells(Context& context) { return context.GetPoints(AiActionPointSet::MovePoints); }

// The result of FastMin is dereferenced, so `ratings` must not be empty; the callers test that
// first. The reference points into `ratings` and must not outlive it.
const MovePointRating& LeastDangerous(const Ratings& ratings) {
    return *FastMin(ratings, &MovePointRating::TotalDamageRank);
}

// The cell that leaves the most free points is the cheapest, hence the maximum. `ratings` must not
// be empty here either.
const MovePointRating& CheapestToReach(const Context& context, const Ratings& ratings) {
    return *FastMax(ratings, [&](const MovePointRating& rating) { return rating.GetFreePoint(context); });
}

/// The search for a cell to attack from.
class AttackPositions {
public:
    explicit AttackPositions(Context& context) : context_(context) {}

    /// How far the playcard is from having the enemy at the edge of its weapon's reach.
    float GapTo(const BattleEntity& enemy) {
        // At distance 10 with a rounded reach of 6 the gap is 4. A negative gap means that the
        // enemy is nearer than the reach.
        return Point::Distance(context_.Self.Cell(), enemy.Cell()) -
               RoundHalfToEven(context_.GetWeaponDistance(context_.Self));
    }

    // Counts one point per cell of the gap: with 8 points, a reserve of 3 and a gap of 4, 5 >= 4
    // passes. No reserve passes at once. The 64-bit subtraction cannot overflow, whatever the
    // reserve.
    bool IsWithinBudget(const BattleEntity& enemy, std::optional<std::int32_t> reserve) {
        return !reserve || std::int64_t{context_.ActionPoints()} - *reserve >= RoundToInt(GapTo(enemy));
    }

    bool CanAttackFrom(Point cell, const BattleEntity& enemy) {
        return context_.CanAttackPointFrom(context_.Self, cell, enemy.Cell());
    }

    // Appends to Found, so cells for several enemies pile up and one cell may appear more than
    // once. Without `maxCost` any route that has a cost is accepted.
    void Collect(const BattleEntity& enemy, std::optional<std::int32_t> maxCost) {
        const Point here = context_.Self.Cell();
        const float gap = GapTo(enemy);
        for (const Point cell : MoveCells(context_)) {
            const float distance = Point::Distance(here, cell);
            // With a gap of 4, cells between 2 and 6 away from the playcard go on to the route
            // search. A gap below -2 leaves no cell at all.
            if (distance < gap - Slack || distance > gap + Slack || cell == here) continue;
            const auto cost = context_.GetMovieCost(context_.Self, context_.GetMovementRoute(here, cell));
            if (cost && *cost <= maxCost.value_or(*cost) && CanAttackFrom(cell, enemy))
                Found.push_back(context_.RatePoint(cell));
        }
    }

    /// Whether any cell is left.
    bool Drop(CellFilter dropsCell) {
        // The filter names the cells to remove, the reverse of `keepsCell` in DoMoveToEnemy. A
        // null filter removes nothing.
        if (dropsCell) std::erase_if(Found, [&](const MovePointRating& rating) { return dropsCell(context_, rating); });
        return !Found.empty();
    }

    /// Among cells about as dangerous as `first`, the one that takes more points to reach wins.
    ActionResultInfo Choose(const MovePointRating& first) const {
        const MovePointRating* choice = &first;
        for (const auto& rating : Found) {
            // The comparison is with the current choice, not with `first`, so danger can shift in
            // small steps. From rank 5.0 with 6 points free the choice may pass to 5.05 with 4
            // free, and then to 5.12 with 3 free.
            if (std::abs(rating.TotalDamageRank - choice->TotalDamageRank) <= 0.1 &&
                rating.GetFreePoint(context_) < choice->GetFreePoint(context_)) {
                choice = &rating;
            }
        }
        return {MoveTo(context_, choice->Position)};
    }

    Ratings Found;

private:
    Context& context_;
};

/// To where the enemy can be hit, or else as far from it as can be.
ActionResultInfo BackOff(Context& context, AttackPositions& positions, const BattleEntity& enemy) {
    const auto& all = context.RateMovePoints();
    if (all.empty()) return PathToEnemyNotFound;

    const auto firing = Where(all, [&](const auto& rating) { return positions.CanAttackFrom(rating.Position, enemy); });
    const auto distance = [&](const MovePointRating& rating) { return Point::Distance(rating.Position, enemy.Cell()); };
    // CheapestToReach needs a non-empty list, so the farthest cell is taken when no cell allows a
    // shot.
    return {MoveTo(context, (firing.empty() ? *FastMax(all, distance) : CheapestToReach(context, firing)).Position)};
}

}  // namespace

// The limit is a fifth of the maximum hit points, so wounds do not lower it: with a maximum of
// 100, a rank of 20 still passes and 21 does not.
bool IsSafeRow(Context& context, const MovePointRating& rating) {
    return context.Self.Health()->MaxHitPoints * 0.2 >= rating.TotalDamageRank;
}

bool IsOwnCellSafe(Context& context) { return IsSafeRow(context, context.RatePoint(context.Self.Cell())); }

ActionResultInfo DoMoveToAttackPosition(Context& context, const EnemySelector& enemies, const Reserve& reserve,
                                        CellFilter dropsCell) {
    if (IsHeldInPlace(context)) return PersonCantMove;
    const auto targets = enemies(context);
    if (targets.empty()) return EnemyNotFound;

    AttackPositions positions(context);
    for (const auto& enemy : targets) {
        const auto kept = reserve(context, enemy);
        // The reserve also serves as the cost limit of the route. Zero is turned into no limit,
        // because a limit of 0 would reject any route that costs points.
        if (positions.IsWithinBudget(enemy, kept)) positions.Collect(enemy, kept == 0 ? std::nullopt : kept);
    }
    return positions.Drop(dropsCell) ? positions.Choose(CheapestToReach(context, positions.Found))
                                     : PathToEnemyNotFound;
}

ActionResultInfo DoMoveToAttackPosition_Sniper(Context& context, const EnemySelector& enemies, const Reserve& reserve,
                                               CellFilter dropsCell) {
    if (IsHeldInPlace(context)) return PersonCantMove;
    const auto targets = enemies(context);
    if (targets.empty()) return EnemyNotFound;

    const Zone& inRange = context.GetPoints(AiActionPointSet::AttackPoints);
    AttackPositions positions(context);
    for (const auto& enemy : targets) {
        // An enemy nearer than the reach but outside the attack zone ends the search at once, and
        // the cells collected for earlier enemies are given up.
        if (!inRange.Contains(enemy.Cell()) && positions.GapTo(enemy) < 0) return BackOff(context, positions, enemy);
        const auto kept = reserve(context, enemy);
        if (positions.IsWithinBudget(enemy, kept)) positions.Collect(enemy, kept);
    }
    return positions.Drop(dropsCell) ? positions.Choose(LeastDangerous(positions.Found)) : PathToEnemyNotFound;
}

ActionResultInfo DoMoveToEnemy(Context& context, const EnemySelector& enemies, CellFilter keepsCell) {
    if (IsHeldInPlace(context)) return PersonCantMove;
    const auto targets = enemies(context);
    if (targets.empty()) return EnemyNotFound;

    const Zone& cells = MoveCells(context);
    Ratings ratings;
    const auto nearestFirst = [&](const BattleEntity& enemy) {
        return Point::Distance(context.Self.Cell(), enemy.Cell());
    };
    for (const auto& enemy : OrderBy(targets, nearestFirst)) {
        const auto distance = [&](Point cell) -> double { return Point::Distance(cell, enemy.Cell()); };
        // Null when there are no cells, but then the loop below does not run and nothing is
        // dereferenced.
        const Point* closest = FastMin(cells, distance);
        for (const Point cell : cells) {
            if (distance(cell) > distance(*closest) + Slack) continue;
            const auto rating = context.RatePoint(cell);
            // Only cells that use up the points, down to one at most, count as an approach. The
            // cells for all enemies are pooled before the least dangerous one is taken.
            if (rating.GetFreePoint(context) <= 1 && (!keepsCell || keepsCell(context, rating)))
                ratings.push_back(rating);
        }
    }
    if (ratings.empty()) return PathToEnemyNotFound;
    return {MoveTo(context, LeastDangerous(ratings).Position)};
}

ActionResultInfo DoMoveToEnemySafe(Context& context, const EnemySelector& enemies) {
    const auto targets = enemies(context);
    if (targets.empty()) return EnemyForAttackNotFound;
    const auto& ratings = context.RateMovePoints();
    if (ratings.empty()) return SafePointNotFound;

    const Point here = context.Self.Cell();
    std::optional<Point> choice;
    for (const auto& enemy : targets) {
        const auto distance = [target = enemy.Cell()](Point cell) { return Point::Distance(cell, target); };
        for (const auto& rating : ratings) {
            const Point cell = rating.Position;
            // `choice` carries over from one enemy to the next and may lie farther from this enemy
            // than the playcard does. If it is 8 away and the playcard 5, a cell at 6 would beat
            // it, so the first test turns that cell down.
            if (distance(cell) <= distance(here) && distance(cell) < distance(choice.value_or(here)) &&
                IsSafeRow(context, rating) && context.GetMovieCost(context.Self, cell)) {
                choice = cell;
            }
        }
    }
    if (!choice) return CurrentPointIsBest;
    return {MoveTo(context, *choice)};
}

ActionResultInfo DoMoveToSafeRow(Context& context) {
    if (IsOwnCellSafe(context)) return PositionIsSafe;

    // The refresh has to come before MoveCells, so that the search sees the present move cells.
    context.UpdateContext(UpdateTarget::MovePoints);
    Ratings safe;
    for (const Point cell : MoveCells(context)) {
        if (const auto rating = context.RatePoint(cell); IsSafeRow(context, rating)) safe.push_back(rating);
    }
    if (safe.empty()) return SafePointNotFound;

    const auto& choice = LeastDangerous(safe);
    ActionResultInfo result{MoveTo(context, choice.Position)};
    result.FreePoint = choice.GetFreePoint(context);
    return result;
}

ActionResultInfo DoSafePositionAndAttack(Context& context) {
    if (IsOwnCellSafe(context)) return PositionIsSafe;
    const auto spare = context.ActionPoints() - context.WeaponCost();
    if (spare < 1) return SafePointNotFound;

    // The first cell that fits is taken, in the order of RateMovePoints, without a search for the
    // least dangerous one.
    for (const auto& rating : context.RateMovePoints()) {
        if (IsSafeRow(context, rating) && rating.GetFreePoint(context) <= spare &&
            context.IsEnemyAtAttackRange(rating.Position)) {
            return {MoveTo(context, rating.Position)};
        }
    }
    return SafePointNotFound;
}

// A later step is tried only if those before it did not succeed, and the last result is returned
// whatever it is. The empty reserve lifts both the budget test and the cost limit.
ActionResultInfo DoMoveToEvaquation(Context& context) {
    const auto noReserve = [](Context&, const BattleEntity&) { return std::nullopt; };
    if (auto result = DoMoveToSafeRow(context); result.IsSuccess()) return result;
    if (auto result = DoSimpleAttackAction(context, EnumValues<PlaycardClass>()); result.IsSuccess()) return result;
    if (auto result = DoMoveToAttackPosition(context, AllEnemies, noReserve); result.IsSuccess()) return result;
    if (auto result = DoMoveToEnemySafe(context, AllEnemies); result.IsSuccess()) return result;
    return DoMoveToEnemy(context, AllEnemies);
}

}  // namespace scorvex::ai::TacticalAlgoritm
