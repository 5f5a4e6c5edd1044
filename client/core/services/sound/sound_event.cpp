/*
 * Maps the names of sound events to asset paths and lists the paths of the whole game. The list is
 * derived from the sound enums, so an event's asset must be named after its enum value.
 */
#include "client/core/services/sound/sound_event.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/text.h"
#include "client/core/services/sound/sound_names.h"
#include "engine/scene/fields.h"

namespace scorvex {

SCORVEX_RECORD(Sound, AudioSourcePrefab, IsLoop, AudioClips)
SCORVEX_RECORD(SoundEvent, Comment, Section, PlayType, Sounds)

namespace {

template <class Event>
void AddSection(std::vector<std::string>& paths, SoundsSection section) {
    std::vector<std::string> names;
    for (const Event event : EnumValues<Event>()) names.push_back(EnumName(event));
    // `DrawMusic` gets no path. It is matched by name because `Event` is a different enum in each
    // instance of this template.
    std::erase(names, EnumName(sound::SoundEventMusic::DrawMusic));
    // Compares in lower case, so "apple" precedes "Zoo", where plain byte order would put the
    // capital first.
    std::ranges::sort(names, {}, [](const std::string& name) { return ToLower(name); });
    for (const std::string& name : names) paths.push_back(SoundEventPath(name, section));
}

}  // namespace

std::string SoundEventPath(std::string_view soundName, SoundsSection section) {
    // Music has its own folder and a suffix: "Menu" gives
    // "Assets/Sounds/Music/MenuSoundEvent.asset". The other sections use a folder named after the
    // section and no suffix.
    if (section == SoundsSection::Music) return fmt::format("Assets/Sounds/Music/{}SoundEvent.asset", soundName);
    return fmt::format("Assets/Sounds/SoundEvents/{}/{}.asset", EnumName(section), soundName);
}

const std::vector<std::string>& AllSoundEventPaths() {
    // Built on the first call and kept, so the returned reference stays valid. A new section needs
    // its own line here, or its events are missing from the list.
    static const std::vector<std::string> all = [] {
        std::vector<std::string> paths;
        AddSection<sound::AmbientEvent>(paths, SoundsSection::Ambient);
        AddSection<sound::SoundEventAnimation>(paths, SoundsSection::Animations);
        AddSection<sound::SurfaceType>(paths, SoundsSection::Hits);
        AddSection<sound::SoundEventMusic>(paths, SoundsSection::Music);
        AddSection<sound::SoundEventSpeech>(paths, SoundsSection::Speech);
        AddSection<sound::SoundEventUi>(paths, SoundsSection::UI);
        AddSection<sound::SoundEventWeaponShot>(paths, SoundsSection::WeaponShoot);
        return paths;
    }();
    return all;
}

}  // namespace scorvex
