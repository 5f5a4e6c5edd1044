// The trigger that shows its objects while something stands in it, and the hole that an explosion leaves.

#include "client/battle/scene/trigger_collider.h"

#include <gmock/gmock.h>

#include "client/ui/scene/auto_destroy.h"
#include "engine/scene/node.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex {
namespace {

TEST(TriggerColliderTest, ItsObjectsShowWhileAnythingIsInsideAndAGoneOneIsPassedOver) {
    test::TestEngine engine;
    engine::Node& zone = engine::Node::Create("Zone");
    zone.AddComponent<engine::BoxCollider>().Size = {2, 2, 2};
    TriggerCollider& trigger = zone.AddComponent<TriggerCollider>();
    EXPECT_TRUE(zone.GetComponent<engine::BoxCollider>()->IsTrigger);
    engine::Node& lamp = engine::Node::Create("Lamp");
    engine::Node& gone = engine::Node::Create("Gone");
    lamp.SetActive(false);
    trigger.objectsForActivation = {engine::Handle<engine::Node>(&lamp), engine::Handle<engine::Node>(&gone)};
    gone.DestroyNow();

    engine::Node& walker = engine::Node::Create("Walker");
    walker.AddComponent<engine::BoxCollider>().Size = {0.5f, 0.5f, 0.5f};
    walker.SetPosition({10, 0, 0});
    engine.Step(2, 1 / 30.f);
    EXPECT_FALSE(lamp.IsActiveSelf());
    walker.SetPosition({0, 0, 0});
    engine.Step(2, 1 / 30.f);
    EXPECT_TRUE(lamp.IsActiveSelf());
    walker.SetPosition({10, 0, 0});
    engine.Step(2, 1 / 30.f);
    EXPECT_FALSE(lamp.IsActiveSelf());
}

TEST(AfterExplosionHoleTest, AWarmingHoleGoesAtOnceAndARealOneAfterItsTime) {
    test::TestEngine engine;
    const auto hole = [](bool warming) -> engine::Node& {
        engine::Node& node = engine::Node::Create("Hole");
        node.AddComponent<AutoDestroy>().LifeTime = 1;
        node.AddComponent<AfterExplosionHole>().SetIsWarming(warming);
        return node;
    };
    const engine::Handle<engine::Node> warmed(&hole(true));
    const engine::Handle<engine::Node> real(&hole(false));
    engine.Step(2, 1 / 30.f);
    EXPECT_FALSE(warmed);
    EXPECT_TRUE(real);
    engine.Step(40, 1 / 30.f);
    EXPECT_FALSE(real);
}

}  // namespace
}  // namespace scorvex
