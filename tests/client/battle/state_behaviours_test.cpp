// The behaviours that the fighters' controllers attach to their states, played on controllers written out here and
// found on the shipped ones.

#include "client/battle/scene/state_behaviours.h"

#include <set>

#include <gmock/gmock.h>

#include "client/battle/scene/animator_extend.h"
#include "engine/animation/animator.h"
#include "engine/assets/assets.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "tests/client/battle/stub_entities.h"
#include "tests/support/base/paths.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex {
namespace {

using engine::Animator;
using engine::Assets;
using testing::ElementsAre;
using testing::IsEmpty;

/// Hears what the behaviours send to a figure, as its movement and weapon would.
struct Hearer final : engine::Component {
    static const RecordType& Table();

    // The lambdas keep this and the name pointer. The pointer stays good because it points at a
    // string literal, which lives as long as the program.
    Hearer() {
        for (const char* name : {"OnStopMovement", "OnReloadComplete", "OnShotAnimationEnd"}) {
            Expose(name, [this, name] { Heard.emplace_back(name); });
        }
        // This message carries an argument, so it is recorded with it: a send of -1 is kept as
        // "AnalizePath -1", and a wrong start fails the test just as a missing message would.
        Expose("AnalizePath", [this](std::string_view from) { Heard.push_back("AnalizePath " + std::string(from)); });
    }

    // In order of arrival. Take empties it, so that order matters only between two calls of Take.
    std::vector<std::string> Heard;
};

SCORVEX_COMPONENT(Hearer, engine::Component)

/// A fighter and the gun in its hand, as the weapon's visibility sees them.
struct Holder final : test::StubCharacter {
    static const RecordType& Table();
};
SCORVEX_COMPONENT(Holder, test::StubCharacter)
struct Gun final : test::StubWeapon {
    static const RecordType& Table();
};
SCORVEX_COMPONENT(Gun, test::StubWeapon)

class StateBehavioursTest : public testing::Test, protected test::TestEngine {
protected:
    StateBehavioursTest() {
        // The prefab in Build names Hearer and the controllers name the behaviours, so both have
        // to be known before a test builds its figure.
        Assets::Current().Registry.Add<Hearer>();
        RegisterStateBehaviours();
    }
    // Whatever a test leaves in the log fails it, so each test here also checks that its
    // controller loads and plays without a complaint, even where it has no expectation of its own
    // for that.
    void TearDown() override { EXPECT_THAT(TakeLog(), IsEmpty()); }

    // Mounts the controller text as an asset next to a prefab that plays it and carries a Hearer,
    // then puts one figure into the scene. The bundle name is always "figure", so the previous one
    // is unmounted first and the prefab finds the text just given.
    Animator& Build(const std::string& controller) {
        Assets::Current().Unmount("figure");
        Assets::Current().Mount(engine::Bundle::FromMemory(
            "figure", {{"assets/moves.controller", controller}, {"assets/figure.prefab", "Animator: Moves\nHearer:"}}));
        engine::Node& node = engine::Instantiate(*Assets::Current().LoadTemplate("figure"));
        return *node.GetComponent<Animator>();
    }
    // Moves the messages out and leaves the list empty, so each expectation sees only what came
    // since the last call. The animator must be on a node with a Hearer, as those from Build are.
    static std::vector<std::string> Take(Animator& animator) {
        return std::exchange(animator.GetNode().GetComponent<Hearer>()->Heard, {});
    }
};

TEST_F(StateBehavioursTest, AWalkThatHaltsOrStepsTellsTheMovementAndAReloadOrShotTellsTheWeapon) {
    Animator& animator = Build(R"(
parameters: {IsMove: bool, OneStep: bool, Reload: trigger, Shot: trigger}
states:
  Idles.Idle:
    transitions: [{to: Run.Movement, when: IsMove}, {to: Step, when: OneStep}, {to: Reload, when: Reload},
                  {to: Shot, when: Shot}]
  Run.Movement:
    behaviours: [MovementBehaviour]
    clip: {length: 1, loop: true}
    transitions: {to: Stop, when: not IsMove}
  Stop: {tag: Stoping, behaviours: [MovementBehaviour], clip: {length: 0.3}, next: Idles.Idle}
  Step: {behaviours: [MovementBehaviour], clip: {length: 0.5}, next: Stand}
  Stand: {behaviours: [MovementBehaviour], clip: {length: 0.2}, next: Idles.Idle}
  Reload: {behaviours: [WeaponBehaviourReload], clip: {length: 0.5}, next: Idles.Idle}
  Shot: {behaviours: [ShotBehaviour], clip: {length: 0.5}, next: Idles.Idle}
)");
    animator.SetBool("IsMove", true);
    Step(5);
    EXPECT_TRUE(animator.CurrentState().IsName("Movement"));
    animator.SetBool("IsMove", false);
    // One step takes the figure out of Movement, which has the same behaviour as Stop. Leaving it
    // must be silent, or the halt would be told twice: once here and once when Stop's 0.3 seconds
    // are over.
    Step();
    EXPECT_THAT(Take(animator), IsEmpty()) << "running on into the halt";
    Step(5);
    EXPECT_TRUE(animator.CurrentState().IsName("Idle"));
    EXPECT_THAT(Take(animator), ElementsAre("OnStopMovement"));

    // A single cell: the step stands up, which looks along the path again, and standing ends in the idle.
    animator.SetBool("OneStep", true);
    Step();
    // A bool stays set until it is cleared, unlike a trigger. Left on, it would send the figure
    // from Idle into Step again and add a second pair of messages.
    animator.SetBool("OneStep", false);
    // Long enough for both clips, 0.5 for Step and 0.2 for Stand. The end of the first gives the
    // path message, the end of the second the stop.
    Step(12);
    EXPECT_TRUE(animator.CurrentState().IsName("Idle"));
    EXPECT_THAT(Take(animator), ElementsAre("AnalizePath -1", "OnStopMovement"));

    animator.SetTrigger("Reload");
    // Only Idle has a way to Shot, so the reload is played out before the next trigger is set.
    // That also fixes the order of the two messages.
    Step(8);
    animator.SetTrigger("Shot");
    Step(8);
    EXPECT_THAT(Take(animator), ElementsAre("OnReloadComplete", "OnShotAnimationEnd"));
}

TEST_F(StateBehavioursTest, AnIdleThatEndsByItsExitClearsIdleTypeButOneCutShortKeepsIt) {
    Animator& animator = Build(R"(
parameters: {IdleType: int, IsAim: bool}
states:
  Idles.Idle: {clip: {length: 1, loop: true}, transitions: {to: Idles.Talk, when: IdleType == 7}}
  Idles.Talk:
    behaviours: [ResetIdleTypeBehaviour]
    clip: {length: 1}
    transitions:
      - {name: HasExitTime, to: Idles.Idle, exit: 1, fade: 0.2}
      - {to: Idles.Aim, when: IsAim, fade: 0.2}
  Idles.Aim: {clip: {length: 1, loop: true}}
)");
    animator.SetInteger("IdleType", 7);
    Step(5);
    EXPECT_TRUE(animator.CurrentState().IsName("Talk"));
    EXPECT_EQ(animator.GetInteger("IdleType"), 7) << "still playing";
    // Talk reaches its exit at 1 and fades back. Idle leads to Talk while IdleType is 7, so
    // without the reset the talk would start over, which the check for Idle below rules out.
    Step(8);
    EXPECT_EQ(animator.GetInteger("IdleType"), 0);
    EXPECT_TRUE(animator.CurrentState().IsName("Idle")) << "and not started again";

    animator.SetInteger("IdleType", 7);
    // Just enough to enter Talk but not to finish its one second, so that IsAim takes the other
    // way out. Both ways fade for 0.2; they differ in how the state is left, and the 7 must
    // survive this one.
    Step(2);
    animator.SetBool("IsAim", true);
    Step(15);
    EXPECT_TRUE(animator.CurrentState().IsName("Aim"));
    EXPECT_EQ(animator.GetInteger("IdleType"), 7);
}

TEST_F(StateBehavioursTest, AVariantIsDrawnFromItsRangeWhenItsGroupIsEntered) {
    Animator& animator = Build(R"(
parameters: {SubIdleType: int, Variant: int, Go: bool}
groups:
  Idles: {behaviours: [{RandomState: {parameterName: SubIdleType}}, {RandomState: {minRange: 2, maxRange: 5, parameterName: Variant}}]}
states:
  Walk: {transitions: {to: Idles.Idle, when: Go}}
  Idles.Idle: {transitions: {to: Walk, when: not Go}}
)");
    std::set<int> variants;
    // Walk lies outside the group, so each round enters Idles anew and draws again. If the three
    // values are equally likely, the chance that 40 draws miss one of them is below one in three
    // million.
    for (int round = 0; round < 40; ++round) {
        // 9 lies outside the default range, so reading 0 afterwards proves that the entry wrote
        // the parameter.
        animator.SetInteger("SubIdleType", 9);
        animator.SetBool("Go", true);
        Step();
        EXPECT_EQ(animator.GetInteger("SubIdleType"), 0) << "the defaults draw from 0 to 1";
        variants.insert(animator.GetInteger("Variant"));
        animator.SetBool("Go", false);
        Step();
    }
    // The lower bound can be drawn and the upper cannot: 2 to 5 gives 2, 3 and 4, as 0 to 1 gives
    // only 0.
    EXPECT_THAT(variants, ElementsAre(2, 3, 4));
}

TEST_F(StateBehavioursTest, EachMessageIsSentByItsOwnConditionWhenItsStateIsEnteredOrLeft) {
    Animator& animator = Build(R"(
parameters: {Go: bool}
states:
  Idles.Idle: {transitions: {to: Shot, when: Go, fade: 0.1}}
  Shot:
    tag: Firing
    clip: {length: 0.5}
    transitions: {to: Aim, exit: 1, fade: 0.2}
    behaviours:
      SendMessageBehaviour:
        messages:
          - {methodName: Entered}
          - {methodName: WrongTag, state: Current, byTagName: true, currentStateName: Calm}
          - {methodName: ByTag, state: Current, byTagName: true, currentStateName: Firing}
          - {methodName: ByName, state: Current, currentStateName: Shot}
          - {methodName: FadingIn, state: Next, nextStateName: Shot}
          - {methodName: Left, stateDispatch: OnStateExit, state: Current, currentStateName: Shot}
          - {methodName: ToAim, stateDispatch: OnStateExit, state: Next, nextStateName: Aim}
          - {methodName: ToIdle, stateDispatch: OnStateExit, state: CurrentAndNext, currentStateName: Shot, nextStateName: Idle}
          - {methodName: Nobody, options: DontRequireReceiver, stateDispatch: OnStateExit}
  Aim: {clip: {length: 1, loop: true}}
)");
    std::vector<std::string> heard;
    // WrongTag, ToAim and ToIdle are listened for so that a wrong send would show up. Nobody is
    // left out on purpose: it is sent without a receiver, and its option must keep the log empty.
    for (const char* name : {"Entered", "WrongTag", "ByTag", "ByName", "FadingIn", "Left", "ToAim", "ToIdle"}) {
        animator.AddListener(name, animator, [&heard, name] { heard.emplace_back(name); });
    }
    animator.SetBool("Go", true);
    Step();
    // A message after one that was sent is judged alone: the wrong tag is not carried along.
    EXPECT_THAT(heard, ElementsAre("Entered", "ByTag", "ByName", "FadingIn"));
    heard.clear();
    // Covers the 0.5 of the clip and the 0.2 of the fade. Left asks only about the state being
    // left, while ToAim and ToIdle also need a next state, and there is none by then.
    Step(10);
    EXPECT_TRUE(animator.CurrentState().IsName("Aim"));
    // The state is left when the fade out of it ends, so that no transition runs any more.
    EXPECT_THAT(heard, ElementsAre("Left"));
}

TEST_F(StateBehavioursTest, TheWeaponHidesInTaggedStatesAndStaysHiddenWhileItsFighterIs) {
    Animator& animator = Build(R"(
parameters: {Hands: bool}
states:
  Idles.Idle: {behaviours: [WeaponVisibilityBehaviour], transitions: {to: Hands, when: Hands}}
  Hands:
    tag: HideWeapon
    behaviours: [WeaponVisibilityBehaviour]
    transitions: {to: Idles.Idle, when: not Hands}
)");
    Holder& fighter = animator.GetNode().AddComponent<Holder>();
    fighter.Initialize(nullptr);
    fighter.model()->Id = 7;
    Gun& gun = engine::Node::Create("Gun", &animator.GetNode()).AddComponent<Gun>();
    fighter.SetWeapon(&gun);
    // This is called on the class, so what it clears is shared by all figures and could carry over
    // from an earlier test.
    WeaponVisibilityBehaviour::ResetVisibility();

    animator.SetBool("Hands", true);
    Step(2);
    EXPECT_FALSE(gun.visible) << "a state tagged to hide it";
    animator.SetBool("Hands", false);
    Step(2);
    EXPECT_TRUE(gun.visible);

    // A fighter that is itself hidden keeps its weapon hidden, even where the animation shows it.
    fighter.visible = false;
    // The same round trip ended with a visible gun above; only the fighter's own visibility has
    // changed.
    animator.SetBool("Hands", true);
    Step(2);
    animator.SetBool("Hands", false);
    Step(2);
    EXPECT_FALSE(gun.visible);
    // No fighter, or a fighter whose weapon failed to load: nothing to show.
    WeaponVisibilityBehaviour::SetVisibleWeapon(nullptr, true);
    fighter.SetWeapon(nullptr);
    // Entering Hands runs the behaviour with no weapon to hide. Getting through the steps with an
    // empty log is the whole check.
    animator.SetBool("Hands", true);
    Step(2);
}

TEST_F(StateBehavioursTest, ASavedStateComesBackWithItsValuesButNotItsTriggers) {
    Animator& animator = Build(R"(
parameters: {Speed: float, IdleType: int, IsAim: bool, Shot: trigger}
states:
  Idles.Idle: {clip: {length: 2, loop: true}, transitions: [{to: Aim, when: IsAim, fade: 0.5}, {to: Fire, when: Shot}]}
  Aim: {clip: {length: 2, loop: true}}
  Fire: {clip: {length: 1}}
)");
    using engine::ParameterType;
    animator.SetFloat("Speed", 1.5f);
    animator.SetInteger("IdleType", 3);
    // Moves the idle off its start, so that the time compared after the restore is not simply
    // zero.
    Step(3);
    const ControllerState saved = AnimatorExtend::GetState(animator);
    // These stop the test on a wrong size, since the lines below index the lists. Parameters come
    // in the order declared, which puts Shot at 3.
    ASSERT_EQ(saved.layerStates.size(), 1u);
    ASSERT_EQ(saved.parameters.size(), 4u);
    EXPECT_EQ(saved.parameters[3].paramName, "Shot");
    EXPECT_FALSE(saved.parameters[3].getData()) << "a trigger keeps no value";

    animator.SetFloat("Speed", 0);
    animator.SetInteger("IdleType", 0);
    animator.SetBool("IsAim", true);
    // Two steps stay inside the 0.5 fade. The last argument of IsState decides whether a layer in
    // the middle of a fade still counts.
    Step(2);
    // Fading into the aim, the layer still stands in the idle, but not firmly.
    EXPECT_TRUE(AnimatorExtend::IsState(animator, engine::HashName("Idle"), 0, false));
    EXPECT_FALSE(AnimatorExtend::IsState(animator, engine::HashName("Idle"), 0, true));
    // No step follows before the trigger is read back, so Idle's way to Fire cannot use it up in
    // between.
    animator.SetTrigger("Shot");
    // Has to break off the fade as well as write the values: the strict IsState passes right after
    // it, without a step.
    AnimatorExtend::SetState(animator, saved);
    EXPECT_TRUE(AnimatorExtend::IsState(animator, engine::HashName("Idle"), 0, true));
    EXPECT_NEAR(animator.CurrentState().NormalizedTime, saved.layerStates[0].time, 1e-4f);
    EXPECT_EQ(animator.GetFloat("Speed"), 1.5f);
    EXPECT_EQ(animator.GetInteger("IdleType"), 3);
    EXPECT_FALSE(animator.GetBool("IsAim"));
    EXPECT_TRUE(animator.GetBool("Shot")) << "the trigger set since stays set";

    EXPECT_TRUE(AnimatorExtend::HasParameter(animator, "IdleType", ParameterType::Int));
    EXPECT_TRUE(AnimatorExtend::HasParameter(animator, engine::HashName("IsAim"), ParameterType::Bool));
    // A parameter must match in type as well as in name.
    EXPECT_FALSE(AnimatorExtend::HasParameter(animator, "IdleType", ParameterType::Float));
    EXPECT_FALSE(AnimatorExtend::HasParameter(animator, "Missing", ParameterType::Int));

    // Two handlers of one name, in the order added; one owner's handler taken away leaves the other.
    std::vector<std::string> heard;
    engine::Owner first, second;
    AnimatorExtend::AddListener(animator, "Blow", first, [&heard] { heard.emplace_back("first"); });
    AnimatorExtend::AddListener(animator, "Blow", second, [&heard] { heard.emplace_back("second"); });
    // Both handlers answer the first event and only the second owner's answers the next, which
    // makes three entries in all.
    animator.GetNode().Send("OnAnimatorEvent", "Blow");
    AnimatorExtend::RemoveListener(animator, "Blow", first);
    animator.GetNode().Send("OnAnimatorEvent", "Blow");
    EXPECT_THAT(heard, ElementsAre("first", "second", "second"));
}

TEST(StateBehavioursShippedTest, TheFightersControllersCarryTheBehavioursWhereTheirFiguresNeedThem) {
    // There is no fixture here, so the test makes its own engine, registers the behaviours before
    // loading, and checks the log itself at the end.
    test::TestEngine engine;
    RegisterStateBehaviours();
    test::MountShippedAssets();
    for (const char* name : {"Battle/Animations/Melee", "Battle/Animations/Ranged"}) {
        SCOPED_TRACE(name);
        const auto controller = Assets::Current().Load<engine::AnimationController>(name);
        ASSERT_TRUE(controller);
        EXPECT_TRUE(controller->HasBehaviour<MovementBehaviour>());
        EXPECT_TRUE(controller->HasBehaviour<ResetIdleTypeBehaviour>());
        // Checks both ways: Ranged must have the reload behaviour and Melee must not.
        EXPECT_EQ(controller->HasBehaviour<WeaponBehaviourReload>(), std::string_view(name).ends_with("Ranged"));
    }
    EXPECT_THAT(engine.TakeLog(), IsEmpty());
}

}  // namespace
}  // namespace scorvex
