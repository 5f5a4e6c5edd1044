#pragma once

#include "client/battle/presentations/base_ability_behaviour.h"

namespace scorvex {

/// A trap catching whoever stepped on it: each one caught shows its damage, the light and its effects, and its death
/// starts. The trap's snap and its removal are the trap's own death.
class TrapActivationAbility final : public BaseAbilityBehaviour {
public:
    static const RecordType& Table();

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

}  // namespace scorvex
