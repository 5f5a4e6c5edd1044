// Objects that face the battle camera: every frame or once, and turned round when they show their back.

#include "client/battle/scene/orthographic_billboard.h"

#include <gmock/gmock.h>

#include "client/battle/scene/billboard.h"
#include "client/battle/scene/camera_control.h"
#include "client/battle/view/battle_scene_controller.h"
#include "engine/math/transform.h"
#include "engine/scene/node.h"
#include "engine/world/camera.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex {
namespace {

using engine::Quat;
using engine::Vec3;

// Compares what the rotations do to two axes and not their components, since a quaternion and its
// negative are the same rotation. Forward alone would miss a roll about the line of sight; up
// settles it.
bool Same(Quat a, Quat b) {
    return ((a * Vec3::Forward()) - (b * Vec3::Forward())).Length() < 1e-4f &&
           ((a * Vec3::Up()) - (b * Vec3::Up())).Length() < 1e-4f;
}

// Three signs share one camera: one follows it, one keeps the rotation it took at its start, and
// one is turned half round. The camera turns between the two frames to tell the first two apart.
TEST(OrthographicBillboardTest, ItFacesTheCameraEveryFrameOrOnlyWhenItStarts) {
    test::TestEngine game;
    engine::Node& eye = engine::Node::Create("Camera");
    eye.AddComponent<engine::Camera>();
    eye.SetLocalRotation(Quat::FromEuler({30, 45, 0}));
    const auto make = [](bool once, bool back) -> engine::Node& {
        engine::Node& node = engine::Node::Create("Sign");
        auto& sign = node.AddComponent<OrthographicBillboard>();
        // Both switches are set before the first step, so they are in place when the sign first
        // runs.
        sign.Once = once;
        sign.BackFace = back;
        return node;
    };
    engine::Node& always = make(false, false);
    engine::Node& once = make(true, false);
    engine::Node& back = make(false, true);
    game.Step();
    EXPECT_TRUE(Same(always.Rotation(), eye.Rotation()));
    EXPECT_TRUE(Same(once.Rotation(), eye.Rotation()));
    // Multiplied on the right, the half turn is about the camera's own up and not the world's, so
    // the sign keeps the camera's tilt of 30 degrees.
    EXPECT_TRUE(Same(back.Rotation(), eye.Rotation() * Quat::AngleAxis(180, Vec3::Up())));

    // A copy, as the camera is turned next and the sign that faces once must still match the old
    // rotation.
    const Quat first = eye.Rotation();
    eye.SetLocalRotation(Quat::FromEuler({30, 135, 0}));
    game.Step();
    EXPECT_TRUE(Same(always.Rotation(), eye.Rotation()));
    EXPECT_TRUE(Same(once.Rotation(), first));
    eye.Destroy();
}

TEST(OrthographicBillboardTest, ItFacesTheBattlesCameraBeforeAnyOther) {
    test::TestEngine game;
    // This camera is made first and left unrotated, so a sign that took the first camera it found
    // would not match the battle's, which is turned by 30 and 45 degrees.
    engine::Node& other = engine::Node::Create("Portrait");
    other.AddComponent<engine::Camera>();
    engine::Node& battle = engine::Node::Create("Battle");
    engine::Node& rig = engine::Node::Create("CameraControl", &battle);
    engine::Node& eye = engine::Node::Create("Camera", &rig);
    eye.AddComponent<engine::Camera>();
    eye.SetLocalRotation(Quat::FromEuler({30, 45, 0}));
    rig.AddComponent<CameraControl>();
    battle.AddComponent<BattleSceneController>();
    engine::Node& sign = engine::Node::Create("Sign");
    sign.AddComponent<OrthographicBillboard>();
    game.Step();
    EXPECT_TRUE(Same(sign.Rotation(), eye.Rotation()));
    battle.Destroy();
    other.Destroy();
    sign.Destroy();
    game.TakeLog();
}

// Unlike the signs above, this one aims at the camera's position and does not copy its rotation.
// The other camera stands far off to the side at {40, 0, 0}, so looking at it would fail the
// check.
TEST(BillboardTest, ItLooksAtTheBattlesCameraEveryFrameWithTheWorldsUpKeptUp) {
    test::TestEngine game;
    engine::Node& other = engine::Node::Create("Portrait");
    other.AddComponent<engine::Camera>();
    other.SetLocalPosition({40, 0, 0});
    engine::Node& battle = engine::Node::Create("Battle");
    engine::Node& rig = engine::Node::Create("CameraControl", &battle);
    engine::Node& eye = engine::Node::Create("Camera", &rig);
    eye.AddComponent<engine::Camera>();
    eye.SetLocalPosition({0, 10, -10});
    rig.AddComponent<CameraControl>();
    battle.AddComponent<BattleSceneController>();
    engine::Node& sign = engine::Node::Create("Sign");
    sign.SetLocalPosition({3, 0, 2});
    sign.AddComponent<Billboard>();
    // Reads the sign's position and rotation at each call, so the same check serves before and
    // after the camera has moved.
    const auto looksAt = [&sign](Vec3 at) {
        const Vec3 towards = (at - sign.Position()).Normalized();
        EXPECT_LT((sign.Forward() - towards).Length(), 1e-4f);
        // Turned about its sides only as far as the look needs: its right stays level.
        EXPECT_NEAR((sign.Rotation() * Vec3::Right()).Y, 0, 1e-4f);
    };
    game.Step();
    looksAt(eye.Position());
    // The rig moves; the camera inside it keeps its place there.
    rig.SetLocalPosition({-6, 4, 5});
    game.Step();
    looksAt(eye.Position());
    battle.Destroy();
    other.Destroy();
    sign.Destroy();
    game.TakeLog();
}

// The sign stands at the origin, so the direction to the camera is simply the camera's normalized
// position. The camera that the sign has picked is read after the step, once it has run.
TEST(BillboardTest, WithoutABattleItLooksAtTheMainCamera) {
    test::TestEngine game;
    engine::Node& eye = engine::Node::Create("Camera");
    eye.AddComponent<engine::Camera>();
    eye.SetLocalPosition({5, 5, 5});
    engine::Node& sign = engine::Node::Create("Sign");
    sign.AddComponent<Billboard>();
    game.Step();
    ASSERT_EQ(sign.GetComponent<Billboard>()->mCamera.Get(), &eye);
    EXPECT_LT((sign.Forward() - eye.Position().Normalized()).Length(), 1e-4f);
    eye.Destroy();
    sign.Destroy();
}

}  // namespace
}  // namespace scorvex
