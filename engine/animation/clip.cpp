/*
 * Turns a clip's settings into tracks and events that are in order of time. Read takes the clip's
 * ease, walks the entries down to tracks and their keys, then reads the events and settles the
 * length last, because that needs the latest key and event. Time comes from an entry's key, not
 * its value. An unfit entry ends the reading through Fail.
 */
#include "engine/animation/clip.h"

#include <algorithm>

namespace scorvex::engine {

Ease ReadEase(const Setting& holder, Ease fallback) {
    const Setting* name = holder.Find("ease");
    if (!name) return fallback;
    const std::optional<Ease> ease = FindEase(name->AsText());
    // Fail does not return, so the dereference below is reached only with an ease found.
    if (!ease) name->Fail("there is no ease '" + name->AsText() + "'");
    return *ease;
}

namespace {

float ReadTime(const Setting& entry) {
    if (entry.KeyAsFloat() < 0) entry.Fail("a time cannot be negative");
    return entry.KeyAsFloat();
}

std::vector<AnimationClip::Key> ReadKeys(const Setting& track, Ease clipEase) {
    // A bare value is a track with one key at time 0, which gives the clip no length of its own.
    if (!track.IsMap()) return {{0, track}};

    // The nearest ease wins: a key's own, then the track's, then the clip's.
    const Ease trackEase = ReadEase(track, clipEase);
    std::vector<AnimationClip::Key> keys;
    for (const Setting& entry : track.Entries()) {
        if (entry.Key() == "ease") continue;
        if (entry.IsMap()) {
            entry.AllowOnly({"value", "ease"});
            keys.push_back({ReadTime(entry), entry.Require("value"), ReadEase(entry, trackEase)});
        } else {
            keys.push_back({ReadTime(entry), entry, trackEase});
        }
    }
    if (keys.empty()) track.Fail("the track has no keys");
    // Keys may be written in any order. Those with equal times keep their written order, and Read
    // relies on the last key being the latest.
    std::ranges::stable_sort(keys, {}, &AnimationClip::Key::Time);
    return keys;
}

/// Reads the track, or the node with its tracks, that `entry` is.
void ReadTracks(AnimationClip& clip, const Setting& entry, const std::string& path, Ease ease) {
    // A leading slash marks a node, and its key is added to the path. "/Arm" holding "/Hand"
    // holding "rotation" gives target "Arm/Hand" and property "rotation"; without a node around it
    // the target is ".".
    if (!entry.Key().starts_with('/')) {
        clip.Tracks.push_back(
            {entry.WithText(path.empty() ? "." : path.substr(1)), entry.Key(), ReadKeys(entry, ease)});
        return;
    }
    for (const Setting& inner : entry.Entries()) ReadTracks(clip, inner, path + entry.Key(), ease);
}

/// An event is written as its name, and its argument after a blank.
void ReadEvents(AnimationClip& clip, const Setting& entry) {
    // The time stands on the entry, so the items of a list all become events at that one time.
    // "Step left foot" splits at the first blank only, into "Step" and "left foot".
    for (const Setting& event : entry.IsList() ? entry.Items() : std::vector{entry}) {
        const std::string& text = event.AsText();
        const std::size_t blank = text.find(' ');
        clip.Events.push_back(
            {ReadTime(entry), text.substr(0, blank), blank == std::string::npos ? "" : text.substr(blank + 1)});
    }
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::Read(const Setting& setting, std::string_view key) {
    auto clip = std::make_shared<AnimationClip>();
    clip->Origin = key;
    clip->Loops = setting.BoolOr("loop", false);

    const Ease ease = ReadEase(setting, Ease::Linear);
    for (const Setting& entry : setting.Entries()) {
        const std::string& name = entry.Key();
        if (name != "length" && name != "loop" && name != "ease" && name != "events")
            ReadTracks(*clip, entry, "", ease);
    }
    for (const Setting& entry : setting.EntriesOf("events")) ReadEvents(*clip, entry);
    std::ranges::stable_sort(clip->Events, {}, &Event::Time);

    float last = clip->Events.empty() ? 0 : clip->Events.back().Time;
    for (const Track& track : clip->Tracks) last = std::max(last, track.Keys.back().Time);
    clip->Length = setting.FloatOr("length", last);
    // The fallback for the length is `last` itself, so only a written length can be too short and
    // Require finds it.
    if (clip->Length < last) setting.Require("length").Fail("the clip ends before its last key or event");
    // A single key at time 0 is fine in a clip that plays once, but a loop needs some time to go
    // round in.
    if (clip->Loops && clip->Length < 0.001f) setting.Require("loop").Fail("a looping clip needs a length");
    return clip;
}

}  // namespace scorvex::engine
