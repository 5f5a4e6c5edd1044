/*
 * Builds attacks as sequences of steps and turns the named events of the owner's animator into
 * callbacks, flashes, tracers and shells. A call of `Use` starts nothing itself: the steps it
 * returns turn the owner, aim a gun, start the shot animation and then hold while
 * `_waitAttackAnimationEnd` is set. The step that starts the animation raises that flag, and the
 * animation's later events lower it, so sequence and events must belong to the same weapon. Steps
 * run after `Use` has returned, which is why they hold a handle to the weapon and test it again
 * before they use it.
 */
#include "client/battle/entities/weapons.h"

#include <cmath>
#include <memory>

#include "base/failures.h"
#include "client/battle/entities/character_animation.h"
#include "client/battle/entities/dynamic_object.h"
#include "client/battle/grid/tile_math.h"
#include "client/battle/scene/camera_control.h"
#include "client/battle/scene/pool.h"
#include "client/battle/view/tactical_view.h"
#include "client/net/logging/game_log.h"
#include "engine/core/random.h"
#include "engine/scene/fields.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "engine/world/camera.h"
#include "engine/world/physics.h"

namespace scorvex {

using engine::Quat;
using engine::Vec3;

// Pistol, Shotgun and MachineGun name RangeWeapon as their base here although they derive from
// SideShootingWeapon, which declares no `Table` of its own.
SCORVEX_COMPONENT(AbstractWeapon, IWeapon, _controller, _pivotOffset, _pivotRotation, _damageType, render,
                  attackAimNode, attackLayer, idleNode, idleLayer, countAttack)
SCORVEX_COMPONENT(MeleeWeapon, AbstractWeapon)
SCORVEX_COMPONENT(CrushingWeapon, MeleeWeapon)
SCORVEX_COMPONENT(NoWeapon, MeleeWeapon)
SCORVEX_COMPONENT(MuzzleWeapon, engine::Component, animator, particles, subParticles)
SCORVEX_COMPONENT(Muzzle, engine::Component, mCamera)
SCORVEX_COMPONENT(Trail, engine::Component, bullet)
SCORVEX_COMPONENT(RangeWeapon, AbstractWeapon, muzzleHolder, shellHolder, muzzlePref, shellPref, Trail)
SCORVEX_COMPONENT(Crossbow, RangeWeapon)
SCORVEX_COMPONENT(Pistol, RangeWeapon)
SCORVEX_COMPONENT(Shotgun, RangeWeapon)
SCORVEX_COMPONENT(MachineGun, RangeWeapon)

namespace {

/// Runs a one-shot callback, if there is one, and forgets it.
void RunOnce(std::function<void()>& callback) {
    // The slot is emptied before the call, so a callback that sets a new one in the same slot
    // keeps it; emptying afterwards would wipe the new one out. A moved-from function has no
    // defined content, hence the explicit null.
    std::function<void()> run = std::move(callback);
    callback = nullptr;
    if (run) run();
}

/// The nearest hits that a shot's ray looks at: the shooter's own and the first beyond them.
constexpr std::size_t ShotRayHits = 4;

/// The mask of the layers that a shot's ray meets; names that no layer has are left out.
std::uint32_t ShotLayers() {
    std::uint32_t mask = 0;
    for (const char* name : {"World", "Characters", "RaycastGround"}) {
        const int layer = engine::Layers::NameToLayer(name);
        // A negative layer must not reach the shift, which is undefined for negative counts.
        // Layers 0 and 8, for example, give 1 + 256 = 257.
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

}  // namespace

// The common weapon.

const TileMath& AbstractWeapon::Tiles() const { return ViewTiles(Owner() ? Owner()->world() : nullptr); }

// Null without an owner, or when the owner has no animation; the steps test for both at once
// through this.
CharacterAnimation* AbstractWeapon::OwnerAnimation() const { return Owner() ? Owner()->characterAnimation() : nullptr; }

// Subscribes to the animator of the owner known on the first frame. The owner must be set before
// that: `SetOwner` itself adds no listeners.
void AbstractWeapon::OnFirstFrame() {
    if (ICharacter* owner = Owner()) {
        CharacterAnimation* animation = owner->characterAnimation();
        engine::Animator* animator = animation ? animation->animator() : owner->GetComponent<engine::Animator>();
        if (animator) {
            // The pointers name base operations but call virtually, so "OnShotAnimationStart" ends
            // in the `StartAttack` of the concrete weapon.
            const std::pair<const char*, void (AbstractWeapon::*)()> moments[] = {
                {"OnShotAnimationPrepare", &AbstractWeapon::OnShotAnimationPrepare},
                {"OnShotAnimationStart", &AbstractWeapon::OnShotAnimationStart},
                {"OnShotAnimationEnd", &AbstractWeapon::OnShotAnimationEnd},
                {"OnShotComplete", &AbstractWeapon::OnShotComplete},
                {"OnEquip", &AbstractWeapon::OnEquip},
                {"OnHideWeapon", &AbstractWeapon::OnHideWeapon},
                {"OnShowWeapon", &AbstractWeapon::OnShowWeapon},
                {"OnShellEjection", &AbstractWeapon::OnShellEjection},
            };
            for (const auto& [name, operation] : moments) {
                animator->AddListener(name, *this, [this, operation] { (this->*operation)(); });
            }
        }
    }
    // The controller came loaded with the weapon's template, and the owner's animator plays it: there is nothing
    // left to warm.
}

void AbstractWeapon::OnShotAnimationPrepare() { RunOnce(doBeforeAttack); }

// `ShotComplete` goes first: a side-shooting gun lowers its wait flag there, so the flag is
// already down when the caller's callback runs.
void AbstractWeapon::OnShotComplete() {
    ShotComplete();
    RunOnce(doAfterAttack);
}

void AbstractWeapon::OnEquip() {
    if (ICharacter* owner = Owner()) owner->SnapMesh();
}

void AbstractWeapon::OnHideWeapon() {
    Enable(false);
    OnShowHideWeapon.Raise(Owner(), false);
}

void AbstractWeapon::OnShowWeapon() {
    Enable(true);
    // A weapon shown again takes over the owner's visibility, so it stays unseen on a fighter that
    // is hidden. Without an owner it counts as visible.
    SetVisible(Owner() ? Owner()->Visible() : true);
    OnShowHideWeapon.Raise(Owner(), true);
}

void AbstractWeapon::SetVisible(bool visible) {
    // The wish is kept even when there is no renderer to apply it to, so `Visible` answers the
    // same either way.
    _isVisible = visible;
    if (render) render->SetEnabled(visible);
}

// With the default `countAttack` of 5 the variant is 0 to 4. `AttackType` casts it straight to the
// enum, so the count must not go beyond the enum's values.
void AbstractWeapon::GenerateRandomAttack() { _randomAttack = engine::RandomInt(0, countAttack); }

// If the animation raises its start event several times, the callback runs for the first alone,
// while the signal is raised each time.
void AbstractWeapon::OnShotCallbackHandler() {
    RunOnce(doAtTheMomentOfAttack);
    OnShotCallback.Raise(Owner());
}

// Melee.

SequencePtr MeleeWeapon::Use(Vec3 targetUnitPos) {
    auto sequence = std::make_shared<SequenceOfAction>();
    // A handle instead of `this`, since the weapon may be destroyed while the sequence is still
    // playing; the steps then pass without doing anything.
    const engine::Handle<MeleeWeapon> self = this;
    // The variant is drawn when the sequence plays, not when it is built, and before the step that
    // reads `AttackType`.
    sequence->Add([self] {
        if (self) self->GenerateRandomAttack();
        return ActionStatus::Next;
    });
    sequence->Add([self, targetUnitPos] {
        if (!self) return ActionStatus::Next;
        ICharacter* owner = self->Owner();
        self->_waitAttackAnimationEnd = false;
        if (owner) {
            const TileMath& tiles = self->Tiles();
            const float angle =
                tiles.GetSideAngle(owner->orthoPosition(), tiles.UnitToOrtho(targetUnitPos), TileMath::Forward);
            // The blow is turned in steps of 45 degrees; `RangeWeapon::Use` passes the side's
            // angle on without this rounding.
            owner->RotateImmediately(TileMath::SnapNumber(angle, 45));
        }
        return ActionStatus::Next;
    });
    sequence->Add([self] {
        if (!self) return ActionStatus::Next;
        // Raised before the animation starts. Raised after it, the flag could overwrite an end
        // event that came during the call, and the wait below would not finish.
        self->_waitAttackAnimationEnd = true;
        if (CharacterAnimation* animation = self->OwnerAnimation()) animation->PlayShotAnimation(self->AttackType());
        return ActionStatus::Next;
    });
    // Holds the sequence until `EndAttack` lowers the flag. A destroyed weapon also ends the wait,
    // because its handle tests false.
    sequence->Add(SequenceOfAction::While([self] { return self && self->_waitAttackAnimationEnd; }));
    return sequence;
}

// Not reached by the weapon's own events: melee `StartAttack` goes straight to the callback
// handler without showing a shot.
void MeleeWeapon::VisualizeShot() { throw NotImplementedException("Melee weapon won't shoot"); }

// The shell event does not lead here either, as melee weapons override `OnShellEjection` with an
// empty body.
void MeleeWeapon::Ejection() { throw NotImplementedException("Melee weapon don't ejection shell"); }

// The flash, its sprite and the tracer.

void MuzzleWeapon::Initialize() {
    if (animator) {
        // Counted up before use, so the drawings run 1, 2, 0, 1 and so on. Without an animator the
        // count stands still, and `ShotCount` with it.
        ++_minx;
        animator->SetInteger("Random", _minx % 3);
        animator->SetTrigger("Shot");
    }
    if (particles) particles->Play();
    if (subParticles) subParticles->Play();
}

void MuzzleWeapon::Stop() {
    if (animator) animator->ResetTrigger("Shot");
}

void Muzzle::OnFirstFrame() {
    // A camera node set beforehand wins. One that cannot be found on this frame is not looked for
    // again, and the sprite then keeps its rotation.
    if (mCamera) return;
    if (engine::Camera* camera = CameraControl::BattleCameraOrMain()) mCamera = &camera->GetNode();
}

void Muzzle::OnLateUpdate() {
    if (!mCamera) return;
    Vec3 look = mCamera->Position() - GetNode().Position();
    // Dropping the height leaves a turn about the vertical alone. A camera exactly above or below
    // gives a zero vector, which has no direction, so the old rotation stays.
    look.Y = 0;
    if (look.Length() > 0) GetNode().SetRotation(Quat::LookRotation(look));
}

void Trail::SetDistance(float distance) {
    distance_ = distance;
    if (bullet) {
        const float speed = bullet->Speed.X;
        // The particle lives just long enough to fly the distance: 10 units at speed 40 give 0.25
        // seconds. Both ends of the range are equal, so nothing is left to chance. A speed of zero
        // or less is left out because of the division.
        if (speed > 0) bullet->Lifetime = {distance / speed, distance / speed};
    } else {
        // A streak one unit long, drawn along the node's forward axis, is stretched to the distance.
        const Vec3 scale = GetNode().LocalScale();
        // The length is set outright, not multiplied in, so a streak that comes back from the pool
        // does not carry over its last stretch.
        GetNode().SetLocalScale({scale.X, scale.Y, distance});
    }
}

// Guns.

// Its warnings come under the battle view's name.
RangeWeapon::RangeWeapon() : Log(GameLogManager::Default().GetLogger<TacticalViewInstance>(LogGroup::TacticalView)) {}

void RangeWeapon::OnCreated() {
    if (muzzlePref && muzzleHolder) {
        MuzzleWeapon& flash = engine::Instantiate(*muzzlePref);
        // The flash is not made under the holder and so does not follow the barrel;
        // `VisualizeShot` places it again before each shot.
        flash.GetNode().SetPosition(muzzleHolder->Position());
        flash.GetNode().SetRotation(muzzleHolder->Rotation());
        muzzle_ = flash;
    }
    // Shells and tracers come from pools of three, warmed once in a run of the app.
    for (const engine::Node* pooled : {shellPref.Get(), Trail.Get()}) {
        if (!pooled) continue;
        // The pools must exist before the first shot: `AddTrace` and `Ejection` ask for items by
        // the template's name and make no pool themselves.
        Pool::CreatePool(pooled, 3, EmptyActionType::reuse);
        WarmUp::Up(pooled);
    }
}

// Flash and tracer are shown before the callback, so they start from the muzzle as it stands
// before the blow's consequences are run.
void RangeWeapon::StartAttack() {
    VisualizeShot();
    OnShotCallbackHandler();
}

void RangeWeapon::VisualizeShot() {
    if (muzzle_ && muzzleHolder) {
        muzzle_->GetNode().SetPosition(muzzleHolder->Position());
        muzzle_->GetNode().SetRotation(muzzleHolder->Rotation());
        muzzle_->Initialize();
    }
    if (Trail && muzzleHolder) AddTrace(*Trail, *muzzleHolder);
}

scorvex::Trail* RangeWeapon::AddTrace(const engine::Node& templateNode, const engine::Node& holder) {
    // No tracer is shown if the pool gives nothing. The distance is still unknown here and is set
    // below, once the ray has been cast.
    engine::Node* taken = Pool::GetItem(templateNode.Name(), holder.Position(), holder.Rotation(), true);
    if (!taken) return nullptr;
    const engine::Ray ray{holder.Position(), holder.Forward().Normalized()};
    // The muzzle lies within the shooter's own collider, which the shot leaves rather than stops at.
    const engine::Node* shooter = Owner() ? &Owner()->GetNode() : nullptr;
    const auto within = [shooter](const engine::Node* node) {
        // Climbs from the node that was hit to the root. Without a shooter the loop does not run,
        // and no hit counts as the shooter's own.
        for (; node && shooter; node = node->Parent()) {
            if (node == shooter) return true;
        }
        return false;
    };
    float distance = TracerMissDistance;
    // Takes the first hit outside the shooter. With hits at 0.2 on the shooter and 7 on a wall the
    // streak is 7 long; with no foreign hit among those looked at it stays at
    // `TracerMissDistance`, 20.
    for (const auto& hit : engine::physics::RaycastAll(ray, TracerRayLength, ShotLayers(), ShotRayHits)) {
        if (within(hit.HitNode())) continue;
        distance = hit.Distance;
        break;
    }
    scorvex::Trail* trail = taken->GetComponent<scorvex::Trail>();
    if (trail) trail->SetDistance(distance);
    return trail;
}

void RangeWeapon::Ejection() {
    if (!shellPref || !shellHolder) {
        Log.Warn("The shell template or the shell holder is not set");
        return;
    }
    Pool::GetItem(shellPref->Name(), shellHolder->Position(), shellHolder->Rotation(), true);
}

bool RangeWeapon::WaitForHitReaction() const { return Owner() && Owner()->IsHitAnimationPlay(); }

// The order matters: the torso can turn back only after the attack has ended, and it is released
// last, when the turn is done.
void RangeWeapon::AddShotEnd(SequenceOfAction& sequence) {
    const engine::Handle<RangeWeapon> self = this;
    sequence.Add(SequenceOfAction::While([self] { return self && self->_waitAttackAnimationEnd; }));
    sequence.Add([self] {
        if (CharacterAnimation* animation = self ? self->OwnerAnimation() : nullptr) animation->EndAttack();
        return ActionStatus::Next;
    });
    sequence.Add([self] {
        CharacterAnimation* animation = self ? self->OwnerAnimation() : nullptr;
        // The animation's own status is returned, so this step can last until the torso has turned
        // back; without an animation it passes at once.
        return animation ? animation->RotateTorsoToIdle() : ActionStatus::Next;
    });
    sequence.Add([self] {
        if (CharacterAnimation* animation = self ? self->OwnerAnimation() : nullptr) {
            animation->IsCaptureTorsoBone = false;
        }
        return ActionStatus::Next;
    });
}

SequencePtr RangeWeapon::Use(Vec3 targetUnitPos) {
    auto sequence = std::make_shared<SequenceOfAction>();
    const engine::Handle<RangeWeapon> self = this;
    // Written by one step and read by a later one, both after `Use` has returned, so the steps
    // share it by pointer; a copy would stay at its first value.
    auto aim = std::make_shared<Quat>();
    sequence->Add(SequenceOfAction::While([self] { return self && self->WaitForHitReaction(); }));
    sequence->Add([self, targetUnitPos] {
        if (!self) return ActionStatus::Next;
        self->GenerateRandomAttack();
        self->_waitAttackAnimationEnd = false;
        if (ICharacter* owner = self->Owner()) {
            const TileMath& tiles = self->Tiles();
            owner->RotateImmediately(
                tiles.GetSideAngle(owner->orthoPosition(), tiles.UnitToOrtho(targetUnitPos), TileMath::Forward));
        }
        return ActionStatus::Next;
    });
    // Worked out after the step that turns the owner, so the aim starts from the new facing.
    sequence->Add([self, targetUnitPos, aim] {
        if (self && self->Owner()) {
            *aim = self->Owner()->GetAimingRotation(targetUnitPos, self->Aim(), self->attackAimNode, self->attackLayer,
                                                    1.0f);
        }
        return ActionStatus::Next;
    });
    sequence->Add([self, aim] { return self && self->Owner() ? self->Owner()->AimTo(*aim) : ActionStatus::Next; });
    sequence->Add([self] {
        if (!self) return ActionStatus::Next;
        if (CharacterAnimation* animation = self->OwnerAnimation()) animation->PrepareAttack(0);
        self->_waitAttackAnimationEnd = true;
        if (CharacterAnimation* animation = self->OwnerAnimation()) animation->PlayShotAnimation(self->AttackType());
        return ActionStatus::Next;
    });
    AddShotEnd(*sequence);
    return sequence;
}

SequencePtr SideShootingWeapon::Use(Vec3 targetUnitPos) {
    auto sequence = std::make_shared<SequenceOfAction>();
    const engine::Handle<SideShootingWeapon> self = this;
    // Shared by the steps of one use.
    struct Shot {
        Quat aim;
        bool forward = false;
        std::int32_t angle = 0;
    };
    auto shot = std::make_shared<Shot>();
    // A function rather than a value, because `forward` is decided only when the turning step
    // runs, while all steps are built now.
    const auto aimsForward = [self, shot] {
        const CharacterAnimation* animation = self ? self->OwnerAnimation() : nullptr;
        return shot->forward && animation && animation->useCorrectAim;
    };
    sequence->Add(SequenceOfAction::While([self] { return self && self->WaitForHitReaction(); }));
    sequence->Add([self, shot, targetUnitPos] {
        if (!self) return ActionStatus::Next;
        self->GenerateRandomAttack();
        ICharacter* owner = self->Owner();
        if (!owner) return ActionStatus::Next;
        engine::Node& node = owner->GetNode();
        Vec3 euler = node.Rotation().Euler();
        euler.Y = TileMath::SnapNumber(euler.Y, 45);
        node.SetRotation(Quat::FromEuler(euler));

        const TileMath& tiles = self->Tiles();
        // The snapped cell is in the map's own coordinates. The battle's node, or else the
        // fighter's parent, takes it into the scene, where the fighter's position is measured.
        engine::Node* root = owner->world() ? &owner->world()->GetNode() : node.Parent();
        const Vec3 cell = tiles.SnapToTile(targetUnitPos);
        const Vec3 scene = root ? root->TransformPoint(cell) : cell;
        const Vec3 direction = (scene - node.Position()).Normalized();
        // Rounding to tens lets the angle meet the exact comparisons below. Without it, 89.9 would
        // be cut to 89 by the cast and match no side.
        shot->angle =
            static_cast<std::int32_t>(TileMath::SnapNumber(TileMath::SignedAngle(node.Forward(), direction), 10));

        const CharacterAnimation* animation = self->OwnerAnimation();
        const bool forwardOnly = animation && animation->isForwardAttackOnly;
        // Straight behind can come out with either sign, so both -180 and 180 are listed.
        const bool sideOrBack = shot->angle == -180 || shot->angle == -90 || shot->angle == 90 || shot->angle == 180;
        shot->forward = forwardOnly || !sideOrBack;
        if (shot->forward) {
            owner->RotateImmediately(
                tiles.GetSideAngle(owner->orthoPosition(), tiles.UnitToOrtho(targetUnitPos), TileMath::Forward));
            // The body has turned to the target, so nothing is left for the animation. A target at
            // 40 degrees turns the owner and gives 0; one at 90 leaves the body as it is and
            // passes 90 to `PrepareAttack`.
            shot->angle = 0;
        }
        self->_waitAttackAnimationEnd = false;
        return ActionStatus::Next;
    });
    sequence->Add([self, shot, targetUnitPos, aimsForward] {
        if (aimsForward() && self->Owner()) {
            shot->aim = self->Owner()->GetAimingRotation(targetUnitPos, self->Aim(), self->attackAimNode,
                                                         self->attackLayer, 1.0f);
        }
        return ActionStatus::Next;
    });
    // A shot to the side or back skips the aiming: `shot->aim` was not worked out, and the angle
    // given to `PrepareAttack` takes its place.
    sequence->Add([self, shot, aimsForward] {
        return aimsForward() && self->Owner() ? self->Owner()->AimTo(shot->aim) : ActionStatus::Next;
    });
    sequence->Add([self, shot] {
        if (!self) return ActionStatus::Next;
        if (CharacterAnimation* animation = self->OwnerAnimation()) animation->PrepareAttack(shot->angle);
        self->_waitAttackAnimationEnd = true;
        if (CharacterAnimation* animation = self->OwnerAnimation()) animation->PlayShotAnimation(self->AttackType());
        return ActionStatus::Next;
    });
    AddShotEnd(*sequence);
    return sequence;
}

}  // namespace scorvex
