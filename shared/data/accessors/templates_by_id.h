#pragma once

#include <string_view>

namespace scorvex {

class GameData;
struct AbilityTemplate;
struct ItemTemplate;
struct StuffTemplate;
struct Tracker;

/// The base of the accessors through which code names a record by a fixed id: `gameData.Stuff().PersonnelMine()`.
/// Every call asks the game data anew, so an id that the loaded data lacks fails when it is used and not before.
template <class Record>
class RecordsById {
public:
    explicit RecordsById(const GameData& gameData) : gameData_(&gameData) {}

protected:
    const Record& Lookup(std::string_view id) const;

private:
    const GameData* gameData_;
};

// clang-format off
#define SCORVEX_ID(id) const auto& id() const { return Lookup(#id); }
// clang-format on

class AbilityTemplatesById final : public RecordsById<AbilityTemplate> {
public:
    using RecordsById::RecordsById;
#include "shared/data/accessors/ability_ids.def"
};

class ItemTemplatesById final : public RecordsById<ItemTemplate> {
public:
    using RecordsById::RecordsById;
#include "shared/data/accessors/item_ids.def"
};

class StuffTemplatesById final : public RecordsById<StuffTemplate> {
public:
    using RecordsById::RecordsById;
    SCORVEX_ID(C4Charge)
    SCORVEX_ID(GasBarrel)
    SCORVEX_ID(PersonnelMine)
    SCORVEX_ID(Springtrap)
};

class TrackerById final : public RecordsById<Tracker> {
public:
    using RecordsById::RecordsById;
    SCORVEX_ID(DefeatTracker)
    SCORVEX_ID(InAppPurchaseSpentCurrency)
    SCORVEX_ID(InAppPurchases)
    SCORVEX_ID(PveLoseSteak)
    SCORVEX_ID(PveVictorySteak)
    SCORVEX_ID(PvpLoseSteak)
    SCORVEX_ID(PvpVictorySteak)
    SCORVEX_ID(RaidsCompleted)
    SCORVEX_ID(RaidsStarted)
    SCORVEX_ID(VictoryTracker)
};

#undef SCORVEX_ID

}  // namespace scorvex
