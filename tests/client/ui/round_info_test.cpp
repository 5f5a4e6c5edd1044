/*
 * Publishes battle events and reads back the round banner and the end-of-battle message that the
 * info canvas puts up. A round event goes through MessageBroker::Ui and one UI frame before the
 * banner is read, and the banner's time then runs on engine steps of a tenth of a second. The end
 * message depends on two events from different brokers, so it is tried with either one first. The
 * client is started, and the map or view handle set up, before the battle is entered and events
 * are published.
 */
#include <gmock/gmock.h>

#include "client/battle/view/battle_scene_controller.h"
#include "client/battle/view/cheats.h"
#include "client/core/core_service.h"
#include "client/net/bus/battle_view_events.h"
#include "client/net/bus/message_broker.h"
#include "client/screens/battle/round_info_canvas.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/strategy_enums.h"
#include "tests/client/ui/battle_screens_fixture.h"

namespace scorvex::test {
namespace {

using Stage = UiBattleAdditionalInfoCanvas::AnimationType;
using testing::ElementsAre;
using testing::IsEmpty;

class RoundInfoTest : public BattleScreensFixture {
protected:
    // The frame after publishing lets the canvas act on the event before the caller reads it.
    void NewRound(std::int32_t round) {
        MessageBroker::Ui.Publish(UiBattleNewRoundEvent{.round = round});
        Ui.Step();
    }
    /// Lets the banner's waits run out, in steps of a tenth of a second.
    void Wait(float seconds) { Engine.Step(static_cast<int>(seconds * 10), 0.1f); }
};

TEST_F(RoundInfoTest, ARoundWithoutMapAbilitiesShowsItsNumberForTwoSeconds) {
    Start();
    EnterBattle();
    auto& info = RoundInfo();
    const std::string label = Player.Data->LocalizationStrings().RoundLabel();
    NewRound(3);
    EXPECT_EQ(info.RoundText(), label + " : 3");
    EXPECT_TRUE(info.IsBannerShown());
    EXPECT_THAT(info.BannerLines(), IsEmpty());
    EXPECT_EQ(info.Played().back(), Stage::Default);
    for (const auto& language : {"en-US", "ru-RU"}) {
        InLanguage(language);
        ShootEverySize(std::string("battle-round-banner-") + language);
    }
    // Comes to 22 steps of 0.1, just past the two seconds. The step count is cut to a whole
    // number, so a wait of 2.25 would also run 22.
    Wait(2.2f);
    EXPECT_FALSE(info.IsBannerShown());
}

TEST_F(RoundInfoTest, TheRoundsNewsEndsWithTheBattleView) {
    Components().Add<Cheats>();
    Start();
    auto& view = engine::Node::Create("Battle").AddComponent<BattleSceneController>();
    Core().TacticalGameService.TacticalViewInstance = engine::Handle<TacticalViewInstance>(&view);
    EnterBattle();
    auto& info = RoundInfo();
    NewRound(2);
    ASSERT_TRUE(info.IsBannerShown());
    // Round 2's banner has to be gone first, or a leftover could not be told from one raised by
    // round 3.
    Wait(2.5f);
    ASSERT_FALSE(info.IsBannerShown());
    // The handle is cleared before its node is destroyed, so it never refers to a dead view. Round
    // 3 then raises no banner, although the canvas is still there to be asked.
    Core().TacticalGameService.TacticalViewInstance = {};
    view.GetNode().DestroyNow();
    NewRound(3);
    EXPECT_FALSE(info.IsBannerShown());
    // The view stands here without its map, and says so.
    for (const std::string& error : TakeErrors()) EXPECT_EQ(error, "_selectedTile is null");
}

TEST_F(RoundInfoTest, MapAbilitiesAreListedInTheirRoundAndRaiseTheAlert) {
    Start();
    StartBattle();
    // Set once the battle exists and before its screen is entered. On this map round 2 adds
    // nothing and round 3 adds the evasion ability.
    Battle->Helpers().Grid.GetMission().MapId = "MutiplayerChurchyard";
    EnterBattle();
    auto& info = RoundInfo();
    const std::string evasion = Player.Data->GetAbilityTemplate("ChurchyardEvasion").AbilityName.Value();
    // Lets a banner that is up on entry run out, so that the check after round 2 concerns round 2
    // alone.
    Wait(2.5f);
    NewRound(2);
    Wait(2.5f);
    EXPECT_FALSE(info.IsBannerShown()) << "round 2 brings nothing: two seconds";
    NewRound(3);
    EXPECT_THAT(info.BannerLines(), ElementsAre(evasion));
    EXPECT_EQ(info.Played().back(), Stage::Second) << "the last round in which the map adds anything";
    Ui.Screenshot("battle-round-banner-ability");
    // The banner's lines follow a change of language while it shows.
    InLanguage("ru-RU");
    EXPECT_THAT(info.BannerLines(), ElementsAre("Уклонение"));
    InLanguage("en-US");
    EXPECT_THAT(info.BannerLines(), ElementsAre(evasion));
    // A banner with an ability stays longer: still up after 4.5 seconds of waiting and gone after
    // 5.5, where round 2's was gone within 2.5.
    Wait(4.5f);
    EXPECT_TRUE(info.IsBannerShown());
    Wait(1);
    EXPECT_FALSE(info.IsBannerShown());
}

TEST_F(RoundInfoTest, TheEnemysSurrenderIsToldWhicheverEndArrivesFirst) {
    Start();
    EnterBattle();
    auto& info = RoundInfo();
    const auto resolve = [](TeamId winner, MissionVictoryType type) {
        api::BattleResolutionEvent event;
        event.WinningTeam = winner;
        event.VictoryType = type;
        MessageBroker::Tactical.Publish(event);
    };
    struct Case {
        TeamId winner;
        MissionVictoryType type;
        bool resolutionFirst;
        bool shown;
    };
    // Team1 winning by surrender is told in either order of events, and Team2 winning by technical
    // victory is told too. The same types with the other team as winner show nothing, nor does an
    // elimination.
    for (const Case& c : {Case{TeamId::Team1, MissionVictoryType::Surrender, true, true},
                          Case{TeamId::Team1, MissionVictoryType::Surrender, false, true},
                          Case{TeamId::Team2, MissionVictoryType::Surrender, true, false},
                          Case{TeamId::Team1, MissionVictoryType::Elimination, false, false},
                          Case{TeamId::Team1, MissionVictoryType::TechnicalVictory, true, false},
                          Case{TeamId::Team2, MissionVictoryType::TechnicalVictory, false, true}}) {
        // Leaving and entering again clears the message and whichever event had arrived, so one
        // case cannot complete the pair of the next.
        LeaveBattleScreen();
        ASSERT_FALSE(info.IsMessageShown());
        EnterBattleScreen();
        ASSERT_FALSE(info.IsMessageShown());
        if (c.resolutionFirst) resolve(c.winner, c.type);
        // With resolutionFirst the resolution alone has arrived here; without it, neither event
        // has.
        EXPECT_FALSE(info.IsMessageShown()) << "not before both ends have arrived";
        MessageBroker::Ui.Publish(UiBattleCompleteEvent{});
        if (!c.resolutionFirst) resolve(c.winner, c.type);
        EXPECT_EQ(info.IsMessageShown(), c.shown) << static_cast<int>(c.type) << c.resolutionFirst;
    }
    LeaveBattleScreen();
    EnterBattleScreen();
    resolve(TeamId::Team1, MissionVictoryType::Surrender);
    MessageBroker::Ui.Publish(UiBattleCompleteEvent{});
    EXPECT_EQ(info.Message(), Player.Data->LocalizationStrings().BattleEnemySurrended());
    for (const auto& language : {"en-US", "ru-RU"}) {
        InLanguage(language);
        api::BattleResolutionEvent surrender;
        surrender.WinningTeam = TeamId::Team1;
        surrender.VictoryType = MissionVictoryType::Surrender;
        // Called directly after the switch of language, without the broker, so the message is put
        // up anew for each set of screenshots. The event is a local and lives until the end of the
        // pass.
        info.BattleCompleted(&surrender);
        ShootEverySize(std::string("battle-enemy-surrendered-") + language);
    }

    // The battle that the server gave up for a player whose turns ran out says so to that player.
    InLanguage("en-US");
    LeaveBattleScreen();
    EnterBattleScreen();
    MessageBroker::Ui.Publish(UiBattleCompleteEvent{});
    resolve(TeamId::Team2, MissionVictoryType::TechnicalVictory);
    EXPECT_EQ(info.Message(), Player.Data->LocalizationStrings().BattleLostByTimer());
    for (const auto& language : {"en-US", "ru-RU"}) {
        InLanguage(language);
        api::BattleResolutionEvent forfeit;
        forfeit.WinningTeam = TeamId::Team2;
        forfeit.VictoryType = MissionVictoryType::TechnicalVictory;
        info.BattleCompleted(&forfeit);
        ShootEverySize(std::string("battle-lost-by-the-timer-") + language);
    }
}

}  // namespace
}  // namespace scorvex::test
