#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace scorvex::engine {

/// The 32 layers that nodes belong to, by name. The game names its own at start-up; 0 is "Default".
class Layers {
public:
    static constexpr int Count = 32;

    /// Gives a layer its name; an empty name frees it.
    static void Name(int layer, std::string name);
    /// -1 for a name that no layer has.
    static int NameToLayer(std::string_view name);
    /// Empty for a layer without a name.
    static std::string LayerToName(int layer);
    /// The mask of the named layers; an unknown name fails.
    static std::uint32_t Mask(std::initializer_list<std::string_view> names);
    /// The layer of that name; fails, listing the names there are, for any other.
    static int Parse(std::string_view text);
};

}  // namespace scorvex::engine
