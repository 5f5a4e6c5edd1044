#pragma once

#include <cstdint>

#include "shared/world/entity_names.h"
#include "shared/world/game_time.h"
#include "shared/world/helper_base.h"
#include "shared/world/store/entity_list.h"
#include "shared/world/strategy/strategy_components.h"

namespace scorvex {

/// What the helpers of a player's world share.
class StrategyHelperBase : public HelperBase {
public:
    using HelperBase::HelperBase;

protected:
    /// The world's clock, also when a command asks.
    const GameTime& Time() const { return Services().Get<GameTime>(); }
    std::int64_t Now() const { return Time().Ticks(); }
};

}  // namespace scorvex
