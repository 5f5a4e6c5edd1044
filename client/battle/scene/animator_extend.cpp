/*
 * Turns an animator's state into plain values and back, and passes parameter checks and event
 * listeners on to the animator. GetState copies layers and parameters into a ControllerState,
 * which holds no link to the animator, and SetState builds the engine's own form from it and
 * restores that in a single call. Names are hashed on the way to the animator's lookups.
 */
#include "client/battle/scene/animator_extend.h"

#include "engine/animation/animator.h"

namespace scorvex {

using engine::Animator;
using engine::ParameterType;

AnimatorParameter::AnimatorParameter(const Animator& animator, std::string name, ParameterType parameterType)
    : type(parameterType), paramName(std::move(name)) {
    // The type picks the getter, and so which alternative the variant holds.
    const engine::NameHash hash(paramName);
    switch (type) {
        case ParameterType::Float: data = animator.GetFloat(hash); break;
        case ParameterType::Int: data = animator.GetInteger(hash); break;
        case ParameterType::Bool: data = animator.GetBool(hash); break;
        // The value stays empty here, and SetState takes that as the sign to skip the parameter.
        case ParameterType::Trigger: break;
    }
}

namespace AnimatorExtend {

bool IsState(const Animator& animator, std::int32_t shortNameHash, std::int32_t layer, bool checktransition) {
    if (animator.CurrentState(layer).ShortNameHash != shortNameHash) return false;
    // Without `checktransition` a layer that is still fading counts as being in the state.
    return !checktransition || !animator.IsInTransition(layer);
}

ControllerState GetState(const Animator& animator) {
    const engine::AnimatorState saved = animator.SaveState();
    ControllerState state;
    for (const auto& layer : saved.Layers) {
        state.layerStates.push_back(
            {.index = layer.Index, .fullPathHash = layer.FullPathHash, .time = layer.NormalizedTime});
    }
    // Saved state gives only the name and type; each constructor reads the value from the live
    // animator.
    for (const auto& parameter : saved.Parameters)
        state.parameters.emplace_back(animator, parameter.Name, parameter.Type);
    return state;
}

void SetState(Animator& animator, const ControllerState& state) {
    engine::AnimatorState restored;
    for (const AnimatorLayerState& layer : state.layerStates) {
        restored.Layers.push_back(
            {.Index = layer.index, .FullPathHash = layer.fullPathHash, .NormalizedTime = layer.time});
    }
    for (const AnimatorParameter& parameter : state.parameters) {
        if (!parameter.data) continue;
        // The engine's form takes one double for the three kinds, and a double holds each of them
        // exactly: true becomes 1, false 0.
        const double value = std::visit([](auto v) { return static_cast<double>(v); }, *parameter.data);
        restored.Parameters.push_back({.Name = parameter.paramName, .Type = parameter.type, .Value = value});
    }
    animator.RestoreState(restored);
}

bool HasParameter(const Animator& animator, std::string_view name, ParameterType type) {
    return animator.HasParameter(engine::NameHash(name), type);
}

bool HasParameter(const Animator& animator, std::int32_t nameHash, ParameterType type) {
    return animator.HasParameter(engine::NameHash(nameHash), type);
}

void AddListener(Animator& animator, std::string eventName, const engine::Owner& owner, std::function<void()> handler) {
    animator.AddListener(std::move(eventName), owner, std::move(handler));
}

void RemoveListener(Animator& animator, std::string_view eventName, const engine::Owner& owner) {
    animator.RemoveListener(eventName, owner);
}

}  // namespace AnimatorExtend

}  // namespace scorvex
