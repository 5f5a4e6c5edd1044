#pragma once

#include "client/battle/presentations/base_ability_behaviour.h"

namespace scorvex {

/// An ability that is played without any presentation, its follow-up events left where they are.
class CarDestructionBarrelToHPAbilityBehaviour final : public BaseAbilityBehaviour {
public:
    static const RecordType& Table();

    SequencePtr Use(const WrapperPtr&) override { return std::make_shared<SequenceOfAction>(); }
};

}  // namespace scorvex
