#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <span>
#include <utility>

#include "base/time_span.h"

namespace scorvex {

/// The only source of chance in the rules: Knuth's subtractive generator. Client and server replay each other's
/// commands, so the seeding, the scaling and the number of samples that each operation uses must never change.
class GameRandom {
public:
    static constexpr std::int32_t BIG = 2147483647;
    static constexpr std::int32_t SEED = 161803398;

    explicit GameRandom(std::int32_t seed);
    explicit GameRandom(std::span<const std::uint8_t> block) : GameRandom(Pack(block)) {}
    explicit GameRandom(std::int64_t value) : GameRandom(Hash(value)) {}
    explicit GameRandom(TimeSpan span);

    /// One raw sample, in [0, BIG).
    std::int32_t Next();
    /// A number in [0, maxValue).
    std::int32_t Next(std::int32_t maxValue);
    /// A number in [minValue, maxValue). An empty range answers `minValue` and still uses a sample.
    std::int32_t Next(std::int32_t minValue, std::int32_t maxValue);
    /// A fraction in [0, 1).
    double NextDouble();
    /// An exact decimal fraction in [0, 1), counted in units of 10^-26.
    __uint128_t NextDecimal();
    void NextBytes(std::span<std::uint8_t> buffer);

    /// One element of a list or set. A lone element is answered without using a sample.
    template <class Collection>
    decltype(auto) Choose(const Collection& list) {
        auto chosen = list.begin();
        for (auto steps = ChooseIndex(list.size()); steps > 0; --steps) ++chosen;
        return *chosen;
    }

    /// Chooses an element and takes it out.
    template <class Collection>
    auto Pull(Collection& list) {
        auto chosen = list.begin();
        for (auto steps = ChooseIndex(list.size()); steps > 0; --steps) ++chosen;
        auto element = *chosen;
        if constexpr (requires { list.Remove(element); }) {
            list.Remove(element);
        } else {
            list.erase(chosen);
        }
        return element;
    }

    /// Swaps every position in turn with one drawn from the whole list.
    template <class List>
    void Shuffle(List& list) {
        const auto count = static_cast<std::int32_t>(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            using std::swap;
            swap(list[i], list[static_cast<std::size_t>(Next(0, count))]);
        }
    }

    /// The wrapping sum of the block's little-endian 32-bit words; a short last word is padded with zeros.
    static std::int32_t Pack(std::span<const std::uint8_t> block);
    /// The packed MD5 digest of the value's little-endian bytes.
    static std::int32_t Hash(std::int64_t value);

private:
    std::size_t ChooseIndex(std::size_t count);

    std::array<std::int32_t, 56> seedArray_{};  // position 0 is never used
    std::size_t inext_ = 0;
    std::size_t inextp_ = 21;
};

}  // namespace scorvex
