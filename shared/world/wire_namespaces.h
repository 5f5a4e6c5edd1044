#pragma once

#include <string_view>

// Where the server knows the records of a world.
namespace scorvex::wire_namespace {

inline constexpr std::string_view World = "Vantrel.Scorvex.Game";
inline constexpr std::string_view Events = "Vantrel.Scorvex.Game.Events";
inline constexpr std::string_view StrategyComponents = "Vantrel.Scorvex.Game.Components.Strategy";
inline constexpr std::string_view TacticalComponents = "Vantrel.Scorvex.Game.Components.Tactical";

}  // namespace scorvex::wire_namespace
