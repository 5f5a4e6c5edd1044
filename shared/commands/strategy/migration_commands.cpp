/*
 * Compares the game data version stored in the world with the loaded one and, when they differ,
 * runs the repairs in a fixed order. Conversions run only for worlds below their own version
 * limit. The playcard ids are converted before the repairs, and the other conversions follow them.
 */
#include "shared/commands/strategy/migration_commands.h"

#include "shared/commands/strategy/command_support.h"
#include "shared/commands/strategy/migration/steps.h"

namespace scorvex {

SCORVEX_STRATEGY_COMMAND(MigrateToNewVersionCommand)

RequirementsBlock MigrateToNewVersionCommand::GetCondition() const { return RequirementsBlock::Empty(); }

void MigrateToNewVersionCommand::Commit(ExecutionContext& context) {
    using namespace strategy::Migration;
    RequireNotNull(context.GameWorld().GameDataVersion(), "gameDataVersion");
    const Version version = *context.GameWorld().GameDataVersion();
    // Any difference counts, so a world with a newer version than the game data goes through the
    // repairs as well.
    if (version == context.GameData().Version) return;

    // First, or the repairs would take the old ids for vanished templates.
    if (version < MigrateNewPlaycardIdsVersion) MigrateNewPlaycardIds(context);

    MigratesPlaycardWeapons(context);
    MigrateItems(context);
    MigrateDailyQuests(context);
    MigrateProcesses(context);
    MigrateShop(context);
    MigratePlayer(context);
    RestoreLostLeague(context);

    if (version < MigrateToMultipleSpecialOffers) MigrateMultipleSpecialOffers(context);
    if (version < MigrateNewPlaycardIdsVersion) MigrateCompleteTutorial(context);
    if (version < MigrateToSquadInitializeCommandCVersion) MigrateToSquadInitializeCommand(context);
    if (version < MigrateCancelAllRaids) CancelAllRaids(context);

    context.Events.clear();
}

}  // namespace scorvex
