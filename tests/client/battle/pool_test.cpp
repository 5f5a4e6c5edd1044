// The battle's pools of often shown objects: taking, giving back, the rules for an empty stock, and pools whose
// objects were destroyed meanwhile.

#include "client/battle/scene/pool.h"

#include <gmock/gmock.h>

#include "engine/scene/node.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex {
namespace {

using engine::Node;
using testing::ElementsAre;
using testing::IsEmpty;

// Pools live behind static calls on Pool, so what one test makes would still be there for the
// next. The fixture therefore drops them after a test and gives the test its own engine.
class PoolTest : public testing::Test {
protected:
    // This body runs before the member Game is destroyed, so the pools are dropped while the
    // engine that holds their nodes still stands.
    ~PoolTest() override { Pool::Destroy(); }

    /// A template of that name, which tests make pools of.
    static Node& Original(const std::string& name) {
        Node& original = Node::Create(name);
        // The child lets a test see that a pooled copy brings the whole tree under the template,
        // not just its root.
        Node::Create("Part", &original);
        return original;
    }

    test::TestEngine Game;
};

TEST_F(PoolTest, EachRuleForAnEmptyStockAndASecondPoolOfANameChangesNothing) {
    Pool::CreatePool(&Original("Spark"), 2, EmptyActionType::reuse);
    // The name is taken by now, so this call must leave the first pool as it is: its size stays 2,
    // not 5, and its rule stays reuse, as the third take below shows.
    Pool::CreatePool(&Original("Spark"), 5, EmptyActionType::create);
    ASSERT_TRUE(Pool::Find("Spark"));
    EXPECT_EQ(Pool::Find("Spark")->MaxAllocateCount(), 2);
    EXPECT_EQ(Pool::Find("Spark")->GetNode().Name(), "Spark_pool");
    EXPECT_EQ(Pool::Find("Spark")->GetNode().Parent()->Name(), "Pools");

    Node* first = Pool::GetItem("Spark");
    Node* second = Pool::GetItem("Spark");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->IsActiveSelf());
    EXPECT_EQ(first->Name(), "Spark");
    EXPECT_TRUE(first->FindChild("Part"));
    // Both objects are out, so reuse hands out the oldest again. It moves to the back of the used
    // list, which goes from first, second to second, first.
    EXPECT_EQ(Pool::GetItem("Spark"), first) << "the one in use longest";
    EXPECT_THAT(Pool::Find("Spark")->Used(), ElementsAre(second, first));

    Pool::CreatePool(&Original("Smoke"), 1, EmptyActionType::ignore);
    EXPECT_TRUE(Pool::GetItem("Smoke"));
    EXPECT_FALSE(Pool::GetItem("Smoke"));

    // With a size of 0, both takes find the stock empty and make a new object. The two count as
    // used, and the stock stays empty.
    Pool::CreatePool(&Original("Shell"), 0, EmptyActionType::create);
    EXPECT_TRUE(Pool::GetItem("Shell"));
    EXPECT_TRUE(Pool::GetItem("Shell"));
    EXPECT_EQ(Pool::Find("Shell")->Used().size(), 2u);
    EXPECT_THAT(Pool::Find("Shell")->Stock(), IsEmpty());

    EXPECT_FALSE(Pool::GetItem("Nothing"));
    EXPECT_THAT(Game.TakeLog(), IsEmpty());
}

TEST_F(PoolTest, WhatComesBackIsStockedAgainAndWhatThePoolDidNotHandOutIsDestroyed) {
    // Before the battle has any pool, whatever comes back belongs to none.
    const engine::Handle<Node> early = Node::Create("Mark");
    Pool::RestoreOrDestroyItem(early.Get(), false);
    // The handle is read after a frame has passed, so the test does not ask for the node to be
    // gone within the call itself.
    Game.Step();
    EXPECT_FALSE(early);

    Pool::CreatePool(&Original("Mark"), 2, EmptyActionType::ignore);
    // The last argument decides whether the object comes out active; here it stays inactive, yet
    // already has its place.
    Node* mark = Pool::GetItem("Mark", {1, 2, 3}, engine::Quat{}, false);
    ASSERT_TRUE(mark);
    EXPECT_FALSE(mark->IsActiveSelf());
    EXPECT_FLOAT_EQ(mark->Position().Y, 2);
    Node& elsewhere = Node::Create("Elsewhere");
    // Moved away from the pool's node, so that giving it back has to bring it home as well as
    // stock it.
    mark->SetParent(&elsewhere);

    Pool::RestoreOrDestroyItem(mark, false);
    EXPECT_EQ(mark->Parent(), &Pool::Find("Mark")->GetNode());
    EXPECT_EQ(Pool::Find("Mark")->Stock().back(), mark);
    EXPECT_THAT(Pool::Find("Mark")->Used(), IsEmpty());

    // The stranger bears the pool's name but was not handed out by it, so a matching name is not
    // enough to be stocked. The stock of 2 at the end shows that it was not let in.
    const engine::Handle<Node> stranger = Node::Create("Mark");
    const engine::Handle<Node> nameless = Node::Create("Unknown");
    Pool::RestoreOrDestroyItem(stranger.Get(), false);
    Pool::RestoreOrDestroyItem(nameless.Get(), false);
    Game.Step();
    EXPECT_FALSE(stranger);
    EXPECT_FALSE(nameless);
    EXPECT_EQ(Pool::Find("Mark")->Stock().size(), 2u);
}

TEST_F(PoolTest, APoolKeepsItsStrengthAndASecondBattleGetsFreshPools) {
    Pool::CreatePool(&Original("Flash"), 2, EmptyActionType::ignore);
    Node* taken = Pool::GetItem("Flash");
    // This must come before the object is destroyed: it takes the object off the used list and
    // stocks a replacement, so the stock goes from 1 back to 2.
    Pool::RemoveRefAndAddNewItem(taken);
    taken->Destroy();
    Game.Step();
    EXPECT_THAT(Pool::Find("Flash")->Used(), IsEmpty());
    EXPECT_EQ(Pool::Find("Flash")->Stock().size(), 2u);

    // An object destroyed without notice is not handed out.
    Pool::Find("Flash")->Stock().front()->Destroy();
    Game.Step();
    // One of the two stocked objects is dead. The first take must pass over it to the living one,
    // and the second finds nothing left.
    EXPECT_TRUE(Pool::GetItem("Flash"));
    EXPECT_FALSE(Pool::GetItem("Flash"));

    // The holder goes with the first battle's scene; the next battle's pools are made anew.
    engine::Handle<SubPool> old = Pool::Find("Flash");
    old->GetNode().Parent()->Destroy();
    Game.Step();
    EXPECT_FALSE(old);
    EXPECT_FALSE(Pool::GetItem("Flash"));
    // The name is free again once its pool is gone, so the new size of 3 counts, unlike the
    // repeated name in the first test.
    Pool::CreatePool(&Original("Flash"), 3, EmptyActionType::ignore);
    ASSERT_TRUE(Pool::Find("Flash"));
    EXPECT_EQ(Pool::Find("Flash")->MaxAllocateCount(), 3);
    EXPECT_TRUE(Pool::GetItem("Flash"));

    // The fixture's destructor calls this again, so a second call with no pools left has to be
    // harmless.
    Pool::Destroy();
    EXPECT_FALSE(Pool::Find("Flash"));
    EXPECT_THAT(Game.TakeLog(), IsEmpty());
}

TEST_F(PoolTest, AnEffectThatEndsByItselfComesBackToItsPool) {
    Node& original = Original("Burst");
    // Set before the pool is made, so that the copies it stocks carry the short life too.
    original.AddComponent<AutoDestroy>().LifeTime = 0.25f;
    Pool::CreatePool(&original, 1, EmptyActionType::ignore);
    Node* burst = Pool::GetItem("Burst");
    ASSERT_TRUE(burst);
    // Five steps of 0.1 make half a second, twice the life of 0.25.
    Game.Step(5, 0.1f);
    EXPECT_FALSE(burst->IsActiveSelf());
    EXPECT_THAT(Pool::Find("Burst")->Stock(), ElementsAre(burst));
    EXPECT_EQ(Pool::GetItem("Burst"), burst);
}

}  // namespace
}  // namespace scorvex
