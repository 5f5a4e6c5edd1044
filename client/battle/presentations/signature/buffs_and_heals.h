#pragma once

#include "client/battle/presentations/signature/signature_behaviour.h"

namespace scorvex {

/// The owner lights up, then each ally in turn, half a second to a second apart, each with a glow on its cell.
class ArmorUpAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    /// The glow on each ally's cell, set by the template; it fades by itself.
    engine::OptionalHandle<engine::Node> stuff;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

/// Owner and target play a joint animation for 5.2 s, each over a prop of its own, with weapon and panel hidden.
class RozazAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    /// The prop at each of the two, set by the template; it fades by itself.
    engine::OptionalHandle<engine::Node> stuff;

    static constexpr float Plays = 5.2f;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;

private:
    engine::Handle<engine::Node> _tempAbilityStuff2;
};

/// The target lights up and plays its own animation for 3 s; the owner only turns to it.
class AllyBoostAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    static constexpr float Plays = 3.0f;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

/// An injector in the left hand, put into the owner itself or into another fighter.
class InjecionAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    InjecionAbilityBehaviour();

    // Animation events.
    void OnShowPistol();
    void OnApplyMedic();
    void OnMedicComplete();

    /// The injector, set by the template.
    engine::OptionalHandle<engine::Node> stimulator;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

/// What the mass heal and the doughnuts share: a prop at the owner through its animation, and the light and caption
/// of the use's target once the animation has ended.
class PropAtOwnerAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

protected:
    SequencePtr PropAtTheOwner(const WrapperPtr& evt, const engine::OptionalHandle<engine::Node>& prop);
};

/// A glow at the owner through its animation; every one healed lights up, and the owner carries the captions.
class MassHealAbilityBehaviour : public PropAtOwnerAbilityBehaviour {
public:
    static const RecordType& Table();

    MassHealAbilityBehaviour();

    // Animation events.
    void OnMassHealShow();
    void OnMassHealComplete();

    /// The glow at the owner, set by the template.
    engine::OptionalHandle<engine::Node> stuff;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

/// A box of doughnuts at the owner through its animation; the target is lit and captioned at the end. It shows no
/// numbers, effects or changes of its own.
class DefensivePigzbyPositionAbilityBehaviour : public PropAtOwnerAbilityBehaviour {
public:
    static const RecordType& Table();

    DefensivePigzbyPositionAbilityBehaviour();

    // Animation events.
    void OnDefComplete();

    /// The doughnuts, set by the template.
    engine::OptionalHandle<engine::Node> donuts_asset;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

/// A shield of light at the target for 1.1 s; first the owner, then the target lights up.
class ReflectDamageTargetAbilitybehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    /// The shield at the target, set by the template.
    engine::OptionalHandle<engine::Node> stuff;

    static constexpr float Shows = 1.1f;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

}  // namespace scorvex
