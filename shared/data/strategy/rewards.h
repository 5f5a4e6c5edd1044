#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shared/data/model/document.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/strategy_enums.h"
#include "shared/data/values/items_with_quantity.h"

namespace scorvex {

class GameRandom;

/// A fixed count of one item: a price, a cost or one entry of a reward.
struct ItemWithQuantity final : Document {
    std::int32_t Id = 0;
    DocumentReference<ItemTemplate> Item;
    std::int32_t Quantity = 0;
};

/// One item whose count is drawn from a range, both ends included, when the reward is given.
struct Reward final : Document {
    std::int32_t Id = 0;
    DocumentReference<ItemTemplate> Item;
    std::int32_t QuantityMin = 0;
    std::int32_t QuantityMax = 0;
};

/// One candidate of a random drop.
struct ItemDrop final : Document {
    std::int32_t Id = 0;
    DocumentReference<ItemTemplate> Item;
    float DropChance = 0;  ///< Weight among the drops of its list.
    std::int32_t QuantityMin = 0;
    std::int32_t QuantityMax = 0;

    /// One draw from the range, both ends included, by absolute value.
    std::int32_t DrawQuantity(GameRandom& random) const;
};

/// A group of drops.
struct ItemDropSet final : Document {
    std::string Id;
    float RollChance = 0;
    ReadOnlyList<ItemDrop> PossibleContent;
    std::int32_t Quantity = 0;
    ItemType Type{};
};

/// A reward with a buff coefficient applied to both ends of its range.
class BuffedReward {
public:
    /// The products are taken in single precision and rounded half to even.
    BuffedReward(const Reward& reward, float rewardMultiplier);

    std::int32_t Id() const { return reward_->Id; }
    const DocumentReference<ItemTemplate>& Item() const { return reward_->Item; }
    std::int32_t QuantityMin() const { return quantityMin_; }
    std::int32_t QuantityMax() const { return quantityMax_; }

    bool operator==(const BuffedReward& other) const;
    std::size_t GetHashCode() const;

private:
    const Reward* reward_;
    std::int32_t quantityMin_;
    std::int32_t quantityMax_;
};

/// Fixed counts as an item map, by absolute value. An item named twice is an error.
ItemsWithQuantity ToItems(const ItemWithQuantity& itemWithQuantity);
ItemsWithQuantity ToItems(const Embedded<ItemWithQuantity>& itemWithQuantity);
ItemsWithQuantity ToItems(const ReadOnlyList<ItemWithQuantity>& itemsWithQuantity);

/// Draws each reward once, in order, even one whose range is a single count. Counts of one item add up.
ItemsWithQuantity ToItems(const ReadOnlyList<Reward>& rewards, GameRandom& random);
ItemsWithQuantity ToItems(const std::vector<BuffedReward>& rewards, GameRandom& random);

}  // namespace scorvex
