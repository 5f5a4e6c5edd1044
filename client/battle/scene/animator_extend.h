#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/animation/controller.h"

namespace scorvex::engine {
class Animator;
class Owner;
}  // namespace scorvex::engine

// What the fighters, their weapons and the ability presentations ask of an animator beyond playing it: whether it
// stands in a state, a copy of where it stands that can be put back, and its parameters and named moments.
namespace scorvex {

/// Where one layer stood: its current state by full path and that state's normalised time.
struct AnimatorLayerState {
    std::int32_t index = 0;
    std::int32_t fullPathHash = 0;
    float time = 0;
};

/// One parameter and the value it had; a trigger keeps none.
struct AnimatorParameter {
    using Value = std::variant<float, std::int32_t, bool>;

    /// Reads the parameter's value now.
    AnimatorParameter(const engine::Animator& animator, std::string name, engine::ParameterType type);

    const std::optional<Value>& getData() const { return data; }

    engine::ParameterType type;
    std::string paramName;
    std::optional<Value> data;
};

/// An animator's state as `AnimatorExtend::GetState` saves it.
struct ControllerState {
    std::vector<AnimatorLayerState> layerStates;
    std::vector<AnimatorParameter> parameters;
};

namespace AnimatorExtend {

/// The layer's current state has that short name; with `checktransition` the layer must not be fading either.
bool IsState(const engine::Animator& animator, std::int32_t shortNameHash, std::int32_t layer, bool checktransition);
/// Every layer in order, and every parameter in the controller's order.
ControllerState GetState(const engine::Animator& animator);
/// Plays each saved state at its time and sets the saved floats, integers and bools (triggers are left as they are),
/// so that the saved state shows at once.
void SetState(engine::Animator& animator, const ControllerState& state);
bool HasParameter(const engine::Animator& animator, std::string_view name, engine::ParameterType type);
bool HasParameter(const engine::Animator& animator, std::int32_t nameHash, engine::ParameterType type);
/// Calls `handler` at every animation event of that name and every "OnAnimatorEvent" message with it, in the order
/// handlers were added; it ends with `owner`, or when `RemoveListener` is given the same owner.
void AddListener(engine::Animator& animator, std::string eventName, const engine::Owner& owner,
                 std::function<void()> handler);
void RemoveListener(engine::Animator& animator, std::string_view eventName, const engine::Owner& owner);

}  // namespace AnimatorExtend

}  // namespace scorvex
