#pragma once

#include <string>

#include "base/text.h"
#include "base/time_span.h"
#include "shared/commands/command.h"

namespace scorvex::api {

/// One link of a world's chain of revisions, as it travels: the command that leads from one revision to the next, and
/// the game time at which it ran. Each kind of room sends it under a name of its own, with these fields in this order.
struct WorldUpdateLink {
    Text FromRevision;
    Text ToRevision;
    TimeSpan GameTime;
    Shared<scorvex::Command> Command;
};

/// A link whose revisions are known, as a room keeps it on either side.
struct WorldUpdate {
    std::string FromRevision;
    std::string ToRevision;
    TimeSpan GameTime;
    Shared<scorvex::Command> Command;

    WorldUpdateLink Link() const { return {FromRevision, ToRevision, GameTime, Command}; }
};

}  // namespace scorvex::api
