#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace scorvex {

/// Where this copy of the game finds its files and servers. It is an engine service, which the program fills in.
struct Installation {
    static Installation& Current();

    /// The files that ship with the game: the settings, the game data and the bundles.
    std::filesystem::path ShippedFolder;
    /// Takes the place of the addresses in the settings, unless it is empty.
    std::string ServerAddress;
    /// The content-delivery address of the settings in force; empty until they are read.
    std::string ContentAddress;
};

enum class AssetsType : std::int32_t { GameData, TutorialGameData, Settings, TokenFile };

/// Names the shipped files.
namespace AssetsManager {

std::filesystem::path GetPath(AssetsType type);
std::filesystem::path MapStreamingAssetsPath(std::string_view file);

}  // namespace AssetsManager
}  // namespace scorvex
