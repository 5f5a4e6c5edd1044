/*
 * Keeps one table of 32 layer names for the whole program and converts between names, numbers and
 * bit masks. Lookups compare names exactly, and an empty slot means an unnamed layer. Name keeps
 * the names unique, so a name leads to one layer at most.
 */
#include "engine/scene/layers.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/failures.h"

namespace scorvex::engine {
namespace {

std::array<std::string, Layers::Count>& Names() {
    static std::array<std::string, Layers::Count> names{"Default"};
    return names;
}

}  // namespace

void Layers::Name(int layer, std::string name) {
    if (layer < 0 || layer >= Count) throw ArgumentException(fmt::format("There is no layer {}.", layer));
    const int taken = NameToLayer(name);
    // Giving a layer the name it already has is allowed, and any number of layers may be unnamed.
    if (!name.empty() && taken >= 0 && taken != layer) {
        throw ArgumentException(fmt::format("Layer {} is named '{}' already.", taken, name));
    }
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

int Layers::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so the search below would return the first of them.
    if (name.empty()) return -1;
    const auto& names = Names();
    const auto found = std::ranges::find(names, name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

std::string Layers::LayerToName(int layer) {
    return layer < 0 || layer >= Count ? std::string() : Names()[static_cast<std::size_t>(layer)];
}

std::uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    // Layers 0 and 3 give 1 | 8 = 9.
    for (const std::string_view name : names) mask |= 1u << Parse(name);
    return mask;
}

int Layers::Parse(std::string_view text) {
    const int layer = NameToLayer(text);
    if (layer >= 0) return layer;
    std::vector<std::string_view> named;
    for (const std::string& name : Names()) {
        if (!name.empty()) named.push_back(name);
    }
    throw ArgumentException(fmt::format("There is no layer '{}' (there are: {}).", text, fmt::join(named, ", ")));
}

}  // namespace scorvex::engine
