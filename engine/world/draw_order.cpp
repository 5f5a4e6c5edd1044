/*
 * Reuses the last frame's draw order instead of sorting anew. `KeepOrder` lines the entries up in
 * scratch storage by scene index, then has `MendOrder` repair what changed. On false, `KeepOrder`
 * leaves the caller's entries as they were.
 */
#include "engine/world/draw_order.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace scorvex::engine {

bool DrawOrder::KeepOrder(std::vector<DrawEntry>& entries, const std::vector<std::uint32_t>& order) {
    if (order.size() != entries.size()) return false;
    constexpr std::uint32_t None = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t places = 0;
    for (const DrawEntry& entry : entries) {
        // A NaN compares false with everything, which would leave `DrawsBefore` without a
        // consistent order.
        if (std::isnan(entry.Distance) || std::isnan(entry.InnerDistance)) return false;
        places = std::max(places, entry.SceneIndex + 1);
    }
    placeOf_.assign(places, None);
    for (std::uint32_t i = 0; i < entries.size(); ++i) placeOf_[entries[i].SceneIndex] = i;
    ordered_.clear();
    for (const std::uint32_t index : order) {
        // Each place is used up once taken, so an index that is unknown or repeated fails; with
        // equal sizes, no entry can be left out.
        if (index >= placeOf_.size() || placeOf_[index] == None) return false;
        ordered_.push_back(entries[std::exchange(placeOf_[index], None)]);
    }
    if (!MendOrder(ordered_)) return false;
    entries.swap(ordered_);
    return true;
}

bool DrawOrder::MendOrder(std::vector<DrawEntry>& entries) {
    // Counted over the whole pass: in A C D B, moving B costs two.
    std::size_t moves = 0;
    for (std::size_t at = 1; at < entries.size(); ++at) {
        if (!DrawsBefore(entries[at], entries[at - 1])) continue;
        const DrawEntry moving = entries[at];
        std::size_t to = at;
        do {
            if (++moves > entries.size()) return false;
            entries[to] = entries[to - 1];
            --to;
        } while (to > 0 && DrawsBefore(moving, entries[to - 1]));
        entries[to] = moving;
    }
    return true;
}

}  // namespace scorvex::engine
