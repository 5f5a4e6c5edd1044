// The tile under the pointer.

#include "client/battle/grid/tile_3d.h"

#include <gmock/gmock.h>

#include "client/battle/grid/visual_grid.h"
#include "engine/assets/assets.h"
#include "engine/scene/layers.h"
#include "engine/scene/node.h"
#include "engine/world/shapes.h"
#include "tests/support/base/paths.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex {
namespace {

class Tiles : public testing::Test {
protected:
    Tiles() {
        engine::Layers::Name(8, "World");
        engine::Layers::Name(11, "RaycastGround");
        engine::Assets::Current().MountFolder(test::BuildPath("shipped/Linux"));
    }
    test::TestEngine Game;
};

TEST_F(Tiles, ThePointersTileStartsHiddenOverTheGridAndTakesItsColour) {
    const auto made = engine::Assets::Current().LoadTemplate("Battle/Shared/MouseTile");
    ASSERT_TRUE(made);
    engine::Node& copy = engine::Instantiate(*made);
    copy.SetActive(false);
    MouseTile& tile = copy.AddComponent<MouseTile>();
    tile.size = 0.98f;
    copy.SetActive(true);
    Game.Step(1, 1 / 30.f);
    ASSERT_TRUE(tile.render());
    EXPECT_FALSE(tile.IsVisible());
    EXPECT_FALSE(tile.render()->IsEnabled());
    EXPECT_EQ(tile.render()->RenderQueue, 1002);
    ASSERT_EQ(tile.render()->Shape->Positions.size(), 4u);
    EXPECT_FLOAT_EQ(tile.render()->Shape->Positions[0].X - tile.render()->Shape->Positions[3].X, 0.98f);

    tile.SetColor(GridPalette::COLOR_SELECTED_TILE);
    for (const engine::Color c : tile.render()->Shape->Colors) EXPECT_EQ(c, GridPalette::COLOR_SELECTED_TILE);
    tile.IsVisible(true);
    EXPECT_TRUE(tile.IsVisible());
    EXPECT_TRUE(tile.render()->IsEnabled());
}

}  // namespace
}  // namespace scorvex
