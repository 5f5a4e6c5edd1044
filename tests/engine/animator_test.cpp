/*
 * Drives animators and bound clips through small controllers written inline as YAML, and checks
 * what they leave on a lamp component and a two-level arm. `Build` mounts the controller beside a
 * fixed clip and prefab, instantiates the rig and points the fixture's handles at it; `Step` then
 * advances the engine and the test reads the results. Two tests bypass the animator and apply a
 * `BoundClip` to the rig's nodes themselves. Expected numbers rest on `Rise`, which takes the
 * lamp's level from 0 to 10 in one second, and on a default step of a tenth of a second.
 */
#include "engine/animation/animator.h"

#include <gmock/gmock.h>

#include "engine/animation/bound_clip.h"
#include "engine/animation/clip.h"
#include "engine/assets/assets.h"
#include "engine/scene/fields.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex::engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The target of the clips' component tracks. They spell its fields with a small first letter, so
// `Lamp.level` writes `Level`, and a part can be keyed alone, as in `Lamp.tint.a`.
struct Lamp final : Component {
    static const RecordType& Table();

    Lamp() {
        // Called by clip events: `Ring a` reaches it with the argument "a". It appends rather than
        // assigns, so a lost, repeated or swapped call shows in `Rung`.
        Expose("Ring", [this](std::string_view argument) { Rung += argument; });
    }

    float Level = 0;
    Color Tint;
    std::string Sign;
    std::string Rung;
};

SCORVEX_COMPONENT(Lamp, Component, Level, Tint, Sign)

class AnimatorTest : public testing::Test, protected test::TestEngine {
protected:
    // The prefab in `Build` names Lamp, so the type has to be registered before the first template
    // is loaded.
    AnimatorTest() { Assets::Current().Registry.Add<Lamp>(); }
    // Makes a quiet log part of each test here: a line that is logged and not taken fails the test
    // even if its own checks pass.
    void TearDown() override { EXPECT_THAT(TakeLog(), IsEmpty()); }

    // May be called again within a test: the old bundle is unmounted first, so the new controller
    // takes its place under the same name. The handles then refer to the latest rig, but rigs made
    // earlier stay in the scene until they are destroyed.
    void Build(const std::string& controller) {
        Assets::Current().Unmount("rig");
        Assets::Current().Mount(
            Bundle::FromMemory("rig", {{"assets/moves.controller", controller},
                                       {"assets/Rise.anim", "Lamp.level: {0: 0, 1: 10}"},
                                       {"assets/rig.prefab", "Animator: Moves\nLamp:\n/Arm: {/Hand: }"}}));
        Node& rig = Instantiate(*Assets::Current().LoadTemplate("rig"));
        animator_ = rig.GetComponent<Animator>();
        lamp_ = rig.GetComponent<Lamp>();
        hand_ = rig.FindDescendant("Hand");
        animator_->EventRaised.Connect(rig, [this](std::string_view name, auto) { events_.emplace_back(name); });
    }

    // During a fade this still answers for the state being left; the one coming in is `NextState`.
    bool IsIn(NameHash state, int layer = 0) const { return animator_->CurrentState(layer).IsName(state); }

    // Handles, as tests destroy what these refer to: one reads as false once its target has gone.
    Handle<Animator> animator_;
    Handle<Lamp> lamp_;
    Handle<Node> hand_;
    std::vector<std::string> events_;
};

TEST_F(AnimatorTest, ClipsKeyNodesAndAnyFieldOfATable) {
    Build(R"(
states:
  Wave:
    clip:
      Lamp.level: {0: 0, 1: 100, ease: InQuad}
      Lamp.tint.a: {0: 1, 1: 0}
      Lamp.sign: {0: shut, 0.6: open}
      /Hand:
        position: {0: [0, 0], 0.5: [10, 20], 1: {value: [30, 20], ease: Hold}}
        rotation: {0: 0, 1: 540}
        scale.y: 3
        active: {0: true, 1: false}
)");
    lamp_->Tint = Color::Black();
    // Half way, InQuad gives 0.5 * 0.5 = 0.25 of 100. The text has no value between its keys and
    // stays "shut" until 0.6. The turn is 540 * 0.5 = 270 degrees: angles are blended as written,
    // not by the shortest way, which would take 540 for 180.
    Step(1, 0.5f);
    EXPECT_FLOAT_EQ(lamp_->Level, 25);
    EXPECT_EQ(lamp_->Tint, Color::Black().WithAlpha(0.5f));
    EXPECT_EQ(lamp_->Sign, "shut");
    EXPECT_NEAR(hand_->LocalRotation().Euler().Z, 270, 0.01);
    EXPECT_EQ(hand_->LocalScale(), (Vec3{1, 3, 1}));
    // At 0.75 the hand is between its last two keys. An ease belongs to the key it leads to, so
    // Hold on the last one keeps [10, 20] until time 1 is reached.
    Step(1, 0.25f);
    EXPECT_EQ(lamp_->Sign, "open");
    EXPECT_EQ(hand_->LocalPosition(), (Vec3{10, 20, 0}));
    // Far past the end, the last keys must still be applied, including the one that switches the
    // hand off.
    Step(1, 5);
    EXPECT_EQ(hand_->LocalPosition(), (Vec3{30, 20, 0}));
    EXPECT_FALSE(hand_->IsActive());

    lamp_->Level = 7;
    Step();
    EXPECT_EQ(lamp_->Level, 7) << "a clip that has ended lets go";
}

TEST_F(AnimatorTest, EventsComeOnceAndInOrderAtAnyFrameRate) {
    for (const int frames : {1, 3, 7, 200}) {
        Build(R"(
states:
  Open:
    clip: {events: {0: start, 0.3: [Ring a, Ring b], 0.5: end}}
    next: Spin
  Spin:
    clip: {length: 1, loop: true, events: {0: round, 0.5: half}}
)");
        // The list belongs to the fixture and still holds the names from the pass before, whereas
        // `Rung` starts empty with each new lamp.
        events_.clear();
        // 2.6 seconds in all, whatever the number of frames. Open ends with its last event at 0.5
        // and what is left of that step goes to Spin, which gets 2.1 seconds: round at 0, 1 and 2,
        // half at 0.5 and 1.5. With one frame, all of this happens within a single step.
        Step(frames, 2.6f / static_cast<float>(frames));
        EXPECT_THAT(events_, ElementsAre("start", "Ring", "Ring", "end", "round", "half", "round", "half", "round"))
            << frames;
        EXPECT_EQ(lamp_->Rung, "ab");
        EXPECT_NEAR(animator_->CurrentState().NormalizedTime, 2.1, 1e-3);
        // Otherwise this rig would play on during the next pass and add its events to the same
        // list.
        animator_->GetNode().DestroyNow();
    }
}

TEST_F(AnimatorTest, AnEventMayPlayAnotherStateOrDestroyTheAnimator) {
    Build("states: {A: {clip: {events: {0.1: leave, 0.2: skipped}}}, B: {clip: {events: {0.1: die, 0.2: skipped}}}}");
    animator_->EventRaised.Connect(*animator_, [this](std::string_view name, auto) {
        if (name == "leave") animator_->Play("B");
        if (name == "die") animator_->GetNode().DestroyNow();
    });
    // Each step is long enough to pass both events of a clip, so "skipped" stays out only if the
    // rest of a clip's events are dropped once a listener has left the state or destroyed the
    // animator.
    Step(3, 1);
    EXPECT_THAT(events_, ElementsAre("leave", "die"));
}

TEST_F(AnimatorTest, ParametersDriveTransitions) {
    Build(R"(
parameters: {In: trigger, Out: trigger, progress: float, Locked: bool true}
states:
  Closed: {transitions: {to: Open, when: [In, not Locked]}}
  Open:
    clip: Rise
    time: progress
    transitions: {to: Full, when: progress >= 1}
  Full:
any: {to: Closed, when: Out}
)");
    animator_->SetTrigger("In");
    // No such parameter exists: setting it is ignored, and without a word in the log, or
    // `TearDown` would fail.
    animator_->SetFloat("unknown", 1);
    Step();
    EXPECT_TRUE(IsIn("Closed"));

    // "In" is not set again. A trigger that no transition has used stays set, so unlocking is
    // enough to open; the transition then clears it.
    animator_->SetBool("Locked", false);
    animator_->SetFloat("progress", 0.25f);
    Step(5);
    EXPECT_TRUE(IsIn("Open"));
    EXPECT_FALSE(animator_->GetBool("In"));
    // Open takes its time from `progress`, not from the clock: 0.25 of Rise is 2.5 however many
    // steps have run.
    EXPECT_FLOAT_EQ(lamp_->Level, 2.5f);

    animator_->SetFloat("progress", 1);
    Step();
    EXPECT_TRUE(IsIn("Full"));
    animator_->SetTrigger("Out");
    Step();
    EXPECT_TRUE(IsIn("Closed"));
}

// The transitions open from a state are looked for again only once a parameter changes: a trigger that a transition
// uses up is such a change, and a state that restarts itself on a trigger does so once for each time it is set.
TEST_F(AnimatorTest, ATriggerUsedUpClosesItsTransitionUntilItIsSetAgain) {
    Build(R"(
parameters: {Again: trigger, Up: bool}
states:
  Idle: {clip: Rise, transitions: {to: Lifted, when: Up}}
  Lifted:
any: {to: Idle, when: Again}
)");
    int entries = 0;
    animator_->StateEntered.Connect(*animator_, [&](int, const StateInfo&) { ++entries; });
    Step(2);
    animator_->SetTrigger("Again");
    Step(3);
    EXPECT_EQ(entries, 1);
    animator_->SetTrigger("Again");
    Step(2);
    EXPECT_EQ(entries, 2);
    EXPECT_TRUE(IsIn("Idle"));
    animator_->SetBool("Up", true);
    Step();
    EXPECT_TRUE(IsIn("Lifted"));
}

TEST_F(AnimatorTest, StatesArePlayedByNameOrHashFromAnyTime) {
    Build(R"(
states: {Idle: , DefaultIn: {clip: Rise}}
layers:
  Hit: {states: {Group.Empty: }}
)");
    EXPECT_EQ(HashName("DefaultOut"), -990107980);
    // A full name begins with the layer's, then any groups. The first layer goes by "Base Layer",
    // as used below.
    EXPECT_TRUE(IsIn("Hit.Group.Empty", 1));
    EXPECT_FALSE(animator_->Play("DefaultIn", 1));

    // Sampling poses the rig at 0.9 of the state without entering it, so the current state stays
    // Idle.
    animator_->Sample("DefaultIn", 0.9f);
    EXPECT_FLOAT_EQ(lamp_->Level, 9);
    EXPECT_TRUE(IsIn("Idle"));

    animator_->Speed = 0;
    EXPECT_TRUE(animator_->Play(1312363201, 0, 0.4f));
    // At speed 0 the steps add no time, but the pose is still applied at the 0.4 that `Play`
    // started from.
    Step(3);
    EXPECT_FLOAT_EQ(lamp_->Level, 4);

    animator_->Speed = 2;
    const Task<> shown = animator_->PlayToEnd("Base Layer.DefaultIn");
    // At double speed four steps cover 0.8 of the clip. The four while disabled count for nothing,
    // and two more bring it to 1.2, past the end. Disabling thus pauses the state and its task,
    // whereas deactivating the node below sends the animator back to its first state.
    Step(4);
    animator_->SetEnabled(false);
    Step(4);
    EXPECT_FALSE(shown.IsDone());
    animator_->SetEnabled(true);
    Step(2);
    EXPECT_TRUE(shown.IsDone());
    EXPECT_FLOAT_EQ(lamp_->Level, 10);

    animator_->GetNode().SetActive(false);
    EXPECT_TRUE(IsIn("Idle"));
}

TEST_F(AnimatorTest, AFadeBlendsBothStatesUntilItIsOver) {
    Build(R"(
states:
  Low: {clip: {Lamp.level: 0, length: 1}, transitions: {to: High, exit: 0.5, fade: 0.4, name: Lift}}
  High: {clip: {Lamp.level: 8}}
)");
    std::string story;
    animator_->StateEntered.Connect(*lamp_,
                                    [&](int, const StateInfo& s) { story += s.IsName("High") ? "+high" : "?"; });
    animator_->StateExited.Connect(*lamp_, [&](int, const StateInfo& s) { story += s.IsName("Low") ? "-low" : "?"; });
    // At 0.7 seconds the fade that began at 0.5 is 0.2 of 0.4 through, so the level is half way
    // from 0 to 8. Low remains the current state until the fade ends at 0.9.
    Step(7);
    EXPECT_NEAR(lamp_->Level, 4, 1e-3);
    EXPECT_TRUE(IsIn("Low"));
    EXPECT_TRUE(animator_->NextState().IsName("High"));
    EXPECT_EQ(animator_->TransitionName(), "Lift");
    Step(2);
    EXPECT_TRUE(IsIn("High"));
    EXPECT_EQ(lamp_->Level, 8);
    // A state is entered when the fade towards it begins, and the old one is exited when the fade
    // is over.
    EXPECT_EQ(story, "+high-low");
}

TEST_F(AnimatorTest, AClipCanBeReplacedInACopyOfAController) {
    Build("states: {Go: {clip: Rise}}");
    // Controllers are shared assets, so the clip is replaced in a copy. It is found by the name of
    // the old clip, "Rise"; the new one may be called something else.
    const auto variant = std::make_shared<AnimationController>(*animator_->Controller());
    EXPECT_TRUE(variant->ReplaceClip("Rise", AnimationClip::Read(Setting::Parse("Lamp.level: -1", "fall"), "")));
    animator_->SetController(variant);
    Step();
    EXPECT_EQ(lamp_->Level, -1);
}

TEST_F(AnimatorTest, MistakesAreFoundWhenTheTemplateIsLoaded) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"states:\n  A: {clip: {Lamp.levl: 1}}", "moves.controller:2: cannot animate 'Lamp.levl' of rig"},
        {"states: {A: {clip: {/Leg: {scale: 1}}}}", "there is no node 'Leg'"},
        {"states: {A: {clip: {Lamp.tint: {0: teal}}}}", "no colour 'teal'"},
        {"states: {A: {clip: {position.w: 1}}}", "its parts are x, y, z"},
        {"states: {A: {clip: {loop: true}}}", "a looping clip needs a length"},
        {"states: {A: {next: B}}", "there is no state 'B'"},
        {"states: {A: {transitions: {to: A, when: Go}}}", "there is no parameter 'Go'"},
    };
    // `Build` throws while loading the template, before there is a rig to play. Names are checked
    // against that template's nodes and components, and the first case also pins the controller's
    // file and line.
    for (const auto& [yaml, message] : cases) EXPECT_THAT(test::FailureOf([&] { Build(yaml); }), HasSubstr(message));
}

// As most bones of a pose are: every key holds the same value.
TEST_F(AnimatorTest, ABoneThatAClipHoldsStillThroughoutIsPutBackThereAtAnyTime) {
    Build("states: {Go: {clip: Rise}}");
    const auto clip = AnimationClip::Read(
        Setting::Parse("/Hand: {rotation: {0: [0, 20, 0], 1: [0, 20, 0], 3: [0, 20, 0]}, position: {0: [1, 2, 3], "
                       "2: {value: [1, 2, 3], ease: InQuad}}}\n/Arm: {position.y: {0: 7, 3: 7}}\n"
                       "Lamp.level: {0: 4, 2: 4}",
                       "still"),
        "");
    BoundClip bound(clip, animator_->GetNode());
    Node& arm = *animator_->GetNode().FindChild("Arm");
    // The last time lies beyond the final key at 3 and must give the same pose.
    for (const float seconds : {0.0f, 0.5f, 1.0f, 2.5f, 3.0f, 9.0f}) {
        // Whatever else has moved them since, or only the parts that the clip leaves alone.
        hand_->SetLocalRotation(Quat::FromEuler({0, -45, 0}));
        hand_->SetLocalPosition({});
        arm.SetLocalPosition({seconds, 0, 0});
        lamp_->Level = seconds;
        // The arm's track keys y alone: x and z have to be read from the node as it is now, not
        // from an earlier call.
        bound.Apply(seconds);
        EXPECT_EQ(hand_->LocalRotation(), Quat::FromEuler({0, 20, 0})) << seconds;
        EXPECT_EQ(hand_->LocalPosition(), (Vec3{1, 2, 3})) << seconds;
        EXPECT_EQ(arm.LocalPosition(), (Vec3{seconds, 7, 0})) << seconds;
        EXPECT_EQ(lamp_->Level, 4) << seconds;
        bound.Apply(seconds);
        EXPECT_EQ(hand_->LocalRotation(), Quat::FromEuler({0, 20, 0})) << seconds;
        arm.SetLocalPosition({-1, 0, 0});
        bound.Apply(seconds);
        EXPECT_EQ(arm.LocalPosition(), (Vec3{-1, 7, 0})) << seconds;
    }
    // At half weight it moves half way from where it is.
    hand_->SetLocalRotation(Quat::FromEuler({0, 0, 0}));
    bound.Apply(1.5f, 0.5f);
    EXPECT_NEAR(hand_->LocalRotation().Euler().Y, 10, 0.01f);
}

TEST_F(AnimatorTest, AHeldRotationIsSetAgainOnceAnythingElseTurnsTheNodeOrTheClipMovesOn) {
    Build("states: {Go: {clip: Rise}}");
    // Held at 30 degrees for a second, then turning to 90 by the second after.
    const auto clip = AnimationClip::Read(
        Setting::Parse("/Hand: {rotation: {0: [0, 30, 0], 1: [0, 30, 0], 2: [0, 90, 0]}}", "turn"), "");
    BoundClip bound(clip, animator_->GetNode());
    const Quat held = Quat::FromEuler({0, 30, 0});
    const auto yaw = [&] { return hand_->LocalRotation().Euler().Y; };
    bound.Apply(0.2f);
    EXPECT_EQ(hand_->LocalRotation(), held);
    bound.Apply(0.5f);
    EXPECT_EQ(hand_->LocalRotation(), held);
    // Turned by someone else while the clip holds still, it is turned back.
    hand_->SetLocalRotation(Quat::FromEuler({0, -45, 0}));
    bound.Apply(0.6f);
    EXPECT_EQ(hand_->LocalRotation(), held);
    // Blended at half weight it moves half way from where it is, and set outright again it comes back.
    hand_->SetLocalRotation(Quat::FromEuler({0, 0, 0}));
    bound.Apply(0.7f, 0.5f);
    EXPECT_NEAR(yaw(), 15, 0.01f);
    // Still within the held second, so the clip's own value has not changed since the last full
    // write. Skipping the write on that ground would leave the hand at the 15 degrees of the
    // blend.
    bound.Apply(0.8f);
    EXPECT_EQ(hand_->LocalRotation(), held);
    bound.Apply(1.5f);
    EXPECT_NEAR(yaw(), 60, 0.01f);
    bound.Apply(3);
    EXPECT_NEAR(yaw(), 90, 0.01f);
    // Once the node has gone, the clip goes on without it.
    hand_->DestroyNow();
    Step();
    bound.Apply(3.5f);
    bound.Apply(4);
    EXPECT_FALSE(hand_);
}

// A state that lasts no time, with nothing open out of it, stays as it is from step to step; whatever could move it on
// still does, and what a step tells of the animator stays true.
TEST_F(AnimatorTest, AnAnimatorAtRestGoesOnForWhateverCouldMoveItOn) {
    Build(R"(
parameters: {Go: trigger, Stop: trigger}
states:
  Still: {transitions: {to: Rising, when: Go}}
  Rising: {clip: Rise, transitions: {to: Still, when: Stop}}
)");
    int entries = 0;
    animator_->StateEntered.Connect(*animator_, [&](int, const StateInfo&) { ++entries; });
    Step(3);
    EXPECT_TRUE(IsIn("Still"));
    animator_->GetNode().SetLocalPosition({3, 0, 0});
    // Even with no state to advance, a step has to notice that the node was moved from outside.
    Step();
    EXPECT_EQ(animator_->RootPosition(), (Vec3{3, 0, 0}));
    int moves = 0;
    animator_->Moved.Connect(*animator_, [&] { ++moves; });
    Step(2);
    EXPECT_EQ(moves, 2) << "a listener of its motion hears every step";

    animator_->SetTrigger("Go");
    // The trigger is used at the start of the step and the new state gets the whole half second:
    // 0.5 of Rise is 5.
    Step(1, 0.5f);
    EXPECT_TRUE(IsIn("Rising"));
    EXPECT_FLOAT_EQ(lamp_->Level, 5);
    animator_->SetTrigger("Stop");
    Step(2);
    EXPECT_TRUE(IsIn("Still"));
    animator_->Play("Rising");
    Step(1, 0.25f);
    EXPECT_FLOAT_EQ(lamp_->Level, 2.5f) << "a state played from outside";
    animator_->SetTrigger("Stop");
    Step(2);
    animator_->GetNode().SetActive(false);
    animator_->GetNode().SetActive(true);
    animator_->SetTrigger("Go");
    Step();
    EXPECT_TRUE(IsIn("Rising")) << "after a restart";
    // Go, Stop, `Play`, Stop and Go. Coming back to the first state through the restart raises no
    // `StateEntered`.
    EXPECT_EQ(entries, 5);
}

}  // namespace
}  // namespace scorvex::engine
