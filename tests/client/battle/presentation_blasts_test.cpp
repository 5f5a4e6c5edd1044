// The presentations of blasts: a rocket, placed charges, a bombardment, thrown grenades and a molotov, and a
// fighter killed with a grenade in hand.

#include "tests/client/battle/presentation_fixture.h"

namespace scorvex::test {
namespace {

using ShippedRocket = ShippedBattle<::testing::TestWithParam<float>>;

// The rocket outlives the launcher's own animation here. The use must stay open until the rocket
// lands, and the foe's death must wait for it too.
TEST_P(ShippedRocket, ItsBlastShowsWhenItLandsEvenIfTheLauncherWasPutAwayFirst) {
    const float frame = GetParam();
    const Case rocket{.name = "Rocket",
                      .user = "Bishop",
                      .ability = "ItemRPG",
                      .foeHitPoints = 5,
                      .foeDies = true,
                      .granted = "ItemRPG",
                      .onTheCell = true,
                      .beyondTheFoe = true};
    const auto [userEntity, foeEntity] = Meet(rocket);
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    StandInFighter& foe = Show(foeEntity, Arms::Gun, true);
    // The concrete type is needed to take the animation away from the launcher; with it left in
    // place, its own events could come in besides those the test sends.
    auto* launcher = dynamic_cast<RPGAbilityBehaviour*>(PresentationOf(user, rocket));
    ASSERT_NE(launcher, nullptr);
    // The animation's events come from the test: fired and put away in one frame.
    launcher->_controller = {};
    Use(rocket, userEntity, foeEntity);
    // Looked up anew at every call, because the launcher comes and goes during the test and a kept
    // pointer would outlive it.
    const auto heldLauncher = [&user] { return user.GetNode().GetComponentInChildren<RPG>(); };
    // Until the fighter waits for its launcher.
    for (int frames = 0; frames < 20 && !user.IsBusy(); ++frames) fixture.engine.Step(1, frame);
    fixture.engine.Step(2, frame);
    user.GetNode().Send("OnEquipRPG");
    ASSERT_NE(heldLauncher(), nullptr);
    fixture.engine.Step(1, frame);
    // Firing, putting away and completing arrive with no frame between them, so the rocket is
    // still on its way when the animation has nothing more to report.
    for (const char* event : {"OnRPGFire", "OnUnEquipRPG", "OnRPGComplete"}) user.GetNode().Send(event);
    EXPECT_EQ(foe.deaths, 0);
    // The end of the animation alone must not free the user, and the foe must not fall before the
    // blast.
    EXPECT_TRUE(user.IsBusy());

    // PlayOut gives the number of frames it took, up to the limit passed in. Reaching 200 would
    // mean that the presentation was still going on.
    EXPECT_LT(fixture.PlayOut(frame, 200), 200);
    EXPECT_EQ(foe.deaths, 1);
    EXPECT_LT(foe.model()->HitPoints, rocket.foeHitPoints);
    // Both the end of the animation and the landing could report the end of the use, so the count
    // has to be exactly one.
    EXPECT_EQ(std::ranges::count(user.completed, launcher), 1);
    EXPECT_FALSE(user.IsBusy());
    EXPECT_TRUE(dynamic_cast<StandInWeapon*>(user.Weapon())->visible);
    // The launcher went once its rocket had landed, and the rocket with it.
    fixture.engine.Step(1, frame);
    EXPECT_EQ(heldLauncher(), nullptr);
    EXPECT_EQ(View().GetNode().FindDescendant("Rocket"), nullptr);
}

// Runs at a smooth thirtieth of a second and at a coarse quarter, where several moments of an
// animation fall into one frame and must still be played.
INSTANTIATE_TEST_SUITE_P(Shipped, ShippedRocket, ::testing::Values(1.0f / 30, 0.25f));

using ShippedPlacing = ShippedBattle<::testing::TestWithParam<float>>;

// Two commands in turn: the first places the charge, the second sets it off. The blast belongs to
// the charge's own death, not to the detonator's action, so both presentations are checked.
TEST_P(ShippedPlacing, APlantedChargeBlowsUpBesideTheFoeWhenDetonatedAndThenGoes) {
    const float frame = GetParam();
    const Case plant{.name = "Plant",
                     .user = "Tinker",
                     .ability = "PlantC4",
                     .foeHitPoints = 300,
                     .onTheCell = true,
                     .beyondTheFoe = true,
                     .places = true};
    const auto [userEntity, foeEntity] = Meet(plant);
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    StandInFighter& foe = Show(foeEntity, Arms::Gun, true);
    Use(plant, userEntity, foeEntity);
    EXPECT_LT(fixture.PlayOut(frame, 200), 200);
    ASSERT_EQ(View().spawnedStuff.size(), 1u);
    const auto placed = battle.Services.Get<GameWorld>().Tactical().Stuff.Find(View().spawnedStuff[0]);
    ASSERT_TRUE(placed);
    StandInStuff* charge = &ShowStuff(*placed);
    // Read from what is shown, after the placing has played out, so that a later loss comes from
    // the detonation.
    const std::int32_t before = foe.model()->HitPoints;

    // Built by hand because it is a different ability from the case's. The battle must accept and
    // run it first; then it is published, which hands its outcome to the presentation.
    const UseSelfAbilityCommand detonate(userEntity.Id(), "DetonateC4");
    ASSERT_EQ(battle.Refusals(detonate), std::vector<std::string>());
    battle.Run(detonate);
    Publish(std::make_shared<UseSelfAbilityCommand>(detonate));
    EXPECT_LT(fixture.PlayOut(frame, 200), 200);

    // The detonator ended its user's action; the charge's death brought its blast, and then the charge went.
    const BaseAbilityBehaviour* detonator = PresentationOf(user, {.ability = "DetonateC4"});
    ASSERT_NE(detonator, nullptr);
    EXPECT_EQ(detonator->TypeName(), "DetonateC4Ability");
    EXPECT_EQ(std::ranges::count(user.completed, detonator), 1);
    const BaseAbilityBehaviour* blast = PresentationOf(*charge, {.ability = "C4Explosion"});
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->TypeName(), "C4ExplosionAbility");
    EXPECT_EQ(charge->deaths, 1);
    EXPECT_LT(foe.model()->HitPoints, before);
    EXPECT_TRUE(
        std::ranges::any_of(foe.blows, [](const auto& blow) { return blow.damageType == DamageType::Explode; }));
    EXPECT_FALSE(user.IsBusy());
    EXPECT_EQ(Queue().LinkCount(0), 0);
}

// The damage comes in a later command than the use, so the bomb has to stay on the foe between
// them and go with the damage, not with the end of the use.
TEST_P(ShippedPlacing, ATimeBombBlowsUpWhenItsDamageComesTurnsLater) {
    const float frame = GetParam();
    const Case bomb{.name = "Bomb", .user = "Bishop", .ability = "TicTacBomb", .granted = "TicTacBomb"};
    const auto [userEntity, foeEntity] = Meet(bomb);
    Show(userEntity, Arms::Gun, false);
    StandInFighter& foe = Show(foeEntity, Arms::Gun, true);
    Use(bomb, userEntity, foeEntity);
    EXPECT_LT(fixture.PlayOut(frame, 200), 200);
    // Searched anew at every call, since the loop below waits for the node to vanish.
    const auto hung = [&foe] { return foe.GetNode().FindDescendant("TimeBomb"); };
    ASSERT_NE(hung(), nullptr);

    // Turns go by until the bomb's damage comes.
    for (int turn = 0; turn < 6 && hung(); ++turn) {
        // The team on turn is asked for afresh, so the two sides end their turns alternately. The
        // loop stops once the bomb is gone, or after six turns if it stays.
        const EndTurnCommand end(battle.TeamOnTurn());
        battle.Run(end);
        Publish(std::make_shared<EndTurnCommand>(end));
        EXPECT_LT(fixture.PlayOut(frame, 400), 400);
    }
    // It went as its damage played.
    EXPECT_EQ(hung(), nullptr);
    // A bomb that merely vanished would pass the check above, so this one asks for a change of the
    // foe's hit points to have been played as well.
    EXPECT_TRUE(std::ranges::any_of(View().played, [&foe](const auto& play) {
        return play.handler == "OnHitPointsChanged" && play.wrapper->targetId == foe.model()->Id;
    }));
    EXPECT_EQ(Queue().LinkCount(0), 0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedPlacing, ::testing::Values(1.0f / 30, 0.25f));

using ShippedBombardment = ShippedBattle<::testing::TestWithParam<float>>;

TEST_P(ShippedBombardment, ThreeBombsFallOnTheCellAndOneOrTwoCellsAlongEachAxis) {
    const float frame = GetParam();
    const Case call{
        .name = "Call", .user = "Bishop", .ability = "Bombardment", .granted = "Bombardment", .onTheCell = true};
    const auto [userEntity, foeEntity] = Meet(call);
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    StandInFighter& foe = Show(foeEntity, Arms::Gun, true);
    Use(call, userEntity, foeEntity);
    EXPECT_LT(fixture.PlayOut(frame, 200), 200);

    // The bombs, where they fell; the foe's cell is X 10, Y 11.
    std::vector<engine::Vec3> fell;
    // Children are gathered in their order under the view, so the first entry is the first bomb
    // dropped, which the checks below rely on.
    for (engine::Node* child : View().GetNode().Children()) {
        if (child->GetComponent<AirBomb>()) fell.push_back(child->LocalPosition());
    }
    ASSERT_EQ(fell.size(), 3u);
    const TileMath tiles;
    // Turns a cell into a place with the battle's own tile arithmetic, so that the bombs' places
    // can be compared exactly.
    const auto at = [&tiles](int x, int y) { return tiles.OrthoToUnit(Vector3Extend::From(Point{.X = x, .Y = y})); };
    EXPECT_EQ(fell[0], at(10, 11));
    // From the cell 10, 11 the second bomb lies one or two cells further along Y, at 10, 12 or 10,
    // 13. The third lies likewise along X, at 11, 11 or 12, 11. Either distance is accepted.
    EXPECT_TRUE(fell[1] == at(10, 12) || fell[1] == at(10, 13)) << fell[1].X << "," << fell[1].Z;
    EXPECT_TRUE(fell[2] == at(11, 11) || fell[2] == at(12, 11)) << fell[2].X << "," << fell[2].Z;
    // Only the first blast shows the results, as an explosion, without a caption of hit or miss; the radio is gone.
    const auto struck = std::ranges::count_if(foe.blows, [](const auto& blow) { return !blow.dodged; });
    EXPECT_EQ(struck, 1);
    // The guard keeps front() from being read on an empty list when the count above has already
    // failed.
    if (struck == 1) EXPECT_EQ(foe.blows.front().damageType, DamageType::Explode);
    EXPECT_EQ(std::ranges::count(user.completed, PresentationOf(user, call)), 1);
    for (engine::Node* held : user.GetNode().Children()) EXPECT_NE(held->Name(), "Radio");
    // The bombs go when their time is up.
    for (int frames = 0; frames < static_cast<int>(7 / frame); ++frames) fixture.engine.Step(1, frame);
    EXPECT_TRUE(std::ranges::none_of(View().GetNode().Children(),
                                     [](engine::Node* child) { return child->GetComponent<AirBomb>(); }));
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedBombardment, ::testing::Values(1.0f / 30, 0.25f));

using ShippedThrows = ShippedBattle<::testing::TestWithParam<float>>;

// The throw's animation ends long before the grenade goes off. The use must still wait for the
// blast, so that the blow and the death fall inside it.
TEST_P(ShippedThrows, AGrenadeThatGoesOffAfterTheThrowStillShowsItsBlastWithinTheUse) {
    const float frame = GetParam();
    const Case toss{.name = "Toss",
                    .user = "Bishop",
                    .ability = "ItemGrenadeF1",
                    .foeHitPoints = 5,
                    .foeDies = true,
                    .granted = "ItemGrenadeF1",
                    .onTheCell = true,
                    .foeAt = {.X = 10, .Y = 13}};
    const auto [userEntity, foeEntity] = Meet(toss);
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    StandInFighter& foe = Show(foeEntity, Arms::Gun, true);
    auto* thrower = dynamic_cast<GrenadeAbilityBehaviour*>(PresentationOf(user, toss));
    ASSERT_NE(thrower, nullptr);
    // The grenades of the pool lie long on the ground: the throw's animation ends well before they go off.
    SubPool* grenades = Pool::Find(thrower->grenade_template->GetNode().Name());
    ASSERT_NE(grenades, nullptr);
    // The pool has its copies already, so the times are set on those. The grenade is destroyed at
    // 1.6 seconds, a tenth after its explosion at 1.5, so it is still there to explode.
    for (engine::Node* grenade : grenades->Stock()) {
        grenade->GetComponent<Grenade>()->delayExplosionTimeOnHitGround = 1.5f;
        grenade->GetComponent<Grenade>()->delayDestroyTimeOnHitGround = 1.6f;
    }
    Use(toss, userEntity, foeEntity);

    int blasts = 0;
    bool landed = false;
    // 99 stands for no blow so far. At the first blow it takes the number of completed uses at
    // that moment, so 0 means the blow came first, and a blow that stays away fails the check too.
    std::size_t completedAtTheBlow = 99;
    // Goes frame by frame because a grenade on the ground and a living blast are passing sights
    // that could be gone after PlayOut. It ends with the use, or after ten seconds.
    for (int frames = 0; frames < static_cast<int>(10 / frame) && user.completed.empty(); ++frames) {
        fixture.engine.Step(1, frame);
        for (engine::Node* child : View().GetNode().Children()) {
            const auto* grenade = child->GetComponent<Grenade>();
            if (grenade && grenade->IsDropped && child->LocalPosition().Y <= 0.05f) landed = true;
        }
        // Counts sightings, so a blast that lasts three frames adds three; hence the check for
        // more than 0 rather than for 1. Blasts that are merely warming up are left out.
        for (const auto* blast : engine::Scene::Current().FindComponents<GenadeExplosion>()) {
            if (!blast->IsWarming()) ++blasts;
        }
        if (completedAtTheBlow == 99 && !foe.blows.empty()) completedAtTheBlow = user.completed.size();
    }
    EXPECT_LT(fixture.PlayOut(frame, 200), 200);
    EXPECT_TRUE(landed);
    EXPECT_GT(blasts, 0);
    // Struck once, thrown up as it stood on the target cell, and died, all before the use reported its end.
    ASSERT_EQ(foe.blows.size(), 1u);
    EXPECT_EQ(foe.blows.front().damageType, DamageType::Explode);
    EXPECT_EQ(foe.blows.front().attackType, AttackType::ThrowUp);
    EXPECT_EQ(completedAtTheBlow, 0u);
    EXPECT_EQ(foe.deaths, 1);
    EXPECT_EQ(std::ranges::count(user.completed, thrower), 1);
    // The thrower must let go of its grenade once it is done, or the next throw would start with
    // the old one.
    EXPECT_FALSE(thrower->_activeGrenade);
    // The far throw asks for the distance in cells, rounded.
    const auto* animator = user.GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->GetInteger("DropDistance"), 3);
}

// The fire must outlast both the bottle and the use: the fighter is free while the floor still
// burns.
TEST_P(ShippedThrows, AMolotovLeavesAFireOnTheFloorThatBurnsDown) {
    const float frame = GetParam();
    const Case toss{.name = "Toss",
                    .user = "Bishop",
                    .ability = "ItemMolotovCocktail",
                    .granted = "ItemMolotovCocktail",
                    .onTheCell = true,
                    .foeAt = {.X = 10, .Y = 13}};
    const auto [userEntity, foeEntity] = Meet(toss);
    const auto fires = [] { return engine::Scene::Current().FindComponents<FireFromMolotovOnFloor>().size(); };
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    // Its blast was warmed with a fire of a tenth of a second, and the template keeps its own time.
    for (int frames = 0; frames < static_cast<int>(0.5f / frame); ++frames) fixture.engine.Step(1, frame);
    // Half a second has passed, enough for the warmed fire to burn out, so a fire found later
    // comes from the throw.
    EXPECT_EQ(fires(), 0u);
    // The warmed blasts may rest inactive, and a plain search could miss them. An empty list would
    // let the loop below pass without checking anything.
    const auto blasts = engine::Scene::Current().FindComponents<MolotovExplosion>(engine::Search::IncludeInactive);
    ASSERT_FALSE(blasts.empty());
    for (const auto* blast : blasts) EXPECT_EQ(blast->fireAfterExplosionLifeTime, 6);
    StandInFighter& foe = Show(foeEntity, Arms::Gun, true);
    Use(toss, userEntity, foeEntity);
    EXPECT_LT(fixture.PlayOut(frame, 200), 200);
    ASSERT_EQ(foe.blows.size(), 1u);
    EXPECT_EQ(foe.blows.front().damageType, DamageType::Burn);
    EXPECT_EQ(fires(), 1u);
    // The bottle broke and went; the fire burns its six seconds.
    EXPECT_TRUE(std::ranges::none_of(View().GetNode().Children(),
                                     [](engine::Node* child) { return child->GetComponent<Molotov>(); }));
    // The fire is already burning here, so 6.5 more seconds outlast its six, with half a second to
    // spare.
    for (int frames = 0; frames < static_cast<int>(6.5f / frame); ++frames) fixture.engine.Step(1, frame);
    EXPECT_EQ(fires(), 0u);
    EXPECT_FALSE(user.IsBusy());
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedThrows, ::testing::Values(1.0f / 30, 0.25f));

/// Whether the throw's roll failed, so that its use gathers nothing; and the frame.
using ShippedExpert = ShippedBattle<::testing::TestWithParam<std::tuple<bool, float>>>;

// A shot kills the victim, whose talent throws its grenade as it dies. The fall is held back until
// the throw has been shown, and must still come, once, when the throw gathers nothing to show.
TEST_P(ShippedExpert, AFighterKilledWithAGrenadeInHandThrowsItAndFallsOnce) {
    const auto [rollFails, frame] = GetParam();
    // A grenade in its utility slot, and the talent that throws it as it dies.
    SpawnPlaycardCommand armed = ShippedPlaycard("Bruno", TeamId::Team2, {10, 11});
    armed.UtilityItemTemplateId = "Grenade";
    armed.TalentTemplateIds = SharedList<std::string>(std::vector<std::string>{"PyromaniaTalent"});
    auto victimEntity = battle.Spawn(armed);
    auto shooterEntity = battle.Spawn(ShippedPlaycard("Bishop", TeamId::Team1, {10, 10}));
    battle.Start();
    // So few hit points that the shot kills, which is what sets off the talent.
    victimEntity.Health()->HitPoints = 5;
    StandInFighter& victim = Show(victimEntity, Arms::Gun, true);
    StandInFighter& shooter = Show(shooterEntity, Arms::Gun, false);
    // The command is run by hand rather than through Use, because its events may have to be
    // changed before the presentation sees them.
    UseTargetedAbilityCommand shot(shooterEntity.Id(), "RangedAttack", victimEntity.Id());
    ASSERT_EQ(battle.Refusals(shot), std::vector<std::string>());
    battle.Run(shot);
    std::vector<AnyOf<IEvent>> events = battle.AllEvents();
    const auto thrown = std::ranges::find_if(events, [](const AnyOf<IEvent>& e) {
        const auto* used = e.As<AbilityIsUsedEvent>();
        return used && used->AbilityTemplateId == Text("ExplosivesExpert");
    });
    // Without the talent's event there is nothing to test, and the branch below reads through this
    // iterator.
    ASSERT_NE(thrown, events.end());
    if (rollFails) {
        // The held-back death must still play, though the use shows nothing of its own.
        const auto& used = *thrown->As<AbilityIsUsedEvent>();
        // The new event copies its fields before the list grows. Growing may move the events, so
        // neither used nor thrown may be read after this call.
        events.emplace_back(AbilityRollFailedEvent{
            .Ability = used.Ability, .Target = used.Target, .AbilityTemplateId = used.AbilityTemplateId});
    }
    // The list, changed or not, goes straight to the queue together with the command that caused
    // it.
    Queue().OnCommandExecutedEvent(
        Executed(battle.Services, std::make_shared<UseTargetedAbilityCommand>(shot), std::move(events)));

    // Stops in the frame in which the victim falls, so the blows read next are those that landed
    // no later than the fall.
    for (int frames = 0; frames < static_cast<int>(10 / frame) && !victim.dead; ++frames) {
        fixture.engine.Step(1, frame);
    }
    EXPECT_TRUE(victim.dead);
    // It fell after its grenade had gone off on the shooter beside it.
    const bool blasted =
        std::ranges::any_of(shooter.blows, [](const auto& b) { return b.damageType == DamageType::Explode; });
    // The blast has to show exactly when the roll held: with a failed roll the shooter must not be
    // struck by an explosion.
    EXPECT_EQ(blasted, !rollFails);
    EXPECT_LT(fixture.PlayOut(frame, 200), 200);
    // The fall is counted on the fighter and in the view's record of events, so neither a second
    // fall nor a second event goes unseen.
    EXPECT_EQ(victim.deaths, 1);
    EXPECT_EQ(View().CountOf("OnDie"), 1);
    const Case expert{.name = "Expert", .user = "Bruno", .ability = "ExplosivesExpert"};
    const BaseAbilityBehaviour* thrower = PresentationOf(victim, expert);
    ASSERT_NE(thrower, nullptr);
    EXPECT_EQ(thrower->TypeName(), "GrenadeSuicideAbilityBehaviour");
    EXPECT_EQ(Queue().LinkCount(0), 0);
}

// Both outcomes of the roll at both frame lengths, four runs together.
INSTANTIATE_TEST_SUITE_P(Shipped, ShippedExpert,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(1.0f / 30, 0.25f)));

}  // namespace
}  // namespace scorvex::test
