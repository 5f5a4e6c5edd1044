/*
 * Throws a grenade from a hand and steps the engine until it is gone, checking that it explodes
 * once, inside its target cell, and is destroyed afterwards. The whole flight is run at two frame
 * lengths, since neither result may depend on them.
 */
#include "client/battle/entities/grenades.h"

#include <gtest/gtest.h>

#include "client/battle/grid/tile_math.h"
#include "engine/scene/node.h"
#include "tests/client/battle/fake_view.h"

namespace scorvex::test {
namespace {

TEST(Grenades, FlyToTheirCellAndGoOffOnceThoughTheyLieLongerThanThat) {
    // The long frame of 0.25 s is nearly as long as the 0.3 s fuse.
    for (const float frame : {1.0f / 30, 0.25f}) {
        SCOPED_TRACE(frame);
        ViewFixture fixture;
        const engine::Vec3 target{10, 0, 13};
        engine::Node& hand = engine::Node::Create("Hand", &fixture.View().GetNode());
        hand.SetLocalPosition(TileMath().OrthoToUnit(engine::Vec3{10, 0, 10}) + engine::Vec3{0, 1.1f, 0});
        auto& grenade = engine::Node::Create("Grenade", &hand).AddComponent<Grenade>();
        grenade.world = engine::Handle<TacticalViewInstance>(&fixture.View());
        grenade.targetOrthoPosition = target;
        grenade.delayExplosionTimeOnHitGround = 0.3f;
        // It lies on for longer than the fuse, leaving frames in which a second blast could
        // wrongly occur.
        grenade.delayDestroyTimeOnHitGround = 1;
        int blasts = 0;
        engine::Vec3 where;
        grenade.OnExploded.Connect(fixture.View(), [&blasts, &where](Grenade* g) {
            ++blasts;
            where = g->GetNode().LocalPosition();
        });
        // Turns false once the node is destroyed, so the loop can watch the grenade without
        // touching it.
        const engine::Handle<engine::Node> flying(grenade.GetNode());
        grenade.Dropped();
        EXPECT_EQ(grenade.GetNode().Parent(), &fixture.View().GetNode());
        // At most about three seconds of play, whatever the frame length.
        for (int frames = 0; frames < static_cast<int>(3 / frame) && flying; ++frames) fixture.engine.Step(1, frame);
        EXPECT_EQ(blasts, 1);
        // It lands in the middle of its cell, however long the frames.
        const engine::Vec3 cell = TileMath().OrthoToUnit(target);
        EXPECT_LT(Distance(engine::Vec3{where.X, 0, where.Z}, cell), 0.1f);
        EXPECT_GE(where.Y, -0.01f);
        EXPECT_FALSE(flying) << "a grenade without a pool is destroyed once it has lain its time";
    }
}

}  // namespace
}  // namespace scorvex::test
