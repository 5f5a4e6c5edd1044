#pragma once

#include <string>
#include <vector>

#include "shared/data/game_data.h"
#include "tools/content/data/source.h"

// The game's own data. The build packs it from content/data (the target `shipped`), and a test process reads the packed
// document once, so that no test compiles the sources again unless it checks them.
namespace scorvex::test {

/// The sources in content/data, read once.
const std::vector<content::SourceFile>& ShippedSource();

/// The bytes of the packed gamedata.gdjs.
const std::string& ShippedGameDataJson();

/// Shared by all tests of the process. One that switches the language loads its own from the bytes.
const GameData& ShippedGameData();

}  // namespace scorvex::test
