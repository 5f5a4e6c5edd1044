// The view's questions about the board: who stands where, which enemy is nearest, what a cell holds on a map that is
// wider than it is high, which route a move takes, and the tiles of a move range and of a zone's outline.

#include <gmock/gmock.h>

#include "client/battle/entities/contracts.h"
#include "client/battle/grid/tile_math.h"
#include "client/ui/scene/geometry.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "shared/world/store/entity_world.h"
#include "tests/client/battle/fake_view.h"
#include "tests/client/battle/stub_entities.h"

namespace scorvex::test {

/// A figure that stands where it is put.
class StandingFigure final : public StubCharacter {
public:
    static const RecordType& Table();
};

/// A placed object that is not a figure.
class StandingStuff final : public StubDynamicObject {
public:
    static const RecordType& Table();
};

SCORVEX_COMPONENT(StandingFigure, StubCharacter)
SCORVEX_COMPONENT(StandingStuff, StubDynamicObject)

namespace {

using engine::Vec3;
using testing::ElementsAre;
using enum VisualTileType;

class ViewQueriesTest : public testing::Test {
protected:
    /// A grid of `width` cells along X and `height` along Y, clear but for the cells given.
    void MakeGrid(int width, int height, std::vector<std::pair<Point, CellState>> cells = {}) {
        auto grid = std::make_shared<GridComponent>();
        grid->Width = width;
        grid->Height = height;
        CellGrid rows(static_cast<std::size_t>(height), std::vector(static_cast<std::size_t>(width), CellState::Clear));
        for (const auto& [p, state] : cells) rows[static_cast<std::size_t>(p.Y)][static_cast<std::size_t>(p.X)] = state;
        grid->Cells = Shared<CellGrid>(std::move(rows));
        View().gridData = Shared<GridComponent>(grid);
    }

    /// A figure of `team` on the cell, registered under `id`, whose model reads `entity` when one is given.
    template <class T = StandingFigure>
    T& Add(std::int32_t id, TeamId team, Point cell, Entity* entity = nullptr) {
        auto& figure = engine::Node::Create("Figure" + std::to_string(id)).AddComponent<T>();
        figure.at = Vector3Extend::From(cell);
        figure.Initialize(&View());
        if (entity) figure.model()->UpdateData(BattleEntity(*entity));
        figure.model()->Id = id;
        figure.model()->teamId = team;
        View().allEntities.Set(id, engine::Handle<IDynamicObject>(&figure));
        return figure;
    }

    /// A fighter in the tactical store, on the cell, with this speed.
    Entity& Fighter(Point cell, float speed, bool moved = false) {
        Entity& entity = store.CreateEntity();
        tactical::PlaycardComponent playcard;
        playcard.Id = ++lastId;
        entity.AddComponent(Shared<tactical::PlaycardComponent>(std::move(playcard)));
        entity.AddComponent(Shared<PositionComponent>(PositionComponent{.X = cell.X, .Y = cell.Y}));
        entity.AddComponent(Shared<MovementComponent>(MovementComponent{.Speed = speed, .MadeMoveInThisTurn = moved}));
        return entity;
    }

    FakeView& View() const { return fixture.View(); }

    ViewFixture fixture;
    EntityWorld store;
    std::int32_t lastId = 100;
};

TEST_F(ViewQueriesTest, BoundsXByTheWidthAndYByTheHeightInBothForms) {
    // 5 cells along X, 3 along Y; the far corner (4, 2) is low cover.
    MakeGrid(5, 3, {{{4, 2}, CellState::SmallStaticObstacle}, {{2, 1}, CellState::LargeStaticObstacle}});
    struct Case {
        Point cell;
        bool inMap;
        CellState state;
    };
    for (const Case& c : {Case{{4, 2}, true, CellState::SmallStaticObstacle},
                          Case{{2, 1}, true, CellState::LargeStaticObstacle}, Case{{0, 0}, true, CellState::Clear},
                          Case{{2, 4}, false, CellState::Unused}, Case{{5, 0}, false, CellState::Unused},
                          Case{{-1, 0}, false, CellState::Unused}, Case{{0, 3}, false, CellState::Unused}}) {
        SCOPED_TRACE(c.cell.ToString());
        EXPECT_EQ(View().InMap(c.cell.X, c.cell.Y), c.inMap);
        EXPECT_EQ(View().InMap(Vector3Extend::From(c.cell)), c.inMap);
        EXPECT_EQ(View().GetCellState(c.cell), c.state);
        EXPECT_EQ(View().GetCellState(Vector3Extend::From(c.cell)), c.state);
    }
}

TEST_F(ViewQueriesTest, AMissingRouteIsNoneInTheOrthoFormAndEmptyInThePointForm) {
    // A wall across the map between (0, 0) and (4, 0).
    MakeGrid(5, 3,
             {{{2, 0}, CellState::LargeStaticObstacle},
              {{2, 1}, CellState::LargeStaticObstacle},
              {{2, 2}, CellState::LargeStaticObstacle}});
    EXPECT_EQ(View().GetPath(Vector3Extend::From({0, 0}), Vector3Extend::From({4, 0})), std::nullopt);
    EXPECT_TRUE(View().GetPath(Point{0, 0}, Point{4, 0}).empty());
    EXPECT_TRUE(View().IsPathNotFound({0, 0}, {4, 0}));

    const auto route = View().GetPath(Vector3Extend::From({0, 0}), Vector3Extend::From({1, 2}));
    ASSERT_TRUE(route.has_value());
    EXPECT_EQ(route->front(), (Point{0, 0}));
    EXPECT_EQ(route->back(), (Point{1, 2}));
    EXPECT_EQ(View().GetPath(Point{0, 0}, Point{1, 2}), *route);
}

TEST_F(ViewQueriesTest, OfEquallyNearEnemiesTheLastToArriveWins) {
    MakeGrid(9, 9);
    View().CurrentTeamID = TeamId::Team1;
    auto& own = Add(1, TeamId::Team1, {4, 4});
    auto& first = Add(2, TeamId::Team2, {4, 6});
    auto& second = Add(3, TeamId::Team2, {6, 4});
    auto& neutral = Add(4, TeamId::Neutral, {0, 0});
    Add<StandingStuff>(5, TeamId::Team2, {4, 5});  // nearer, but no figure

    const Vec3 here = own.orthoPosition();
    EXPECT_EQ(View().GetCurrentNearEnemy(here, 2.0f), &second);
    EXPECT_EQ(View().GetCurrentNearEnemy(here, 1.9f), nullptr);
    EXPECT_EQ(View().GetNearEnemy(&own, 2.0f), &second);
    EXPECT_TRUE(View().IsEnemyForCurrentTeam(neutral));
    EXPECT_FALSE(View().IsEnemyForCurrentTeam(own));

    // The dead still count as the team's enemies, but not as a fighter's.
    second.dead = true;
    EXPECT_EQ(View().GetCurrentNearEnemy(here, 2.0f), &second);
    EXPECT_EQ(View().GetNearEnemy(&own, 2.0f), &first);

    // A replaced entry keeps its place in the order: the first comes back ahead of the second.
    second.dead = false;
    View().allEntities.Set(2, engine::Handle<IDynamicObject>(&first));
    EXPECT_EQ(View().GetCurrentNearEnemy(here, 2.0f), &second);
    // One that comes back after its removal goes last.
    View().allEntities.Remove(2);
    View().allEntities.Set(2, engine::Handle<IDynamicObject>(&first));
    EXPECT_EQ(View().GetCurrentNearEnemy(here, 2.0f), &first);

    // A destroyed figure is absent.
    first.GetNode().DestroyNow();
    EXPECT_EQ(View().GetCurrentNearEnemy(here, 2.0f), &second);
    EXPECT_EQ(View().GetEntityByOrthoPosition(Vector3Extend::From({4, 5}))->model()->Id, 5);
}

TEST_F(ViewQueriesTest, TheEnemyInAZoneIsTheNearestWithinFifty) {
    MakeGrid(80, 80);
    View().CurrentTeamID = TeamId::Team1;
    auto& own = Add(1, TeamId::Team1, {0, 0});
    Entity& far = Fighter({60, 0}, 1);
    Entity& near = Fighter({30, 0}, 1);
    Add(2, TeamId::Team2, {60, 0}, &far);
    auto& inZone = Add(3, TeamId::Team2, {30, 0}, &near);

    Zone zone;
    zone.Add({60, 0});
    EXPECT_EQ(View().GetNearEnemyInZone(&own, zone), nullptr);
    zone.Add({30, 0});
    EXPECT_EQ(View().GetNearEnemyInZone(&own, zone), &inZone);
    EXPECT_EQ(View().GetAllEntitiesInImpactZone(zone).size(), 2u);
}

TEST_F(ViewQueriesTest, TheMoveRangeHasAnEdgeAtWallsButNoneAroundAUnitInside) {
    // The mover at (4, 4), a unit at (4, 2) inside its reach, a wall at (7, 4).
    MakeGrid(9, 9, {{{4, 2}, CellState::SmallDynamicObstacle}, {{7, 4}, CellState::LargeStaticObstacle}});
    auto& mover = Add(1, TeamId::Team1, {4, 4}, &Fighter({4, 4}, 5));

    TileRecords tiles;
    View().FillMoveRangeZone(mover, tiles);
    ASSERT_FALSE(tiles.empty());
    const auto at = [&](Point p) {
        const VisualGridData* record = tiles.Find(CellKey::Of(VisualGridData(Vector3Extend::From(p), Free)));
        EXPECT_NE(record, nullptr) << p.ToString();
        return record;
    };
    const auto edge = [](const Border& side) {
        return VisualTileTypeExtensions::HasFlagFast(side.type, EdgeOfMovement);
    };

    // (6, 4) faces the wall at (X + 1): its bottom side.
    const auto* byWall = at({6, 4});
    ASSERT_NE(byWall, nullptr);
    EXPECT_TRUE(edge(byWall->borders->Bottom));
    EXPECT_EQ(byWall->type, Free | EdgeOfMovement);
    // The unit's four neighbours draw no side towards it.
    EXPECT_FALSE(edge(at({4, 1})->borders->Left));
    EXPECT_FALSE(edge(at({4, 3})->borders->Right));
    EXPECT_FALSE(edge(at({3, 2})->borders->Bottom));
    EXPECT_FALSE(edge(at({5, 2})->borders->Top));
    // Nor does anything face the mover's own cell.
    EXPECT_FALSE(edge(at({4, 5})->borders->Right));

    // Once it has moved this turn it can go nowhere.
    TileRecords after;
    mover.model()->data->Movement()->MadeMoveInThisTurn = true;
    View().FillMoveRangeZone(mover, after);
    EXPECT_TRUE(after.empty());
}

TEST_F(ViewQueriesTest, AOneCellOutlineHasFourSidesAndItsNeighboursLoseTheirs) {
    MakeGrid(5, 5, {{{3, 3}, CellState::LargeStaticObstacle}});
    TileRecords tiles;
    Zone around;
    around.Add({2, 1});
    around.Add({3, 3});
    View().FillAbilityZone(around, InAbilityZone, tiles);
    ASSERT_EQ(tiles.size(), 1u);  // not on the wall
    const VisualGridData* neighbour = &tiles.Values().front();
    const auto shared = neighbour->borders;

    Zone one;
    one.Add({2, 2});
    View().FillEdgeOfAbility(one, EdgeOfAttack, tiles);
    const VisualGridData* cell = tiles.Find(CellKey::Of(VisualGridData(Vector3Extend::From({2, 2}), Free)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->type, Unused | EdgeOfAttack);
    for (const Border& side : *cell->borders) EXPECT_EQ(side.type, Unused | EdgeOfAttack);
    // (2, 1) is the neighbour at Y - 1; its side that faces the outline is its left one.
    neighbour = tiles.Find(CellKey::Of(VisualGridData(Vector3Extend::From({2, 1}), Free)));
    EXPECT_EQ(neighbour->borders->Left.type, Unused);
    EXPECT_EQ(neighbour->borders->Right.type, InAbilityZone);
    EXPECT_EQ(neighbour->type, InAbilityZone);
    // Whoever else held the old sides keeps them.
    EXPECT_EQ(shared->Left.type, InAbilityZone);
}

TEST_F(ViewQueriesTest, LinesOfFireAndSightAroundLowCover) {
    // Low cover at (1, 0) and (3, 0), a wall behind the first at (2, 0).
    MakeGrid(8, 3,
             {{{1, 0}, CellState::SmallStaticObstacle},
              {{2, 0}, CellState::LargeStaticObstacle},
              {{5, 0}, CellState::SmallStaticObstacle}});
    EXPECT_THAT(View().GetLineOfAttack({0, 0}, {3, 0}, false), ElementsAre(Point{1, 0}, Point{2, 0}, Point{3, 0}));
    EXPECT_EQ(View().GetLineOfAttack({0, 0}, {1, 0}, true).back().Y, 0);
    EXPECT_GT(View().GetLineOfAttack({0, 0}, {1, 0}, true).size(), 50u);

    EXPECT_FALSE(View().HaveObstacleInLine({0, 0}, {1, 0}, false));  // adjacent: a line of one cell
    EXPECT_TRUE(View().HaveObstacleInLine({3, 0}, {6, 0}, false));   // behind the cover at (5, 0)
    EXPECT_FALSE(View().HaveObstacleInLine({4, 0}, {6, 0}, true));   // that cover is the shooter's own

    // From beside the cover the viewer sees past it and the wall behind it, but neither of them.
    std::vector<Point> seen;
    EXPECT_TRUE(View().TracePointVisibility({0, 0}, {4, 0}, seen));
    EXPECT_THAT(seen, ElementsAre(Point{3, 0}, Point{4, 0}));
    // Away from cover, a wall ends the walk.
    seen.clear();
    MakeGrid(8, 3, {{{2, 1}, CellState::LargeStaticObstacle}});
    EXPECT_FALSE(View().TracePointVisibility({2, 2}, {2, 0}, seen));
    EXPECT_THAT(seen, ElementsAre(Point{2, 2}));
}

TEST_F(ViewQueriesTest, AFigureTurnsToItsAttackerToTheNearestEighthOfATurn) {
    MakeGrid(8, 8);
    auto& target = Add(1, TeamId::Team1, {4, 4});
    // One cell along X and two along Y lies between two eighths; the turn snaps to one of them.
    for (const Point from : {Point{4, 7}, Point{7, 4}, Point{1, 1}, Point{5, 6}}) {
        auto& source = Add(2, TeamId::Team2, from);
        EXPECT_EQ(View().RotateToAttacker(target, source), ActionStatus::Next);
        const float side = TileMath().GetSideAngle(target.orthoPosition(), source.orthoPosition(), TileMath::Forward);
        EXPECT_FLOAT_EQ(target.yaw, TileMath::SnapNumber(side, 45)) << from.ToString();
        EXPECT_FLOAT_EQ(std::fmod(std::abs(target.yaw), 45.f), 0) << from.ToString();
        source.GetNode().DestroyNow();
    }
}

}  // namespace
}  // namespace scorvex::test
