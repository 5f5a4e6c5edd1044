#pragma once

#include "base/value.h"

namespace scorvex::test {

/// A valid game-data document that sets every field of every schema, with texts in all languages. At a scale of 1 it
/// has the size and the proportions of a live game, some 14,000 records; at 0, one root record of each schema.
Value GenerateGameData(int scale);

}  // namespace scorvex::test
