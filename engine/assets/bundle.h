#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tasks/task.h"

namespace scorvex::engine {

/// One asset of a bundle that is held in memory.
struct BundleEntry {
    std::string Key;
    std::string Bytes;
    /// The file it was made from, to be named in failures in place of the key.
    std::string Source;
};

/// A named set of assets under lower-case keys such as "assets/ui/prefabs/hub.prefab". A key is never used as a file
/// path. Safe to read from any thread.
class Bundle {
public:
    /// Opens a zip file; fails, naming it, when it is missing or broken.
    static std::shared_ptr<const Bundle> Open(const std::filesystem::path& file, std::string name);
    static Task<std::shared_ptr<const Bundle>> OpenAsync(std::filesystem::path file, std::string name);
    static std::shared_ptr<const Bundle> FromMemory(std::string name, std::vector<BundleEntry> entries);

    virtual ~Bundle() = default;

    const std::string& Name() const { return name_; }
    /// In ordinal order.
    const std::vector<std::string>& Keys() const { return keys_; }
    bool Contains(std::string_view key) const;

    /// Fails, naming the bundle and the key, when the asset is missing or damaged.
    virtual std::string Read(const std::string& key) const = 0;
    /// The file that the asset was made from, or else its key.
    virtual std::string SourceOf(const std::string& key) const = 0;

protected:
    [[noreturn]] void Fail(std::string_view key, std::string_view reason) const;

    std::string name_;
    std::vector<std::string> keys_;
};

}  // namespace scorvex::engine
