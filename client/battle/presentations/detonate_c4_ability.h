#pragma once

#include "client/battle/presentations/base_ability_behaviour.h"

namespace scorvex {

/// Setting off the user's charges shows nothing of its own: each charge's death brings its blast. It only ends the
/// user's action.
class DetonateC4Ability final : public BaseAbilityBehaviour {
public:
    static const RecordType& Table();

    SequencePtr Use(const WrapperPtr& evt) override;
};

}  // namespace scorvex
