#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/enums.h"
#include "engine/sound/sound_source.h"

namespace scorvex {

/// Each section has its own pool of sources, and its own folder of events.
enum class SoundsSection { UI, Music, Speech, Ambient, Hits, Animations, WeaponShoot };
SCORVEX_ENUM(SoundsSection, UI, Music, Speech, Ambient, Hits, Animations, WeaponShoot)

/// How the sounds of an event combine, when it has several.
enum class SoundPlayType {
    None,  ///< The first is the male voice and the second the female one.
    Sequentially,
    Parallel,
};
SCORVEX_ENUM(SoundPlayType, None, Sequentially, Parallel)

using SoundClipRef = engine::AssetRef<engine::SoundClip>;

struct Sound {
    /// Every source that plays this sound is a copy of it.
    engine::Handle<engine::SoundSource> AudioSourcePrefab;
    bool IsLoop = false;
    /// Each play draws one of them.
    std::vector<SoundClipRef> AudioClips;

    static const RecordType& Table();
};

/// One named sound of the game.
struct SoundEvent final : engine::Asset {
    static constexpr std::string_view Extension = ".asset";

    std::string Comment;
    SoundsSection Section = SoundsSection::UI;
    SoundPlayType PlayType = SoundPlayType::None;
    std::vector<Sound> Sounds;

    static const RecordType& Table();
};

/// Where the asset of an event lies.
std::string SoundEventPath(std::string_view soundName, SoundsSection section);
/// The paths of all the game's events, by section and then by name.
const std::vector<std::string>& AllSoundEventPaths();

}  // namespace scorvex
