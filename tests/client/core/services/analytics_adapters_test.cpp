// What the social app-events, the engine analytics and the attribution adapters hand to their services.

#include <gmock/gmock.h>

#include "base/failures.h"
#include "client/core/services/analytics/analytics_services.h"
#include "client/core/services/analytics/attribution.h"
#include "client/core/services/analytics/engine_analytics_helper.h"
#include "client/core/services/analytics/social_app_events_helper.h"
#include "engine/scene/node.h"
#include "shared/data/format/data_format.h"
#include "shared/data/game_data.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class AnalyticsAdapters : public testing::Test {
protected:
    /// The lines that `call` makes the services write.
    std::vector<std::string> LinesOf(const std::function<void()>& call) {
        // Clears what earlier calls have written, so a test sees only the lines of this call.
        lines_.clear();
        call();
        return std::exchange(lines_, {});
    }

    test::TestEngine engine_;
    std::vector<std::string> lines_;
    // Declared last because it needs both members above: the engine must be current for
    // AddService, and the callback writes into lines_.
    AnalyticsServices& services_ = engine::Engine::Current().AddService<AnalyticsServices>(
        [this](const std::string& line) { lines_.push_back(line); });
};

TEST_F(AnalyticsAdapters, TheSocialNetworkHearsOfMilestonesAndOfAReturnWithinThreeDays) {
    // Turned off first, since a test build would suppress the events expected below.
    services_.IsTestBuild = false;
    auto& social = engine::Node::Create("Startup").AddComponent<SocialAppEventsHelper>();
    const DateTime created = DateTime::Utc(2026, 1, 1);
    struct Case {
        const char* Name;
        std::function<void()> Call;
        std::vector<std::string> Lines;
    };
    // Each case lists the exact lines in their order, and an empty list means that nothing may be
    // sent. Neighbouring raw strings without a comma between them form one line. A return counts
    // by the time since creation: 10 hours give the second launch, 22 hours the second day, while
    // 80 hours lie past three days (72) and -30 hours lie before the creation. The revenue "a lot"
    // cannot be read and is sent as 0, but the purchase is still reported.
    const Case cases[] = {
        {"first promo",
         [&] { social.PromoBuy("promo1"); },
         {R"(["social","event","fb_mobile_add_to_cart",1,{"fb_content":"1","fb_content_id":"promo1",)"
          R"("fb_content_type":"1","fb_currency":"USD"}])",
          R"(["social","event","Purchased Promo 1",null,{}])"}},
        {"another lot", [&] { social.PromoBuy("promo3"); }, {}},
        {"level 2",
         [&] { social.LevelUp(2); },
         {R"(["social","event","fb_mobile_complete_registration",null,{"fb_registration_method":"non"}])",
          R"(["social","event","Level 2",null,{}])"}},
        {"level 4", [&] { social.LevelUp(4); }, {}},
        {"22 hours",
         [&] { social.ReLaunch(created, created.AddHours(22)); },
         {R"(["social","event","fb_mobile_search",null,{"fb_content_type":"1","fb_content":"1","fb_content_id":"1",)"
          R"("fb_search_string":"1","fb_success":1}])",
          R"(["social","event","2 Day Retention",null,{}])"}},
        {"10 hours",
         [&] { social.ReLaunch(created, created.AddHours(10)); },
         {R"(["social","event","fb_mobile_achievement_unlocked",null,{"fb_description":"1"}])",
          R"(["social","event","2 Game Launch",null,{}])"}},
        {"80 hours", [&] { social.ReLaunch(created, created.AddHours(80)); }, {}},
        {"earlier", [&] { social.ReLaunch(created, created.AddHours(-30)); }, {}},
        {"unreadable revenue",
         [&] { social.TrackInAppPurchase("USD", "a lot"); },
         {R"(["social","purchase",0,"USD"])", R"(["social","event","Made Payment",null,{}])",
          R"(["social","event","fb_mobile_content_view",null,{"fb_content":"1","fb_content_id":"1","fb_success":1}])"}},
    };
    // All cases share one component, so a milestone must not depend on those reported before it.
    for (const Case& test : cases) EXPECT_EQ(LinesOf(test.Call), test.Lines) << test.Name;

    // The flag changes after the component was created and must still take effect, so it is read
    // at the time of each call.
    services_.IsTestBuild = true;
    EXPECT_THAT(LinesOf([&] {
                    social.LevelUp(3);
                    social.GangLevelUpped(4);
                    social.SendCustomEvent("Started PVE");
                    social.ActivateApp();
                }),
                ElementsAre(R"(["social","activate"])"))
        << "a test build reports only the activation";
}

TEST_F(AnalyticsAdapters, TheFeedPostIsSharedOnlyWithAbsoluteAddresses) {
    auto& social = engine::Node::Create("Startup").AddComponent<SocialAppEventsHelper>();
    // Builds game data with one DailyQuestSettings record, to which the given members are added.
    // Doubled braces are how fmt writes a single brace. Validation is off because the rest of the
    // game data is not there.
    const auto settings = [](std::string_view members) {
        return GameData(fmt::format(R"({{"Collections": {{"DailyQuestSettings": [{{"Id": 1{}}}]}}}})", members),
                        DataFormat::Json, {.Validate = false});
    };
    const GameData shared = settings(R"(, "FacebookPostLink": "https://example.com/post",
        "FacebookPostImageLink": "https://example.com/post.png")");
    const auto lines = LinesOf([&] { social.SharePressed(shared); });
    // Stops here if nothing was sent, since lines[0] below would read past the end of an empty
    // list.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], testing::StartsWith(R"(["social","share","https://example.com/post",)"));
    EXPECT_THAT(lines[0], testing::HasSubstr("https://example.com/post.png"));

    // The two failures differ: an absent link raises ArgumentNullException, while "post" is
    // present but is no absolute address and raises FormatException.
    EXPECT_THROW(social.SharePressed(settings(R"(, "FacebookPostImageLink": "https://example.com/post.png")")),
                 ArgumentNullException)
        << "a post without a link";
    EXPECT_THROW(social.SharePressed(settings(R"(, "FacebookPostLink": "post", "FacebookPostImageLink": "x.png")")),
                 FormatException)
        << "a relative link";
}

TEST_F(AnalyticsAdapters, TheEngineServiceHearsOfTutorialStepsAndSpinsUnlessTheBuildIsATest) {
    // This helper gets the test flag through its constructor and keeps it, so the silent and the
    // live one can exist side by side.
    EngineAnalyticsHelper test(true);
    EXPECT_THAT(LinesOf([&] { test.SendTutorialStep("step_1", 0); }), IsEmpty());

    EngineAnalyticsHelper live(false);
    // With 0 repeats the event is "Tutorial" and carries no counter. With 2 the name becomes
    // "Tutorial_Repeat" and the counter is added.
    EXPECT_THAT(LinesOf([&] { live.SendTutorialStep("step_1", 0); }),
                ElementsAre(R"(["engine","event","Tutorial",{"tutorial_step":"step_1"}])"));
    EXPECT_THAT(LinesOf([&] { live.SendTutorialStep("step_1", 2); }),
                ElementsAre(R"(["engine","event","Tutorial_Repeat",{"tutorial_step":"step_1",)"
                            R"("tutorial_repeat_attemts":2}])"));

    // The spin kind ends the event name, "free" giving "roulette_spin_free". Money, details and
    // gold are sent in that order, whatever the order of the fields, and each playcard adds a
    // member of its own: "Ivan" with 1 becomes "unit_id_Ivan":1.
    AnalyticsEvents::CasinoWheelReward reward{.MoneyCount = 100, .GoldCount = 2, .DetailsCount = 3};
    reward.Playcards.Set("Ivan", 1);
    EXPECT_THAT(LinesOf([&] { live.SendCasinoWheelReward("free", reward, 7); }),
                ElementsAre(R"(["engine","event","roulette_spin_free",{"userLevel":7,"money":100,"details":3,)"
                            R"("gold":2,"unit_id_Ivan":1}])"));
}

TEST_F(AnalyticsAdapters, TheConversionTextIsReadByMemberAndAnUnreadableOneLeavesEveryTextAbsent) {
    // The unknown member "extra" is ignored and does not make the parse fail.
    const AttributionConversionData partial(R"({"af_status": "Non-organic", "is_first_launch": true, "extra": 3})");
    ASSERT_TRUE(partial.dataParsed);
    EXPECT_EQ(partial.Status, "Non-organic");
    EXPECT_TRUE(partial.IsFirstLaunch);
    // A Text can be absent or empty. After a successful parse these six must be empty, not absent.
    for (const Text* text : {&partial.Message, &partial.MediaSource, &partial.Campaign, &partial.Country,
                             &partial.InstallTime, &partial.ClickTime}) {
        EXPECT_EQ(*text, "") << "a member that the text lacks reads as empty";
    }

    // "[1, 2]" is valid JSON but has no members to read, so it fails just like text that is no
    // JSON.
    for (const char* unreadable : {"not json", "[1, 2]"}) {
        const AttributionConversionData failed(unreadable);
        EXPECT_FALSE(failed.dataParsed) << unreadable;
        // Tests whether the text is absent: an empty but present text would count as true here.
        EXPECT_FALSE(failed.Status) << unreadable;
        EXPECT_FALSE(failed.ClickTime) << unreadable;
        EXPECT_FALSE(failed.IsFirstLaunch) << unreadable;
        EXPECT_EQ(failed.GetHashCode(), 0) << "absent texts and a false flag hash to 0";
    }
    // "{}" parses and leaves every text empty, while "not json" leaves every text absent. Equality
    // has to keep the two apart.
    EXPECT_NE(AttributionConversionData("{}"), AttributionConversionData("not json")) << "empty is not absent";

    const char* text = R"({"af_status": "Organic", "campaign": "spring", "click_time": "2026-01-02 10:00"})";
    // The two objects are built separately, so equality and hash must come from the content. The
    // last comparison has the same status but lacks the campaign and the click time, which is
    // enough to differ.
    EXPECT_EQ(AttributionConversionData(text), AttributionConversionData(text));
    EXPECT_EQ(AttributionConversionData(text).GetHashCode(), AttributionConversionData(text).GetHashCode());
    EXPECT_NE(AttributionConversionData(text), AttributionConversionData(R"({"af_status": "Organic"})"));
}

TEST_F(AnalyticsAdapters, APurchaseReachesTheAttributionServiceAsThreeEvents) {
    // One call gives three events in a fixed order. Price and quantity are passed on as the texts
    // they came as: "4.99" is neither parsed nor multiplied by "2". Only the first event carries
    // the quantity, and the other two repeat revenue and currency under fixed content ids.
    EXPECT_THAT(
        LinesOf([] { AttributionHelper::Instance().TrackInAppPurchase("EUR", "4.99", "2"); }),
        ElementsAre(
            R"(["attribution","event","af_purchase",{"af_currency":"EUR","af_revenue":"4.99","af_quantity":"2"}])",
            R"(["attribution","event","af_purchase",{"af_content_id":"purchace","af_content_type":"money",)"
            R"("af_revenue":"4.99","af_currency":"EUR"}])",
            R"(["attribution","event","customEvent",{"af_content_id":"123","af_content_type":"g",)"
            R"("af_revenue":"4.99","af_currency":"EUR"}])"));
}

}  // namespace
}  // namespace scorvex
