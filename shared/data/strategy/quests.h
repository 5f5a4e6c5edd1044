#pragma once

#include <cstdint>
#include <string>

#include "base/text.h"
#include "base/time_span.h"
#include "shared/data/formulas/formula_types.h"
#include "shared/data/model/document.h"
#include "shared/data/strategy/rewards.h"

namespace scorvex {

struct LocationGang;

/// A named counter of the player. Its formula answers the change for one tracked event, 0 for none.
struct Tracker final : Document {
    std::string Id;
    TrackerEventHandlerExpression EventHandler;
};

/// A counter definition for analytics; the client only carries it.
struct AnalyticsTracker final : Document {
    std::string Id;
    Text EventName;
    AnalyticsTrackerEventHandlerExpression EventHandler;
    DocumentReference<Tracker> InitialCounter;
    std::int32_t CountToComplete = 0;
    Text Description;
};

/// A long-term goal, counted like a tracker.
struct Achievement final : Document {
    std::string Id;
    LocalizedString Title;
    LocalizedString Description;
    AchievementEventHandlerExpression EventHandler;
    bool UseValueToCount = false;  ///< The formula's result replaces the counter instead of adding to it.
    ReadOnlyList<scorvex::Reward> Reward;
    DocumentReference<Tracker> InitialCounter;  ///< Seeds a counter that holds no value yet.
    std::int32_t CountToComplete = 0;
    std::int32_t IndexNumber = 0;  ///< Place in the list of achievements.
    DocumentReference<LocationGang> LocationGangCompleted;
};

/// A goal for one quest period, counted like a tracker.
struct DailyQuest final : Document {
    std::string Id;
    LocalizedString Title;
    LocalizedString Description;
    DailyQuestEventHandlerExpression EventHandler;
    ReadOnlyList<scorvex::Reward> Reward;
    DocumentReference<Tracker> InitialCounter;  ///< Seeds a counter that holds no value yet.
    std::int32_t CountToComplete = 0;
};

/// Quests that a player receives together: those of the first set, by id, whose condition holds or is absent.
struct DailyQuestSet final : Document {
    std::int32_t Id = 0;
    ReadOnlyList<DailyQuest> Quests;
    DailyQuestSetActivationConditionExpression ActivationCondition;
};

/// A numbered reference to a quest.
struct DailyQuestCircleEntry final : Document {
    std::int32_t Id = 0;
    DocumentReference<scorvex::DailyQuest> DailyQuest;
};

/// When quests renew, and the community links of the quest screen.
struct DailyQuestSettings final : Document {
    std::int32_t Id = 0;
    TimeSpan TimeOnDayUpdate;  ///< Time of day.
    TimeSpan UpdatePeriod;
    Text GroupLikePromoCode;
    Text OpenStorePromoCode;
    Text FaceBookGroup;
    Text VKGroup;
    Text OKGroup;
    Text QuorinGroup;
    Text FacebookPostLink;
    LocalizedString FacebookPostLinkName;
    LocalizedString FacebookPostLinkDescription;
    LocalizedString FacebookPostLinkCaption;
    Text FacebookPostImageLink;
    LocalizedString FacebookPostLinkMediaSource;
};

}  // namespace scorvex
