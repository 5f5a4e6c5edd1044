#pragma once

#include "client/battle/presentations/signature/signature_behaviour.h"

namespace scorvex {

/// A blade taken into the right hand and thrown; it flies to the victim's neck, and the victim holds it while it plays
/// its reaction.
class GuttingAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    GuttingAbilityBehaviour();

    // Animation events.
    void OnEquipslasher();
    void OnDropslasher();
    void OnToIdleReady();

    void ShowEffects() override;

    /// The blade; set by the template.
    engine::OptionalHandle<engine::Node> slasher_asset;

    bool IsFlying() const { return _isFire; }

    /// How long after the blade's arrival the victim holds it, and when it is itself again.
    static constexpr float HidesBlade = 4;
    static constexpr float VictimRecovers = 5.5f;

protected:
    void OnUpdate() override;
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;

private:
    /// Stands from the start of a use until the blade leaves the hand; its wait ends then, however short the flight.
    Flag notThrown;
    bool _isFire = false;
    float _time = 0;
    engine::Vec3 _startPosition;
    engine::Vec3 _targetPos;

    void Arrive();
    // Timed from the blade's arrival, for the victim and blade of that use: the victim is itself again and the use
    // is over; the blade is gone.
    using Use = std::shared_ptr<ExtractResult<EventTarget>>;
    static void OnGuttingComplete(const engine::Handle<GuttingAbilityBehaviour>& self,
                                  const engine::Handle<ICharacter>& victim, const Use& use);
    static void OnHideSlasher(const engine::Handle<GuttingAbilityBehaviour>& self,
                              const engine::Handle<engine::Node>& blade);
};

/// A club in the right hand and a spin: each target is struck in the frame in which the club faces it, and one that
/// the kick moves lands on its new cell at once.
class RoundKickAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    RoundKickAbilityBehaviour();

    // Animation events.
    void OnShowDubina();
    void OnRoundKikComplete();

    /// The club; set by the template.
    engine::OptionalHandle<engine::Node> dubina;

protected:
    void OnUpdate() override;
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;

private:
    bool _detectHit = false;
    engine::Vec3 forward;

    void Strike(const EventTarget& entry);
};

/// The victim turns to the owner and reels from a bite; the ability's caption goes to the owner.
class CannibalismAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    CannibalismAbilityBehaviour();

    // Animation events.
    void OnBiteStart();
    void OnBiteEnd();
    void OnBiteComplete();

    void ShowEffects() override;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

/// The owner runs to the victim, playing its queued moves, and mauls it; the hit shows as the victim's reaction ends.
class BearAttackAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    BearAttackAbilityBehaviour();

    // Animation events.
    void OnBearAttackStart();
    void OnBearAttackComplete();

    /// How long the victim's reaction lasts before the hit shows.
    static constexpr float Mauling = 5.2f;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

}  // namespace scorvex
