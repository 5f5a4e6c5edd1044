/*
 * Supplies the values that game-data conditions ask about the player. The special-offer context
 * copies levels, the game day and purchase facts in its constructor, then passes other questions
 * on to the helpers and the event tracker. The daily-quest context copies just the two levels and
 * asks the player and campaign helpers for the rest. Both keep references to those services, so a
 * context must not outlive them.
 */
#include "shared/world/strategy/requirement_contexts.h"

#include <algorithm>

#include "base/numerics.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/purchases.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

// Shared by both contexts so that their conditions agree on the mission. It follows the order of
// the campaign list and looks at no campaign after the first.
Text LastMissionOfFirstCampaign(const CampaignHelper& campaigns) {
    const auto* first = campaigns.List().FirstOrNull();
    return first ? campaigns.GetCampaign(*first).LastCompletedMissionId : std::nullopt;
}

}  // namespace

SpecialOfferRequirementContext::SpecialOfferRequirementContext(const IServiceProvider& serviceProvider)
    : player_(serviceProvider.Get<PlayerHelper>()),
      campaigns_(serviceProvider.Get<CampaignHelper>()),
      items_(serviceProvider.Get<ItemsHelper>()),
      tracker_(serviceProvider.Get<EventsTracker>()),
      shop_(serviceProvider.Get<ShopHelper>()) {
    const auto& player = player_.GetPlayer();
    const auto now = serviceProvider.Get<GameTime>().Ticks();
    PlayerLevel = player.Level;
    GangLevel = player.GangLevel;
    // Whole days of game time, counted from 0: 2.9 days gives 2.
    GameDay = static_cast<std::int32_t>(now / TimeSpan::TicksPerDay);
    // A time of zero or less means no purchase, and the default of -1 stays in place.
    if (player.LastInAppPurchaseTime > 0) {
        constexpr double daysPerTick = 1.0 / TimeSpan::TicksPerDay;
        const double days = static_cast<double>(now - player.LastInAppPurchaseTime) * daysPerTick;
        // A purchase time later than now is clamped to 0 days, because a negative result could be
        // mistaken for the -1 that means no purchase. 36 hours gives 1.
        DaysSinceLastInAppPurchase = TruncateToInt(std::max(0.0, days));
    }
    if (player.LastInAppPurchaseId) {
        // The last purchase may be unknown to the game data; the amount then stays 0, although the
        // days above can still be set.
        if (const auto* purchase = serviceProvider.Get<GameData>().FindInAppPurchase(player.LastInAppPurchaseId)) {
            InAppPurchaseLastSpentCurrency = static_cast<float>(purchase->ApproximateCost);
        }
    }
}

float SpecialOfferRequirementContext::InAppPurchaseAverageSpentCurrency() const {
    const auto count = InAppPurchasesCount();
    // The count is tested first to avoid dividing by zero. The sum is read as the full 64-bit
    // counter and not through ShortCounter, which narrows it to 32 bits. A sum of 30 over 4
    // purchases gives 7.5.
    return count < 1 ? 0
                     : static_cast<float>(GetCounterValue("InAppPurchaseSpentCurrency")) / static_cast<float>(count);
}

std::int32_t SpecialOfferRequirementContext::Score() const { return player_.Score(); }

Text SpecialOfferRequirementContext::LastCampaignMissionId() const { return LastMissionOfFirstCampaign(campaigns_); }

std::int64_t SpecialOfferRequirementContext::GetAchievementCounterValue(std::string_view achievementId) const {
    return tracker_.GetAchievementCounterValue(achievementId);
}

std::int64_t SpecialOfferRequirementContext::GetDailyQuestCounterValue(std::string_view dailyQuestId) const {
    return tracker_.GetDailyQuestCounterValue(dailyQuestId);
}

std::int64_t SpecialOfferRequirementContext::GetCounterValue(std::string_view trackerId) const {
    return tracker_.GetCounterValue(trackerId);
}

bool SpecialOfferRequirementContext::HasUserMarker(std::string_view markerTicker) const {
    return player_.HasUserMarker(markerTicker);
}

bool SpecialOfferRequirementContext::HasUserMarker(UserMarkerId markerId) const {
    return player_.HasUserMarker(markerId);
}

bool SpecialOfferRequirementContext::IsMissionCompleted(const Text& missionId) const {
    // An absent id counts as not completed, and it has to be tested before it is dereferenced.
    return missionId && campaigns_.IsMissionCompleted(*missionId);
}

std::int32_t SpecialOfferRequirementContext::GetPlaycardLevel(const Text& playcardTemplateId) const {
    for (const auto& entity : items_.ListPlaycards()) {
        const auto& playcard = items_.GetPlaycard(entity);
        // The first playcard with that template decides; later ones are not compared.
        if (playcard.TemplateId == playcardTemplateId) return playcard.Level;
    }
    return 0;
}

bool SpecialOfferRequirementContext::HasPlaycardWithLevel(std::int32_t level) const {
    return items_.ListPlaycards([&](const Entity& entity) { return items_.GetPlaycard(entity).Level == level; }).Any();
}

std::int32_t SpecialOfferRequirementContext::GetMaxPlaycardLevel() const {
    std::int32_t highest = 0;
    for (const auto& entity : items_.ListPlaycards()) highest = std::max(highest, items_.GetPlaycard(entity).Level);
    return highest;
}

bool SpecialOfferRequirementContext::IsSpecialOfferCompleted(const Text& specialOfferId) const {
    const auto& completed = shop_.GetShop().CompletedSpecialOfferIds;
    // False for an absent id and also while the shop has no set of completed offers. Both are
    // optional, so the tests must stay ahead of the lookup.
    return specialOfferId && completed && completed->Contains(*specialOfferId);
}

DailyQuestRequirementContext::DailyQuestRequirementContext(const IServiceProvider& serviceProvider)
    : player_(serviceProvider.Get<PlayerHelper>()), campaigns_(serviceProvider.Get<CampaignHelper>()) {
    PlayerLevel = player_.Level();
    GangLevel = player_.GangLevel();
}

Text DailyQuestRequirementContext::LastCampaignMissionId() const { return LastMissionOfFirstCampaign(campaigns_); }

bool DailyQuestRequirementContext::WithoutSplitTests() const { return player_.SplitTests().empty(); }

bool DailyQuestRequirementContext::HasCompletedMission(const Text& completedMissionId) const {
    return completedMissionId && campaigns_.IsMissionCompleted(*completedMissionId);
}

bool DailyQuestRequirementContext::InSplitTestGroup(const Text& splitTestGroupId) const {
    const auto& tests = player_.SplitTests();
    // Groups are the values of the split-test map, so each entry is compared in turn, whichever
    // test it belongs to.
    return std::any_of(tests.begin(), tests.end(), [&](const auto& test) { return test.second == splitTestGroupId; });
}

bool DailyQuestRequirementContext::NotInSplitTest(std::string_view splitTestId) const {
    // Here the test's own id is the key, so being in whichever group of that test makes this
    // false.
    return !player_.SplitTests().Contains(splitTestId);
}

}  // namespace scorvex
