#pragma once

#include "engine/core/owner.h"

namespace scorvex {

class CoreService;
class GameData;
class GameWorld;
class StrategyGameService;
class UiService;

/// The base of the objects that serve many screens. The UI service holds one of each class.
class UiHelper : public engine::Owner {
public:
    explicit UiHelper(scorvex::UiService& uiService);

    /// The player's world, which every reload replaces. Fails before the first one has arrived.
    scorvex::GameWorld& GameWorld() const;
    /// Fails before the game data is loaded.
    const scorvex::GameData& GameData() const;
    scorvex::StrategyGameService& StrategyGameService() const;

    scorvex::UiService& UiService;
    scorvex::CoreService& CoreService;
};

}  // namespace scorvex
