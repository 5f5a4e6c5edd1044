#pragma once

#include "client/battle/presentations/signature/signature_behaviour.h"

namespace scorvex {

class Explosion;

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

/// A bomb taken in the right hand: at the detonation an explosion goes off where the owner stands, and every entry
/// shows an explosion hit.
class LastSufferingAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    LastSufferingAbilityBehaviour();

    /// Also readies the explosion's pool, and warms the explosion up once.
    void Initialize(const Shared<Ability>& ability, AbilityType type) override;

    // Animation events.
    void onEquipBomb();
    void OnExplodeLastSuffering();

    /// Set by the template.
    engine::OptionalHandle<engine::Node> bomb_asset;
    engine::OptionalHandle<Explosion> explosion;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

/// A box dropped where the owner stands (another for a figure of another build); the entries show their hits when
/// the animation signals that it has landed.
class BlackmarketscoreAbilityBahaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    BlackmarketscoreAbilityBahaviour();

    // Animation events.
    void onDroppedBox();

    /// Set by the template.
    engine::OptionalHandle<engine::Node> ammobox_asset;
    engine::OptionalHandle<engine::Node> elf_ammobox_asset;

    void ShowEffects() override;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

}  // namespace scorvex
