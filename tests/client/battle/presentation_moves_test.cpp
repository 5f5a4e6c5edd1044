// The presentations that move fighters: a swap, teleports and a retreat, a lucky walk and the pranks that carry a
// target off.

#include "client/core/services/sound/sound_manager.h"
#include "client/net/logging/game_log.h"
#include "client/net/logging/memory_logs.h"
#include "tests/client/battle/presentation_fixture.h"

namespace scorvex::test {
namespace {

using ShippedSwap = ShippedBattle<::testing::TestWithParam<float>>;

// Checks the order of walks and how often each is played, while leaving open how many walks a
// fighter needs.
TEST_P(ShippedSwap, CastlingWalksTheTargetThenTheOwnerEachWalkOnce) {
    const float frame = GetParam();
    const Case castling{.name = "Castling",
                        .user = "Bishop",
                        .ability = "Castling",
                        .onTheFoe = false,
                        .granted = "Castling",
                        .atAlly = true};
    const auto [userEntity, foeEntity] = Meet(castling);
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    Show(foeEntity, Arms::Gun, true);
    Show(*ally, Arms::Gun, false);
    Use(castling, userEntity, foeEntity);
    // With no move recorded, the size comparison further down could hold at zero against zero.
    ASSERT_FALSE(battle.Events<EntityHasMovedEvent>().empty());
    // PlayOut gets a limit of 200 and has to come back with less, so a presentation that hangs
    // fails here instead of running on.
    EXPECT_LT(fixture.PlayOut(frame, 200), 200);

    std::vector<std::int32_t> walkers;
    // Keyed by the wrapper's address, so two walks of the same fighter stay separate entries while
    // a replay of one walk raises its count.
    std::map<const EventWrapper*, int> plays;
    for (const auto& play : View().played) {
        if (play.handler != "MoveEntity") continue;
        // The post-increment yields 0 the first time a wrapper turns up, so walkers holds each
        // walk once, in order of first play. A wrapper played twice adds nothing to walkers but
        // leaves a count of 2 for the check below.
        if (plays[play.wrapper.get()]++ == 0) walkers.push_back(play.wrapper->targetId);
    }
    EXPECT_EQ(walkers.front(), ally->Id());
    EXPECT_EQ(walkers.back(), userEntity.Id());
    // Equal sizes mean as many walks shown as moves recorded; the loop after it then rules out
    // repeats.
    EXPECT_EQ(plays.size(), battle.Events<EntityHasMovedEvent>().size());
    for (const auto& [wrapper, count] : plays) EXPECT_EQ(count, 1) << "a walk played twice";
    EXPECT_EQ(std::ranges::count(user.completed, PresentationOf(user, castling)), 1);
}

// A fine and a coarse frame. At the coarse one, several timed moments of a presentation can fall
// into a single step. The limit of 200 steps comes to about 6.7 at 1/30 and to 50 at 0.25.
INSTANTIATE_TEST_SUITE_P(Shipped, ShippedSwap, ::testing::Values(1.0f / 30, 0.25f));

using ShippedRush = ShippedBattle<::testing::Test>;

// The rush lights and turns its target only when that is a fighter: here the view shows the foe as a placed object.
TEST_F(ShippedRush, ARushAtSomethingThatIsNoFighterFlashesNothingOverIt) {
    const Case rush{.name = "ASavageRush",
                    .user = "Butler",
                    .ability = "SavageRush",
                    .arms = Arms::Knife,
                    .presentation = "SavageRushAbilityBehaviour",
                    .foeAt = {.X = 10, .Y = 13}};
    const auto [userEntity, foeEntity] = Meet(rush);
    StandInFighter& user = Show(userEntity, rush.arms, false);
    ShowStuff(foeEntity);
    // The log manager is shared, so the level is kept here and put back near the end. The checks
    // in between are EXPECT and not ASSERT, so a failed one still reaches the line that restores
    // it.
    const LogLevel sounds = GameLogManager::Default().GetLogLevel(LogGroup::Sounds);
    GameLogManager::Default().SetLogLevel(LogGroup::Sounds, LogLevel::Warnings);  // a sound not loaded says so
    // Uses the sound as the trace of the flash: each request for the uncached flash sound leaves a
    // warning, and this counts those warnings. The log is read afresh on each call, so a later
    // call sees what was written since.
    const auto flashes = [] {
        const std::string log = MemoryLogs::Contents();
        const std::string asked =
            "Not cached " + NewSoundManager::GetPath("AbilityRedFlash", SoundsSection::Animations);
        int times = 0;
        // The search resumes one character after the start of the last match, so a match at 40 is
        // followed by a search from 41 and is not found again.
        for (auto at = log.find(asked); at != std::string::npos; at = log.find(asked, at + 1)) ++times;
        return times;
    };
    // The log may already hold such lines from earlier, so the check compares against this count
    // and not against zero.
    const int before = flashes();
    Use(rush, userEntity, foeEntity);
    EXPECT_LT(fixture.PlayOut(1.0f / 30, 900), 900);
    EXPECT_EQ(flashes(), before);
    GameLogManager::Default().SetLogLevel(LogGroup::Sounds, sounds);
    // A rush that broke off early would flash nothing either, so its completion has to be checked
    // as well.
    EXPECT_EQ(std::ranges::count(user.completed, PresentationOf(user, rush)), 1) << "the rush played to its end";
}

using ShippedRelocation = ShippedBattle<::testing::TestWithParam<float>>;

/// Nodes under the view of that name.
int CountNamed(const engine::Node& under, const std::string& name) {
    // The node itself counts too, then its whole subtree by recursion: a matching node with two
    // matching children gives 3.
    int count = under.Name() == name ? 1 : 0;
    for (const engine::Node* child : under.Children()) count += CountNamed(*child, name);
    return count;
}

/// The children of `under` of that name.
std::vector<const engine::Node*> ChildrenNamed(const engine::Node& under, const std::string& name) {
    // Goes one level deep and leaves out `under` itself, unlike CountNamed. The pointers own
    // nothing and hold only as long as the nodes do.
    std::vector<const engine::Node*> found;
    for (const engine::Node* child : under.Children()) {
        if (child->Name() == name) found.push_back(child);
    }
    return found;
}

// Looks at the scene twice: after three steps, with both portals open and the body's drawing
// changed, and after the end, with everything put back.
TEST_P(ShippedRelocation, ATeleportOpensTwoPortalsAndClosesBoth) {
    const float frame = GetParam();
    const Case teleport{.name = "Teleport", .user = "Bishop", .ability = "Teleport", .granted = "Teleport"};
    const auto [userEntity, foeEntity] = Meet(teleport);
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    Show(foeEntity, Arms::Gun, true);
    // However the owner faces, the portals lie as the map lies.
    user.GetNode().SetRotation(engine::Quat::AngleAxis(90, engine::Vec3::Up()));
    engine::Renderer& body = user.GetNode().AddComponent<engine::SpriteRenderer>();
    user.body = engine::Handle<engine::Renderer>(&body);
    // The value the body has to return to at the end. It must differ from PassingQueue, or the
    // check midway would show no change.
    body.RenderQueue = 2100;
    const Point exit{.X = 10, .Y = 6};
    // The battle carries out the command first, so the move can be checked before an equal command
    // is published for the view to show.
    battle.Run(UseGroundAbilityCommand(userEntity.Id(), "Teleport", exit));
    ASSERT_EQ(battle.Events<EntityHasMovedEvent>().size(), 1u);
    Publish(std::make_shared<UseGroundAbilityCommand>(userEntity.Id(), "Teleport", exit));

    // Both portals open, and the body draws over them, through their mask.
    fixture.engine.Step(3, frame);
    EXPECT_EQ(CountNamed(View().GetNode(), "Portal"), 2);
    // CountNamed searched the whole tree; this takes direct children only. Finding two both ways
    // shows that the portals hang right under the view and not under the turned owner.
    const auto portals = ChildrenNamed(View().GetNode(), "Portal");
    // Stops the test here if a portal is missing, because both are indexed next.
    ASSERT_EQ(portals.size(), 2u);
    // The two directions are compared with each other and not with a fixed one, so the check does
    // not depend on which way the map lies.
    EXPECT_LT(engine::Angle(portals[0]->Forward(), portals[1]->Forward()), 0.1f);
    EXPECT_EQ(body.RenderQueue, MasterLaoTeleportAbilityBehaviour::PassingQueue);
    EXPECT_EQ(body.MaskLayer, MasterLaoTeleportAbilityBehaviour::PassingMaskLayer);
    const auto masks = View().GetNode().GetComponentsInChildren<engine::Renderer>();
    // One renderer has to meet both conditions: it writes the mask, and it does so on the very
    // layer the body was moved to.
    EXPECT_TRUE(std::ranges::any_of(masks, [](const engine::Renderer* r) {
        return r->WritesMask && r->MaskLayer == MasterLaoTeleportAbilityBehaviour::PassingMaskLayer;
    })) << "the portals mark where the body shows";

    EXPECT_LT(fixture.PlayOut(frame, 200), 200);
    auto* shown = PresentationOf(user, teleport);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->TypeName(), "MasterLaoTeleportAbilityBehaviour");
    EXPECT_EQ(CountNamed(View().GetNode(), "Portal"), 0);
    // Queue and mask layer are both changed during the passage, so both have to be back, the queue
    // at the 2100 set above.
    EXPECT_EQ(body.RenderQueue, 2100);
    EXPECT_EQ(body.MaskLayer, 0);
    EXPECT_EQ(View().CountOf("MoveEntity"), 1);
    EXPECT_EQ(std::ranges::count(user.completed, shown), 1);
    EXPECT_FALSE(user.IsBusy());
}

// The move is an event of its own in the queue. This takes it away and checks that the teleport
// ends all the same.
TEST_P(ShippedRelocation, ATeleportWithoutItsMoveShowsItsEffectsAndEnds) {
    const float frame = GetParam();
    const Case teleport{.name = "Teleport", .user = "Bishop", .ability = "Teleport", .granted = "Teleport"};
    const auto [userEntity, foeEntity] = Meet(teleport);
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    Show(foeEntity, Arms::Gun, true);
    const Point exit{.X = 10, .Y = 6};
    battle.Run(UseGroundAbilityCommand(userEntity.Id(), "Teleport", exit));
    Publish(std::make_shared<UseGroundAbilityCommand>(userEntity.Id(), "Teleport", exit));
    // Must come after Publish, which is what fills the queue, and before the first step, while the
    // move has not been played. The battle itself has already made the move.
    Queue().RemoveEvents([](const WrapperPtr& e) { return e->Holds<EntityHasMovedEvent>(); });

    // A presentation that waited for the missing move would use up all 200 steps.
    EXPECT_LT(fixture.PlayOut(frame, 200), 200);
    auto* shown = PresentationOf(user, teleport);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(CountNamed(View().GetNode(), "Portal"), 0);
    EXPECT_EQ(std::ranges::count(user.completed, shown), 1);
    // The flag is set while a teleport is under way, as the cancel test below checks, and has to
    // be cleared again on this path too.
    EXPECT_FALSE(shown->ActivatedAbility());
}

TEST_P(ShippedRelocation, ATeleportCancelledBetweenThePortalsClosesBothAndDrawsTheBodyAsBefore) {
    const float frame = GetParam();
    const Case teleport{.name = "Teleport", .user = "Bishop", .ability = "Teleport", .granted = "Teleport"};
    const auto [userEntity, foeEntity] = Meet(teleport);
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    Show(foeEntity, Arms::Gun, true);
    engine::Renderer& body = user.GetNode().AddComponent<engine::SpriteRenderer>();
    user.body = engine::Handle<engine::Renderer>(&body);
    // A starting value to recognise after the cancel, as in the full teleport above.
    body.RenderQueue = 2100;
    const Point exit{.X = 10, .Y = 6};
    battle.Run(UseGroundAbilityCommand(userEntity.Id(), "Teleport", exit));
    Publish(std::make_shared<UseGroundAbilityCommand>(userEntity.Id(), "Teleport", exit));
    fixture.engine.Step(3, frame);
    // Makes sure the cancel falls between opening and closing; with no portals open there would be
    // nothing to clean up.
    ASSERT_EQ(CountNamed(View().GetNode(), "Portal"), 2);
    auto* shown = PresentationOf(user, teleport);
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->ActivatedAbility());

    // The battle is spawned anew while the owner is between the portals.
    shown->Cancel();
    // One step is granted for the cancel to take effect in the scene before the nodes are counted.
    fixture.engine.Step(1, frame);
    EXPECT_EQ(CountNamed(View().GetNode(), "Portal"), 0);
    EXPECT_EQ(body.RenderQueue, 2100);
    // The rest of the queue then plays, and the same checks are repeated, so a late step of the
    // cancelled teleport cannot reopen a portal or change the body again unnoticed.
    EXPECT_LT(fixture.PlayOut(frame, 200), 200);
    EXPECT_EQ(CountNamed(View().GetNode(), "Portal"), 0);
    EXPECT_EQ(body.RenderQueue, 2100);
    EXPECT_EQ(body.MaskLayer, 0);
    EXPECT_FALSE(shown->ActivatedAbility());
}

// The retreat is not ordered but set off by a shot, so the test publishes the foe's attack and
// follows what it brings about for the other fighter.
TEST_P(ShippedRelocation, ARetreatDropsItsSmokeBombAndItsMovePlaysAfterTheLook) {
    const float frame = GetParam();
    // Wounded in the foe's turn, the fighter falls back of its own accord.
    const Case retreat{.name = "Retreat", .user = "Moth", .ability = "TacticalRetreat"};
    const auto [userEntity, foeEntity] = Meet(retreat);
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    Show(foeEntity, Arms::Gun, true);
    // The shot belongs to the foe, so the turn has to pass to it first.
    battle.EndTurn();
    const UseTargetedAbilityCommand shot(foeEntity.Id(), "RangedAttack", userEntity.Id());
    // Comparing the list of refusals with an empty one, instead of testing a flag, prints the
    // reasons when the shot is not allowed.
    ASSERT_EQ(battle.Refusals(shot), std::vector<std::string>());
    battle.Run(shot);
    const auto used = battle.Events<AbilityIsUsedEvent>();
    // Confirms that the shot really set off the retreat; on failure the names of the events that
    // did occur are printed.
    ASSERT_TRUE(std::ranges::any_of(used, [](const AbilityIsUsedEvent& e) {
        return OrEmpty(e.AbilityTemplateId) == "TacticalRetreat";
    })) << ::testing::PrintToString(battle.EventNames());
    ASSERT_EQ(battle.Events<EntityHasMovedEvent>().size(), 1u);
    Publish(std::make_shared<UseTargetedAbilityCommand>(shot));

    // Out of play from the moment its look starts until the bomb is down.
    bool outOfPlay = false;
    int bombs = 0;
    // Stepped by hand, because being out of play and the bomb are both passing states that are
    // gone by the end. It runs while events wait or actions are in process, for 200 steps at the
    // most.
    for (int f = 0; f < 200 && (!Queue().events.empty() || !Queue().ActionsInProcess().empty()); ++f) {
        fixture.engine.Step(1, frame);
        // Once true it stays true, so a single inactive frame is enough.
        outOfPlay = outOfPlay || user.IsInactive();
        // Keeps the highest number seen at one time: counts of 0, 1, 1, 0 over four frames give 1,
        // while two bombs at once would give 2.
        bombs = std::max(bombs, CountNamed(View().GetNode(), "SmokeBomb"));
    }
    // The loop also ends on its step limit, so this tells a finished queue from one still at work.
    EXPECT_TRUE(Queue().ActionsInProcess().empty());
    EXPECT_TRUE(outOfPlay);
    EXPECT_EQ(bombs, 1);

    auto* shown = PresentationOf(user, retreat);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->TypeName(), "TacticalRetreatAbilityBehaviour");
    EXPECT_EQ(std::ranges::count(user.completed, shown), 1);
    EXPECT_FALSE(shown->ActivatedAbility());
    EXPECT_FALSE(user.IsInactive());
    EXPECT_FALSE(user.IsBusy());
    EXPECT_TRUE(dynamic_cast<StandInWeapon*>(user.Weapon())->visible);
    // The retreat itself played once, after the look.
    const auto at = [this](const std::string& handler, std::int32_t who) {
        // Gives the position of the first matching play. When there is none, find_if returns the
        // end, and the result is the size of the list.
        const auto found = std::ranges::find_if(
            View().played, [&](const auto& play) { return play.handler == handler && play.wrapper->sourceId == who; });
        return found - View().played.begin();
    };
    // Needed beside the order check below: a move that was not played would get the position past
    // the end and so still count as later.
    EXPECT_EQ(View().CountOf("MoveEntity"), 1);
    EXPECT_LT(at("OnApplyAbility", userEntity.Id()), at("MoveEntity", userEntity.Id()));
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedRelocation, ::testing::Values(1.0f / 30, 0.25f));

/// Whether the walk's target is in the view; the frame.
using ShippedLuckyWalk = ShippedBattle<::testing::TestWithParam<std::tuple<bool, float>>>;

// Swaps the rush's presentation for the lucky walk's, then follows the animation controller from
// before the walk, through it, to after it.
TEST_P(ShippedLuckyWalk, RunsItsOwnWayAndGivesBackAnimationsAndWeapon) {
    // Without its target in the view, the use shows its hits at once; the walk still runs the lucky way.
    const auto& [foeInView, frame] = GetParam();
    const Case rush{.name = "LuckyWalk",
                    .user = "Butler",
                    .ability = "SavageRush",
                    .arms = Arms::Knife,
                    .shownBy = "Battle/Abilities/LuckyWalk"};
    // Same case with the foe further off, so that the path is long enough for the lucky walk. Meet
    // and Use take this one; the lookup of the presentation at the end takes `rush`.
    Case far = rush;
    far.foeAt = {.X = 10, .Y = 14};
    const auto [userEntity, foeEntity] = Meet(far);
    StandInFighter& user = Show(userEntity, Arms::Knife, false);
    if (foeInView) Show(foeEntity, Arms::Gun, true);
    {
        // The rush's own presentation gives way to the walk's.
        AbilityManager* manager = user.abilities();
        ASSERT_NE(manager, nullptr);
        AbilityManager::Presentations presentations = manager->CustomAbilityBehaviour();
        // Removes each presentation of this ability, so the walk's is the one left for it. Empty
        // entries fail the first test and stay in the list.
        std::erase_if(presentations, [&](const auto& p) { return p && p->TemplateId() == rush.ability; });
        const engine::Handle<engine::Node> prefab = engine::Assets::Current().LoadTemplate(rush.shownBy);
        // Stays null when the prefab does not load or carries no presentation, so the single
        // assertion below covers both.
        const auto* pattern = prefab ? prefab->GetComponent<BaseAbilityBehaviour>() : nullptr;
        ASSERT_NE(pattern, nullptr);
        // Works on a copy, so the loaded template is not the object that gets tied to this
        // fighter's ability.
        BaseAbilityBehaviour& copy = manager->Copy(*pattern);
        copy.Initialize(manager->GetAbility(rush.ability), AbilityType::Targeted);
        presentations.emplace_back(&copy);
        // Hands over the complete list, kept entries and new one together. The work goes on over
        // later frames, so the engine is stepped until the task is done, for 100 steps at the
        // most.
        const engine::Task<> loading = manager->Initialize(std::move(presentations));
        for (int f = 0; f < 100 && !loading.IsDone(); ++f) fixture.engine.Step(1, 1.0f / 30);
    }
    const auto own = engine::Assets::Current().Load<engine::AnimationController>("Battle/Animations/Melee");
    ASSERT_TRUE(own);
    auto& animator = user.GetNode().GetOrAddComponent<engine::Animator>();
    // Set before the use, so the walk has a known controller to replace and to give back.
    animator.SetController(own);
    Use(far, userEntity, foeEntity);
    // Strictly longer than the limit, to make sure that the case calls for a lucky walk at all.
    ASSERT_GT(battle.Events<EntityHasMovedEvent>().front().Path->size(), LuckyWalkAbilityBehaviour::ShortestLuckyWalk);

    // The walk starts at once, with the lucky run in place of the run.
    fixture.engine.Step(1, frame);
    ASSERT_TRUE(animator.Controller());
    // During the walk the controller in place has `own` as its base; after the walk it has to be
    // `own` itself again.
    EXPECT_EQ(animator.Controller()->Base(), own);
    EXPECT_EQ(View().CountOf("MoveEntity"), 1);

    EXPECT_LT(fixture.PlayOut(frame, 200), 200);
    // Already 1 after the first step and still 1 now, so the move was not started a second time.
    EXPECT_EQ(View().CountOf("MoveEntity"), 1);
    EXPECT_EQ(animator.Controller(), own);
    ASSERT_NE(user.Weapon(), nullptr);
    EXPECT_TRUE(dynamic_cast<StandInWeapon*>(user.Weapon())->visible);
    auto* shown = PresentationOf(user, rush);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->TypeName(), "LuckyWalkAbilityBehaviour");
    EXPECT_EQ(std::ranges::count(user.completed, shown), 1);
}

// Two choices of view times two frames make four runs.
INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLuckyWalk,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(1.0f / 30, 0.25f)));

using ShippedVanish = ShippedBattle<::testing::TestWithParam<float>>;

int BalloonsInTheScene() {
    int count = 0;
    // Starts from the roots of the scene and not from the view, so balloons count wherever they
    // hang.
    for (const engine::Node* root : engine::Scene::Current().Roots()) count += CountNamed(*root, "Balloons");
    return count;
}

TEST_P(ShippedVanish, APrankCarriesTheTargetOffUntilItIsNoLongerHidden) {
    const float frame = GetParam();
    const Case prank{.name = "Prank", .user = "Jester", .ability = "Prankster"};
    const auto [userEntity, foeEntity] = Meet(prank);
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    StandInFighter& foe = Show(foeEntity, Arms::Gun, true);
    Use(prank, userEntity, foeEntity);
    EXPECT_LT(fixture.PlayOut(frame, 200), 200);

    // The cast gives null for a presentation of another type as well, so the assertion below also
    // checks the type.
    auto* shown = dynamic_cast<PranksterAbilityBehaviour*>(PresentationOf(user, prank));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(std::ranges::count(user.completed, shown), 1);
    // The presentation has completed, yet its effect lasts: the target stays out of sight and out
    // of play until its status changes.
    EXPECT_FALSE(foe.Visible());
    EXPECT_TRUE(foe.IsInactive());
    EXPECT_EQ(BalloonsInTheScene(), 1);

    // A change that keeps it hidden leaves it aloft; one that ends the hiding brings it down.
    const auto status = [&](EffectStatus now) {
        // The status event is made by hand and put straight into the queue, so the test decides
        // which effects the target has left without playing further turns.
        Queue().OnEvent(AnyOf<IEvent>(EntityStatusEffectsChangedEvent{.Entity = PlaycardIdentity(foeEntity.Id()),
                                                                      .OriginalStatusEffect = EffectStatus::Hidden,
                                                                      .StatusEffect = now}));
        return fixture.PlayOut(frame, 400);
    };
    // Hidden is still among the combined effects, so the target has to stay up although its status
    // changed.
    EXPECT_LT(status(EffectStatus::Hidden | EffectStatus::Stunned), 400);
    EXPECT_FALSE(foe.Visible());
    EXPECT_LT(status(EffectStatus::None), 400);
    EXPECT_TRUE(foe.Visible());
    EXPECT_FALSE(foe.IsInactive());
    EXPECT_EQ(BalloonsInTheScene(), 0);
    // Both changes reached the view, including the one that brought nothing down.
    EXPECT_EQ(View().CountOf("OnEntityStatusEffectsChangedEvent"), 2);
}

// One presentation object serves both pranks, so it has to keep each victim together with its own
// balloons.
TEST_P(ShippedVanish, EachPrankBringsDownItsOwnVictimWithItsOwnBalloons) {
    const float frame = GetParam();
    const Case prank{.name = "Prank", .user = "Jester", .ability = "Prankster"};
    const auto [userEntity, foeEntity] = Meet(prank);
    const BattleEntity secondEntity = battle.Spawn(ShippedPlaycard("Bruno", TeamId::Team2, {.X = 11, .Y = 10}));
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    StandInFighter& first = Show(foeEntity, Arms::Gun, true);
    StandInFighter& second = Show(secondEntity, Arms::Gun, true);
    Use(prank, userEntity, foeEntity);
    EXPECT_LT(fixture.PlayOut(frame, 200), 200);
    // The second prank is played while the first victim is still aloft.
    const auto joke = userEntity.GetAbility(prank.ability);
    // Clears the cooldown and adds action points, so the same ability can be used again at once.
    joke->Cooldown = 0;
    BattleEntity::FindTeamActivity(userEntity, battle.Services)->ActionPoints += 3;
    // A figure has its weapon's animations back between uses; the stand-in starts the next from none.
    if (auto* animator = user.GetComponent<engine::Animator>()) animator->SetController({});
    Use(prank, userEntity, secondEntity);
    EXPECT_LT(fixture.PlayOut(frame, 200), 200);
    EXPECT_FALSE(first.Visible());
    EXPECT_FALSE(second.Visible());
    // The second prank adds its balloons and leaves those of the first in place.
    EXPECT_EQ(BalloonsInTheScene(), 2);

    // Ends the hiding of one victim by its id, with the same handmade event as in the test above,
    // and returns what PlayOut gives.
    const auto unhide = [&](const BattleEntity& victim) {
        Queue().OnEvent(AnyOf<IEvent>(EntityStatusEffectsChangedEvent{.Entity = PlaycardIdentity(victim.Id()),
                                                                      .OriginalStatusEffect = EffectStatus::Hidden,
                                                                      .StatusEffect = EffectStatus::None}));
        return fixture.PlayOut(frame, 400);
    };
    // The first victim falls with its own balloons; the second stays aloft until its own hiding ends.
    EXPECT_LT(unhide(foeEntity), 400);
    EXPECT_TRUE(first.Visible());
    EXPECT_FALSE(first.IsInactive());
    EXPECT_FALSE(second.Visible());
    EXPECT_TRUE(second.IsInactive());
    EXPECT_EQ(BalloonsInTheScene(), 1);
    EXPECT_LT(unhide(secondEntity), 400);
    EXPECT_TRUE(second.Visible());
    EXPECT_FALSE(second.IsInactive());
    EXPECT_EQ(BalloonsInTheScene(), 0);
    // The same object is entered once per prank, so two uses give 2.
    EXPECT_EQ(std::ranges::count(user.completed, PresentationOf(user, prank)), 2);
}

TEST_P(ShippedVanish, AGlitchFadesTheTargetUntilItIsNoLongerDisarmed) {
    const float frame = GetParam();
    const Case glitch{.name = "Glitch", .user = "Vizuv", .ability = "DisarmingShot"};
    const auto [userEntity, foeEntity] = Meet(glitch);
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    StandInFighter& foe = Show(foeEntity, Arms::Gun, true);
    engine::Renderer& body = foe.GetNode().AddComponent<engine::SpriteRenderer>();
    // A known tint to start from, which the glitch has to change and later restore.
    body.Tint = engine::Color::White();
    Use(glitch, userEntity, foeEntity);
    EXPECT_LT(fixture.PlayOut(frame, 200), 200);

    auto* shown = PresentationOf(user, glitch);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->TypeName(), "GlitchAbilityBehaviour");
    EXPECT_EQ(std::ranges::count(user.completed, shown), 1);
    EXPECT_FLOAT_EQ(body.Opacity, GlitchAbilityBehaviour::GlitchOpacity);
    // The shot's own blow shows too.
    EXPECT_EQ(foe.model()->HitPoints, foeEntity.Health()->HitPoints);
    // Without this, the equality above would also hold for a shot that took no hit points.
    EXPECT_LT(foe.model()->HitPoints, glitch.foeHitPoints);
    EXPECT_NE(body.Tint, engine::Color::White());

    // The glitch lasts beyond its presentation as well, and here it is the end of Disarmed that
    // lifts it.
    Queue().OnEvent(AnyOf<IEvent>(EntityStatusEffectsChangedEvent{.Entity = PlaycardIdentity(foeEntity.Id()),
                                                                  .OriginalStatusEffect = EffectStatus::Disarmed,
                                                                  .StatusEffect = EffectStatus::None}));
    EXPECT_LT(fixture.PlayOut(frame, 200), 200);
    EXPECT_FLOAT_EQ(body.Opacity, 1);
    EXPECT_EQ(body.Tint, engine::Color::White());
    EXPECT_EQ(View().CountOf("OnEntityStatusEffectsChangedEvent"), 1);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedVanish, ::testing::Values(1.0f / 30, 0.25f));

}  // namespace
}  // namespace scorvex::test
