#pragma once

namespace scorvex {

class WireTypes;

/// Lets a peer send every command that changes a player's world.
void RegisterStrategyCommands(WireTypes& types);

}  // namespace scorvex
