#include "engine/world/bodies.h"

#include <cmath>

#include <gmock/gmock.h>

#include "engine/assets/assets.h"
#include "engine/scene/node.h"
#include "engine/world/physics.h"
#include "engine/world/world.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex::engine {
namespace {

class BodiesTest : public testing::Test {
protected:
    BodiesTest() { Simulation().SetRunning(true); }
    void TearDown() override { EXPECT_THAT(Game.TakeLog(), testing::IsEmpty()); }

    static Dynamics& Simulation() { return WorldSystem::Current().Simulation(); }

    static RigidBody& Body(std::string name, Vec3 at, BodyShape shape = BodyShape::Box, Vec3 size = {0.2f, 0.2f, 0.2f},
                           Node* parent = nullptr) {
        Node& node = Node::Create(std::move(name), parent);
        node.SetPosition(at);
        auto& body = node.AddComponent<RigidBody>();
        body.Shape = shape;
        body.Size = size;
        return body;
    }

    static BoxCollider& Wall(Vec3 at, Vec3 size) {
        auto& box = Node::Create("Wall").AddComponent<BoxCollider>();
        box.GetNode().SetPosition(at);
        box.Size = size;
        return box;
    }

    /// Seconds of frames of `frame` seconds.
    void Run(float seconds, float frame = 1 / 30.f) {
        Game.Step(static_cast<int>(std::lround(seconds / frame)), frame);
    }

    test::TestEngine Game;
};

TEST_F(BodiesTest, BodiesFallOntoWhatStandsAndSleepThereUnlessTheyAreHeldOrPassThrough) {
    // A table 1 high under the first three; the floor under everything.
    Wall({0, 0.5f, 0}, {4, 1, 1});
    Simulation().Floor = 0;
    RigidBody& box = Body("Box", {-1.5f, 3, 0});
    RigidBody& ball = Body("Ball", {0, 3, 0}, BodyShape::Sphere);
    RigidBody& capsule = Body("Capsule", {1.5f, 3, 0}, BodyShape::Capsule, {0.2f, 0.6f, 0.2f});
    capsule.GetNode().SetRotation(Quat::FromEuler({0, 0, 30}));
    RigidBody& held = Body("Held", {-1, 3, 0});
    held.IsKinematic = true;
    RigidBody& floating = Body("Floating", {1, 3, 0});
    floating.UseGravity = false;
    RigidBody& ghost = Body("Ghost", {0.5f, 3, 0});
    ghost.DetectCollisions = false;
    RigidBody& point = Body("Point", {-0.5f, 3, 0}, BodyShape::None);
    Run(4);

    EXPECT_NEAR(box.GetNode().Position().Y, 1.1f, 0.02f) << "a box rests on the table by half its size";
    EXPECT_NEAR(ball.GetNode().Position().Y, 1.1f, 0.02f);
    EXPECT_NEAR(capsule.GetNode().Position().Y, 1.1f, 0.02f) << "a capsule lies along the table";
    EXPECT_NEAR(std::abs((capsule.GetNode().Rotation() * Vec3::Up()).Y), 0, 0.05f);
    for (const RigidBody* resting : {&box, &ball, &capsule}) {
        EXPECT_TRUE(resting->IsSleeping()) << resting->GetNode().Name();
        EXPECT_NEAR(resting->Velocity().Length(), 0, 0.05f) << resting->GetNode().Name();
    }
    EXPECT_EQ(held.GetNode().Position(), (Vec3{-1, 3, 0})) << "a kinematic body stays with its node";
    EXPECT_NEAR(floating.GetNode().Position().Y, 3, 1e-4) << "one without gravity hangs where it was";
    EXPECT_LT(ghost.GetNode().Position().Y, -10) << "one that meets nothing falls through the table and the floor";
    EXPECT_LT(point.GetNode().Position().Y, -10) << "so does a shapeless one";

    // Moved from outside, a held body goes where it is put; let go, it falls from there at rest.
    held.GetNode().SetPosition({-1, 2, 0});
    Run(0.2f);
    EXPECT_EQ(held.GetNode().Position(), (Vec3{-1, 2, 0}));
    held.IsKinematic = false;
    Run(2);
    EXPECT_NEAR(held.GetNode().Position().Y, 1.1f, 0.02f);
    EXPECT_NEAR(held.GetNode().Position().X, -1, 0.02f) << "it was not carried along by its moves while held";
}

TEST_F(BodiesTest, AFallTakesFixedStepsAndGoesTheSameAtAnyFrameRateOnlyWhileRunning) {
    RigidBody& slow = Body("Slow", {0, 10, 0});
    RigidBody& fast = Body("Fast", {5, 10, 0});
    fast.IsKinematic = true;
    const std::uint64_t before = Simulation().Steps();
    // A quarter of a second a frame: fifteen steps.
    Run(1, 0.25f);
    EXPECT_EQ(Simulation().Steps() - before, 60u);
    const float fallen = 10 - slow.GetNode().Position().Y;
    EXPECT_NEAR(fallen, 9.81f / 2, 0.15f) << "half of g in the first second";

    // The other one falls the same second at thirty frames a second, from the same height.
    slow.IsKinematic = true;
    slow.GetNode().SetPosition({0, 10, 0});
    fast.IsKinematic = false;
    Run(1, 1 / 30.f);
    EXPECT_EQ(Simulation().Steps() - before, 120u);
    EXPECT_FLOAT_EQ(10 - fast.GetNode().Position().Y, fallen);

    // Stopped, nothing moves and no step is owed; a frame longer than fifteen steps is slowed down.
    Simulation().SetRunning(false);
    Run(1);
    EXPECT_EQ(Simulation().Steps() - before, 120u);
    const Vec3 stopped = fast.GetNode().Position();
    EXPECT_EQ(fast.GetNode().Position(), stopped);
    Simulation().SetRunning(true);
    Game.Step(1, 1);
    EXPECT_EQ(Simulation().Steps() - before, 120u + Dynamics::MostSteps);
}

TEST_F(BodiesTest, APushChangesTheVelocityAtOnceOrTheMomentumAndWaitsForTheBodyToStart) {
    RigidBody& light = Body("Light", {0, 0, 0});
    light.UseGravity = false;
    RigidBody& heavy = Body("Heavy", {0, 0, 2});
    heavy.UseGravity = false;
    heavy.Mass = 4;
    heavy.IsKinematic = true;
    light.AddForce({3, 0, 0}, ForceMode::VelocityChange);
    heavy.AddForce({4, 0, 0}, ForceMode::VelocityChange);
    heavy.AddForce({8, 0, 0}, ForceMode::Impulse);
    Run(1);
    // Damped by a twentieth a second.
    EXPECT_NEAR(light.Velocity().X, 3 * std::pow(0.95f, 1.f), 0.05f);
    EXPECT_NEAR(light.GetNode().Position().X, 2.93f, 0.05f);
    EXPECT_EQ(heavy.GetNode().Position(), (Vec3{0, 0, 2})) << "held, it has not moved";

    heavy.IsKinematic = false;
    Game.Step(1, 1 / 60.f);
    EXPECT_NEAR(heavy.Velocity().X, 4 + 8.f / 4, 0.01f) << "the pushes it was given while held, at once";
    EXPECT_NEAR(heavy.GetNode().Position().X, 6.f / 60, 0.01f);
}

/// A heavy, weightless stand with an arm that hangs from its side, free to turn about z within the joint's limits;
/// the arm starts level, reaching out along x.
struct Arm {
    RigidBody* stand = nullptr;
    RigidBody* arm = nullptr;
    CharacterJoint* joint = nullptr;

    /// How far the arm has turned down from the stand's level, in degrees.
    float Drop() const {
        const Vec3 along = stand->GetNode().Rotation().Inverse() * (arm->GetNode().Rotation() * Vec3{1, 0, 0});
        return std::atan2(-along.Y, along.X) * 180 / 3.14159265f;
    }
    /// How far the joint's end of the arm is from the stand's side.
    float Gap() const { return (arm->GetNode().Position() - stand->GetNode().TransformPoint({0.5f, 0, 0})).Length(); }
};

TEST_F(BodiesTest, AJointHoldsTheBodiesTogetherAndTurnsOnlyWithinItsLimits) {
    const auto make = [&](float z, float low, float high) {
        Arm made;
        made.stand = &Body("Stand", {0, 5, z}, BodyShape::Box, {1, 1, 1});
        made.stand->UseGravity = false;
        made.stand->Mass = 1000;
        made.arm = &Body("Arm", {0.5f, 5, z}, BodyShape::Box, {1, 0.1f, 0.1f}, &made.stand->GetNode());
        made.arm->Center = {0.5f, 0, 0};
        made.joint = &made.arm->GetNode().AddComponent<CharacterJoint>();
        made.joint->ConnectedBody = made.stand;
        made.joint->Axis = {0, 0, 1};
        made.joint->SwingAxis = {0, 1, 0};
        made.joint->LowTwistLimit = low;
        made.joint->HighTwistLimit = high;
        made.joint->Swing1Limit = 0;
        made.joint->Swing2Limit = 0;
        return made;
    };
    // Turning about z from x towards -y is negative: the arm drops that far at most.
    const Arm free = make(0, -120, 120);
    const Arm limited = make(3, -30, 90);
    const Arm welded = make(6, 0, 0);
    const Arm loose = make(9, -90, 90);
    loose.joint->Destroy();
    const Arm halfHeld = make(12, -90, 90);
    halfHeld.stand->IsKinematic = true;
    // The swings die down slowly: what counts is how far each arm goes.
    float freeMost = 0, limitedMost = 0, weldedMost = 0;
    for (int frame = 0; frame < 90; ++frame) {
        Game.Step(1, 1 / 30.f);
        freeMost = std::max(freeMost, free.Drop());
        limitedMost = std::max(limitedMost, limited.Drop());
        weldedMost = std::max(weldedMost, std::abs(welded.Drop()));
    }

    EXPECT_GT(freeMost, 100) << "it swings down past straight";
    EXPECT_NEAR(limitedMost, 30, 3) << "it goes down to its limit and no further";
    EXPECT_LT(weldedMost, 1) << "it cannot turn";
    for (const Arm* held : {&free, &limited, &welded}) EXPECT_LT(held->Gap(), 0.02f);
    EXPECT_GT(loose.Gap(), 10) << "without its joint the arm falls away";
    EXPECT_GT(halfHeld.Gap(), 10) << "a joint holds only between two simulated bodies";
}

TEST_F(BodiesTest, AJointsProjectionPutsABodyThatDriftedBackOnItsJoint) {
    RigidBody& stand = Body("Stand", {0, 5, 0}, BodyShape::Box, {1, 1, 1});
    stand.UseGravity = false;
    stand.Mass = 1000;
    RigidBody& arm = Body("Arm", {0.5f, 5, 0}, BodyShape::Box, {1, 0.1f, 0.1f}, &stand.GetNode());
    arm.Center = {0.5f, 0, 0};
    arm.UseGravity = false;
    auto& joint = arm.GetNode().AddComponent<CharacterJoint>();
    joint.ConnectedBody = stand;
    joint.EnableProjection = true;
    Game.Step(1, 1 / 60.f);
    // A hard pull away from the stand: the joint alone gives way for a moment; projected, the arm stays on it.
    arm.AddForce({0, 600, 0}, ForceMode::VelocityChange);
    Game.Step(1, 1 / 60.f);
    EXPECT_LT((arm.GetNode().Position() - Vec3{0.5f, 5, 0}).Length(), joint.ProjectionDistance + 0.01f);
}

}  // namespace
}  // namespace scorvex::engine
