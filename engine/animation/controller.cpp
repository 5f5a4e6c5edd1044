/*
 * Builds animation controllers from settings, and answers the lookups by name that the reading and
 * later changes of clips need. Reading goes from names to indices: parameters come first, then
 * each layer's groups, its states and lastly its transitions, since each step looks up what the
 * earlier ones stored. Parameters and states are found by the hash of their name, clips by the
 * name itself. A setting with a base takes another path: it copies the base controller and swaps
 * clips in the copy.
 */
#include "engine/animation/controller.h"

#include <algorithm>
#include <map>

#include "base/digest.h"
#include "base/text.h"
#include "engine/templates/field_reader.h"

namespace scorvex::engine {
namespace {

using Controller = AnimationController;
using Test = Controller::Condition::Test;

/// A value that may be written alone where a list of one is meant.
std::vector<Setting> OneOrMany(const Setting* value) {
    // A missing setting counts as an empty list, so callers can pass the result of Find unchecked.
    if (!value) return {};
    return value->IsList() ? value->Items() : std::vector{*value};
}

// Fills one controller that the caller owns, and must not outlive it or the text behind the key.
// ReadParameter has to be called for every parameter before the first ReadLayer, because
// conditions, motions and time parameters are stored as positions in the controller's parameter
// list.
class ControllerReader {
public:
    ControllerReader(Controller& controller, std::string_view key) : controller_(controller), key_(key) {}

    /// A parameter is written as its type, and its starting value after a blank.
    void ReadParameter(const Setting& entry) {
        static const std::map<std::string, ParameterType> types{{"float", ParameterType::Float},
                                                                {"int", ParameterType::Int},
                                                                {"bool", ParameterType::Bool},
                                                                {"trigger", ParameterType::Trigger}};
        // Repeated blanks between the words do not count: "float 0.5" gives a type and a starting
        // value, "trigger" a type alone.
        const std::vector<std::string> words = Words(entry);
        if (words.empty() || words.size() > 2 || !types.contains(words[0])) {
            entry.Fail("expected float, int, bool or trigger, and perhaps a starting value");
        }
        Controller::Parameter parameter{entry.Key(), HashName(entry.Key()), types.at(words[0])};
        if (words.size() == 2) {
            const Setting initial = entry.WithText(words[1]);
            // Both kinds of value end up in one numeric field, so a bool that starts as true is
            // stored as 1.
            parameter.Initial = parameter.Type == ParameterType::Bool ? initial.AsBool() : initial.AsFloat();
        }
        controller_.Parameters.push_back(std::move(parameter));
    }

    void ReadLayer(std::string name, const Setting& setting) {
        // The reference stays good only while no further layer is added, which nothing below does.
        Controller::Layer& layer = controller_.Layers.emplace_back();
        layer.Name = std::move(name);
        const std::vector<Setting>& states = setting.Require("states").Entries();
        if (states.empty()) setting.Fail("a layer needs a state");

        // Groups must be there before the states, as ReadState records which of them a state
        // belongs to by their index.
        for (const Setting& group : setting.EntriesOf("groups")) {
            group.AllowOnly({"behaviours"});
            layer.Groups.push_back({group.Key(), ReadBehaviours(group.Find("behaviours"))});
        }
        for (const Setting& state : states) layer.States.push_back(ReadState(layer, state));
        // A second pass, because a transition may lead to a state written further down. States
        // were added in the order of the settings, so index i means the same state in both lists.
        for (std::size_t i = 0; i < states.size(); ++i) {
            std::vector<Controller::Transition>& transitions = layer.States[i].Transitions;
            transitions = ReadTransitions(layer, states[i].Find("transitions"));
            if (const Setting* next = states[i].Find("next")) {
                // `next: Idle` becomes a transition without conditions and with exit time 1,
                // placed after the listed ones.
                transitions.push_back({.To = StateIndex(layer, *next), .ExitTime = 1});
            }
        }
        layer.AnyTransitions = ReadTransitions(layer, setting.Find("any"));
    }

private:
    static std::vector<std::string> Words(const Setting& text) {
        return Split(text.AsText(), ' ', SplitOptions::RemoveEmptyEntries);
    }

    // The key may carry a path of groups. "Combat.Attack" in "Base Layer" gets the short name
    // "Attack" and the full path "Base Layer.Combat.Attack", and can be found by the hash of
    // either. Transitions are left for ReadLayer to fill in.
    Controller::State ReadState(const Controller::Layer& layer, const Setting& setting) const {
        setting.AllowOnly({"clip", "speed", "time", "tag", "next", "transitions", "behaviours", "motion"});
        const std::string& layerName = layer.Name;
        // Without a dot rfind gives npos, and adding 1 wraps it to 0, so the whole key is the
        // short name.
        const std::string shortName = setting.Key().substr(setting.Key().rfind('.') + 1);
        Controller::State state{.Name = setting.Key(),
                                .ShortNameHash = HashName(shortName),
                                .FullPathHash = HashName(layerName + "." + setting.Key()),
                                .Tag = setting.TextOr("tag"),
                                .Speed = setting.FloatOr("speed", 1)};
        if (state.Speed < 0) setting.Require("speed").Fail("the speed cannot be negative");
        if (const Setting* time = setting.Find("time")) state.TimeParameter = ParameterIndex(*time);
        if (const Setting* clip = setting.Find("clip")) state.Clip = ReadClip(*clip, shortName);
        state.Behaviours = ReadBehaviours(setting.Find("behaviours"));
        if (const Setting* motion = setting.Find("motion")) state.RootMotion = ReadMotion(*motion);
        for (std::size_t group = 0; group < layer.Groups.size(); ++group) {
            // The dot is part of the test so that group "Combat" takes in "Combat.Attack" but not
            // "CombatIdle".
            if (state.Name.starts_with(layer.Groups[group].Name + ".")) state.Groups.push_back(group);
        }
        // All groups of a state are prefixes of the same name, so sorting by length puts the outer
        // before the inner: "Combat" (6) before "Combat.Air" (10).
        std::ranges::sort(state.Groups, {}, [&](std::size_t group) { return layer.Groups[group].Name.size(); });
        return state;
    }

    std::vector<BehaviourPrototype> ReadBehaviours(const Setting* list) const {
        std::vector<BehaviourPrototype> behaviours;
        for (const Setting& item : OneOrMany(list)) behaviours.push_back(StateBehaviourClasses().Read(item, key_));
        return behaviours;
    }

    /// `{velocity: [Horizontal, 0, Vertical]}` or `{distance: [0, 0, 0.98], ease: InOutSine}`, and perhaps
    /// `scale: {by: 1.414, when: Diagonal}`.
    Controller::Motion ReadMotion(const Setting& setting) const {
        setting.AllowOnly({"velocity", "distance", "ease", "scale"});
        const Setting* velocity = setting.Find("velocity");
        const Setting* distance = setting.Find("distance");
        // The two tests are equal when both settings are there or both are missing, and either
        // case is refused.
        if ((velocity == nullptr) == (distance == nullptr)) setting.Fail("expected either a velocity or a distance");
        const Setting& vector = velocity ? *velocity : *distance;
        if (!vector.IsList() || vector.Items().size() != 3) vector.Fail("expected [right, up, forward]");

        Controller::Motion motion{.IsVelocity = velocity != nullptr};
        if (setting.Find("ease")) motion.Approach = ReadEase(setting, Ease::Linear);
        for (std::size_t axis = 0; axis < 3; ++axis) {
            const Setting& item = vector.Items()[axis];
            // Each axis is tried as a parameter first and as a number otherwise. In [Horizontal,
            // 0, Vertical] the outer two keep a parameter's index, to be looked up during play,
            // and the middle one the fixed value 0.
            if (const auto parameter = controller_.FindParameter(item.AsText())) {
                motion.Vector[axis].Parameter = parameter;
            } else {
                motion.Vector[axis].Value = item.AsFloat();
            }
        }
        if (const Setting* scale = setting.Find("scale")) {
            scale->AllowOnly({"by", "when"});
            motion.ScaleBy = scale->Require("by").AsFloat();
            for (const Setting& when : OneOrMany(&scale->Require("when"))) motion.ScaleWhen.push_back(ReadWhen(when));
        }
        return motion;
    }

    // Anything but a map names a clip asset, looked up from the controller's own key. A map is a
    // clip written in place; it takes the short name of its state, which is the name Override and
    // ReplaceClip then know it by.
    AssetRef<AnimationClip> ReadClip(const Setting& setting, const std::string& stateName) const {
        if (!setting.IsMap()) {
            return std::static_pointer_cast<const AnimationClip>(
                FieldReader(key_).LoadAsset(AssetKindOf<AnimationClip>(), setting));
        }
        const auto clip = AnimationClip::Read(setting, key_);
        clip->Name = stateName;
        return clip;
    }

    // Keeps the written order of the transitions. Targets are looked up in `layer` alone, so its
    // states must be complete by now.
    std::vector<Controller::Transition> ReadTransitions(const Controller::Layer& layer, const Setting* list) const {
        std::vector<Controller::Transition> transitions;
        for (const Setting& setting : OneOrMany(list)) {
            setting.AllowOnly({"to", "when", "exit", "fade", "name"});
            Controller::Transition transition{.Name = setting.TextOr("name"),
                                              .To = StateIndex(layer, setting.Require("to")),
                                              .Fade = setting.FloatOr("fade", 0)};
            for (const Setting& when : OneOrMany(setting.Find("when"))) transition.Conditions.push_back(ReadWhen(when));
            // Comes after the conditions are read, as it depends on whether there are any. `{to:
            // Run}` gets exit time 1, `{to: Run, when: Moving}` gets none, and with `exit: 0.8`
            // added it has both the condition and the exit time.
            if (setting.Find("exit") || transition.Conditions.empty()) transition.ExitTime = setting.FloatOr("exit", 1);
            transitions.push_back(std::move(transition));
        }
        return transitions;
    }

    // Every form comes down to a parameter compared with a number: "Open" is Open != 0, "not Open"
    // is Open == 0, and "progress > 0.5" is kept as it stands. Blanks around the sign are needed,
    // since "progress>0.5" is one word and would be looked up as a parameter of that name.
    Controller::Condition ReadWhen(const Setting& setting) const {
        static const std::map<std::string, Test> tests{{"==", Test::Equal},  {"!=", Test::NotEqual},
                                                       {"<", Test::Less},    {"<=", Test::LessOrEqual},
                                                       {">", Test::Greater}, {">=", Test::GreaterOrEqual}};
        const std::vector<std::string> words = Words(setting);
        // Each word is wrapped as a setting again, because ParameterIndex reports an unknown name
        // through the setting it is given.
        const auto parameter = [&](std::size_t word) { return ParameterIndex(setting.WithText(words[word])); };
        if (words.size() == 1) return {parameter(0), Test::NotEqual, 0};
        if (words.size() == 2 && words[0] == "not") return {parameter(1), Test::Equal, 0};
        if (words.size() == 3 && tests.contains(words[1])) {
            return {parameter(0), tests.at(words[1]), setting.WithText(words[2]).AsFloat()};
        }
        setting.Fail("expected a condition such as Open, not Open or progress > 0.5");
    }

    std::size_t ParameterIndex(const Setting& name) const {
        const auto index = controller_.FindParameter(name.AsText());
        if (!index) name.Fail("there is no parameter '" + name.AsText() + "'");
        return *index;
    }

    static std::size_t StateIndex(const Controller::Layer& layer, const Setting& name) {
        // The path within the layer is tried first, so that "Attack" means the state with just
        // that key even when "Combat.Attack", whose short name is the same, comes earlier. The
        // second try takes a short name, or a full path that already starts with the layer.
        auto index = layer.FindState(layer.Name + "." + name.AsText());
        if (!index) index = layer.FindState(name.AsText());
        if (!index) name.Fail("there is no state '" + name.AsText() + "'");
        return *index;
    }

    Controller& controller_;
    std::string_view key_;
};

}  // namespace

// The checksum's 32 bits are kept and read as signed, so the upper half of the range turns
// negative: 0xFFFFFFFF becomes -1. Stored hashes and lookups must both go through here to match.
std::int32_t HashName(std::string_view name) { return static_cast<std::int32_t>(Crc32(name)); }

// Equality is exact, with no tolerance. A condition written as a bare name is NotEqual with
// operand 0, so it holds for 1 and for -2 but not for 0.
bool AnimationController::Condition::Holds(double value) const {
    switch (Comparison) {
        case Test::Equal: return value == Operand;
        case Test::NotEqual: return value != Operand;
        case Test::Less: return value < Operand;
        case Test::LessOrEqual: return value <= Operand;
        case Test::Greater: return value > Operand;
        case Test::GreaterOrEqual: return value >= Operand;
    }
    return false;
}

// Short names may repeat within a layer, in different groups; the first state in order is then the
// one found. A full path tells them apart.
std::optional<std::size_t> AnimationController::Layer::FindState(NameHash name) const {
    for (std::size_t i = 0; i < States.size(); ++i) {
        if (States[i].ShortNameHash == name.Value || States[i].FullPathHash == name.Value) return i;
    }
    return std::nullopt;
}

std::shared_ptr<AnimationController> AnimationController::Read(const Setting& setting, std::string_view key) {
    // Has to come before AllowOnly, since an override has a different set of keys.
    if (setting.Find("base")) return ReadOverride(setting, key);
    setting.AllowOnly({"parameters", "states", "any", "groups", "layers"});
    auto controller = std::make_shared<AnimationController>();
    ControllerReader reader(*controller, key);
    for (const Setting& parameter : setting.EntriesOf("parameters")) reader.ReadParameter(parameter);
    // The top level of the setting is itself a layer, and it always has index 0; those under
    // "layers" follow in their written order.
    reader.ReadLayer("Base Layer", setting);
    for (const Setting& layer : setting.EntriesOf("layers")) {
        layer.AllowOnly({"states", "any", "groups"});
        reader.ReadLayer(layer.Key(), layer);
    }
    return controller;
}

std::shared_ptr<AnimationController> AnimationController::ReadOverride(const Setting& setting, std::string_view key) {
    setting.AllowOnly({"base", "clips"});
    const FieldReader reader(key);
    const AssetRef<AnimationController> base = std::static_pointer_cast<const AnimationController>(
        reader.LoadAsset(AssetKindOf<AnimationController>(), setting.Require("base")));
    std::vector<std::pair<std::string, AssetRef<AnimationClip>>> replacements;
    // Names are checked against the original's clips, not those the base plays now, so an override
    // of an override still uses the original names.
    const std::vector<AssetRef<AnimationClip>> known = base->Original().Clips();
    for (const Setting& entry : setting.EntriesOf("clips")) {
        const auto isNamed = [&](const auto& clip) { return clip->Name == entry.Key(); };
        if (std::ranges::none_of(known, isNamed)) entry.Fail("no state of the base plays a clip '" + entry.Key() + "'");
        replacements.emplace_back(entry.Key(), std::static_pointer_cast<const AnimationClip>(
                                                   reader.LoadAsset(AssetKindOf<AnimationClip>(), entry)));
    }
    return Override(base, replacements);
}

// Starts from a copy of the base, so clips the base has already replaced stay unless they are
// named here too. Names are matched against the original, whose layers and states must line up by
// index with the copy's. When a name is listed twice, the later clip wins.
std::shared_ptr<AnimationController> AnimationController::Override(
    const AssetRef<AnimationController>& base,
    const std::vector<std::pair<std::string, AssetRef<AnimationClip>>>& replacements) {
    auto controller = std::make_shared<AnimationController>(*base);
    controller->base_ = base;
    const AnimationController& original = base->Original();
    for (const auto& [name, clip] : replacements) {
        // A null clip means no replacement: the state keeps what the base plays.
        if (!clip) continue;
        for (std::size_t layer = 0; layer < original.Layers.size(); ++layer) {
            for (std::size_t state = 0; state < original.Layers[layer].States.size(); ++state) {
                const AssetRef<AnimationClip>& own = original.Layers[layer].States[state].Clip;
                // Comparing with the original instead of the copy keeps replacements from feeding
                // each other. With Walk to Run and Run to Sprint, a state that played Walk ends
                // with Run, not Sprint.
                if (own && own->Name == name) controller->Layers[layer].States[state].Clip = clip;
            }
        }
    }
    return controller;
}

// Gives the position in Parameters, which is what states, motions and conditions store; reordering
// that list would break them. Of parameters with equal hashes the first is found.
std::optional<std::size_t> AnimationController::FindParameter(NameHash name) const {
    const auto found = std::ranges::find(Parameters, name.Value, &Parameter::Hash);
    if (found == Parameters.end()) return std::nullopt;
    return static_cast<std::size_t>(found - Parameters.begin());
}

std::vector<AssetRef<AnimationClip>> AnimationController::Clips() const {
    std::vector<AssetRef<AnimationClip>> clips;
    for (const Layer& layer : Layers) {
        for (const State& state : layer.States) {
            // Each clip is listed once, in order of first use. Clips are compared by pointer, so
            // two different ones with the same name both appear, and states without a clip add
            // nothing.
            if (state.Clip && std::find(clips.begin(), clips.end(), state.Clip) == clips.end())
                clips.push_back(state.Clip);
        }
    }
    return clips;
}

// Changes this controller in place and, unlike Override, goes by the names of the clips it plays
// now. After Walk is replaced by a clip named Limp, those states are found under Limp. The result
// tells whether at least one state was changed.
bool AnimationController::ReplaceClip(std::string_view name, const AssetRef<AnimationClip>& clip) {
    bool replaced = false;
    for (Layer& layer : Layers) {
        for (State& state : layer.States) {
            if (!state.Clip || state.Clip->Name != name) continue;
            state.Clip = clip;
            replaced = true;
        }
    }
    return replaced;
}

}  // namespace scorvex::engine
