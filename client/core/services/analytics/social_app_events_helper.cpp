/*
 * Reports activations, purchases and a few milestones to the social network, and posts the game's
 * link. Most reports consist of a standard event with an `fb_` name, sent straight to the service,
 * and a readable custom event that goes through `SendCustomEvent`. The event methods first ask
 * `IsGated`, which stops them in a test build and off mobile devices. Where no case matches, the
 * custom name stays empty and nothing reaches the service. The component keeps no state of its
 * own, so a method that is called twice reports twice.
 */
#include "client/core/services/analytics/social_app_events_helper.h"

#include "base/failures.h"
#include "base/number_text.h"
#include "base/text.h"
#include "client/core/platform.h"
#include "client/core/services/analytics/analytics_services.h"
#include "client/net/http/uri.h"
#include "client/net/logging/game_log.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/quests.h"

namespace scorvex {
namespace {

ISocialAppEventsService& Service() { return *AnalyticsServices::Current().Social; }

bool IsTestBuild() { return AnalyticsServices::Current().IsTestBuild; }

bool IsGated() { return IsTestBuild() || !Platform::IsMobileDevice; }

// Throws for a null text and for an address that is not absolute, so `SharePressed` fails before
// anything is posted.
std::string AbsoluteUri(const Text& text) {
    RequireNotNull(text, "uriString");
    const Uri uri(*text);
    if (!uri.IsAbsolute()) throw FormatException("Invalid URI: '" + *text + "' is not absolute.");
    return uri.ToString();
}

}  // namespace

SocialAppEventsHelper* SocialAppEventsHelper::Instance() { return AnalyticsServices::Current().SocialHelper.Get(); }

void SocialAppEventsHelper::OnCreated() {
    if (Instance()) {
        Destroy();
    } else {
        AnalyticsServices::Current().SocialHelper = this;
    }
    ActivateApp();
}

void SocialAppEventsHelper::OnPause(bool paused) {
    // Coming back from a pause counts as an activation too; the pause itself is not reported.
    if (!paused) ActivateApp();
}

void SocialAppEventsHelper::ActivateApp() {
    // The first activation may have to wait for the service, so it is then sent from the callback
    // of `Init`. That callback captures nothing and looks the service up again, so it does not
    // depend on this component still being there.
    if (Service().IsInitialized()) {
        Service().ActivateApp();
    } else {
        Service().Init([] { Service().ActivateApp(); });
    }
}

void SocialAppEventsHelper::SendCustomEvent(const std::string& eventName) {
    // Tests only the build and not the device, so a direct call also sends on a desktop. The
    // methods below add that condition through `IsGated`.
    if (IsTestBuild()) return;
    GameLogManager::Default().GetLogger<SocialAppEventsHelper>(LogGroup::Social).Info("Sending event " + eventName);
    if (!eventName.empty()) Service().LogAppEvent(eventName, {}, {});
}

void SocialAppEventsHelper::PromoBuy(const std::string& lotId) {
    if (IsGated()) return;
    ValueMap parameters{{"fb_content", "1"}, {"fb_content_id", lotId}, {"fb_content_type", "1"}};
    std::string name;
    // The two known lots extend the same three basic parameters in different ways. Another lot,
    // say "promo3", sends no event at all and only leaves a line in the log.
    if (lotId == "promo1") {
        parameters.Add("fb_currency", "USD");
        Service().LogAppEvent("fb_mobile_add_to_cart", 1.f, parameters);
        name = "Purchased Promo 1";
    } else if (lotId == "promo2") {
        parameters.Add("fb_num_items", 1);
        parameters.Add("fb_payment_info_available", 0);
        parameters.Add("fb_currency", "USD");
        Service().LogAppEvent("fb_mobile_initiated_checkout", 1.f, parameters);
        name = "Purchased Promo 2";
    }
    SendCustomEvent(name);
}

void SocialAppEventsHelper::LevelUp(int level) {
    if (IsGated()) return;
    std::string name;
    // The level is compared exactly: 2 and 3 have their events, while a call with 4 sends nothing.
    // A player who jumps from 1 to 3 is reported for level 3 only, if the caller passes just the
    // level reached.
    if (level == 3) {
        Service().LogAppEvent("fb_mobile_level_achieved", {}, {{"fb_level", 3}});
        name = "Level 3";
    } else if (level == 2) {
        Service().LogAppEvent("fb_mobile_complete_registration", {}, {{"fb_registration_method", "non"}});
        name = "Level 2";
    }
    SendCustomEvent(name);
}

void SocialAppEventsHelper::GangLevelUpped(int gangLevel) {
    // The number is part of the name, so gang level 5 is the event "GangLevel 5" and each level is
    // counted apart.
    if (!IsGated()) SendCustomEvent("GangLevel " + std::to_string(gangLevel));
}

void SocialAppEventsHelper::LocationUnlocked(const std::string& locationTemplateId) {
    // `SendCustomEvent` takes no parameters, so the location has to travel in the name.
    if (!IsGated()) SendCustomEvent("LocationUnlocked " + locationTemplateId);
}

void SocialAppEventsHelper::FirstPvpFinished() {
    if (IsGated()) return;
    Service().LogAppEvent(Platform::IsAndroidDevice ? "FBSDKAppEventNameActivatedApp" : "EVENT_NAME_ACTIVATED_APP", {},
                          {});
    SendCustomEvent("Started PVP");
}

void SocialAppEventsHelper::FirstPvEFinished() {
    if (IsGated()) return;
    Service().LogAppEvent(
        "fb_mobile_content_view", 1.f,
        {{"fb_content_type", "1"}, {"fb_content", "1"}, {"fb_content_id", "PVE"}, {"fb_currency", "USD"}});
    SendCustomEvent("Started PVE");
}

void SocialAppEventsHelper::TrackInAppPurchase(const std::string& currency, const std::string& revenue) {
    if (IsGated()) return;
    // A revenue text that is not a number counts as 0, so the purchase is still logged with its
    // currency.
    Service().LogPurchase(TryParseNumber<float>(revenue).value_or(0.f), currency);
    // Adds the milestone, so one purchase makes three calls to the service: the purchase, "Made
    // Payment" and a standard event.
    MadePurchase();
}

// Shares its standard event with `FirstPvEFinished`. The parameters tell them apart:
// `fb_content_id` is "1" here and "PVE" there.
void SocialAppEventsHelper::MadePurchase() { SendMilestone("Made Payment", "fb_mobile_content_view"); }

void SocialAppEventsHelper::FinishedTutorial() { SendMilestone("Tutorial Complete", "fb_mobile_tutorial_completion"); }

void SocialAppEventsHelper::SendMilestone(const char* customEvent, const char* standardEvent) {
    if (IsGated()) return;
    SendCustomEvent(customEvent);
    Service().LogAppEvent(standardEvent, {}, {{"fb_content", "1"}, {"fb_content_id", "1"}, {"fb_success", 1}});
}

void SocialAppEventsHelper::ReLaunch(DateTime created, DateTime current) {
    if (IsGated()) return;
    const double hours = (current - created).TotalHours();
    std::string name;
    // The two ranges overlap between 20 and 24 hours, and the order of the tests decides. At 22
    // hours the player counts as "2 Day Retention", at 10 hours as "2 Game Launch", and at 4 or 80
    // hours nothing is sent. Swapping the branches would move the overlap to the other event.
    if (hours >= 20 && hours <= 72) {
        Service().LogAppEvent("fb_mobile_search", {},
                              {{"fb_content_type", "1"},
                               {"fb_content", "1"},
                               {"fb_content_id", "1"},
                               {"fb_search_string", "1"},
                               {"fb_success", 1}});
        name = "2 Day Retention";
    } else if (hours >= 6 && hours <= 24) {
        Service().LogAppEvent("fb_mobile_achievement_unlocked", {}, {{"fb_description", "1"}});
        name = "2 Game Launch";
    }
    SendCustomEvent(name);
}

void SocialAppEventsHelper::SharePressed(const GameData& gameData) {
    const DailyQuestSettings& settings = gameData.DailyQuestSettings();
    // Only the two addresses are validated here; the other texts are handed on without a check of
    // their form.
    Service().Share({.Link = AbsoluteUri(settings.FacebookPostLink),
                     .LinkName = settings.FacebookPostLinkName.Value(),
                     .LinkCaption = settings.FacebookPostLinkCaption.Value(),
                     .LinkDescription = settings.FacebookPostLinkDescription.Value(),
                     .Picture = AbsoluteUri(settings.FacebookPostImageLink),
                     .MediaSource = settings.FacebookPostLinkMediaSource.Value()});
}

}  // namespace scorvex
