/*
 * Tells the expression type registry which types, properties and methods a strategy formula can
 * use. Each entry ties a name, as a formula writes it, to a C++ member, and a method also lists
 * the names of its parameters. `RegisterStrategyFormulaTypes` is the one entry point and calls the
 * two local functions for the requirement contexts.
 */
#include "shared/world/strategy/strategy_formulas.h"

#include "expression/type_registry.h"
#include "shared/data/formulas/profile_selector_info.h"
#include "shared/world/strategy/requirement_contexts.h"
#include "shared/world/strategy/strategy_components.h"

namespace scorvex {
namespace {

// Exposes the state that conditions of special offers can ask about: levels, streaks, purchases,
// counters, markers, missions and playcards.
void RegisterOfferContext(expression::TypeRegistry& types) {
    using Context = SpecialOfferRequirementContext;
    // The quoted names are what formulas refer to, so they must stay as spelled, `PvpLoseSteak`
    // included, even if a C++ member is renamed. `HasUserMarker` is registered twice, once for a
    // ticker and once for a `UserMarkerId`. Each goes through a lambda whose parameter type
    // selects the overload, since a bare member pointer would not say which one is meant.
    types.Add<Context>("SpecialOfferRequirementContext")
        .Property("PlayerLevel", &Context::PlayerLevel)
        .Property("PvpLoseSteak", &Context::PvpLoseSteak)
        .Property("PveLoseSteak", &Context::PveLoseSteak)
        .Property("PvpVictorySteak", &Context::PvpVictorySteak)
        .Property("PveVictorySteak", &Context::PveVictorySteak)
        .Property("InAppPurchaseSpentCurrency", &Context::InAppPurchaseSpentCurrency)
        .Property("InAppPurchasesCount", &Context::InAppPurchasesCount)
        .Property("HasInAppPurchases", &Context::HasInAppPurchases)
        .Property("InAppPurchaseAverageSpentCurrency", &Context::InAppPurchaseAverageSpentCurrency)
        .Property("InAppPurchaseLastSpentCurrency", &Context::InAppPurchaseLastSpentCurrency)
        .Property("DaysSinceLastInAppPurchase", &Context::DaysSinceLastInAppPurchase)
        .Property("Score", &Context::Score)
        .Property("LastCampaignMissionId", &Context::LastCampaignMissionId)
        .Property("GameDay", &Context::GameDay)
        .Property("GangLevel", &Context::GangLevel)
        .Method("GetAchievementCounterValue", &Context::GetAchievementCounterValue, {"achievementId"})
        .Method("GetDailyQuestCounterValue", &Context::GetDailyQuestCounterValue, {"dailyQuestId"})
        .Method("GetCounterValue", &Context::GetCounterValue, {"trackerId"})
        .Method("HasUserMarker",
                [](const Context& self, std::string_view ticker) { return self.HasUserMarker(ticker); },
                {"markerTicker"})
        .Method("HasUserMarker", [](const Context& self, UserMarkerId id) { return self.HasUserMarker(id); },
                {"markerId"})
        .Method("IsMissionCompleted", &Context::IsMissionCompleted, {"missionId"})
        .Method("GetPlaycardLevel", &Context::GetPlaycardLevel, {"playcardTemplateId"})
        .Method("HasPlaycardWithLevel", &Context::HasPlaycardWithLevel, {"level"})
        .Method("GetMaxPlaycardLevel", &Context::GetMaxPlaycardLevel)
        .Method("IsSpecialOfferCompleted", &Context::IsSpecialOfferCompleted, {"specialOfferId"});
}

void RegisterQuestContext(expression::TypeRegistry& types) {
    using Context = DailyQuestRequirementContext;
    // The names differ from those of the offer context, so a formula cannot simply move between
    // them: offers ask `IsMissionCompleted`, quests ask `HasCompletedMission`. Split tests are
    // registered only here, counters and user markers only there.
    types.Add<Context>("DailyQuestRequirementContext")
        .Property("PlayerLevel", &Context::PlayerLevel)
        .Property("GangLevel", &Context::GangLevel)
        .Property("LastCampaignMissionId", &Context::LastCampaignMissionId)
        .Property("WithoutSplitTests", &Context::WithoutSplitTests)
        .Method("HasCompletedMission", &Context::HasCompletedMission, {"completedMissionId"})
        .Method("InSplitTestGroup", &Context::InSplitTestGroup, {"splitTestGroupId"})
        .Method("NotInSplitTest", &Context::NotInSplitTest, {"splitTestId"});
}

}  // namespace

void RegisterStrategyFormulaTypes(expression::TypeRegistry& types) {
    // Stands before the offer context, whose second `HasUserMarker` takes this type as its
    // argument.
    types.Add<UserMarkerId>();
    // Added without a name, like its two neighbours; the types with properties or methods are
    // given one.
    types.Add<RouletteRollType>();
    types.Add<MissionCompletionStatus>();
    RegisterOfferContext(types);
    RegisterQuestContext(types);
    // Only the two showcases are opened to formulas; another member would need its own entry here.
    types.Add<ProfileSelectorInfo>("ProfileSelectorInfo")
        .Property("ShowcaseCars", &ProfileSelectorInfo::ShowcaseCars)
        .Property("ShowcasePlaycards", &ProfileSelectorInfo::ShowcasePlaycards);
}

}  // namespace scorvex
