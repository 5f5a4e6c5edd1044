// The tournament screen.

#include "shared/data/strategy/tournaments.h"

#include <gmock/gmock.h>

#include "client/core/accounts/account_info.h"
#include "client/core/loading/game_data_loader.h"
#include "client/core/session/connection_service.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/screen_events.h"
#include "client/screens/tournaments/tournaments_canvas.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/helpers/reward_helper.h"
#include "client/ui/helpers/tournament_helper.h"
#include "client/ui/resources/icons.h"
#include "client/ui/resources/language_helper.h"
#include "client/ui/resources/resources.h"
#include "engine/ui/box.h"
#include "engine/ui/graphic.h"
#include "shared/data/game_data.h"
#include "shared/data/model/icon.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/cases.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/rewards.h"
#include "shared/data/strategy/shop.h"
#include "tests/client/ui/training_fixture.h"
#include "tests/support/client/game.h"

namespace scorvex::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Runs the tournament screen on the fixture's engine with a clock that the test sets, so the time
// handed to Open decides which moment of the season is seen.
class TournamentsTest : public TrainingFixture {
protected:
    TournamentsTest() {
        Core().ConnectionService.AccountInfo = std::make_shared<AccountInfo>();
        Core().ConnectionService.AccountInfo->Id = "me";
    }
    // The time is set before the move, so the screen is first filled for that moment, and Settle
    // lets it come to rest before the checks.
    void Open(std::string_view serverTime) {
        Core().ConnectionService.ServerTime = DateTime::Parse(serverTime);
        Machine().MoveToUiTournamentState();
        Settle();
    }
    UiTournamentsCanvas& Screen() const { return *Canvases().FindCanvas<UiTournamentsCanvas>(); }
    bool Shown(std::string_view path) const { return Ui.TryFind(path) != nullptr; }
    // Fetched anew at each use, since the texts follow the current language; a test that needs the
    // earlier wording has to copy it before the switch.
    auto Strings() const { return Player.Data->LocalizationStrings(); }
};

TEST_F(TournamentsTest, ARunningRoundCountsDownAndAsksThePlayerToJoinAGroup) {
    // Noon on 3 October plus 107 hours, or 4 days and 11 hours, gives 23:00 on 7 October, the end
    // of a round that began at midnight on 1 October.
    Open("2026-10-03T12:00:00");
    EXPECT_FALSE(Shown("Round/Closed"));
    EXPECT_EQ(TextAt("Round/Timer/Value"), "107:00:00") << "the first round ends after 6 days 23 hours";
    EXPECT_FALSE(Shown("Rating/List"));
    EXPECT_EQ(TextAt("Rating/Message/Text"), Strings().TournamentNotInGroupText());
    EXPECT_EQ(TextAt("Round/Progress/Label"), "0/50");
    EXPECT_TRUE(Shown("Shop/Timer/Value"));
    // 2147 hours are 89 days and 11 hours, so with the 59 minutes the count ends at 23:59 on 31
    // December.
    EXPECT_EQ(TextAt("Shop/Timer/Value"), "2147:59:00") << "the shop closes at the end of the season's last day, "
                                                           "counted in whole hours";

    std::vector<std::string> lots;
    for (const auto* lot : Screen().BankLots()) lots.push_back(lot->Id);
    // Stops the test if it fails: with three lots or fewer the slots would prove nothing about
    // which lots are chosen, and front() below needs a lot to return.
    ASSERT_GT(lots.size(), 3u) << "the shop has more lots than the screen has slots";
    EXPECT_EQ(std::ranges::count(lots, std::string("TournamentPass")), 0);
    for (const auto* slot : {"Shop/Lots/Lot1", "Shop/Lots/Lot2", "Shop/Lots/Lot3"}) EXPECT_TRUE(Shown(slot)) << slot;
    EXPECT_EQ(TextAt("Shop/Lots/Lot1/Price/Value"), "60");
    EXPECT_EQ(TextAt("Shop/Lots/Lot3/Price/Value"), "220") << "the first three, in the shop's order";
    const Icon& lotIcon = *Screen().BankLots().front()->Item->IconSet->Small;
    EXPECT_EQ(Ui.Find("Shop/Lots/Lot1/Icon").GetComponent<engine::Image>()->Picture, UiIconHelper::Load(lotIcon));
    // Asked after the Load in the line above, so neither the screen nor that call may have left
    // the picture in the cache.
    EXPECT_FALSE(UiResourcesHelper::IsCached(OrEmpty(lotIcon.Path))) << "the lots' pictures are not kept";

    // Two languages in three sizes give six pictures. The canvases are told of the new language by
    // hand and get a pass to write their texts; each size then gets three steps to lay itself out
    // before the labels are measured.
    for (const char* language : {"en-US", "ru-RU"}) {
        Core().UiService.UiHelper<LanguageHelper>().SetCurrentLanguage(language, true);
        Core().GameDataLoader->GameData->SetLanguage(language);
        for (auto* canvas : Canvases().Canvases()) canvas->OnLanguageChanged();
        Pass(1);
        for (const auto& [width, height] : {std::pair(1280, 720), std::pair(1920, 1080), std::pair(1024, 768)}) {
            Ui.Resize(width, height);
            Ui.Step(3);
            Ui.Screenshot(Format("tournaments-{0}-{1}x{2}", language, width, height));
            EXPECT_THAT(Ui.CutLabels(), IsEmpty()) << language << " " << width << "x" << height;
        }
    }
}

TEST_F(TournamentsTest, BetweenRoundsTheResultsAreCountedAndAfterTheEndOnlyTheNoticeStays) {
    // Half an hour after the round's end at 23:00 and half an hour before midnight, which is why
    // the timer reads 0:30:00.
    Open("2026-10-07T23:30:00");
    EXPECT_EQ(TextAt("Rating/Message/Text"), Strings().TournamentInHaltingState());
    EXPECT_EQ(TextAt("Round/Timer/Value"), "0:30:00");
    Ui.Screenshot("tournaments-halt");
    // A change of language rewrites the message at once, not at the next second.
    const std::string english = Strings().TournamentInHaltingState();
    Core().UiService.UiHelper<LanguageHelper>().SetCurrentLanguage("ru-RU", false);
    Screen().OnLanguageChanged();
    EXPECT_EQ(TextAt("Rating/Message/Text"), Strings().TournamentInHaltingState());
    // Guards the check above: were the two translations alike, a message that was never rewritten
    // would pass it.
    EXPECT_NE(Strings().TournamentInHaltingState(), english);
    Core().UiService.UiHelper<LanguageHelper>().SetCurrentLanguage("en-US", false);

    // Only the clock moves, on a screen that is already open, so the screen has to notice the
    // season's end within the pass.
    Core().ConnectionService.ServerTime = DateTime::Parse("2040-01-01T00:00:00");
    Pass(1);
    // The message that the halt left stays, and follows the language too.
    Core().UiService.UiHelper<LanguageHelper>().SetCurrentLanguage("ru-RU", false);
    Screen().OnLanguageChanged();
    EXPECT_EQ(Ui.Find("Rating/Message/Text").GetComponent<engine::Label>()->Text, Strings().TournamentInHaltingState());
    Core().UiService.UiHelper<LanguageHelper>().SetCurrentLanguage("en-US", false);
    Screen().OnLanguageChanged();
    EXPECT_TRUE(Shown("Round/Closed"));
    EXPECT_EQ(TextAt("Round/Closed/Text"), Strings().TournamentFinished());
    EXPECT_FALSE(Shown("Round/Closed/Collect"));
    EXPECT_FALSE(Shown("Round/Progress"));
    EXPECT_FALSE(Shown("Round/Timer"));
    EXPECT_FALSE(Shown("Shop"));
    Ui.Screenshot("tournaments-none");
}

TEST_F(TournamentsTest, WithNoCarInItsPlaceTheGuaranteedRewardShowsTheCaseThatItGives) {
    // An override reward would take the case's place, as the next test arranges, so the comparison
    // with the case's icon needs this list empty.
    ASSERT_TRUE(Player.Data->TournamentSettings().OverrideRewards.empty()) << "the game's own data";
    Open("2026-10-03T12:00:00");
    const auto& tournamentCase = *Player.Data->TournamentSettings().TournamentCase->Item;
    const auto& shown = Ui.Find("UiTournamentsCanvas/Round/Case/Icon").GetComponent<engine::Image>()->Picture;
    // Needed beside the next check: if the case's own icon failed to load, both sides could hold
    // the missing picture and still be equal.
    EXPECT_NE(shown, UiResourcesHelper::InvalidImage()) << "no missing picture where the case stands";
    EXPECT_EQ(shown, UiIconHelper::Load(*tournamentCase.IconSet->Big));
    EXPECT_THAT(TakeErrors(), IsEmpty());
}

TEST_F(TournamentsTest, AGuaranteedCarThatTheDataLeavesWithoutItsBigPictureShowsABlankOne) {
    // A car in the case's place, as the data may set; its big picture left out.
    const GameData& data = *Player.Data;
    const CarTemplate& van = data.GetCarTemplate("Van");
    // Must be declared before altered: the reward list holds its address, and locals are destroyed
    // in reverse order, so the list is restored while the prize still exists.
    ItemWithQuantity prize;
    prize.Item = van.Item.Get();
    prize.Quantity = 1;
    // Put back at the end, since the game data is shared by the tests.
    struct Altered {
        ReadOnlyList<ItemWithQuantity>& Rewards;
        Embedded<Icon>& Big;
        // The copies are taken from the references bound just above while altered is being built,
        // before either field is changed. Members are initialised in the order they are declared,
        // so the references have to stay first.
        const ReadOnlyList<ItemWithQuantity> KeptRewards = Rewards;
        const Embedded<Icon> KeptBig = Big;
        // Runs also when something in the test body throws, so the next test finds the data as it
        // was.
        ~Altered() {
            Big = KeptBig;
            Rewards = KeptRewards;
        }
    } altered{const_cast<ReadOnlyList<ItemWithQuantity>&>(data.TournamentSettings().OverrideRewards),
              const_cast<Embedded<Icon>&>(van.IconSet->Big)};
    altered.Rewards = {&prize};
    altered.Big = {};

    Open("2026-10-03T12:00:00");
    EXPECT_EQ(Ui.Find("UiTournamentsCanvas/Round/Case/Icon").GetComponent<engine::Image>()->Picture,
              UiResourcesHelper::TransparentSprite());
    EXPECT_THAT(TakeErrors(), IsEmpty());
}

TEST_F(TournamentsTest, AWaitingPrizeTakesThePlaceOfTheRound) {
    api::PendingRewardInfo prize;
    prize.Id = "p1";
    prize.Origin = ItemOrigin::Tournament;
    // Nine and a half days after the time given to Open, so the prize has not expired when the
    // screen shows it.
    prize.ExpirationTime = DateTime::Parse("2026-10-20T00:00:00");
    Core().UiService.UiHelper<RewardHelper>().PendingRewards.push_back(prize);
    Open("2026-10-10T12:00:00");
    EXPECT_TRUE(Shown("Round/Closed"));
    EXPECT_EQ(TextAt("Round/Closed/Text"), Strings().TournamentReceivePendingReward());
    EXPECT_TRUE(Shown("Round/Closed/Collect"));
    EXPECT_FALSE(Shown("Round/Progress"));
    // On this date the shop's own count would still be running, as it ends on 31 December, so it
    // is the prize that hides it.
    EXPECT_FALSE(Shown("Shop"));
    // The notice lies inside the round's panel: the panel's border runs unbroken along its top, over the notice and
    // beyond it. The screen counts up from its foot.
    const engine::Rect panel = engine::Box::Of(Ui.Find("Round")).ScreenArea();
    const engine::Rect notice = engine::Box::Of(Ui.Find("Round/Closed")).ScreenArea();
    const auto frame = Ui.Capture();
    const float top = panel.Max.Y - 1;
    EXPECT_EQ(PixelAt(*frame, {notice.Center().X, top}), PixelAt(*frame, {panel.Max.X - 60, top}));
    Ui.Screenshot("tournaments-prize");
}

/// The whole client beside the local game server, at the hub of a new player, who has no prize waiting there.
class TournamentPrizeClaimTest : public testing::Test {
protected:
    void SetUp() override {
        game.WaitPace = 4;  // nobody presses while the client waits, so game time may pass four frames at once
        // A skip in SetUp keeps the test body from running too, so the tests may count on having
        // reached the hub.
        if (const auto missing = game.MissingScenes([&] { game.Play(); })) GTEST_SKIP() << *missing;
    }
    // Hands out the helper's own list and not a copy, so what Hold writes is what the helper
    // holds, and a refresh shows in later reads.
    std::vector<api::PendingRewardInfo>& Waiting() const {
        return game.Core().UiService.UiHelper<RewardHelper>().PendingRewards;
    }
    // Replaces whatever was waiting with a single prize, in the client's list alone. std::nullopt
    // gives a prize without an id, which is not the same as an empty id.
    void Hold(Text id) const {
        Waiting() = {api::PendingRewardInfo{.Id = std::move(id), .Origin = ItemOrigin::Tournament}};
    }
    TournamentHelper& Tournaments() const { return game.Core().UiService.UiHelper<TournamentHelper>(); }

    Game game;
};

TEST_F(TournamentPrizeClaimTest, APrizeWithAnIdIsAskedForAndOneWithoutIsRefusedBeforeAnythingIsSent) {
    // An answered claim has the list asked for again; the server knows neither prize, so nothing waits after it.
    int refreshes = 0;
    engine::Owner listener;
    MessageBroker::Ui.Receive<UiPendingRewardReceivedEvent>().Subscribe(listener, [&](const auto&) { ++refreshes; });
    for (const char* id : {"unknown", ""}) {
        Hold(id);
        // Read before the claim is made, so the wait below ends on a refresh that follows this
        // claim and not on one already counted.
        const int before = refreshes;
        Tournaments().ClaimReward();
        game.WaitUntil(Format("the answer to the claim of \"{0}\"", id), [&] { return refreshes > before; }, 10);
        EXPECT_THAT(Waiting(), IsEmpty()) << id;
    }

    Hold(std::nullopt);
    EXPECT_THAT([&] { Tournaments().ClaimReward(); },
                testing::ThrowsMessage<ArgumentNullException>(testing::HasSubstr("pendingRewardId")));
    const int before = refreshes;
    // Gives an answer time to arrive; without the wait the count could be unchanged even if a
    // claim had been sent.
    game.Wait(2);
    EXPECT_EQ(refreshes, before) << "no claim was answered";
    ASSERT_EQ(Waiting().size(), 1u) << "the prize waits, as nothing was claimed";
    EXPECT_FALSE(Waiting()[0].Id);
    EXPECT_THAT(game.TakeErrors(), IsEmpty());
}

// A full bar is 672, so 25 of 50 gives 336. 80 of 50 would be 1075.2 and is cut to 672, and -3 of
// 50 would be -40.32 and is raised to 0. A need of zero gives the full 672, for 0 cards as for 5.
TEST(TournamentsRules, TheBarIsClampedAndAZeroNeedIsFull) {
    EXPECT_FLOAT_EQ(UiTournamentsCanvas::GetFillAmountForCards(25, 50), 336);
    EXPECT_FLOAT_EQ(UiTournamentsCanvas::GetFillAmountForCards(80, 50), 672);
    EXPECT_FLOAT_EQ(UiTournamentsCanvas::GetFillAmountForCards(-3, 50), 0);
    EXPECT_FLOAT_EQ(UiTournamentsCanvas::GetFillAmountForCards(0, 0), 672);
    EXPECT_FLOAT_EQ(UiTournamentsCanvas::GetFillAmountForCards(5, 0), 672);
}

}  // namespace
}  // namespace scorvex::test
