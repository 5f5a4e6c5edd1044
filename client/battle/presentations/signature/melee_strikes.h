#pragma once

#include "client/battle/presentations/signature/signature_behaviour.h"

namespace scorvex {

/// One punch that knocks the target down; the target first turns to face the attacker, and is left without its weapon
/// in hand until it gets up.
class KnockoutPunchAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    KnockoutPunchAbilityBehaviour();

    // Animation events.
    void OnKnockoutPunchgHit();
    void OnKnockoutPunchComplete();

    void ShowEffects() override;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

/// Two blows in a row, the second with a copy of the held weapon in the left hand, each shown on its own: the use's
/// events are gathered one entry per blow, in the order the blows happened.
class DoublePunchAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    DoublePunchAbilityBehaviour();

    // Animation events.
    void OnHitOneDoublePunch();
    void OnHitTwoDoublePunch();
    void OnDoublePunchComplete();

    /// Shows one blow.
    void Visualize(const EventTarget& entry);

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
    std::shared_ptr<ExtractResult<EventTarget>> ExtractAbilityEffects(const WrapperPtr& evt) override;
};

/// The fighter's own weapon attack, with a strike in the face shown at the moment the weapon's blow lands.
class BlindingStrikeAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

}  // namespace scorvex
