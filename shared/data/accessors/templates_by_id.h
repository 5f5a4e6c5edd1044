#pragma once

#include <string_view>

// The accessors through which code names a record by a fixed id: `gameData.Stuff().PersonnelMine()`. Every call asks
// the game data anew, so an id that the loaded data lacks fails when it is used and not before.

namespace scorvex {

class GameData;
struct AbilityTemplate;
struct ItemTemplate;
struct StuffTemplate;
struct Tracker;

// clang-format off
#define SCORVEX_ID(id) const auto& id() const { return Lookup(#id); }
// clang-format on

class AbilityTemplatesById {
    const AbilityTemplate& Lookup(std::string_view id) const;
    const GameData* gameData_;

public:
    explicit AbilityTemplatesById(const GameData& gameData) : gameData_(&gameData) {}

#include "shared/data/accessors/ability_ids.def"
};

class ItemTemplatesById {
    const ItemTemplate& Lookup(std::string_view id) const;
    const GameData* gameData_;

public:
    explicit ItemTemplatesById(const GameData& gameData) : gameData_(&gameData) {}

#include "shared/data/accessors/item_ids.def"
};

class StuffTemplatesById {
    const StuffTemplate& Lookup(std::string_view id) const;
    const GameData* gameData_;

public:
    explicit StuffTemplatesById(const GameData& gameData) : gameData_(&gameData) {}

#include "shared/data/accessors/stuff_ids.def"
};

class TrackerById {
    const Tracker& Lookup(std::string_view id) const;
    const GameData* gameData_;

public:
    explicit TrackerById(const GameData& gameData) : gameData_(&gameData) {}

#include "shared/data/accessors/tracker_ids.def"
};

#undef SCORVEX_ID

}  // namespace scorvex
