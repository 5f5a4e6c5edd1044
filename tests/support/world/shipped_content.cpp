/*
 * Loads the game's own content on first use and keeps it in function-local statics, which later
 * calls share. The parsed game data comes from the packed JSON, not from the source folder.
 */
#include "tests/support/world/shipped_content.h"

#include <filesystem>
#include <stdexcept>

#include "shared/data/format/data_format.h"
#include "shared/world/world_formulas.h"
#include "tests/support/base/paths.h"

namespace scorvex::test {

const std::vector<content::SourceFile>& ShippedSource() {
    static const auto files = content::ReadSourceFolder(SourcePath("content/data"));
    return files;
}

const std::string& ShippedGameDataJson() {
    static const auto json = [] {
        const std::filesystem::path packed = BuildPath("shipped/gamedata.gdjs");
        // The throw leaves the static uninitialised, so the next call looks for the file again.
        if (!std::filesystem::exists(packed)) {
            throw std::runtime_error(packed.string() + " is missing: build the target shipped");
        }
        return content::ReadFile(packed);
    }();
    return json;
}

const GameData& ShippedGameData() {
    static const auto gameData = ReadGameData(ShippedGameDataJson(), DataFormat::Json);
    return *gameData;
}

}  // namespace scorvex::test
