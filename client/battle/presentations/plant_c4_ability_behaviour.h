#pragma once

#include "client/battle/presentations/placing_ability_behaviour.h"

namespace scorvex {

/// A fighter puts a C4 charge on a cell.
class PlantC4AbilityBehaviour final : public PlacingAbilityBehaviour {
public:
    static const RecordType& Table();
};

}  // namespace scorvex
