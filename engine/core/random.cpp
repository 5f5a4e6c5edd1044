/*
 * Draws numbers from one generator that the process shares without a lock, seeded by the system's
 * random device on first use.
 */
#include "engine/core/random.h"

#include <random>

namespace scorvex::engine {
namespace {

std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

}  // namespace

std::int32_t RandomInt(std::int32_t min, std::int32_t max) {
    // The distribution includes both ends, hence max - 1: for 0 and 3 it yields 0, 1 or 2.
    return max > min ? std::uniform_int_distribution(min, max - 1)(Generator()) : min;
}

float RandomFloat(float min, float max) {
    return min + (max - min) * std::uniform_real_distribution<float>()(Generator());
}

void SeedRandom(std::uint32_t seed) { Generator().seed(seed); }

}  // namespace scorvex::engine
