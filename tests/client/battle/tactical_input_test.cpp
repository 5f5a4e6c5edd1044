// Taps on a real battle become commands the rules accept: a move to a free cell, a shot at an enemy in range, a ground
// ability on a cell; the refusals of the rules show as the messages over the target, and a proposal confirmed twice
// runs once.

#include "client/battle/view/tactical_input.h"

#include <gmock/gmock.h>

#include "base/failures.h"
#include "client/net/bus/battle_view_events.h"
#include "client/net/bus/message_broker.h"
#include "shared/commands/tactical/ability_commands.h"
#include "shared/commands/tactical/cheats/cheat_commands.h"
#include "shared/commands/tactical/turn_commands.h"
#include "shared/world/tactical/tactical_components.h"
#include "tests/client/battle/fake_view.h"
#include "tests/support/world/battle_fixture.h"

namespace scorvex::test {
namespace {

// The abilities used by command all cost 1, so the tests can state exact point totals. `Wide`
// leaves out the fighter's own cell, which makes `Lob` refusable without a chosen target.
// `SecondWind` has a `Trigger`, which makes it the passive one.
constexpr auto Game = R"(
EffectZone: {Id: Wide, ZoneGenerator: 'shape.Circle(1, 4)'}
AbilityTemplate:
  - {Id: Lob, Type: Ground, UseCost: 1, ChanceOfSuccess: 1, UseZone: Wide, UseZoneLayer: Air}
  - {Id: Brace, Type: Self, UseCost: 1, ChanceOfSuccess: 1}
  - {Id: Reload, Type: Self, UseCost: 1, ChanceOfSuccess: 1}
  - {Id: SecondWind, Type: Self, Trigger: GotHpDamage, Effects: {Attribute: HitPoints, Value: 5}}
)";

// A wall at (3, 3), low cover at (1, 4).
constexpr auto Street = R"(
    ..........
    ..........
    ..........
    ...#......
    .+........
    ..........
    ..........
    ..........
    ..........
    ..........)";

/// Runs commands in the fixture's world, as the game service runs them in the battle's.
class BattleSink final : public ITacticalCommandSink {
public:
    explicit BattleSink(Battle& battle) : battle_(battle) {}

    // Each command asked about is logged, refused ones included. `TryExecute` comes through here
    // as well, so what it runs appears in both logs.
    bool Check(const TacticalCommand& command) const override {
        checked.push_back(command.ToString());
        return battle_.Refusals(command).empty();
    }
    // Checks, logs, then dispatches on the concrete type. A test that sends another kind of
    // command needs a line for it here: without one the command is logged in `executed`, but
    // nothing runs and the answer is false.
    bool TryExecute(Shared<TacticalCommand> command) override {
        // Refused commands stop here, so an empty `executed` means that the rules let nothing
        // through.
        if (!Check(*command)) return false;
        executed.push_back(command->ToString());
        // `Run` is a template that needs the static type, while the interface hands over only the
        // base; the casts recover it.
        if (const auto* move = dynamic_cast<const MoveCommand*>(command.get())) return Run(*move);
        if (const auto* shot = dynamic_cast<const UseTargetedAbilityCommand*>(command.get())) return Run(*shot);
        if (const auto* ground = dynamic_cast<const UseGroundAbilityCommand*>(command.get())) return Run(*ground);
        if (const auto* self = dynamic_cast<const UseSelfAbilityCommand*>(command.get())) return Run(*self);
        if (const auto* surrender = dynamic_cast<const SurrenderCommand*>(command.get())) return Run(*surrender);
        return false;
    }

    // `mutable` because `Check` is const in the interface and still has to log.
    mutable std::vector<std::string> checked;
    std::vector<std::string> executed;

private:
    template <class T>
    bool Run(const T& command) {
        // Runs a copy, so the shared command stays as it was and the same proposal can be
        // confirmed and run again.
        battle_.Run(T(command));
        return true;
    }
    Battle& battle_;
};

// A hero at (1, 1) faces one enemy at (4, 1), within the pistol's reach, and one at (9, 9), beyond
// it. Taps go through `input`, which reaches the battle through `sink`; proposals come back over
// the message broker.
class TacticalInputTest : public testing::Test {
protected:
    TacticalInputTest() {
        hero = battle.Spawn({.Team = TeamId::Team1, .At = {1, 1}, .Abilities = {"Lob", "Brace", "Reload"}}).Id();
        thug = battle.Spawn({.Team = TeamId::Team2, .At = {4, 1}}).Id();
        far = battle.Spawn({.Team = TeamId::Team2, .At = {9, 9}}).Id();
        battle.Start();
        fixture.View().services = &battle.Services;
        const GridComponent& grid = battle.Helpers().Grid.GetGrid();
        // The view gets a grid component of its own, filled once from the battle's grid after the
        // spawns and the start.
        auto copy = std::make_shared<GridComponent>();
        copy->Width = grid.Width;
        copy->Height = grid.Height;
        copy->Cells = grid.Cells;
        fixture.View().gridData = Shared<GridComponent>(copy);
        input.SetCurrent(hero);
        // The handler captures `this` and the fixture does not own the broker, so the subscription
        // is registered under `listener`, a member of the fixture.
        MessageBroker::Ui.Receive<UiBattleConfirmActionEvent>().Subscribe(listener, [this](const auto& event) {
            proposals.push_back(event.BattleEntity ? event.BattleEntity->Id() : 0);
        });
    }

    // Asks the battle anew on each call, so it follows a fighter that moved. The entity must have
    // a position, as the result is dereferenced unchecked.
    Point At(std::int32_t id) const {
        const auto position = battle.Get(id).Position();
        return {position->X, position->Y};
    }

    // Members are built in this order and the later ones take references to the earlier: `sink`
    // needs `battle`, and `input` needs `fixture` and `sink`. `listener` comes last and so is
    // destroyed first, while `proposals`, which its handler writes to, still exists.
    Battle battle{Game, Street};
    ViewFixture fixture;
    BattleSink sink{battle};
    TacticalInput input{fixture.View(), sink};
    std::int32_t hero = 0, thug = 0, far = 0;
    /// The targets of the published proposals, 0 for a cell.
    std::vector<std::int32_t> proposals;
    engine::Owner listener;
};

TEST_F(TacticalInputTest, AMoveToAFreeCellIsProposedCheckedAndRunsAtEachConfirmationTheRulesTake) {
    // Cells that take no move: a fighter's, and one off the map.
    for (const Point cell : {Point{4, 1}, Point{12, 0}}) {
        input.OnClickAtTile({.cell = cell});
        EXPECT_FALSE(input.HasProposal()) << cell.ToString();
        EXPECT_EQ(input.BattlePointSelected, TacticalInput::NoPoint);
    }
    // A locked fighter cannot move.
    input.SetLockMovement(true);
    input.OnClickAtTile({.cell = {1, 3}});
    EXPECT_FALSE(input.HasProposal());
    input.SetLockMovement(false);

    input.OnClickAtTile({.cell = {1, 3}});
    ASSERT_TRUE(input.HasProposal());
    EXPECT_EQ(input.BattlePointSelected, (Point{1, 3}));
    EXPECT_THAT(proposals, testing::ElementsAre(0));
    EXPECT_TRUE(battle.Refusals(*input.Proposal()).empty());
    EXPECT_EQ(At(hero), (Point{1, 1}));  // nothing runs before the confirmation

    const std::int32_t points = battle.ActionPoints(TeamId::Team1);
    EXPECT_TRUE(input.OnConfirmed(true));
    // It stays waiting; run again, the fighter already stands there and the rules refuse it.
    ASSERT_TRUE(input.HasProposal());
    // The sink's check refuses a move to the cell the hero now stands on, so `executed` stays at
    // one entry.
    EXPECT_FALSE(input.OnConfirmed(true));
    EXPECT_EQ(At(hero), (Point{1, 3}));
    EXPECT_EQ(sink.executed.size(), 1u);
    // Only a drop is asserted, as the price of a move is not set in this file's data.
    EXPECT_LT(battle.ActionPoints(TeamId::Team1), points);
    EXPECT_THAT(battle.Errors(), testing::IsEmpty());
}

TEST_F(TacticalInputTest, AShotConfirmedTwiceIsFiredTwice) {
    input.SetCurrentAbility("RangedAttack");
    ASSERT_TRUE(input.IsAbilityState());
    input.OnClickAtTile({.cell = At(thug), .entityId = thug});
    ASSERT_TRUE(input.HasProposal());
    EXPECT_EQ(input.SelectedTarget(), thug);
    EXPECT_THAT(proposals, testing::ElementsAre(thug));
    EXPECT_TRUE(battle.Refusals(*input.Proposal()).empty());

    const std::int32_t points = battle.ActionPoints(TeamId::Team1);
    EXPECT_TRUE(input.OnConfirmed(true));
    // The proposal survives its confirmation, so the second one sends the same command through the
    // rules again.
    EXPECT_TRUE(input.OnConfirmed(true));
    EXPECT_THAT(battle.EventNames(), testing::Contains("ShotHitTarget"));
    // Each shot costs one point, hence two for both.
    EXPECT_EQ(battle.ActionPoints(TeamId::Team1), points - 2);
    EXPECT_EQ(sink.executed.size(), 2u);
}

TEST_F(TacticalInputTest, RefusedTargetsShowWhyAndProposeNothing) {
    input.SetCurrentAbility("RangedAttack");

    // Hidden: ignored, and the tap keeps its cell.
    input.OnClickAtTile({.cell = At(thug), .entityId = thug, .entityVisible = false});
    EXPECT_FALSE(input.HasProposal());
    EXPECT_FALSE(input.lastMessage);
    EXPECT_EQ(input.BattlePointSelected, At(thug));

    // Beyond the pistol's reach.
    input.OnClickAtTile({.cell = At(far), .entityId = far});
    EXPECT_FALSE(input.HasProposal());
    ASSERT_TRUE(input.lastMessage);
    EXPECT_EQ(input.lastMessage->entityId, far);
    EXPECT_EQ(input.lastMessage->text, "BattleOutOfRange");
    EXPECT_EQ(input.BattlePointSelected, TacticalInput::NoPoint);
    // Leaves half a second of the first message's time. Had the next message inherited that
    // remainder, the following tick of 1.5 would remove it.
    input.Tick(1.5f);
    EXPECT_TRUE(input.lastMessage);

    // In reach, but the team has spent its points: the new message takes the last one's place.
    battle.ActionPoints(TeamId::Team1) = 0;
    input.OnClickAtTile({.cell = At(thug), .entityId = thug});
    EXPECT_FALSE(input.HasProposal());
    ASSERT_TRUE(input.lastMessage);
    EXPECT_EQ(input.lastMessage->entityId, thug);
    EXPECT_EQ(input.lastMessage->text, "BattleNoPointsMessage");
    // It shows for its own two seconds, then goes.
    input.Tick(1.5f);
    EXPECT_TRUE(input.lastMessage);
    // 1.5 + 0.5 is exactly 2 in floating point, so this tests the limit itself: the message is
    // gone once the two seconds are reached.
    input.Tick(0.5f);
    EXPECT_FALSE(input.lastMessage);
    EXPECT_TRUE(sink.executed.empty());
}

TEST_F(TacticalInputTest, ATargetChosenForThePlayerIsOfferedAndOnlyTheConfirmationAsksTheRules) {
    input.SetCurrentAbility("RangedAttack");
    // Id 0 means no entity, so nothing is offered or published.
    EXPECT_FALSE(input.ChoiceAsTarget(0));
    EXPECT_FALSE(input.HasProposal());
    // Out of reach, or with the points spent: offered all the same, and its confirmation fires nothing.
    for (const bool spent : {false, true}) {
        // `ActionPoints` returns a reference, so this edits the battle's own count. The first pass
        // aims at `far` with points left, the second at `thug` with none, so each refusal has a
        // single cause.
        if (spent) battle.ActionPoints(TeamId::Team1) = 0;
        const std::int32_t target = spent ? thug : far;
        EXPECT_TRUE(input.ChoiceAsTarget(target)) << spent;
        EXPECT_EQ(input.SelectedTarget(), target);
        EXPECT_FALSE(input.OnConfirmed(true)) << spent;
    }
    // Both offers were published although neither could run, and the call with id 0 added nothing.
    EXPECT_THAT(proposals, testing::ElementsAre(far, thug));
    EXPECT_TRUE(sink.executed.empty());
    // The loop left the team at 0 points; with some restored and a target in reach, the same path
    // now fires.
    battle.ActionPoints(TeamId::Team1) = 4;
    EXPECT_TRUE(input.ChoiceAsTarget(thug));
    EXPECT_TRUE(input.OnConfirmed(true));
}

TEST_F(TacticalInputTest, ATargetInReachThatTheRulesRefuseForAnotherReasonShowsNoMessage) {
    GridFigure::Show(fixture.View(), battle.Get(thug), true);
    // Run straight on the battle, so the sink's logs do not contain it.
    battle.Run(ApplyStatusEffectCommand(thug, EffectStatus::Hidden, 2, EntityEvent::EndOfTurn));
    input.SetCurrentAbility("RangedAttack");
    input.OnClickAtTile({.cell = At(thug), .entityId = thug});
    EXPECT_FALSE(input.HasProposal());
    EXPECT_FALSE(input.lastMessage);
    // One out of reach still says so.
    input.OnClickAtTile({.cell = At(far), .entityId = far});
    ASSERT_TRUE(input.lastMessage);
    EXPECT_EQ(input.lastMessage->text, "BattleOutOfRange");
}

TEST_F(TacticalInputTest, AnAbilityWithoutAChoiceIsNeverAPassiveOne) {
    Shared<TacticalCommand> command;
    // `SecondWind` fires on its trigger and cannot be used by command, so asking for it throws
    // instead of returning false.
    EXPECT_THROW(input.GetAndCheckAbilityCommand("SecondWind", command), ArgumentOutOfRangeException);
    EXPECT_TRUE(input.GetAndCheckAbilityCommand("Brace", command));
    ASSERT_TRUE(command);
    // Commands are compared through their text, here and below, which has to name the fighter and
    // the ability for this to prove anything.
    EXPECT_EQ(command->ToString(), UseSelfAbilityCommand(hero, "Brace").ToString());
    // A ground ability aims at the fighter's own cell, which this one cannot reach: made, but refused.
    EXPECT_FALSE(input.GetAndCheckAbilityCommand("Lob", command));
    ASSERT_TRUE(command);
    EXPECT_EQ(command->ToString(), UseGroundAbilityCommand(hero, "Lob", At(hero)).ToString());
    EXPECT_TRUE(sink.executed.empty()) << "only checked";
}

TEST_F(TacticalInputTest, ACancelledOrReplacedProposalNeverRuns) {
    input.OnClickAtTile({.cell = {1, 3}});
    ASSERT_TRUE(input.HasProposal());
    input.OnConfirmed(false);
    input.OnConfirmed(true);
    EXPECT_EQ(At(hero), (Point{1, 1}));

    // A change of mode or of fighter drops what waits.
    input.OnClickAtTile({.cell = {1, 3}});
    input.SetCurrentAbility("RangedAttack");
    // Goes back to movement mode, so that the confirmation would find the old move if the changes
    // of mode had kept it.
    input.SetMovementState(true);
    input.OnConfirmed(true);
    input.OnClickAtTile({.cell = {2, 2}});
    input.SetCurrent(thug);
    input.OnConfirmed(true);
    EXPECT_EQ(At(hero), (Point{1, 1}));
    EXPECT_TRUE(sink.executed.empty());
}

TEST_F(TacticalInputTest, AGroundAbilityTakesAFighterOrAFreeCellButNoWallOrCover) {
    input.SetCurrentAbility("Lob");
    ASSERT_TRUE(input.IsAbilityState());
    struct Case {
        Point cell;
        bool proposed;
    };
    // In order: the wall, the low cover, a cell off the ten-wide map, a free cell and the thug's
    // cell. An accepted case has to stay last, because the confirmations after the loop run the
    // proposal it leaves.
    for (const Case c :
         {Case{{3, 3}, false}, Case{{1, 4}, false}, Case{{12, 1}, false}, Case{{2, 3}, true}, Case{At(thug), true}}) {
        SCOPED_TRACE(c.cell.ToString());
        // Drops the previous case's proposal, so that `HasProposal` speaks of this cell alone.
        input.CancelAction();
        input.OnClickAtTile({.cell = c.cell});
        EXPECT_EQ(input.HasProposal(), c.proposed);
        EXPECT_EQ(input.BattlePointSelected, c.proposed ? c.cell : TacticalInput::NoPoint);
        if (c.proposed) EXPECT_TRUE(battle.Refusals(*input.Proposal()).empty());
    }
    const std::int32_t points = battle.ActionPoints(TeamId::Team1);
    input.OnConfirmed(true);
    input.OnConfirmed(true);
    EXPECT_EQ(battle.ActionPoints(TeamId::Team1), points - 2);
    EXPECT_THAT(sink.executed, testing::SizeIs(2));
    // The taps carry no entity id, so even the one on the thug's cell is published as a cell.
    EXPECT_THAT(proposals, testing::Each(0));
}

TEST_F(TacticalInputTest, AnAbilityWithoutAChoiceRunsAtOnceWhileTheRulesAllowIt) {
    const std::int32_t points = battle.ActionPoints(TeamId::Team1);
    EXPECT_TRUE(input.UseAbility("Brace"));
    EXPECT_EQ(battle.ActionPoints(TeamId::Team1), points - 1);
    battle.ActionPoints(TeamId::Team1) = 0;
    EXPECT_FALSE(input.UseAbility("Brace"));
    EXPECT_FALSE(input.ReloadWeapon());
    // Only the first `Brace` got through; the second one and the reload were refused for want of
    // points.
    EXPECT_THAT(sink.executed, testing::SizeIs(1));
    // Exactly the price of a reload, so success has to bring the count to 0.
    battle.ActionPoints(TeamId::Team1) = 1;
    EXPECT_TRUE(input.ReloadWeapon(hero));
    EXPECT_EQ(battle.ActionPoints(TeamId::Team1), 0);
    EXPECT_FALSE(input.HasProposal());
}

TEST_F(TacticalInputTest, ATeamSurrendersOnceEvenOffItsTurn) {
    EXPECT_TRUE(input.Surrender(TeamId::Team2));
    EXPECT_THAT(battle.EventNames(), testing::Contains(testing::HasSubstr("Surrender")));
    EXPECT_FALSE(input.Surrender(TeamId::Team2));
    // Matches the whole log: the refused second surrender left no entry. The text is that of the
    // command's `ToString`, so a change there shows up here.
    EXPECT_THAT(sink.executed, testing::ElementsAre("Surrender, Team: Team2."));
}

}  // namespace
}  // namespace scorvex::test
