#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "base/enums.h"
#include "engine/core/handle.h"
#include "engine/math/transform.h"
#include "engine/scene/component.h"

// Rigid bodies and the joints between them, simulated by the physics library in the world's physics step while the
// game lets the simulation run.
namespace scorvex::engine {

enum class BodyShape {
    None,     ///< A mass without a shape, which touches nothing.
    Box,      ///< `Size` along the node's axes.
    Sphere,   ///< `Size.X` across.
    Capsule,  ///< `Size.X` across and `Size.Y` from end to end, along the node's up axis.
};
SCORVEX_ENUM(BodyShape, None, Box, Sphere, Capsule)

/// How `RigidBody::AddForce` changes the motion at once.
enum class ForceMode {
    Impulse,         ///< A change of momentum: heavy bodies move less.
    VelocityChange,  ///< A change of velocity, whatever the mass.
};

/// A body that the simulation moves, at its node, by the node's position and rotation (not its scale). A kinematic
/// body follows its node and is not moved; while the simulation runs, the node of a body that is not kinematic follows
/// the body. Bodies meet the static colliders of the world and not each other.
class RigidBody final : public Component {
public:
    static const RecordType& Table();

    BodyShape Shape = BodyShape::Box;
    /// The middle of the shape, in the node's space.
    Vec3 Center;
    Vec3 Size{0.1f, 0.1f, 0.1f};
    /// Kilograms.
    float Mass = 1;
    bool IsKinematic = false;
    bool UseGravity = true;
    bool DetectCollisions = true;

    /// In world units a second, as of the last step.
    Vec3 Velocity() const { return velocity_; }
    /// The body has come to rest and the simulation no longer moves it, until something wakes it.
    bool IsSleeping() const { return sleeping_; }
    /// At once. Before the body is simulated, it takes the change when it starts.
    void AddForce(Vec3 force, ForceMode mode);

private:
    friend class Dynamics;

    Vec3 velocity_;
    Vec3 pendingVelocity_;
    bool sleeping_ = false;
};

/// Holds its node's body to `ConnectedBody` at the node, within limits: it twists about `Axis` from `LowTwistLimit` to
/// `HighTwistLimit`, swings about `SwingAxis` up to `Swing1Limit` either way and about the third axis up to
/// `Swing2Limit` (degrees, from the pose that the template gives; a swing limit is at most 90). It holds only while
/// both bodies are simulated.
class CharacterJoint final : public Component {
public:
    static const RecordType& Table();

    OptionalHandle<RigidBody> ConnectedBody;
    /// In the node's space.
    Vec3 Axis{1, 0, 0};
    Vec3 SwingAxis{0, 1, 0};
    float LowTwistLimit = -20;
    float HighTwistLimit = 70;
    float Swing1Limit = 40;
    float Swing2Limit = 40;
    /// Puts the body back on the joint when it has drifted further than `ProjectionDistance` from it.
    bool EnableProjection = false;
    float ProjectionDistance = 0.1f;

protected:
    void OnCreated() override;

private:
    friend class Dynamics;

    /// Where the joint's frame lies in the connected body's node: in the pose that the template gave, or for a joint
    /// made in code, in the pose of its first simulated step.
    const Mat4& RestFrame();

    Mat4 rest_;
    bool rested_ = false;
};

/// The simulation of the world's bodies and joints. It runs in fixed steps of `Step` seconds, so that a fall goes the
/// same at any frame rate, and only while it is running. Bodies meet the colliders on the `StaticLayers` that are
/// neither triggers nor bodies, and an endless floor at `Floor` when there is one.
class Dynamics final {
public:
    static constexpr float Step = 1.f / 60;
    /// Steps in one frame at most; a longer frame is slowed down.
    static constexpr int MostSteps = 15;

    Dynamics();
    ~Dynamics();
    Dynamics(const Dynamics&) = delete;
    Dynamics& operator=(const Dynamics&) = delete;

    bool IsRunning() const { return running_; }
    void SetRunning(bool running);

    std::uint32_t StaticLayers = ~0u;
    std::optional<float> Floor;

    /// How many fixed steps have run since the world began. Only tests ask, to see how many a frame runs.
    std::uint64_t Steps() const { return steps_; }

    /// Takes the bodies and joints as they now are and moves them by `seconds`. The world's physics step calls it.
    void Simulate(float seconds);

private:
    struct State;
    void Sync();

    std::unique_ptr<State> state_;
    bool running_ = false;
    float owed_ = 0;
    std::uint64_t steps_ = 0;
};

}  // namespace scorvex::engine
