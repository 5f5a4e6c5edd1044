#pragma once

#include "client/battle/presentations/placing_ability_behaviour.h"

namespace scorvex {

/// A fighter puts a spring trap on a cell.
class TrapAbilityBehaviour final : public PlacingAbilityBehaviour {
public:
    static const RecordType& Table();
};

}  // namespace scorvex
