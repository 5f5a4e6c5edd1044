#pragma once

#include <cstddef>
#include <cstdint>

#include "base/enums.h"

namespace scorvex {

/// The kinds of message that a logger lets through.
enum class LogLevel : std::int32_t {
    None = 0,
    Errors = 1,
    Warnings = 2,
    Info = 4,
    Debug = 8,
    InfoAndHigher = 7,
    WarnAndError = 3,
    All = 15,
};
SCORVEX_FLAGS(LogLevel, None, Errors, Warnings, Info, Debug, InfoAndHigher, WarnAndError, All)

/// Loggers whose level is set together. Level strings hold one digit per group, in this order.
enum class LogGroup : std::int32_t {
    Editor,
    Default,
    Ui,
    UiCanvases,
    UiStates,
    Sounds,
    Resources,
    Analytic,
    Social,
    Purchases,
    Network,
    GameCore,
    Matchmaker,
    PlayerRoom,
    BattleRoom,
    Clans,
    GameHelpers,
    GameServices,
    GameInstances,
    Commands,
    Plugins,
    TacticalView,
    JavaScriptBridge,
    Tutorial,
    Animations,
    Promises,
    Tools,
};
SCORVEX_ENUM(LogGroup, Editor, Default, Ui, UiCanvases, UiStates, Sounds, Resources, Analytic, Social, Purchases,
             Network, GameCore, Matchmaker, PlayerRoom, BattleRoom, Clans, GameHelpers, GameServices, GameInstances,
             Commands, Plugins, TacticalView, JavaScriptBridge, Tutorial, Animations, Promises, Tools)

inline constexpr std::size_t LogGroupCount = static_cast<std::size_t>(LogGroup::Tools) + 1;

}  // namespace scorvex
