// The presentation of the dogs that an ability sends at a foe.

#include "tests/client/battle/presentation_fixture.h"

namespace scorvex::test {
namespace {

/// The dogs of the whistle, on a clear grid.
using ShippedDogs = ShippedBattle<::testing::TestWithParam<float>>;

TEST_P(ShippedDogs, EachUsesDogRunsToTheFoeAndGoesFiveSecondsAfterItsOwnDance) {
    const float frame = GetParam();
    auto grid = std::make_shared<GridComponent>();
    grid->Width = grid->Height = 30;
    grid->Cells = Shared<CellGrid>(CellGrid(30, std::vector(30, CellState::Clear)));
    View().gridData = Shared<GridComponent>(grid);
    const Case dogs{.name = "Dogs",
                    .user = "Bishop",
                    .ability = "RandomImmobility",
                    .granted = "RandomImmobility",
                    .targeted = false};
    const auto [userEntity, foeEntity] = Meet(dogs);
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    StandInFighter& foe = Show(foeEntity, Arms::Gun, true);
    const auto onTheMap = [this] {
        std::vector<engine::Handle<engine::Node>> found;
        const std::function<void(engine::Node&)> walk = [&](engine::Node& node) {
            if (node.Name() == "Dog") found.emplace_back(&node);
            for (engine::Node* child : node.Children()) walk(*child);
        };
        walk(View().GetNode());
        return found;
    };

    Use(dogs, userEntity, foeEntity);
    EXPECT_LT(fixture.PlayOut(frame, 400), 400);
    const auto* shown = dynamic_cast<const RandomImmobilityAbilityBehaviour*>(PresentationOf(user, dogs));
    ASSERT_NE(shown, nullptr);
    const auto first = onTheMap();
    ASSERT_EQ(first.size(), 1u) << "one dog for the one foe";
    // It ran to the foe's side and stays a while after the dance.
    EXPECT_LT((first[0]->Position() - foe.GetNode().Position()).Length(), 1.5f * TileMath::BattleTileSize);

    // A second use starts before the first dogs have gone; each dance takes away its own dogs.
    const auto whistle = userEntity.GetAbility(dogs.ability);
    whistle->Cooldown = 0;
    whistle->Charges.reset();
    BattleEntity::FindTeamActivity(userEntity, battle.Services)->ActionPoints += 3;
    Use(dogs, userEntity, foeEntity);
    EXPECT_LT(fixture.PlayOut(frame, 400), 400);
    // The second dance lasts less than 5 s: a second later the first dog has gone, and the second stays.
    fixture.engine.Step(static_cast<int>(1 / frame), frame);
    EXPECT_FALSE(first[0]) << "the first use's dog went 5 s after its dance";
    const auto second = onTheMap();
    ASSERT_EQ(second.size(), 1u);
    fixture.engine.Step(static_cast<int>(4.5f / frame), frame);
    EXPECT_FALSE(second[0]);
    EXPECT_TRUE(onTheMap().empty());
    EXPECT_FALSE(user.IsBusy());
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedDogs, ::testing::Values(1.0f / 30, 0.25f));

TEST(Dogs, RunTowardTheOwnerAlongTheNearestOfEightDirections) {
    const struct {
        Point from, to, direction;
    } cases[] = {
        {{5, 5}, {5, 9}, {0, 1}}, {{5, 5}, {1, 5}, {-1, 0}}, {{5, 5}, {8, 8}, {1, 1}}, {{5, 5}, {2, 8}, {-1, 1}},
        {{5, 5}, {8, 6}, {1, 0}}, {{5, 5}, {7, 9}, {0, 1}},  {{5, 5}, {9, 8}, {1, 1}}, {{5, 5}, {2, 1}, {-1, -1}},
        {{5, 5}, {5, 5}, {0, 0}},  // the owner's own cell: no direction, never NaN
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RandomImmobilityAbilityBehaviour::DirectionToward(c.from, c.to), c.direction)
            << c.from.X << "," << c.from.Y << " -> " << c.to.X << "," << c.to.Y;
    }
}

}  // namespace
}  // namespace scorvex::test
