#pragma once

#include "shared/data/model/document.h"

namespace scorvex {

class GameData;
struct WeaponTemplate;

/// Checks the rules that tie records to one another, which no record can check as it is read. The first broken rule is
/// an `InvalidOperationException`. Answers the weapons of all playcards, which it gathers on the way.
ReadOnlyList<WeaponTemplate> ValidateGameData(const GameData& gameData);

}  // namespace scorvex
