#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/enums.h"
#include "base/shared.h"
#include "client/battle/view/dynamic_object_model.h"
#include "client/battle/view/event_wrapper.h"
#include "client/battle/view/sequence_of_action.h"
#include "engine/assets/asset.h"
#include "engine/core/handle.h"
#include "engine/core/signal.h"
#include "engine/math/color.h"
#include "engine/math/transform.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "shared/data/battle/battle_enums.h"
#include "shared/data/model/point.h"

// The interfaces by which the scene objects of a battle meet: the view and the presentations reach every entity as an
// `IDynamicObject` and every fighter as an `ICharacter`; fighters and presentations drive weapons through `IWeapon`
// and walks through `ICharacterMovement`; an entity's `AbilityManager` holds its presentations as
// `IAbilityBehaviour`.
//
// Two position forms run through all of them. A unit position is a place in the local space of the battle map's
// root node, where entities stand. An ortho position is a grid cell written as a vector: the cell (X, Y) is the ortho
// position (Y, 0, X). `TileMath` converts between the two.
namespace scorvex {

class Ability;
class AbilityManager;
class BattleEntity;
class BodyHolders;
class CharacterAnimation;
class HUDLayout;
class ICharacter;
class TacticalViewInstance;
struct AbilityIsUsedEvent;

namespace engine {
class AnimationController;
class Node;
class Renderer;
}  // namespace engine

/// How a blow lands: the number goes unchanged into the target's "DamageType" animation parameter, so the values
/// are fixed (there is no 6).
enum class DamageType : std::int32_t {
    None = -1,
    Fist = 0,
    SingleHit = 1,
    BurstShooting = 2,
    Explode = 3,
    Burn = 4,
    Electro = 5,
    Frozen = 7,
    Smoke = 8,
    Trap = 9,
};

/// How an attack is drawn: the number goes unchanged into the "AttackType" animation parameter of the attacker when
/// it strikes and of the target when it reacts.
enum class AttackType : std::int32_t {
    None = -1,
    Custom = 0,
    Attack1 = 1,
    Attack2 = 2,
    Attack3 = 3,
    Attack4 = 4,
    Attack5 = 5,
    Double = 6,
    ThrowUp = 7,
    Knockdown = 8,
    CutHead = 9,
    BackStep = 10,
    HitInFace = 11,
};

// The enumerators' names are data too: the animation and sound tables read them.
SCORVEX_ENUM(DamageType, None, Fist, SingleHit, BurstShooting, Explode, Burn, Electro, Frozen, Smoke, Trap)
SCORVEX_ENUM(AttackType, None, Custom, Attack1, Attack2, Attack3, Attack4, Attack5, Double, ThrowUp, Knockdown, CutHead,
             BackStep, HitInFace)

class IDynamicObject;

/// One ability of one entity, as it is shown: the presentation that turns each use into a sequence.
class IAbilityBehaviour {
public:
    virtual ~IAbilityBehaviour() = default;

    /// The id of the ability template that this presentation plays.
    virtual const std::string& TemplateId() const = 0;
    /// The entity that uses the ability.
    virtual IDynamicObject* Owner() const = 0;
    /// The steps that show one use, started by the event queue when the wrapper's turn comes.
    virtual SequencePtr Use(const WrapperPtr& e) = 0;
    /// Binds the presentation to one ability of its owner and to the type of that ability's template.
    virtual void Initialize(const Shared<Ability>& ability, AbilityType type) = 0;
    /// Stops a running presentation.
    virtual void Cancel() = 0;
};

/// A presentation that acts through the whole of its owner's turn.
class IOperativeAbility {
public:
    virtual ~IOperativeAbility() = default;

    /// The owner's turn begins.
    virtual void Activate() = 0;
    /// The owner's turn ends.
    virtual void Deactivate() = 0;
    /// Whether a tap on the cell may target an object of this ability.
    virtual bool CanShotAtCell(engine::Vec3 ortho) const = 0;
};

/// The scene object of a battle entity: a fighter or a placed object. The view holds each by the entity's id.
class IDynamicObject : public engine::Component {
public:
    static const RecordType& Table();

    /// Out of play for the moment (an ability has taken it away); the idle fighters skip it.
    virtual bool IsInactive() const = 0;
    virtual void SetInactive(bool inactive) = 0;
    /// Walking or sliding.
    virtual bool IsMoving() const = 0;

    /// Takes the entity's state from the battle world when given, and refreshes what shows it.
    virtual void UpdateData(const std::optional<BattleEntity>& data) = 0;
    /// Where it stands, following its animation.
    virtual engine::Vec3 orthoPosition() const = 0;

    /// The steps that show its death. `vAttak` is the killing blow's direction and strength in scene space, for a
    /// fighter's fall; `useCustomDeathAnim` allows a fighter's special death; the scene objects go after
    /// `destroyTime` seconds (a fighter takes 3 for 0 or less; the rest take it as it is, 0 being the frame's end).
    virtual SequencePtr Death(engine::Vec3 vAttak, bool useCustomDeathAnim, float destroyTime) = 0;
    /// Shows the death at once.
    virtual void Die(engine::Vec3 vAttak, bool useCustomDeathAnim, float destroyTime) = 0;

    virtual engine::Vec3 GetLocalPosition() const = 0;
    /// `first` when it is placed as it appears.
    virtual void SetLocalPosition(engine::Vec3 unit, bool first) = 0;
    virtual void SetPositionOrtho(engine::Vec3 ortho, bool first) = 0;

    /// Its scene node.
    engine::Node& transform() const { return GetNode(); }
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    /// An explosive placed object, of either team.
    virtual bool IsExplosiveStuff() const { return false; }

    /// The selection outline, in a colour.
    virtual void ShowFrame(engine::Color color) = 0;
    virtual void HideFrame() = 0;
    /// The pulsing selection outline.
    virtual void SetSelected(bool selected) = 0;

    /// Its death has been shown.
    virtual bool IsDead() const = 0;

    /// The panel over its head; absent until the view gives it one.
    virtual HUDLayout* HUD() const = 0;
    virtual void SetHUD(engine::Handle<HUDLayout> hud) = 0;
    /// Its main renderer; absent for an object without a body.
    virtual engine::Renderer* Renderer() const = 0;

    /// The steps that show a used ability.
    virtual SequencePtr UseAbility(const WrapperPtr& e) = 0;
    /// Its presentations; absent before they are made.
    virtual AbilityManager* abilities() const = 0;
    /// A presentation has finished, or none after a move or a reload.
    virtual void OnActionComplete(IAbilityBehaviour* ability) = 0;

    /// Where attackers aim.
    virtual engine::Node* TargetAim() const = 0;
    /// The blob shadow's two scene objects, which the view makes for fighters; absent for the rest.
    virtual void SetShadowProjector(engine::Handle<engine::Node> projector) = 0;
    virtual engine::Node* receiver() const = 0;
    virtual void SetReceiver(engine::Handle<engine::Node> receiver) = 0;

    /// The view that owns it; absent before `Initialize`.
    TacticalViewInstance* world() const { return model_ ? model_->world() : nullptr; }
    /// The view's model of the entity; absent before `Initialize`.
    DynamicObjectModel* model() const { return model_.get(); }
    /// Binds it to its view, with a fresh model.
    virtual void Initialize(TacticalViewInstance* world) { model_ = std::make_unique<DynamicObjectModel>(world); }

protected:
    std::unique_ptr<DynamicObjectModel> model_;
};

/// A fighter, or none after a move or a reload.
using OnActionCompleteEvent = engine::Signal<ICharacter*, IAbilityBehaviour*>;

class IWeapon;

/// The figure in its idle pose with its weapon, for the move preview: each renderer with its placement relative to
/// the fighter's node.
struct FigureSnapshot {
    struct Piece {
        engine::Handle<engine::Renderer> renderer;
        engine::Mat4 placement;
    };
    std::vector<Piece> pieces;
};

/// A fighter's figure.
class ICharacter : public IDynamicObject {
public:
    static const RecordType& Table();

    /// Raised after each finished action.
    OnActionCompleteEvent OnActionCompleteCallback;
    /// Raised when a reload starts.
    engine::Signal<> OnStartReload;

    /// Absent without a weapon, or when its weapon failed to load.
    virtual IWeapon* Weapon() const = 0;
    virtual void SetWeapon(IWeapon* weapon) = 0;
    /// Where the walk under way ends, as the movement keeps it.
    virtual engine::Vec3 targetOrthoPosition() const = 0;
    virtual void SetTargetOrthoPosition(engine::Vec3 ortho) = 0;
    /// Where it was placed at the battle's start.
    virtual engine::Vec3 StartSpawnPosition() const = 0;
    virtual void SetStartSpawnPosition(engine::Vec3 ortho) = 0;
    /// The move preview is not drawn for it.
    virtual bool IsLockMovement() const = 0;
    virtual void SetLockMovement(bool locked) = 0;
    /// An action of its is being shown.
    virtual bool IsBusy() const = 0;
    virtual void SetBusy(bool busy) = 0;
    /// The collider that bullets and tracers hit.
    virtual void SetEnableBulletCollider(bool enabled) = 0;
    /// The frozen look.
    virtual bool IsFrozen() const = 0;
    virtual void SetFrozen(bool frozen) = 0;
    /// Stunned: no dodging, no idles behind cover.
    virtual bool IsStanned() const = 0;
    virtual void SetStanned(bool stunned) = 0;
    /// Next to cover.
    virtual bool IsCovered() const = 0;
    virtual void SetCovered(bool covered) = 0;
    /// The enemy it last attacked or was last hit by.
    virtual ICharacter* MyTarget() const = 0;
    virtual void SetMyTarget(ICharacter* target) = 0;
    /// A second shadow that follows its visibility; may be absent.
    virtual engine::Node* FakeShadow() const = 0;

    virtual CharacterAnimation* characterAnimation() const = 0;
    /// The move preview's picture of it; absent until made.
    virtual const FigureSnapshot* GhostMesh() const = 0;
    virtual BodyHolders* holders() const = 0;

    /// Shows a blow from a cell.
    virtual void Hit(engine::Vec3 fromOrtho, DamageType damageType, AttackType attackType, std::int32_t damage) = 0;
    /// Shows an attack from a cell that missed it.
    virtual void Dodge(engine::Vec3 fromOrtho, DamageType damageType, AttackType attackType, bool rotateToAttaker) = 0;
    /// Works out whether it stands next to cover, in the scene or with `isRealWorld` in the tactical world.
    virtual void CheckCover(bool isRealWorld) = 0;
    virtual void StopDodge() = 0;
    /// Plays the idle that fits its cover.
    virtual void UpdateCoverState() = 0;
    virtual void StartTurn() = 0;
    virtual void EndTurn() = 0;
    /// Makes `GhostMesh` anew.
    virtual void SnapMesh() = 0;
    /// Refreshes the status icon over its head.
    virtual void UpdateStatusEffect() = 0;
    /// Puts the current weapon's animations on again.
    virtual void EquipWeapon() = 0;
    /// Shows or hides the reload icon.
    virtual void CheckReload() = 0;
    /// Turns at once towards a cell; answers the angle turned to, in degrees about the vertical.
    virtual float RotateImmediately(engine::Vec3 fromOrtho) = 0;
    /// Turns at once to a yaw in degrees; answers it.
    virtual float RotateImmediately(float angle) = 0;
    /// The steps that show a reload.
    virtual SequencePtr Reload(const AbilityIsUsedEvent& e) = 0;
    /// The steps of a walk along the cells, facing the nearest enemy's cell at the end.
    virtual SequencePtr MoveByPath(const std::vector<Point>& path, engine::Vec3 nearEnemyOrthoPos) = 0;

    // What the ability presentations ask of the fighter's animation. The defaults are those of a figure without an
    // animated body: it always stands in its base idle, never plays a hit reaction, and its poses do nothing.

    /// Layer 0 stands in "Base Layer.Idles.Idle".
    virtual bool IsBaseIdle() const { return true; }
    /// Layer 1 plays a hit reaction.
    virtual bool IsHitAnimationPlay() const { return false; }
    /// The held weapon's animations again, from `startNode` on `layer`, with the torso let go.
    virtual void RestoreWeaponController(const std::string& /*startNode*/, std::int32_t /*layer*/) {}
    /// An ability's own animations in place of the weapon's; they start with "Shot" where they have it.
    virtual void SetAbilityController(const engine::AssetRef<engine::AnimationController>& /*controller*/) {}
    /// A trigger of the animations playing now, when they have one of that name.
    virtual void SetTrigger(const std::string& /*name*/) {}
    /// An integer of the animations playing now, when they have one of that name.
    virtual void SetInteger(const std::string& /*name*/, std::int32_t /*value*/) {}
    /// The blow that follows a crushing weapon's kill.
    virtual void PlayFinishingAnimation() {}
    /// The torso's turn that points `aim` at a unit position, worked out on the pose of `node` on `layer` at
    /// `normalizedTime`; the pose playing now is put back.
    virtual engine::Quat GetAimingRotation(engine::Vec3 /*targetUnitPos*/, const engine::Node* /*aim*/,
                                           const std::string& /*node*/, std::int32_t /*layer*/,
                                           float /*normalizedTime*/) {
        return {};
    }
    /// A step: `Pending` while the torso still turns towards `rotation`, then `NextFrame`.
    virtual ActionStatus AimTo(engine::Quat /*rotation*/) { return ActionStatus::NextFrame; }
    /// Takes the frozen pose at once, and goes on from what it played.
    virtual void TakeFrozenPose() {}
    /// Plays the idle that a status calls for (stunned, else poisoned, else burning, else frozen), else the idle
    /// playing now; with neither, the pose by its cover.
    virtual void PlayStatusIdle(EffectStatus /*status*/) {}
};

/// The weapon in a fighter's hand.
class IWeapon : public engine::Component {
public:
    static const RecordType& Table();

    /// Raised at the moment of each blow or shot.
    engine::Signal<ICharacter*> OnShotCallback;
    /// Raised when an animation shows (true) or hides (false) the weapon.
    engine::Signal<ICharacter*, bool> OnShowHideWeapon;

    /// The animations that the owner's animator plays while it holds this weapon; absent for none.
    virtual engine::AssetRef<engine::AnimationController> Controller() const = 0;
    /// Added to the right hand's position when the weapon is put in it.
    virtual engine::Vec3 PivotOffset() const = 0;
    /// Euler angles in degrees, after the hand's own turn.
    virtual engine::Vec3 PivotRotation() const = 0;

    /// The steps of one attack on a unit position.
    virtual SequencePtr Use(engine::Vec3 targetUnitPos) = 0;
    /// The moment of the blow or the shot.
    virtual void StartAttack() = 0;
    /// The end of the attack's animation: `Use` stops waiting.
    virtual void EndAttack() = 0;

    /// Its scene node.
    engine::Node& transform() const { return GetNode(); }
    /// Shows or hides its whole scene object.
    virtual void Enable(bool enabled) = 0;
    /// The battle entity's weapon template id.
    virtual const std::string& WeponTemplateId() const = 0;
    virtual void SetWeponTemplateId(const std::string& id) = 0;
    /// The fighter that holds it.
    virtual void SetOwner(ICharacter* owner) = 0;
    virtual scorvex::DamageType DamageType() const = 0;
    /// Draws or hides its picture without deactivating it.
    virtual void SetVisible(bool visible) = 0;
    /// The variant drawn for the attack under way.
    virtual scorvex::AttackType AttackType() const = 0;
    /// Where it aims from: its own node for a melee weapon, the muzzle for a gun.
    virtual engine::Node* Aim() const = 0;
    /// The aiming state in the owner's controller, by full path, and its layer.
    virtual const std::string& AttackAimNode() const = 0;
    virtual std::int32_t AttackLayer() const = 0;
    /// The idle state used while it is held, by full path, and its layer.
    virtual const std::string& IdleNode() const = 0;
    virtual std::int32_t IdleLayer() const = 0;
    /// Shows the shot's effects; a gun's only.
    virtual void VisualizeShot() = 0;
    /// A crushing melee weapon, whose kill ends in a finishing blow.
    virtual bool IsCrushing() const { return false; }
    /// A ranged weapon, which fires shots.
    virtual bool IsRanged() const { return false; }

    /// One-shot callbacks of the attack under way: the moment of the blow, its preparation, its end.
    virtual void SetDoAtTheMomentOfAttack(std::function<void()> callback) = 0;
    virtual void SetDoBeforeAttack(std::function<void()> callback) = 0;
    virtual void SetDoAfterAttack(std::function<void()> callback) = 0;
};

/// Raised once when a walk has ended.
using OnMovementComplete = engine::Signal<>;
/// Raised at every footfall, with whether it runs.
using OnStepEvent = engine::Signal<bool>;

/// A walk along cells, of a fighter or of a sliding object.
class ICharacterMovement : public engine::Component {
public:
    static const RecordType& Table();

    OnMovementComplete OnMovementCompleteCallback;
    OnStepEvent OnStep;

    /// The cell under it.
    virtual engine::Vec3 orthoPosition() const = 0;
    virtual void SetOrthoPosition(engine::Vec3 ortho) = 0;
    /// Where the walk under way ends.
    virtual engine::Vec3 targetOrthoPosition() const = 0;
    virtual void SetTargetOrthoPosition(engine::Vec3 ortho) = 0;
    virtual bool IsMoving() const = 0;
    /// Kept for the presentations that set it; the walk itself does not read it.
    virtual void SetForceRun(bool run) = 0;

    /// The steps of one walk along unit positions, facing the nearest enemy's cell at the end.
    virtual SequencePtr Move(const std::vector<engine::Vec3>& pathpoints, engine::Vec3 nearEnemyTargetOrthoPos) = 0;
    virtual void SetLocalPosition(engine::Vec3 unit, bool first) = 0;
    virtual engine::Vec3 GetLocalPosition() const = 0;
    virtual void SetPositionOrtho(engine::Vec3 ortho, bool first) = 0;
    /// Tells the animation whether it faces along a diagonal.
    virtual void DiagonalPosition() = 0;
};

}  // namespace scorvex
