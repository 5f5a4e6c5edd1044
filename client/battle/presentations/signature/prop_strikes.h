#pragma once

#include "client/battle/presentations/signature/signature_behaviour.h"

namespace scorvex {

/// A poisoned dish held out to the main target, who turns to it; the entries show their poisoning when the animation
/// signals the hit. When any entry was missed, the owner's ordinary weapon attack plays instead.
class SeverePoisoningAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    SeverePoisoningAbilityBehaviour();

    // Animation events.
    void OnSeverePoisoningHit();
    void OnSeverePoisoningComplete();

    /// The dish, set by the template.
    engine::OptionalHandle<engine::Node> weapon_asset;

    /// How long after a harmless poisoning its closing sound plays.
    static constexpr float EndSoundAfter = 8;

    /// The poisoning of every entry, without their deaths, which the animation's end starts.
    void ShowEffects() override;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

/// A tray taken in the left hand and thrown: it flies straight to a point a unit above the main target, and the
/// entries show their hits when it arrives.
class DinnerAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    DinnerAbilityBehaviour();

    // Animation events.
    void OnEquipSalver();
    void OnDropSlaver();
    void OnDinnerComplete();

    /// The tray, set by the template.
    engine::OptionalHandle<engine::Node> salver_asset;

    bool IsFlying() const { return _isFire; }

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
    void OnUpdate() override;

private:
    bool _isFire = false;
    float _time = 0;
    engine::Vec3 _startPosition;
    engine::Vec3 _targetPos;
    float _speed = 6;
    /// Stands until the tray leaves the hand. The flight itself may start and end within one long frame, so the
    /// sequence waits on this, not on `_isFire`.
    Flag _waitThrow;
};

}  // namespace scorvex
