// The tile under the pointer, and the outline of a single cell.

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
        test::MountShippedAssets();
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

    // Its look takes the options' colour.
    tile.options.color = GridPalette::COLOR_ABILITYZONE_TILE;
    tile.UpdateMaterial();
    EXPECT_EQ(tile.render()->Tint, GridPalette::COLOR_ABILITYZONE_TILE.WithAlpha(1));
    EXPECT_FLOAT_EQ(tile.render()->Opacity, GridPalette::COLOR_ABILITYZONE_TILE.A);
}

TEST_F(Tiles, ACellsOutlineIsColouredSizedAndDashedSideBySide) {
    engine::Node& node = engine::Node::Create("Cell");
    node.SetActive(false);
    node.AddComponent<engine::MeshRenderer>();
    Cell& cell = node.AddComponent<Cell>();
    cell.size = 1;
    cell.borderWidth = 0.1f;
    cell.color = engine::Color{0.2f, 0.4f, 0.6f, 1};
    node.SetActive(true);
    ASSERT_TRUE(cell.render());
    const engine::Mesh& mesh = *cell.render()->Shape;
    ASSERT_EQ(mesh.Positions.size(), 16u);
    ASSERT_EQ(mesh.Indices.size(), 24u);
    EXPECT_THAT(std::vector(mesh.Indices.begin() + 18, mesh.Indices.end()),
                testing::ElementsAre(12, 13, 14, 14, 13, 15));
    // The top strip runs along +z, the left one along -x, each one border wide.
    EXPECT_EQ(mesh.Positions[0], (engine::Vec3{0.5f, 0, 0.5f}));
    EXPECT_NEAR(mesh.Positions[1].Z, 0.4f, 1e-6f);
    EXPECT_NEAR(mesh.Positions[8].X, -0.4f, 1e-6f);
    for (const engine::Color c : mesh.Colors) EXPECT_EQ(c, cell.color);
    const std::vector<engine::Vec2> plain = mesh.Uvs;
    EXPECT_EQ(plain[0], (engine::Vec2{1, 0.5f}));
    EXPECT_EQ(plain[8], (engine::Vec2{1, 0}));

    // One side's colour; the first side named answers, none answers the cell's own.
    const engine::Color red{1, 0, 0, 1};
    cell.SetBorderColor(red, TileBorder::Right);
    EXPECT_EQ(mesh.Colors[12], red);
    EXPECT_EQ(mesh.Colors[15], red);
    EXPECT_EQ(mesh.Colors[11], cell.color);
    EXPECT_EQ(cell.GetBorderColor(TileBorder::Top | TileBorder::Right), cell.color);
    EXPECT_EQ(cell.GetBorderColor(TileBorder::Right), red);
    EXPECT_EQ(cell.GetBorderColor(TileBorder::None), cell.color);

    // Hiding everything keeps the top's colour on every vertex, without alpha.
    cell.SetBorderVisible(false, TileBorder::All);
    for (const engine::Color c : mesh.Colors) EXPECT_EQ(c, cell.color.WithAlpha(0));

    // A wider bottom strip pushed out; the others keep their corners.
    cell.SetBorderWidth(0.2f, TileBorder::Bottom, true);
    EXPECT_NEAR(mesh.Positions[5].Z, -0.55f, 1e-6f);
    EXPECT_NEAR(mesh.Positions[4].Z, -0.35f, 1e-6f);
    EXPECT_EQ(mesh.Positions[0], (engine::Vec3{0.5f, 0, 0.5f}));

    // Dashes on the left only, then the plain outline of creation again.
    cell.SetBorderDash(true, TileBorder::Left);
    EXPECT_EQ(mesh.Uvs[8], (engine::Vec2{1, 0.68f}));
    EXPECT_EQ(mesh.Uvs[10], (engine::Vec2{1, 0.98f}));
    EXPECT_EQ(mesh.Uvs[0], plain[0]);
    cell.SetBorderDash(false, TileBorder::All);
    EXPECT_EQ(mesh.Uvs, plain);

    // An outline has no look of its own: the options leave its renderer as it is.
    const engine::Color tint = cell.render()->Tint;
    const float opacity = cell.render()->Opacity;
    cell.options.color = engine::Color{1, 0, 0, 0.5f};
    cell.UpdateMaterial();
    EXPECT_EQ(cell.render()->Tint, tint);
    EXPECT_FLOAT_EQ(cell.render()->Opacity, opacity);
}

TEST_F(Tiles, ACellWithoutARendererStillTakesItsColour) {
    engine::Node& node = engine::Node::Create("Cell");
    node.SetActive(false);
    Cell& cell = node.AddComponent<Cell>();
    cell.color = engine::Color{0.2f, 0.4f, 0.6f, 1};
    node.SetActive(true);
    EXPECT_FALSE(cell.render());
    ASSERT_EQ(cell.colors().size(), 16u);
    for (const engine::Color c : cell.colors()) EXPECT_EQ(c, cell.color);
    EXPECT_EQ(cell.GetBorderColor(TileBorder::Left), cell.color);
}

}  // namespace
}  // namespace scorvex
