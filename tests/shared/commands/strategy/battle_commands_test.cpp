/*
 * Takes matches, campaign missions and seasons from start to finish and checks what they pay,
 * occupy and use up. One fixture on top of EconomyTest serves three suites through aliases. A
 * battle is opened by a start command, which occupies squad, gear and car, and is closed by a
 * complete or cancel command that frees them; completion is refused unless map and kind of battle
 * match the start. Result builds the outcome that the completion commands are given, and tests
 * change its fields to reach a particular case. Event and Raised are read straight after the Run
 * they refer to.
 */
#include "base/wire.h"
#include "shared/commands/strategy/campaign_commands.h"
#include "shared/commands/strategy/multiplayer_commands.h"
#include "shared/commands/strategy/season_commands.h"
#include "shared/data/strategy/campaign.h"
#include "tests/shared/commands/strategy/economy_fixture.h"

namespace scorvex::test {
namespace {

using enum MissionCompletionStatus;
using testing::ElementsAre;
using Ids = std::vector<std::int32_t>;

class BattleCommands : public EconomyTest {
protected:
    // The order is kept in the start event, Thug before Ivan. Result lists the two the other way
    // round, so a completion cannot go by position and has to match item ids.
    Ids Squad() { return {IdOf("Thug"), IdOf("Ivan")}; }

    // The defaults describe a quick clean win: round 5, elimination, nobody of the squad dead and
    // the one enemy killed. With Victory that is worth four stars. The ids are looked up when it
    // is called, so both playcards must be in stock by then.
    BattleResult Result(std::string mapId, MissionCompletionStatus status, std::int32_t scoreChange = 0) {
        return {.MapId = std::move(mapId),
                .Round = 5,
                .ScoreChange = scoreChange,
                .CompletionStatus = status,
                .VictoryType = MissionVictoryType::Elimination,
                .Playcards = {{.ItemId = IdOf("Ivan"), .TemplateId = "Ivan"},
                              {.ItemId = IdOf("Thug"), .TemplateId = "Thug"}},
                .Enemies = {{.ItemId = 1, .IsDead = true}}};
    }

    void StartMatch() { Run(StartMultiplayerMatchCommand("Arena", "room", Squad(), IdOf("Van"))); }

    // Start and completion must both name Arena, or the completion is refused with BattleMapIs.
    void PlayMatch(MissionCompletionStatus status, std::int32_t scoreChange = 0) {
        StartMatch();
        Run(CompleteMultiplayerMatchCommand(Result("Arena", status, scoreChange)));
    }

    void PlayMission(const std::string& missionId, MissionCompletionStatus status) {
        Run(StartCampaignMissionCommand(missionId, "room", Squad(), IdOf("Van")));
        Run(CompleteCampaignMissionCommand(Result(missionId, status)));
    }

    // Counts occupied items of all kinds, which makes 0 the sign that a finished or cancelled
    // battle left nothing locked.
    std::int32_t BusyItems() { return Helpers().Items.List(ItemsFilter::IsOccupied).Count(); }
};

using Matches = BattleCommands;
using Campaign = BattleCommands;
using Seasons = BattleCommands;

TEST_F(Matches, OccupyTheSquadUntilCancelledAndThenCostNothing) {
    Wear("Ivan", Give("Vest"));
    Wear("Ivan", Give("IvanDefaultSkin"));
    StartMatch();
    const auto started = Event<MultiplayerMatchStartedEvent>();
    EXPECT_THAT(*started.PlaycardTemplateIds, ElementsAre("Thug", "Ivan"));
    // The worn skin is missing from this list, though the vest is there.
    EXPECT_THAT(*started.ItemTemplateIds, ElementsAre("Bat", "Revolver", "Vest"));
    // Two playcards, the three items listed above and the van.
    EXPECT_EQ(BusyItems(), 6);
    EXPECT_THAT(Refusal(StartMultiplayerMatchCommand("Arena", "other", Squad(), IdOf("Van"))),
                testing::StartsWith("!BattleIsNotStarted()"));
    // The started battle survives these refusals, so it can still be cancelled below.
    EXPECT_EQ(Refusal(CompleteMultiplayerMatchCommand(Result("Finale", Victory))), "!BattleMapIs(Finale)");
    EXPECT_EQ(Refusal(CompleteCampaignMissionCommand(Result("Arena", Victory))), "!BattleIsCampaignMission()");

    Run(CancelBattleCommand());
    EXPECT_EQ(Event<MultiplayerMatchCanceledEvent>().BattleRoomId, "room");
    EXPECT_EQ(BusyItems(), 0);
    // Cancelling gives the vest back for further use, whereas a completed match takes it.
    EXPECT_NE(Playcard("Ivan").ArmorItemId, 0);
    EXPECT_EQ(Refusal(CancelBattleCommand()), "!BattleIsStarted()");
}

TEST_F(Matches, NeedOneToFourDifferentPlaycardsAndACar) {
    const std::pair<SharedList<std::int32_t>, std::string_view> mistakes[] = {
        {nullptr, "PlaycardItemIds parameter is not set."},
        {Ids{}, "PlaycardItemIds parameter is empty."},
        {Ids{1, 2, 3, 4, 5}, "PlaycardItemIds parameter is out of range."},
        {Ids{3, 3}, "PlaycardItemIds should be non-duplicate ids."},
        {Squad(), "!ItemIsExists(0)"},
    };
    for (const auto& [squad, refusal] : mistakes) {
        // Every row passes car id 0, which is wrong too. The first four rows still report the
        // squad, so its parameters are checked before any item is looked up, and just the valid
        // squad gets as far as the car.
        EXPECT_EQ(Refusal(StartMultiplayerMatchCommand("Arena", "room", squad, 0)), refusal);
    }
}

TEST_F(Matches, AVictoryPaysEverythingWithinItsLimits) {
    Player().Season = "Winter";
    Player().League = "Silver";
    Give("DroneCharge", 2);
    // Three losses in a row beforehand, so that the win can be seen to reset the counter.
    Helpers().Player.EventsTracker().ChangeCounterValue("PvpLoseSteak", 3);

    PlayMatch(Victory, 30);
    // The 4 stars follow from the defaults of Result: an elimination in round 5 without losses.
    const ItemsWithQuantity reward{{"Score", 30}, {"DroneCharge", 1}, {"SteelCase", 1}, {"Star", 4},
                                   {"Ivan", 1},   {"Thug", 1},        {"Money", 81}};
    EXPECT_EQ(*Event<BattleCompletedEvent>().Reward, reward);
    EXPECT_EQ(Event<StarsEarnedEvent>().OldStars, -4);
    EXPECT_EQ(Helpers().Player.EventsTracker().GetCounterValue("PvpLoseSteak"), 0);
    EXPECT_EQ(Player().LastBattleTime, Clock::UtcNow().Ticks);

    Advance(TimeSpan::FromHours(2));
    // Moves the last star case back to the first hour, and the second win brings another
    // SteelCase.
    Player().LastStarCaseReceiveTime = TimeSpan::TicksPerHour;
    // Once the player's season is changed, the 30 points of the second win are not added and Score
    // stays at 30.
    Player().Season = "Autumn";
    PlayMatch(Victory, 30);
    EXPECT_EQ(Quantity("Score"), 30);
    // Starts from 1000; the first win pays 81 and the second, two hours later, 41.
    EXPECT_EQ(Quantity("Money"), 1000 + 81 + 41);
    EXPECT_EQ(Quantity("SteelCase"), 2);
    EXPECT_EQ(Quantity("Star"), 4);
    EXPECT_TRUE(Raised<StarsEarnedEvent>());
}

TEST_F(Matches, ADefeatLeavesOnePointAndStillUnlocksTheBonus) {
    Give("Score", 10);
    PlayMatch(Defeat, -30);
    // A loss of 30 from a stock of 10 is cut to 9 so that one point remains. The second defeat
    // finds 1 and takes nothing.
    EXPECT_EQ(*Event<BattleCompletedEvent>().Reward, (ItemsWithQuantity{{"Score", -9}}));
    PlayMatch(Defeat, -30);
    EXPECT_EQ(Quantity("Score"), 1);

    // The bonus opens although both matches were lost, and it can be collected once.
    Run(ReceiveMultiplayerBonusRewardCommand());
    EXPECT_EQ(Quantity("RealMoney"), 103);
    EXPECT_EQ(Refusal(ReceiveMultiplayerBonusRewardCommand()), "!CanGetMultiplayerMatchBonusReward()");
}

TEST_F(Matches, SpendConsumablesAndReportKillsFromAResultThatHasTravelled) {
    Wear("Ivan", Give("Vest"));
    Wear("Ivan", Give("Rounds", 3));
    Wear("Ivan", Give("Grenade"));
    Wear("Thug", Give("Grenade"));
    StartMatch();

    auto result = Result("Arena", Draw);
    // The argument carries nothing but the item id, which has to be enough to find the entry;
    // otherwise Ivan would be listed twice after the Add.
    result.Playcards.Remove({.ItemId = IdOf("Ivan")});
    result.Playcards.Add(
        {.ItemId = IdOf("Ivan"),
         .TemplateId = "Ivan",
         .RangedWeaponTemplateId = "Revolver",
         .Kills = {{.VictimId = 9, .VictimIsPlaycard = true, .VictimWeaponTemplateId = "Bat"}, {.VictimId = 2}},
         .Steps = 12,
         .UtilityItemIsUsed = true});
    // Sending the result through MessagePack and back makes sure that the nested kills and flags
    // survive the trip.
    Run(CompleteMultiplayerMatchCommand(FromMessagePack<BattleResult>(ToMessagePack(result))));

    const auto kill = Event<BattleKillEvent>();
    // The result names weapons by template id, Revolver and Bat; the event gives the types that
    // the game data has for them.
    EXPECT_EQ(kill.PlaycardWeaponType, WeaponType::Pistol);
    EXPECT_EQ(kill.VictimWeaponType, WeaponType::Melee);
    EXPECT_TRUE(kill.IsTeamKill && !kill.IsVictory);
    // Two kills are listed, but one of the victims is marked as a playcard.
    EXPECT_EQ(Event<BattleCompletedEvent>().KilledPlaycards, 1);
    EXPECT_EQ(Event<BattleCompletedEvent>().StepsMade, 12);
    EXPECT_TRUE(Raised<BattleUtilityItemUsedEvent>());

    EXPECT_EQ(Playcard("Ivan").ArmorItemId, 0);
    EXPECT_EQ(Playcard("Ivan").UtilityItemId, 0);
    // Both carried a grenade. Ivan's is gone because his entry says it was used, and Thug's entry
    // leaves that flag unset.
    EXPECT_NE(Playcard("Thug").UtilityItemId, 0);
    // One of the three rounds is left, so the ammunition stays equipped.
    EXPECT_NE(Playcard("Ivan").AmmoItemId, 0);
    EXPECT_EQ(Quantity("Rounds"), 1);
    EXPECT_EQ(BusyItems(), 0);
}

// The victim is not marked as a playcard, yet its weapon is looked up all the same. "Sling" cannot
// be found, and since that happens inside Commit the failure is reported as a corrupted state, not
// as a refusal.
TEST_F(Matches, AKillThatCountsForNothingStillNamesAWeaponTheDataMustKnow) {
    StartMatch();
    auto result = Result("Arena", Victory);
    result.Playcards.Remove({.ItemId = IdOf("Ivan")});
    result.Playcards.Add(
        {.ItemId = IdOf("Ivan"), .TemplateId = "Ivan", .Kills = {{.VictimId = 4, .VictimWeaponTemplateId = "Sling"}}});
    EXPECT_EQ(FailureText([&] { Run(CompleteMultiplayerMatchCommand(result)); }),
              "Current user state is corrupted by exception during 'Commit' phase.");
}

TEST(MatchStars, GoBySurvivorsKillsAndSpeed) {
    using enum MissionVictoryType;
    // Fills both sides with four fighters and marks the first ones dead, as many as asked. The
    // stars are worked out from the result alone, without a world or a player.
    const auto stars = [](MissionVictoryType type, std::int32_t round, int ownDead, int enemiesDead) {
        BattleResult result{.Round = round, .VictoryType = type};
        for (int i = 0; i < 4; ++i) {
            result.Playcards.Add({.ItemId = i, .IsDead = i < ownDead});
            result.Enemies.Add({.ItemId = i, .IsDead = i < enemiesDead});
        }
        return CompleteMultiplayerMatchCommand::GetRewardStars(result);
    };
    // A surrender pays 3 even after 20 rounds, with one playcard lost and no enemy killed.
    EXPECT_EQ(stars(Surrender, 20, 1, 0), 3);
    // The next three differ in the round alone: 9 gives 4 stars, 10 gives 3 and 11 gives 2. The
    // two after them are quick wins in which one loss costs a star and two losses cost two.
    EXPECT_EQ(stars(Elimination, 9, 0, 4), 4);
    EXPECT_EQ(stars(Elimination, 10, 0, 4), 3);
    EXPECT_EQ(stars(Elimination, 11, 0, 4), 2);
    EXPECT_EQ(stars(Elimination, 5, 1, 4), 3);
    EXPECT_EQ(stars(Elimination, 5, 2, 4), 2);
    // A technical victory pays 1 star with three of four enemies killed and none without a kill.
    EXPECT_EQ(stars(TechnicalVictory, 5, 0, 3), 1);
    EXPECT_EQ(stars(TechnicalVictory, 5, 0, 0), 0);
}

TEST_F(Campaign, GoesOnOnlyOnceTheLastRewardIsCollected) {
    // Built once and tried at several points, since the same command is refused for different
    // reasons as the campaign moves on.
    const StartCampaignMissionCommand startNext("TutorialMission3", "room", Squad(), IdOf("Van"));
    const GetCampaignMissionRewardCommand collect("TutorialMission1");
    EXPECT_EQ(Refusal(startNext), "!CampaignMissionIsAvailable(TutorialMission3)");

    Run(CompleteTutorialMissionCommand("TutorialMission1", Squad(), IdOf("Van")));
    // This command completes the mission without a start command, so there is no room to report.
    EXPECT_EQ(Event<CampaignMissionCompletedEvent>().BattleRoomId, "");
    // The next mission is now within reach, but the uncollected reward holds it back.
    EXPECT_THAT(Refusal(startNext), testing::StartsWith("!CanStartCampaignMission"));

    Run(collect);
    EXPECT_EQ(Quantity("WeaponParts"), 40);
    EXPECT_EQ(Refusal(collect), "!CampaignMissionHasAwaitingReward(TutorialMission1)");
    // Despite its id, this mission does not count as a tutorial and has to be played.
    EXPECT_EQ(Refusal(CompleteTutorialMissionCommand("TutorialMission3", Squad(), IdOf("Van"))),
              "!CampaignMissionIsTutorial(TutorialMission3)");

    PlayMission("TutorialMission3", Victory);
    EXPECT_EQ(Quantity("Ivan"), 3);
    Run(GetCampaignMissionRewardCommand("TutorialMission3"));

    // Winning an earlier mission again must not move the campaign's last mission back, which the
    // final check confirms.
    PlayMission("TutorialMission1", Victory);
    const auto& campaigns = Helpers().Campaigns;
    EXPECT_EQ(campaigns.GetLastMission(campaigns.Get("Finale"))->Id, "TutorialMission3");
}

TEST_F(Campaign, OnlyAVictoryCompletesAMission) {
    PlayMission("TutorialMission1", Defeat);
    // A defeat reports a reward that is present but empty, and the draw below reports none at all,
    // so a reader has to check for null first.
    EXPECT_TRUE(Event<BattleCompletedEvent>().Reward->empty());
    PlayMission("TutorialMission1", Draw);
    EXPECT_FALSE(Event<BattleCompletedEvent>().Reward);

    Run(StartCampaignMissionCommand("TutorialMission1", "room", Squad(), IdOf("Van")));
    Run(CancelBattleCommand());
    EXPECT_TRUE(Raised<CampaignMissionCanceledEvent>());
    EXPECT_TRUE(Helpers().Campaigns.GetCompletedMissions().empty());
}

TEST_F(Seasons, PayForTheFirstEntryIntoEachLeagueOnce) {
    const ChangeSeasonAndLeagueCommand place("Winter");
    Run(place);
    // Placing the player a second time with the same score changes no league and raises no event.
    Run(place);
    EXPECT_FALSE(Raised<PlayerLeagueChangedEvent>());

    Give("Score", 150);
    // The 150 points lift the player from Bronze to Silver, which pays the reward for a first
    // entry.
    Run(place);
    EXPECT_THAT(*Event<ItemsUnlockedEvent>().ItemTemplateIds, ElementsAre("Hearse"));
    EXPECT_EQ(Event<PlayerLeagueChangedEvent>().PreviousLeagueId, "Bronze");

    // Falling out of Silver raises the change event again but without a reward, and the best
    // league stays Silver.
    Give("Score", -100);
    Run(place);
    EXPECT_FALSE(Event<PlayerLeagueChangedEvent>().FirstEntryReward);
    EXPECT_EQ(Player().BestLeagueId, "Silver");
    EXPECT_EQ(Quantity("RealMoney"), 111);
}

TEST_F(Seasons, EndWithTheLeaguesCasesEvenWhenSlotsRepeatOrDrawNothing) {
    Run(ChangeSeasonAndLeagueCommand("Winter"));
    const FinishSeasonCommand finish("Winter", "Bronze", 1);
    // The season is still running at this point; moving the wall clock by 30 days is what ends it.
    EXPECT_EQ(Refusal(finish), "!PlayerSeasonIsFinished()");

    WallClock().Advance(TimeSpan::FromDays(30));
    // A player who is still in a league has to finish the season and cannot cancel it.
    EXPECT_EQ(Refusal(CancelSeasonCommand("Winter")), "!PlayerIsOutOfLeague()");
    Run(finish);
    EXPECT_EQ(*Event<PlayerSeasonFinishedEvent>().Reward, (ItemsWithQuantity{{"Money", 15}}));
    EXPECT_EQ(Quantity("Score"), 20);
    // Season and league are both cleared, as either one still set would fail this check.
    EXPECT_FALSE(Player().Season || Player().League);
}

TEST_F(Seasons, RewardOnlyTheFirstPlacesOfTheTopLeague) {
    WallClock().Advance(TimeSpan::FromDays(30));
    // Place 3 brings Money to 1777, and place 4 adds nothing to it.
    for (const auto place : {3, 4}) {
        Give("Score", 400);
        Run(ChangeSeasonAndLeagueCommand("Winter"));
        Run(FinishSeasonCommand("Winter", "Silver", place));
        EXPECT_EQ(Quantity("Money"), 1777);
        // The score is set back to a fixed value and not lowered by an amount: 400 becomes 150 in
        // the first round, and 150 + 400 = 550 becomes 150 in the second.
        EXPECT_EQ(Quantity("Score"), 150);
    }

    // Sets a season without a league, the one state here in which CancelSeasonCommand is accepted.
    Player().Season = "Winter";
    Run(CancelSeasonCommand("Winter"));
    EXPECT_TRUE(Raised<PlayerSeasonCanceledEvent>());
    EXPECT_FALSE(Player().Season);
}

}  // namespace
}  // namespace scorvex::test
