/*
 * Plays scripted opponents turn by turn on an open 20 by 20 battlefield and compares the commands
 * they issue, the cells they reach and the errors that get logged with what their script should
 * produce. Scene owns the battle, spawns both teams, passes the turn to the second team and gives
 * the AI an executor that notes a command before running it. A test calls InitAi, spawns its
 * playcards, calls NextOpponentTurn and then Play, in that order, because Play does not change
 * whose turn it is. The AI objects keep their script position between turns and battles, and
 * InitAi sets it back to the start.
 */
#include "shared/ai/tutorial/tutorial_ai.h"

#include <gmock/gmock.h>

#include "tests/support/world/battle_fixture.h"

namespace scorvex::ai {
namespace {

using enum TeamId;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// The two abilities differ in UseCost alone, 1 against 9, so a test picks between one that can be
// paid for and one that cannot without touching zone or target rules. The playcards share their
// hit points and speed, which leaves the Id as the thing a script can tell them apart by.
constexpr std::string_view Cast = R"yaml(
EffectZone: {Id: Far, ZoneGenerator: "shape.Square(0, 9)"}
AbilityTemplate:
  - {Id: CaptureChain, Type: Targeted, ChanceOfSuccess: 1, UseCost: 1, UseZone: Far, UseZoneLayer: Air,
     TargetSelector: target.IsAlive && context.Source.IsHostileTowards(target)}
  - {Id: Expensive, Type: Targeted, ChanceOfSuccess: 1, UseCost: 9, UseZone: Far, UseZoneLayer: Air,
     TargetSelector: target.IsAlive && context.Source.IsHostileTowards(target)}
PlaycardTemplate:
  - {Id: RozoruzOze, HitPoints: 100, Speed: 4, Skins: FighterSkin}
  - {Id: Ivan, HitPoints: 100, Speed: 4, Skins: FighterSkin}
  - {Id: Machinegunner, HitPoints: 100, Speed: 4, Skins: FighterSkin}
  - {Id: VovevAvuvi, HitPoints: 100, Speed: 4, Skins: FighterSkin}
  - {Id: Dozozura, HitPoints: 100, Speed: 4, Skins: FighterSkin}
  - {Id: Vizuv, HitPoints: 100, Speed: 4, Skins: FighterSkin}
  - {Id: SWAT, HitPoints: 100, Speed: 4, Skins: FighterSkin}
  - {Id: Pigzby, HitPoints: 100, Speed: 4, Skins: FighterSkin}
  - {Id: Thug, HitPoints: 100, Speed: 4, Skins: FighterSkin}
  - {Id: Brawler, HitPoints: 100, Speed: 4, Skins: FighterSkin}
)yaml";

// Twenty rows of twenty dots, each closed by a newline, so valid coordinates run from 0 to 19 on
// both axes. Spawn points and script moves in the tests have to stay inside that range.
std::string Ground() {
    std::string grid;
    for (int row = 0; row < 20; ++row) grid += std::string(20, '.') + "\n";
    return grid;
}

/// Plays for a recorder of its own, to see when a scripted opponent hands a playcard over.
struct RecordingAi final : IPlayerAi {
    // Play ends its turn data with false and 1, so the 4 expected here has to be supplied by the
    // AI that passes the turn on. Nothing is executed, which lets a test tell a hand-over from a
    // scripted command.
    void DoAction(const AiTurn& turn) override {
        played.push_back(turn.Playcard.TemplateId());
        EXPECT_FALSE(turn.AggressiveMode);
        EXPECT_EQ(turn.ActivePlaycardCount, 4);
    }
    std::vector<std::string> played;
};

/// The scripted opponent is the second team; the player's team ends its first turn at once.
struct Scene {
    BattleEntity Opponent(const std::string& templateId, Point at, std::vector<std::string> abilities = {}) {
        return battle_.Spawn({.Team = Team2, .At = at, .Abilities = std::move(abilities), .Template = templateId});
    }
    BattleEntity Player(const std::string& templateId, Point at) {
        return battle_.Spawn({.Team = Team1, .At = at, .Template = templateId});
    }

    /// Hands the opponent its next turn.
    void NextOpponentTurn() {
        // Neutral on turn means that the battle has not begun. On the first call Start puts the
        // first team on turn and one EndTurn reaches Team2; on later calls Team2 is still on turn,
        // so its turn is ended first and then the player's.
        if (battle_.TeamOnTurn() == TeamId::Neutral) battle_.Start();
        if (battle_.TeamOnTurn() == Team2) battle_.EndTurn();
        battle_.EndTurn();
        // A failed ASSERT returns from this helper alone, so the calling test would still run on
        // to its Play calls.
        ASSERT_EQ(battle_.TeamOnTurn(), Team2);
    }

    void Play(IPlayerAi& ai, const BattleEntity& playcard) {
        // Passing execute_ instead of the battle's processor is what makes the AI's commands show
        // up in actions_.
        ai.DoAction({playcard, battle_.Helpers(), execute_, battle_.Log.GetLogger("TeamAi"), false, 1});
    }

    test::Battle battle_{Cast, Ground()};
    /// "Move", or the id of the ability used.
    std::vector<std::string> actions_;
    // The lambda holds a pointer to this Scene, so a copied Scene would go on recording into the
    // one it was copied from.
    CommandExecutor execute_ = [this](const Shared<Command>& command) {
        const bool isMove = command->ShortName() == "Move";
        // The name is stored before Execute runs, so refused commands are listed too. Whatever is
        // not a move must have an AbilityTemplateId field, since that is read by name.
        actions_.push_back(isMove ? "Move" : GetField(RefTo(*command), "AbilityTemplateId").ToString());
        return battle_.Processor().Execute(command);
    };
};

struct TutorialAiTest : testing::Test, Scene {};

// Covers the life of a script: one step per playcard on the first turn, the fallback AI once the
// steps are used up, and a restart through InitAi.
TEST_F(TutorialAiTest, TheThirdMissionWalksUpThenHandsEveryoneToItsRoleAndStartsOverAtTheNextMission) {
    const auto recorder = std::make_shared<RecordingAi>();
    Tutorial3Ai ai(recorder);
    ai.InitAi();
    Player("Ivan", {0, 0});
    std::vector<BattleEntity> opponents;
    for (const auto& [templateId, x] : {std::pair{"SWAT", 8}, {"Pigzby", 10}, {"Thug", 12}, {"Brawler", 14}}) {
        opponents.push_back(Opponent(templateId, {x, 10}));
    }

    NextOpponentTurn();
    for (const auto& opponent : opponents) Play(ai, opponent);
    EXPECT_THAT(actions_, ElementsAre("Move", "Move", "Move", "Move"));
    // Each one started at Y 10 and its first step takes it one cell on, to 11.
    for (const auto& opponent : opponents) EXPECT_EQ(opponent.Cell().Y, 11) << opponent.TemplateId();
    EXPECT_THAT(recorder->played, IsEmpty());

    NextOpponentTurn();
    for (const auto& opponent : opponents) Play(ai, opponent);
    EXPECT_THAT(recorder->played, ElementsAre("SWAT", "Pigzby", "Thug", "Brawler"));
    // Still the four moves of the first turn, as the recorder issues no commands.
    EXPECT_THAT(actions_, SizeIs(4));

    ai.InitAi();  // a second battle of the same mission
    EXPECT_EQ(ai.PlaycardActions().at("SWAT").CurrentStep(), 0);
    EXPECT_THAT(ai.PlaycardActions(), SizeIs(4));  // built once
}

// A playcard without a script entry, under an AI that was given no fallback, must get through its
// turn without issuing a command.
TEST_F(TutorialAiTest, TheFirstMissionsFightersHaveNoScriptAndStandStill) {
    Tutorial1Ai ai;
    ai.InitAi();
    Player("Ivan", {0, 0});
    const auto dozozura = Opponent("Dozozura", {5, 5});
    const auto vizuv = Opponent("Vizuv", {5, 6});
    NextOpponentTurn();
    Play(ai, dozozura);
    Play(ai, vizuv);
    EXPECT_THAT(actions_, IsEmpty());
}

TEST_F(TutorialAiTest, EqualAttacksAreAllTriedAndThoseWithoutPointsAreLogged) {
    Tutorial1Ai ai;
    ai.InitAi();
    Player("Machinegunner", {8, 14});
    const auto scripted = Opponent("RozoruzOze", {8, 9});  // stage 1: no "Ivan" to attack, then a move

    NextOpponentTurn();
    Play(ai, scripted);
    EXPECT_THAT(actions_, ElementsAre("Move"));
    EXPECT_EQ(scripted.Cell(), (Point{8, 11}));

    NextOpponentTurn();
    actions_.clear();
    // Has to be read after the turn starts and before Play, which spends everything.
    const auto points = battle_.ActionPoints(Team2);
    Play(ai, scripted);  // stage 2: five attacks, one point each
    EXPECT_THAT(actions_, SizeIs(5));
    EXPECT_GT(points, 0);
    EXPECT_EQ(battle_.ActionPoints(Team2), 0);  // the attacks that had a point went through
    // The leading space belongs to the logged text. If the team had 2 points, two of the five
    // attacks would go through and three would be counted here.
    const auto refused = std::ranges::count_if(battle_.Errors(), [](const std::string& error) {
        return error.starts_with(" Command 'UseTargetedAbilityCommand' can not be executed");
    });
    EXPECT_EQ(refused, 5 - points);

    actions_.clear();
    NextOpponentTurn();
    Play(ai, scripted);  // the script is used up, and the first mission has no fallback
    EXPECT_THAT(actions_, IsEmpty());
}

TEST_F(TutorialAiTest, TheSecondMissionUsesItsAbilityOnTheNamedEnemyOnlyWhenItMay) {
    struct Case {
        std::vector<std::string> Abilities;
        std::vector<std::string> Expected;
        std::size_t Errors;
    };
    const Case cases[] = {
        {{"CaptureChain"}, {"Move", "CaptureChain", "RangedAttack"}, 0},
        {{}, {"Move", "RangedAttack"}, 0},  // without the ability the step is empty
    };
    for (const auto& [abilities, expected, errors] : cases) {
        SCOPED_TRACE(testing::PrintToString(abilities));
        // A Scene per case keeps playcards, actions and errors of the first case out of the
        // second; the inherited one stays unused.
        Scene fixture;
        Tutorial2Ai ai;
        ai.InitAi();
        fixture.Player("VovevAvuvi", {11, 10});
        const auto scripted = fixture.Opponent("Machinegunner", {11, 5}, abilities);
        fixture.NextOpponentTurn();
        fixture.Play(ai, scripted);
        EXPECT_EQ(fixture.actions_, expected);
        EXPECT_THAT(fixture.battle_.Errors(), SizeIs(errors));
        EXPECT_EQ(scripted.Cell(), (Point{11, 7}));
    }
}

TEST_F(TutorialAiTest, AnAbilityThatMayNotBeUsedNowIsLoggedByItsFailedCheck) {
    struct Expensive final : BaseTutorialAi {
        void InitAi() override {
            // The guard keeps a repeated InitAi from adding the step a second time.
            if (!HasScript()) AddInState("Machinegunner", std::make_shared<UseAbilityStep>("Expensive", "Ivan"));
            BaseTutorialAi::InitAi();
        }
    } ai;
    ai.InitAi();
    Player("Ivan", {3, 3});
    const auto scripted = Opponent("Machinegunner", {5, 5}, {"Expensive"});
    NextOpponentTurn();
    Play(ai, scripted);
    // Since the executor records even refused commands, an empty list means the step was stopped
    // before it reached the executor.
    EXPECT_THAT(actions_, IsEmpty());
    ASSERT_THAT(battle_.Errors(), SizeIs(1));
    // The one step counts as used although it did nothing, so the script does not try it again on
    // a later turn.
    EXPECT_FALSE(ai.PlaycardActions().at("Machinegunner").CanRunStep());
}

TEST_F(TutorialAiTest, ATargetFoundInOneBattleIsForgottenWhenTheNextOneStarts) {
    struct Chain final : BaseTutorialAi {
        void InitAi() override {
            if (!HasScript())
                AddInState("Machinegunner", std::make_shared<UseAbilityStep>("CaptureChain", "VovevAvuvi"));
            BaseTutorialAi::InitAi();
        }
    } ai;
    ai.InitAi();
    Player("VovevAvuvi", {11, 10});
    const auto first = Opponent("Machinegunner", {11, 5}, {"CaptureChain"});
    NextOpponentTurn();
    Play(ai, first);
    // Must hold before going on: unless a target was found here, the second half would prove
    // nothing about forgetting it.
    ASSERT_THAT(actions_, ElementsAre("CaptureChain"));

    // The next battle has no such enemy; its first playcard has the id that the old target had.
    Scene next;
    // The same AI object goes into the second battle, and this call is what has to drop the target
    // it remembered.
    ai.InitAi();
    next.Player("Ivan", {11, 10});
    const auto scripted = next.Opponent("Machinegunner", {11, 5}, {"CaptureChain"});
    next.NextOpponentTurn();
    next.Play(ai, scripted);
    EXPECT_THAT(next.actions_, IsEmpty()) << "no chain on a playcard of the new battle";
    EXPECT_FALSE(ai.PlaycardActions().at("Machinegunner").CanRunStep()) << "the empty step counts as run";
}

}  // namespace
}  // namespace scorvex::ai
