// Objects that face the battle camera: every frame or once, and turned round when they show their back.

#include "client/battle/scene/orthographic_billboard.h"

#include <gmock/gmock.h>

#include "engine/math/transform.h"
#include "engine/scene/node.h"
#include "engine/world/camera.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex {
namespace {

using engine::Quat;
using engine::Vec3;

bool Same(Quat a, Quat b) {
    return ((a * Vec3::Forward()) - (b * Vec3::Forward())).Length() < 1e-4f &&
           ((a * Vec3::Up()) - (b * Vec3::Up())).Length() < 1e-4f;
}

TEST(OrthographicBillboardTest, ItFacesTheCameraEveryFrameOrOnlyWhenItStarts) {
    test::TestEngine game;
    engine::Node& eye = engine::Node::Create("Camera");
    eye.AddComponent<engine::Camera>();
    eye.SetLocalRotation(Quat::FromEuler({30, 45, 0}));
    const auto make = [](bool once, bool back) -> engine::Node& {
        engine::Node& node = engine::Node::Create("Sign");
        auto& sign = node.AddComponent<OrthographicBillboard>();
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
    EXPECT_TRUE(Same(back.Rotation(), eye.Rotation() * Quat::AngleAxis(180, Vec3::Up())));

    const Quat first = eye.Rotation();
    eye.SetLocalRotation(Quat::FromEuler({30, 135, 0}));
    game.Step();
    EXPECT_TRUE(Same(always.Rotation(), eye.Rotation()));
    EXPECT_TRUE(Same(once.Rotation(), first));
    eye.Destroy();
}

}  // namespace
}  // namespace scorvex
