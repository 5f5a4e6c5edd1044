#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "client/battle/entities/contracts.h"
#include "engine/animation/animator.h"
#include "engine/world/particles.h"
#include "engine/world/renderer.h"

namespace scorvex {

class GameLog;
class TileMath;

/// The weapon in a fighter's right hand: it turns the owner to the target, starts the owner's attack animation and
/// passes on the moments of that animation (before the blow, the blow, the end of the animation, the end of the
/// attack) to whoever started the attack. It decides nothing of the battle.
///
/// The moments come as named events of the owner's animator, each calling the operation of the same name. The three
/// one-shot callbacks are set by the caller before it plays `Use`, and each is forgotten once it has run.
class AbstractWeapon : public IWeapon {
public:
    static const RecordType& Table();

    // Set on the weapon's template.
    engine::AssetRef<engine::AnimationController> _controller;
    engine::Vec3 _pivotOffset;
    engine::Vec3 _pivotRotation;
    scorvex::DamageType _damageType = DamageType::SingleHit;
    engine::OptionalHandle<engine::Renderer> render;
    std::string attackAimNode = "Base Layer.Idles.Weapon.Shot.AIM";
    std::int32_t attackLayer = 0;
    std::string idleNode = "Base Layer.Idles.Idle";
    std::int32_t idleLayer = 0;
    std::int32_t countAttack = 5;

    engine::AssetRef<engine::AnimationController> Controller() const override { return _controller; }
    engine::Vec3 PivotOffset() const override { return _pivotOffset; }
    engine::Vec3 PivotRotation() const override { return _pivotRotation; }
    scorvex::DamageType DamageType() const override { return _damageType; }
    ICharacter* Owner() const { return owner_.Get(); }
    void SetOwner(ICharacter* owner) override { owner_ = owner; }
    engine::Node* Aim() const override { return &GetNode(); }
    const std::string& WeponTemplateId() const override { return weponTemplateId_; }
    void SetWeponTemplateId(const std::string& id) override { weponTemplateId_ = id; }
    const std::string& AttackAimNode() const override { return attackAimNode; }
    std::int32_t AttackLayer() const override { return attackLayer; }
    const std::string& IdleNode() const override { return idleNode; }
    std::int32_t IdleLayer() const override { return idleLayer; }

    void SetDoAtTheMomentOfAttack(std::function<void()> callback) override {
        doAtTheMomentOfAttack = std::move(callback);
    }
    void SetDoBeforeAttack(std::function<void()> callback) override { doBeforeAttack = std::move(callback); }
    void SetDoAfterAttack(std::function<void()> callback) override { doAfterAttack = std::move(callback); }

    /// The moments of the owner's attack animation.
    virtual void ShotComplete() = 0;
    virtual void OnShotAnimationPrepare();
    virtual void OnShotAnimationStart() { StartAttack(); }
    virtual void OnShotAnimationEnd() { EndAttack(); }
    virtual void OnShotComplete();
    virtual void OnEquip();
    virtual void OnHideWeapon();
    virtual void OnShowWeapon();
    virtual void OnShellEjection() = 0;

    void Enable(bool enabled) override { GetNode().SetActive(enabled); }
    bool Visible() const { return _isVisible; }
    void SetVisible(bool visible) override;
    scorvex::AttackType AttackType() const override { return static_cast<scorvex::AttackType>(_randomAttack); }
    /// Draws the attack variant, from 0 up to but excluding `countAttack`.
    void GenerateRandomAttack();

protected:
    void OnFirstFrame() override;
    /// Runs the one-shot callback at the moment of the blow, forgets it, and tells who listens of the shot.
    void OnShotCallbackHandler();
    /// The owner's cells.
    const TileMath& Tiles() const;
    CharacterAnimation* OwnerAnimation() const;

    std::function<void()> doAtTheMomentOfAttack;
    std::function<void()> doBeforeAttack;
    std::function<void()> doAfterAttack;
    bool _waitAttackAnimationEnd = false;
    std::int32_t _randomAttack = 0;

private:
    bool _isVisible = true;
    engine::Handle<ICharacter> owner_;
    std::string weponTemplateId_;
};

/// A blade, a bat or the fists: the owner turns to the target in steps of 45 degrees and strikes.
class MeleeWeapon : public AbstractWeapon {
public:
    static const RecordType& Table();

    SequencePtr Use(engine::Vec3 targetUnitPos) override;
    void StartAttack() override { OnShotCallbackHandler(); }
    void EndAttack() override { _waitAttackAnimationEnd = false; }
    void ShotComplete() override {}
    void OnShellEjection() override {}
    /// A melee weapon shows no shot.
    void VisualizeShot() override;
    /// Nor throws out a shell.
    void Ejection();
};

/// A melee weapon whose kill ends in the owner's finishing blow.
class CrushingWeapon : public MeleeWeapon {
public:
    static const RecordType& Table();

    bool IsCrushing() const override { return true; }
};

/// An unarmed fighter's fists.
class NoWeapon : public MeleeWeapon {
public:
    static const RecordType& Table();
};

/// The flash at a gun's muzzle: one per weapon, moved to the muzzle for each shot.
class MuzzleWeapon : public engine::Component {
public:
    static const RecordType& Table();

    engine::OptionalHandle<engine::Animator> animator;
    engine::OptionalHandle<engine::ParticleSystem> particles;
    engine::OptionalHandle<engine::ParticleSystem> subParticles;

    /// One flash: each shot picks the next of the three drawings.
    void Initialize();
    void Stop();
    std::int32_t ShotCount() const { return _minx; }

private:
    std::int32_t _minx = 0;
};

/// Keeps a flash's sprite turned to the battle camera, about the vertical only.
class Muzzle : public engine::Component {
public:
    static const RecordType& Table();

    engine::OptionalHandle<engine::Node> mCamera;

protected:
    void OnFirstFrame() override;
    void OnLateUpdate() override;
};

/// A tracer: a streak from the muzzle that ends where the shot's ray hit.
class Trail : public engine::Component {
public:
    static const RecordType& Table();

    engine::OptionalHandle<engine::ParticleSystem> bullet;

    void SetDistance(float distance);
    float Distance() const { return distance_; }

private:
    float distance_ = 0;
};

/// A firearm or a crossbow: the owner turns, aims its upper body at the target and shoots; each shot shows the
/// muzzle flash and a tracer, and the animation may throw out a spent shell.
class RangeWeapon : public AbstractWeapon {
public:
    static const RecordType& Table();

    RangeWeapon();

    bool IsRanged() const override { return true; }

    static constexpr float TracerMissDistance = 20;
    static constexpr float TracerRayLength = 1000;

    // Set on the weapon's template.
    engine::OptionalHandle<engine::Node> muzzleHolder;
    engine::OptionalHandle<engine::Node> shellHolder;
    engine::OptionalHandle<MuzzleWeapon> muzzlePref;
    engine::OptionalHandle<engine::Node> shellPref;
    engine::OptionalHandle<engine::Node> Trail;

    engine::Node* Aim() const override { return muzzleHolder.Get(); }
    SequencePtr Use(engine::Vec3 targetUnitPos) override;
    void StartAttack() override;
    void EndAttack() override { _waitAttackAnimationEnd = false; }
    void ShotComplete() override {}
    void OnShellEjection() override { Ejection(); }
    void VisualizeShot() override;
    /// Throws out a spent shell at the shell holder.
    void Ejection();
    /// A tracer from the pool of `templateNode`, as long as the ray from the muzzle goes; none without one.
    scorvex::Trail* AddTrace(const engine::Node& templateNode, const engine::Node& holder);

    MuzzleWeapon* muzzle() const { return muzzle_.Get(); }

protected:
    void OnCreated() override;
    /// Waits out a hit reaction, then draws the variant.
    bool WaitForHitReaction() const;
    /// The shot's end: the wait for its animation, the aim lowered, the torso turned back and let go.
    void AddShotEnd(SequenceOfAction& sequence);

    GameLog& Log;

private:
    engine::Handle<MuzzleWeapon> muzzle_;
};

/// A crossbow always turns and aims forwards.
class Crossbow : public RangeWeapon {
public:
    static const RecordType& Table();
};

/// The guns that shoot to the side and backwards: a target straight to the side or behind is shot at without
/// turning the body, unless the owner shoots only forwards. The end of the shot also ends the wait.
class SideShootingWeapon : public RangeWeapon {
public:
    SequencePtr Use(engine::Vec3 targetUnitPos) override;
    void ShotComplete() override { _waitAttackAnimationEnd = false; }
};

class Pistol : public SideShootingWeapon {
public:
    static const RecordType& Table();
};

class Shotgun : public SideShootingWeapon {
public:
    static const RecordType& Table();
};

class MachineGun : public SideShootingWeapon {
public:
    static const RecordType& Table();
};

}  // namespace scorvex
