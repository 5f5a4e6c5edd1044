#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "base/dictionary.h"
#include "base/hash_set.h"
#include "base/shared.h"
#include "base/text.h"

namespace scorvex {

struct CarComponent;
namespace strategy {
struct PlaycardComponent;
}

/// A player's profile as the selector of a bot set-up sees it.
struct ProfileSelectorInfo {
    Text Id;
    Text Name;
    Text ClanId;
    Text ClanName;
    std::int32_t Level = 0;
    float LevelProgress = 0;
    std::int32_t Score = 0;
    std::int32_t Money = 0;
    std::int32_t RealMoney = 0;
    std::int32_t Victories = 0;
    std::int32_t Defeats = 0;
    std::int32_t GiftedCards = 0;
    /// When each achievement was completed, by its id.
    Shared<Dictionary<std::string, DateTime>> Achievements;
    std::optional<DateTime> PremiumExpirationDate;
    Shared<HashSet<std::string>> UnlockedPlaycardTemplateIds;
    // Formulas reach these two once the world, which defines their elements, has registered them.
    SharedList<Shared<CarComponent>> ShowcaseCars;
    SharedList<Shared<strategy::PlaycardComponent>> ShowcasePlaycards;
    Text League;
    Text Season;
    std::int32_t GangLevel = 0;
    std::int32_t SquadLevel = 0;
    Text LastMissionId;
};

}  // namespace scorvex
