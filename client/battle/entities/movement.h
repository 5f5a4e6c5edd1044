#pragma once

#include <string_view>
#include <vector>

#include "client/battle/entities/contracts.h"
#include "engine/animation/animator.h"

namespace scorvex {

class TileMath;

/// A walk along a path of cells, shown by root motion: each frame it picks a point a little ahead on a smooth curve
/// through the cell centres and writes the way to it, times the speed, into the animator's two steering parameters;
/// the animator's walking and running states carry the node, and the walk copies where they took it. Near the last
/// cell it slows to a walk and lets the animator stop, then glides onto the cell's centre. The game has moved the
/// entity already; this only shows it.
///
/// The fighter's and the sliding object's walks differ in a few hooks.
class RootMotionWalk : public ICharacterMovement {
public:
    static constexpr float walkSpeed = 1.4f;
    static constexpr float runSpeed = 3.5f;
    static constexpr float stopDistance = 0.6f;

    engine::Vec3 orthoPosition() const override { return orthoPosition_; }
    void SetOrthoPosition(engine::Vec3 ortho) override { orthoPosition_ = ortho; }
    engine::Vec3 targetOrthoPosition() const override { return targetOrthoPosition_; }
    void SetTargetOrthoPosition(engine::Vec3 ortho) override { targetOrthoPosition_ = ortho; }
    bool IsMoving() const override { return IsMoving_; }
    void SetForceRun(bool run) override { IsForceRun = run; }
    bool IsForceRun = false;

    SequencePtr Move(const std::vector<engine::Vec3>& pathpoints, engine::Vec3 nearEnemyTargetOrthoPos) override;
    void SetLocalPosition(engine::Vec3 unit, bool first) override;
    engine::Vec3 GetLocalPosition() const override;
    void SetPositionOrtho(engine::Vec3 ortho, bool first) override;

    virtual void SetIsMove(bool value);
    virtual void SetOneStep(bool value);
    void SetSpeedNormalized(float value);
    void SetStartMoveAngle(float angle);
    void SetVelocity(float x, float y);

    /// Starts or restarts the walk from a path index, or from the cell it stands on for a negative one; whether it
    /// must (still) move.
    bool AnalizePath(int startPoint);
    /// The animator left a movement state for a standing one.
    void OnStopMovement();

    engine::Vec2 Velocity() const { return velocity_; }
    float ForwardSpeed() const { return forwardSpeed_; }
    bool IsFinishNear() const { return finishIsNear_; }

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnDestroyed() override;

    /// The node of the battle map, in whose space positions and directions are measured.
    virtual engine::Node* MapRoot() const = 0;
    virtual const TileMath& Tiles() const = 0;
    /// Turns at once to a yaw in degrees.
    virtual void TurnAtOnce(float angle) = 0;
    /// A single step, or the final approach of a longer walk, begins at its destination.
    virtual void TakeCover() {}
    /// What follows the end of a walk.
    virtual void AfterWalk(const std::vector<engine::Vec3>& /*path*/, engine::Vec3 /*nearEnemyOrthoPos*/) {}

    engine::Animator* animator() const { return animator_.Get(); }

private:
    void Reset();
    void Steer();
    void ApplyRootMotion();
    bool InState(std::string_view name) const;

    engine::Vec3 orthoPosition_;
    engine::Vec3 targetOrthoPosition_{-100, 0, -100};
    bool IsMoving_ = false;
    engine::Handle<engine::Animator> animator_;
    bool readyToMove = false;
    bool isFinishMoving = false;
    bool finishIsNear_ = false;
    bool isOneStep = false;
    bool onceStep = false;
    bool coverTaken_ = false;
    std::vector<engine::Vec3> pathPoints;
    std::vector<engine::Vec3> path;
    engine::Vec3 endPosition;
    engine::Vec3 penultimatePoint;
    engine::Vec2 velocity_;
    float targetAngle = 0;
    float pathLength = 0;
    float distanceTraveled = 0;
    float distanceToFinish = 0;
    float forwardSpeed_ = 0;
    float targetSpeed = 0;
    engine::Quat rootRotation;
};

/// A fighter's walk: it cancels idles, tells the animation when it faces along a diagonal, and takes cover at the
/// end.
class CharacterMovement final : public RootMotionWalk {
public:
    static const RecordType& Table();

    void DiagonalPosition() override;
    void SetIsMove(bool value) override;
    void SetOneStep(bool value) override;

protected:
    void OnCreated() override;
    engine::Node* MapRoot() const override;
    const TileMath& Tiles() const override;
    void TurnAtOnce(float angle) override;
    void TakeCover() override;

private:
    engine::Handle<ICharacter> owner_;
    engine::Handle<CharacterAnimation> characterAnimation_;
};

/// The walk of an animated object that is no fighter, such as a creature that an ability sends running: it faces
/// the target's cell at the end of its run.
class StuffMovement final : public RootMotionWalk {
public:
    static const RecordType& Table();

    /// Set by whoever makes the object, before its first frame.
    engine::Handle<TacticalViewInstance> world;

    void DiagonalPosition() override {}
    /// Turns the animator's root and the node at once.
    float RotateImmediately(float angle);

protected:
    engine::Node* MapRoot() const override;
    const TileMath& Tiles() const override;
    void TurnAtOnce(float angle) override { RotateImmediately(angle); }
    void AfterWalk(const std::vector<engine::Vec3>& path, engine::Vec3 nearEnemyOrthoPos) override;
};

}  // namespace scorvex
