#pragma once

#include "client/battle/presentations/signature/signature_behaviour.h"

namespace scorvex {

class TileMath;

/// A copy of the held gun drawn in the left hand, and both guns fired at the target in turn, each shot taking a third
/// of the hit points off.
class AtGunpointAbilityBehaviuor : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    AtGunpointAbilityBehaviuor();

    // Animation events.
    void OnEquipAtGunpoint();
    void OnStartShotAtGunpoint();
    void OnShotRightAtGunpoint();
    void OnShotLeftAtGunpoint();
    void OnCompleteAtGunpoint();

    /// The hit of one shot on the main target.
    void Damage();

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;

private:
    /// The shots of this use that have hit so far. The first shows what happens to the target only once (its armour,
    /// effects, changes and death); the third shows what is left of the hit points, so that the three add up.
    int shotsShown_ = 0;
};

/// The held gun fires for 4 s; the hits show at the first shot, and the fighter then squares up to the target in a
/// step of 45 degrees.
class WrathOfTheCartelAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    WrathOfTheCartelAbilityBehaviour();

    // Animation events.
    void OnShotWrath();
    void OnWrathOfTheCartelComplete();

    /// Shows the hits once a use: afterwards the use has nothing gathered.
    void ShowEffects() override;

    static constexpr float Fires = 4.0f;

    /// The turn, in degrees about the vertical, that faces from one cell toward another in a step of 45 degrees.
    static float SquaredUp(const TileMath& tiles, engine::Vec3 fromOrtho, engine::Vec3 toOrtho);

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

}  // namespace scorvex
