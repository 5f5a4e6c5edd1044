#pragma once

#include "client/battle/presentations/signature/signature_behaviour.h"

namespace scorvex {

/// A flight of birds where the owner stands while it plays its animation; once it is over the targets light up in
/// green and the birds go.
class BirdsofFlyAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    BirdsofFlyAbilityBehaviour();

    // Animation events. The end releases the wait whenever it comes; the next use sets its own.
    void OnFlyComplete();

    /// The flight, set by the template.
    engine::OptionalHandle<engine::Node> stuff;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

/// A leap that lands with a shock: a landing effect at the owner, a shake of the camera, and the targets in green
/// while the rest of the animation plays out. The animation calls land, complete.
class LeapAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    LeapAbilityBehaviour();

    void Initialize(const Shared<Ability>& ability, AbilityType type) override;

    // Animation events. The end releases the wait whenever it comes; the next use sets its own.
    void OnLeapLand();
    void OnLeapComplete();

    /// The landing effect, set by the template; it clears by itself.
    engine::OptionalHandle<engine::Node> particlesEffect;

    static constexpr float ShakeSeconds = 0.2f;
    static constexpr float ShakeAmount = 0.31f;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;

private:
    /// Stands from the start of a use until its landing.
    Flag waitJump;
};

}  // namespace scorvex
