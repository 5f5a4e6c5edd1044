/*
 * Builds the full paths of the shipped files by joining fixed names to the folder that the
 * engine's installation record holds at the time of the call, so that folder must be filled in
 * first.
 */
#include "client/core/loading/installation.h"

#include "base/failures.h"
#include "engine/core/engine.h"

namespace scorvex {

Installation& Installation::Current() { return engine::Engine::Current().Service<Installation>(); }

std::filesystem::path AssetsManager::GetPath(AssetsType type) {
    switch (type) {
        case AssetsType::GameData: return MapStreamingAssetsPath("gamedata.gdjs");
        case AssetsType::TutorialGameData: return MapStreamingAssetsPath("tutorialgamedata.gdjs");
        case AssetsType::Settings: return MapStreamingAssetsPath("settings.json");
        case AssetsType::TokenFile: return MapStreamingAssetsPath("tokens.txt");
    }
    // Reached by a number cast to the enum that matches no case.
    throw ArgumentOutOfRangeException("type", std::to_string(static_cast<int>(type)));
}

std::filesystem::path AssetsManager::MapStreamingAssetsPath(std::string_view file) {
    return Installation::Current().ShippedFolder / file;
}

}  // namespace scorvex
