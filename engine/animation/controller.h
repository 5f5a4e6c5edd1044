#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/clip.h"
#include "engine/animation/state_behaviour.h"

namespace scorvex::engine {

/// The CRC-32 of a name, as a signed number.
std::int32_t HashName(std::string_view name);

/// Names a state or a parameter, by its text or by the hash of that.
struct NameHash {
    NameHash(std::int32_t hash) : Value(hash) {}
    NameHash(std::string_view name) : Value(HashName(name)) {}
    NameHash(const std::string& name) : Value(HashName(name)) {}
    NameHash(const char* name) : Value(HashName(name)) {}

    std::int32_t Value;
};

enum class ParameterType { Float, Int, Bool, Trigger };

/// A state machine of clips, in one or more layers that play side by side; later layers write over earlier ones.
class AnimationController final : public Asset {
public:
    static constexpr std::string_view Extension = ".controller";

    struct Parameter {
        std::string Name;
        std::int32_t Hash = 0;
        ParameterType Type = ParameterType::Float;
        double Initial = 0;
    };

    struct Condition {
        enum class Test { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

        bool Holds(double value) const;

        std::size_t ParameterIndex = 0;
        Test Comparison = Test::NotEqual;
        double Operand = 0;
    };

    struct Transition {
        std::string Name;
        std::size_t To = 0;
        std::vector<Condition> Conditions;
        /// The normalised time from which it may be taken.
        std::optional<float> ExitTime;
        /// In seconds.
        float Fade = 0;
    };

    /// How a state moves its animator's node, along the node's own right, up and forward axes.
    struct Motion {
        /// A number, or the parameter that gives it.
        struct Amount {
            float Value = 0;
            std::optional<std::size_t> Parameter;
        };

        /// Units a second while the clip plays; otherwise the distance covered in each pass of the clip.
        bool IsVelocity = true;
        std::array<Amount, 3> Vector;
        /// How a distance is covered over the pass; with a velocity, how the speed falls to nothing over the pass.
        std::optional<Ease> Approach;
        /// The motion is `ScaleBy` times longer while all of these hold.
        std::vector<Condition> ScaleWhen;
        float ScaleBy = 1;
    };

    struct State {
        /// Groups of states are parts of the name: "Idles.Idle". The last part is the short name.
        std::string Name;
        std::int32_t ShortNameHash = 0;
        /// The hash of the layer's name, a dot and the state's.
        std::int32_t FullPathHash = 0;
        std::string Tag;
        AssetRef<AnimationClip> Clip;
        float Speed = 1;
        /// A parameter that gives the normalised time, in place of the clock.
        std::optional<std::size_t> TimeParameter;
        std::vector<Transition> Transitions;
        std::vector<BehaviourPrototype> Behaviours;
        /// The layer's groups that hold this state, outermost first.
        std::vector<std::size_t> Groups;
        std::optional<Motion> RootMotion;
    };

    /// States whose names begin with its name and a dot, as "Idles" holds "Idles.Idle".
    struct Group {
        std::string Name;
        std::vector<BehaviourPrototype> Behaviours;
    };

    struct Layer {
        std::optional<std::size_t> FindState(NameHash name) const;

        std::string Name;
        /// The first is where the layer starts.
        std::vector<State> States;
        /// Taken from any state, before the state's own.
        std::vector<Transition> AnyTransitions;
        /// Only those that have behaviours.
        std::vector<Group> Groups;
    };

    static std::shared_ptr<AnimationController> Read(const Setting& setting, std::string_view key);

    /// The same state machine as `base`, with some of its clips replaced: a replacement for a name that no state plays
    /// is left out.
    static std::shared_ptr<AnimationController> Override(
        const AssetRef<AnimationController>& base,
        const std::vector<std::pair<std::string, AssetRef<AnimationClip>>>& replacements);

    /// The controller that this one overrides; null when it is no override.
    const AssetRef<AnimationController>& Base() const { return base_; }
    /// The controller whose states this one plays: the base of the base..., or this one.
    const AnimationController& Original() const { return base_ ? base_->Original() : *this; }

    template <class T>
    bool HasBehaviour() const {
        const auto isT = [](const BehaviourPrototype& b) { return dynamic_cast<const T*>(&b.Value()) != nullptr; };
        for (const Layer& layer : Layers) {
            for (const State& state : layer.States) {
                if (std::ranges::any_of(state.Behaviours, isT)) return true;
            }
            for (const Group& group : layer.Groups) {
                if (std::ranges::any_of(group.Behaviours, isT)) return true;
            }
        }
        return false;
    }

    std::optional<std::size_t> FindParameter(NameHash name) const;
    /// Each clip once, in the order of the states.
    std::vector<AssetRef<AnimationClip>> Clips() const;
    /// Puts `clip` wherever the clip of that name plays; false when none does. For use on a copy.
    bool ReplaceClip(std::string_view name, const AssetRef<AnimationClip>& clip);

    std::vector<Parameter> Parameters;
    std::vector<Layer> Layers;

private:
    static std::shared_ptr<AnimationController> ReadOverride(const Setting& setting, std::string_view key);

    AssetRef<AnimationController> base_;
};

}  // namespace scorvex::engine
