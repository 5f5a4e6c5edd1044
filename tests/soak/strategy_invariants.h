#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "shared/commands/command.h"
#include "shared/world/game_world.h"
#include "shared/world/world_services.h"

namespace scorvex::soak {

/// What holds in a player's world between any two commands.
class StrategyInvariants {
public:
    explicit StrategyInvariants(const WorldServices& services) : services_(services) {}

    /// To be called after every command that ran. Throws when something does not hold.
    void Check(const Command& command);

private:
    void CheckEntities() const;
    void CheckItems() const;
    void CheckSlots() const;
    void CheckOccupations() const;
    void CheckProcesses() const;
    void CheckStock() const;
    void CheckProgress();
    void CheckGangLevel();
    void CheckGrowth(bool mayFall);

    GameWorld& World() const { return services_.World(); }

    const WorldServices& services_;
    // Set while something that a cheat or a migration may leave behind has not caught up again.
    bool gangLevelMayLag_ = false;
    bool leagueMayLackSeason_ = false;
    std::map<std::string, std::int64_t> lows_;  // what may not fall, from the last check on
};

}  // namespace scorvex::soak
