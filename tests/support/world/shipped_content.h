#pragma once

#include <string>
#include <vector>

#include "shared/data/game_data.h"
#include "tools/content/data/source.h"

// The game's own data. It is compiled from content/data once per process, so a test needs no packed files.
namespace scorvex::test {

const std::vector<content::SourceFile>& ShippedSource();

/// The bytes of gamedata.gdjs.
const std::string& ShippedGameDataJson();

/// Shared by all tests of the process. One that switches the language loads its own from the bytes.
const GameData& ShippedGameData();

}  // namespace scorvex::test
