#pragma once

#include <memory>
#include <string_view>

#include "shared/data/game_data.h"

namespace scorvex {

/// Every type that the game's formulas may name: those of the game data, of a battle and of a player's world.
const expression::TypeRegistry& WorldFormulaTypes();

/// Loads the game's data, with its formulas bound against `WorldFormulaTypes`.
std::unique_ptr<GameData> ReadGameData(std::string_view data, DataFormat format, GameDataOptions options = {});

}  // namespace scorvex
