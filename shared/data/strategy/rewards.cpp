/*
 * Turns prices and rewards into item maps and scales reward ranges by a buff. Fixed entries go in
 * through Add, drawn ones through Increment, and that is what makes a repeated item an error in
 * the first case and a sum in the second. All draws advance the generator that the caller passes
 * in, so their number and order affect later results.
 */
#include "shared/data/strategy/rewards.h"

#include "base/failures.h"
#include "base/numerics.h"
#include "shared/data/values/dictionary_extensions.h"
#include "shared/data/values/game_random.h"

namespace scorvex {
namespace {

// With a multiplier of 0.5, 5 becomes 2.5 and gives 2, while 7 becomes 3.5 and gives 4.
std::int32_t Scale(std::int32_t quantity, float multiplier) {
    return RoundToInt(static_cast<float>(quantity) * multiplier);
}

void AddFixed(ItemsWithQuantity& items, const ItemWithQuantity& entry) {
    items.Add(entry.Item->Id, CheckedAbs(entry.Quantity));
}

void AddDrawn(ItemsWithQuantity& items, const ItemTemplate& item, std::int32_t min, std::int32_t max,
              GameRandom& random) {
    // Next excludes its upper bound, hence the added 1: a range of 2 to 4 asks for Next(2, 5).
    // Unlike a fixed count, the drawn one keeps its sign.
    Increment(items, item.Id, random.Next(min, WrappingAdd(max, 1)));
}

}  // namespace

std::int32_t ItemDrop::DrawQuantity(GameRandom& random) const {
    // The sign is dropped after the draw, so a range of -3 to -1 yields 1 to 3.
    return CheckedAbs(random.Next(QuantityMin, WrappingAdd(QuantityMax, 1)));
}

// Keeps a pointer to the reward, which must therefore outlive this object. The scaled range is
// computed once, here.
BuffedReward::BuffedReward(const Reward& reward, float rewardMultiplier)
    : reward_(&reward),
      quantityMin_(Scale(reward.QuantityMin, rewardMultiplier)),
      quantityMax_(Scale(reward.QuantityMax, rewardMultiplier)) {}

bool BuffedReward::operator==(const BuffedReward& other) const {
    return quantityMin_ == other.quantityMin_ && quantityMax_ == other.quantityMax_ && *reward_ == *other.reward_;
}

// Mixes the same three parts that equality compares, so that equal objects hash alike. The
// arithmetic is unsigned because its overflow wraps, where signed overflow would be undefined.
std::size_t BuffedReward::GetHashCode() const {
    auto hash = static_cast<std::uint32_t>(reward_->GetHashCode());
    for (const std::int32_t quantity : {quantityMin_, quantityMax_}) {
        hash = (hash * 397) ^ static_cast<std::uint32_t>(quantity);
    }
    return hash;
}

ItemsWithQuantity ToItems(const ItemWithQuantity& itemWithQuantity) {
    ItemsWithQuantity items;
    AddFixed(items, itemWithQuantity);
    return items;
}

ItemsWithQuantity ToItems(const Embedded<ItemWithQuantity>& itemWithQuantity) {
    RequireNotNull(itemWithQuantity, "itemWithQuantity");
    return ToItems(*itemWithQuantity);
}

ItemsWithQuantity ToItems(const ReadOnlyList<ItemWithQuantity>& itemsWithQuantity) {
    ItemsWithQuantity items;
    for (const auto& entry : itemsWithQuantity) AddFixed(items, entry);
    return items;
}

ItemsWithQuantity ToItems(const ReadOnlyList<Reward>& rewards, GameRandom& random) {
    ItemsWithQuantity items;
    for (const auto& reward : rewards) AddDrawn(items, *reward.Item, reward.QuantityMin, reward.QuantityMax, random);
    return items;
}

ItemsWithQuantity ToItems(const std::vector<BuffedReward>& rewards, GameRandom& random) {
    ItemsWithQuantity items;
    for (const auto& reward : rewards) {
        AddDrawn(items, *reward.Item(), reward.QuantityMin(), reward.QuantityMax(), random);
    }
    return items;
}

}  // namespace scorvex
