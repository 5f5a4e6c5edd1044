#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "base/text.h"
#include "base/time_span.h"
#include "shared/data/model/document.h"

namespace scorvex {

/// One stage of the search for an opponent.
struct MatchmakerSearchStage final : Document {
    std::int32_t Id = 0;
    TimeSpan Time;
    std::int32_t Range = 0;
};

/// A band of gang levels that the matchmaker treats alike.
struct MatchmakingGroup final : Document {
    std::int32_t Id = 0;
    std::int32_t MinGangLevel = 0;
    std::int32_t MaxGangLevel = 0;
    std::int32_t LevelOffset = 0;
    TimeSpan BotSpawnTimeout;
};

/// The time limits and search stages of the server's matchmaker.
struct MatchmakingSettings final : Document {
    std::int32_t Id = 0;
    TimeSpan BotSpawnThreshold;
    TimeSpan BotSpawnCooldown;
    TimeSpan AcceptMatchTimeout;
    TimeSpan StartMissionTimeout;
    TimeSpan BattleAcknowledgeTimeout;
    TimeSpan BattleJoinTimeout;
    TimeSpan BattleLoadTimeout;
    ReadOnlyList<MatchmakerSearchStage> SearchStages;
    Text ForcedBotBattles;  ///< Integers separated by commas or blanks.

    /// The ordinals, counted from 1, of a player's matches that are always played against a bot.
    /// A piece of the text that is no integer is a format failure.
    std::set<std::int32_t> GetForcedBotBattles() const;
};

}  // namespace scorvex
