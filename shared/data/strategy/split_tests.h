#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/text.h"
#include "shared/data/formulas/formula_types.h"
#include "shared/data/model/document.h"
#include "shared/data/strategy/buffs.h"
#include "shared/data/strategy/strategy_enums.h"

namespace scorvex {

class GameData;

/// One group of a split test, with the buffs that its members hold.
struct SplitTestGroup final : Document {
    std::string Id;
    ReadOnlyList<Buff> Buffs;
};

/// An experiment that gives groups of players different buffs. It runs by the device clock, not by game time.
struct SplitTest final : Document {
    std::string Id;
    SplitTestEntryConditionExpression EntryCondition;
    std::int32_t GroupSize = 0;
    DateTime StartDate;
    std::optional<DateTime> EndDate;
    bool ForceEnd = false;
    ReadOnlyList<SplitTestGroup> Groups;

    /// From `StartDate` up to but excluding `EndDate`, unless it was ended by force.
    bool IsActive() const;
    bool IsEnded() const;

    /// A test that the game data no longer holds counts as ended.
    static bool TestIsEnded(const GameData& gameData, const std::string& testId);
    static std::vector<const SplitTest*> GetActiveSplitTests(const GameData& gameData);
    static std::vector<const SplitTest*> GetEndedSplitTests(const GameData& gameData);
};

/// A flag that a player can carry, with the text by which conditions ask for it.
struct UserMarker final : Document {
    UserMarkerId Id{};
    Text Ticker;
};

/// A segment of players.
struct UserGroup final : Document {
    std::int32_t Id = 0;
    Text Name;
    UserGroupEntryConditionExpression EntryCondition;
    ReferenceList<UserMarker> Markers;
};

}  // namespace scorvex
