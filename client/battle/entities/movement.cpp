/*
 * Plays a walk as a sequence fed by the animator. Move queues steps that put the entity on the
 * first point, start it through AnalizePath, wait for isFinishMoving and settle it on the last
 * point. While readyToMove is set, OnUpdate writes steering parameters and the animator's Moved
 * signal brings the resulting root position back to the node. OnStopMovement, exposed by name,
 * reads the path again and ends the wait when no walking is left. Reset has to run before
 * AnalizePath, and the two subclasses supply the map, the turning and the cover.
 */
#include "client/battle/entities/movement.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "client/battle/entities/character_animation.h"
#include "client/battle/entities/dynamic_object.h"
#include "client/battle/grid/tile_math.h"
#include "client/battle/scene/path_segment.h"
#include "client/battle/view/tactical_view.h"
#include "client/ui/scene/geometry.h"
#include "engine/core/time.h"
#include "engine/scene/fields.h"

namespace scorvex {

using engine::Quat;
using engine::Vec2;
using engine::Vec3;

SCORVEX_COMPONENT(CharacterMovement, ICharacterMovement)
SCORVEX_COMPONENT(StuffMovement, ICharacterMovement, world)

namespace {

// The names in the animator.
const engine::NameHash MovementState("Movement");
const engine::NameHash SpeedNormalized("SpeedNormalized");
const engine::NameHash StartMovementAngle("StartMovementAngle");
const engine::NameHash OneStep("OneStep");
const engine::NameHash IsMove("IsMove");
const engine::NameHash Vertical("Vertical");
const engine::NameHash Horizontal("Horizontal");
const engine::NameHash Diagonal("Diagonal");
const engine::NameHash RU("RU");
constexpr const char* StopingTag = "Stoping";

// Zero counts as positive, so a node exactly level with the finish is not yet past it.
float Sign(float value) { return value < 0 ? -1.f : 1.f; }

Vec3 Flat(Vec3 v) { return {v.X, 0, v.Z}; }

// A vector too short to have a direction becomes zero, which makes the steering zero instead of
// dividing by almost nothing.
Vec3 NormalizedOrZero(Vec3 v) { return v.Length() < 1e-5f ? Vec3{} : v.Normalized(); }

}  // namespace

// The walk.

void RootMotionWalk::OnCreated() { animator_ = GetComponent<engine::Animator>(); }

void RootMotionWalk::OnFirstFrame() {
    if (!animator_) return;
    animator_->Moved.Connect(*this, [this] { ApplyRootMotion(); });
    Expose("OnStopMovement", [this] { OnStopMovement(); });
    // Drops both the argument and the result: it restarts from the cell underfoot, but cannot end
    // the wait in Move as OnStopMovement does.
    Expose("AnalizePath", [this](std::string_view) { AnalizePath(-1); });
}

void RootMotionWalk::OnDestroyed() {
    if (animator_) animator_->Moved.Disconnect(*this);
}

// Each step holds a handle and breaks off if the entity is gone by the time it runs; the path is
// copied because the steps outlive this call.
SequencePtr RootMotionWalk::Move(const std::vector<Vec3>& pathpoints, Vec3 nearEnemyTargetOrthoPos) {
    // A walk without cells shows nothing.
    if (pathpoints.empty()) return std::make_shared<SequenceOfAction>();
    auto sequence = std::make_shared<SequenceOfAction>();
    const engine::Handle<RootMotionWalk> self = this;
    sequence->Add([self, pathpoints] {
        if (!self) return ActionStatus::Break;
        self->pathPoints = pathpoints;
        self->Reset();
        return ActionStatus::Next;
    });
    // Equal ends, which a single cell also has, leave nothing to walk: the callback is raised here
    // and AfterWalk is not called.
    sequence->Add([self, pathpoints] {
        if (!self) return ActionStatus::Break;
        if (pathpoints.front() != pathpoints.back()) return ActionStatus::Next;
        self->SetLocalPosition(self->endPosition, false);
        self->IsMoving_ = false;
        self->isFinishMoving = true;
        self->OnMovementCompleteCallback.Raise();
        return ActionStatus::Finish;
    });
    // The flag goes up first because AnalizePath refuses without it. A refused start counts as
    // finished, so the wait cannot hang on it.
    sequence->Add([self] {
        if (!self) return ActionStatus::Break;
        self->readyToMove = true;
        self->IsMoving_ = self->AnalizePath(0);
        self->isFinishMoving = !self->IsMoving_;
        return ActionStatus::Next;
    });
    // The walk ends in the step in which its wait is over.
    sequence->Add([self] {
        if (!self) return ActionStatus::Break;
        return self->isFinishMoving ? ActionStatus::Next : ActionStatus::Pending;
    });
    sequence->Add([self, pathpoints, nearEnemyTargetOrthoPos] {
        if (!self) return ActionStatus::Break;
        self->SetLocalPosition(self->endPosition, false);
        self->IsMoving_ = false;
        self->readyToMove = false;
        self->OnMovementCompleteCallback.Raise();
        // Checked again because a listener of the callback may have destroyed the entity.
        if (self) self->AfterWalk(pathpoints, nearEnemyTargetOrthoPos);
        return ActionStatus::Next;
    });
    return sequence;
}

// Needs a path with at least one point, which Move ensures by returning early on an empty one.
void RootMotionWalk::Reset() {
    pathLength = PathSegment::CalcPathLength(pathPoints, 0);
    // A single point stands in for its own predecessor; size() - 2 would wrap around there.
    penultimatePoint = pathPoints.size() > 1 ? pathPoints[pathPoints.size() - 2] : pathPoints.front();
    finishIsNear_ = false;
    coverTaken_ = false;
    endPosition = pathPoints.back();
    SetLocalPosition(pathPoints.front(), false);
    distanceTraveled = 0;
    targetOrthoPosition_ = Tiles().UnitToOrtho(endPosition);
    velocity_ = {};
    SetVelocity(0, 0);
}

// The node and orthoPosition_ are set together so that they agree; SetPositionOrtho does the same
// from the other coordinates.
void RootMotionWalk::SetLocalPosition(Vec3 unit, bool /*first*/) {
    orthoPosition_ = Tiles().UnitToOrtho(unit);
    GetNode().SetLocalPosition(unit);
}

Vec3 RootMotionWalk::GetLocalPosition() const { return GetNode().LocalPosition(); }

void RootMotionWalk::SetPositionOrtho(Vec3 ortho, bool /*first*/) {
    orthoPosition_ = ortho;
    GetNode().SetLocalPosition(Tiles().OrthoToUnit(ortho));
}

void RootMotionWalk::SetIsMove(bool value) {
    if (animator_) animator_->SetBool(IsMove, value);
}

void RootMotionWalk::SetOneStep(bool value) {
    if (animator_) animator_->SetBool(OneStep, value);
}

void RootMotionWalk::SetSpeedNormalized(float value) {
    if (animator_) animator_->SetFloat(SpeedNormalized, value);
}

void RootMotionWalk::SetStartMoveAngle(float angle) {
    if (animator_) animator_->SetFloat(StartMovementAngle, angle);
}

void RootMotionWalk::SetVelocity(float x, float y) {
    if (!animator_) return;
    animator_->SetFloat(Vertical, y);
    animator_->SetFloat(Horizontal, x);
}

// False means that there is nothing to walk: not ready, already on the last point, or standing on
// no point of the path. Otherwise it rebuilds the curve and the lengths from the start point on
// and sets the animator going.
bool RootMotionWalk::AnalizePath(int startPoint) {
    if (!readyToMove || pathPoints.empty()) return false;
    const int last = static_cast<int>(pathPoints.size()) - 1;
    if (startPoint < 0) {
        const Vec3 cell = Tiles().SnapToTile(GetNode().LocalPosition());
        startPoint = -1;
        for (int i = 0; i <= last; ++i) {
            // Looked up within a tolerance: the snapped point is computed, the path's points are given.
            if ((Flat(pathPoints[static_cast<std::size_t>(i)]) - Flat(cell)).Length() < 0.01f) {
                startPoint = i;
                break;
            }
        }
    }
    if (startPoint == last) {
        SetOneStep(false);
        SetIsMove(false);
        return false;
    }
    // Off the path the animator's parameters stay as they were, unlike on the last point, where
    // both movement flags are cleared.
    if (startPoint < 0 || startPoint >= last) return false;

    const int segments = last - startPoint;
    SetSpeedNormalized(0);
    const Vec3 from = pathPoints[static_cast<std::size_t>(startPoint)];
    const Vec3 direction = NormalizedOrZero(pathPoints[static_cast<std::size_t>(startPoint) + 1] - from);
    const float angle = TileMath::SnapNumber(TileMath::SignedAngle(direction, TileMath::Forward), 45);
    const float delta = GetDeltaAngle(GetNode().Rotation(), angle);
    SetStartMoveAngle(TileMath::SnapNumber(delta, 45));
    DiagonalPosition();
    endPosition = pathPoints.back();
    distanceTraveled = 0;
    // Only the rest of the path counts, to match the distance just zeroed. With six points and a
    // start at index 1, four segments remain, which is just enough for SpeedNormalized to become
    // 1.
    const std::vector<Vec3> remaining(pathPoints.begin() + startPoint, pathPoints.end());
    path = PathSegment::PathControlPointGenerator(remaining);
    pathLength = PathSegment::CalcPathLength(remaining, 0);
    isOneStep = segments == 1;
    forwardSpeed_ = targetSpeed = runSpeed;
    if (segments >= 4) SetSpeedNormalized(1);
    // A single step turns before it starts, so its start angle goes back to 0, and the diagonal
    // flag is worked out again from the new heading.
    if (isOneStep) {
        TurnAtOnce(angle);
        SetStartMoveAngle(0);
        DiagonalPosition();
        SetOneStep(true);
        TakeCover();
    } else {
        if (std::abs(delta) > 5) {
            TurnAtOnce(angle);
            DiagonalPosition();
            SetOneStep(false);
        }
        SetIsMove(true);
    }
    return true;
}

// Stopping short on an earlier cell of the path sets off again from there; on the last cell, or
// off the path, it releases the wait in Move.
void RootMotionWalk::OnStopMovement() {
    IsMoving_ = AnalizePath(-1);
    isFinishMoving = !IsMoving_;
}

bool RootMotionWalk::InState(std::string_view name) const {
    return animator_ && animator_->CurrentState(0).IsName(engine::NameHash(name));
}

void RootMotionWalk::OnUpdate() {
    if (animator_ && readyToMove) Steer();
}

// Uses animator_ unchecked, so OnUpdate calls it only when there is one.
void RootMotionWalk::Steer() {
    engine::Node& node = GetNode();
    const float frame = engine::Time::Delta();
    distanceTraveled += Flat(animator_->DeltaPosition()).Length();
    // A path of no length counts as fully travelled, which avoids a division by zero.
    const float t = pathLength > 0 ? std::min(1.f, distanceTraveled / pathLength) : 1.f;
    // Aims a tenth of the curve ahead: t = 0.5 looks at 0.6, and from 0.901 on the aim stays at
    // 1.001.
    const Vec3 ahead = PathSegment::Interp(path, std::min(0.901f, t) + 0.1f);
    // A frame of 0.02 s blends by 0.08; the cap keeps frames longer than a quarter second from
    // overshooting.
    const float blend = std::min(1.f, frame * 4);
    const Vec3 position = node.LocalPosition();
    distanceToFinish = (position - endPosition).Length();

    const Vec3 dir = NormalizedOrZero(Flat(ahead - position));
    // The fighter's axes in the map's space.
    const engine::Node* root = MapRoot();
    // Taking out the map's own rotation lets the axes be compared with dir, which comes from local
    // positions.
    const Quat toMap = root ? root->Rotation().Inverse() * node.Rotation() : node.Rotation();
    const float side = Dot(toMap * Vec3::Right(), dir);
    const float forward = Dot(toMap * Vec3::Forward(), dir);

    float sign = 1;
    if (distanceToFinish <= stopDistance) {
        forwardSpeed_ = targetSpeed = walkSpeed;
        // Negative once the node has passed the finish along the last leg: 0.2 beyond it, the
        // distance counts as -0.2. targetAngle is left alone in this stretch, where the direction
        // to so near a point would swing about.
        sign = Sign(Dot(endPosition - penultimatePoint, endPosition - position));
        if (!isOneStep) SetIsMove(false);
    } else {
        targetAngle = TileMath::SignedAngle(dir, TileMath::Forward);
    }
    const Vec2 steering{side * forwardSpeed_, forward * forwardSpeed_};
    // Smoothing applies only in the walking state, and velocity_ holds still during a transition;
    // in other states the steering is taken over at once.
    if (InState("Movement")) {
        forwardSpeed_ = engine::Lerp(forwardSpeed_, targetSpeed, blend);
        if (!animator_->IsInTransition(0)) velocity_ = engine::Lerp(velocity_, steering, blend);
    } else {
        velocity_ = steering;
    }
    SetVelocity(velocity_.X, velocity_.Y);

    // The margin grows with speed: a velocity_.Y of 1.4 stops 0.154 before the finish. The
    // condition can hold for many frames, so coverTaken_ limits TakeCover to one call per walk.
    if (!isOneStep && sign * distanceToFinish <= velocity_.Y * 0.11f) {
        if (!coverTaken_) {
            coverTaken_ = true;
            TakeCover();
        }
        SetIsMove(false);
        finishIsNear_ = true;
    }

    if (OnStep.HasListeners()) {
        const float ru = animator_->GetFloat(RU);
        // A step is a change of side around 0.5, and exactly 0.5 belongs to neither: 0.4, 0.5, 0.7
        // raises one step. The argument is true above walking speed.
        if (ru != 0.5f) {
            const bool up = ru > 0.5f;
            if (up != onceStep) {
                onceStep = up;
                OnStep.Raise(forwardSpeed_ > walkSpeed);
            }
        }
    }
}

void RootMotionWalk::ApplyRootMotion() {
    if (!animator_) return;
    engine::Node& node = GetNode();
    rootRotation = animator_->RootRotation();
    if (readyToMove) {
        if (finishIsNear_) {
            // The glide moves the node alone; orthoPosition_ catches up in the last step of Move.
            node.SetLocalPosition(engine::Lerp(node.LocalPosition(), endPosition, engine::Time::Delta() * 8));
        } else {
            const engine::Node* parent = node.Parent();
            const Vec3 root = animator_->RootPosition();
            SetLocalPosition(parent ? parent->InverseTransformPoint(root) : root, false);
        }
        const engine::StateInfo state = animator_->CurrentState(0);
        // While walking or stopping, the heading comes from the path; in other states, such as a
        // turn at the start, the animation's own rotation is kept.
        if (state.IsName(MovementState) || state.IsTag(StopingTag)) {
            node.SetRotation(Quat::AngleAxis(targetAngle, Vec3::Up()));
            return;
        }
    }
    node.SetRotation(rootRotation);
}

// The fighter's.

void CharacterMovement::OnCreated() {
    // The base fetches the animator that DiagonalPosition later asks for.
    RootMotionWalk::OnCreated();
    owner_ = GetComponent<ICharacter>();
    characterAnimation_ = GetComponent<CharacterAnimation>();
}

engine::Node* CharacterMovement::MapRoot() const {
    const TacticalViewInstance* view = owner_ ? owner_->world() : nullptr;
    return view ? &view->GetNode() : GetNode().Parent();
}

const TileMath& CharacterMovement::Tiles() const { return ViewTiles(owner_ ? owner_->world() : nullptr); }

void CharacterMovement::TurnAtOnce(float angle) {
    if (owner_) {
        owner_->RotateImmediately(angle);
    } else {
        GetNode().SetLocalRotation(Quat::FromEuler({0, angle, 0}));
    }
}

void CharacterMovement::TakeCover() {
    if (owner_) owner_->CheckCover(true);
}

// Diagonal means more than 10 degrees off a multiple of 90: a heading of 45 gives 1, a heading of
// 95 is 5 off and gives 0.
void CharacterMovement::DiagonalPosition() {
    engine::Animator* walk = animator();
    if (!walk) return;
    const float heading = GetForwardAngle(GetNode());
    walk->SetFloat(Diagonal, std::abs(heading - TileMath::SnapNumber(heading, 90)) > 10 ? 1.f : 0.f);
}

// Idles are cancelled only when movement starts, whereas SetOneStep cancels them for either value.
void CharacterMovement::SetIsMove(bool value) {
    if (value && characterAnimation_) characterAnimation_->PlayIdle(IdleType::None, IdleType::None);
    RootMotionWalk::SetIsMove(value);
}

void CharacterMovement::SetOneStep(bool value) {
    if (characterAnimation_) characterAnimation_->PlayIdle(IdleType::None, IdleType::None);
    RootMotionWalk::SetOneStep(value);
}

// The sliding object's.

engine::Node* StuffMovement::MapRoot() const { return world ? &world->GetNode() : GetNode().Parent(); }

const TileMath& StuffMovement::Tiles() const { return ViewTiles(world.Get()); }

float StuffMovement::RotateImmediately(float angle) {
    const Quat turn = Quat::AngleAxis(angle, Vec3::Up());
    GetNode().SetLocalRotation(turn);
    return angle;
}

// Relies on a path that is not empty, as Move ensures.
void StuffMovement::AfterWalk(const std::vector<Vec3>& path, Vec3 nearEnemyOrthoPos) {
    // Both as cells, and from the last cell towards the target, so that it faces the target on either side's map.
    const TileMath& tiles = Tiles();
    RotateImmediately(
        tiles.GetSideAngle(tiles.UnitToOrtho(path.back()), tiles.UnitToOrtho(nearEnemyOrthoPos), TileMath::Forward));
}

}  // namespace scorvex
