#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/bundle.h"

namespace scorvex::content {

/// The assets of one bundle, in order of their keys.
struct BundleContent {
    std::string Name;
    std::vector<engine::BundleEntry> Entries;
};

/// Reads every source file under `folder` into the bundle that `bundles.yaml` assigns it to. The entries hold the
/// files as they are written. Files and folders whose names start with "_" or "." are left out.
std::vector<BundleContent> ReadAssetSources(const std::filesystem::path& folder);

/// The asset's name in the manifest: its key, spelt in the case of its source.
std::string ManifestName(const engine::BundleEntry& entry);

}  // namespace scorvex::content
