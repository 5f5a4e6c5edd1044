#pragma once

#include "base/version.h"
#include "shared/commands/strategy_command.h"

namespace scorvex {

/// Brings a world in line with new game data: repairs what refers to vanished templates, grants what every player
/// must own, and converts worlds older than the versions below. It reports no events.
struct MigrateToNewVersionCommand final : strategy::ServerSideCommand {
    static constexpr Version MigrateToSquadInitializeCommandCVersion{2020, 1, 20, 0};
    static constexpr Version MigrateToMultipleSpecialOffers{2019, 9, 16, 0};
    static constexpr Version MigrateNewPlaycardIdsVersion{2019, 12, 12, 0};
    static constexpr Version MigrateCancelAllRaids{2020, 2, 20, 0};

    SCORVEX_COMMAND(MigrateToNewVersionCommand)
    bool MigratesGameData() const override { return true; }
};

}  // namespace scorvex
