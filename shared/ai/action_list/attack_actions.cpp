/*
 * Holds the bot's attacking actions, which choose who strikes whom, from where and in what order.
 * Each works on the sets that the environment prepared, moves through MoveToSafePoint, strikes
 * through AiEntityWrapper::Attack and answers whether it achieved anything. Those sets are
 * refreshed only after an action has returned true, so the loops ask again for life, readiness and
 * points, which earlier commands in the same action may have changed. The constants at the end
 * pair each function with the refresh that it calls for.
 */
#include "shared/ai/action_list/ai_actions.h"
#include "shared/ai/selection.h"
#include "shared/world/tactical/move_graph.h"

namespace scorvex::ai::NewAi {
namespace {

/// The friends who can get at one enemy.
struct Group {
    BattleEntity Target;
    AiEntities Sources;
    // Fixed when the group is built; it does not shrink as the sources fire.
    float DamageTotal = 0;

    // Negative when the group deals more than the target has: 100 hit points against a total of
    // 120 gives -20.
    float HpLeft() const { return Target.GetEffectiveHp() - DamageTotal; }
    AiEntities HardestHittersFirst() const {
        return OrderBy(Sources, [](const auto* ally) { return -ally->Damage(); });
    }
};

/// The groups in the order in which their targets are first met.
template <class TargetsOf>
std::vector<Group> GroupByTarget(const AiEntities& attackers, TargetsOf targetsOf) {
    std::vector<Group> groups;
    for (auto* ally : attackers) {
        for (const BattleEntity& target : targetsOf(*ally)) {
            auto group = std::ranges::find(groups, target, &Group::Target);
            // Inserting may reallocate the vector, so the iterator is taken anew from the result.
            if (group == groups.end()) group = groups.insert(group, Group{target});
            group->Sources.push_back(ally);
            group->DamageTotal += ally->Damage();
        }
    }
    return groups;
}

std::vector<Group> GroupByCurrentTarget(const AiEnvironment& environment) {
    const auto shooters =
        Where(environment.Friends(), [](const auto* ally) { return ally->HasTargets() && ally->CanAttack(); });
    return GroupByTarget(shooters, [](const AiEntityWrapper& ally) { return ally.CurrentTargets.ToVector(); });
}

// The playcard must have a current target, because the result of FastMin is dereferenced
// unchecked. The callers filter by HasTargets first.
float BestCurrentOrder(const AiEntityWrapper* ally) {
    const auto order = [&](const BattleEntity& target) { return ally->TargetOrder(target); };
    return order(*FastMin(ally->CurrentTargets, order));
}

/// The toughest target that one hit kills, if the playcard can attack.
std::optional<BattleEntity> FindSureKill(const AiEntityWrapper& ally) {
    // An exact hit counts as a kill: 30 damage is enough for 30 hit points.
    const auto killable = Where(ally.CurrentTargets, [&](const auto& target) {
        return target.IsAlive() && target.GetEffectiveHp() <= ally.Damage();
    });
    if (killable.empty() || !ally.CanAttack()) return std::nullopt;
    // With 60 damage and targets of 20 and 55, this picks 55 and leaves the weaker one to others.
    return *FastMax(killable, &BattleEntity::GetEffectiveHp);
}

// The first pass strikes with what is loaded. The second looks for sure kills again, since the
// first may have used up targets, attacks and points, and reloads before striking. A reload alone
// does not count as having acted.
bool SingleKill(AiEnvironment& environment) {
    bool hasActed = false;
    for (const auto* ally : environment.Friends()) {
        if (const auto target = FindSureKill(*ally); target && ally->ActionPoint() >= 1)
            hasActed |= ally->Attack(*target);
    }
    for (const auto* ally : environment.Friends()) {
        const auto target = FindSureKill(*ally);
        if (target && ally->ActionPoint() >= 2 && environment.TryReload(*ally)) hasActed |= ally->Attack(*target);
    }
    return hasActed;
}

/// Everyone in range fires at an enemy whom they can bring down together, when that takes the team's last points.
bool FocusTargetsForKilling(AiEnvironment& environment) {
    const auto deadly = Where(GroupByCurrentTarget(environment),
                              [](const Group& group) { return group.Target.GetEffectiveHp() < group.DamageTotal; });
    const auto fewestShotsFirst = [](const Group& group) {
        // Groups with fewer shooters come first, and among equals the one with the tougher target.
        return std::pair(group.Sources.size(), -group.Target.GetEffectiveHp());
    };

    bool hasActed = false;
    for (const Group& group : OrderBy(deadly, fewestShotsFirst)) {
        // A friend can belong to several groups, and one who has fired for an earlier group may no
        // longer be ready, which would leave this group short of its damage.
        if (!std::ranges::all_of(group.Sources, &AiEntityWrapper::CanAttack)) continue;
        // With three points left, a group of two is passed over and a group of three fires.
        if (std::ssize(group.Sources) < environment.ActionPoint()) continue;
        // The |= operator does not short-circuit, so every source attacks even after one has
        // succeeded.
        for (const auto* ally : group.Sources) hasActed |= ally->Attack(group.Target);
    }
    return hasActed;
}

/// The cells from which one hit kills the target, cover or no cover; the least threatened first.
Zone KillingCells(const AiEnvironment& environment, const AiEntityWrapper& ally, const BattleEntity& target) {
    // True when half the damage still kills: 40 damage does for 20 hit points but not for 21, and
    // then the covered cells are dropped.
    const bool killsThroughCover = !(ally.Damage() * 0.5 < target.GetEffectiveHp());
    // Whether the target is in the sheltered part of the reach from `cell`, with the dearest test last.
    const auto& graph = environment.Tactical.Get<MoveGraph>();
    const Point at = target.Cell();
    const bool isNearCover =
        graph.GetPointsNearStaticObstacles().Contains(at) || graph.GetPointsNearStaticObstaclesAngles().Contains(at);
    const auto isCoveredFrom = [&](Point cell) {
        return isNearCover && graph.HaveObstacleInLine(cell, at) &&
               environment.Tactical.Playcards.CanAimFromPosition(*ally.MainAttack.Ability, cell, at);
    };

    Zone cells;
    const auto threat = [&](Point cell) { return environment.DamageRank(cell); };
    // The target must have an entry here, as it does when it comes from the keys of this same
    // dictionary.
    for (const Point cell : OrderBy(ally.PotentialAttackPosition.At(target), threat)) {
        if (killsThroughCover || !isCoveredFrom(cell)) cells.Add(cell);
    }
    return cells;
}

bool MoveToKilling(AiEnvironment& environment) {
    const auto couldKill = [](const AiEntityWrapper* ally) { return CouldKillSomeone(*ally); };
    // Needs two points, room for a step and a strike, and at least one friend whose hit would
    // overkill somebody.
    if (environment.ActionPoint() <= 1 || std::ranges::none_of(environment.Friends(), couldKill)) return false;

    const auto healthiestFirst = [](const BattleEntity& enemy) {
        return std::pair(-enemy.Health()->HitPoints, -enemy.GetFullWeaponDamage());
    };
    bool hasActed = false;
    // A random key shuffles the friends, so it varies who gets the first pick of the targets.
    for (const auto* ally : OrderBy(environment.Friends(), [&](const auto*) { return environment.Random.Next(); })) {
        // Asked for each friend, because those before it spend from the same team points.
        if (ally->ActionPoint() < 2 || (!ally->CanMove() && !ally->CanAttack())) continue;

        const auto killable = Where(ally->PotentialAttackPosition.Keys(), [&](const auto& enemy) {
            return static_cast<float>(enemy.Health()->HitPoints) <= ally->Damage();
        });
        for (const auto& enemy : OrderBy(killable, healthiestFirst)) {
            // Moves only if the enemy is not yet in range. An empty set of killing cells makes
            // MoveToSafePoint fail, and the enemy is skipped.
            const bool isInRange =
                ally->CurrentTargets.Contains(enemy) ||
                (ally->CanMove() && environment.MoveToSafePoint(*ally, KillingCells(environment, *ally, enemy)));
            if (isInRange) hasActed |= ally->Attack(enemy);
        }
    }
    return hasActed;
}

/// Leaves the targets in range for a clearly better one. A whim, which takes the bot only very rarely.
bool SwitchTarget(AiEnvironment& environment) {
    // Measured in TargetOrder: from a best of 0.7, an enemy at 0.4 is worth the walk and one at
    // 0.5 is not.
    constexpr float ClearlyBetter = 0.25f;
    // The random number is drawn only when the team has more than two points.
    if (environment.ActionPoint() <= 2 || environment.Random.Next() != 0) return false;

    bool hasActed = false;
    for (const auto* ally : environment.Friends()) {
        if (!ally->HasTargets() || !ally->CanAttack() || !ally->CanMove()) continue;

        const float best = BestCurrentOrder(ally);
        for (const auto& enemy : PreferredTargets(*ally)) {
            if (ally->CurrentTargets.Contains(enemy) || enemy.IsDead()) continue;
            if (best - ally->TargetOrder(enemy) < ClearlyBetter) continue;
            if (environment.MoveToSafePoint(*ally, ally->PotentialAttackPosition.At(enemy))) {
                // The move alone counts, because the friend's ranges need a refresh even if the
                // attack fails.
                hasActed = true;
                ally->Attack(enemy);
            }
        }
    }
    return hasActed;
}

/// First the enemies nearest to death draw the fire, then each shooter who is left picks for itself.
bool CurrentTargetsAttack(AiEnvironment& environment) {
    bool hasActed = false;
    // Targets that the group can overkill come first: -20 left goes before 10 left.
    for (const Group& group : OrderBy(GroupByCurrentTarget(environment), &Group::HpLeft)) {
        for (const auto* ally : group.HardestHittersFirst()) {
            // Checked before each shot, so once the target falls the remaining shooters keep their
            // attack for the next group.
            if (group.Target.IsAlive()) hasActed |= ally->Attack(group.Target);
        }
    }
    for (const auto* ally : OrderBy(Where(environment.Friends(), &AiEntityWrapper::HasTargets), BestCurrentOrder)) {
        const auto living = Where(ally->CurrentTargets, &BattleEntity::IsAlive);
        // The damage is the same for all of one friend's targets, so this amounts to choosing the
        // one with the fewest hit points.
        const auto hpLeft = [&](const BattleEntity& target) { return target.GetEffectiveHp() - ally->Damage(); };
        // FastMin gives null when none of the targets is still alive.
        if (const auto* target = FastMin(living, hpLeft)) hasActed |= ally->Attack(*target);
    }
    return hasActed;
}

bool MoveToAttack(AiEnvironment& environment) {
    const auto isFree = [](const AiEntityWrapper* ally) {
        return !ally->HasTargets() && ally->CanAttack() && ally->CanMove();
    };
    const auto groups = GroupByTarget(Where(environment.Friends(), isFree),
                                      [](const AiEntityWrapper& ally) { return ally.PotentialAttackPosition.Keys(); });

    bool hasActed = false;
    for (const Group& group : OrderBy(groups, &Group::HpLeft)) {
        for (const auto* ally : group.HardestHittersFirst()) {
            // A friend is listed under each enemy it could reach, so it is tested again; having
            // moved for one group, it is no longer free for the next.
            if (isFree(ally) && group.Target.IsAlive() &&
                environment.MoveToSafePoint(*ally, ally->PotentialAttackPosition.At(group.Target))) {
                hasActed |= ally->Attack(group.Target);
            }
        }
    }
    return hasActed;
}

}  // namespace

// Covers enemies that would take a move to reach, and may still list one that died since the last
// UpdateEnemy, so callers check for that.
std::vector<BattleEntity> PreferredTargets(const AiEntityWrapper& ally) {
    return OrderBy(ally.PotentialAttackPosition.Keys(),
                   [&](const BattleEntity& enemy) { return ally.TargetOrder(enemy); });
}

// Strictly less, so 30 damage against 30 hit points does not count here. Range is not considered.
bool CouldKillSomeone(const AiEntityWrapper& ally) {
    return std::ranges::any_of(ally.PotentialAttackPosition.Keys(),
                               [&](const BattleEntity& enemy) { return enemy.GetEffectiveHp() < ally.Damage(); });
}

using enum AiAction::Refresh;

// The extern declarations in the included header give these constants external linkage, which a
// namespace-scope const would otherwise lack. Actions that only strike refresh the enemies; those
// that may also move a friend refresh both sides.
const AiAction SingleKillAiAction{"SingleKillAiAction", SingleKill, Enemies};
const AiAction FocusTargetsForKillingAiAction{"FocusTargetsForKillingAiAction", FocusTargetsForKilling, Enemies};
const AiAction MoveToKillingAiAction{"MoveToKillingAiAction", MoveToKilling, Both};
const AiAction SwitchTargetAiAction{"SwitchTargetAiAction", SwitchTarget, Both};
const AiAction CurrentTargetsAttackAiAction{"CurrentTargetsAttackAiAction", CurrentTargetsAttack, Enemies};
const AiAction MoveToAttackAiAction{"MoveToAttackAiAction", MoveToAttack, Both};

}  // namespace scorvex::ai::NewAi
