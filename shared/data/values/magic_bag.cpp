/*
 * Keeps the weights of a bag and rolls against them: one roll over their sum picks a single
 * position, while separate rolls against the largest chance pick several.
 */
#include "shared/data/values/magic_bag.h"

#include <cmath>
#include <limits>

#include "shared/data/values/game_random.h"

namespace scorvex {

std::int32_t ChanceTable::RollIndex(GameRandom& random) const {
    if (IsEmpty()) return -1;
    // With weights 1 and 3, a fraction of 0.5 starts at 2, falls to 1, then to -2: two weights
    // passed, so index 1. A fraction of 0 passes none and answers index 0.
    auto remainder = random.NextDouble() * sumOfChances_;
    std::size_t passed = 0;
    while (remainder > 0 && passed < chances_.size()) remainder -= chances_[passed++];
    return std::max(static_cast<std::int32_t>(passed) - 1, 0);
}

std::vector<std::int32_t> ChanceTable::RollEachIndex(GameRandom& random) const {
    std::vector<std::int32_t> winners;
    for (std::size_t i = 0; i < chances_.size(); ++i) {
        // The fraction stays below 1, so an item whose chance equals the maximum wins every roll.
        if (chances_[i] > random.NextDouble() * maxChance_) winners.push_back(static_cast<std::int32_t>(i));
    }
    return winners;
}

void ChanceTable::CheckChance(double chance) {
    if (chance <= 0) throw ArgumentOutOfRangeException("chance");
}

void ChanceTable::AddChance(double chance, double chanceMax) {
    CheckChance(chance);
    sumOfChances_ += chance;
    maxChance_ = std::max({chanceMax, chance, maxChance_});
    chances_.push_back(chance);
}

double ChanceTable::AverageChance() const {
    constexpr double negligible = std::numeric_limits<float>::denorm_min();
    return !IsEmpty() && std::abs(sumOfChances_) > negligible ? sumOfChances_ / Count() : 1;
}

}  // namespace scorvex
