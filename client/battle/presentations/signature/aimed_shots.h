#pragma once

#include "client/battle/presentations/signature/signature_behaviour.h"

namespace scorvex {

/// A silencer fitted to the fighter's own gun, an aimed shot, and a hit target that reels for 7.1 s without its
/// weapon.
class CuttingWingsAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    CuttingWingsAbilityBehaviour();

    // Animation events.
    void OnAddSilencer();
    void OnRedyShot();
    void OnFireCuttingWings();
    /// The shot of this animation makes no sound.
    void PlayShotSound() {}
    void OnShotComplete();
    void OnCuttingWingsComplete();

    void ShowEffects() override;

    /// The silencer, set by the template.
    engine::OptionalHandle<engine::Node> silencer_asset;

    static constexpr float TargetReels = 7.1f;
    static constexpr float AimPose = 0.5102639f;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;

private:
    Flag _waitShot;
    Flag _waitShotComplete;
};

/// A revolver in the right hand: the fighter first shoots itself, then aims at the target and shoots it. The rules
/// have already chosen which of the two loses its hit points.
class RussianRouletteAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    RussianRouletteAbilityBehaviour();

    // Animation events.
    void OnEquipWeaponRR();
    void OnShotSelfRR();
    void OnPrepareShotTarget();
    void OnShotTargetRR();
    void OnRRComplete();

    /// The revolver, set by the template; a gun with its muzzle.
    engine::OptionalHandle<engine::Node> weapon;

    static constexpr float AimPose = 0.54f;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;

private:
    Flag _waitShotTarget;
    Flag _waitShotComplete;
};

}  // namespace scorvex
