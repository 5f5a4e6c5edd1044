#pragma once

#include <cstdint>
#include <vector>

namespace scorvex::engine {

class Renderer;
struct DrawnOnce;

/// A renderer in a sorting group sorts among the rest by the group's order and distance, and then among the
/// group by its own.
struct DrawEntry {
    std::int32_t Queue;
    std::int32_t Order;
    float Distance;
    std::uint32_t Group;
    std::int32_t InnerOrder;
    float InnerDistance;
    std::uint32_t SceneIndex;
    Renderer* Source;
    const DrawnOnce* Copy;
};

/// The order in which entries are drawn. No two entries are equal in it, so there is only one sorted order.
inline bool DrawsBefore(const DrawEntry& a, const DrawEntry& b) {
    if (a.Queue != b.Queue) return a.Queue < b.Queue;
    if (a.Order != b.Order) return a.Order < b.Order;
    if (a.Distance != b.Distance) return a.Distance > b.Distance;
    if (a.Group != b.Group) return a.Group < b.Group;
    if (a.InnerOrder != b.InnerOrder) return a.InnerOrder < b.InnerOrder;
    if (a.InnerDistance != b.InnerDistance) return a.InnerDistance > b.InnerDistance;
    return a.SceneIndex < b.SceneIndex;
}

/// Keeps the order in which the entries of a camera were drawn in the last frame, and puts its entries in that order
/// again where it can.
class DrawOrder {
public:
    /// Puts the entries in `order`, the places among the renderers in the order of the last frame, when that holds
    /// the same entries, and mends it where a few of them changed places: in a battle at rest it is almost always
    /// still sorted, and checking it costs one pass where sorting costs many. Entries with a distance that is no
    /// number are left to the sort.
    bool KeepOrder(std::vector<DrawEntry>& entries, const std::vector<std::uint32_t>& order);

    /// Sorts `entries`, which mostly are in order already, by moving each that comes too late back to its place, as
    /// two parts of an idling figure that pass each other do: that costs what moved. False, with the entries left in
    /// some order, once more have moved than sorting them anew would cost.
    static bool MendOrder(std::vector<DrawEntry>& entries);

private:
    /// Scratch of `KeepOrder`: where each renderer's entry lies, and the entries in the last order.
    std::vector<std::uint32_t> placeOf_;
    std::vector<DrawEntry> ordered_;
};

}  // namespace scorvex::engine
