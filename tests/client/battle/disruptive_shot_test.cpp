// The sight for hidden enemy explosives that a fighter of the player carries through its turn.

#include <gtest/gtest.h>

#include "client/battle/presentations/disruptive_shot_ability_behaviour.h"
#include "engine/scene/fields.h"
#include "engine/scene/layers.h"
#include "engine/scene/node.h"
#include "engine/world/physics.h"
#include "shared/world/tactical/tactical_components.h"
#include "tests/client/battle/fake_view.h"
#include "tests/client/battle/stub_entities.h"

namespace scorvex::test {
namespace {

// Tests a sight that shows a player's fighter the hidden explosives of the enemy. Stub entities
// stand in a fake view, and the sight is added to the node of the fighter that owns it. Activate
// and Deactivate are checked through the visible flags of the placed objects and through the
// Revealed list, which must be empty after each turn. CanShotAtCell is checked against the owner's
// weapon, the grid's cell and the object under the view's ray.
class Operative final : public StubCharacter {
public:
    static const RecordType& Table();
};
class Placed final : public StubDynamicObject {
public:
    static const RecordType& Table();
};
class Gun final : public StubWeapon {
public:
    static const RecordType& Table();
};

SCORVEX_COMPONENT(Operative, ICharacter)
SCORVEX_COMPONENT(Placed, IDynamicObject)
SCORVEX_COMPONENT(Gun, IWeapon)

class DisruptiveShot : public ::testing::Test {
protected:
    // A 10 by 10 grid, clear except for the cell at 3, 3. Both indices are equal, so the obstacle
    // is the same cell whichever of them is the row.
    DisruptiveShot() {
        auto grid = std::make_shared<GridComponent>();
        grid->Width = grid->Height = 10;
        auto cells = CellGrid(10, std::vector(10, CellState::Clear));
        cells[3][3] = CellState::LargeStaticObstacle;
        grid->Cells = Shared<CellGrid>(std::move(cells));
        View().gridData = Shared<GridComponent>(grid);
    }

    // The id goes both into the model and into the view's allEntities as the key, so each entity
    // of a test takes its own id. The side is set here too, before a test adds the sight to its
    // owner.
    template <class T>
    T& Show(std::int32_t id, bool enemy) {
        auto& entity = engine::Node::Create("Entity" + std::to_string(id), &View().GetNode()).AddComponent<T>();
        entity.Initialize(&View());
        entity.model()->Id = id;
        entity.model()->IsEnemy = enemy;
        View().allEntities.Set(id, engine::Handle<IDynamicObject>(&entity));
        return entity;
    }
    Placed& Explosive(std::int32_t id, bool enemy, bool visible) {
        Placed& placed = Show<Placed>(id, enemy);
        placed.explosive = true;
        placed.visible = visible;
        return placed;
    }
    DisruptiveShotAbilityBehaviour& Sight(Operative& owner) {
        return owner.GetNode().AddComponent<DisruptiveShotAbilityBehaviour>();
    }

    FakeView& View() { return fixture.View(); }
    ViewFixture fixture;
};

TEST_F(DisruptiveShot, ShowsTheHiddenEnemyExplosivesForTheTurnAndHidesThemAgainAtItsEnd) {
    Operative& owner = Show<Operative>(1, false);
    DisruptiveShotAbilityBehaviour& sight = Sight(owner);
    Placed& hidden = Explosive(2, true, false);
    Placed& inSight = Explosive(3, true, true);
    Placed& ours = Explosive(4, false, false);
    Placed& crate = Show<Placed>(5, true);
    crate.visible = false;
    Placed& blownUp = Explosive(6, true, false);

    // The second pass starts with the first one's leftovers, so it shows that a sight can be used
    // again. Only blownUp needs resetting, since the first pass leaves it dead and visible.
    for (int turn = 0; turn < 2; ++turn) {
        blownUp.dead = false;
        blownUp.visible = false;
        sight.Activate();
        EXPECT_TRUE(hidden.visible);
        EXPECT_TRUE(blownUp.visible);
        EXPECT_TRUE(inSight.visible);
        EXPECT_FALSE(ours.visible) << "the player's own explosives are not the sight's";
        EXPECT_FALSE(crate.visible) << "only explosives are shown";
        // One that blows up during the turn is not hidden again.
        blownUp.dead = true;
        sight.Deactivate();
        EXPECT_FALSE(hidden.visible) << "turn " << turn;
        // It differs from the hidden one only by its dead flag, so that flag alone keeps
        // Deactivate from hiding it.
        EXPECT_TRUE(blownUp.visible);
        EXPECT_TRUE(inSight.visible) << "one seen before the turn stays seen";
        EXPECT_TRUE(sight.Revealed().empty());
    }
}

// The explosive is set up just like the one revealed in the test above; only the owner's side
// differs.
TEST_F(DisruptiveShot, AnEnemysSightShowsNothing) {
    Operative& owner = Show<Operative>(1, true);
    DisruptiveShotAbilityBehaviour& sight = Sight(owner);
    Placed& hidden = Explosive(2, true, false);
    sight.Activate();
    EXPECT_FALSE(hidden.visible);
    EXPECT_TRUE(sight.Revealed().empty());
}

TEST_F(DisruptiveShot, OnlyARangedWeaponMayShootAndOnlyAtAClearCellWithAnExplosiveUnderThePointer) {
    engine::Layers::Name(9, "DynamicObjects");
    Operative& owner = Show<Operative>(1, false);
    DisruptiveShotAbilityBehaviour& sight = Sight(owner);
    // A body of an entity that the pointer's ray can hit, as a placed object's is.
    const auto pointable = [](IDynamicObject& entity, engine::Vec3 at) {
        engine::Node& body = engine::Node::Create("Body", &entity.GetNode());
        body.SetLayer(9);
        body.SetPosition(at);
        body.AddComponent<engine::BoxCollider>();
    };
    Placed& mine = Explosive(2, true, true);
    pointable(mine, {0, 0, 5});
    Placed& crate = Show<Placed>(3, true);
    pointable(crate, {0, 0, -5});
    Gun& gun = engine::Node::Create("Gun", &owner.GetNode()).AddComponent<Gun>();
    gun.ranged = true;
    // As x and z, these fall on the clear cell 5, 5 and on the obstacle at 3, 3.
    const engine::Vec3 clear{5, 0, 5}, blocked{3, 0, 3};
    // From the origin, +z meets the explosive's body at z 5, -z the crate's at z -5, and +x
    // neither.
    View().ray = {.Origin = {0, 0, 0}, .Direction = {0, 0, 1}};

    EXPECT_FALSE(sight.CanShotAtCell(clear)) << "without a weapon";
    owner.SetWeapon(&gun);
    EXPECT_TRUE(sight.CanShotAtCell(clear));
    EXPECT_FALSE(sight.CanShotAtCell(blocked));
    gun.ranged = false;
    EXPECT_FALSE(sight.CanShotAtCell(clear)) << "with a blade";
    // Ranged again, so that the refusals below come from what the ray meets and not from the
    // weapon.
    gun.ranged = true;
    View().ray.Direction = {0, 0, -1};
    EXPECT_FALSE(sight.CanShotAtCell(clear)) << "at an object that does not explode";
    View().ray.Direction = {1, 0, 0};
    EXPECT_FALSE(sight.CanShotAtCell(clear)) << "at nothing";
}

}  // namespace
}  // namespace scorvex::test
