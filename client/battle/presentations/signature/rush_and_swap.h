#pragma once

#include "client/battle/presentations/signature/signature_behaviour.h"

namespace scorvex {

/// Owner and target change places: the target's walks, then the owner's, each followed by what it set off, then the
/// hits. No animation of its own and no handlers.
class CastlingAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

/// The owner walks to an ally, then both play a joint animation, and the ally lights up in green.
class ElPerroMoveToAllyAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    ElPerroMoveToAllyAbilityBehaviour();

    // Animation events.
    void OnElPerroAbilityComplete();

    /// How long the ally plays its part.
    static constexpr float AllyPlays = 4.0f;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

/// The owner runs at its target and, when the rush succeeds, strikes it with a weapon in each hand. The attack calls
/// equip, attack, unequip, complete.
class SavageRushAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    SavageRushAbilityBehaviour();

    /// Only while a use is under way; takes both weapons out of the hands.
    void Cancel() override;

    // Animation events.
    void OnSlaveRushEquip();
    void OnSlaveRushAttack();
    void OnSlaveRushUnEquip();
    void OnSlaveRushComplete();

    /// The hand weapon, set by the template; a copy goes into each hand.
    engine::OptionalHandle<engine::Node> weapon_asset;

    /// How long the struck target plays its reaction.
    static constexpr float TargetReels = 5.2f;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;

private:
    /// The copy in the left hand; the right hand's is the use's prop.
    engine::Handle<engine::Node> tempWeapon2;

    void DestroyHandWeapons();
};

}  // namespace scorvex
