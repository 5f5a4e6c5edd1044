// The grid's mesh and the map's records on a small map that is wider than it is high: which rule wins on a side, how
// an impact zone is laid over the grid and taken down, and the outline of a zone.

#include "client/battle/grid/tile_grid.h"

#include <gmock/gmock.h>

#include "client/battle/scene/map_3d.h"
#include "client/battle/scene/static_object.h"
#include "engine/world/shapes.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex {
namespace {

using engine::Color;
using engine::Vec3;
using enum VisualTileType;

class TileGridTest : public testing::Test {
protected:
    TileGridTest() {
        // 5 cells along X and 3 along Y.
        map.Tiles.Initialize(TileMath::BattleTileSize, 5, 3, false);
        map.CreateGrid(
            5, 3,
            {{CellState::Clear, CellState::Clear, CellState::LargeStaticObstacle, CellState::Clear, CellState::Clear},
             std::vector(5, CellState::Clear),
             std::vector(5, CellState::SmallStaticObstacle)});
    }

    TileGrid& Grid() { return *map.grid(); }
    /// The colour of one side of outline k of n.
    Color Side(int n, int k, TileBorder side) {
        const int first = 4 * n + 16 * k +
                          4 * (side == TileBorder::Top      ? 0
                               : side == TileBorder::Bottom ? 1
                               : side == TileBorder::Left   ? 2
                                                            : 3);
        return Grid().colors()[static_cast<std::size_t>(first)];
    }
    /// The width of the top strip of outline k of n.
    float TopWidth(int n, int k) {
        const auto& v = Grid().vertices();
        const int first = 4 * n + 16 * k;
        return v[static_cast<std::size_t>(first)].Z - v[static_cast<std::size_t>(first + 1)].Z;
    }

    test::TestEngine Game;
    engine::Node& node = engine::Node::Create("Map");
    Map3D& map = node.AddComponent<Map3D>();
};

TEST_F(TileGridTest, LaterRulesWinOnEachSideAndUnusedIsAFlag) {
    const float b = Map3D::tileBorderWidth;
    auto mixed = std::make_shared<CellBorders>(Free);
    mixed->Top.type = EdgeOfMovement | EdgeOfAttack;
    mixed->Bottom.type = Unused | Free;
    mixed->Left.type = Unused;
    mixed->Right.type = {};
    const std::vector<VisualGridData> cells{
        VisualGridData(0, 0, Free),
        VisualGridData(Vec3{1, 0, 4}, InAbilityZone, mixed, {}, {}),
        VisualGridData(2, 1, LethalArea | LargeStaticObstacle),
        VisualGridData(1, 1, EdgeOfStuff | SelectedTile),
    };
    Grid().CreateMesh(cells);
    const int n = 4;
    ASSERT_EQ(Grid().vertices().size(), 20u * n);
    ASSERT_EQ(Grid().triangles().size(), 30u * n);

    // A plain cell: its outline in the grid's colour, its tile shrunk to the origin and clear.
    EXPECT_EQ(Side(n, 0, TileBorder::Left), map.gridColor);
    EXPECT_NEAR(TopWidth(n, 0), b, 1e-6f);
    EXPECT_EQ(Grid().GetTileColor(0).A, 0);
    EXPECT_NEAR(Grid().vertices()[0].X, -b / 2, 1e-6f);

    // Attack after movement: four times as wide, pushed out, red.
    EXPECT_EQ(Side(n, 1, TileBorder::Top), Map3D::COLOR_EDGEOFATTACK);
    EXPECT_NEAR(TopWidth(n, 1), 4 * b, 1e-6f);
    const Vec3 centre = map.Tiles.OrthoToUnit({1, 0, 4});
    EXPECT_NEAR(Grid().vertices()[4 * n + 16].Z, centre.Z + 0.5f + b, 1e-5f);
    // Free after Unused restores the width; Unused alone collapses the strip; no flag leaves it clear.
    EXPECT_EQ(Side(n, 1, TileBorder::Bottom), map.gridColor);
    const auto& v = Grid().vertices();
    EXPECT_NEAR(v[4 * n + 16 + 4].Z - v[4 * n + 16 + 5].Z, b, 1e-6f);
    EXPECT_NEAR(v[4 * n + 16 + 8].X - v[4 * n + 16 + 10].X, 0, 1e-6f);
    EXPECT_EQ(Side(n, 1, TileBorder::Right), Color::Clear());
    // The tile of a zone cell is full size but carries no fill of its own.
    EXPECT_EQ(Grid().GetTileColor(4), Color::Clear());
    EXPECT_NEAR(v[4].X - v[6].X, 1 - b, 1e-5f);

    // The lethal hatching stays, the colour of the obstacle wins.
    EXPECT_EQ(Grid().GetTileColor(8), Map3D::COLOR_LARGESTATICOBSTACLE_TILE);
    EXPECT_EQ(Grid().uvs()[9], (engine::Vec2{1, 0}));
    // A selected cell overrides its sides; the stuff's fill colours its tile.
    EXPECT_EQ(Side(n, 3, TileBorder::Right), Map3D::COLOR_TUTORIAL_SELECTED_CELL);
    EXPECT_EQ(Grid().GetTileColor(12), Map3D::COLOR_ABILITYZONE_TILE);

    // The upload happens once, at the end of the frame; an empty list empties the mesh.
    auto& renderer = *Grid().GetComponent<engine::MeshRenderer>();
    const auto before = renderer.Shape->Version;
    Game.Step();
    EXPECT_EQ(renderer.Shape->Version, before + 1);
    EXPECT_EQ(renderer.Shape->Indices.size(), 30u * n);
    Game.Step();
    EXPECT_EQ(renderer.Shape->Version, before + 1);
    Grid().CreateMesh({});
    Game.Step();
    EXPECT_TRUE(renderer.Shape->Positions.empty());
}

TEST_F(TileGridTest, DashPhasesNumberOnlyCombinationsOfEdges) {
    EXPECT_EQ(Grid().GetDhashOfsset(EdgeOfMovement | InAbilityZone), 1);
    EXPECT_EQ(Grid().GetDhashOfsset(EdgeOfAttack | EdgeOfStuff | InUtilityItemZone | EdgeOfMovement | InAbilityZone),
              26);
    EXPECT_EQ(Grid().GetDhashOfsset(EdgeOfAttack | EdgeOfStuff | InAbilityZone), 16);
    EXPECT_EQ(Grid().GetDhashOfsset(EdgeOfMovement), 0);
    EXPECT_EQ(Grid().GetDhashOfsset(EdgeOfMovement | InAbilityZone | Free), 0);
}

TEST_F(TileGridTest, ImpactZonesComeDownToWhatWasThereBefore) {
    TileRecords shown;
    shown.Put(VisualGridData(0, 0, EdgeOfMovement));
    shown.Put(VisualGridData(0, 1, EdgeOfMovement));
    map.UpdateGrid(shown);
    map.ShowImpactZone({VisualGridData(0, 0, LethalArea), VisualGridData(2, 4, LethalArea)});
    EXPECT_EQ(map.CurrentGrid().Find({0, 0})->type, LethalArea);
    map.ShowImpactZone({VisualGridData(0, 1, LethalArea)});
    // The first zone is down: its covered cell shows what it showed before, the empty one an Unused record.
    EXPECT_EQ(map.CurrentGrid().Find({0, 0})->type, EdgeOfMovement);
    EXPECT_EQ(map.CurrentGrid().Find({2, 4})->type, Unused);
    EXPECT_EQ(map.CurrentGrid().Find({0, 1})->type, LethalArea);

    // A grid update keeps the saved zone, so that taking it down still restores the cell.
    TileRecords again = map.CurrentGrid();
    map.UpdateGrid(again);
    map.ShowImpactZone({});
    EXPECT_EQ(map.CurrentGrid().Find({0, 1})->type, EdgeOfMovement);
    EXPECT_TRUE(map.prevImpactZone().empty());

    // While locked, nothing changes.
    map.IsLockGrid = true;
    map.ShowImpactZone({VisualGridData(0, 0, LethalArea)});
    map.UpdateGrid({});
    EXPECT_EQ(map.CurrentGrid().Find({0, 0})->type, EdgeOfMovement);
    map.ResetGrid();
    EXPECT_TRUE(map.CurrentGrid().empty());
}

TEST_F(TileGridTest, TheMapBoundsXByItsWidthAndYByItsHeight) {
    EXPECT_TRUE(map.InMap(Point{4, 2}));
    EXPECT_FALSE(map.InMap(Point{2, 4}));
    EXPECT_TRUE(map.InMap(Vec3{2, 0, 4}));
    EXPECT_FALSE(map.InMap(Vec3{4, 0, 2}));
    EXPECT_TRUE(map.InMap(2, 4));
    EXPECT_FALSE(map.InMap(3, 0));
    EXPECT_EQ(map.GetCellState({2, 0}), CellState::LargeStaticObstacle);
    EXPECT_EQ(map.GetCellState({4, 2}), CellState::SmallStaticObstacle);
    EXPECT_EQ(map.GetCellState({2, 4}), CellState::Unused);
    EXPECT_EQ(map.GetCellState({-1, 0}), CellState::Unused);
    EXPECT_EQ(map.GetHistoryData({7, 0, 0}), nullptr);
}

TEST_F(TileGridTest, AZonesOutlineFacesOutwardAndMergesIntoOneRecordACell) {
    // An L of three cells.
    const std::vector<Point> zone{{1, 1}, {2, 1}, {1, 2}};
    const TileRecords edges = map.GetEdgeOfZone(zone, EdgeOfMovement);
    ASSERT_EQ(edges.size(), 3u);
    const VisualGridData& corner = *edges.Find({1, 1});
    EXPECT_EQ(corner.type, Unused | EdgeOfMovement);
    // (0, 1) is outside: top; (1, 0) is outside: right; the other two are in the zone.
    EXPECT_EQ(corner.borders->Top.type, Unused | EdgeOfMovement);
    EXPECT_EQ(corner.borders->Right.type, Unused | EdgeOfMovement);
    EXPECT_EQ(corner.borders->Bottom.type, Unused);
    EXPECT_EQ(corner.borders->Left.type, Unused);

    // Seen from the other side the sides swap.
    map.Tiles.Initialize(TileMath::BattleTileSize, 5, 3, true);
    const TileRecords mirroredEdges = map.GetEdgeOfZone(zone, EdgeOfAttack);
    const VisualGridData& mirrored = *mirroredEdges.Find({1, 1});
    EXPECT_EQ(mirrored.borders->Bottom.type, Unused | EdgeOfAttack);
    EXPECT_EQ(mirrored.borders->Left.type, Unused | EdgeOfAttack);
    EXPECT_EQ(mirrored.borders->Top.type, Unused);
}

TEST_F(TileGridTest, TheFadingPropsForgetTheFightersBehindThemButNotThePointer) {
    const auto prop = [&]() -> ChangeOpacity& {
        return engine::Node::Create("Prop", &node).AddComponent<ChangeOpacity>();
    };
    ChangeOpacity& behind = prop();
    ChangeOpacity& pointed = prop();
    map.InitObjects();
    ASSERT_EQ(map.opacityObjectsInWorld().size(), 2u);
    behind.SetOverlapByCharacter(true);
    pointed.SetOverlapByCharacter(true);
    pointed.IsHaveOverlapByMouse = true;
    map.ObjectInWorldUnoverlapByCharacter();
    EXPECT_FALSE(behind.IsHaveOverlapByCharacter);
    EXPECT_FALSE(behind.IsTransparency);
    EXPECT_FALSE(pointed.IsHaveOverlapByCharacter);
    EXPECT_TRUE(pointed.IsTransparency);
}

TEST(CellBordersTest, CopiedRecordsShareTheirBordersAndOrMakesANewSet) {
    VisualGridData record(1, 2, Unused);
    VisualGridData copy = record;
    copy.borders->Left.type = EdgeOfAttack;
    EXPECT_EQ(record.borders->Left.type, EdgeOfAttack);
    std::vector<VisualTileType> seen;
    for (const Border& border : *record.borders) seen.push_back(border.type);
    EXPECT_THAT(seen, testing::ElementsAre(Unused, Unused, EdgeOfAttack, Unused));

    const auto both = CellBorders(Unused) | CellBorders(EdgeOfMovement);
    for (const Border& border : *both) EXPECT_EQ(static_cast<int>(border.type), 384);
    EXPECT_EQ(record.orthoPosition, (Vec3{1, 0, 2}));
    EXPECT_EQ(VisualGridData(Vec3{-0.f, 0, 3.9f}, Free).j, 3);
}

}  // namespace
}  // namespace scorvex
