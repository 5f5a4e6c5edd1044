#pragma once

#include "client/net/logging/game_log.h"

namespace scorvex {

/// The logger of a screen helper.
template <class Helper>
ILog& LogOf() {
    static ILog& log = GameLogManager::Default().GetLogger<Helper>(LogGroup::GameHelpers);
    return log;
}

}  // namespace scorvex
