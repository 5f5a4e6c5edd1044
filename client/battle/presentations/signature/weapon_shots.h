#pragma once

#include "client/battle/entities/explosions.h"
#include "client/battle/presentations/signature/signature_behaviour.h"

namespace scorvex {

/// What the shots of the fighter's own gun share: the weapon's ordinary attack on the target's chest, with the
/// ability's look hung on the moments before the shot and of the shot.
class WeaponShotAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

protected:
    /// The opening, the camera on the target, the two moments set on the weapon and its attack; false without a
    /// living target.
    bool OpenWeaponShot(const WrapperPtr& evt, bool labelOnlyInAGame, std::function<void()> atTheShot);
    /// The target's chest under the battle view; its cell without one.
    engine::Vec3 AimPosition() const;
    /// The first gathered entry of the main target, or none.
    const EventTarget* MainEntry() const;
    /// A shot's hit as the weapon shows it: its text, then its numbers and what changed.
    void ShowShotHit(const EventTarget& t, DamageType damageType, AttackType attackType, bool effectsToo);
};

/// The weapon's shot shows its full hit on the target; a shot that kills goes on with a light at the shooter and
/// over the whole screen, and only then do the others that the blessed bullet touched show their hits.
class HolyBulletAbilityBehaviour : public WeaponShotAbilityBehaviour {
public:
    static const RecordType& Table();

    HolyBulletAbilityBehaviour();

    // Animation events.
    void OnShowLightFX();
    void OnShowLightFull();
    void OnHolyBulletComplete();

    /// Set by the template: the small light where the shooter stands, and the light that fills the screen.
    engine::OptionalHandle<engine::Node> lightFX_asset;
    engine::OptionalHandle<engine::Node> lightFull_asset;

    static constexpr float SmallLightOutlives = 0.1f;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;

private:
    engine::Handle<engine::Node> tmpLigtFx;
};

/// At the weapon's shot an explosion goes off on the target's cell, and every entity it touched shows the blast.
class DetonatingBulletAbilityBehaviour : public WeaponShotAbilityBehaviour {
public:
    static const RecordType& Table();

    void Initialize(const Shared<Ability>& ability, AbilityType type) override;

    /// Set by the template; its copies live in a pool of its name.
    engine::OptionalHandle<scorvex::Explosion> explosion;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

}  // namespace scorvex
