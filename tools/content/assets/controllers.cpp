/*
 * Turns tables of poses, clips and states into the text of `.anim.yaml` and `.controller.yaml`
 * sources. One maker carries the state of a run: bones and rest places are read first, poses are
 * resolved against them, clips are written from the resolved poses, and fighters' controllers come
 * last. Each fighter's controller is cut out of the shared table, parsed again and checked against
 * the lists of needed names, with the help of the events noted while the clips were written.
 * Abilities borrow the rig and its poses, and their controllers do not go through that check.
 */
#include "tools/content/assets/controllers.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>

#include <fmt/format.h>

#include "base/text.h"
#include "base/wire.h"
#include "engine/templates/setting.h"

namespace scorvex::content {
namespace {

using engine::Setting;
using engine::Vec3;

/// What the battle looks for in every fighter's controller: the parameters it writes, by type, the states it asks
/// about, the tags and names its behaviours and movement compare, and the events its weapons and presentations hear.
constexpr std::array<std::pair<std::string_view, std::string_view>, 23> NeededParameters{{
    {"IdleType", "int"},
    {"SubIdleType", "int"},
    {"AimDir", "int"},
    {"DamageType", "int"},
    {"AttackType", "int"},
    {"BodyType", "int"},
    {"HitAngle", "float"},
    {"SpeedNormalized", "float"},
    {"StartMovementAngle", "float"},
    {"Vertical", "float"},
    {"Horizontal", "float"},
    {"Diagonal", "float"},
    {"RU", "float"},
    {"IsAim", "bool"},
    {"IsDead", "bool"},
    {"OneStep", "bool"},
    {"IsMove", "bool"},
    {"Hit", "trigger"},
    {"IsFlinch", "trigger"},
    {"Reload", "trigger"},
    {"Shot", "trigger"},
    {"Finishing", "trigger"},
    {"SwapWeapon", "trigger"},
}};
// Full names: the layer, a dot, then the state's key, which may have dots itself. The last one is
// the state `Hit And Miss.Empty` of the layer `Hit`; states at the top level of the table count as
// `Base Layer`.
constexpr std::array<std::string_view, 4> NeededStates{"Base Layer.Idles.Idle", "Base Layer.Idles.Weapon.Shot.AIM",
                                                       "Base Layer.Idles.IdleAnimation.Frozen.frozen",
                                                       "Hit.Hit And Miss.Empty"};
// Compared with what follows the last dot of a state's full name, so the state may be on any layer
// and in any group.
constexpr std::array<std::string_view, 3> NeededShortNames{"Movement", "Stand", "Knockdown"};
constexpr std::array<std::string_view, 2> NeededTags{"Stoping", "HideWeapon"};
constexpr std::string_view NeededClip = "RunFwdLoop";
constexpr std::string_view NeededTransition = "HasExitTime";
constexpr std::string_view HitLayer = "Hit";
// Each must be raised by some clip that a state of the controller plays; a clip that no state
// plays does not count.
constexpr std::array<std::string_view, 10> NeededEvents{"OnShotAnimationPrepare",
                                                        "OnShotAnimationStart",
                                                        "OnShotAnimationEnd",
                                                        "OnShotComplete",
                                                        "OnEquip",
                                                        "OnHideWeapon",
                                                        "OnShowWeapon",
                                                        "OnBaseIdleState",
                                                        "OnStartFinishing",
                                                        "OnFinishingAnimationComplete"};
/// A ranged weapon throws out its spent shells when it hears this.
constexpr std::string_view RangedEvent = "OnShellEjection";
/// The knocked-down fighter gets up and shows its weapon again.
constexpr std::string_view KnockdownState = "Knockdown";
// Must come from the clip of the `Knockdown` state itself. `NeededEvents` has the same event, but
// there any played clip will do.
constexpr std::string_view KnockdownEvent = "OnShowWeapon";

// Drops trailing zeros and keeps six significant digits: -85.0 becomes `-85`.
std::string Number(float value) { return fmt::format("{:g}", value); }
std::string Vector(Vec3 v) { return fmt::format("[{}, {}, {}]", Number(v.X), Number(v.Y), Number(v.Z)); }
// `Base Layer.Idles.Idle` gives `Idle`. Without a dot `rfind` gives `npos`, which wraps to 0 when
// 1 is added, so the whole name comes back. The result points into the argument.
std::string_view ShortName(std::string_view state) { return state.substr(state.rfind('.') + 1); }

// The bones that a pose changes, with whatever it took over from its base already merged in. A
// bone that is missing here stays as it is at rest.
struct Pose {
    std::map<std::string, Vec3> Turns;
    std::map<std::string, Vec3> Places;
};

// Keeps references and pointers to the settings it is given, so these must outlive it. Poses must
// be added before a clip that uses them is made.
class ControllerMaker {
public:
    explicit ControllerMaker(const Setting& recipe) : recipe_(recipe) {
        recipe.AllowOnly(
            {"controllers", "bones", "rest", "poses", "clips", "parameters", "groups", "states", "any", "layers"});
        // The names must be known before any section is written, since `IsPick` tells a choice
        // between controllers from an ordinary map by them.
        for (const Setting& controller : recipe.Require("controllers").Entries()) {
            if (controller.AsText() != "melee" && controller.AsText() != "ranged")
                controller.Fail("expected melee or ranged");
            names_.insert(controller.Key());
        }
        if (names_.empty()) recipe.Require("controllers").Fail("name a controller");
        ReadRig(recipe);
    }

    /// Only the bones and poses of the fighters' rig, for the clips of controllers of another kind.
    struct RigOnly {};
    // Leaves `names_` empty and does not check the other keys of the rig's table, so such a maker
    // serves for `AddPoses` and `MakeClip`, not for `MakeAll`.
    ControllerMaker(const Setting& rig, RigOnly) : recipe_(rig) { ReadRig(rig); }

    // Bones and rest places come before the poses, because `Resolve` checks each pose against
    // both.
    void ReadRig(const Setting& recipe) {
        for (const Setting& bone : recipe.ItemsOf("bones")) bones_.insert(bone.AsText());
        for (const Setting& bone : recipe.EntriesOf("rest")) rest_[bone.Key()] = bone.AsVec3();
        if (const Setting* poses = recipe.Find("poses")) AddPoses(*poses);
    }

    /// Adds poses, which may start from those that are there.
    void AddPoses(const Setting& poses) {
        // Looks only at the tables added before. Without this, `Resolve` would find the earlier
        // pose under that name and silently drop the new one.
        for (const Setting& pose : poses.Entries()) {
            for (const Setting* earlier : poseSources_) {
                if (earlier->Find(pose.Key())) pose.Fail("there is already a pose of that name");
            }
        }
        // Added before resolving, so that a pose may start from another one of its own table, even
        // one listed further down.
        poseSources_.push_back(&poses);
        for (const Setting& pose : poses.Entries()) Resolve(pose, 0);
    }

    /// The clip `clip` as a source named `name`.
    TabledSource MakeClip(const Setting& clip, const std::string& name) { return {name + ".anim.yaml", Clip(clip)}; }

    std::vector<TabledSource> MakeAll() {
        std::vector<TabledSource> sources;
        // Clips go first because writing them fills `events_`, which `Check` reads for each
        // controller.
        for (const Setting& clip : recipe_.EntriesOf("clips"))
            sources.push_back({clip.Key() + ".anim.yaml", Clip(clip)});
        for (const Setting& controller : recipe_.Require("controllers").Entries()) {
            std::string text =
                fmt::format("# Made from {} for the {} fighters.\n", recipe_.Place(), controller.AsText());
            for (const char* key : {"parameters", "groups", "states", "any", "layers"}) {
                const Setting* section = recipe_.Find(key);
                if (!section) continue;
                // A section that is a choice with no value for this controller is left out
                // altogether.
                if (auto written = Write(*section, controller.Key())) text += fmt::format("{}: {}\n", key, *written);
            }
            // Checks the written text rather than the table, so that a state or parameter given
            // only to the other controllers counts as lacking.
            Check(controller, Setting::Parse(text, controller.Place()));
            sources.push_back({controller.Key() + ".controller.yaml", std::move(text)});
        }
        return sources;
    }

private:
    // Gives the finished pose, making its base first if need be. Each pose is worked out once and
    // then found in `poses_`.
    const Pose& Resolve(const Setting& setting, int depth) {
        if (const auto found = poses_.find(setting.Key()); found != poses_.end()) return found->second;
        // A pose enters `poses_` only when it is complete, so with A from B and B from A neither
        // is ever found there and the depth grows until it passes 16.
        if (depth > 16) setting.Fail("the poses are made from one another in a circle");
        Pose pose;
        if (const Setting* from = setting.Find("from")) {
            const Setting* base = nullptr;
            for (const Setting* source : poseSources_) {
                if (!base) base = source->Find(from->AsText());
            }
            if (!base) from->Fail("there is no such pose");
            // A copy, so that the changes below leave the base as it is. With Recoil from Aim,
            // Recoil starts with Aim's shoulder and spine and then adds its own elbow.
            pose = Resolve(*base, depth + 1);
        }
        for (const Setting& bone : setting.Entries()) {
            if (bone.Key() == "from") continue;
            // A table without `bones` accepts any bone name.
            if (!bones_.empty() && !bones_.contains(bone.Key())) bone.Fail("that is none of the bones");
            // A plain vector is short for a rotation. In the long form, whichever of rotation and
            // position is not given keeps the value from the base.
            if (!bone.IsMap()) {
                pose.Turns[bone.Key()] = bone.AsVec3();
                continue;
            }
            bone.AllowOnly({"rotation", "position"});
            if (const Setting* turn = bone.Find("rotation")) pose.Turns[bone.Key()] = turn->AsVec3();
            if (const Setting* place = bone.Find("position")) {
                // `Clip` falls back to the rest place at keys whose pose does not move the bone,
                // so every bone with a position needs one.
                if (!rest_.contains(bone.Key())) place->Fail("give the bone's place at rest under `rest`");
                pose.Places[bone.Key()] = place->AsVec3();
            }
        }
        return poses_[setting.Key()] = std::move(pose);
    }

    // Writes the clip's file and notes its events under the clip's own key, the name by which a
    // fighter's state plays it.
    std::string Clip(const Setting& clip) {
        clip.AllowOnly({"keys", "length", "loop", "ease", "events"});
        // The pointers lead into `poses_`, whose elements stay where they are, as a `std::map`
        // does not move them.
        std::vector<std::pair<float, const Pose*>> keys;
        for (const Setting& key : clip.EntriesOf("keys")) {
            const auto pose = poses_.find(key.AsText());
            if (pose == poses_.end()) key.Fail("there is no such pose");
            keys.emplace_back(key.KeyAsFloat(), &pose->second);
        }
        if (keys.empty() && !clip.Find("events")) clip.Fail("a clip needs keys or events");
        // Every clip poses every bone, so that none keeps a turn from the clip before.
        std::set<std::string> turned(bones_.begin(), bones_.end()), placed;
        // Bones with a rest place get a position track in every clip, for the same reason.
        for (const auto& [bone, place] : rest_) placed.insert(bone);
        for (const auto& [time, pose] : keys) {
            // Adds something only where the table has no `bones`; otherwise `Resolve` has let
            // through none but those already in the set.
            for (const auto& [bone, turn] : pose->Turns) turned.insert(bone);
            for (const auto& [bone, place] : pose->Places) placed.insert(bone);
        }
        std::string text = fmt::format("# Made from {}.\n", clip.Place());
        for (const char* key : {"length", "loop", "ease"}) {
            if (const Setting* value = clip.Find(key)) text += fmt::format("{}: {}\n", key, value->AsText());
        }
        // The union of both sets, so that a bone with both tracks gets one line. The set also
        // keeps the lines in a fixed order, by name.
        std::set<std::string> bones = turned;
        bones.insert(placed.begin(), placed.end());
        for (const std::string& bone : bones) {
            // One value for each key of the clip, with `fallback` where the pose says nothing of
            // the bone. With Hips at rest at [0, 0.755, 0] and keys at 0 and 0.06 that do not move
            // it, the position track is `{0: [0, 0.755, 0], 0.06: [0, 0.755, 0]}`.
            const auto track = [&](const auto& values, Vec3 fallback) {
                return "{" +
                       Join(", ", keys,
                            [&](const auto& key) {
                                const auto found = (key.second->*values).find(bone);
                                return Number(key.first) + ": " +
                                       Vector(found == (key.second->*values).end() ? fallback : found->second);
                            }) +
                       "}";
            };
            std::vector<std::string> tracks;
            if (turned.contains(bone)) tracks.push_back("rotation: " + track(&Pose::Turns, {}));
            // `at` finds the bone, since `Resolve` refuses a position for one without a rest
            // place.
            if (placed.contains(bone)) tracks.push_back("position: " + track(&Pose::Places, rest_.at(bone)));
            text += fmt::format("/{}: {{{}}}\n", bone, Join(", ", tracks));
        }
        if (const Setting* events = clip.Find("events")) {
            text += "events: " + WriteInline(*events) + "\n";
            auto& heard = events_[clip.Key()];
            for (const Setting& at : events->Entries()) {
                // A time holds one event or a list of them; a single one is wrapped in a list to
                // share the loop.
                for (const Setting& event : at.IsList() ? at.Items() : std::vector{at}) {
                    // Only the part before the first space is the event's name; the rest is no
                    // part of what `Check` compares.
                    heard.insert(event.AsText().substr(0, event.AsText().find(' ')));
                }
            }
        }
        return text;
    }

    // Every key must be a controller's name; one other key makes it an ordinary map. An empty map
    // is ruled out first, since `all_of` holds for it and `{}` would then vanish from the output.
    bool IsPick(const Setting& setting) const {
        return setting.IsMap() && !setting.Entries().empty() &&
               std::ranges::all_of(setting.Entries(),
                                   [&](const Setting& entry) { return names_.contains(entry.Key()); });
    }

    /// `setting` as YAML on one line for the controller `name`, or nothing where it has no value for it.
    std::optional<std::string> Write(const Setting& setting, const std::string& name) const {
        // For Melee, `{Melee: Guard, Ranged: Aim}` becomes Guard, while `{Ranged: {clip: Reload}}`
        // gives nothing, which makes the list or map around it leave out the entry. The chosen
        // value is written by the same rules, so choices may be nested.
        if (IsPick(setting)) {
            const Setting* value = setting.Find(name);
            return value ? Write(*value, name) : std::nullopt;
        }
        std::vector<std::string> parts;
        if (setting.IsList()) {
            for (const Setting& item : setting.Items()) {
                if (auto written = Write(item, name)) parts.push_back(std::move(*written));
            }
            return "[" + Join(", ", parts) + "]";
        }
        if (setting.IsMap()) {
            for (const Setting& entry : setting.Entries()) {
                if (auto written = Write(entry, name)) parts.push_back(ToJson(entry.Key()) + ": " + *written);
            }
            return "{" + Join(", ", parts) + "}";
        }
        if (setting.IsNothing()) return "null";
        return ToJson(setting.AsText());
    }

    /// Fails at the controller's line in the table on whatever the battle looks for that it lacks.
    void Check(const Setting& controller, const Setting& made) const {
        // Stops at the first thing that is lacking; the code after each test relies on it having
        // held.
        const auto lacks = [&](std::string_view what) {
            controller.Fail(fmt::format("the controller {} has no {}", controller.Key(), what));
        };
        for (const auto& [parameter, type] : NeededParameters) {
            const Setting* found = made.Require("parameters").Find(parameter);
            // Only the start is compared, so a value may say more after the type.
            if (!found || !found->AsText().starts_with(type)) lacks(fmt::format("{} parameter '{}'", type, parameter));
        }
        const std::vector<Setting>& layers = made.EntriesOf("layers");
        // The top level of the table is the base layer, number 0, so the first entry of `layers`
        // is number 1.
        if (layers.empty() || layers.front().Key() != HitLayer) lacks(fmt::format("layer 1 named '{}'", HitLayer));

        // States by full name, pointing into `made` and its layers. `collect` fills this and
        // `transitions` from one layer at a time.
        std::map<std::string, const Setting*> states;
        std::set<std::string, std::less<>> transitions;
        const auto collect = [&](const std::string& layer, const Setting& holder) {
            const auto note = [&](const Setting* list) {
                if (!list) return;
                // `transitions` and `any` may each hold a single transition or a list.
                for (const Setting& transition : list->IsList() ? list->Items() : std::vector{*list}) {
                    transitions.insert(transition.TextOr("name"));
                }
            };
            for (const Setting& state : holder.EntriesOf("states")) {
                states[layer + "." + state.Key()] = &state;
                note(state.Find("transitions"));
            }
            note(holder.Find("any"));
        };
        collect("Base Layer", made);
        for (const Setting& layer : layers) collect(layer.Key(), layer);

        for (std::string_view state : NeededStates) {
            if (!states.contains(std::string(state))) lacks(fmt::format("state '{}'", state));
        }
        // If several states share the short name, this gives the first by full name.
        const auto named = [&](std::string_view shortName) {
            return std::ranges::find_if(states, [&](const auto& state) { return ShortName(state.first) == shortName; });
        };
        for (std::string_view shortName : NeededShortNames) {
            if (named(shortName) == states.end()) lacks(fmt::format("state named '{}'", shortName));
        }
        for (std::string_view tag : NeededTags) {
            if (std::ranges::none_of(states, [&](const auto& state) { return state.second->TextOr("tag") == tag; })) {
                lacks(fmt::format("state tagged '{}'", tag));
            }
        }
        if (!transitions.contains(NeededTransition)) lacks(fmt::format("transition named '{}'", NeededTransition));

        std::set<std::string, std::less<>> clips, heard;
        for (const auto& [name, state] : states) {
            const Setting* clip = state->Find("clip");
            if (!clip) continue;
            const auto events = events_.find(clip->AsText());
            // Looked up in the recipe, because the controller's own text has no clips.
            if (!recipe_.Require("clips").Find(clip->AsText())) {
                controller.Fail(fmt::format("the state '{}' of {} plays '{}', which is none of the clips", name,
                                            controller.Key(), clip->AsText()));
            }
            clips.insert(clip->AsText());
            // A clip without events has no entry in `events_`, which is no fault in itself.
            if (events != events_.end()) heard.insert(events->second.begin(), events->second.end());
        }
        if (!clips.contains(NeededClip)) lacks(fmt::format("state that plays the clip '{}'", NeededClip));
        for (std::string_view event : NeededEvents) {
            if (!heard.contains(event)) lacks(fmt::format("clip that raises '{}'", event));
        }
        if (controller.AsText() == "ranged" && !heard.contains(RangedEvent)) {
            lacks(fmt::format("clip that raises '{}'", RangedEvent));
        }
        // `named` finds a state here, because `Knockdown` is among `NeededShortNames`, tested
        // above. Moving this before that test, or taking the name off the list, could dereference
        // the end of the map.
        const Setting* knockdownClip = named(KnockdownState)->second->Find("clip");
        const auto knockdownEvents = knockdownClip ? events_.find(knockdownClip->AsText()) : events_.end();
        if (knockdownEvents == events_.end() || !knockdownEvents->second.contains(std::string(KnockdownEvent))) {
            lacks(fmt::format("'{}' that raises '{}'", KnockdownState, KnockdownEvent));
        }
    }

    const Setting& recipe_;
    // The controllers' names, by which `IsPick` recognises a choice; empty for a maker with the
    // rig only.
    std::set<std::string, std::less<>> names_;
    std::set<std::string, std::less<>> bones_;
    std::map<std::string, Vec3> rest_;
    std::map<std::string, Pose> poses_;
    // The tables of poses as written, in which `Resolve` looks for a base that is not worked out
    // yet.
    std::vector<const Setting*> poseSources_;
    // The names of the events that each clip raises, by the clip's key; written by `Clip` and read
    // by `Check`.
    std::map<std::string, std::set<std::string>> events_;
};

}  // namespace

std::vector<TabledSource> ComposeControllers(const Setting& recipe) { return ControllerMaker(recipe).MakeAll(); }

// One maker serves all abilities, so they share the rig's poses and those of this recipe.
std::vector<TabledSource> ComposeAbilityControllers(const Setting& recipe, const Setting& rig) {
    recipe.AllowOnly({"rig", "poses", "abilities"});
    ControllerMaker maker(rig, ControllerMaker::RigOnly{});
    // The rig's poses are already there, so these may start from them but may not reuse their
    // names.
    if (const Setting* poses = recipe.Find("poses")) maker.AddPoses(*poses);
    std::vector<TabledSource> sources;
    // Shared by all abilities, as each name becomes a file name. The single clip of an ability
    // takes the ability's name, so it also clashes with a clip of that name listed elsewhere.
    std::set<std::string> clipNames;
    for (const Setting& ability : recipe.Require("abilities").Entries()) {
        ability.AllowOnly({"clip", "clips", "parameters", "states"});
        const Setting* clip = ability.Find("clip");
        const Setting* clips = ability.Find("clips");
        // The two sides are equal when both are given or both are missing, and either case fails.
        if ((clip == nullptr) == (clips == nullptr)) ability.Fail("give either one clip or clips and states");
        const auto add = [&](const Setting& made, const std::string& name) {
            if (!clipNames.insert(name).second) made.Fail("there is already a clip of that name");
            sources.push_back(maker.MakeClip(made, name));
        };
        std::string text = fmt::format("# Made from {}.\n", ability.Place());
        if (clip) {
            // One clip, started by "Shot" and left at its end.
            add(*clip, ability.Key());
            std::string parameters = "Shot: trigger";
            if (const Setting* extra = ability.Find("parameters")) {
                for (const Setting& parameter : extra->Entries()) {
                    parameters += fmt::format(", {}: {}", ToJson(parameter.Key()), ToJson(parameter.AsText()));
                }
            }
            text += fmt::format("parameters: {{{}}}\nstates:\n", parameters);
            // For Hammer this writes `Ready: {transitions: {to: Hammer, when: Shot}}` and `Hammer:
            // {clip: Hammer, next: Ready}`: the state and its clip both have the ability's name,
            // and the end of the clip leads back to waiting.
            text +=
                fmt::format("  Ready: {{transitions: {{to: {0}, when: Shot}}}}\n  {0}: {{clip: {0}, next: Ready}}\n",
                            ability.Key());
        } else {
            for (const Setting& each : clips->Entries()) add(each, each.Key());
            const Setting& states = ability.Require("states");
            for (const Setting& state : states.Entries()) {
                const Setting* played = state.Find("clip");
                // Only a clip given as a plain name can be looked up; a map is passed on as it is.
                if (played && !played->IsMap() && !clips->Find(played->AsText())) {
                    played->Fail("that is none of the ability's clips");
                }
            }
            if (const Setting* parameters = ability.Find("parameters")) {
                text += "parameters: " + WriteInline(*parameters) + "\n";
            }
            text += "states: " + WriteInline(states) + "\n";
        }
        // The engine reads it back, so a fault shows here, at the table's line.
        (void)Setting::Parse(text, ability.Place());
        // The ability's clips were added before, so they precede its controller in the result. The
        // text is moved from here, so the parse has to come first.
        sources.push_back({ability.Key() + ".controller.yaml", std::move(text)});
    }
    return sources;
}

}  // namespace scorvex::content
