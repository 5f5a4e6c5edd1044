#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/regex.h"
#include "base/text.h"
#include "base/time_span.h"
#include "shared/data/model/document.h"
#include "shared/data/strategy/rewards.h"

namespace scorvex {

/// Limits, prices and text rules of clans.
struct ClanSettings final : Document {
    std::int32_t Id = 0;
    std::int32_t MaxPlaycardsPerRequest = 0;
    TimeSpan PlaycardRequestCooldown;
    TimeSpan PlaycardRequestInitialCooldown;
    ReadOnlyList<Reward> PlaycardDonationReward;
    std::int32_t MaxMembers = 0;
    Embedded<ItemWithQuantity> CreationCost;
    Embedded<ItemWithQuantity> ModificationCost;
    Embedded<ItemWithQuantity> RenameCost;
    Text NameRegex;
    Text DescriptionRegex;
    Text MessageRegex;
    Text MessageOfTheDayRegex;
    Text JoinScoreRequirements;

    // Each pattern is compiled on first use; an absent or malformed one fails every time.
    const Regex& GetNameRegex() const;
    const Regex& GetDescriptionRegex() const;
    const Regex& GetMessageRegex() const;
    const Regex& GetMessageOfTheDayRegex() const;

private:
    mutable std::optional<Regex> nameRegex_;
    mutable std::optional<Regex> descriptionRegex_;
    mutable std::optional<Regex> messageRegex_;
    mutable std::optional<Regex> messageOfTheDayRegex_;
};

/// A place that a clan can call home.
struct ClanLocation final : Document {
    std::string Id;
    LocalizedString Name;
};

}  // namespace scorvex
