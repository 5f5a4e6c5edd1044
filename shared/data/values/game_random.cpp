/*
 * Expands a 32-bit seed into a table of 55 words and draws replayable samples from it. Each raw
 * sample overwrites one word, so every draw changes what later draws return. Ranges, fractions,
 * bytes and list positions all derive from raw samples, so peers that make the same calls in the
 * same order stay in step.
 */
#include "shared/data/values/game_random.h"

#include <cstdlib>
#include <limits>

#include "base/digest.h"
#include "base/failures.h"
#include "base/numerics.h"

namespace scorvex {
namespace {

constexpr double SampleScale = 1.0 / GameRandom::BIG;

/// Large seeds make the state words overflow, and the sequence depends on their wrapping around.
std::int32_t Fold(std::int32_t difference) { return difference < 0 ? difference + GameRandom::BIG : difference; }

}  // namespace

GameRandom::GameRandom(std::int32_t seed) {
    // The absolute value of the smallest int32 does not fit in an int32, so BIG replaces it. A
    // seed and its negation give the same sequence.
    const auto magnitude = seed == std::numeric_limits<std::int32_t>::min() ? BIG : std::abs(seed);
    auto previous = SEED - magnitude;
    auto current = 1;
    seedArray_[55] = previous;
    for (std::size_t i = 1; i < 55; ++i) {
        // As 21 and 55 share no factor, the steps land on each position from 1 to 54 once: 21, 42,
        // 8 and so on.
        seedArray_[21 * i % 55] = current;
        previous = std::exchange(current, Fold(WrappingSubtract(previous, current)));
    }
    for (int round = 0; round < 4; ++round) {
        for (std::size_t i = 1; i <= 55; ++i) {
            // The update is in place: from i = 25 on, the partner (position 1, then 2) has already
            // changed in this round, so the loop order shapes the sequence.
            seedArray_[i] = Fold(WrappingSubtract(seedArray_[i], seedArray_[1 + (i + 30) % 55]));
        }
    }
}

GameRandom::GameRandom(TimeSpan span) : GameRandom(span.Ticks) {}

std::int32_t GameRandom::Next() {
    inext_ = inext_ % 55 + 1;
    inextp_ = inextp_ % 55 + 1;
    const auto difference = WrappingSubtract(seedArray_[inext_], seedArray_[inextp_]);
    // Lowering BIG to BIG - 1 keeps NextDouble below 1.
    return seedArray_[inext_] = difference == BIG ? BIG - 1 : Fold(difference);
}

std::int32_t GameRandom::Next(std::int32_t maxValue) {
    if (maxValue < 0) throw ArgumentOutOfRangeException("maxValue", "maxValue should be positive.");
    return Next(0, maxValue);
}

std::int32_t GameRandom::Next(std::int32_t minValue, std::int32_t maxValue) {
    if (maxValue < minValue) throw ArgumentOutOfRangeException("minValue");
    const auto span = WrappingSubtract(maxValue, minValue);
    // Next(3, 7) with a fraction of 0.6 gives 3 + trunc(2.4) = 5.
    return WrappingAdd(minValue, TruncateToInt(NextDouble() * static_cast<double>(span)));
}

double GameRandom::NextDouble() { return Next() * SampleScale; }

__uint128_t GameRandom::NextDecimal() {
    constexpr std::uint64_t decimalScale = 46'566'128'752'457'969;  // 1 / BIG to 26 places
    return static_cast<__uint128_t>(Next()) * decimalScale;
}

void GameRandom::NextBytes(std::span<std::uint8_t> buffer) {
    for (auto& byte : buffer) byte = static_cast<std::uint8_t>(Next());
}

std::size_t GameRandom::ChooseIndex(std::size_t count) {
    if (count == 0) throw ArgumentException("Can't choose from empty list.", "list");
    return count == 1 ? 0 : static_cast<std::size_t>(Next(0, static_cast<std::int32_t>(count)));
}

std::int32_t GameRandom::Pack(std::span<const std::uint8_t> block) {
    std::uint32_t sum = 0;
    // Bytes 1, 2, 0, 0, 5 form the words 513 and 5, which sum to 518.
    for (std::size_t i = 0; i < block.size(); ++i) sum += std::uint32_t{block[i]} << (i % 4 * 8);
    return static_cast<std::int32_t>(sum);
}

std::int32_t GameRandom::Hash(std::int64_t value) {
    std::array<std::uint8_t, 8> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(value >> (i * 8));
    return Pack(Md5(bytes));
}

}  // namespace scorvex
