#pragma once

#include <optional>
#include <string>
#include <vector>

#include "client/battle/entities/dynamic_object.h"
#include "engine/animation/tween.h"
#include "engine/world/physics.h"

namespace scorvex {

class BodyHolders;
class CharacterAnimation;
class GameLog;
class RagDoll;

/// A fighter in the battle scene: an animated figure with a weapon in its right hand, a panel over its head and a
/// shadow. It holds and swaps its weapon, reacts to blows and misses, crouches behind low cover, shows its frozen and
/// stunned states, reloads, walks, counts its actions in a turn and dies, leaving its body on the ground. It decides
/// nothing: the view and the presentations tell it what the battle has decided.
///
/// Its place is its movement's, when it has one.
class Character : public DynamicObjectOf<ICharacter> {
public:
    static const RecordType& Table();

    Character();

    static constexpr float DESTROY_TIME = 3.0f;
    static constexpr engine::Color COLOR_HIT{0.9f, 0, 0, 1};

    /// Set on the template: the box that shots meet, and the one by which the pointer picks the fighter.
    engine::OptionalHandle<engine::BoxCollider> BulletCollider;
    engine::OptionalHandle<engine::BoxCollider> PickCollider;
    /// Extra parts drawn with the fighter: props, attachments.
    std::vector<engine::OptionalHandle<engine::Renderer>> CustomRenderObjects;
    engine::OptionalHandle<engine::Node> fakeShadow;

    // The entity, where a fighter differs.

    bool IsMoving() const override;
    engine::Vec3 orthoPosition() const override;
    void SetOrthoPosition(engine::Vec3 ortho) override;
    SequencePtr Death(engine::Vec3 vAttak, bool useCustomDeathAnim, float destroyTime) override;
    void Die(engine::Vec3 vAttak, bool useCustomDeathAnim, float destroyTime) override;
    engine::Vec3 GetLocalPosition() const override;
    void SetLocalPosition(engine::Vec3 unit, bool first) override;
    void SetPositionOrtho(engine::Vec3 ortho, bool first) override;
    void SetVisible(bool visible) override;
    void UpdateHUD() override;
    SequencePtr UseAbility(const WrapperPtr& e) override;
    void OnActionComplete(IAbilityBehaviour* ability) override;
    engine::Node* TargetAim() const override;

    // The fighter.

    IWeapon* Weapon() const override { return _currentWeapon.Get(); }
    /// Holds it, and plays its controller.
    void SetWeapon(IWeapon* weapon) override;
    engine::Vec3 targetOrthoPosition() const override;
    void SetTargetOrthoPosition(engine::Vec3 ortho) override;
    engine::Vec3 StartSpawnPosition() const override { return startSpawnPosition_; }
    void SetStartSpawnPosition(engine::Vec3 ortho) override { startSpawnPosition_ = ortho; }
    bool IsLockMovement() const override { return isLockMovement_; }
    void SetLockMovement(bool locked) override { isLockMovement_ = locked; }
    bool IsBusy() const override { return isBusy_; }
    void SetBusy(bool busy) override { isBusy_ = busy; }
    void SetEnableBulletCollider(bool enabled) override;
    bool IsFrozen() const override { return _isFrozen; }
    void SetFrozen(bool frozen) override;
    bool IsStanned() const override { return isStanned_; }
    void SetStanned(bool stunned) override { isStanned_ = stunned; }
    bool IsCovered() const override { return _iscovered; }
    void SetCovered(bool covered) override;
    ICharacter* MyTarget() const override { return myTarget_.Get(); }
    void SetMyTarget(ICharacter* target) override { myTarget_ = target; }
    engine::Node* FakeShadow() const override { return fakeShadow.Get(); }
    void SetFakeShadow(engine::Node* shadow) { fakeShadow = shadow; }
    CharacterAnimation* characterAnimation() const override;
    const FigureSnapshot* GhostMesh() const override;
    BodyHolders* holders() const override;
    RagDoll* ragDoll() const;

    void Hit(engine::Vec3 fromOrtho, DamageType damageType, AttackType attackType, std::int32_t damage) override;
    void Dodge(engine::Vec3 fromOrtho, DamageType damageType, AttackType attackType, bool rotateToAttaker) override;
    void CheckCover(bool isRealWorld) override;
    void StopDodge() override { SetEnableBulletCollider(true); }
    void UpdateCoverState() override;
    void StartTurn() override;
    void EndTurn() override;
    void SnapMesh() override;
    void UpdateStatusEffect() override;
    void EquipWeapon() override;
    void CheckReload() override;
    float RotateImmediately(engine::Vec3 fromOrtho) override;
    float RotateImmediately(float angle) override;
    SequencePtr Reload(const AbilityIsUsedEvent& e) override;
    SequencePtr MoveByPath(const std::vector<Point>& path, engine::Vec3 nearEnemyOrthoPos) override;

    // What the presentations ask of the animation.

    bool IsBaseIdle() const override;
    bool IsHitAnimationPlay() const override;
    void RestoreWeaponController(const std::string& startNode, std::int32_t layer) override;
    void SetAbilityController(const engine::AssetRef<engine::AnimationController>& controller) override;
    void SetTrigger(const std::string& name) override;
    void SetInteger(const std::string& name, std::int32_t value) override;
    void PlayFinishingAnimation() override;
    engine::Quat GetAimingRotation(engine::Vec3 targetUnitPos, const engine::Node* aim, const std::string& node,
                                   std::int32_t layer, float normalizedTime) override;
    ActionStatus AimTo(engine::Quat rotation) override;
    void TakeFrozenPose() override;
    void PlayStatusIdle(EffectStatus status) override;

    /// Actions finished in the current turn.
    std::int32_t ActionCount() const { return ac_; }
    void SetActionCount(std::int32_t count);
    std::int32_t TurnCount() const { return turnCount_; }
    /// Starts the reload's animation and icon.
    void Reload();
    /// The animator has left its reload.
    void OnReloadComplete() { _waitReloadComplete = false; }
    /// The hit flash in progress.
    const engine::TweenRun& HitFlash() const { return tweenAnimHitColor; }

    /// "Character playcardId: 3 teamId: Team1 PlaycardTemplateId: Ivan".
    std::string ToString() const;

protected:
    void CreationStep() override;
    void OnFirstFrame() override;

private:
    ICharacterMovement* movement() const;
    void UpdateHitColor(engine::Color color);
    void ChooseReloadIconColor();
    /// The weapon template's melee flag; a fighter without a weapon has nothing to reload either.
    bool HoldsMeleeWeapon() const;
    /// The clean-up after the body has fallen: the fighter's parts go, the body stays.
    void CleanUp();

    GameLog& Log;
    bool isBusy_ = false;
    bool isStanned_ = false;
    bool isLockMovement_ = false;
    engine::Handle<ICharacter> myTarget_;
    engine::Handle<BodyHolders> holders_;
    engine::Handle<CharacterAnimation> characterAnimation_;
    engine::Vec3 startSpawnPosition_;
    engine::Vec3 targetOrthoPosition_;
    std::int32_t ac_ = 0;
    engine::Handle<RagDoll> _ragdoll;
    engine::TweenRun tweenAnimHitColor;
    std::optional<FigureSnapshot> _ghostMesh;
    bool _waitReloadComplete = false;
    engine::Handle<IWeapon> _currentWeapon;
    bool _isFrozen = false;
    bool _iscovered = false;
    std::int32_t turnCount_ = 0;
    bool subscribedToMovement_ = false;
};

/// How much a blow bleeds: the change of hit points against their maximum; the least without a maximum.
float HitIntensity(std::int32_t damage, std::int32_t maxHitPoints);

/// The weapon's ways, or a single hit and the first attack for a fighter without one.
scorvex::DamageType DamageTypeOf(const ICharacter& character);
scorvex::AttackType AttackTypeOf(const ICharacter& character);

}  // namespace scorvex
