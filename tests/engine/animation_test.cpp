/*
 * Drives the animator and the tweens frame by frame and checks what components, listeners and
 * state behaviours get to see. Build puts a controller written as YAML into a bundle in memory,
 * instantiates a figure that plays it and returns its animator; Step then advances the engine by a
 * number of frames of a given length. Results are read from the animator itself or from what
 * helpers have written down: the shared story, the list of a Bell or that of a Witness. Two tests
 * repeat their script with a short and a long frame, because the outcome must not depend on the
 * frame rate.
 */
#include <gmock/gmock.h>

#include "engine/animation/animator.h"
#include "engine/animation/tween.h"
#include "engine/assets/assets.h"
#include "engine/core/time.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex::engine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Shared by all Recorders, since the animators run copies that the tests hold no pointer to. The
// fixture clears it for each test, and a test clears it again between its phases.
std::vector<std::string> story;

/// Writes down each call, with its name and how often this copy has been entered.
struct Recorder final : StateBehaviour {
    SCORVEX_POLYMORPHIC_BEHAVIOUR

    void OnStateEnter(Animator&, const StateInfo&, int) override { Note("enter", ++Entries); }
    // std::exchange returns the old flag while setting it, so only the first update after an entry
    // is noted. OnStateExit clears the flag for the next entry.
    void OnStateUpdate(Animator&, const StateInfo&, int) override {
        if (!std::exchange(HasUpdated, true)) Note("update", Entries);
    }
    void OnStateExit(Animator&, const StateInfo&, int) override {
        Note("exit", Entries);
        HasUpdated = false;
    }
    // Exit leaves this flag set, so a copy notes only the first move of its life. That is why a
    // list below has "update idles 3" but no "move idles 3".
    void OnStateMove(Animator&, const StateInfo&, int) override {
        if (!std::exchange(HasMoved, true)) Note("move", Entries);
    }
    // Does not count as an entry. It comes before OnStateEnter, so it shows the number of earlier
    // entries: "machine idles 0" precedes "enter idles 1".
    void OnStateMachineEnter(Animator&, int) override { Note("machine", Entries); }
    void Note(std::string_view what, int entries) const {
        story.push_back(fmt::format("{} {} {}", what, Name, entries));
    }

    std::string Name;
    int Entries = 0;
    bool HasUpdated = false;
    bool HasMoved = false;
};

// Name is the only field that a controller can set, written as name in the YAML; the counter and
// flags stay internal.
SCORVEX_RECORD(Recorder, Name)

/// Hears clip events by name, as a game's component would.
struct Bell final : Component {
    static const RecordType& Table();

    Bell() {
        // The name under which clip events find the handler: the event "Ring a" calls it with "a",
        // which adds "ring a" to Heard.
        Expose("Ring", [this](std::string_view argument) { Heard.push_back(fmt::format("ring {}", argument)); });
    }

    std::vector<std::string> Heard;
};

SCORVEX_COMPONENT(Bell, Component)

/// Writes down where the node stands in each late update, after the animators and before the tweens.
struct Witness final : Component {
    static const RecordType& Table();

    void OnLateUpdate() override { Seen.push_back(GetNode().LocalPosition().Z); }

    std::vector<float> Seen;
};

SCORVEX_COMPONENT(Witness, Component)

class AnimationTest : public testing::Test, protected test::TestEngine {
protected:
    // The classes have to be known before Build loads a prefab or controller that names them.
    AnimationTest() {
        Assets::Current().Registry.Add<Bell, Witness>();
        StateBehaviourClasses().Add<Recorder>("Recorder");
        story.clear();
    }
    // Anything left in the engine's log fails the test, even when its own expectations held.
    void TearDown() override { EXPECT_THAT(TakeLog(), IsEmpty()); }

    /// A node with an animator that plays `controller`, beside the files of `more`.
    Animator& Build(const std::string& controller, std::vector<BundleEntry> more = {}) {
        more.push_back({"assets/moves.controller", controller});
        more.push_back({"assets/figure.prefab", "Animator: Moves\nBell:\n/Arm:"});
        // Some tests build several figures, so the bundle of the same name from the last call has
        // to go before the new one is mounted. Nodes built earlier stay in the scene until a test
        // destroys them.
        Assets::Current().Unmount("figure");
        Assets::Current().Mount(Bundle::FromMemory("figure", more));
        Node& node = Instantiate(*Assets::Current().LoadTemplate("figure"));
        return *node.GetComponent<Animator>();
    }
};

TEST_F(AnimationTest, ParametersLayersAndHashesAnswerAsTheGameAsks) {
    Animator& animator = Build(R"(
parameters: {IdleType: int 3, HitAngle: float, IsAim: bool, Hit: trigger}
states:
  Idles.Idle: {tag: Calm, clip: {length: 2, loop: true}, transitions: {to: Idles.Aim, when: IsAim}}
  Idles.Aim: {clip: {length: 0.5}}
layers:
  Hit:
    states: {Hit And Miss.Empty: , Hit And Miss.Hit: {clip: {length: 1}}}
    any: {to: Hit And Miss.Hit, when: Hit}
)");
    EXPECT_TRUE(animator.IsInitialized());
    EXPECT_EQ(animator.LayerCount(), 2);
    EXPECT_TRUE(animator.HasParameter("IdleType", ParameterType::Int));
    EXPECT_TRUE(animator.HasParameter(HashName("Hit"), ParameterType::Trigger));
    EXPECT_FALSE(animator.HasParameter("IdleType", ParameterType::Float));
    EXPECT_FALSE(animator.HasParameter("IsDead", ParameterType::Bool));
    EXPECT_EQ(animator.GetInteger("IdleType"), 3);

    const StateInfo idle = animator.CurrentState();
    // The short hash covers only the last part of Idles.Idle. The full path also has the group and
    // the layer in front, and the first layer is called Base Layer.
    EXPECT_EQ(idle.ShortNameHash, HashName("Idle"));
    EXPECT_EQ(idle.FullPathHash, HashName("Base Layer.Idles.Idle"));
    EXPECT_TRUE(idle.IsTag("Calm"));
    EXPECT_FALSE(idle.IsTag(""));
    // The second layer puts its own name in front, and it starts in the state that is declared
    // first.
    EXPECT_EQ(animator.CurrentState(1).FullPathHash, HashName("Hit.Hit And Miss.Empty"));

    // Three seconds of a clip that lasts two give 1.5: normalized time goes on counting through
    // the loops and does not wrap to 0.5.
    Step(3, 1);
    EXPECT_FLOAT_EQ(animator.CurrentState().Length, 2);
    EXPECT_FLOAT_EQ(animator.CurrentState().NormalizedTime, 1.5f);

    animator.SetTrigger("Hit");
    animator.ResetTrigger("Hit");
    animator.SetBool("IsAim", true);
    animator.SetFloat("HitAngle", 90);
    Step();
    EXPECT_TRUE(animator.CurrentState().IsName("Aim"));
    EXPECT_TRUE(animator.CurrentState(1).IsName("Empty")) << "a trigger that was reset is not taken";
    EXPECT_FLOAT_EQ(animator.GetFloat("HitAngle"), 90);

    animator.SetTrigger("Hit");
    Step();
    EXPECT_TRUE(animator.CurrentState(1).IsName("Hit"));
    EXPECT_FALSE(animator.GetBool("Hit")) << "used up";

    // Play takes effect at once, without a Step. Its last argument is normalized time, here a
    // quarter of the clip.
    EXPECT_TRUE(animator.Play(HashName("Base Layer.Idles.Idle"), 0, 0.25f));
    EXPECT_TRUE(animator.CurrentState().IsName("Idle"));
    EXPECT_FLOAT_EQ(animator.CurrentState().NormalizedTime, 0.25f);

    // Were IsAim still true, Idle would leave for Aim by its own transition, and the cross-fade
    // could not be told apart from it.
    animator.SetBool("IsAim", false);
    // The fade is given as a fraction of the current state's length: 0.1 of 2 seconds is 0.2
    // seconds. After 0.1 seconds it is still running, and after 0.21 it is over.
    EXPECT_TRUE(animator.CrossFadeNormalized("Aim", 0.1f));
    Step(1, 0.1f);
    EXPECT_TRUE(animator.IsInTransition());
    EXPECT_TRUE(animator.NextState().IsName("Aim"));
    Step(1, 0.11f);
    EXPECT_FALSE(animator.IsInTransition()) << "a tenth of the two seconds of Idle";
    EXPECT_TRUE(animator.CurrentState().IsName("Aim"));

    animator.GetNode().SetActive(false);
    EXPECT_FALSE(animator.IsInitialized());
}

TEST_F(AnimationTest, EventsReachHooksAndListenersOnceAndInOrderButNeverASampledPose) {
    const std::string controller = R"(
states:
  Shot:
    clip:
      length: 0.6
      events: {0.05: OnShotAnimationPrepare, 0.1: [Ring a, OnShotAnimationStart], 0.2: OnAnimatorEvent OnShellEjection,
               0.3: OnShotAnimationEnd}
    next: Aim
  Aim: {clip: {length: 1, loop: true, events: {0.5: Ring b}}}
)";
    // At 0.25 the first step passes the events at 0.05, 0.1 and 0.2 together, and they must still
    // come in order.
    for (const float frame : {1 / 30.0f, 0.25f}) {
        Animator& animator = Build(controller);
        Bell& bell = *animator.GetNode().GetComponent<Bell>();
        // The listeners hold a reference to this list, so the figure is destroyed before the list
        // goes out of scope at the end of the round.
        std::vector<std::string> heard;
        for (const char* name :
             {"OnShotAnimationPrepare", "OnShotAnimationStart", "OnShellEjection", "OnShotAnimationEnd"})
            animator.AddListener(name, bell, [&heard, name] { heard.emplace_back(name); });
        // A handler added while its event is being raised runs in the same round.
        animator.AddListener("OnShotAnimationEnd", bell, [&] {
            animator.AddListener("OnShotAnimationEnd", bell, [&] { heard.emplace_back("late"); });
        });

        // Both samples lie beyond event times, such as 0.6 in Aim with its event at 0.5. They set
        // a pose without playing up to it, so nothing may be heard.
        animator.Sample("Shot", 0.9f);
        animator.Sample("Aim", 0.6f);
        animator.Evaluate();
        EXPECT_THAT(heard, IsEmpty());

        // About 1.2 seconds: 36 frames of 1/30, or 4.8 rounded to 5 frames of 0.25. Shot ends at
        // 0.6 and Aim rings 0.5 later, at 1.1; its next ring at 2.1 is out of reach, so "ring b"
        // comes once.
        Step(static_cast<int>(std::round(1.2f / frame)), frame);
        EXPECT_THAT(heard, ElementsAre("OnShotAnimationPrepare", "OnShotAnimationStart", "OnShellEjection",
                                       "OnShotAnimationEnd", "late"))
            << frame;
        EXPECT_THAT(bell.Heard, ElementsAre("ring a", "ring b")) << frame;

        animator.RemoveListener("OnShotAnimationStart", bell);
        animator.Play("Shot", 0, 0);
        heard.clear();
        Step(2, 0.25f);
        // Counts single names instead of comparing the whole list, because each OnShotAnimationEnd
        // registers one more "late" listener. Half a second passes both event times, so the
        // missing start is due to the removed listener.
        EXPECT_EQ(std::ranges::count(heard, "OnShotAnimationStart"), 0);
        EXPECT_EQ(std::ranges::count(heard, "OnShotAnimationEnd"), 1);
        animator.GetNode().DestroyNow();
    }
}

// The group Idles has a behaviour of its own, which is called after that of the state inside it.
// Each note ends with the number of times that copy has been entered.
TEST_F(AnimationTest, StateBehavioursAreCalledInOrderOnCopiesOfTheirOwn) {
    const std::string controller = R"(
parameters: {Go: bool}
groups: {Idles: {behaviours: {Recorder: {name: idles}}}}
states:
  Idles.Idle:
    behaviours: {Recorder: {name: idle}}
    transitions: [{to: Idles.Look, when: Go}, {to: Walk, when: not Go}]
  Idles.Look: {behaviours: {Recorder: {name: look}}, transitions: {to: Walk, when: not Go}}
  Walk: {behaviours: [{Recorder: {name: walk}}], clip: {length: 1}, transitions: {to: Idles.Idle, when: Go, fade: 0.2}}
)";
    Animator& first = Build(controller);
    first.SetBool("Go", true);
    Step();
    // Go is already set, so the first frame enters Idle and moves straight on to Look. The change
    // within the group leaves and enters the group's behaviour again, hence "enter idles 2", but
    // does not count as entering the machine anew.
    EXPECT_THAT(story, ElementsAre("machine idles 0", "enter idle 1", "enter idles 1", "exit idle 1", "exit idles 1",
                                   "enter look 1", "enter idles 2", "update look 1", "update idles 2", "move look 1",
                                   "move idles 2"));

    story.clear();
    first.SetBool("Go", false);
    Step();
    first.SetBool("Go", true);
    Step(2);
    // Walk lies outside the group, so the way back does enter the machine again. That note still
    // shows 2, as it comes before the third entry of idles. The fade of 0.2 is why "exit walk 1"
    // stands last.
    EXPECT_THAT(story, ElementsAre("exit look 1", "exit idles 2", "enter walk 1", "update walk 1", "move walk 1",
                                   "machine idles 2", "enter idle 2", "enter idles 3", "update idle 2",
                                   "update idles 3", "move idle 2", "exit walk 1"))
        << "a fade enters its target at once and leaves its origin at its end";

    story.clear();
    Animator& second = Build(controller);
    EXPECT_TRUE(second.Controller()->HasBehaviour<Recorder>());
    Step();
    // Idle of the first animator has been entered twice by now, so a shared copy would say 3.
    // Contains is used because the first animator is still in the scene and may write to the story
    // as well.
    EXPECT_THAT(story, testing::Contains("enter idle 1")) << "each animator has copies of its own";
    (void)second;
}

TEST_F(AnimationTest, AnOverrideReplacesClipsAndKeepsWhatPlays) {
    const std::vector<BundleEntry> files{
        {"assets/RunFwdLoop.anim", "length: 1\nloop: true\nevents: {0.5: Ring base}"},
        {"assets/LuckyRun.anim", "length: 1\nloop: true\nevents: {0.5: Ring lucky}"},
        {"assets/lucky.controller", "base: Moves\nclips: {RunFwdLoop: LuckyRun}"},
        {"assets/other.controller", "states: {Stand: }"},
    };
    Animator& animator = Build(R"(
parameters: {Speed: float}
states: {Idle: {transitions: {to: Movement, when: Speed > 0}}, Movement: {clip: RunFwdLoop}}
)",
                               files);
    Bell& bell = *animator.GetNode().GetComponent<Bell>();
    const AssetRef<AnimationController> base = animator.Controller();
    const auto lucky = Assets::Current().Load<AnimationController>("lucky");
    // Base leads to the controller that an override was made from, and Original to the one that
    // holds the states; with a single level of override both are the same.
    EXPECT_EQ(lucky->Base(), base);
    EXPECT_EQ(&lucky->Original(), base.Get());

    animator.SetFloat("Speed", 2);
    // Here 0.75 seconds take Movement past its event at 0.5. Each later stretch of four quarter
    // seconds is one whole loop of the clip and so passes the event exactly once, wherever it
    // begins.
    Step(3, 0.25f);
    // An override of the same base keeps the state, its time and the parameters; only the clip,
    // and with it the event, changes.
    animator.SetController(lucky);
    EXPECT_TRUE(animator.CurrentState().IsName("Movement"));
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 2);
    Step(4, 0.25f);
    animator.SetController(animator.Controller()->Base());
    Step(4, 0.25f);
    EXPECT_THAT(bell.Heard, ElementsAre("ring base", "ring lucky", "ring base"));

    // The same override built in code. States[1] below is Movement, the second state declared and
    // the one that plays RunFwdLoop.
    const auto runtime = AnimationController::Override(
        base, {{"Missing", Assets::Current().Load<AnimationClip>("LuckyRun")}, {"RunFwdLoop", nullptr}});
    EXPECT_EQ(runtime->Layers[0].States[1].Clip, base->Layers[0].States[1].Clip)
        << "unknown names and absent clips change nothing";

    animator.SetController(Assets::Current().Load<AnimationController>("other"));
    EXPECT_TRUE(animator.CurrentState().IsName("Stand"));
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0) << "another controller starts over";

    Assets::Current().Unmount("figure");
    Assets::Current().Mount(
        Bundle::FromMemory("figure", {{"assets/moves.controller", "states: {A: {clip: {length: 1}}}"},
                                      {"assets/bad.controller", "base: Moves\nclips: {RunFwd: Moves}"}}));
    EXPECT_THAT(test::FailureOf([] { Assets::Current().Load<AnimationController>("bad"); }),
                testing::HasSubstr("bad.controller:2: no state of the base plays a clip 'RunFwd'"));
}

TEST_F(AnimationTest, ASavedStateComesBackWithEveryLayerAndParameter) {
    Animator& animator = Build(R"(
parameters: {IdleType: int, HitAngle: float, IsAim: bool, Shot: trigger}
states:
  Idle: {clip: {length: 2, loop: true, events: {1: Ring idle}}}
  Aim: {clip: {length: 1}}
layers:
  Hit: {states: {Empty: , Flinch: {clip: {length: 1}}}}
)");
    Bell& bell = *animator.GetNode().GetComponent<Bell>();
    animator.SetInteger("IdleType", 7);
    animator.SetFloat("HitAngle", -45);
    animator.SetBool("IsAim", true);
    animator.Play("Flinch", 1);
    // One second in all: Idle with its 2 seconds gets to 0.5, exactly on its event at 1, and
    // Flinch with its 1 second gets to 1.
    Step(5, 0.2f);
    const AnimatorState saved = animator.SaveState();
    ASSERT_EQ(saved.Layers.size(), 2u);
    EXPECT_EQ(saved.Parameters.size(), 4u);
    EXPECT_THAT(bell.Heard, ElementsAre("ring idle"));

    // Everything that was saved is changed first, so that a value which RestoreState left out
    // would show.
    animator.Play("Aim", 0, 1);
    animator.Play("Empty", 1);
    animator.SetInteger("IdleType", 0);
    animator.SetFloat("HitAngle", 0);
    animator.SetBool("IsAim", false);
    animator.SetTrigger("Shot");
    animator.RestoreState(saved);

    EXPECT_TRUE(animator.CurrentState().IsName("Idle"));
    EXPECT_NEAR(animator.CurrentState().NormalizedTime, 0.5f, 1e-5);
    EXPECT_TRUE(animator.CurrentState(1).IsName("Flinch"));
    EXPECT_NEAR(animator.CurrentState(1).NormalizedTime, 1, 1e-5);
    EXPECT_EQ(animator.GetInteger("IdleType"), 7);
    EXPECT_FLOAT_EQ(animator.GetFloat("HitAngle"), -45);
    EXPECT_TRUE(animator.GetBool("IsAim"));
    // The saved state lists all four parameters, with Shot not set at that time. The trigger set
    // since then survives, so restoring passes over it.
    EXPECT_TRUE(animator.GetBool("Shot")) << "a trigger is not restored";
    Step(1, 0.1f);
    EXPECT_THAT(bell.Heard, ElementsAre("ring idle")) << "the event at the restored time is not raised again";
}

TEST_F(AnimationTest, MistakesInBehavioursAndMotionAreFoundWithTheirPlace) {
    // Each text is a part of the failure that loading must end in. A motion takes three entries,
    // each a number or the name of a parameter, which is why Side fails: none is declared. The
    // last case has behaviour where the key is behaviours.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"states:\n  A: {behaviours: Shout}",
         "moves.controller:2: there is no state behaviour 'Shout' (there are: Recorder)"},
        {"states: {A: {behaviours: {Recorder: {nam: a}}}}", "Recorder has no field 'nam'"},
        {"states: {A: {motion: {velocity: [0, 0, 1], distance: [0, 0, 1]}}}", "either a velocity or a distance"},
        {"states: {A: {motion: {distance: [0, 1]}}}", "expected [right, up, forward]"},
        {"states: {A: {motion: {velocity: [Side, 0, 1]}}}", "Side"},
        {"groups: {B: {behaviour: Recorder}}\nstates: {A: }", "behaviour"},
    };
    for (const auto& [yaml, message] : cases) {
        EXPECT_THAT(test::FailureOf([&] { Build(yaml); }), testing::HasSubstr(message)) << yaml;
    }
}

/// Steers a walk along +z the way the game's movement does: it sets the blend parameters and places the node.
struct Walker {
    Animator& Animator;
    Vec3 Goal;
    float Travelled = 0;

    void Start() {
        // The handler captures this, so the walker must stay in place as long as the animator can
        // move. Travelled adds up lengths, which would show any step back or aside that the final
        // position hides.
        Animator.Moved.Connect(Animator, [this] {
            Travelled += Animator.DeltaPosition().Length();
            Animator.GetNode().SetPosition(Animator.RootPosition());
        });
        Animator.SetFloat("Vertical", 3.5f);
        Animator.SetBool("IsMove", true);
    }
    /// Slows to a walk near the end, and lets the stopping state carry it the rest of the way.
    void Steer() {
        const float left = Goal.Z - Animator.GetNode().Position().Z;
        // The order of these two lines matters, as the second reads the speed that the first may
        // have lowered. With 0.3 left, a Vertical of 3.5 would give 0.385 and stop the walk at
        // once; lowered to 1.4 it gives 0.154, and the walk goes on.
        if (left <= 0.6f) Animator.SetFloat("Vertical", 1.4f);
        if (left <= Animator.GetFloat("Vertical") * 0.11f) Animator.SetBool("IsMove", false);
    }
};

TEST_F(AnimationTest, RootMotionWalksAndStopsNearItsGoal) {
    const std::string controller = R"(
parameters: {Horizontal: float, Vertical: float, Diagonal: float, IsMove: bool, OneStep: bool}
states:
  Idle: {transitions: [{to: Movement, when: IsMove}, {to: Step, when: OneStep}]}
  Movement:
    clip: {length: 0.8, loop: true}
    motion: {velocity: [Horizontal, 0, Vertical]}
    transitions: {to: Stop, when: not IsMove}
  Stop:
    tag: Stoping
    clip: {length: 0.45}
    motion: {velocity: [Horizontal, 0, Vertical], ease: Linear}
    next: Idle
  Step:
    clip: {length: 0.6}
    motion: {distance: [0, 0, 0.98], ease: InOutSine, scale: {by: 1.414, when: Diagonal}}
    next: Idle
)";
    for (const float frame : {1 / 30.0f, 0.25f}) {
        Animator& animator = Build(controller);
        // The goal is four steps of 0.98 away, at 3.92. The tolerance of 0.49 below is half a
        // step.
        Walker walker{animator, {0, 0, 4 * 0.98f}};
        walker.Start();
        bool stopped = false;
        // Idle is also the state at the start, so it ends the loop only once the stopping state
        // has been seen. The limit of 200 frames keeps a walk that does not stop from hanging the
        // test.
        for (int i = 0; i < 200 && !(stopped && animator.CurrentState().IsName("Idle")); ++i) {
            walker.Steer();
            Step(1, frame);
            stopped = stopped || animator.CurrentState().IsTag("Stoping");
        }
        EXPECT_TRUE(stopped);
        EXPECT_TRUE(animator.CurrentState().IsName("Idle"));
        EXPECT_NEAR(animator.GetNode().Position().Z, walker.Goal.Z, 0.49f) << frame;
        // On a straight way forward, the path walked and the final position agree.
        EXPECT_NEAR(walker.Travelled, animator.GetNode().Position().Z, 1e-3);
        animator.GetNode().DestroyNow();
    }

    for (const float diagonal : {0.0f, 1.0f}) {
        Animator& animator = Build(controller);
        // A quarter turn about the up axis points the figure's forward along +x, so the step must
        // show in X and leave Z at 0.
        animator.GetNode().SetRotation(Quat::AngleAxis(90, Vec3::Up()));
        animator.SetFloat("Diagonal", diagonal);
        animator.SetBool("OneStep", true);
        Step();
        // Cleared once the step has begun, or Idle would start another one on its return. The 0.9
        // seconds that follow outlast the clip of 0.6.
        animator.SetBool("OneStep", false);
        Step(9, 0.1f);
        const Vec3 at = animator.GetNode().Position();
        // A Diagonal other than 0 switches the scale on: 0.98 times 1.414 is about 1.386.
        EXPECT_NEAR(at.X, diagonal ? 0.98f * 1.414f : 0.98f, 1e-3) << "it steps along its own forward";
        EXPECT_NEAR(at.Z, 0, 1e-3);
        EXPECT_TRUE(animator.CurrentState().IsName("Idle"));
        animator.GetNode().DestroyNow();
    }
}

TEST_F(AnimationTest, TweensFlashMoveAndScaleAndASpringSettles) {
    Node& node = Build("states: {Idle: }").GetNode();
    Color emission = Color::Black();
    const Color hit{1, 0.2f, 0.2f, 1};
    // The duration is that of one way: after 0.2 seconds the colour is fully hit, and after 0.3
    // the tween is still on its way back.
    TweenRun flash = TweenThereAndBack(node, Color::Black(), hit, 0.2f, Ease::Linear, [&](Color c) { emission = c; });
    Step(2, 0.1f);
    EXPECT_EQ(emission, hit);
    Step(1, 0.1f);
    EXPECT_TRUE(flash.IsPlaying());
    // Complete jumps to the end of the whole run, which is the starting colour and not hit. The
    // steps after it make sure that nothing writes the colour again.
    flash.Complete();
    EXPECT_EQ(emission, Color::Black());
    EXPECT_FALSE(flash.IsPlaying());
    Step(3, 0.1f);
    EXPECT_EQ(emission, Color::Black());

    bool arrived = false;
    Witness& witness = node.AddComponent<Witness>();
    // Halfway through, the quadratic ease gives 0.5 times 0.5, which is 0.25. The callback waits
    // for the end of the full second.
    TweenPosition(node, {0, 0, 1}, 1, Ease::InQuad).Then(node, [&] { arrived = true; });
    Step(1, 0.5f);
    EXPECT_NEAR(node.LocalPosition().Z, 0.25f, 1e-5) << "quadratic ease-in";
    EXPECT_THAT(witness.Seen, ElementsAre(0)) << "a tween moves after the late updates";
    EXPECT_FALSE(arrived);
    Step(1, 0.5f);
    EXPECT_TRUE(arrived);
    EXPECT_EQ(node.LocalPosition(), (Vec3{0, 0, 1}));
    TweenScale(node, {2, 2, 2}, 0.5f);
    Step(1, 0.5f);
    EXPECT_EQ(node.LocalScale(), (Vec3{2, 2, 2}));

    Vec3 position;
    // SmoothDamp keeps its speed here between calls, so each damped value needs a variable of its
    // own that outlives the loop; zoom does the same for size.
    Vec3 velocity;
    float size = 5;
    float zoom = 0;
    float largest = 0;
    // Sixty frames of 1/30 are 2 seconds, several times the smoothing time of 0.3, which is enough
    // to come within 0.01 of the goals.
    for (int i = 0; i < 60; ++i) {
        position = SmoothDamp(position, {10, 0, -4}, velocity, 0.3f, 1 / 30.0f);
        size = SmoothDamp(size, 3, zoom, 0.3f, 1 / 30.0f);
        largest = std::max(largest, position.X);
    }
    EXPECT_NEAR(position.X, 10, 0.01);
    EXPECT_NEAR(position.Z, -4, 0.01);
    EXPECT_NEAR(size, 3, 0.01);
    EXPECT_LE(largest, 10) << "critically damped: it does not overshoot";
}

}  // namespace
}  // namespace scorvex::engine
