// The battle's marks on the ground, made from the shipped decal templates.

#include "client/battle/scene/decal_manager.h"

#include <gmock/gmock.h>

#include "client/battle/scene/pool.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "tests/support/base/paths.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex {
namespace {

using engine::Handle;
using engine::Node;
using engine::Vec3;

// Make builds a manager from templates that Mark loads, and Placed counts what a test then left on
// the ground. The pools are reached through static calls, so they are shared by whatever managers
// a test makes and have to be cleared between them.
class Decals : public testing::Test {
protected:
    Decals() { test::MountShippedAssets(); }
    // A destructor's body runs before the members are destroyed, so the pools go while Game still
    // exists.
    ~Decals() override { Pool::Destroy(); }

    // A failed load is recorded with the mark's name, but the test goes on and the empty handle is
    // returned.
    static Handle<Node> Mark(const std::string& name) {
        auto made = engine::Assets::Current().LoadTemplate("Battle/Decals/" + name);
        EXPECT_TRUE(made) << name;
        return made;
    }

    /// A manager with every shipped mark; `edit` may change its templates before it starts.
    DecalManager& Make(const std::function<void(DecalManager&)>& edit = {}) {
        // The node stays inactive while the component is added and its fields are filled, so the
        // manager starts only at SetActive(true), with its final templates.
        Node& node = Node::Create("Decals");
        node.SetActive(false);
        DecalManager& decals = node.AddComponent<DecalManager>();
        decals.blood = Mark("Blood");
        decals.bloodDrops_small = Mark("BloodDropsSmall");
        decals.bloodDrops_medium = Mark("BloodDropsMedium");
        decals.bloodDrops_big = Mark("BloodDropsBig");
        decals.bloodDrops_XL = Mark("BloodDropsXL");
        decals.bloodFinishing = Mark("BloodFinishing");
        decals.afterExplotionDecal = {Mark("AfterExplosion"), Mark("AfterExplosionRing")};
        decals.afterExplotionSmoke = Mark("AfterExplosionSmoke");
        // Running last, `edit` overrides the shipped marks, as when a test sets `blood` to null or
        // clears the explosion list.
        if (edit) edit(decals);
        node.SetActive(true);
        return decals;
    }

    /// The copies of a template that are placed now.
    static int Placed(const std::string& name) {
        // The pool is looked up by the loaded template's node name, not by the path given here.
        // With no pool the count is 0.
        const SubPool* pool = Pool::Find(Mark(name)->Name());
        int placed = 0;
        // A used copy may be switched off, so only those active themselves are counted.
        for (const Node* copy : pool ? pool->Used() : std::vector<Node*>{}) placed += copy->IsActiveSelf() ? 1 : 0;
        return placed;
    }

    // As a member it is built before the constructor's body mounts the assets.
    test::TestEngine Game;
};

TEST_F(Decals, TheDrawPicksTheDropsBySizeAndTheSmallestBelowATenth) {
    DecalManager& decals = Make();
    // Both sides of each bound are tried: small below 0.1, medium from 0.1 through 0.2, big above
    // 0.2 through 0.3, XL beyond that.
    const std::pair<float, Node*> cases[] = {
        {0.f, decals.bloodDrops_small.Get()},   {0.0999f, decals.bloodDrops_small.Get()},
        {0.1f, decals.bloodDrops_medium.Get()}, {0.2f, decals.bloodDrops_medium.Get()},
        {0.2001f, decals.bloodDrops_big.Get()}, {0.3f, decals.bloodDrops_big.Get()},
        {0.3001f, decals.bloodDrops_XL.Get()},  {1.f, decals.bloodDrops_XL.Get()},
    };
    for (const auto& [x, drops] : cases) EXPECT_EQ(decals.DropsFor(x).Get(), drops) << x;
}

TEST_F(Decals, OneManagerInAScene_WithItsStocksMadeAtTheStart) {
    DecalManager& decals = Make();
    EXPECT_EQ(DecalManager::Instance(), &decals);
    const std::pair<const char*, std::size_t> stocks[] = {
        {"Blood", 2},          {"BloodDropsSmall", 20},   {"BloodDropsXL", 20},       {"BloodFinishing", 1},
        {"AfterExplosion", 8}, {"AfterExplosionRing", 8}, {"AfterExplosionSmoke", 3},
    };
    for (const auto& [name, count] : stocks) EXPECT_EQ(decals.stockOf(name), count) << name;

    std::string failure;
    // The listener writes to the local `failure` by reference, so the previous one must be put
    // back before that string goes out of scope.
    const auto previous = engine::SetLogListener([&](std::string_view message, std::string_view, engine::LogKind kind) {
        if (kind == engine::LogKind::Failure) failure = message;
    });
    Node& second = Node::Create("More decals");
    second.AddComponent<DecalManager>();
    engine::SetLogListener(previous);
    EXPECT_THAT(failure, testing::HasSubstr("DecalManager is singleton!"));
    EXPECT_EQ(DecalManager::Instance(), &decals);

    // A manager of a later battle takes the place of one that is gone.
    decals.GetNode().Destroy();
    // Both managers have to be gone, and a step run, before Instance() is expected to be null.
    second.Destroy();
    Game.Step(1, 1 / 30.f);
    EXPECT_EQ(DecalManager::Instance(), nullptr);
    EXPECT_EQ(&Make(), DecalManager::Instance());
}

TEST_F(Decals, BloodLiesOverTheTargetWithDropsUnderIt_EvenWithoutAMark) {
    Node& target = Node::Create("Fighter");
    target.SetPosition({-2.94f, 0, -1.96f});
    DecalManager& decals = Make([](DecalManager& d) { d.blood = nullptr; });
    decals.AddBlood(target, 90, 1);
    // The size is picked inside AddBlood, so the test adds up all four kinds and expects one in
    // total.
    int drops = 0;
    for (const char* name : {"BloodDropsSmall", "BloodDropsMedium", "BloodDropsBig", "BloodDropsXL"}) {
        drops += Placed(name);
    }
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(Placed("Blood"), 0);

    // The old manager and its pools go first, and a step runs before Make, so the counts below
    // start from nothing and no earlier manager is still the instance.
    DecalManager& again = [&]() -> DecalManager& {
        decals.GetNode().Destroy();
        Pool::Destroy();
        Game.Step(1, 1 / 30.f);
        return Make();
    }();
    // More hits than copies: the stock grows rather than leaving a mark out.
    for (int i = 0; i < 3; ++i) again.AddBlood(target, 90, 1);
    EXPECT_EQ(Placed("Blood"), 3);
    // Two copies are stocked at the start, so the third hit adds exactly one: 2 becomes 3.
    EXPECT_EQ(again.stockOf("Blood"), 3u);
    for (const Node* copy : Pool::Find(Mark("Blood")->Name())->Used()) {
        // The target stands at height 0 and the mark lies at 1, keeping the target's X. Its turn
        // about Y is the 90 passed to AddBlood.
        EXPECT_NEAR(copy->Position().Y, 1, 1e-5f);
        EXPECT_NEAR(copy->Position().X, -2.94f, 1e-5f);
        EXPECT_NEAR(copy->Rotation().Euler().Y, 90, 1e-3f);
    }
    again.AddFinishingBlood(target);
    EXPECT_EQ(Placed("BloodFinishing"), 1);
}

TEST_F(Decals, AnExplosionLeavesAScorchAndSmoke_AnEmptyOrBrokenListLeavesNothing) {
    DecalManager& decals = Make();
    Node* smoke = decals.AddAfterExplosionDecal({-1, 0, -1});
    // ASSERT ends the test here on null, since the next line dereferences the pointer.
    ASSERT_TRUE(smoke);
    EXPECT_EQ(smoke->Name(), Mark("AfterExplosionSmoke")->Name());
    // One of the two scorch templates is used per explosion, whichever it is, so only the sum is
    // fixed.
    EXPECT_EQ(Placed("AfterExplosion") + Placed("AfterExplosionRing"), 1);
    // Each battle ends with its pools.
    decals.GetNode().Destroy();
    Pool::Destroy();
    Game.Step(1, 1 / 30.f);

    DecalManager& empty = Make([](DecalManager& d) { d.afterExplotionDecal.clear(); });
    EXPECT_EQ(empty.AddAfterExplosionDecal({-1, 0, -1}), nullptr);
    // The smoke template is still set here, so the zero comes from the empty scorch list alone.
    EXPECT_EQ(Placed("AfterExplosionSmoke"), 0);
    empty.GetNode().Destroy();
    Pool::Destroy();
    Game.Step(1, 1 / 30.f);

    // This list has one entry, and that entry is null, so a check for emptiness alone would let it
    // through. The result must match the empty list: null returned and no smoke.
    DecalManager& broken = Make([](DecalManager& d) { d.afterExplotionDecal = {nullptr}; });
    EXPECT_EQ(broken.AddAfterExplosionDecal({-1, 0, -1}), nullptr);
    EXPECT_EQ(Placed("AfterExplosionSmoke"), 0);
}

}  // namespace
}  // namespace scorvex
