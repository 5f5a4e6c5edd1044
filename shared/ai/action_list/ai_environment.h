#pragma once

#include <deque>
#include <vector>

#include "base/dictionary.h"
#include "shared/ai/action_list/ai_abilities.h"
#include "shared/ai/reach_memory.h"
#include "shared/data/values/game_random.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex::ai::NewAi {

/// A playcard as the bot sees it. The sets are from the last refresh; the functions read the battle as it is now.
class AiEntityWrapper {
public:
    AiEntityWrapper(AiEnvironment& environment, BattleEntity playcard, bool isFriend);

    /// Works the ranges out from where the playcard now stands: a friend's walk, an enemy's cover.
    void Update();
    /// Notes whether an enemy is in range, and from where it would be.
    void Observe(const AiEntityWrapper& enemy);
    /// Files the abilities that the bot knows a use for.
    void FillAbilities();

    std::int32_t ActionPoint() const;
    bool HasActionPoint() const { return ActionPoint() > 0; }
    bool CanMove() const { return HasActionPoint() && Playcard.CanMove() && !Playcard.HasMovedInThisTurn(); }
    bool CanAttack() const;
    bool HasTargets() const { return !CurrentTargets.empty(); }
    bool IsMelee() const;
    /// A melee playcard never runs out.
    std::int32_t ShotsLeft() const;
    Point Position() const { return Playcard.Cell(); }
    float Damage() const { return Playcard.GetFullWeaponDamage(); }
    float Hp() const { return Playcard.GetEffectiveHp(); }

    /// Lower is better: the share of hit points that a hit leaves, or minus the overkill.
    float TargetOrder(const BattleEntity& target) const;

    // Each of these answers whether it issued a command.

    bool Attack(const BattleEntity& target) const;
    bool UseFirstAbility() const { return UseAny(firstAbilities_); }
    bool UseSecondAbility() const { return UseAny(secondAbilities_); }
    bool UseLastAbility() const { return UseAny(lastAbilities_); }

    const BattleEntity Playcard;
    const AiAbilityWrapper MainAttack;

    /// The enemies that it can attack without moving.
    HashSet<BattleEntity> CurrentTargets;
    /// For each enemy, the cells from which it could.
    Dictionary<BattleEntity, Zone> PotentialAttackPosition;
    Zone AttackRange;
    /// Where one action point takes a friend.
    Zone MovementRange;
    /// The part of an enemy's `AttackRange` that lies behind cover.
    Zone ShelterPoint;

private:
    static bool UseAny(const std::vector<AiAbilityWrapper>& abilities);

    AiEnvironment& environment_;
    bool isFriend_;
    std::vector<AiAbilityWrapper> attacks_;  // in order of preference, the main one among them
    std::vector<AiAbilityWrapper> firstAbilities_;
    std::vector<AiAbilityWrapper> secondAbilities_;
    std::vector<AiAbilityWrapper> lastAbilities_;
};

using AiEntities = std::vector<AiEntityWrapper*>;

/// The battle as one team sees it during one turn, and the only road by which that team's commands leave.
class AiEnvironment {
public:
    /// A threat that no cell exceeds.
    static constexpr float AnyThreat = 0x1p31f;

    AiEnvironment(const TacticalHelpers& tactical, TeamId teamId, const CommandExecutor& executor, GameRandom& random);
    AiEnvironment(const AiEnvironment&) = delete;

    /// Those who were alive when the turn began.
    const AiEntities& Friends() const { return myTeam_; }
    /// Those who are alive and not hidden now.
    AiEntities Enemies() const;
    /// The view of a friend or an enemy; null for anything else.
    AiEntityWrapper* FindFriend(const BattleEntity& playcard) const;
    AiEntityWrapper* FindEnemy(const BattleEntity& playcard) const;

    std::int32_t ActionPoint() const { return myTeam_.empty() ? 0 : myTeam_.front()->ActionPoint(); }
    bool HasActionPoint() const { return ActionPoint() > 0; }

    /// `PlaycardsHelper::GetAbilityUsePointsFromPosition`.
    Zone UsePoints(const Ability& ability, Point position) const {
        return reach_.UsePointsFromPosition(ability, position);
    }

    /// The damage that the visible enemies can deal on a cell.
    float DamageRank(Point cell) const { return damageRank_.GetValueOrDefault(cell); }

    /// Forgets the enemies that have died.
    void UpdateEnemy();
    /// Refreshes the friends that have moved in this turn. They gain targets but never lose any.
    void UpdateFriends();

    // Each of these answers whether it issued a command; none is issued unless its conditions hold.

    bool Execute(const Shared<Command>& command) const;
    /// Moves to the least threatened of `positions`, one behind cover if there is any, but to none above `minRate`.
    bool MoveToSafePoint(const AiEntityWrapper& entity, const Zone& positions, float minRate = AnyThreat) const;
    bool TryReload(const AiEntityWrapper& entity) const;

    const TacticalHelpers& Tactical;
    const scorvex::GameData& GameData;
    GameRandom& Random;

private:
    void RateCells();

    const CommandExecutor& executor_;
    std::deque<AiEntityWrapper> views_;
    AiEntities myTeam_;
    AiEntities otherTeam_;
    std::vector<Point> myTeamPositions_;  // when the turn began
    Dictionary<Point, float> damageRank_;
    mutable ReachMemory reach_;  // gives the same answers as the world, only sooner
};

}  // namespace scorvex::ai::NewAi
