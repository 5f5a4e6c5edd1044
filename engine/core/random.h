#pragma once

#include <cstdint>

// Chance for looks and sounds. Game rules never draw from here.
namespace scorvex::engine {

/// A whole number from `min` up to but excluding `max`; `min` for an empty range.
std::int32_t RandomInt(std::int32_t min, std::int32_t max);
float RandomFloat(float min = 0, float max = 1);
void SeedRandom(std::uint32_t seed);

}  // namespace scorvex::engine
