#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "shared/data/game_data.h"

namespace scorvex {

/// Loads and validates JSON game data made of a `Global` record and the given members of "Collections". Single quotes
/// stand for double ones, and `@Name` for {"Id": "Name"}, which is how a reference is written.
std::unique_ptr<GameData> LoadSmallGame(std::string_view collections, std::string_view version = "1.12.0",
                                        int changeNumber = 345);

}  // namespace scorvex
