#pragma once

#include <map>
#include <optional>
#include <vector>

#include "engine/animation/controller.h"
#include "engine/core/signal.h"
#include "engine/math/transform.h"
#include "engine/scene/component.h"

namespace scorvex::engine {

class BoundClip;

/// Where a layer of an animator stands. All zero when there is no such state.
struct StateInfo {
    /// By its short name or its full path.
    bool IsName(NameHash name) const { return name.Value == ShortNameHash || name.Value == FullPathHash; }
    bool IsTag(std::string_view tag) const { return !tag.empty() && tag == Tag; }

    std::int32_t ShortNameHash = 0;
    std::int32_t FullPathHash = 0;
    std::string Tag;
    /// The clip's, in seconds.
    float Length = 0;
    /// 1 at the end of the clip; it goes on growing afterwards.
    float NormalizedTime = 0;
    bool Loops = false;
};

/// What `Animator::SaveState` keeps: the current state of each layer and the value of each parameter.
struct AnimatorState {
    struct Layer {
        int Index = 0;
        std::int32_t FullPathHash = 0;
        float NormalizedTime = 0;
    };
    struct Parameter {
        std::string Name;
        ParameterType Type = ParameterType::Float;
        double Value = 0;
    };

    std::vector<Layer> Layers;
    std::vector<Parameter> Parameters;
};

/// Plays a controller on its node and those around it. Switching the component off holds it where it is; switching
/// the node off takes it back to the start. A clip that has ended leaves its fields alone.
class Animator final : public Component {
public:
    static const RecordType& Table();

    Animator();

    const AssetRef<AnimationController>& Controller() const { return controller_; }
    /// Starts over, with the parameters at their starting values; but an override of the controller that plays now,
    /// or the controller that an override playing now overrides, only changes clips, and every state, time and
    /// parameter stays.
    void SetController(AssetRef<AnimationController> controller);
    /// It has a controller and its node is on, so that it answers for its states and parameters.
    bool IsInitialized() const;

    float Speed = 1;
    bool UsesUnscaledTime = false;
    /// Moves the node by the root motion of its states, unless something listens to `Moved`.
    bool ApplyRootMotion = true;

    /// Jumps to a state and shows it at once. Without a time, a state that is playing already goes on, and one that
    /// has ended starts again. Returns false, and does nothing, when there is no such state.
    bool Play(NameHash state, int layer = 0, std::optional<float> normalizedTime = std::nullopt);
    bool CrossFade(NameHash state, float seconds, int layer = 0);
    /// A fade that lasts that part of the current state's clip.
    bool CrossFadeNormalized(NameHash state, float normalizedDuration, int layer = 0);
    /// Plays a state from its start, and waits until its clip has ended or another state has taken over.
    Task<> PlayToEnd(NameHash state, int layer = 0);
    /// Shows a moment of a state, without entering it or raising events.
    bool Sample(NameHash state, float normalizedTime, int layer = 0);
    /// Moves on by `seconds`, as each frame does while the animator is running.
    void Advance(float seconds);
    /// Shows every layer as it stands, at once: no time passes, no transition is taken and no event is raised.
    void Evaluate();

    /// Every layer's current state and time, and every parameter.
    AnimatorState SaveState() const;
    /// Plays each saved state at its saved time, sets the saved floats, integers and bools (not triggers), and shows
    /// the result at once. An event at the very time restored is not raised again.
    void RestoreState(const AnimatorState& state);

    int LayerCount() const { return controller_ ? static_cast<int>(controller_->Layers.size()) : 0; }
    bool HasState(NameHash state, int layer = 0) const;
    /// During a fade the current state is still the one that is being left.
    StateInfo CurrentState(int layer = 0) const;
    StateInfo NextState(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    std::string TransitionName(int layer = 0) const;

    // A parameter that the controller lacks reads as zero and ignores writes.
    bool HasParameter(NameHash name, ParameterType type) const;
    float GetFloat(NameHash name) const { return static_cast<float>(Get(name)); }
    std::int32_t GetInteger(NameHash name) const;
    bool GetBool(NameHash name) const { return Get(name) != 0; }
    void SetFloat(NameHash name, float value) { Set(name, value); }
    void SetInteger(NameHash name, std::int32_t value) { Set(name, value); }
    void SetBool(NameHash name, bool value) { Set(name, value); }
    /// A trigger stays set until a transition uses it up.
    void SetTrigger(NameHash name) { Set(name, 1); }
    void ResetTrigger(NameHash name) { Set(name, 0); }

    /// Calls `handler` at each clip event of that name, and each time a component sends "OnAnimatorEvent" with that
    /// name as its argument to the node; handlers of a name are called in the order they were added, and one added
    /// meanwhile is called in the same round. It ends with `owner`.
    void AddListener(std::string eventName, const Owner& owner, std::function<void()> handler);
    /// Removes the handlers that `owner` added for the name.
    void RemoveListener(std::string_view eventName, const Owner& owner);

    /// This frame's root motion, in world space, and where it takes the node.
    Vec3 DeltaPosition() const { return deltaPosition_; }
    Vec3 RootPosition() const { return rootPosition_; }
    /// Clips do not turn the node, so this is the node's own rotation.
    Quat RootRotation() const;
    /// Raised after each step, when the root motion is known. While anything listens, the animator leaves the node
    /// where it is, and the listener places it (with `RootPosition()`, or a position of its own).
    Signal<> Moved;

    /// A clip's event, with its argument. It has been sent to the node's components and to the listeners of its name
    /// just before.
    Signal<std::string_view, std::string_view> EventRaised;
    /// With the layer. Raised when a transition or `Play` begins a state, and when it has left one.
    Signal<int, const StateInfo&> StateEntered;
    Signal<int, const StateInfo&> StateExited;

    void CheckTemplate() const override;

private:
    using State = AnimationController::State;
    using Transition = AnimationController::Transition;

    struct Playback {
        std::size_t StateIndex = 0;
        double Time = 0;  // normalised
        /// An event at the very time it starts from has yet to be raised.
        bool IsFresh = true;
        std::optional<float> ShownAt;
    };

    struct LayerRun {
        Playback Current;
        std::optional<Playback> Next;
        std::string FadeName;
        float FadeLength = 0;
        float FadeElapsed = 0;
        /// How many states have been entered.
        std::uint64_t Entries = 0;
        /// Whether the behaviours of the current state have heard that it was entered.
        bool HasEntered = false;
        /// The transitions out of the current state whose conditions held when they were last looked at, in the order
        /// they are searched: they hold the same while the controller, the state and the parameters stay.
        std::vector<const Transition*> Open;
        const AnimationController* OpenIn = nullptr;
        std::size_t OpenFrom = 0;
        std::uint64_t OpenAt = 0;
    };

    /// Callbacks may start another state, or controller, in the middle of a step, which then has to give way.
    class Interruption;

    /// What may set an animator going again once every layer rests (`RestsIn`): such a layer stays where it is, step
    /// after step, and raises nothing, until the controller, a parameter, a restart or an entered state changes.
    struct Settled {
        const AnimationController* In = nullptr;
        std::uint64_t ParametersChanged = 0;
        std::uint64_t Restarts = 0;
        std::uint64_t Entries = 0;
        friend bool operator==(const Settled&, const Settled&) = default;
    };

    struct Listener {
        Lifetime Life;
        const engine::Owner* Keeper;
        std::function<void()> Call;
    };

    /// Each animator's own copies of its controller's behaviours, per layer.
    struct LayerBehaviours {
        std::vector<std::vector<std::shared_ptr<StateBehaviour>>> States;
        std::vector<std::vector<std::shared_ptr<StateBehaviour>>> Groups;
        /// Whether a state, or a group that holds it, has any behaviour: most have none, and are asked every frame.
        std::vector<bool> Called;
    };

    using BehaviourCall = void (StateBehaviour::*)(Animator&, const StateInfo&, int);

    void OnEnabled() override;
    void OnDisabled() override;

    void Restart();
    void Prepare();
    std::optional<std::size_t> FindState(NameHash state, int layer) const;
    const LayerRun* FindRun(int layer) const;
    const State& StateOf(int layer, const Playback& playback) const;
    StateInfo Describe(int layer, const Playback& playback) const;
    double Get(NameHash name) const;
    void Set(NameHash name, double value);

    void AdvanceLayer(int layer, double seconds);
    void AdvanceFade(int layer, double seconds);
    std::pair<const Transition*, double> FindTransition(int layer, double seconds);
    /// Sets a parameter's value by its index.
    void SetParameter(std::size_t index, double value);
    double SecondsUntilExit(int layer, float exitTime) const;
    void Enter(int layer, Playback playback, float fade, std::string name);
    void MoveOn(int layer, Playback& playback, double seconds, float weight, float motionWeight);
    Vec3 MotionOf(const State& state, double from, double to, double seconds) const;
    void FinishMotion();
    Settled Now() const;
    /// Whether a step would leave the layer as it is and raise nothing: it rests in a state that lasts no time, with no
    /// fade, no transition open, no behaviour and no root motion.
    bool RestsIn(int layer) const;
    bool RestsInEveryLayer() const;
    bool HasBehaviours(int layer, std::size_t stateIndex) const {
        return !behaviours_.empty() && behaviours_[layer].Called[stateIndex];
    }
    /// Calls the behaviours of a state, and those of its groups, unless the layer moves on meanwhile.
    bool CallBehaviours(int layer, std::size_t stateIndex, BehaviourCall call, const StateInfo& info);
    bool EnterGroups(int layer, std::optional<std::size_t> from, std::size_t to);
    void CallListeners(std::string_view eventName);
    void Show(const State& state, Playback& playback, float weight);
    void RaiseEvents(int layer, const AnimationClip& clip, double from, double to, bool includeStart);
    std::shared_ptr<BoundClip> Bind(const AssetRef<AnimationClip>& clip);

    AssetRef<AnimationController> controller_;
    std::vector<LayerRun> layers_;
    std::vector<double> parameters_;
    /// Counts the changes of `parameters_`.
    std::uint64_t parametersChanged_ = 0;
    std::vector<std::shared_ptr<BoundClip>> boundClips_;
    std::vector<LayerBehaviours> behaviours_;
    std::map<std::string, std::vector<Listener>, std::less<>> listeners_;
    Vec3 motion_;
    Vec3 deltaPosition_;
    Vec3 rootPosition_;
    std::uint64_t restarts_ = 0;
    /// Set by a step that left every layer at rest.
    std::optional<Settled> settled_;
};

}  // namespace scorvex::engine
