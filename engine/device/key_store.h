#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace scorvex::engine {

/// Keeps secrets by name, in files that only the user can read. Any text may be a name.
class KeyStore {
public:
    explicit KeyStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

    std::optional<std::string> Get(std::string_view name) const;
    void Set(std::string_view name, std::string_view secret);
    void Delete(std::string_view name);

private:
    std::filesystem::path FileOf(std::string_view name) const;

    std::filesystem::path folder_;
};

}  // namespace scorvex::engine
