#pragma once

#include "client/battle/presentations/placing_ability_behaviour.h"

namespace scorvex {

/// A fighter puts a personnel mine on a cell.
class MineAbilityBehaviour final : public PlacingAbilityBehaviour {
public:
    static const RecordType& Table();
};

}  // namespace scorvex
