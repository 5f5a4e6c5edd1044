/*
 * Chooses where the playcards of a team go, in four actions of differing urgency. Each collects
 * candidate cells from a playcard's movement range and attack positions, may drop those under too
 * much threat, and leaves the choice among the rest and the move itself to `MoveToSafePoint`. The
 * actions share no state but the environment, and each reports whether anything was done. Those
 * with two passes ask `NeedsToMove` again in the second, so a playcard that the first pass has
 * settled is left alone.
 */
#include "base/numerics.h"
#include "shared/ai/action_list/ai_actions.h"
#include "shared/ai/selection.h"

namespace scorvex::ai::NewAi {
namespace {

using Entities = std::span<const BattleEntity>;

constexpr std::size_t TargetsPerTry = 2;
constexpr std::size_t FewCells = 6;

bool NeedsToMove(const AiEntityWrapper& ally) { return !ally.HasTargets() && ally.CanMove(); }

// `first` must not ask for more than there is, hence the `min`: five targets split into two and
// three, a single one leaves the rest empty. The spans own nothing, so the list they are cut from
// has to outlive them.
Entities FirstTry(Entities targets) { return targets.first(std::min(targets.size(), TargetsPerTry)); }

Entities TheRest(Entities targets) { return targets.subspan(FirstTry(targets).size()); }

/// The cells within one move from which any of `targets` can be attacked.
Zone FiringCells(const AiEntityWrapper& ally, Entities targets) {
    Zone cells;
    for (const auto& target : targets) {
        for (const Point cell : ally.PotentialAttackPosition.At(target)) {
            if (ally.MovementRange.Contains(cell)) cells.Add(cell);
        }
    }
    return cells;
}

/// Moves to one of the cells whose threat the playcard `accepts`.
template <class Accepts>
bool MoveWhere(const AiEnvironment& environment, const AiEntityWrapper& ally, Zone cells, Accepts accepts) {
    // `cells` is a copy, so the caller's zone stays whole and `Move` can try it again with a
    // milder test.
    cells.RemoveWhere([&](Point cell) { return !accepts(environment.DamageRank(cell)); });
    return environment.MoveToSafePoint(ally, cells);
}

bool IsHarmless(float threat) { return threat < 1; }

/// Moves to one of the `count` reachable cells nearest to `goal`, out of the enemies' reach if that can be.
bool CloseIn(const AiEnvironment& environment, const AiEntityWrapper& ally, Point goal, std::size_t count) {
    const auto nearest =
        Take(OrderBy(ally.MovementRange, [&](Point cell) { return Point::Distance(cell, goal); }), count);
    const Zone cells(nearest.begin(), nearest.end());
    // The second call is made only if the first found nowhere to go.
    return environment.MoveToSafePoint(ally, cells, 0) || environment.MoveToSafePoint(ally, cells);
}

/// The opening: into firing range where no enemy reaches, or else towards the two weakest enemies.
bool FirstTurnMove(AiEnvironment& environment) {
    // Holds only until the first point is spent on turn 1; after that the action does nothing.
    if (environment.ActionPoint() != 4 || environment.Tactical.Grid.GetMission().Turn != 1) return false;

    bool hasMoved = false;
    for (const auto* ally : environment.Friends()) {
        if (!NeedsToMove(*ally)) continue;
        const auto targets = PreferredTargets(*ally);
        // The remaining targets count only if the first two gave no move. `|=` evaluates its right
        // side even when `hasMoved` is already true; a `||` in its place would stop the team after
        // its first mover.
        hasMoved |= MoveWhere(environment, *ally, FiringCells(*ally, FirstTry(targets)), IsHarmless) ||
                    MoveWhere(environment, *ally, FiringCells(*ally, TheRest(targets)), IsHarmless);
    }
    // A separate pass, so that everyone who can get into firing range goes before those who merely
    // approach.
    for (const auto* ally : environment.Friends()) {
        if (!NeedsToMove(*ally)) continue;
        // The damage is the same for each enemy, so the order is that of their hit points: with
        // damage 50, enemies at 90, 40 and 60 come out as -10, 10 and 40.
        const auto hpLeft = [&](const AiEntityWrapper* enemy) { return enemy->Hp() - ally->Damage(); };
        auto weakest = Take(OrderBy(environment.Enemies(), hpLeft), TargetsPerTry);
        environment.Random.Shuffle(weakest);

        const auto range = ally->MovementRange.size();
        // Up to six cells all qualify; of a larger range only the nearer part does, so 20 cells
        // give 9 and 7 give 3.
        const auto count = range > FewCells ? RoundToInt<std::size_t>(static_cast<double>(range) * 0.45) : range;
        for (const auto* enemy : weakest) hasMoved |= CloseIn(environment, *ally, enemy->Position(), count);
    }
    return hasMoved;
}

// The two preferred targets are tried together, as one pool of cells; the others follow singly, in
// order of preference.
bool TakeAttackPosition(const AiEnvironment& environment, AiEntityWrapper& ally) {
    const auto targets = PreferredTargets(ally);
    if (environment.MoveToSafePoint(ally, FiringCells(ally, FirstTry(targets)))) return true;

    for (const auto& target : TheRest(targets)) {
        if (target.IsDead()) continue;
        Zone& cells = ally.PotentialAttackPosition.At(target);
        cells.IntersectWith(ally.MovementRange);  // later actions of the turn see the narrowed set
        if (environment.MoveToSafePoint(ally, cells)) return true;
    }
    return false;
}

bool MoveToAttackPosition(AiEnvironment& environment) {
    const auto candidates = Where(environment.Friends(), [](const auto* ally) {
        return !ally->HasTargets() && !ally->PotentialAttackPosition.empty();
    });
    // `front()` needs at least one preferred target, so this is applied only to the candidates,
    // which have attack positions.
    const auto bestOrder = [](const AiEntityWrapper* ally) {
        return ally->TargetOrder(PreferredTargets(*ally).front());
    };

    bool hasMoved = false;
    // `CanMove` is asked just before each move and not in the filter, because the moves before it
    // can change the answer.
    for (auto* ally : OrderBy(candidates, bestOrder))
        hasMoved |= ally->CanMove() && TakeAttackPosition(environment, *ally);
    return hasMoved;
}

/// Shoots, then withdraws; a ranged playcard only to where its target stays in range.
bool SelfPreservation(AiEnvironment& environment) {
    bool hasActed = false;
    // False sorts before true, so ranged playcards act first.
    for (const auto* ally : OrderBy(environment.Friends(), &AiEntityWrapper::IsMelee)) {
        if (!ally->CanMove()) continue;

        const auto targets =
            ally->HasTargets() ? ally->CurrentTargets.ToVector() : ally->PotentialAttackPosition.Keys();
        const auto* target = FastMin(targets, [&](const BattleEntity& enemy) { return ally->TargetOrder(enemy); });
        if (!target) continue;

        if (ally->HasTargets()) hasActed |= ally->Attack(*target);
        // Tried whether or not the attack succeeded. A ranged playcard without current targets has
        // not shot, and for it this is a move into range of the target picked above.
        hasActed |= environment.MoveToSafePoint(
            *ally, ally->IsMelee() ? ally->MovementRange : ally->PotentialAttackPosition.At(*target));
    }
    return hasActed;
}

/// The last resort: into firing range even under some threat, or else towards the two nearest enemies.
bool Move(AiEnvironment& environment) {
    bool hasMoved = false;
    for (const auto* ally : environment.Friends()) {
        if (!NeedsToMove(*ally)) continue;
        const auto cells = FiringCells(*ally, FirstTry(PreferredTargets(*ally)));
        // The threat must stay below a quarter of the hit points: with 100 left, 24 is bearable
        // and 25 is not.
        const auto isBearable = [&](float threat) { return ally->Hp() / threat > 4; };
        hasMoved |=
            MoveWhere(environment, *ally, cells, IsHarmless) || MoveWhere(environment, *ally, cells, isBearable);
    }
    for (const auto* ally : environment.Friends()) {
        if (!NeedsToMove(*ally)) continue;
        const auto distance = [&](const BattleEntity& enemy) {
            return Point::Distance(ally->Position(), enemy.Cell());
        };
        for (const auto& enemy : Take(OrderBy(PreferredTargets(*ally), distance), TargetsPerTry)) {
            // The nearest here are picked from the preferred targets, and the choice is a fixed
            // six cells, not a share of the range.
            hasMoved |= CloseIn(environment, *ally, enemy.Cell(), FewCells);
        }
    }
    return hasMoved;
}

}  // namespace

using enum AiAction::Refresh;

const AiAction FirstTurnMoveAiAction{"FirstTurnMoveAiAction", FirstTurnMove, Friends};
const AiAction MoveToAttackPositionAiAction{"MoveToAttackPositionAiAction", MoveToAttackPosition, Friends};
// It attacks as well as moves, hence `Both` where the other three ask for `Friends`.
const AiAction SelfPreservationAiAction{"SelfPreservationAiAction", SelfPreservation, Both};
const AiAction MoveAiAction{"MoveAiAction", Move, Friends};

}  // namespace scorvex::ai::NewAi
