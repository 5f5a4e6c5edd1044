#pragma once

namespace scorvex {
class Entity;
class ExecutionContext;
}  // namespace scorvex

/// The steps of `MigrateToNewVersionCommand`, which fixes their order.
namespace scorvex::strategy::Migration {

/// Frees the items that take part in the process, and deletes it.
void CancelProcess(Entity& processEntity, ExecutionContext& context);

// Repairs, which run whenever the game data has changed.

/// Leaves the player one of every playcard weapon and no retired ones, and arms the playcards that lost theirs.
void MigratesPlaycardWeapons(ExecutionContext& context);
/// Drops what has lost its template, refreshes the playcards' values, and grants the starting items that are not held.
void MigrateItems(ExecutionContext& context);
void MigrateDailyQuests(ExecutionContext& context);
void MigrateProcesses(ExecutionContext& context);
void MigrateShop(ExecutionContext& context);
void MigratePlayer(ExecutionContext& context);
void RestoreLostLeague(ExecutionContext& context);

// Conversions, each for the worlds from before one version.

/// Follows the renaming of fourteen playcards and their skins.
void MigrateNewPlaycardIds(ExecutionContext& context);
/// Moves the one current offer into the map of active ones.
void MigrateMultipleSpecialOffers(ExecutionContext& context);
/// Forgets the retired second tutorial mission, and gives a beginner all that the tutorial would have.
void MigrateCompleteTutorial(ExecutionContext& context);
/// Gives the starting squad to a player without a full one.
void MigrateToSquadInitializeCommand(ExecutionContext& context);
/// Refunds a drone charge for each raid.
void CancelAllRaids(ExecutionContext& context);

}  // namespace scorvex::strategy::Migration
