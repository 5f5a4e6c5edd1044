/*
 * Plays a controller's states on a node, layer by layer, and reports entries, exits, clip events
 * and root motion. In each frame `Advance` steps the layers and `FinishMotion` carries the node;
 * `Play`, `CrossFade` and the transitions all change state through `Enter`. Behaviours, listeners
 * and applied poses can run any code, even code that restarts the animator, so the stepping code
 * checks an `Interruption` after such calls. `layers_`, `parameters_` and `behaviours_` are filled
 * and emptied together, and while they are empty, questions are answered from the controller.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <limits>

#include "engine/animation/bound_clip.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"

namespace scorvex::engine {
namespace {

/// States that lead to one another at once cannot hang a frame.
constexpr int MaxTransitionsPerStep = 8;
/// Frame lengths are single precision, so their sum needs a little slack to reach the end of a clip.
constexpr double Slack = 1e-6;
// Infinity is later than any step, so an exit that cannot come needs no flag of its own.
constexpr double Never = std::numeric_limits<double>::infinity();

// A state without a clip lasts no time, so callers test for 0 before they divide by this.
float LengthOf(const AnimationController::State& state) { return state.Clip ? state.Clip->Length : 0; }

float SecondsInto(const AnimationClip& clip, double normalizedTime) {
    // At 2.25 a clip of 4 seconds stands at second 1 if it loops, and at its end, second 4, if
    // not.
    const double part = clip.Loops ? normalizedTime - std::floor(normalizedTime) : std::clamp(normalizedTime, 0.0, 1.0);
    return static_cast<float>(part * clip.Length);
}

}  // namespace

// A snapshot of how often the animator has restarted and the layer has been entered. Made before a
// callback, it tells afterwards whether references and indexes into the run still mean the same.
class Animator::Interruption {
public:
    Interruption(const Animator& animator, int layer)
        : animator_(animator),
          layer_(layer),
          restarts_(animator.restarts_),
          entries_(animator.layers_[layer].Entries) {}

    bool HasHappened() const {
        // The order matters: `Restart` empties `layers_`, so `restarts_` has to be compared before
        // the layer is indexed.
        return !animator_.IsAlive() || animator_.restarts_ != restarts_ ||
               animator_.layers_[layer_].Entries != entries_;
    }

private:
    const Animator& animator_;
    int layer_;
    std::uint64_t restarts_;
    std::uint64_t entries_;
};

SCORVEX_COMPONENT(Animator, Component, controller_, Speed, UsesUnscaledTime, ApplyRootMotion)

Animator::Animator() {
    Expose("OnAnimatorEvent", [this](std::string_view eventName) { CallListeners(eventName); });
}

void Animator::CheckTemplate() const {
    if (!controller_) return;
    for (const auto& clip : controller_->Clips()) BoundClip::Check(*clip, GetNode());
}

void Animator::OnEnabled() {
    // The clock is chosen inside the callback, so `UsesUnscaledTime` can change while the animator
    // is enabled.
    Engine::Current().On(Phase::Animation, *this,
                         [this] { Advance(UsesUnscaledTime ? Time::UnscaledDelta() : Time::Delta()); });
}

void Animator::OnDisabled() {
    Engine::Current().Disconnect(Phase::Animation, *this);
    // Disabling the component alone keeps its states, and it goes on from there later. When the
    // node is inactive, states and parameters are forgotten.
    if (!GetNode().IsActive()) Restart();
}

void Animator::SetController(AssetRef<AnimationController> controller) {
    // The runs store state indexes, which keep their meaning only between controllers that go back
    // to the same original.
    const bool keepsStates =
        controller_ && controller && !layers_.empty() && &controller_->Original() == &controller->Original();
    controller_ = std::move(controller);
    // The new controller may have other clips in the same states, so they are bound anew when next
    // shown.
    boundClips_.clear();
    // The transitions found open belong to the controller that played.
    ++parametersChanged_;
    if (keepsStates) return Evaluate();
    Restart();
}

bool Animator::IsInitialized() const { return controller_ && IsAlive() && GetNode().IsActive(); }

void Animator::Restart() {
    // Lets code further up the call stack see that its runs are gone, even when `Prepare` has
    // filled them again since.
    ++restarts_;
    // Emptied together, because `Prepare` takes empty layers as the sign that all three have to be
    // filled.
    layers_.clear();
    parameters_.clear();
    behaviours_.clear();
}

// The controller arrives through the table, so what follows from it is made on first use.
void Animator::Prepare() {
    if (!controller_ || !layers_.empty()) return;
    layers_.resize(controller_->Layers.size());
    for (const auto& parameter : controller_->Parameters) parameters_.push_back(parameter.Initial);
    const auto instantiate = [](const std::vector<BehaviourPrototype>& prototypes) {
        std::vector<std::shared_ptr<StateBehaviour>> instances;
        for (const BehaviourPrototype& prototype : prototypes) instances.push_back(prototype.Instantiate());
        return instances;
    };
    for (const auto& layer : controller_->Layers) {
        LayerBehaviours& behaviours = behaviours_.emplace_back();
        for (const State& state : layer.States) behaviours.States.push_back(instantiate(state.Behaviours));
        for (const auto& group : layer.Groups) behaviours.Groups.push_back(instantiate(group.Behaviours));
        for (std::size_t i = 0; i < layer.States.size(); ++i) {
            // A state without behaviours of its own still counts when one of its groups has some,
            // since they hear of the state too.
            behaviours.Called.push_back(!behaviours.States[i].empty() ||
                                        std::ranges::any_of(layer.States[i].Groups, [&](std::size_t group) {
                                            return !behaviours.Groups[group].empty();
                                        }));
        }
    }
}

// Questions

std::optional<std::size_t> Animator::FindState(NameHash state, int layer) const {
    return layer >= 0 && layer < LayerCount() ? controller_->Layers[layer].FindState(state) : std::nullopt;
}

bool Animator::HasState(NameHash state, int layer) const { return FindState(state, layer).has_value(); }

const Animator::LayerRun* Animator::FindRun(int layer) const {
    // Stands in for layers that are not made yet, so a question before the first step gets the
    // starting state without changing the animator.
    static const LayerRun start;
    if (layer < 0 || layer >= LayerCount()) return nullptr;
    return layers_.empty() ? &start : &layers_[layer];
}

const Animator::State& Animator::StateOf(int layer, const Playback& playback) const {
    return controller_->Layers[layer].States[playback.StateIndex];
}

StateInfo Animator::Describe(int layer, const Playback& playback) const {
    const State& state = StateOf(layer, playback);
    return {state.ShortNameHash,
            state.FullPathHash,
            state.Tag,
            LengthOf(state),
            static_cast<float>(playback.Time),
            state.Clip && state.Clip->Loops};
}

StateInfo Animator::CurrentState(int layer) const {
    const LayerRun* run = FindRun(layer);
    return run ? Describe(layer, run->Current) : StateInfo{};
}

StateInfo Animator::NextState(int layer) const {
    return IsInTransition(layer) ? Describe(layer, *layers_[layer].Next) : StateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    const LayerRun* run = FindRun(layer);
    return run && run->Next;
}

std::string Animator::TransitionName(int layer) const { return IsInTransition(layer) ? layers_[layer].FadeName : ""; }

// Parameters

bool Animator::HasParameter(NameHash name, ParameterType type) const {
    const auto index = controller_ ? controller_->FindParameter(name) : std::nullopt;
    return index && controller_->Parameters[*index].Type == type;
}

std::int32_t Animator::GetInteger(NameHash name) const { return TruncateToInt(Get(name)); }

double Animator::Get(NameHash name) const {
    const auto index = controller_ ? controller_->FindParameter(name) : std::nullopt;
    if (!index) return 0;
    // Before the first use a parameter reads as its initial value. An unknown name has read as 0
    // above.
    return layers_.empty() ? controller_->Parameters[*index].Initial : parameters_[*index];
}

void Animator::Set(NameHash name, double value) {
    // Makes the slots first, so a value can be set before the first step.
    Prepare();
    const auto index = controller_ ? controller_->FindParameter(name) : std::nullopt;
    // NaN and infinity become 0. A NaN would differ even from itself, and so count as a change at
    // each call.
    if (index) SetParameter(*index, std::isfinite(value) ? value : 0);
}

void Animator::SetParameter(std::size_t index, double value) {
    // The counter rises only for a real change, so setting the same value in each frame leaves the
    // list of open transitions and the settled state valid.
    if (parameters_[index] == value) return;
    parameters_[index] = value;
    ++parametersChanged_;
}

// Commands

bool Animator::Play(NameHash state, int layer, std::optional<float> normalizedTime) {
    const auto index = FindState(state, layer);
    if (!index) return false;
    Prepare();
    const LayerRun& run = layers_[layer];
    // Without a given time, a state that is under way is left to go on. A clip that has ended and
    // does not loop starts again, and so does a state without a pose on record, such as one that
    // has no clip.
    const bool isPlaying = !run.Next && run.Current.StateIndex == *index && run.Current.ShownAt &&
                           (run.Current.Time < 1 || CurrentState(layer).Loops);
    if (normalizedTime || !isPlaying) {
        // A negative or non-finite time starts at 0. One above 1 is kept, since the time counts
        // whole rounds.
        const float time = normalizedTime.value_or(0);
        Enter(layer, {*index, std::isfinite(time) ? std::max(time, 0.0f) : 0}, 0, "");
    }
    return true;
}

bool Animator::CrossFade(NameHash state, float seconds, int layer) {
    const auto index = FindState(state, layer);
    if (!index) return false;
    Prepare();
    // Unlike `Play`, this enters the state even when it is already playing. A fade of 0 or less
    // switches at once.
    Enter(layer, {*index}, seconds, "");
    return true;
}

bool Animator::CrossFadeNormalized(NameHash state, float normalizedDuration, int layer) {
    // The share is of the current state's length and not the target's: 0.25 of a state of 2
    // seconds fades for half a second.
    return CrossFade(state, normalizedDuration * CurrentState(layer).Length, layer);
}

Task<> Animator::PlayToEnd(NameHash state, int layer) {
    // The explicit 0 makes a state that is already playing begin again.
    if (!Play(state, layer, 0)) co_return;
    // The wait also ends on a restart, when another state becomes current, or when the state has
    // no length. A looping clip ends it after one round, as its time counts on past 1.
    co_await WaitWhile([this, state, layer, restarts = restarts_] {
        const StateInfo current = CurrentState(layer);
        return restarts == restarts_ && current.IsName(state) && current.Length > 0 && current.NormalizedTime < 1;
    });
}

bool Animator::Sample(NameHash state, float normalizedTime, int layer) {
    const auto index = FindState(state, layer);
    if (!index) return false;
    // A playback of its own shows the pose without moving the layer or raising the clip's events.
    Playback moment{*index, normalizedTime};
    Show(StateOf(layer, moment), moment, 1);
    return true;
}

void Animator::Evaluate() {
    Prepare();
    for (int layer = 0; layer < static_cast<int>(layers_.size()); ++layer) {
        LayerRun& run = layers_[layer];
        // `Show` skips a pose that it has on record, so the record is cleared to have it applied
        // again.
        run.Current.ShownAt.reset();
        Show(StateOf(layer, run.Current), run.Current, 1);
        if (!run.Next) continue;
        // The next state is blended over the current one, which therefore has to be shown first
        // and in full.
        const float weight = run.FadeLength > 0 ? std::min(run.FadeElapsed / run.FadeLength, 1.0f) : 1;
        run.Next->ShownAt.reset();
        Show(StateOf(layer, *run.Next), *run.Next, weight);
    }
}

AnimatorState Animator::SaveState() const {
    AnimatorState saved;
    for (int layer = 0; layer < LayerCount(); ++layer) {
        // Of a fade under way only the state being left is saved, and the restored layer stands in
        // that one.
        const StateInfo current = CurrentState(layer);
        saved.Layers.push_back({layer, current.FullPathHash, current.NormalizedTime});
    }
    if (!controller_) return saved;
    for (const auto& parameter : controller_->Parameters) {
        saved.Parameters.push_back({parameter.Name, parameter.Type, Get(parameter.Hash)});
    }
    return saved;
}

void Animator::RestoreState(const AnimatorState& state) {
    for (const AnimatorState::Layer& layer : state.Layers) {
        // No longer fresh, so the next step does not raise an event that lies exactly at the saved
        // time.
        if (Play(layer.FullPathHash, layer.Index, layer.NormalizedTime)) layers_[layer.Index].Current.IsFresh = false;
    }
    for (const AnimatorState::Parameter& parameter : state.Parameters) {
        // Triggers are saved but not set again, so restoring opens no transition that waits for
        // one.
        if (parameter.Type != ParameterType::Trigger && HasParameter(parameter.Name, parameter.Type)) {
            Set(parameter.Name, parameter.Value);
        }
    }
    Evaluate();
}

void Animator::AddListener(std::string eventName, const Owner& owner, std::function<void()> handler) {
    // The lifetime lets a handler be passed over once its owner is gone; the address is what
    // `RemoveListener` goes by.
    listeners_[std::move(eventName)].push_back({owner.GetLifetime(), &owner, std::move(handler)});
}

void Animator::RemoveListener(std::string_view eventName, const Owner& owner) {
    const auto found = listeners_.find(eventName);
    if (found != listeners_.end()) std::erase_if(found->second, [&](const auto& l) { return l.Keeper == &owner; });
}

void Animator::CallListeners(std::string_view eventName) {
    // A copy of its own, which can still be asked after a handler has destroyed the animator.
    const Lifetime life = GetLifetime();
    for (std::size_t i = 0;; ++i) {
        // Looked up afresh each time, since a handler may add or remove handlers.
        const auto found = listeners_.find(eventName);
        if (!life.IsAlive() || found == listeners_.end() || i >= found->second.size()) return;
        if (!found->second[i].Life.IsAlive()) continue;
        // Copied before the call, since a handler that adds another may move the stored ones while
        // it runs.
        const std::function<void()> call = found->second[i].Call;
        call();
    }
}

Quat Animator::RootRotation() const { return GetNode().Rotation(); }

// Stepping

void Animator::Advance(float seconds) {
    // Icons and flashes that show a single still pose make up most animators, and their steps change nothing.
    if (settled_ && *settled_ == Now() && !Moved.HasListeners()) {
        // Nothing that decides the pose has changed. The root position is still renewed, since
        // other code may have moved the node.
        motion_ = deltaPosition_ = {};
        rootPosition_ = GetNode().Position() + deltaPosition_;
        return;
    }
    settled_.reset();
    Prepare();
    // Written so that a negative product and a NaN both give 0.
    const double scaled = seconds * Speed > 0 ? seconds * Speed : 0;
    motion_ = {};
    // Held, since a callback may replace the controller while its states are in use.
    const AssetRef<AnimationController> controller = controller_;
    // The first state of a layer is entered by its first step.
    for (int layer = 0; layer < static_cast<int>(layers_.size()) && IsAlive(); ++layer) {
        // Marked before the callbacks, so the first entry is told once. `Enter` sets the mark too,
        // and a layer that `Play` has already entered is passed over here.
        if (std::exchange(layers_[layer].HasEntered, true)) continue;
        const std::size_t first = layers_[layer].Current.StateIndex;
        const Interruption interruption(*this, layer);
        if (EnterGroups(layer, std::nullopt, first) && !interruption.HasHappened()) {
            CallBehaviours(layer, first, &StateBehaviour::OnStateEnter, CurrentState(layer));
        }
    }
    // The size and the lifetime are asked again for each layer, because a callback in one layer
    // can restart or destroy the animator.
    for (int layer = 0; layer < static_cast<int>(layers_.size()) && IsAlive(); ++layer) AdvanceLayer(layer, scaled);
    if (!IsAlive() || controller_ != controller) return;
    FinishMotion();
    // Taken after the step, so the record includes the entries and parameter changes that the step
    // itself made.
    if (IsAlive() && RestsInEveryLayer()) settled_ = Now();
}

Animator::Settled Animator::Now() const {
    std::uint64_t entries = 0;
    // Each count only grows until a restart, so the sum changes whenever a layer enters a state.
    for (const LayerRun& run : layers_) entries += run.Entries;
    return {
        .In = controller_.Get(), .ParametersChanged = parametersChanged_, .Restarts = restarts_, .Entries = entries};
}

bool Animator::RestsIn(int layer) const {
    const LayerRun& run = layers_[layer];
    const State& state = StateOf(layer, run.Current);
    // The transitions found open are those of this state and these parameters, and one that is open would have been
    // taken at once from a state that lasts no time.
    const bool openKnown =
        run.OpenIn == &*controller_ && run.OpenFrom == run.Current.StateIndex && run.OpenAt == parametersChanged_;
    const bool shown = !state.Clip || run.Current.ShownAt;
    // `MoveOn` takes a state of no length to time 1, after which its time stands still. A clip
    // with a length does not rest by this test, even after its end.
    return run.HasEntered && !run.Next && openKnown && run.Open.empty() && shown && run.Current.Time >= 1 &&
           LengthOf(state) == 0 && !state.TimeParameter && !state.RootMotion &&
           !HasBehaviours(layer, run.Current.StateIndex);
}

bool Animator::RestsInEveryLayer() const {
    // While the last step gathered motion, the next one still has to run to renew it.
    if (!controller_ || layers_.empty() || motion_ != Vec3{}) return false;
    for (int layer = 0; layer < static_cast<int>(layers_.size()); ++layer) {
        if (!RestsIn(layer)) return false;
    }
    return true;
}

void Animator::FinishMotion() {
    Node& node = GetNode();
    // Most states carry their node nowhere, and then there is nothing to turn.
    deltaPosition_ = motion_ == Vec3{} ? Vec3{} : node.Rotation() * motion_;
    // Both root values are set before the callbacks below, so these find the motion of this step.
    rootPosition_ = node.Position() + deltaPosition_;
    const std::uint64_t restarts = restarts_;
    for (int layer = 0; layer < static_cast<int>(layers_.size()); ++layer) {
        const LayerRun& run = layers_[layer];
        // Copied, since the first callback can end the fade or enter another state.
        const std::optional<Playback> next = run.Next;
        const Playback current = run.Current;
        if (HasBehaviours(layer, current.StateIndex)) {
            CallBehaviours(layer, current.StateIndex, &StateBehaviour::OnStateMove, Describe(layer, current));
        }
        // A new entry alone does not stop the round; the copies still describe the states that
        // made this motion.
        if (!IsAlive() || restarts != restarts_) return;
        if (next && HasBehaviours(layer, next->StateIndex)) {
            CallBehaviours(layer, next->StateIndex, &StateBehaviour::OnStateMove, Describe(layer, *next));
        }
        if (!IsAlive() || restarts != restarts_) return;
    }
    // Whoever listens to `Moved` takes over the moving: the node is then not moved here, even with
    // `ApplyRootMotion`.
    if (Moved.HasListeners()) return Moved.Raise();
    if (ApplyRootMotion && deltaPosition_ != Vec3{}) node.SetPosition(rootPosition_);
}

bool Animator::CallBehaviours(int layer, std::size_t stateIndex, BehaviourCall call, const StateInfo& info) {
    if (!HasBehaviours(layer, stateIndex)) return true;
    const Interruption interruption(*this, layer);
    // Gathered into a list of its own, since a behaviour may restart the animator and empty
    // `behaviours_`. The state's own come before those of its groups.
    std::vector<std::shared_ptr<StateBehaviour>> called = behaviours_[layer].States[stateIndex];
    for (const std::size_t group : StateOf(layer, {stateIndex}).Groups) {
        const auto& own = behaviours_[layer].Groups[group];
        called.insert(called.end(), own.begin(), own.end());
    }
    for (const auto& behaviour : called) {
        ((*behaviour).*call)(*this, info, layer);
        // Once a behaviour has entered another state the rest are not told, and false tells the
        // caller to stop as well.
        if (interruption.HasHappened()) return false;
    }
    return true;
}

/// Tells the groups that hold `to`, and not `from`, that the layer has come in.
bool Animator::EnterGroups(int layer, std::optional<std::size_t> from, std::size_t to) {
    if (behaviours_.empty()) return true;
    const Interruption interruption(*this, layer);
    const std::vector<std::size_t> groups = StateOf(layer, {to}).Groups;
    for (const std::size_t group : groups) {
        const auto& before = from ? StateOf(layer, {*from}).Groups : std::vector<std::size_t>{};
        // From a state in groups 0 and 1 to one in 0 and 2, only group 2 is told. On a layer's
        // first entry there is no earlier state, so all its groups are.
        if (std::ranges::find(before, group) != before.end()) continue;
        const auto called = behaviours_[layer].Groups[group];
        for (const auto& behaviour : called) {
            behaviour->OnStateMachineEnter(*this, layer);
            if (interruption.HasHappened()) return false;
        }
    }
    return true;
}

// A step is cut at each transition, so that no event past the exit is raised and no time is lost to the next state.
void Animator::AdvanceLayer(int layer, double seconds) {
    if (RestsIn(layer)) return;
    for (int hop = 0; hop < MaxTransitionsPerStep; ++hop) {
        // A fade runs on without any search for transitions; only a command can cut it short.
        if (layers_[layer].Next) return AdvanceFade(layer, seconds);

        const auto [transition, delay] = FindTransition(layer, seconds);
        const Interruption interruption(*this, layer);
        // With an exit time, the state is played up to the exit and no further. Without one the
        // transition is taken at once, and the state does not move in this step.
        if (!transition || transition->ExitTime) {
            MoveOn(layer, layers_[layer].Current, transition ? delay : seconds, 1, 1);
        }
        if (!transition || interruption.HasHappened()) return;

        // Triggers are used up before the entry, so neither its callbacks nor the next hop find
        // them still set.
        for (const auto& condition : transition->Conditions) {
            const std::size_t index = condition.ParameterIndex;
            if (controller_->Parameters[index].Type == ParameterType::Trigger) SetParameter(index, 0);
        }
        // The entry below raises the layer's own count, so here only a restart can show that the
        // runs were replaced.
        const std::uint64_t restarts = restarts_;
        Enter(layer, {transition->To}, transition->Fade, transition->Name);
        if (!IsAlive() || restarts != restarts_) return;
        // With 0.1 seconds to go and an exit 0.03 away, the next state gets 0.07. The delay may
        // exceed the step by the slack, hence the floor at 0.
        seconds = std::max(seconds - delay, 0.0);
    }
}

void Animator::AdvanceFade(int layer, double seconds) {
    const Interruption interruption(*this, layer);
    LayerRun& run = layers_[layer];
    run.FadeElapsed += static_cast<float>(seconds);
    // After 0.1 of 0.4 seconds the next state weighs 0.25. Within the slack of the end the weight
    // is exactly 1, which ends the fade below.
    const float weight = run.FadeElapsed + Slack >= run.FadeLength ? 1 : run.FadeElapsed / run.FadeLength;

    // The state that is being left is shown afresh each time, as the ground that the next is blended over.
    run.Current.ShownAt.reset();
    // The old pose is applied in full, but its root motion counts only for the rest of the weight,
    // so the two shares of motion add up to 1.
    MoveOn(layer, run.Current, seconds, 1, 1 - weight);
    if (interruption.HasHappened()) return;
    run.Next->ShownAt.reset();
    MoveOn(layer, *run.Next, seconds, weight, weight);
    if (interruption.HasHappened() || weight < 1) return;

    // Described before the swap, because the exit callbacks tell of the state that has just gone.
    const StateInfo left = Describe(layer, run.Current);
    const std::size_t leftIndex = run.Current.StateIndex;
    run.Current = *std::exchange(run.Next, std::nullopt);
    StateExited.Raise(layer, left);
    if (!interruption.HasHappened()) CallBehaviours(layer, leftIndex, &StateBehaviour::OnStateExit, left);
}

/// The transition that comes due first within `seconds`, and how long it is until then.
std::pair<const Animator::Transition*, double> Animator::FindTransition(int layer, double seconds) {
    LayerRun& run = layers_[layer];
    const Playback& current = run.Current;
    // Most frames change no parameter, and then only the exits' delays are worked out again.
    if (run.OpenIn != &*controller_ || run.OpenFrom != current.StateIndex || run.OpenAt != parametersChanged_) {
        // The open list depends on the controller, the state and the parameters alone, so it stays
        // valid until one of these differs.
        run.OpenIn = &*controller_;
        run.OpenFrom = current.StateIndex;
        run.OpenAt = parametersChanged_;
        run.Open.clear();
        const auto consider = [&](const Transition& transition) {
            const auto holds = [&](const auto& condition) {
                return condition.Holds(parameters_[condition.ParameterIndex]);
            };
            if (std::ranges::all_of(transition.Conditions, holds)) run.Open.push_back(&transition);
        };
        const auto isTrigger = [&](const auto& condition) {
            return controller_->Parameters[condition.ParameterIndex].Type == ParameterType::Trigger;
        };
        for (const Transition& transition : controller_->Layers[layer].AnyTransitions) {
            // A lasting condition would restart its own state in every frame.
            if (transition.To != current.StateIndex || std::ranges::any_of(transition.Conditions, isTrigger)) {
                consider(transition);
            }
        }
        std::ranges::for_each(StateOf(layer, current).Transitions, consider);
    }
    std::pair<const Transition*, double> first{nullptr, Never};
    for (const Transition* transition : run.Open) {
        const double delay = transition->ExitTime ? SecondsUntilExit(layer, *transition->ExitTime) : 0;
        // The comparison is strict, so the first in the list wins a tie, and transitions from any
        // state are listed before the state's own. With exits 0.05 and 0.02 away, the second is
        // taken.
        if (delay <= seconds + Slack && delay < first.second) first = {transition, delay};
    }
    return first;
}

double Animator::SecondsUntilExit(int layer, float exitTime) const {
    const Playback& current = layers_[layer].Current;
    const State& state = StateOf(layer, current);
    // The parameter is this state's clock, so its exit is either reached already or cannot be
    // foretold.
    if (state.TimeParameter) return parameters_[*state.TimeParameter] >= exitTime ? 0 : Never;

    // Counted in lengths of the clip. A loop at 2.5 with its exit at 0.25 is at -2.25, which
    // becomes 0.75 of a round: 1.5 seconds for a clip of 2 seconds at speed 1.
    double ahead = exitTime - current.Time;
    // A loop offers its exit once in every round.
    if (state.Clip && state.Clip->Loops && exitTime <= 1 && ahead < 0) ahead -= std::floor(ahead);
    if (ahead <= 0 || LengthOf(state) == 0) return 0;
    // A state that stands still or runs backwards does not reach an exit ahead of it.
    return state.Speed > 0 ? ahead * LengthOf(state) / state.Speed : Never;
}

void Animator::Enter(int layer, Playback playback, float fade, std::string name) {
    LayerRun& run = layers_[layer];
    // Counted before the snapshot below, so this entry does not interrupt itself, while callers
    // with an earlier snapshot notice it.
    ++run.Entries;
    run.HasEntered = true;
    const Interruption interruption(*this, layer);
    const State& state = StateOf(layer, playback);
    if (state.TimeParameter) playback.Time = parameters_[*state.TimeParameter];

    // A fade that is still under way is cut short.
    std::vector<std::pair<std::size_t, StateInfo>> left;
    if (run.Next) {
        left.emplace_back(run.Current.StateIndex, Describe(layer, run.Current));
        // The state that was fading in becomes the current one, so a layer plays no more than two
        // states at a time.
        run.Current = *std::exchange(run.Next, std::nullopt);
    }
    const std::size_t from = run.Current.StateIndex;
    // With a fade the state stays current, and `AdvanceFade` tells of its exit at the end. The
    // negated test also sends a NaN this way.
    if (!(fade > 0)) left.emplace_back(from, Describe(layer, run.Current));
    const StateInfo entered = Describe(layer, playback);
    if (fade > 0) {
        run.Next = playback;
        run.FadeName = std::move(name);
        run.FadeLength = fade;
        run.FadeElapsed = 0;
    } else {
        run.Current = playback;
        // Shown at once, without waiting for the next step. A state that fades in gets its first
        // pose from a later step or `Evaluate`.
        Show(state, run.Current, 1);
    }

    // The run is complete before anyone is called. If C is played while A fades into B, the exits
    // of A and B are told first, then the entry into C.
    for (const auto& [index, info] : left) {
        StateExited.Raise(layer, info);
        if (interruption.HasHappened() || !CallBehaviours(layer, index, &StateBehaviour::OnStateExit, info)) return;
    }
    if (!EnterGroups(layer, from, playback.StateIndex)) return;
    StateEntered.Raise(layer, entered);
    if (!interruption.HasHappened()) CallBehaviours(layer, playback.StateIndex, &StateBehaviour::OnStateEnter, entered);
}

void Animator::MoveOn(int layer, Playback& playback, double seconds, float weight, float motionWeight) {
    const State& state = StateOf(layer, playback);
    const double from = playback.Time;
    if (state.TimeParameter) {
        playback.Time = parameters_[*state.TimeParameter];
    } else if (LengthOf(state) > 0) {
        // Time counts in lengths of the clip: half a second at speed 2 in a clip of 4 seconds adds
        // 0.25.
        playback.Time += seconds * state.Speed / LengthOf(state);
        const double round = std::round(playback.Time);
        // A sum just short of a whole round is lifted to it, so an event at the very end comes in
        // this step. Without the first test, tiny steps would be drawn back to the round they
        // start from.
        if (round > from && std::abs(playback.Time - round) < Slack) playback.Time = round;
    } else {
        playback.Time = std::max(from, 1.0);
    }

    const double to = playback.Time;
    // The first step forward includes its start, so an event at time 0 is raised. Later steps
    // leave the start out, as the step before ended there. A state that has not moved stays fresh.
    const bool includeStart = to > from && std::exchange(playback.IsFresh, false);
    const Interruption interruption(*this, layer);
    if (state.RootMotion && motionWeight > 0) motion_ += MotionOf(state, from, to, seconds) * motionWeight;
    Show(state, playback, weight);
    // Events follow the pose, so their handlers find the node as this step leaves it.
    if (state.Clip && to > from && !interruption.HasHappened()) RaiseEvents(layer, *state.Clip, from, to, includeStart);
    if (!interruption.HasHappened() && HasBehaviours(layer, playback.StateIndex)) {
        CallBehaviours(layer, playback.StateIndex, &StateBehaviour::OnStateUpdate, Describe(layer, playback));
    }
}

Vec3 Animator::MotionOf(const State& state, double from, double to, double seconds) const {
    const auto& motion = *state.RootMotion;
    const auto amount = [&](const auto& a) {
        return a.Parameter ? static_cast<float>(parameters_[*a.Parameter]) : a.Value;
    };
    const Vec3 vector{amount(motion.Vector[0]), amount(motion.Vector[1]), amount(motion.Vector[2])};
    const auto holds = [&](const auto& condition) { return condition.Holds(parameters_[condition.ParameterIndex]); };
    // With no conditions the test holds, and the scale applies throughout.
    const float scale = std::ranges::all_of(motion.ScaleWhen, holds) ? motion.ScaleBy : 1;
    const bool loops = state.Clip && state.Clip->Loops;

    if (motion.IsVelocity) {
        // A clip that does not loop carries the node only until it ends.
        if (!state.Clip || loops || state.TimeParameter) return vector * static_cast<float>(seconds * scale);
        // Time that stands still or runs back gives no motion here, and the division below needs
        // the difference to be above 0.
        if (!(to > from)) return {};
        // Only the part before the clip's end counts: a step from 0.9 to 1.3 moves for 0.1 of 0.4,
        // a quarter of its seconds.
        const double a = std::min(from, 1.0);
        const double b = std::min(to, 1.0);
        double part = b - a;
        if (motion.Approach) {
            // The share of full speed over the pass, by Simpson's rule.
            constexpr int Steps = 8;
            const auto speed = [&](double t) { return 1 - engine::Evaluate(*motion.Approach, static_cast<float>(t)); };
            double sum = speed(a) + speed(b);
            for (int i = 1; i < Steps; ++i) sum += (i % 2 ? 4 : 2) * speed(a + (b - a) * i / Steps);
            part = sum * (b - a) / (3 * Steps);
        }
        return vector * static_cast<float>(seconds * part / (to - from) * scale);
    }
    // A distance is the difference of two covered shares, so it adds up the same however the time
    // is cut into steps. A linear loop from 0.75 to 1.25 covers half the vector.
    const auto covered = [&](double time) {
        const double rounds = loops ? std::floor(time) : 0;
        const double part = loops ? time - rounds : std::clamp(time, 0.0, 1.0);
        return rounds + engine::Evaluate(motion.Approach.value_or(Ease::Linear), static_cast<float>(part));
    };
    return vector * static_cast<float>((covered(to) - covered(from)) * scale);
}

void Animator::Show(const State& state, Playback& playback, float weight) {
    if (!state.Clip) return;
    const float seconds = SecondsInto(*state.Clip, playback.Time);
    // Remembers the second that was applied, so a pose is not applied twice. Callers that blend
    // clear it first to have the ground laid again.
    const std::optional<float> before = std::exchange(playback.ShownAt, seconds);
    if (before == seconds) return;

    // Held, since applying it can switch nodes, and so run any code.
    const std::shared_ptr<BoundClip> bound = Bind(state.Clip);
    if (!before) bound->Rewind();
    bound->Apply(seconds, weight);
}

void Animator::RaiseEvents(int layer, const AnimationClip& clip, double from, double to, bool includeStart) {
    if (clip.Events.empty()) return;
    const Interruption interruption(*this, layer);
    // A step can span several rounds: from 0.9 to 2.1, an event at the middle of a loop falls due
    // at 1.5.
    const double firstRound = clip.Loops ? std::floor(from) : 0;
    const double lastRound = clip.Loops ? std::floor(to) : 0;
    for (double round = firstRound; round <= lastRound; ++round) {
        for (const AnimationClip::Event& event : clip.Events) {
            // In a clip of no length the events fall at 1, the time to which `MoveOn` takes such a
            // state.
            const double time = round + (clip.Length > 0 ? static_cast<double>(event.Time) / clip.Length : 1);
            // The end of a step belongs to it and the start does not, so an event on the border of
            // two steps is raised by the earlier one only.
            if (time > to || time < from || (time == from && !includeStart)) continue;
            // All who hear an event hear it, even when one of them plays another state.
            GetNode().Send(event.Name, event.Argument);
            if (!IsAlive()) return;
            CallListeners(event.Name);
            if (!IsAlive()) return;
            EventRaised.Raise(event.Name, event.Argument);
            // The clip's later events are dropped, since the layer has gone on to something else.
            if (interruption.HasHappened()) return;
        }
    }
}

std::shared_ptr<BoundClip> Animator::Bind(const AssetRef<AnimationClip>& clip) {
    // States that share a clip share one binding, made when the clip is first shown and kept until
    // `SetController` clears the list.
    const auto found = std::ranges::find_if(boundClips_, [&](const auto& bound) { return bound->Clip() == clip; });
    if (found != boundClips_.end()) return *found;
    return boundClips_.emplace_back(std::make_shared<BoundClip>(clip, GetNode()));
}

}  // namespace scorvex::engine
