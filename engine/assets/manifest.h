#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace scorvex {
class RecordType;
}

namespace scorvex::engine {

/// The folder that holds this platform's bundles, and, with ".json", the name of the manifest in it.
inline constexpr std::string_view BundlePlatform = "Linux";

struct BundleInfo {
    /// Also the bundle's file name, from the manifest's folder.
    std::string Name;
    /// The MD5 of the file, in hex.
    std::string Hash;
    std::vector<std::string> Assets;
    /// The bundles that it needs directly.
    std::vector<std::string> Dependencies;
    std::int64_t Size = 0;

    static const RecordType& Table();
};

/// The list of a platform's bundles.
struct Manifest {
    /// Fails when the text is no manifest, or a bundle's name would lead out of the folder.
    static Manifest Parse(std::string_view json);
    std::string ToJson() const;

    const BundleInfo* Find(std::string_view name) const;
    /// The direct dependencies; fails for a bundle that is not listed.
    const std::vector<std::string>& GetAllDependencies(std::string_view name) const;
    /// The bundles with an asset whose name contains one of the texts.
    std::vector<std::string> GetBundlesByAssets(std::span<const std::string> assets) const;
    /// The named bundles and all they need, each once and after its dependencies.
    std::vector<const BundleInfo*> InLoadOrder(std::span<const std::string> names) const;

    std::vector<BundleInfo> Bundles;
};

}  // namespace scorvex::engine
