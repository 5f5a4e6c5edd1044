/*
 * Checks that one shared picture of a kind is drawn while a screen waits for it, and that it is
 * released, with its object hidden, once that screen unsubscribes or is destroyed.
 */
#include <gtest/gtest.h>

#include "client/ui/scene/render_texture_camera_helper.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex {
namespace {

using engine::Node;

TEST(RenderTextureCameraHelper, DrawsAKindOnlyWhileSomebodyWaitsForIt) {
    test::TestEngine engine;
    auto& helper = RenderTextureCameraHelper::Instance();
    Node& first = Node::Create("First");
    Node& second = Node::Create("Second");
    Node& screen = Node::Create("Screen");
    int calls = 0;
    // Held weakly, because an owning pointer here would keep the texture alive and expired() could
    // not turn true.
    std::weak_ptr<engine::Texture> picture;
    const auto subscribe = [&](Node& object) {
        helper.SubscribeOnRenderTexture(RenderType::Case, &object, screen, [&](const auto& given) {
            ++calls;
            picture = given;
        });
    };

    subscribe(first);
    subscribe(second);
    engine.Step(2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(picture.lock()->Width, 512);
    EXPECT_EQ(second.Parent(), nullptr);

    helper.UnSubscribe(RenderType::Case, screen);
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(picture.expired());

    subscribe(second);
    EXPECT_TRUE(first.IsActive());
    // Destroyed before the next step, so the pending subscription ends without a third call.
    screen.DestroyNow();
    engine.Step();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(first.IsActive());
}

}  // namespace
}  // namespace scorvex
