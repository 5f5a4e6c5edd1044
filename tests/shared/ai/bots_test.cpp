/*
 * Plays small battles with bots and checks which commands they give and what those do to the
 * battle. A test spawns its playcards, starts the battle, and then either has a whole turn played,
 * by roles or by lists, or asks a single routine for its answer through a context built over the
 * same battle. The fixture's executor notes a command by name before running it, so a test can
 * judge a turn by the noted names, by the hit points left or by the battle's errors. The tests at
 * the end need no battle and check names and decisions as plain values.
 */
#include <gmock/gmock.h>

#include "shared/ai/action_list/ai_actions.h"
#include "shared/ai/action_list/ai_environment.h"
#include "shared/ai/action_list/team_ai.h"
#include "shared/ai/actors.h"
#include "shared/ai/decision.h"
#include "shared/ai/roles/roles.h"
#include "shared/commands/tactical/cheats/cheat_commands.h"
#include "tests/support/world/battle_fixture.h"

namespace scorvex::ai {
namespace {

using namespace TacticalAlgoritm;
using enum TeamId;
using enum TacticalResult;
using testing::ElementsAre;
using testing::IsEmpty;

// Success is certain by default, so a hit takes exactly the weapon's damage and the tests can
// count on exact hit points. The playcards of a class carry the class's own name, which lets a
// test turn a class into a template id. HolyBullet has neither a cost nor a cooldown, on purpose
// for the test of a free ability.
constexpr std::string_view Rules = R"yaml(
Defaults:
  AbilityTemplate: {ChanceOfSuccess: 1}
  EffectTemplate: {ApplicationTime: Instant, ApplicationMethod: Addition}
Anchors:
  - &hit {Subject: Target, Attribute: HitPointsPassingArmorPoints, Value: -context.Source.GetFullWeaponDamage()}
  - &enemies target.IsAlive && context.Source.IsHostileTowards(target)
EffectZone:
  - {Id: Near, ZoneGenerator: "shape.Square(0, 1)"}
  - {Id: Far, ZoneGenerator: "shape.Square(0, 9)"}
AbilityTemplate:
  - {Id: RangedAttack, Cooldown: 1, Effects: [*hit, {Subject: Self, Attribute: ShotsInMagazine, Value: -1}]}
  - {Id: MeleeAttack, Cooldown: 1, Effects: [*hit]}
  - {Id: Reload, Type: Self, UseCost: 1, Effects: [{Subject: Self, Attribute: ShotsInMagazine, Value: 6}]}
  - {Id: ItemGrenadeF1, Type: Ground, UseCost: 1, Charges: 1, UseZone: Far, UseZoneLayer: Air, ImpactZone: Near}
  - {Id: Bribe, Type: Targeted, UseCost: 1, UseZone: Far, UseZoneLayer: Air, TargetSelector: *enemies}
  - {Id: HolyBullet, Type: Targeted, UseZone: Far, UseZoneLayer: Air, TargetSelector: *enemies}
PlaycardTemplate:
  - {Id: Sniper, Class: Sniper, Skins: FighterSkin}
  - {Id: Solder, Class: Solder, Skins: FighterSkin}
  - {Id: Scout, Class: Scout, Skins: FighterSkin}
  - {Id: Tank, Class: Tank, Skins: FighterSkin}
  - {Id: Killer, Class: Killer, Skins: FighterSkin}
  - {Id: Housebreaker, Class: Housebreaker, Skins: FighterSkin}
)yaml";

/// The bots play the first team.
class BotTest : public testing::Test {
protected:
    // Spawning alone leaves a playcard to its player; the switch command is what hands it to the
    // bots. The returned entity refers to the one in the battle, so tests change its components
    // through it.
    BattleEntity Bot(test::Fighter fighter) {
        const auto bot = battle_.Spawn(fighter);
        battle_.Run(SwitchAiCommand(bot.Id()));
        return bot;
    }

    BattleEntity Enemy(Point at, std::int32_t hitPoints = 100, std::string playcard = "Solder") {
        return battle_.Spawn({.Team = Team2, .At = at, .HitPoints = hitPoints, .Template = std::move(playcard)});
    }

    // Plays the first team's turn by the roles of its playcards. Like the play by lists, it throws
    // when the other team has the turn, so a test has to start the battle first and not end the
    // turn.
    void PlayByRoles() { TeamAi::Play(battle_.Helpers(), Team1, execute_, false, AiTypes::Common, random_); }
    void PlayByLists() { NewAi::TeamAi::PlayForTheTeam(battle_.Helpers(), Team1, execute_, random_); }

    test::Battle battle_{Rules};
    // A fixed seed makes the bots' random choices repeat from run to run.
    GameRandom random_{1};
    /// "Move", or the id of the ability.
    std::vector<std::string> actions_;
    // The name is noted before the command runs, so a command that the battle then refuses is in
    // the list too. Whatever is not a move is expected to have an AbilityTemplateId field.
    CommandExecutor execute_ = [this](const Shared<Command>& command) {
        const bool isMove = command->ShortName() == "Move";
        actions_.push_back(isMove ? "Move" : GetField(RefTo(*command), "AbilityTemplateId").ToString());
        return battle_.Processor().Execute(command);
    };
};

// The first team's fighter is spawned without the switch to the bots, so both ways of play have
// the turn but nobody to play, and give no command.
TEST_F(BotTest, NeitherPlaysOutOfTurnNorForAPlayersPlaycard) {
    battle_.Spawn({.At = {1, 1}});
    Enemy({3, 1});
    battle_.Start();
    PlayByRoles();
    PlayByLists();
    EXPECT_THAT(actions_, IsEmpty());

    // It is still the first team's turn here, so the exception comes from the kind of play asked
    // for and not from the turn.
    EXPECT_THROW(TeamAi::Play(battle_.Helpers(), Team1, execute_, false, AiTypes::TutorialScene4, random_),
                 ArgumentException);
    battle_.EndTurn();
    EXPECT_THROW(PlayByRoles(), InvalidOperationException);
    EXPECT_THROW(PlayByLists(), InvalidOperationException);
}

TEST_F(BotTest, ThoseWithTheTurnActUnlessStunnedOrHiddenAndTheFallenStillCount) {
    const auto fallen = Bot({.At = {1, 1}});
    const auto stunned = Bot({.At = {1, 2}});
    const auto hidden = Bot({.At = {1, 3}});
    const auto ready = Bot({.At = {1, 4}});
    Enemy({8, 8});
    battle_.Start();
    // No damage is dealt here, so the hit points and the mark of death are both set by hand.
    fallen.Health()->HitPoints = 0;
    fallen.Health()->IsDead = true;
    stunned.Effects()->Status = EffectStatus::Stunned;
    hidden.Effects()->Status = EffectStatus::Hidden;
    EXPECT_THAT(GetActors(battle_.Helpers(), Team1), ElementsAre(fallen, ready));
}

// Both enemies stand two cells away, so distance does not decide. The Killer is shot although the
// Tank has fewer hit points: 400 - 20 = 380.
TEST_F(BotTest, ARoleShootsItsGoalBeforeAWeakerEnemy) {
    Bot({.At = {1, 1}, .Template = "Housebreaker"});
    const auto tank = Enemy({3, 1}, 300, "Tank");
    const auto killer = Enemy({1, 3}, 400, "Killer");
    battle_.Start();
    PlayByRoles();
    EXPECT_EQ(tank.Health()->HitPoints, 300);
    EXPECT_EQ(killer.Health()->HitPoints, 380);
}

TEST_F(BotTest, EveryRoleClosesInAndOpensFire) {
    for (const auto role : EnumValues<PlaycardClass>()) {
        // None has no playcard in the rules. A class added to the enumeration needs a template of
        // the same name there, or this loop cannot spawn it.
        if (role == PlaycardClass::None) continue;
        // A battle of its own for each role, so that no wounds or positions carry over. The random
        // numbers are still the fixture's, so one role's draws shift those of the next.
        test::Battle battle(Rules);
        const auto bot = battle.Spawn({.At = {1, 1}, .HitPoints = 1000, .Template = EnumName(role)});
        const auto enemy = battle.Spawn({.Team = Team2, .At = {8, 1}, .Template = "Solder"});
        battle.Run(SwitchAiCommand(bot.Id()));
        battle.Start();
        // The fixture's executor runs commands in the fixture's battle, so this one is needed to
        // reach the local battle.
        const CommandExecutor execute = [&](const Shared<Command>& command) {
            return battle.Processor().Execute(command);
        };
        TeamAi::Play(battle.Helpers(), Team1, execute, false, AiTypes::Common, random_);
        // The enemy starts seven cells away; one hit of 20 out of 100 leaves 80.
        EXPECT_EQ(enemy.Health()->HitPoints, 80) << EnumName(role);
        EXPECT_THAT(battle.Errors(), IsEmpty());
    }
}

TEST_F(BotTest, AFreeAbilityDoesNotSpinForEver) {
    Bot({.At = {1, 1}, .Abilities = {"HolyBullet"}, .Template = "Scout"});
    Enemy({3, 1});
    battle_.Start();
    PlayByRoles();
    // Neither cost nor cooldown ends the use of this ability, so the play itself has to stop:
    // after sixteen uses, with no other action among them.
    EXPECT_EQ(actions_, std::vector<std::string>(16, "HolyBullet"));
}

TEST_F(BotTest, OneFailingPlaycardDoesNotStopTheOthers) {
    // Without a weapon or any ability this Tank's turn fails. It is spawned first, so the other
    // Tank's shot shows that the play went on after the failure.
    Bot({.At = {1, 1}, .RangedWeapon = std::nullopt, .Template = "Tank"}).Abilities()->clear();
    Bot({.At = {1, 2}, .Template = "Tank"});
    Enemy({3, 1});
    battle_.Start();
    PlayByRoles();
    EXPECT_EQ(battle_.Errors().size(), 1u);
    EXPECT_THAT(actions_, ElementsAre("RangedAttack"));
}

TEST_F(BotTest, KillCostCountsCoverAndNeedsAWeaponThatHarms) {
    const auto bot = Bot({.At = {1, 1}});
    const auto open = Enemy({1, 4}, 90);
    const auto covered = Enemy({4, 1}, 90);
    // The obstacle stands right in front of the enemy at (4, 1), on the line from the bot, and
    // gives it cover.
    battle_.Graph().SetState({3, 1}, CellState::SmallStaticObstacle);
    battle_.Start();

    AiDecisionContext context(battle_.Helpers(), bot);
    // A shot takes 20 and costs one point: four shots take 80 of the 90 hit points, so a fifth is
    // needed. Behind cover a shot takes 10, hence nine.
    EXPECT_EQ(GetPointsForKilledPlaycard(context, bot, open), 5);
    EXPECT_EQ(GetPointsForKilledPlaycard(context, bot, covered), 9);
    EXPECT_EQ(GetMinimalPointsForKilled(context, covered), 2);
    EXPECT_EQ(context.RatePoint(bot.Cell()).TotalDamageRank, 4 * 20 + 10);

    // With no damage no number of shots kills, so the answer is absent rather than zero or some
    // huge cost.
    bot.RangedWeapon()->Damage = 0;
    EXPECT_EQ(GetPointsForKilledPlaycard(context, bot, open), std::nullopt);
    EXPECT_EQ(GetMinimalPointsForKilled(context, open), std::nullopt);

    // A free weapon could fire without end, so the damage of a whole turn cannot be told.
    bot.RangedWeapon()->Damage = 20;
    bot.RangedWeapon()->UseCost = 0;
    EXPECT_EQ(GetTotalDamageAfterAttack(context, bot, open), std::nullopt);
}

// Both bots take the reach of a weapon from earlier decisions, so each change to the grid that the weapon's line of
// sight can tell must show in the next one, and in the world's order of the cells.
TEST_F(BotTest, TheReachFromACellFollowsEveryChangeOfTheGridThatItsSightCanTell) {
    const auto bot = Bot({.At = {0, 0}});
    const auto ally = battle_.Spawn({.At = {3, 4}});
    Enemy({9, 0});
    battle_.Start();
    const auto weapon = AbilityHelper::GetWeaponAbility(bot, battle_.Helpers().Get<GameData>());
    // Compares three answers for one cell: the world's own and those of the two bots. The context
    // and the environment are new on each call, so a reach reused from before has to come from
    // outside them. The vectors are compared element by element, so a different order of cells
    // fails as well.
    const auto reach = [&](Point from) {
        const auto world = battle_.Helpers().Playcards.GetAbilityUsePointsFromPosition(*weapon, from).ToVector();
        AiDecisionContext context(battle_.Helpers(), bot);
        EXPECT_EQ(context.EnsureGetAttackPoints(bot, from).ToVector(), world);
        const NewAi::AiEnvironment environment(battle_.Helpers(), Team1, execute_, random_);
        EXPECT_EQ(environment.UsePoints(*weapon, from).ToVector(), world);
        return world;
    };

    const auto open = reach({0, 2});
    battle_.Run(MoveCommand(ally.Id(), Point{1, 2}));
    EXPECT_EQ(reach({0, 2}), open) << "a shot flies past a fighter";
    // This cell is in the same column as the shooter's, two cells away, so the object cuts off
    // part of the reach. Clearing it has to bring back the very same cells in the same order.
    battle_.Graph().SetState({0, 4}, CellState::LargeDynamicObstacle);
    EXPECT_NE(reach({0, 2}), open) << "but not through a large object";
    battle_.Graph().SetState({0, 4}, CellState::Clear);
    EXPECT_EQ(reach({0, 2}), open);
}

TEST_F(BotTest, WithoutAMagazineOrAWayOutTheRoutinesAnswerWhy) {
    const auto reloader = Bot({.At = {5, 5}, .Abilities = {"Reload"}});
    reloader.Entity().RemoveComponent<WeaponMagazineComponent>();
    const auto brawler = Bot({.At = {5, 8}, .RangedWeapon = std::nullopt, .MeleeWeapon = "Knife"});
    // The sniper cannot step anywhere, and the enemy is in reach but out of sight.
    const auto sniper = Bot({.At = {0, 0}, .Template = "Sniper"});
    // A corner cell has just these three neighbours, diagonal included, so blocking them leaves
    // the sniper no step.
    for (const Point cell : {Point(1, 0), Point(0, 1), Point(1, 1)}) {
        battle_.Graph().SetState(cell, CellState::SmallStaticObstacle);
    }
    // Stands between the sniper and the enemy at (3, 0) and blocks the line of sight.
    battle_.Graph().SetState({2, 0}, CellState::LargeStaticObstacle);
    Enemy({3, 0});
    battle_.Start();

    AiDecisionContext empty(battle_.Helpers(), reloader);
    EXPECT_EQ(ForceReloadWeapon(empty).Result, Success);
    AiDecisionContext unarmed(battle_.Helpers(), brawler);
    EXPECT_EQ(ReloadWeapon(unarmed).Result, AbilityNotChecks);
    EXPECT_EQ(DoBarrelAttackAction(unarmed).Result, TargetNotFound);

    AiDecisionContext boxedIn(battle_.Helpers(), sniper);
    // These two checks hold the premise: the enemy is near enough for the weapon and still cannot
    // be shot. Otherwise the result below could come about for another reason.
    ASSERT_FALSE(boxedIn.IsAttackedPoint({3, 0}));
    ASSERT_GT(boxedIn.GetWeaponDistance(sniper), 3);
    EXPECT_EQ(DoMoveToAttackPosition_Sniper(boxedIn, AllEnemies, GetPointsForAttack(1)).Result, PathToEnemyNotFound);
}

TEST_F(BotTest, ABribeGoesToTheShooterNotToItsVictim) {
    const auto bot = Bot({.At = {0, 0}, .Abilities = {"Bribe"}});
    const auto shooter = Enemy({7, 7});
    // He is within the nine cells of the Far zone too, so the range of the bribe does not rule him
    // out; he differs in having a knife and no ranged weapon.
    battle_.Spawn({.Team = Team2, .At = {8, 8}, .RangedWeapon = std::nullopt, .MeleeWeapon = "Knife"});
    battle_.Start();

    AiDecisionContext context(battle_.Helpers(), bot);
    const auto result = DoBribe(context);
    ASSERT_TRUE(result.IsSuccess());
    EXPECT_EQ(GetField(RefTo(*result.Commands.front()), "TargetStuffOrPlaycardId"), Value(shooter.Id()));
}

TEST_F(BotTest, BothKeepAGrenadeUntilItHitsTwoEnemiesAndNoFriend) {
    const auto bot = Bot({.At = {1, 1}, .Abilities = {"ItemGrenadeF1"}});
    Enemy({6, 6});
    Enemy({8, 8});
    // The blast covers the cells next to its centre, so only a throw at (7, 7) hits both (6, 6)
    // and (8, 8), and the ally stands right there. At (9, 5) he is two cells from the centre and
    // out of the blast.
    const auto ally = battle_.Spawn({.At = {7, 7}});
    battle_.Start();

    // The role's routine answers with commands that nobody runs here, while the list is given the
    // executor and may spend the only charge. The role is therefore asked first.
    const auto wouldThrow = [&] {
        AiDecisionContext context(battle_.Helpers(), bot);
        const bool byRole = AbilityGrenadeAttackTo(context).IsSuccess();
        NewAi::AiEnvironment environment(battle_.Helpers(), Team1, execute_, random_);
        return std::pair(byRole, environment.FindFriend(bot)->UseFirstAbility());
    };
    EXPECT_EQ(wouldThrow(), std::pair(false, false));
    battle_.Run(MoveCommand(ally.Id(), Point{9, 5}));
    EXPECT_EQ(wouldThrow(), std::pair(true, true));
}

// A shot takes 20, so the enemy with 20 hit points dies exactly and the one with 21 would survive.
// Of the two that can be killed, the one with 5 is left alone.
TEST_F(BotTest, TheListsTakeTheToughestSureKill) {
    Bot({.At = {1, 1}});
    const auto weak = Enemy({3, 1}, 5);
    const auto killable = Enemy({1, 3}, 20);
    Enemy({3, 3}, 21);
    battle_.Start();
    PlayByLists();
    EXPECT_TRUE(weak.IsAlive());
    EXPECT_TRUE(killable.IsDead());
}

TEST_F(BotTest, TheListsReloadAndShootInOneTurn) {
    // With an empty magazine the shot is possible only after the reload, which adds six shots.
    Bot({.At = {1, 1}, .Abilities = {"Reload"}}).WeaponMagazine()->ShotsLeft = 0;
    Enemy({3, 1});
    battle_.Start();
    PlayByLists();
    EXPECT_THAT(actions_, ElementsAre("Reload", "RangedAttack"));
}

TEST_F(BotTest, TheListsMoveToTheLeastThreatenedCell) {
    const auto bot = Bot({.At = {1, 1}});
    Enemy({9, 1});
    battle_.Start();

    const NewAi::AiEnvironment environment(battle_.Helpers(), Team1, execute_, random_);
    const auto& view = *environment.FindFriend(bot);
    EXPECT_EQ(environment.DamageRank({5, 1}), 20);
    // The limit of 0 is below the cell's rank of 20, so the bot stays where it is.
    EXPECT_FALSE(environment.MoveToSafePoint(view, {{5, 1}}, 0));
    EXPECT_FALSE(environment.MoveToSafePoint(view, {{0, 0}}));
    EXPECT_TRUE(environment.MoveToSafePoint(view, {{2, 1}, {2, 2}, {5, 1}}));
    EXPECT_EQ(bot.Cell(), (Point{2, 2}));
}

TEST_F(BotTest, AWalkCostsWhatOneMoveCoversAndAnUnknownSetOfCellsIsRefused) {
    const auto quick = Bot({.At = {1, 1}, .Speed = 3});
    const auto slow = Bot({.At = {1, 2}, .Speed = 2});
    Enemy({9, 9});
    battle_.Start();

    AiDecisionContext context(battle_.Helpers(), quick);
    // The route counts its starting cell: four cells are three steps. That is one move for a speed
    // of 3 and too far for a speed of 2.
    const auto& fourCells = context.GetMovementRoute({1, 5}, {4, 5});
    ASSERT_EQ(fourCells->size(), 4u);
    EXPECT_EQ(context.GetMovieCost(quick, fourCells), 1);
    EXPECT_EQ(context.GetMovieCost(slow, fourCells), std::nullopt) << "three steps are beyond a range of two";
    EXPECT_EQ(context.GetMovieCost(MoveCommand(quick.Id(), Point{4, 1})), context.GetMovieCost(quick, {4, 1}));
    EXPECT_EQ(context.GetMovieCost(MoveCommand(slow.Id(), Point{4, 2})), std::nullopt);

    try {
        // A value cast from a number that names no set. The exception is caught by hand because
        // its parameter name and message are checked too.
        context.GetPoints(static_cast<AiActionPointSet>(8));
        ADD_FAILURE() << "no failure";
    } catch (const ArgumentOutOfRangeException& failure) {
        EXPECT_EQ(failure.ParamName(), "pointSet");
        EXPECT_THAT(failure.Message(), testing::HasSubstr("Actual value was 8."));
    }
}

TEST_F(BotTest, AGoalIsAClassOfPlaycardAndAnUnknownPlaycardIdFails) {
    const auto tank = Enemy({3, 1}, 100, "Tank");
    const auto stranger = Enemy({3, 2}, 100, "Fighter");
    const auto& gameData = battle_.Helpers().Get<GameData>();
    const Goals heavy{PlaycardClass::Tank, PlaycardClass::Solder};
    EXPECT_TRUE(IsEnemyInGoals(gameData, tank, heavy));
    EXPECT_TRUE(IsEnemyInGoals(gameData, "Tank", heavy));
    EXPECT_FALSE(IsEnemyInGoals(gameData, "Sniper", heavy));
    // An empty set of goals matches nobody; it does not mean that every enemy will do.
    EXPECT_FALSE(IsEnemyInGoals(gameData, tank, {}));
    EXPECT_TRUE(IsEnemyInGoals(gameData, stranger, {PlaycardClass::None})) << "a playcard of no class";
    EXPECT_THROW(IsEnemyInGoals(gameData, "Nobody", heavy), ArgumentException);
}

TEST(ActionListTest, AnActionIsNamedForItsKindWithoutTheSuffix) {
    EXPECT_EQ(NewAi::SingleKillAiAction.ToString(), "SingleKill");
    EXPECT_EQ(NewAi::UseFirstAndSecondAbilityAiAction.ToString(), "UseFirstAndSecondAbility");
    // The suffix is cut only from the end: a name without it stays whole, one that begins with it
    // is untouched, and the bare suffix becomes an empty name.
    const std::pair<std::string_view, std::string_view> names[] = {
        {"MoveAiAction", "Move"}, {"Move", "Move"}, {"AiActionMove", "AiActionMove"}, {"AiAction", ""}};
    for (const auto& [name, withoutSuffix] : names) EXPECT_EQ(NewAi::RemoveActionSuffix(name), withoutSuffix) << name;
}

TEST(DecisionTest, EqualForTheSameCommandObjectAndWeightButHashedWithoutTheCommand) {
    const Shared<Command> move = std::make_shared<MoveCommand>(1, Point{2, 3});
    const Shared<Command> sameMove = std::make_shared<MoveCommand>(1, Point{2, 3});
    const Decision decision{"Advance", move, 0.5f};
    EXPECT_EQ(decision, (Decision{"Advance", move, 0.5f}));
    EXPECT_NE(decision, (Decision{"Advance", sameMove, 0.5f})) << "an equal command is another object";
    EXPECT_NE(decision, (Decision{"advance", move, 0.5f}));
    // The next float after 0.5 is about 0.00000006 away, so even the smallest difference in weight
    // counts.
    EXPECT_NE(decision, (Decision{"Advance", move, std::nextafter(0.5f, 1.0f)}));
    // Unequal decisions may share a hash, but equal ones must. Leaving the command out of the hash
    // keeps to that.
    EXPECT_EQ(decision.Hash(), (Decision{"Advance", sameMove, 0.5f}).Hash());

    const auto infinite = std::numeric_limits<float>::infinity();
    // Name, command and weight are the same, and infinity equals itself under ==, so this pins
    // that weights are not compared by a plain ==.
    EXPECT_NE((Decision{"Advance", move, infinite}), (Decision{"Advance", move, infinite}));
    EXPECT_EQ(Decision::Empty(), Decision());
    EXPECT_NE(Decision::Empty(), (Decision{""})) << "an absent name is not an empty one";
    EXPECT_EQ(Decision::Empty().Hash(), (Decision{""}).Hash());
    EXPECT_EQ(decision.ToString(), "Action: Advance, Weight: 0.5, (" + move->ToString() + ")");
}

}  // namespace
}  // namespace scorvex::ai
