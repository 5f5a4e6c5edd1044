#pragma once

#include <filesystem>

namespace scorvex::content {

/// Writes the shipped settings file. `source` holds one record; it is filed under the name of the branch that is being
/// built, where the client looks for it, and given the hash of the game data that is in `outputFolder` by now.
void PackSettings(const std::filesystem::path& source, const std::filesystem::path& outputFolder);

}  // namespace scorvex::content
