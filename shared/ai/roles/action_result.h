/*
 * Defines the answer that the bot's routines return: either commands to run or a reason why there
 * are none. A routine can return a bare reason or a braced list of commands, and the matching
 * constructor turns it into an answer. The caller tests `IsSuccess` before it reads the commands.
 */
#pragma once

#include <string>
#include <vector>

#include "shared/commands/command.h"

namespace scorvex::ai {

/// `Success` runs an answer's commands and `StopActions` ends the playcard's turn. The rest say why nothing was done.
enum class TacticalResult : std::int32_t {
    Success,
    EnemyNotFound,
    SafePointNotFound,
    PathNotFound,
    EnemyForAttackNotFound,
    CantUseWeapon,
    EnemyFound,
    WeaponAbilityNotFound,
    WeaponAbilityNotUse,
    AbilityTargetNotFound,
    PersonCantMove,
    PathToEnemyNotFound,
    AbilityNotFound,
    MoreTargetsNeededForAbility,
    AbilityNotChecks,
    PersonAlreadyMove,
    AttackMethodNotFound,
    EnemyForAttackFound,
    TargetPointForAbilityNotFound,
    ADGreat25percents,
    PositionIsSafe,
    PersonIsNotOne,
    HealthIsNotFull,
    WeaponIsLoaded,
    WeaponAutoReloaded,
    NotImplemented,
    FriendlyFireIsNotApplicable,
    AbilityNotApplicable,
    None,
    TargetNotFound,
    PlayerIsMelee,
    ReloadWeaponRequred,
    BarrelNotFound,
    CurrentPointIsBest,
    FoundPrimaryTarget,
    ActionGreatForCostWeapon,
    WeaponNotRequiredReloaded,
    EvaquactionNotRequired,
    AbilityNotAD,
    StopActions,
    NotAction,
    AbilityEffectNotFound
};
// Repeats the enumerators in the order of their declaration, so a new one has to be added in both
// places.
SCORVEX_ENUM(TacticalResult, Success, EnemyNotFound, SafePointNotFound, PathNotFound, EnemyForAttackNotFound,
             CantUseWeapon, EnemyFound, WeaponAbilityNotFound, WeaponAbilityNotUse, AbilityTargetNotFound,
             PersonCantMove, PathToEnemyNotFound, AbilityNotFound, MoreTargetsNeededForAbility, AbilityNotChecks,
             PersonAlreadyMove, AttackMethodNotFound, EnemyForAttackFound, TargetPointForAbilityNotFound,
             ADGreat25percents, PositionIsSafe, PersonIsNotOne, HealthIsNotFull, WeaponIsLoaded, WeaponAutoReloaded,
             NotImplemented, FriendlyFireIsNotApplicable, AbilityNotApplicable, None, TargetNotFound, PlayerIsMelee,
             ReloadWeaponRequred, BarrelNotFound, CurrentPointIsBest, FoundPrimaryTarget, ActionGreatForCostWeapon,
             WeaponNotRequiredReloaded, EvaquactionNotRequired, AbilityNotAD, StopActions, NotAction,
             AbilityEffectNotFound)

/// What a routine proposes. It never changes the battle itself.
struct ActionResultInfo {
    // Not explicit, so that a routine can write `return AbilityNotFound;`. The list of commands
    // stays empty.
    ActionResultInfo(TacticalResult result, std::string description = {})
        : Description(std::move(description)), Result(result) {}
    // Chosen for `return {MoveTo(...), Use(...)};`, even with a single command in the braces.
    // `Result` keeps its default, `Success`.
    ActionResultInfo(std::initializer_list<Shared<Command>> commands) : Commands(commands) {}

    // `StopActions` is no success, so whoever needs it must look at `Result` itself.
    bool IsSuccess() const { return Result == TacticalResult::Success; }

    std::string Description;
    TacticalResult Result = TacticalResult::Success;
    // The order counts: a move stands before the attack that is made from the new cell.
    std::vector<Shared<Command>> Commands;
    std::int32_t FreePoint = 0;
};

}  // namespace scorvex::ai
