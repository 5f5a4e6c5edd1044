/*
 * Defines the events that analytics can queue, one small struct for each kind, and the variant
 * that holds one of them. The variant and the AnalyticsEventType enum list the kinds in the same
 * order, because KindOf turns the variant's index straight into the enum value. A new kind
 * therefore needs the same position in both lists, and a handler in AnalyticsHelper::Deliver.
 */
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "base/dictionary.h"
#include "base/enums.h"

/// What the analytics front queues. Soft currency is "Money" and hard currency "RealMoney".
namespace scorvex::AnalyticsEvents {

using Counts = Dictionary<std::string, std::int32_t>;

// clang-format off
struct CompleteAchievement { std::string AchievementTemplateId; };
struct DailyQuestChange { std::int32_t Slot = 0; std::string QuestChangedFrom, QuestChangedTo; };
// Built from a braced list in the order of the members, so swapping the two numbers would compile
// and mix them up.
struct DailyQuestCompleted { std::string QuestId; std::int32_t Money = 0, ActiveQuestCount = 0; };
struct CaseOpened {};
// MoneyCount is soft currency, GoldCount hard currency and DetailsCount weapon parts; the maps
// hold counts by template id.
struct CasinoWheelReward {
    std::int32_t MoneyCount = 0, GoldCount = 0, DetailsCount = 0;
    Counts Items, Playcards, Talants, Cars;
};
struct SoftSpent { std::string ItemId, ItemType; std::int32_t Amount = 0; };
struct SoftReceived { std::string Source; std::int32_t Amount = 0; };
struct HardReceived { std::string Source; std::int32_t Amount = 0; };
struct HardSpent { std::string ItemId, ItemType; std::int32_t Amount = 0; };
struct PlaycardUnlocked { std::string PlaycardTemplateId; };
struct TutorialStep { std::string TutorialStepValue; };
// Revenue and Quantity stay text and are passed on in that form. Id may be the game's id or the
// store's.
struct InAppPurchase { std::string Id, Currency, Revenue, Quantity = "1"; };
struct InAppPurchaseStart { std::string Id; };
struct InAppPurchaseFailed { std::string Id, Reason; };
// Queued after each campaign battle; delivery decides whether it was the first.
struct FirstPvEFinished {};
struct FirstPvpFinished {};
struct LocationUnlocked { std::string LocationTemplateId; };
struct GangLevelUpped { std::int32_t GangLevel = 0; };
struct LevelUp { std::int32_t Level = 0; };
struct PromoBuy { std::string LotToSetId; };
struct PromoBuyStart { std::string LotToSetId; };
struct PromoBuyFailed { std::string LotToSetId; };
struct RaidCompletedAnalyticsEvent { std::string RaidType, LocationId; };
struct RaidStartAnalyticsEvent { std::string RaidType, LocationId; };
// clang-format on

/// In the order of `AnalyticsEventType`.
using AnalyticsEvent =
    std::variant<CompleteAchievement, DailyQuestChange, DailyQuestCompleted, CaseOpened, CasinoWheelReward, SoftSpent,
                 SoftReceived, HardReceived, HardSpent, PlaycardUnlocked, TutorialStep, InAppPurchase,
                 InAppPurchaseStart, InAppPurchaseFailed, FirstPvEFinished, FirstPvpFinished, LocationUnlocked,
                 GangLevelUpped, LevelUp, PromoBuy, PromoBuyStart, PromoBuyFailed, RaidCompletedAnalyticsEvent,
                 RaidStartAnalyticsEvent>;

// One list feeds both the enum and its names, so the two can't drift apart. Some names are shorter
// than their structs, so only the position ties them: InAppPurchase is at index 11 of the variant,
// and so is InApp here.
#define SCORVEX_ANALYTICS_KINDS                                                                                 \
    CompleteAchievement, DailyQuestChange, DailyQuestCompleted, CaseOpened, CasinoWheelReward, SoftSpent,       \
        SoftReceived, HardReceived, HardSpent, PlaycardUnlocked, TutorialStep, InApp, InAppStart, InAppFailed,  \
        FirstPvEFinished, FirstPvpFinished, LocationUnlocked, GangLevelUpped, LevelUp, PromoBuy, PromoBuyStart, \
        PromoBuyFailed, RaidCompleted, RaidStart
enum class AnalyticsEventType : std::int32_t { SCORVEX_ANALYTICS_KINDS };
SCORVEX_ENUM(AnalyticsEventType, SCORVEX_ANALYTICS_KINDS)
#undef SCORVEX_ANALYTICS_KINDS

inline AnalyticsEventType KindOf(const AnalyticsEvent& event) { return static_cast<AnalyticsEventType>(event.index()); }

}  // namespace scorvex::AnalyticsEvents
