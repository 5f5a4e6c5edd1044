#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "tools/content/data/source_compiler.h"

namespace scorvex::content {

/// Looks in loaded game data for what would go wrong only in play, and adds a mistake for each finding.
using ContentCheck = std::function<void(const GameData& gameData, const SourceMap& positions, Mistakes& mistakes)>;

struct PackOptions {
    /// The types that formulas may name; null stands for those of the game data alone.
    const expression::TypeRegistry* FormulaTypes = nullptr;
    std::vector<ContentCheck> Checks;
};

/// The JSON document of a source that compiles, loads and passes the checks. Throws `SourceException` otherwise,
/// or the game's own failure when it refuses the data.
std::string BuildGameData(std::span<const SourceFile> files, const PackOptions& options);

/// Builds the YAML in `sourceFolder` into the game-data files that ship with the game. A failure writes nothing.
void PackGameData(const std::filesystem::path& sourceFolder, const std::filesystem::path& outputFolder,
                  const PackOptions& options);

/// Loads a game-data file in the format that its extension names, and lists its version and record counts.
std::string DescribeGameDataFile(const std::filesystem::path& file, const expression::TypeRegistry* formulaTypes);

}  // namespace scorvex::content
