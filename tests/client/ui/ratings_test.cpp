// The league screen.

#include <gmock/gmock.h>

#include "client/core/accounts/account_info.h"
#include "client/core/loading/game_data_loader.h"
#include "client/core/session/connection_service.h"
#include "client/net/bus/message_broker.h"
#include "client/screens/ratings/ratings_canvas.h"
#include "client/screens/ratings/ratings_state.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/resources/language_helper.h"
#include "client/ui/resources/resources.h"
#include "client/ui/resources/time_formats.h"
#include "client/ui/widgets/labels.h"
#include "engine/text/markup.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/cases.h"
#include "shared/data/strategy/leagues.h"
#include "shared/events/player_events.h"
#include "shared/world/strategy/strategy_components.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "tests/client/ui/odd_case_drops.h"
#include "tests/client/ui/training_fixture.h"

namespace scorvex::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// An empty clan leaves ClanName unset, which is the case that the screen answers with its no-clan
// label.
api::ProfileRatingInfo Row(std::int32_t rank, std::string id, std::string name, std::int64_t value,
                           std::string clan = {}) {
    api::ProfileRatingInfo row;
    row.Rank = rank;
    row.AccountId = std::move(id);
    row.Name = std::move(name);
    row.Value = value;
    if (!clan.empty()) row.ClanName = std::move(clan);
    return row;
}

// Marked as found and given a list even when it holds no rows, so an answer built here differs
// from the answers without any list that NullAnswers brings.
api::RatingsResponse List(std::string season, std::string league, std::vector<api::ProfileRatingInfo> rows) {
    api::RatingsResponse list;
    list.SeasonId = std::move(season);
    list.LeagueId = std::move(league);
    list.IsFound = true;
    list.Ratings = std::make_shared<std::vector<api::ProfileRatingInfo>>(std::move(rows));
    return list;
}

/// Mid-autumn of 2026: a season runs.
class RatingsTest : public TrainingFixture {
protected:
    // Every test starts from a player "me" in Silver with a score of 480, at a server time inside
    // the Autumn2026 season. A test that needs another start changes these values before Open,
    // because opening the screen is what sends the first request.
    RatingsTest() {
        Core().ConnectionService.AccountInfo = std::make_shared<AccountInfo>();
        Core().ConnectionService.AccountInfo->Id = "me";
        Core().ConnectionService.ServerTime = DateTime::Parse("2026-11-15T12:00:00");
        Core().CustomState.SetCustomState(CustomStateKey::ProfileName, Value(std::string("Harbour Rats")), false);
        Player.Player().Season = "Autumn2026";
        Player.Player().League = "Silver";
        Player.Give({{"Score", 480}});
        // Lists is keyed by season and league, and one answer is prepared here. The rows carry the
        // edge cases: a clan name with markup in it, the player's own id "me", two rows without a
        // clan, and a score of 4,000,000,000, which is above the signed 32-bit limit of
        // 2,147,483,647 and would come out wrong in a narrower type.
        Ratings.Lists[{"Autumn2026", "Silver"}] =
            List("Autumn2026", "Silver",
                 {Row(1, "ann", "Ann#4411", 590, "Night <b>Owls</b>"), Row(2, "me", "Harbour Rats", 480),
                  Row(3, "bob", "Bob", 4'000'000'000LL)});
    }
    // The move is followed by Settle so that the screen is open and the first answer is handled
    // before a test reads any text.
    void Open() {
        Machine().MoveToUiRatingsState();
        Settle();
    }
    UiRatingsCanvas& Screen() const {
        return dynamic_cast<UiRatingsCanvas&>(Dereference(Canvases().FindCanvas("UiRatingsCanvas")));
    }
    /// The shown rows, as "place name score".
    std::vector<std::string> Rows() const {
        // Read anew from the scene on each call, in the order of the nodes. The name label holds
        // two lines, the player's and the clan's, so a row reads like "2 Harbour Rats\n", then the
        // clan text, then " 480".
        std::vector<std::string> rows;
        const auto& content = Ui.Find("Rating/List/View/Content");
        for (auto* row : content.GetComponentsInChildren<UiLeagueRatingPlayerProfile>()) {
            const auto text = [&](std::string_view name) {
                return Dereference(Dereference(row->GetNode().FindChild(name)).GetComponent<engine::Label>()).Text;
            };
            rows.push_back(text("Place") + " " + text("Name") + " " + text("Score"));
        }
        return rows;
    }
};

TEST_F(RatingsTest, ShowsThePlayersLeagueAndItsRatingWithTheOwnRowLit) {
    Open();
    // Each request is recorded as its season and league, so an exact match also proves that
    // opening the screen asks once and not twice.
    EXPECT_THAT(Ratings.Asked, ElementsAre("Autumn2026 Silver"));
    // The player's 480 against 600, the MaxScore of Silver in the game data.
    EXPECT_EQ(TextAt("UiRatingsCanvas/Player/Progress/Label"), "480/600");
    const auto noClan = Player.Data->LocalizationStrings().NoClanLabel();
    // The clan name is expected in its escaped form, so its tags show as letters and do not turn
    // the text bold.
    EXPECT_THAT(Rows(), ElementsAre("1 Ann\n" + engine::EscapeMarkup("Night <b>Owls</b>") + " 590",
                                    "2 Harbour Rats\n" + noClan + " 480", "3 Bob\n" + noClan + " 4000000000"));
    // Places in the league ladder count from zero: Bronze is 0, Silver 3 and Diamond 10. The
    // reward panel starts at the player's own league.
    EXPECT_EQ(Screen().SelectedRewardLeague(), 3);
}

TEST_F(RatingsTest, TheScreenIsLeftOnlyBackwardSoItShowsNoCurrenciesIntoTheBank) {
    Open();
    ASSERT_TRUE(Machine().IsCurrentState<UiRatingsState>());
    EXPECT_EQ(Ui.TryFind("UiTopPanelCanvas/GoldButton"), nullptr);
    Machine().MoveToUiBankState(BankMode::Gold);
    Settle();
    // The move to the bank is asked for and refused, so the state stays as it was. The errors
    // gathered on the way are then taken without any demand on their text.
    EXPECT_TRUE(Machine().IsCurrentState<UiRatingsState>()) << "no forward move";
    TakeErrors();
}

TEST_F(RatingsTest, StepsThroughTheRewardsOfEveryLeagueAndLooksRightInEachLanguage) {
    Open();
    // From Silver at 3, two steps right lead to 5 and one step left back to 4, so both arrows move
    // by one league.
    Ui.Click("Rewards/RightArrow");
    Ui.Click("Rewards/RightArrow");
    EXPECT_EQ(Screen().SelectedRewardLeague(), 5);
    Ui.Click("Rewards/LeftArrow");
    EXPECT_EQ(Screen().SelectedRewardLeague(), 4);
    Pass(1);
    // From noon on 15 November to the last millisecond of 31 December is 46 days and nearly 12
    // hours. The short form keeps the largest unit alone and reads one month, so the second that
    // has just passed cannot change the text.
    EXPECT_EQ(TextAt("Player/Timer/Value"),
              "<color=yellow>" +
                  UiTimeHelper::GetUltraShortTime(
                      DateTime::Parse("2026-12-31T23:59:59.999") - Core().ConnectionService.ServerTime, *Player.Data) +
                  "</color>");
    for (const char* language : {"en-US", "ru-RU"}) {
        // Both sources of text, the language helper and the game data, are switched before the
        // canvases are told. In the other order a canvas would rewrite itself with a mixture of
        // old and new words.
        Core().UiService.UiHelper<LanguageHelper>().SetCurrentLanguage(language, true);
        // The server sends its game data in the player's language.
        Core().GameDataLoader->GameData->SetLanguage(language);
        for (auto* canvas : Canvases().Canvases()) canvas->OnLanguageChanged();
        Screen().UpdateUi();
        Pass(1);
        // Two wide sizes of 16:9 and one of 4:3, where the narrower shape leaves labels less room.
        for (const auto& [width, height] : {std::pair(1280, 720), std::pair(1920, 1080), std::pair(1024, 768)}) {
            Ui.Resize(width, height);
            // A few frames let the layout follow the new size, since the cut labels are measured
            // from the laid-out boxes.
            Ui.Step(3);
            Ui.Screenshot(Format("ratings-{0}-{1}x{2}", language, width, height));
            EXPECT_THAT(Ui.CutLabels(), IsEmpty()) << language << " " << width << "x" << height;
        }
    }
}

TEST_F(RatingsTest, AChangeOfLanguageRewritesTheScreenWithoutAskingAgain) {
    Open();
    // A closure and not a stored list, because the same five texts are read before and after the
    // change. The last one is the player's own row, and at(1) throws if the rows have gone.
    const auto texts = [&] {
        return std::vector<std::string>{
            TextAt("UiRatingsCanvas/Rating/Title"), TextAt("UiRatingsCanvas/Rewards/League"),
            TextAt("UiRatingsCanvas/Player/League"), TextAt("UiRatingsCanvas/Player/Clan"), Rows().at(1)};
    };
    const auto english = texts();
    Core().UiService.UiHelper<LanguageHelper>().SetCurrentLanguage("ru-RU", false);
    Core().GameDataLoader->GameData->SetLanguage("ru-RU");
    // Nothing but the language notice is sent here, without UpdateUi, so the rewriting has to work
    // from the answer already held.
    Screen().OnLanguageChanged();
    const auto silver = Player.Data->GetLeague("Silver").UiName.Value();
    const auto noClan = Player.Data->LocalizationStrings().NoClanLabel();
    // Title, reward panel and player panel all name Silver, because the table and the selected
    // reward both follow the player's league.
    EXPECT_THAT(texts(), ElementsAre(silver, silver, silver, noClan, "2 Harbour Rats\n" + noClan + " 480"));
    // The own row differs too, although its name and score stay the same: its no-clan label is
    // translated.
    for (std::size_t i = 0; i < english.size(); ++i) EXPECT_NE(texts()[i], english[i]) << i;
    EXPECT_THAT(Ratings.Asked, ElementsAre("Autumn2026 Silver")) << "the rows of the last answer";
    // The chosen language outlives the test in this process, so English is put back for the tests
    // that follow.
    Core().UiService.UiHelper<LanguageHelper>().SetCurrentLanguage("en-US", false);
    Core().GameDataLoader->GameData->SetLanguage("en-US");
}

TEST_F(RatingsTest, OutsideASeasonItShowsTheTopLeaguesLastSnapshot) {
    // The clock is moved before Open because the date decides which request is sent. In 2040 no
    // season runs, so the screen asks for the snapshot of the top league and leaves the player's
    // own Silver list alone.
    Core().ConnectionService.ServerTime = DateTime::Parse("2040-01-01T00:00:00");
    Ratings.TopLeagueSnapshot = List("Autumn2026", "Diamond", {Row(1, "cid", "Cid", 9000)});
    Open();
    EXPECT_THAT(Ratings.Asked, ElementsAre("top"));
    EXPECT_THAT(Rows(), ElementsAre("1 Cid\n" + Player.Data->LocalizationStrings().NoClanLabel() + " 9000"));
}

TEST_F(RatingsTest, AnAnswerWithoutAListIsAskedAgainAfterLongerAndLongerWaits) {
    // The first three answers carry no list and the fourth does, so four requests are enough to
    // fill the table.
    Ratings.NullAnswers = 3;
    Open();
    // Asked at once, then 5, 10 and 15 seconds after each empty answer: at 0, 5, 15 and 30 seconds.
    for (const auto& [seconds, asked] : {std::pair(4, 1u), {2, 2u}, {8, 2u}, {2, 3u}, {13, 3u}, {2, 4u}}) {
        Pass(seconds);
        EXPECT_EQ(Ratings.Asked.size(), asked) << "after " << seconds << " more seconds";
    }
    EXPECT_EQ(Rows().size(), 3u) << "the list of the fourth answer";
}

TEST_F(RatingsTest, TheSeasonTimerShowsOneNumberAndItsUnitInYellow) {
    // Ten days and five hours read as ten days: the smaller unit is dropped, not rounded in.
    EXPECT_EQ(UiRatingsCanvas::GetSeasonTime(TimeSpan::FromDays(10) + TimeSpan::FromHours(5), *Player.Data),
              "<color=yellow>10 " + Player.Data->LocalizationStrings().TimeDayShort() + "</color>");
}

TEST_F(RatingsTest, RowsOfAnotherLeagueGoWhenTheNewLeaguesListIsEmpty) {
    Open();
    // Three rows must be there first, or an empty table at the end would prove nothing.
    ASSERT_EQ(Rows().size(), 3u);
    // Promoted into a league whose list is still empty.
    Player.Player().League = "Silver2";
    // The constructor prepared no list for Silver2. The update has to notice the new league, ask
    // for it, and clear the three Silver rows even though nothing replaces them.
    Screen().UpdateUi();
    Settle();
    EXPECT_THAT(Ratings.Asked, ElementsAre("Autumn2026 Silver", "Autumn2026 Silver2"));
    EXPECT_EQ(TextAt("UiRatingsCanvas/Rating/Title"), Player.Data->GetLeague("Silver2").UiName.Value());
    EXPECT_THAT(Rows(), IsEmpty());
}

TEST_F(RatingsTest, APlayerWithoutALeagueSeesTheSeasonsTopLeague) {
    // With an empty league id the player's panel has no name and no progress, while the table and
    // the rewards fall back to Diamond, the last league at index 10.
    Player.Player().League = "";
    Open();
    EXPECT_THAT(Ratings.Asked, ElementsAre("Autumn2026 Diamond"));
    EXPECT_EQ(TextAt("UiRatingsCanvas/Player/League"), "");
    EXPECT_FALSE(Ui.TryFind("UiRatingsCanvas/Player/Progress"));
    EXPECT_EQ(TextAt("UiRatingsCanvas/Rating/Title"), Player.Data->GetLeague("Diamond").UiName.Value());
    EXPECT_FALSE(Ui.TryFind("UiRatingsCanvas/Rewards/RightArrow")) << "the top league is the last";
    // Called directly, because a hidden arrow cannot be clicked. The selection must hold at 10 and
    // not run past the end of the ladder.
    Screen().TryToChangeRewardLeague(false);
    EXPECT_EQ(Screen().SelectedRewardLeague(), 10);
}

TEST_F(RatingsTest, APlayerPlacedInALeagueWhileTheScreenIsOpenSeesItAtOnce) {
    Player.Player().League = "";
    Open();
    // Fixes the state before the placement: the top league's list was asked for, and no progress
    // shows. The later checks depend on this having been different.
    ASSERT_THAT(Ratings.Asked, ElementsAre("Autumn2026 Diamond"));
    ASSERT_FALSE(Ui.TryFind("UiRatingsCanvas/Player/Progress"));

    // The server's update places the player; the world tells of it as it does of every command.
    Player.Player().League = "Silver";
    // The player's data is changed before the event is published. A listener that reads the player
    // while handling it would otherwise still find no league.
    MessageBroker::Strategy.Publish(
        PlayerLeagueChangedEvent{.SeasonId = "Autumn2026", .LeagueId = "Silver", .PreviousLeagueId = {}});
    Settle();
    const auto silver = Player.Data->GetLeague("Silver").UiName.Value();
    EXPECT_EQ(TextAt("UiRatingsCanvas/Player/League"), silver);
    EXPECT_EQ(TextAt("UiRatingsCanvas/Player/Progress/Label"), "480/600");
    EXPECT_EQ(TextAt("UiRatingsCanvas/Rating/Title"), silver);
    // One further request after the first, for the league just given, so the event leads to a
    // single reload.
    EXPECT_THAT(Ratings.Asked, ElementsAre("Autumn2026 Diamond", "Autumn2026 Silver"));
    EXPECT_EQ(Rows().size(), 3u) << "its league's table, with the player's row";
    ShootWideAndTall("ratings-placed");

    // Away from the screen, a change waits for the next visit.
    Machine().MoveBack();
    Settle();
    // The event is sent again with the screen closed, and the count of requests stays at two.
    MessageBroker::Strategy.Publish(PlayerLeagueChangedEvent{.SeasonId = "Autumn2026", .LeagueId = "Silver"});
    Settle();
    EXPECT_EQ(Ratings.Asked.size(), 2u);
}

TEST_F(RatingsTest, TheBadgeAndProgressShowAnyLeagueGivenOrNone) {
    Open();
    // One reference serves the whole test because the screen stays open throughout. The calls
    // below hand it leagues directly, and the player's own league remains Silver.
    auto& screen = Screen();
    const auto badge = [&] {
        return Dereference(Ui.Find("UiRatingsCanvas/Player/Badge").GetComponent<engine::Image>()).Picture;
    };
    // Loading a cached path again gives the same picture, so the badge can be compared with a
    // fresh load of the expected icon.
    EXPECT_EQ(badge(), UiResourcesHelper::Load("Icons/Leagues/Silver"));

    // Clears what Silver had put there: a transparent badge, and neither the progress bar nor the
    // mark of the top league.
    screen.NoCurrentLeague();
    EXPECT_EQ(badge(), UiResourcesHelper::TransparentSprite());
    EXPECT_FALSE(Ui.TryFind("UiRatingsCanvas/Player/Progress"));
    EXPECT_FALSE(Ui.TryFind("UiRatingsCanvas/Player/TopLeague"));

    const League& gold = Player.Data->GetLeague("Gold");
    screen.UpdateUiForLeague(gold);
    EXPECT_EQ(badge(), UiResourcesHelper::Load("Icons/Leagues/Gold"));
    // The score is still the player's 480; the limit after the slash comes from the league handed
    // in.
    EXPECT_EQ(TextAt("UiRatingsCanvas/Player/Progress/Label"), "480/" + std::to_string(gold.MaxScore));
    EXPECT_FALSE(Ui.TryFind("UiRatingsCanvas/Player/TopLeague"));
    // Diamond comes after Gold so that the mark of the top league is seen to switch on from a
    // hidden state.
    screen.UpdateUiForLeague(Player.Data->GetLeague("Diamond"));
    EXPECT_EQ(badge(), UiResourcesHelper::Load("Icons/Leagues/Diamond"));
    EXPECT_TRUE(Ui.TryFind("UiRatingsCanvas/Player/TopLeague"));
}

TEST_F(RatingsTest, AnEquipmentOrUnnamedDropIsListedWithoutAPictureAndTheRestFollow) {
    // The drops of Silver are altered before Open, because the reward list is filled on opening,
    // and put back as soon as that is done.
    OddCaseDrops drops(Player.Data->GetLeague("Silver"));
    Open();
    drops.Restore();
    std::vector<std::string> texts;
    std::vector<bool> pictured;
    for (auto* label : Ui.Find("UiRatingsCanvas/Rewards/Items").GetComponentsInChildren<UiIconLabel>()) {
        // Inactive labels hold no current reward and would add stray entries to both lists.
        if (!label->GetNode().IsActive()) continue;
        texts.push_back(label->TextComponent->Text);
        pictured.push_back(label->IconImageComponent->Picture != UiResourcesHelper::TransparentSprite());
    }
    // The first two texts belong to the odd drops, which keep their quantities but have the
    // transparent picture. The ordinary drop comes third with a real one, so an odd entry does not
    // stop the list.
    EXPECT_THAT(texts, ElementsAre("2", "1 - 3", UiRatingsCanvas::QuantityText(drops.Kept())));
    EXPECT_THAT(pictured, ElementsAre(false, false, true));
    EXPECT_THAT(TakeErrors(), IsEmpty()) << "a warning, not a failure";
}

TEST(RatingsRules, BadgesBarsAndRewardEstimates) {
    EXPECT_EQ(UiRatingsCanvas::LeagueSpriteIndex("Bronze"), 0);
    EXPECT_EQ(UiRatingsCanvas::LeagueSpriteIndex("Diamond"), 10);
    // The lookup is exact: an empty id, a different letter case and an unknown name all give -1,
    // not some default badge.
    for (const auto* unknown : {"", "diamond", "Wood"}) EXPECT_EQ(UiRatingsCanvas::LeagueSpriteIndex(unknown), -1);

    // The full bar is 672 wide, so 50 of 100 fills 336. Progress above the goal stops at 672 and a
    // negative one at 0. A goal of zero counts as full and is not divided by.
    EXPECT_FLOAT_EQ(UiRatingsCanvas::GetFillAmountForCards(50, 100), 336);
    EXPECT_FLOAT_EQ(UiRatingsCanvas::GetFillAmountForCards(250, 100), 672);
    EXPECT_FLOAT_EQ(UiRatingsCanvas::GetFillAmountForCards(-5, 100), 0);
    EXPECT_FLOAT_EQ(UiRatingsCanvas::GetFillAmountForCards(0, 0), 672);

    const auto text = [](std::int32_t min, std::int32_t max, std::optional<std::int32_t> variety) {
        CaseDropSlot slot;
        slot.QuantityMin = min;
        slot.QuantityMax = max;
        slot.Variationality = variety;
        return UiRatingsCanvas::QuantityText(slot);
    };
    // With a variety v, both ends fit (q / v + 1) * v in whole numbers: for 1 to 4 and v = 2 that
    // is (0 + 1) * 2 = 2 and (2 + 1) * 2 = 6; for 10 to 20 and v = 1 it is 11 and 21.
    EXPECT_EQ(text(1, 4, 2), "2 - 6");
    EXPECT_EQ(text(10, 20, 1), "11 - 21");
    // A range of equal ends shows its one number, and the variety of 5 has no effect. Without a
    // variety the plain range stays, and a variety of zero gives "0" with no division by it.
    EXPECT_EQ(text(3, 3, 5), "3");
    EXPECT_EQ(text(5, 10, std::nullopt), "5 - 10");
    EXPECT_EQ(text(5, 10, 0), "0");
}

}  // namespace
}  // namespace scorvex::test
