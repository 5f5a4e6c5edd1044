#pragma once

#include <string>

#include "base/text.h"
#include "shared/data/model/document.h"

// Records that name the client's assets. The game data holds names and paths only. Those that are lookup keys are
// `Text`, because an absent key is left out of its index and an empty one is not.

namespace scorvex {

struct Icon;

/// A playcard's battle figure.
struct PlaycardPrefab final : Document {
    std::string Id;
    Text Name;
    Text FullPath;
};

/// The scene object of a weapon.
struct WeaponPrefab final : Document {
    std::string Id;
    Text Name;
    Text FullPath;
};

/// The scene object that presents an ability.
struct AbilityPrefab final : Document {
    std::string Id;
    Text Name;
    Text FullPath;
};

/// The scene object of placed stuff.
struct StuffPrefab final : Document {
    std::string Id;
    Text Name;
    Text FullPath;
};

/// The effect that a skin set lays over big and middle-size cards.
struct PlaycardSkinEffectPrefab final : Document {
    std::string Id;
    Text Name;
    Text BigPath;
    Text MediumPath;
};

/// The icon of an ability.
struct AbilityIconSet final : Document {
    std::string Id;  ///< Also the name of the picture that the battle screens show.
    Embedded<Icon> Big;
};

/// The sound of using an ability. Like every sound event, it is played by its id.
struct AnimationSoundEvent final : Document {
    std::string Id;
    Text Name;
};

/// The ambient sound of a location.
struct SoundEventAmbient final : Document {
    std::string Id;
    Text Name;
};

/// A further sound of an ability.
struct SoundEventAnimation final : Document {
    std::string Id;
    Text Name;
};

/// The sound of a weapon's shot.
struct SoundEventWeaponShot final : Document {
    std::string Id;
    Text Name;
};

}  // namespace scorvex
