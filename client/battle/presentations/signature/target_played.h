#pragma once

#include "client/battle/presentations/signature/signature_behaviour.h"

namespace scorvex {

/// The owner lights up in green; the target plays the ability's animation over a prop at its feet, and the target's
/// own animation events show the hits.
class AllyEmpowerAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    AllyEmpowerAbilityBehaviour();

    // Animation events, the target's.
    void OnEmpowerShow();
    void OnEmpowerComplete();

    /// The prop at the target, set by the template.
    engine::OptionalHandle<engine::Node> stuff;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

/// Owner and target face each other with a light at the owner; at the owner's signal the target plays its animation
/// for 5.2 s with a light of its own.
class GodsBlessingAbilitiBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    GodsBlessingAbilitiBehaviour();

    // Animation events.
    void OnGodAbilityStart();
    void OnGodAbilityEnd() {}
    void OnGodAbilityComplete();

    void ShowEffects() override;

    /// Set by the template; each may be none, and removes itself.
    engine::OptionalHandle<engine::Node> selfEffect;
    engine::OptionalHandle<engine::Node> targetEffect;

    static constexpr float TargetPlays = 5.2f;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;

private:
    engine::Handle<engine::Node> tmpSelfEffect;
    engine::Handle<engine::Node> tmpTargetEffect;
};

/// The owner attacks; at its signal the target turns to it and plays its animation for 5.5 s while the hits show in
/// red.
class BloodLotusAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    BloodLotusAbilityBehaviour();

    // Animation events.
    void OnEyeStart();
    void OnIdleRaedyBL();
    /// The end of the target's animation, on a timer.
    void OnEyeComplete();

    void ShowEffects() override;

    static constexpr float TargetPlays = 5.5f;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

}  // namespace scorvex
