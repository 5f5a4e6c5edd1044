// The presentations of buffs: a heal on oneself, a buff that shows no death, a defensive stance, an injection and
// a cheer.

#include "tests/client/battle/presentation_fixture.h"

namespace scorvex::test {
namespace {

/// The buffs and heals that the table cannot tell apart; the frame.
using ShippedBuffs = ShippedBattle<::testing::TestWithParam<float>>;

// User and target are the same fighter here, so the moment of healing reaches it in both roles and
// must count once.
TEST_P(ShippedBuffs, AHealOnItselfShowsOnceThoughItsOwnerAndItsTargetBothPlayTheMoment) {
    const float frame = GetParam();
    const Case flask{.name = "Flask",
                     .user = "Bishop",
                     .ability = "RefreshCooldown",
                     .onTheFoe = false,
                     .granted = "RefreshCooldown",
                     .atItself = true};
    const auto [userEntity, foeEntity] = Meet(flask);
    // Half its hit points are taken away first; at full strength there would be nothing to heal.
    userEntity.Health()->HitPoints = userEntity.Health()->MaxHitPoints / 2;
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    Show(foeEntity, Arms::Gun, true);
    const std::int32_t before = user.model()->HitPoints;
    Use(flask, userEntity, foeEntity);
    // The battle itself must have healed, or the comparison at the end would hold without a heal
    // being shown.
    ASSERT_GT(userEntity.Health()->HitPoints, before);

    // The limit is thirty seconds whatever the frame length, for instance 120 frames at a quarter
    // of a second.
    EXPECT_LT(fixture.PlayOut(frame, static_cast<int>(30 / frame)), static_cast<int>(30 / frame));
    // What is shown must end on the battle's own figure, which holds the heal once.
    EXPECT_EQ(user.model()->HitPoints, userEntity.Health()->HitPoints);
}

// A presentation may gather a death among its events without having a moment at which to show it.
// The death must then still be played, and the queue must not be left waiting for it.
TEST_P(ShippedBuffs, ABuffThatShowsNoDeathStillStartsAGatheredOne) {
    const float frame = GetParam();
    const Case armour{.name = "Armour", .user = "President", .ability = "ArmorUp"};
    const auto [userEntity, foeEntity] = Meet(armour);
    Show(userEntity, Arms::Gun, false);
    StandInFighter& foe = Show(foeEntity, Arms::Gun, true);
    UseSelfAbilityCommand use(userEntity.Id(), "ArmorUp");
    ASSERT_EQ(battle.Refusals(use), std::vector<std::string>());
    battle.Run(use);
    // A death that the same command raised, which the armour's look gathers and shows nowhere itself.
    std::vector<AnyOf<IEvent>> events = battle.AllEvents();
    const auto used = std::ranges::find_if(events, [](const AnyOf<IEvent>& e) { return e.As<AbilityIsUsedEvent>(); });
    ASSERT_NE(used, events.end());
    // Copied out before the insertion below, which may move the events and leave the found one out
    // of reach.
    const IdentityRef ability = used->As<AbilityIsUsedEvent>()->Ability;
    // Placed right behind the use and naming the ability as its source, so that it counts among
    // the consequences of the armour. The foe dies by this event alone; no damage is dealt to it
    // here.
    events.insert(used + 1, EntityHasDiedEvent{.Entity = foeEntity.Identity(), .DamageSource = ability});
    Queue().OnCommandExecutedEvent(
        Executed(battle.Services, std::make_shared<UseSelfAbilityCommand>(use), std::move(events)));

    EXPECT_LT(fixture.PlayOut(frame, static_cast<int>(30 / frame)), static_cast<int>(30 / frame));
    EXPECT_EQ(foe.deaths, 1);
    EXPECT_EQ(View().CountOf("OnDie"), 1);
    EXPECT_EQ(Queue().LinkCount(0), 0);
}

// A fighter that kept its cell through its turn takes a defensive stance as the turn ends, shown as a reload is.
TEST_P(ShippedBuffs, ADefensiveStanceAtTheEndOfTheTurnPlaysAsAReloadAndFreesTheFighter) {
    const float frame = GetParam();
    // No ability is used by the test: the case merely sets up the fighters, and ending the turn
    // brings the stance.
    const auto [userEntity, foeEntity] = Meet({.name = "Stance", .user = "Bishop", .ability = "Defensive"});
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    Show(foeEntity, Arms::Gun, true);
    // The user is on the first team, so if the other side begins, its turn is ended first.
    if (battle.TeamOnTurn() != TeamId::Team1) battle.EndTurn();
    const EndTurnCommand end(TeamId::Team1);
    battle.Run(end);
    // Makes sure that the battle raised the stance, and raised it once, before its presentation is
    // judged.
    ASSERT_EQ(
        std::ranges::count_if(battle.Events<AbilityIsUsedEvent>(),
                              [](const AbilityIsUsedEvent& e) { return OrEmpty(e.AbilityTemplateId) == "Defensive"; }),
        1);
    Publish(std::make_shared<EndTurnCommand>(end));

    EXPECT_LT(fixture.PlayOut(frame, static_cast<int>(30 / frame)), static_cast<int>(30 / frame));
    const BaseAbilityBehaviour* shown = PresentationOf(user, {.ability = "Defensive"});
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->TypeName(), "DefensiveAbilityBehaviour");
    EXPECT_FALSE(user.IsBusy());
    // The reload's animation has to report its end, or the action would stay in process and hold
    // up what comes after it.
    EXPECT_TRUE(Queue().ActionsInProcess().empty());
    EXPECT_EQ(Queue().LinkCount(0), 0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedBuffs, ::testing::Values(1.0f / 30, 0.25f));

/// Whether the injection is for the user itself; the frame.
using ShippedInjection = ShippedBattle<::testing::TestWithParam<std::tuple<bool, float>>>;

// One presentation serves both kinds of injection and tells its animator which it is. The
// stimulant is used on oneself without a target, the first aid on an ally as a targeted ability.
TEST_P(ShippedInjection, KnowsWhetherItIsForItself) {
    const auto [itself, frame] = GetParam();
    const Case injection{.name = "Injection",
                         .user = "Bishop",
                         .ability = itself ? "ItemStimulant" : "FirstAidEffect",
                         .onTheFoe = false,
                         .granted = itself ? "ItemStimulant" : "FirstAidEffect",
                         .targeted = !itself,
                         .atItself = itself,
                         .atAlly = !itself};
    const auto [userEntity, foeEntity] = Meet(injection);
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    Show(foeEntity, Arms::Gun, true);
    // The ally is there just in the run that has one to heal.
    if (ally) Show(*ally, Arms::Gun, false);
    Use(injection, userEntity, foeEntity);

    EXPECT_LT(fixture.PlayOut(frame, static_cast<int>(30 / frame)), static_cast<int>(30 / frame));
    const auto* animator = user.GetNode().GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // The flag must be set to false as well as to true, so both runs compare it with the case.
    EXPECT_EQ(animator->GetBool("Self"), itself);
    EXPECT_EQ(std::ranges::count(user.completed, PresentationOf(user, injection)), 1);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedInjection,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(1.0f / 30, 0.25f)));

using ShippedCheer = ShippedBattle<::testing::TestWithParam<float>>;

// The reload does not report its end when it has played. It waits for the next shot, and a clean
// critical strike lets it finish with a cheer.
TEST_P(ShippedCheer, ACleanCriticalStrikeAfterAHandfulOfBulletsEndsInACheer) {
    const float frame = GetParam();
    const Case reload{.name = "Reload",
                      .user = "Bishop",
                      .ability = "HandfulBullets",
                      .onTheFoe = false,
                      .granted = "HandfulBullets"};
    const auto [userEntity, foeEntity] = Meet(reload);
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    Show(foeEntity, Arms::Gun, true);
    Use(reload, userEntity, foeEntity);
    EXPECT_LT(fixture.PlayOut(frame, 200), 200);
    auto* handful = PresentationOf(user, reload);
    ASSERT_NE(handful, nullptr);
    ASSERT_EQ(handful->TypeName(), "HandfulBulletsAbilityBehaviour");
    // Not completed yet, although the queue has come to rest; the count turns to 1 after the shot.
    EXPECT_EQ(std::ranges::count(user.completed, handful), 0);

    // The special bullets make the next shot a critical strike, and it cannot miss a foe next to the user.
    const Case shot{.name = "Shot", .user = "Bishop", .ability = "RangedAttack"};
    Use(shot, userEntity, foeEntity);
    // The cheer depends on a critical strike without a miss, so these two checks tell a battle
    // that went differently from a cheer that failed to play.
    ASSERT_FALSE(battle.Events<ShotCriticalStrikeTargetEvent>().empty());
    ASSERT_TRUE(battle.Events<ShotMissTargetEvent>().empty());
    EXPECT_LT(fixture.PlayOut(frame, 200), 200) << "the cheer never ended";
    // The cheer took the ability's own animation, played to its end and reported it.
    const auto* animator = user.GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // The reload and the shot have animations of their own, so the controller left on the animator
    // shows which of them played last.
    EXPECT_EQ(animator->Controller(), handful->_controller);
    EXPECT_EQ(std::ranges::count(user.completed, handful), 1);
    EXPECT_FALSE(user.IsBusy());
    EXPECT_EQ(Queue().LinkCount(0), 0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedCheer, ::testing::Values(1.0f / 30, 0.25f));

}  // namespace
}  // namespace scorvex::test
