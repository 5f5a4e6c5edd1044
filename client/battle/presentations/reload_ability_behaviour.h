#pragma once

#include "client/battle/presentations/base_ability_behaviour.h"

namespace scorvex {

/// A reload: the fighter leaves cover, stands in its base idle, shows the ability's green caption and plays its own
/// reload. It is not an active use, so `Cancel` and the animations' events pass it by.
class ReloadAbilityBehaviour : public BaseAbilityBehaviour {
public:
    static const RecordType& Table();

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

/// A defensive stance, shown as a reload is.
class DefensiveAbilityBehaviour final : public ReloadAbilityBehaviour {
public:
    static const RecordType& Table();
};

/// Abilities that play the default presentation under a presentation of their own.
class JetpackAbilityBehaviour final : public BaseAbilityBehaviour {
public:
    static const RecordType& Table();
};

class AdditionalStepAbilityBehaviour final : public BaseAbilityBehaviour {
public:
    static const RecordType& Table();
};

/// Marks the scene object of a jetpack.
class Jetpack final : public engine::Component {
public:
    static const RecordType& Table();
};

}  // namespace scorvex
