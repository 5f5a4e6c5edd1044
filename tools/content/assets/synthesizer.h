#pragma once

#include "engine/sound/sound_clip.h"
#include "engine/templates/setting.h"

namespace scorvex::content {

/// Makes the sound that a recipe describes; `docs/engine.md` has the form. The same recipe gives the same samples.
engine::SoundClip Synthesize(const engine::Setting& recipe);

}  // namespace scorvex::content
