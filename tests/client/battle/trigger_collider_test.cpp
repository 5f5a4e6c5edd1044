// The trigger that shows its objects while something stands in it, the hole that an explosion leaves, and the
// warming of an effect before its first use.

#include "client/battle/scene/trigger_collider.h"

#include <gmock/gmock.h>

#include "client/battle/entities/explosions.h"
#include "client/battle/scene/pool.h"
#include "client/ui/scene/auto_destroy.h"
#include "engine/scene/node.h"
#include "engine/world/camera.h"
#include "engine/world/particles.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex {
namespace {

TEST(TriggerColliderTest, ItsObjectsShowWhileAnythingIsInsideAndAGoneOneIsPassedOver) {
    test::TestEngine engine;
    engine::Node& zone = engine::Node::Create("Zone");
    zone.AddComponent<engine::BoxCollider>().Size = {2, 2, 2};
    TriggerCollider& trigger = zone.AddComponent<TriggerCollider>();
    // The box is in place before the trigger component is added, and it has to be a trigger by
    // now, before the first step runs.
    EXPECT_TRUE(zone.GetComponent<engine::BoxCollider>()->IsTrigger);
    engine::Node& lamp = engine::Node::Create("Lamp");
    engine::Node& gone = engine::Node::Create("Gone");
    lamp.SetActive(false);
    trigger.objectsForActivation = {engine::Handle<engine::Node>(&lamp), engine::Handle<engine::Node>(&gone)};
    // The node goes while the list still holds its handle, so the trigger meets the dead entry
    // both when it shows its objects and when it hides them.
    gone.DestroyNow();

    engine::Node& walker = engine::Node::Create("Walker");
    walker.AddComponent<engine::BoxCollider>().Size = {0.5f, 0.5f, 0.5f};
    // The zone reaches 1 unit from its centre and the walker 0.25, so at 10 units they are well
    // apart and at the origin they overlap.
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
        // The two holes differ only in this flag; both carry the same lifetime of one second.
        node.AddComponent<AfterExplosionHole>().SetIsWarming(warming);
        return node;
    };
    const engine::Handle<engine::Node> warmed(&hole(true));
    const engine::Handle<engine::Node> real(&hole(false));
    // Two frames are about 0.07 s, far less than the lifetime, so the first hole can only have
    // gone because it was warming.
    engine.Step(2, 1 / 30.f);
    EXPECT_FALSE(warmed);
    EXPECT_TRUE(real);
    // With the two frames before, these 40 make 1.4 s, which is past the lifetime of the real
    // hole.
    engine.Step(40, 1 / 30.f);
    EXPECT_FALSE(real);
}

TEST(WarmUpTest, ATemplateShowsOnceAtTheCameraAndGoesBackToItsPool) {
    test::TestEngine engine;
    // What has been warmed is remembered outside the engine of a single test, so it is cleared
    // before the test and again after it. The pools are likewise destroyed by hand at the end.
    WarmUp::Reset();
    engine::Node& eye = engine::Node::Create("Camera");
    eye.AddComponent<engine::Camera>();
    eye.SetPosition({3, 4, 5});
    engine::Node& hole = engine::Node::Create("Hole");
    hole.AddComponent<AfterExplosionHole>();
    hole.SetActive(false);
    Pool::CreatePool(&hole, 2, EmptyActionType::ignore);
    SubPool& pool = *Pool::Find("Hole");

    const engine::Handle<engine::Node> warmed(WarmUp::Up(&hole));
    ASSERT_TRUE(warmed);
    EXPECT_TRUE(warmed->IsActiveSelf());
    // The copy is placed at the camera itself, which was moved off the origin so that a copy left
    // at its default position would fail here.
    EXPECT_EQ(warmed->Position(), eye.Position());
    // Once a run: the second asks nothing of the pool.
    EXPECT_EQ(WarmUp::Up(&hole), nullptr);
    EXPECT_EQ(pool.Used().size(), 1u);
    engine.Step(20, 1 / 30.f);
    EXPECT_TRUE(pool.Used().empty());
    // The copy is back in the pool, not destroyed: its handle still holds and only its activity
    // has ended.
    ASSERT_TRUE(warmed);
    EXPECT_FALSE(warmed->IsActiveSelf());

    // A template whose pool gave nothing the first time counts as warmed all the same.
    engine::Node& smoke = engine::Node::Create("Smoke");
    smoke.SetActive(false);
    // There is no pool for this template yet, so nothing can be shown, but the attempt is
    // recorded. Creating the pool afterwards doesn't bring the warm-up back.
    EXPECT_EQ(WarmUp::Up(&smoke), nullptr);
    Pool::CreatePool(&smoke, 1, EmptyActionType::ignore);
    EXPECT_EQ(WarmUp::Up(&smoke), nullptr);
    EXPECT_TRUE(Pool::Find("Smoke")->Used().empty());
    Pool::Destroy();
    WarmUp::Reset();
}

TEST(WarmUpTest, ABlastBackBeforeTheWarmUpEndsIsDoneWarmingAndKeepsItsNextBlast) {
    // A blast shorter than the warm-up goes back to its pool by itself; the warm-up's own return is then dropped.
    test::TestEngine engine;
    WarmUp::Reset();
    engine::Node::Create("Camera").AddComponent<engine::Camera>();
    engine::Node& blast = engine::Node::Create("QuickBlast");
    auto& particles = blast.AddComponent<engine::ParticleSystem>();
    particles.Duration = 0.3f;
    blast.AddComponent<SmallExplosion>().explosion = particles;
    blast.SetActive(false);
    // The pool gets a single copy, so the later blast has to use the very node that was warmed.
    // That is what could bring the warm-up's late return and a live blast together.
    PrepareExplosion(&blast, 1);
    const SubPool& pool = *Pool::Find("QuickBlast");
    ASSERT_EQ(pool.Used().size(), 1u);
    const engine::Handle<engine::Node> warmed = pool.Used().front();
    EXPECT_TRUE(warmed->GetComponent<SmallExplosion>()->IsWarming());

    // 12 frames are 0.4 s, longer than the particles' 0.3 s.
    engine.Step(12, 1 / 30.f);
    ASSERT_TRUE(warmed);
    EXPECT_FALSE(warmed->IsActiveSelf()) << "back after its particles' time";
    EXPECT_FALSE(warmed->GetComponent<SmallExplosion>()->IsWarming()) << "its pool has it: the warm-up is over";
    Explosion* again = SetOffExplosion("QuickBlast", {});
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(&again->GetNode(), warmed.Get());
    // 18 frames, or 0.6 s, have now passed since the warm-up began, while the new blast is only
    // 0.2 s into its 0.3 s. A node that is inactive here was taken back by something other than
    // its own end.
    engine.Step(6, 1 / 30.f);
    ASSERT_TRUE(warmed) << "the warm-up's return must not take the copy away";
    EXPECT_TRUE(warmed->IsActiveSelf()) << "the new blast plays to its own end";
    // The new blast has now had 0.4 s and must have returned by itself.
    engine.Step(6, 1 / 30.f);
    ASSERT_TRUE(warmed);
    EXPECT_FALSE(warmed->IsActiveSelf());
    EXPECT_EQ(pool.Stock().size(), 1u);
    Pool::Destroy();
    WarmUp::Reset();
}

}  // namespace
}  // namespace scorvex
