#pragma once

#include <optional>
#include <vector>

#include "engine/animation/controller.h"
#include "engine/core/signal.h"
#include "engine/scene/component.h"

namespace scorvex::engine {

class BoundClip;

/// Where a layer of an animator stands. All zero when there is no such state.
struct StateInfo {
    /// By its short name or its full path.
    bool IsName(NameHash name) const { return name.Value == ShortNameHash || name.Value == FullPathHash; }

    std::int32_t ShortNameHash = 0;
    std::int32_t FullPathHash = 0;
    std::string Tag;
    /// The clip's, in seconds.
    float Length = 0;
    /// 1 at the end of the clip; it goes on growing afterwards.
    float NormalizedTime = 0;
    bool Loops = false;
};

/// Plays a controller on its node and those around it. Switching the component off holds it where it is; switching
/// the node off takes it back to the start. A clip that has ended leaves its fields alone.
class Animator final : public Component {
public:
    static const RecordType& Table();

    const AssetRef<AnimationController>& Controller() const { return controller_; }
    /// Starts over, with the parameters at their starting values.
    void SetController(AssetRef<AnimationController> controller);

    float Speed = 1;
    bool UsesUnscaledTime = false;

    /// Jumps to a state and shows it at once. Without a time, a state that is playing already goes on, and one that
    /// has ended starts again. Returns false, and does nothing, when there is no such state.
    bool Play(NameHash state, int layer = 0, std::optional<float> normalizedTime = std::nullopt);
    bool CrossFade(NameHash state, float seconds, int layer = 0);
    /// Plays a state from its start, and waits until its clip has ended or another state has taken over.
    Task<> PlayToEnd(NameHash state, int layer = 0);
    /// Shows a moment of a state, without entering it or raising events.
    bool Sample(NameHash state, float normalizedTime, int layer = 0);
    /// Moves on by `seconds`, as each frame does while the animator is running.
    void Advance(float seconds);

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

    /// A clip's event, with its argument. It has been sent to the node's components just before.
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
    };

    /// Callbacks may start another state, or controller, in the middle of a step, which then has to give way.
    class Interruption;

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
    std::pair<const Transition*, double> FindTransition(int layer, double seconds) const;
    double SecondsUntilExit(int layer, float exitTime) const;
    void Enter(int layer, Playback playback, float fade, std::string name);
    void MoveOn(int layer, Playback& playback, double seconds, float weight);
    void Show(const State& state, Playback& playback, float weight);
    void RaiseEvents(int layer, const AnimationClip& clip, double from, double to, bool includeStart);
    std::shared_ptr<BoundClip> Bind(const AssetRef<AnimationClip>& clip);

    AssetRef<AnimationController> controller_;
    std::vector<LayerRun> layers_;
    std::vector<double> parameters_;
    std::vector<std::shared_ptr<BoundClip>> boundClips_;
    std::uint64_t restarts_ = 0;
};

}  // namespace scorvex::engine
