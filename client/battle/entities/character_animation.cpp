/*
 * Turns what the battle tells a figure into writes on its animator, swaps the weapon's and the
 * abilities' controllers under it, bends its spine towards an aim, and lets bystanders play random
 * idles. Parameter writes go through one check of name and type, while the spine is moved after
 * the animation, in the late update, from fields that the polled steps set. When a figure reaches
 * its base idle, it refreshes its cover and reports to the idles' manager, which waits out a pause
 * and picks another figure. An ability's controller saves the animator's state, and the next main
 * controller restores it.
 */
#include "client/battle/entities/character_animation.h"

#include <algorithm>
#include <cmath>

#include "client/battle/entities/dynamic_object.h"
#include "client/battle/grid/tile_math.h"
#include "client/battle/scene/camera_control.h"
#include "client/battle/scene/map_3d.h"
#include "client/battle/scene/state_behaviours.h"
#include "client/battle/view/tactical_view.h"
#include "client/core/collections.h"
#include "client/net/logging/game_log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"

namespace scorvex {

using engine::NameHash;
using engine::ParameterType;
using engine::Quat;
using engine::Vec3;

// The fields named in these tables are the ones a template sets; public members that change during
// the battle, such as `IsCaptureTorsoBone` or the manager's lists, are not among them.
SCORVEX_RECORD(AnimItemReplace, type, name, clip)
SCORVEX_COMPONENT(ReplaceAnimations, engine::Component, animations)
SCORVEX_COMPONENT(BodyHolders, engine::Component, Root, RightHand, LeftHand, Neck, Spine, Chest, Head, Custom)
SCORVEX_COMPONENT(CharacterIdleBehavior, engine::Component)
SCORVEX_COMPONENT(CharacterAnimation, engine::Component, bodyType, useCustomIdles, isForwardAttackOnly, useCorrectAim)
SCORVEX_COMPONENT(IdlesAnimationManager, engine::Component, _delay)

namespace {

// The names that the controllers give their parameters and states, hashed once.
const NameHash IdleTypeHash("IdleType");
const NameHash SubIdleTypeHash("SubIdleType");
// This and the next are full paths of states, not parameters: the part before the first dot is the
// layer, so each is looked up only on its own layer, `hitLayer` here and `IdleLayer` below.
const NameHash HitEmptyHash("Hit.Hit And Miss.Empty");
const NameHash BaseIdleHash("Base Layer.Idles.Idle");
const NameHash IsAimHash("IsAim");
const NameHash AimDirHash("AimDir");
const NameHash HitAngleHash("HitAngle");
const NameHash HitHash("Hit");
// A trigger in spite of its name: a controller that declares it as a bool fails the type check and
// the flinch is skipped.
const NameHash IsFlinchHash("IsFlinch");
const NameHash DamageTypeHash("DamageType");
const NameHash AttackTypeHash("AttackType");
const NameHash ReloadHash("Reload");
const NameHash ShotHash("Shot");
const NameHash FinishingHash("Finishing");
const NameHash BodyTypeHash("BodyType");
const NameHash SwapWeaponHash("SwapWeapon");

/// Where the line meets the plane; false, at zero, when it runs alongside it.
bool LinePlaneIntersection(Vec3& point, Vec3 linePoint, Vec3 lineVec, Vec3 planeNormal, Vec3 planePoint) {
    // `lineVec` has to be of unit length for the distance to come out right. From (0, 0, 5) along
    // (0, 0, -1) to the plane through the origin facing (0, 0, 1), d is -1, the distance is -5 /
    // -1 = 5, and the point is the origin.
    const float d = Dot(lineVec, planeNormal);
    if (d == 0) {
        point = {};
        return false;
    }
    point = linePoint + lineVec.Normalized() * (Dot(planePoint - linePoint, planeNormal) / d);
    return true;
}

}  // namespace

// A replacement without a name is passed over silently, one without a clip is logged, and the rest
// still apply. With nothing left, the override is made from an empty list.
engine::AssetRef<engine::AnimationController> ReplaceAnimations::Replace(
    const engine::AssetRef<engine::AnimationController>& controller, ReplaceAnimationType kind) const {
    std::vector<std::pair<std::string, engine::AssetRef<engine::AnimationClip>>> clips;
    for (const AnimItemReplace& replacement : animations) {
        if (replacement.type != kind || replacement.name.empty()) continue;
        if (!replacement.clip) {
            GameLogManager::Default()
                .GetLogger<ReplaceAnimations>(LogGroup::TacticalView)
                .Error(replacement.name + " clip is empty");
            continue;
        }
        clips.emplace_back(replacement.name, replacement.clip);
    }
    return engine::AnimationController::Override(controller, clips);
}

CharacterAnimation::CharacterAnimation()
    : Log(GameLogManager::Default().GetLogger<CharacterAnimation>(LogGroup::TacticalView)) {}

// The sibling components are looked up once. Any of them may be missing, so every use of these
// handles has to check first.
void CharacterAnimation::OnCreated() {
    owner_ = GetComponent<ICharacter>();
    animator_ = GetComponent<engine::Animator>();
    movement_ = GetComponent<ICharacterMovement>();
    idlePoses_ = GetComponent<CharacterIdleBehavior>();
    Expose("OnBaseIdleState", [this] { OnBaseIdleState(); });
}

// The components that serve only the animation go with it. With the animator's handle cleared,
// `Has` answers false, and a late write of a parameter does nothing.
void CharacterAnimation::OnDestroyed() {
    if (auto* animator = animator_.Get()) animator->Destroy();
    if (auto* movement = movement_.Get()) movement->Destroy();
    if (auto* poses = idlePoses_.Get()) poses->Destroy();
    animator_ = nullptr;
}

// A write made before the animator is initialized is dropped, not kept for later; that is why
// `SetMainController` waits before it sets anything.
bool CharacterAnimation::Has(NameHash name, ParameterType type) const {
    const auto* animator = animator_.Get();
    return animator && animator->IsInitialized() && animator->HasParameter(name, type);
}

void CharacterAnimation::SetInteger(NameHash name, std::int32_t value) {
    if (Has(name, ParameterType::Int)) animator_->SetInteger(name, value);
}

void CharacterAnimation::SetFloat(NameHash name, float value) {
    if (Has(name, ParameterType::Float)) animator_->SetFloat(name, value);
}

void CharacterAnimation::SetBool(NameHash name, bool value) {
    if (Has(name, ParameterType::Bool)) animator_->SetBool(name, value);
}

void CharacterAnimation::SetTrigger(NameHash name) {
    if (Has(name, ParameterType::Trigger)) animator_->SetTrigger(name);
}

// The subtype is written first, so that listeners of `OnChangeIdle` find both numbers in place.
// Without an "IdleType" integer nothing is raised, and `None` only clears the idle. Asking again
// for the idle already set raises the signal again.
void CharacterAnimation::PlayIdle(IdleType type, IdleType subtype) {
    SetInteger(SubIdleTypeHash, static_cast<std::int32_t>(subtype));
    if (!Has(IdleTypeHash, ParameterType::Int)) return;
    animator_->SetInteger(IdleTypeHash, static_cast<std::int32_t>(type));
    if (type != IdleType::None) OnChangeIdle.Raise(type);
}

// Read back from the animator rather than from a field, so the answer is that of the controller
// playing now, and `None` when it has no such integer.
IdleType CharacterAnimation::GetIdle() const {
    if (!Has(IdleTypeHash, ParameterType::Int)) return IdleType::None;
    return static_cast<IdleType>(animator_->GetInteger(IdleTypeHash));
}

// Starts nothing by itself: the numbers only choose among animations that a trigger sets off.
void CharacterAnimation::SetDamageTypeAnimation(DamageType type, AttackType attackType) {
    SetInteger(DamageTypeHash, static_cast<std::int32_t>(type));
    SetInteger(AttackTypeHash, static_cast<std::int32_t>(attackType));
}

// The angle goes in before the trigger, so that the controller has it when it picks the hit.
// Flinches share the same angle parameter.
void CharacterAnimation::PlayHitAnimation(float angle) {
    SetFloat(HitAngleHash, angle);
    SetTrigger(HitHash);
}

void CharacterAnimation::PlayFlinchAnimation(float angle) {
    SetFloat(HitAngleHash, angle);
    SetTrigger(IsFlinchHash);
}

// The aim stays up until `EndAttack` or `ResetAnimation` lowers it; a shot does not. Clearing the
// idle keeps it from competing with the attack.
void CharacterAnimation::PrepareAttack(std::int32_t dir) {
    SetBool(IsAimHash, true);
    SetInteger(AimDirHash, dir);
    PlayIdle(IdleType::None, IdleType::None);
}

void CharacterAnimation::EndAttack() { SetBool(IsAimHash, false); }

void CharacterAnimation::PlayShotAnimation(AttackType attackType) {
    SetTrigger(ShotHash);
    SetInteger(AttackTypeHash, static_cast<std::int32_t>(attackType));
    PlayIdle(IdleType::None, IdleType::None);
}

void CharacterAnimation::PlayAnimationReload() {
    SetTrigger(ReloadHash);
    PlayIdle(IdleType::None, IdleType::None);
}

void CharacterAnimation::PlayFinishingAnimation() { SetTrigger(FinishingHash); }

// A bool, not a trigger, so it holds from frame to frame; `ResetAnimation` leaves it alone.
void CharacterAnimation::PlayDeathAnimation() { SetBool("IsDead", true); }

void CharacterAnimation::ResetAnimation() {
    // A trigger stays set until a transition uses it up, so one raised just before the reset would
    // still fire afterwards.
    if (auto* animator = animator_.Get(); animator && animator->IsInitialized()) {
        // A finishing blow left pending would play again too.
        for (const NameHash trigger : {ShotHash, ReloadHash, SwapWeaponHash, HitHash, IsFlinchHash, FinishingHash}) {
            if (animator->HasParameter(trigger, ParameterType::Trigger)) animator->ResetTrigger(trigger);
        }
    }
    EndAttack();
    ReleaseTorso();
}

// Any state of the layer but the empty one counts as a hit. The check that the empty state exists
// matters: without it, a controller lacking that state would seem to be playing a hit for ever.
bool CharacterAnimation::IsHitAnimationPlay() const {
    const auto* animator = animator_.Get();
    if (!animator || !animator->IsInitialized() || !animator->HasState(HitEmptyHash, hitLayer)) return false;
    return !animator->CurrentState(hitLayer).IsName(HitEmptyHash);
}

bool CharacterAnimation::IsBaseIdle() const {
    const auto* animator = animator_.Get();
    if (!animator || !animator->IsInitialized() || !animator->HasState(BaseIdleHash, IdleLayer)) return false;
    return animator->CurrentState(IdleLayer).IsName(BaseIdleHash);
}

engine::AssetRef<engine::AnimationController> CharacterAnimation::WithOwnClips(
    const engine::AssetRef<engine::AnimationController>& controller, ReplaceAnimationType kind) const {
    const auto* own = GetComponent<ReplaceAnimations>();
    return own && controller ? own->Replace(controller, kind) : controller;
}

std::optional<engine::AnimatorState> CharacterAnimation::GetCurrentStateAndPlay(const std::string& node,
                                                                                std::int32_t layer,
                                                                                float normalizedTime) {
    // The animator is advanced by one frame's time at once, so that the bones already stand in the
    // new pose when this returns and can be measured. An animator that is not ready gives an empty
    // answer, which `SetAnimationState` ignores, so the two calls can be paired without a check.
    auto* animator = animator_.Get();
    if (!animator || !animator->IsInitialized()) return std::nullopt;
    engine::AnimatorState saved = animator->SaveState();
    animator->Play(node, layer, normalizedTime);
    animator->Advance(engine::Time::Delta());
    return saved;
}

void CharacterAnimation::SetAnimationState(const std::optional<engine::AnimatorState>& state) {
    if (auto* animator = animator_.Get(); animator && state) animator->RestoreState(*state);
}

// The controller and the node's name are taken by value because the coroutine outlives the call
// that started it.
engine::Task<> CharacterAnimation::SetMainController(engine::AssetRef<engine::AnimationController> controller,
                                                     std::optional<std::string> startNode, std::int32_t layer) {
    engine::Handle<engine::Animator> animator = animator_;
    if (!animator) co_return;
    // Kept as it came, before the figure's own clips go in, so that handing `MainController` back
    // to this method puts the clips in once, not over an earlier override.
    mainController_ = controller;
    // A figure without clips of its own plays the weapon's controller as it is.
    animator->SetController(WithOwnClips(controller, ReplaceAnimationType::Main));
    // The animator may be destroyed during the wait: the condition then ends it, and the check
    // that follows stops before anything is written.
    co_await engine::WaitUntil([animator] { return !animator || animator->IsInitialized(); });
    if (!animator) co_return;
    animator->SetInteger(BodyTypeHash, static_cast<std::int32_t>(bodyType));
    if (startNode) animator->CrossFadeNormalized(*startNode, 0.01f, layer);
    // A busy figure is left out, so that the cover check does not disturb an action in progress.
    if (ICharacter* character = owner_.Get(); character && !character->IsBusy()) character->CheckCover(false);
    // The lack is only logged; the controller stays on and the steps below still run.
    if (!animator->Controller() || !animator->Controller()->Original().HasBehaviour<MovementBehaviour>()) {
        Log.Error(GetNode().Name() + " MovementBehaviour missing. " +
                  (animator->Controller() ? animator->Controller()->Name : std::string("none")));
    }
    // Restored last, so that the saved state prevails over the start node's fade. It is then
    // dropped, or the next weapon's controller would be thrown back into it.
    if (lastState_) {
        animator->RestoreState(*lastState_);
        lastState_.reset();
    }
}

void CharacterAnimation::SetAbilityController(const engine::AssetRef<engine::AnimationController>& controller) {
    auto* animator = animator_.Get();
    if (!animator) return;
    // A second ability's controller over the first keeps the controller and the state from before either.
    if (!lastState_) {
        // A figure whose weapon brought no controller goes back to its own.
        if (!mainController_) mainController_ = animator->Controller();
        // The state has to be saved before the controller is changed, while the animator still
        // runs the weapon's.
        if (animator->IsInitialized()) lastState_ = animator->SaveState();
    }
    animator->SetController(WithOwnClips(controller, ReplaceAnimationType::Ability));
    // Written after the swap, since both are parameters of the controller that has just been put
    // on; the shot trigger is what sets the ability's animation going.
    SetInteger(BodyTypeHash, static_cast<std::int32_t>(bodyType));
    SetTrigger(ShotHash);
}

// The cells become unit positions here, but the enemy's position is passed on in ortho
// coordinates, as it came.
SequencePtr CharacterAnimation::MoveByPath(const std::vector<Point>& path, Vec3 nearEnemyTargetOrthoPos) {
    ICharacterMovement* walk = movement_.Get();
    if (path.empty() || !walk) return SequenceOfAction::Empty()();
    const TileMath& tiles = ViewTiles(owner_ ? owner_->world() : nullptr);
    std::vector<Vec3> points;
    points.reserve(path.size());
    for (const Point& point : path) points.push_back(tiles.OrthoToUnit(TileMath::PointToVector3(point)));
    return walk->Move(points, nearEnemyTargetOrthoPos);
}

engine::Node* CharacterAnimation::SpineNode() const {
    const ICharacter* character = owner_.Get();
    const BodyHolders* body = character ? character->holders() : GetComponent<BodyHolders>();
    return body ? body->Spine.Get() : nullptr;
}

// Meant to be called again each frame until it stops answering `Pending`. The first call takes the
// start and the target; the rotations given by later calls are ignored until the turn is done,
// when the latch opens for a new one. Clearing `IsCaptureTorsoBone` midway also ends the wait.
ActionStatus CharacterAnimation::TurnTorso(Quat rotation, bool back) {
    if (!firstTorsoRotate_) {
        IsCaptureTorsoBone = true;
        torsoRotationComplete_ = false;
        firstTorsoRotate_ = true;
        backTorsoRotate_ = back;
        t_ = 0;
        const engine::Node* spine = SpineNode();
        startRotation_ = spine ? spine->LocalRotation() : Quat{};
        targetRotation_ = rotation;
    }
    if (IsCaptureTorsoBone && !torsoRotationComplete_) return ActionStatus::Pending;
    firstTorsoRotate_ = false;
    return ActionStatus::NextFrame;
}

ActionStatus CharacterAnimation::AimTo(Quat rotation) { return TurnTorso(rotation, false); }

ActionStatus CharacterAnimation::RotateTorsoToIdle() { return TurnTorso(Quat{}, true); }

// Besides letting go, this marks the turn as complete and opens the latch, so a turn cut short
// leaves nothing behind and the next one starts afresh.
void CharacterAnimation::ReleaseTorso() {
    IsCaptureTorsoBone = false;
    torsoRotationComplete_ = true;
    firstTorsoRotate_ = false;
    if (engine::Node* spine = SpineNode()) spine->SetLocalRotation(Quat{});
}

void CharacterAnimation::OnLateUpdate() {
    engine::Node* spine = SpineNode();
    if (!spine || !IsCaptureTorsoBone) return;
    // The turn takes 0.1 s: at 0.02 s a frame, `t_` grows by 0.2 and reaches 1 on the fifth frame.
    // It goes on growing while the spine is held, hence the cap in the blend.
    t_ += engine::Time::Delta() * 10;
    // On the way back the target is the pose that the animation has just given the spine, so it
    // must be read before the blend overwrites it, and anew each frame because the animation moves
    // on.
    if (backTorsoRotate_) targetRotation_ = spine->LocalRotation();
    spine->SetLocalRotation(engine::Slerp(startRotation_, targetRotation_, std::min(t_, 1.f)));
    if (t_ >= 1) torsoRotationComplete_ = true;
}

// Turns the real spine step by step, reads the result and puts the old rotation back, all within
// one call. One step is not enough, because turning the spine also carries the weapon to another
// place; each pass measures the aim anew.
Quat CharacterAnimation::GetTargetRotation(Vec3 targetUnitPos, const engine::Node& weaponAim, bool yawOnly) {
    engine::Node* spine = SpineNode();
    if (!spine) return Quat{};
    const Quat saved = spine->LocalRotation();
    const TacticalViewInstance* view = owner_ ? owner_->world() : nullptr;
    // Unit positions are local to the view's node; without a view the target is taken as a scene
    // position.
    const Vec3 target = view ? view->GetNode().TransformPoint(targetUnitPos) : targetUnitPos;
    for (int i = 0; i < 30; ++i) {
        const Vec3 aimPosition = weaponAim.Position();
        Vec3 pivot;
        // The pivot is the point of the aim's line level with the spine, so the correction is
        // measured from near the turning point and not from the muzzle. When the line runs
        // alongside the plane, the aim's own position serves.
        if (!LinePlaneIntersection(pivot, aimPosition, -weaponAim.Forward(), spine->Forward(), spine->Position())) {
            pivot = aimPosition;
        }
        const Quat q = Quat::FromTo(weaponAim.Forward(), (target - pivot).Normalized());
        spine->SetRotation(q * spine->Rotation());
        const Vec3 euler = q.Euler();
        // Stops once the last correction's angles are together no longer than 0.1 (0.1 squared is
        // 0.01); thirty passes bound the work for a target that cannot be reached.
        if (Dot(euler, euler) <= 0.01f) break;
    }
    // Only the turn about Y is taken from the solution; the spine keeps the tilt and roll it had
    // before.
    if (yawOnly) {
        const Vec3 kept = saved.Euler();
        spine->SetLocalRotation(Quat::FromEuler({kept.X, spine->LocalRotation().Euler().Y, kept.Z}));
    }
    const Quat answer = spine->LocalRotation();
    spine->SetLocalRotation(saved);
    return answer;
}

// The cover is refreshed only when no idle is set, so that a status or a random idle is not
// replaced. The manager hears of every figure and sorts out for itself whose report matters.
void CharacterAnimation::OnBaseIdleState() {
    ICharacter* character = owner_.Get();
    if (!character) return;
    if (GetIdle() == IdleType::None) character->UpdateCoverState();
    if (TacticalViewInstance* view = character->world(); view && view->idlesManager) {
        view->idlesManager->OnIdleAnimationComplete(character);
    }
}

// The idles of the figures that stand about.

IdlesAnimationManager::IdlesAnimationManager()
    : _neutralIdles{IdleType::Breathe,     IdleType::Fuck,        IdleType::Hair1,       IdleType::Hair2,
                    IdleType::LegsRelax,   IdleType::LookAtClock, IdleType::PhoneTalk,   IdleType::PochesalNogu,
                    IdleType::ShitOnshoes, IdleType::SlapAss,     IdleType::SlozhilRuki, IdleType::Talk1,
                    IdleType::Talk2,       IdleType::Talk3,       IdleType::Talk4,       IdleType::Talk5,
                    IdleType::Talk6,       IdleType::Talk7,       IdleType::Talk8,       IdleType::TurnHead} {}

// The pool holds the idles numbered 6 to 26 except `Turn1`, twenty in all; those of statuses,
// cover, mercy and victory are not drawn at random.
void IdlesAnimationManager::OnFirstFrame() { Shuffle(_neutralIdles); }

void IdlesAnimationManager::Initialize(TacticalViewInstance* world) {
    world_ = world;
    // A test given beforehand is kept. When no camera is found, the test stays empty and every
    // figure counts as seen; when a camera was found but is later destroyed, none does.
    if (!isOnScreen && world) {
        // The battle's camera, wherever it hangs in the scene: only a figure that it shows plays an idle.
        engine::Node* root = &world->GetNode();
        while (root->Parent()) root = root->Parent();
        const engine::Handle<CameraControl> camera =
            root->GetComponentInChildren<CameraControl>(engine::Search::IncludeInactive);
        if (camera) isOnScreen = [camera](Vec3 position) { return camera && camera->InVisible(position); };
    }
    Schedule(2, [this] { PlayIdleNextCharacter(); });
}

void IdlesAnimationManager::Schedule(float seconds, std::function<void()> call) {
    // One call waits at a time: the figures report their base idle far more often than the idles change.
    if (waiting_) return;
    // The flag is lowered before the call, because the call usually schedules the next one, which
    // would otherwise be dropped and the idles would stop.
    waiting_ = true;
    engine::After(*this, seconds, [this, call = std::move(call)] {
        waiting_ = false;
        call();
    }).Forget();
}

// The last figure chosen is left out by its id, so when it is the only fit one the answer is null
// and the caller tries again later.
ICharacter* IdlesAnimationManager::FindFreeCharacter() const {
    if (!world_) return nullptr;
    std::vector<ICharacter*> free;
    for (const auto& entry : world_->allEntities) {
        auto* character = dynamic_cast<ICharacter*>(entry.object.Get());
        if (!character || entry.id == _currentCardId || character->IsDead()) continue;
        const CharacterAnimation* animation = character->characterAnimation();
        if (!animation || !animation->useCustomIdles) continue;
        if (!character->Visible() || (isOnScreen && !isOnScreen(character->GetNode().Position()))) continue;
        if (character->IsBusy() || animation->GetIdle() != IdleType::None || character->IsMoving() ||
            character->IsStanned() || character->IsInactive() || character->IsFrozen() || character->IsCovered()) {
            continue;
        }
        free.push_back(character);
    }
    if (free.empty()) return nullptr;
    return free[static_cast<std::size_t>(engine::RandomInt(0, static_cast<std::int32_t>(free.size())))];
}

// An idle raises `_isNeedPause`, so the next call only schedules the pause; when that is over,
// `OnPauseComplete` lowers the flag and comes back here for the next figure. Finding nobody leads
// to another try in 2 seconds.
void IdlesAnimationManager::PlayIdleNextCharacter() {
    if (_isNeedPause) {
        Schedule(_delay, [this] { OnPauseComplete(); });
        return;
    }
    ICharacter* character = FindFreeCharacter();
    if (!character) {
        Schedule(2, [this] { PlayIdleNextCharacter(); });
        return;
    }
    // Each idle is used once before any comes back. If `Talk3` was the last played and the shuffle
    // puts it first, it moves to the end, behind the other nineteen.
    if (_neutralIdles.empty()) {
        _neutralIdles = std::exchange(_usedIdles, {});
        Shuffle(_neutralIdles);
        // The idle just played goes last, so that no idle comes twice in a row across the refill.
        if (const auto last = std::ranges::find(_neutralIdles, _currentIdle); last != _neutralIdles.end()) {
            _neutralIdles.erase(last);
            _neutralIdles.push_back(_currentIdle);
        }
    }
    // Keeps `front` below from an empty list when both lists have been emptied; nothing more is
    // scheduled then.
    if (_neutralIdles.empty()) return;
    _currentCard = character;
    _currentCardId = character->model() ? character->model()->Id : -1;
    _currentIdle = _neutralIdles.front();
    _neutralIdles.erase(_neutralIdles.begin());
    _usedIdles.push_back(_currentIdle);
    // The animation cannot be null here: `FindFreeCharacter` passes over figures without one.
    character->characterAnimation()->PlayIdle(_currentIdle, IdleType::None);
    _isNeedPause = true;
}

void IdlesAnimationManager::OnIdleAnimationComplete(ICharacter* card) {
    // A figure whose object has gone counts as dead, or the idles would wait for it for ever.
    const ICharacter* current = _currentCard.Get();
    // Before the first idle there is no current figure and the id is -1, so reports are ignored
    // and the call scheduled by `Initialize` makes the start. `card` is tested for null because
    // two nulls would otherwise match.
    if ((card && card == current) || (current && current->IsDead()) || (!current && _currentCardId != -1)) {
        PlayIdleNextCharacter();
    }
}

void IdlesAnimationManager::OnPauseComplete() {
    // Lowered first, or the call below would only schedule another pause.
    _isNeedPause = false;
    PlayIdleNextCharacter();
}

}  // namespace scorvex
