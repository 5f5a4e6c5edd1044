#pragma once

#include <string_view>

#include "client/ui/scene/render_texture_camera_helper.h"

namespace scorvex {

struct PlaycardSkinSet;

namespace engine {
class Image;
}

/// Whether a picture or an effect that game data names is a key inside the interface's assets: not empty, relative,
/// and with no part that climbs out.
bool IsUiAssetKey(std::string_view path);

/// Lays the animated effect of a tribe over a playcard's picture: the effect object for the size of `type` (the
/// middle one for cards, the big one for the playcard screens) is drawn into a texture for `receiver`, which shows it
/// in `effect`. A tribe without that effect ends the receiver's subscription and switches `effect` off. `who` names the
/// screen in the log. A receiver without an effect picture ignores the texture.
void ShowSkinEffect(RenderType type, const engine::Owner& receiver, engine::Image* effect, const PlaycardSkinSet* set,
                    std::string_view who);

}  // namespace scorvex
