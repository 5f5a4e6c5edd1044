#pragma once

#include "client/net/logging/game_log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"

namespace scorvex {

class PlaycardData;

/// The playcard's active ability in the block that holds `icon`: its name, description and big icon, or no block for a
/// playcard without one. An ability without an icon is logged, and the rest is drawn.
void ShowActiveAbility(const PlaycardData& card, engine::Image& icon, engine::Label& name, engine::Label& description,
                       GameLog& log);

}  // namespace scorvex
