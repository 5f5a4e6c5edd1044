// The battle's ground as the shipped maps carry it: the camera's zoom limits on wide and tall screens, a cell picked
// through the camera's picture, and pictures of a battle on every map with the fighter's move range, a previewed route,
// its attack's outline and an impact zone on the grid, left in the build folder under screenshots/grid/.

#include <utility>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "client/app/application.h"
#include "client/battle/grid/grid_indication.h"
#include "client/battle/grid/input_controller.h"
#include "client/battle/grid/tile_grid.h"
#include "client/battle/scene/camera_control.h"
#include "client/battle/scene/circle_under_char.h"
#include "client/battle/scene/map_3d.h"
#include "client/battle/scene/static_object.h"
#include "client/ui/scene/geometry.h"
#include "engine/assets/assets.h"
#include "engine/device/files.h"
#include "engine/render/window.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "engine/ui/input.h"
#include "engine/ui/screen.h"
#include "engine/world/camera.h"
#include "engine/world/physics.h"
#include "engine/world/renderer.h"
#include "engine/world/shapes.h"
#include "tests/client/battle/fake_view.h"
#include "tests/support/base/paths.h"
#include "tests/support/engine/engine_fixture.h"
#include "tests/support/world/battle_fixture.h"
#include "tools/content/assets/battle_maps.h"

namespace scorvex {
namespace {

using engine::Vec2;
using engine::Vec3;
using enum VisualTileType;

class BattleGroundTest : public testing::Test {
protected:
    BattleGroundTest() {
        engine::Layers::Name(8, "World");
        engine::Layers::Name(11, "RaycastGround");
        RegisterComponents(engine::Assets::Current().Registry);
        test::MountShippedAssets();
    }
    ~BattleGroundTest() override { engine::Screen::Current() = saved_; }

    /// The map's scene with its grid, seen by a screen of that size, its camera driven by the battle's controller.
    engine::Node& Open(const content::LocationGrid& location, int width, int height) {
        engine::Screen::Current() = {width, height};
        const auto made = engine::Assets::Current().LoadTemplate("Battle/Maps/" + location.Id);
        EXPECT_TRUE(made) << location.Id;
        engine::Node& scene = engine::Instantiate(*made);
        Map3D& map = scene.AddComponent<Map3D>();
        map.material = engine::Assets::Current().Load<engine::WorldMaterial>("Battle/Shared/Grid");
        map.gridTexture = engine::Assets::Current().Load<engine::Picture>("Battle/Shared/GridTexture");
        map.CircleUnderChar_template = engine::Assets::Current().LoadTemplate("Battle/Shared/CircleUnderChar");
        const int columns = static_cast<int>(location.Rows.front().size());
        const int rows = static_cast<int>(location.Rows.size());
        map.Tiles.Initialize(TileMath::BattleTileSize, columns, rows, false);
        map.CreateGrid(columns, rows);
        engine::Node* rig = scene.FindChild("CameraControl");
        EXPECT_TRUE(rig);
        CameraControl& camera = rig->AddComponent<CameraControl>();
        // The area of the map in the plane of the view: the grid's diagonal across, and its foreshortened depth.
        const float across = static_cast<float>(columns + rows) * TileMath::BattleTileSize * 0.7071f;
        camera.visibleAreaWidth = across + 6;
        camera.visibleAreaHeight = across * 0.643f + 6;
        camera.Resize(static_cast<float>(height));
        camera.Controls = &Controls;
        camera.Tiles = &map.Tiles;
        return scene;
    }

    /// A battle on the location's own cells, with a fighter near `near` and an enemy four cells on.
    struct Fight {
        explicit Fight(const content::LocationGrid& location) : battle("", Rows(location)) {}
        static std::string Rows(const content::LocationGrid& location) {
            std::string rows;
            for (const std::string& row : location.Rows) rows += row + "\n";
            return rows;
        }
        test::Battle battle;
        test::GridFigure* hero = nullptr;
        test::GridFigure* thug = nullptr;
    };

    /// The clear cell nearest to `near`.
    static Point ClearNear(const content::LocationGrid& location, Point near) {
        Point best = near;
        int bestDistance = std::numeric_limits<int>::max();
        for (int y = 0; y < static_cast<int>(location.Rows.size()); ++y) {
            for (int x = 0; x < static_cast<int>(location.Rows[static_cast<std::size_t>(y)].size()); ++x) {
                if (location.Rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] != '.') continue;
                const int d = std::abs(x - near.X) + std::abs(y - near.Y);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = {x, y};
                }
            }
        }
        return best;
    }

    /// What the view shows for the fighter on turn: its move range inside its attack's outline, the route to the far
    /// end of its range with the pointer's tile there, the ring under it and a blast's area round the enemy.
    static void Indicate(engine::Node& scene, Fight& fight, Point from, const content::LocationGrid& location) {
        test::Battle& battle = fight.battle;
        const auto hero = battle.Spawn({.Team = TeamId::Team1, .At = from});
        const auto thug = battle.Spawn({.Team = TeamId::Team2, .At = ClearNear(location, {from.X + 4, from.Y - 1})});
        battle.Start();
        auto& view = scene.AddComponent<test::FakeView>();
        view.services = &battle.Services;
        view.gridData = battle.Helpers().Grid.Get().GetComponent<GridComponent>();
        Map3D& map = *scene.GetComponent<Map3D>();
        view.mapGrid = engine::Handle<Map3D>(&map);
        fight.hero = &test::GridFigure::Show(view, battle.Get(hero.Id()), false);
        fight.thug = &test::GridFigure::Show(view, battle.Get(thug.Id()), true);

        GridIndication indication(view);
        indication.currPlaycard = engine::Handle<IDynamicObject>(fight.hero);
        const TileRecords shown = indication.UpdateGrid(fight.hero, true, false);
        EXPECT_TRUE(std::ranges::any_of(shown, [](const VisualGridData& r) {
            return (r.type & EdgeOfAttack) == EdgeOfAttack;
        })) << location.Id;
        // The far end of the move range, where the route is longest.
        const Zone range = view.gridData->GetMoveGraph()->GetMovementRange(from, fight.hero->model()->GetMoveRange());
        Point target = from;
        std::size_t longest = 0;
        for (const Point p : range) {
            const std::size_t length = view.GetPath(from, p).size();
            if (length > longest || (length == longest && p.X + p.Y < target.X + target.Y)) {
                longest = length;
                target = p;
            }
        }
        EXPECT_GT(indication.PreviewMove(*fight.hero, Vector3Extend::From(target)), 0) << location.Id;
        const Point at = Vector3Extend::ToPoint(fight.thug->orthoPosition());
        Zone blast;
        for (const Point p : {at, Point{at.X + 1, at.Y}, Point{at.X, at.Y + 1}, Point{at.X + 1, at.Y + 1}}) {
            if (map.InMap(p)) blast.Add(p);
        }
        indication.ShowImpactZone(blast);
        // The ring and the tile under the fighter on turn; only the ring under the enemy.
        const CircleUnderChar* ours = map.FindCircle(hero.Id());
        const CircleUnderChar* theirs = map.FindCircle(thug.Id());
        ASSERT_TRUE(ours && theirs);
        EXPECT_TRUE(ours->IsVisibleCircle() && ours->IsVisibleTile());
        EXPECT_TRUE(theirs->IsVisibleCircle());
        EXPECT_FALSE(theirs->IsVisibleTile());
    }

    void Shoot(const std::string& name) {
        auto* window = engine::Engine::Current().FindService<engine::Window>();
        if (!window)
            window = &engine::Engine::Current().AddService<engine::Window>(engine::WindowOptions{.Offscreen = true});
        const auto frame = window->Capture();
        ASSERT_TRUE(frame);
        engine::WriteFileAtomically(test::BuildPath("screenshots/grid/" + name + ".png"), frame->Encode());
    }

    test::TestEngine Game;
    InputController Controls{engine::Input::Current()};

private:
    engine::Screen saved_ = engine::Screen::Current();
};

std::vector<content::LocationGrid> Maps() { return content::ReadLocationGrids(test::SourcePath("content/data")); }

TEST_F(BattleGroundTest, ZoomLimitsStayInOrderOnATallScreen) {
    const auto maps = Maps();
    ASSERT_FALSE(maps.empty());
    engine::Node& scene = Open(maps.front(), 1080, 2160);
    CameraControl& camera = *scene.FindChild("CameraControl")->GetComponent<CameraControl>();
    camera.visibleAreaWidth = 20;
    camera.visibleAreaHeight = 20;
    camera.Resize(2160);
    EXPECT_FLOAT_EQ(camera.originalSizeValue(), 10.8f);
    EXPECT_LT(camera.MaxZoomPrc(), 1);
    EXPECT_LE(camera.MinZoomPrc(), camera.MaxZoomPrc());
    camera.ZoomIn();
    const float in = camera.requiredSizeValue();
    camera.ZoomOut();
    EXPECT_LE(in, camera.requiredSizeValue()) << "zooming out must never zoom in";
    camera.SetZoomPrecent(0.5f);
    EXPECT_LE(camera.requiredSizeValue(), camera.maxSizeValue() + 1e-5f);

    // A view taller than the area has crossed bounds, and the clamp holds it at the upper one.
    const engine::Rect bounds = camera.measure(15);
    EXPECT_GT(bounds.Min.Y, bounds.Max.Y);
    camera.SetZoomPrecent(1);
    Game.Step(30, 1 / 30.f);
    const engine::Rect held = camera.measure(camera.requiredSizeValue());
    EXPECT_LE(camera.desired().Y, std::max(held.Min.Y, held.Max.Y) + 1e-4f);

    // On a wide screen the smallest size is the screen's own.
    engine::Screen::Current() = {1920, 1080};
    Game.Step(1, 1 / 30.f);
    EXPECT_FLOAT_EQ(camera.MinZoomPrc(), std::min(1.f, camera.MaxZoomPrc()));
}

TEST_F(BattleGroundTest, ADragNeedsThreePixelsInAFrameAGoneTargetNoLongerCountsAndAShakeEndsAtRest) {
    const auto maps = Maps();
    engine::Node& scene = Open(maps.front(), 1280, 720);
    CameraControl& camera = *scene.FindChild("CameraControl")->GetComponent<CameraControl>();
    Game.Step(30, 1 / 30.f);

    // Two pixels a frame (four squared) never start a drag, however long; three (nine) do, and the holder then
    // follows the pointer without easing.
    Vec2 at{640, 360};
    engine::Input::Current().Feed(engine::PointerInput{engine::PointerInput::Action::Press, at});
    Game.Step(1, 1 / 30.f);
    for (int i = 0; i < 10; ++i) {
        at.X += 2;
        engine::Input::Current().Feed(engine::PointerInput{engine::PointerInput::Action::Move, at});
        Game.Step(1, 1 / 30.f);
        EXPECT_FALSE(camera.IsDragging) << "frame " << i;
    }
    at.X += 3;
    engine::Input::Current().Feed(engine::PointerInput{engine::PointerInput::Action::Move, at});
    Game.Step(1, 1 / 30.f);
    EXPECT_TRUE(camera.IsDragging);
    EXPECT_FALSE(camera.IsAutoMovement);
    EXPECT_NEAR(camera.HolderPosition().X, camera.desired().X, 1e-4f);
    engine::Input::Current().Feed(engine::PointerInput{engine::PointerInput::Action::Release, at});
    Game.Step(1, 1 / 30.f);
    EXPECT_FALSE(camera.IsDragging);

    // A figure that dies while in focus is dropped: with one target left, the size is the smallest one allowed.
    engine::Node& first = engine::Node::Create("First", &scene);
    engine::Node& second = engine::Node::Create("Second", &scene);
    first.SetPosition(scene.TransformPoint(scene.GetComponent<Map3D>()->Tiles.PointToUnit({2, 2})));
    second.SetPosition(scene.TransformPoint(scene.GetComponent<Map3D>()->Tiles.PointToUnit({9, 9})));
    camera.Focus(std::vector<engine::Handle<engine::Node>>{first, second});
    EXPECT_TRUE(camera.IsAutoZooming);
    Game.Step(1, 1 / 30.f);
    second.Destroy();
    Game.Step(2, 1 / 30.f);
    const float smallest = std::min(std::max(camera.ScreenEdgeBuffer, camera.minSizeValue()), camera.maxSizeValue());
    EXPECT_FLOAT_EQ(camera.requiredSizeValue(), smallest);

    // A shake of half a second leaves the camera exactly where it was.
    const Vec3 rest = camera.mainCamera()->GetNode().LocalPosition();
    camera.Shake(0.5f, 0.3f);
    Game.Step(1, 1 / 30.f);
    EXPECT_NE(camera.mainCamera()->GetNode().LocalPosition(), rest);
    Game.Step(20, 1 / 30.f);
    EXPECT_EQ(camera.mainCamera()->GetNode().LocalPosition(), rest);
}

TEST_F(BattleGroundTest, ATapWithinOneFrameLeavesTheViewStillWhenThePointerMovesOn) {
    const auto maps = Maps();
    engine::Node& scene = Open(maps.front(), 1280, 720);
    CameraControl& camera = *scene.FindChild("CameraControl")->GetComponent<CameraControl>();
    Game.Step(60, 1 / 30.f);
    // Press and release in one frame, on the ground, twice over (the second tap must not let go of a held first):
    // the bare pointer then moves far, a frame at a time, and the view stays where it was.
    Vec2 at{640, 360};
    for (int tap = 0; tap < 2; ++tap) {
        engine::Input::Current().Feed(engine::PointerInput{engine::PointerInput::Action::Press, at});
        engine::Input::Current().Feed(engine::PointerInput{engine::PointerInput::Action::Release, at});
        Game.Step(1, 1 / 30.f);
        const Vec2 still = camera.HolderPosition();
        for (int i = 0; i < 10; ++i) {
            at.X += 20;
            at.Y += 12;
            engine::Input::Current().Feed(engine::PointerInput{engine::PointerInput::Action::Move, at});
            Game.Step(1, 1 / 30.f);
            EXPECT_FALSE(camera.IsDragging) << "tap " << tap << ", frame " << i;
        }
        EXPECT_NEAR((camera.HolderPosition() - still).Length(), 0, 1e-3f) << "tap " << tap;
    }
    // A press that stays down still drags.
    engine::Input::Current().Feed(engine::PointerInput{engine::PointerInput::Action::Press, at});
    Game.Step(1, 1 / 30.f);
    at.X -= 40;
    engine::Input::Current().Feed(engine::PointerInput{engine::PointerInput::Action::Move, at});
    Game.Step(1, 1 / 30.f);
    EXPECT_TRUE(camera.IsDragging);
    engine::Input::Current().Feed(engine::PointerInput{engine::PointerInput::Action::Release, at});
    Game.Step(1, 1 / 30.f);
}

TEST_F(BattleGroundTest, APressOnTheCamerasPictureTakesTheCellUnderIt) {
    const auto maps = Maps();
    engine::Node& scene = Open(maps.front(), 1280, 720);
    Map3D& map = *scene.GetComponent<Map3D>();
    // The pointer moves on after the press; the camera must not follow it here.
    scene.FindChild("CameraControl")->GetComponent<CameraControl>()->LockDragging = true;
    Game.Step(60, 1 / 30.f);
    engine::Camera& camera = *scene.FindChild("CameraControl")->GetComponent<CameraControl>()->mainCamera();
    const int ground = engine::Layers::NameToLayer("RaycastGround");
    for (const Point cell : {Point{2, 3}, Point{7, 1}, Point{5, 9}}) {
        const Vec3 world = scene.TransformPoint(map.Tiles.PointToUnit(cell) + Vec3{0.2f, 0, -0.15f});
        const Vec3 screen = camera.WorldToScreenPoint(world);
        engine::Input::Current().Feed(engine::PointerInput{engine::PointerInput::Action::Press, {screen.X, screen.Y}});
        engine::Input::Current().Feed(
            engine::PointerInput{engine::PointerInput::Action::Move, {screen.X + 200, screen.Y}});
        Game.Step(1, 1 / 30.f);
        // The ray of the press, not of where the pointer went since, onto the ground's collider.
        const engine::Ray ray = camera.ScreenPointToRay(Controls.pressPosition());
        const auto hit = engine::physics::Raycast(ray, 2000, 1u << ground);
        ASSERT_TRUE(hit) << cell.ToString();
        EXPECT_EQ(hit->Tag(), "Ground");
        map.Tiles.PrepareCoords(scene.InverseTransformPoint(hit->Point));
        EXPECT_EQ(Vector3Extend::ToPoint(map.Tiles.ortho()), cell);
        engine::Input::Current().Feed(
            engine::PointerInput{engine::PointerInput::Action::Release, {screen.X + 200, screen.Y}});
        Game.Step(1, 1 / 30.f);
    }
}

TEST_F(BattleGroundTest, EveryWallAndCoverOfAShippedMapIsAStaticObjectThatFades) {
    for (const content::LocationGrid& location : Maps()) {
        SCOPED_TRACE(location.Id);
        const auto made = engine::Assets::Current().LoadTemplate("Battle/Maps/" + location.Id);
        ASSERT_TRUE(made);
        int walls = 0;
        int cover = 0;
        for (const char* group : {"Walls", "Cover"}) {
            const engine::Node* holder = made->FindChild(group);
            ASSERT_TRUE(holder) << group;
            for (const engine::Node* obstacle : holder->Children()) {
                SCOPED_TRACE(obstacle->Name());
                EXPECT_TRUE(obstacle->GetComponent<StaticObject>());
                EXPECT_TRUE(obstacle->GetComponent<ChangeOpacity>());
                ++(std::string_view(group) == "Walls" ? walls : cover);
            }
        }
        const auto count = [&](char cell) {
            int n = 0;
            for (const std::string& row : location.Rows) n += static_cast<int>(std::ranges::count(row, cell));
            return n;
        };
        EXPECT_EQ(cover, count('+'));
        EXPECT_EQ(walls > 0, count('#') > 0);
    }
}

// Each wall and each piece of cover of a shipped map stands on the cells of its kind in the battle's grid, as the
// view reads them, in the plain and in the mirrored world.
TEST_F(BattleGroundTest, EveryPropOfAShippedMapStandsOnTheCellsOfItsKind) {
    for (const content::LocationGrid& location : Maps()) {
        SCOPED_TRACE(location.Id);
        engine::Node& scene = Open(location, 1280, 720);
        Fight fight(location);
        auto& view = scene.AddComponent<test::FakeView>();
        view.services = &fight.battle.Services;
        view.gridData = fight.battle.Helpers().Grid.Get().GetComponent<GridComponent>();
        Map3D& map = *scene.GetComponent<Map3D>();
        const int columns = static_cast<int>(location.Rows.front().size());
        const int rows = static_cast<int>(location.Rows.size());
        for (const bool mirrored : {false, true}) {
            SCOPED_TRACE(mirrored ? "mirrored" : "plain");
            map.Tiles.Initialize(TileMath::BattleTileSize, columns, rows, mirrored);
            map.InverseObjects(mirrored);
            for (const auto& [group, kind] : {std::pair{"Walls", '#'}, std::pair{"Cover", '+'}}) {
                for (const engine::Node* obstacle : scene.FindChild(group)->Children()) {
                    SCOPED_TRACE(obstacle->Name());
                    const auto* prop = obstacle->GetComponent<StaticObject>();
                    ASSERT_TRUE(prop);
                    EXPECT_FALSE(prop->Zone.empty());
                    for (const Point cell : prop->Zone) {
                        EXPECT_EQ(location.Rows[static_cast<std::size_t>(cell.Y)][static_cast<std::size_t>(cell.X)],
                                  kind)
                            << cell.ToString();
                    }
                }
            }
        }
        scene.DestroyNow();
    }
}

TEST_F(BattleGroundTest, AMirroredMapPutsEveryPropInItsMirroredPlace) {
    for (const content::LocationGrid& location : Maps()) {
        SCOPED_TRACE(location.Id);
        engine::Node& scene = Open(location, 1280, 720);
        Map3D& map = *scene.GetComponent<Map3D>();
        // The middle of a prop's stand on the ground, in the map's space.
        const auto stand = [&scene](const StaticObject& prop) {
            const auto* collider = prop.GetComponent<engine::Collider>();
            const auto* body = prop.GetComponent<engine::Renderer>();
            const engine::Bounds bounds = collider ? collider->WorldBounds() : body->WorldBounds();
            return scene.InverseTransformPoint(bounds.Center());
        };
        std::vector<std::pair<StaticObject*, Vec3>> props;
        for (StaticObject* prop : scene.GetComponentsInChildren<StaticObject>()) props.emplace_back(prop, stand(*prop));
        ASSERT_FALSE(props.empty());
        const int columns = static_cast<int>(location.Rows.front().size());
        const int rows = static_cast<int>(location.Rows.size());
        map.Tiles.Initialize(TileMath::BattleTileSize, columns, rows, true);
        map.InverseObjects(true);
        // Each prop's stand is reflected through the middle of the grid, as the cells are.
        for (const auto& [prop, before] : props) {
            const Vec3 after = stand(*prop);
            const Vec3 expected = map.Tiles.InverseUnitPosition(before);
            EXPECT_NEAR(after.X, expected.X, 0.01f) << prop->GetNode().Name();
            EXPECT_NEAR(after.Z, expected.Z, 0.01f) << prop->GetNode().Name();
        }
        map.InverseObjects(false);
        for (const auto& [prop, before] : props) {
            const Vec3 back = stand(*prop);
            EXPECT_NEAR(back.X, before.X, 0.01f);
            EXPECT_NEAR(back.Z, before.Z, 0.01f);
        }
        scene.DestroyNow();
    }
}

// The rings under the fighters are drawn as the band of their picture that shows, and look as their whole picture
// does: what their band leaves out of it is clear.
TEST_F(BattleGroundTest, TheRingsUnderTheFightersLookAsTheirWholePictures) {
    const content::LocationGrid location = Maps().front();
    for (const auto& [width, height] : {std::pair{1280, 720}, {1920, 1080}}) {
        engine::Node& scene = Open(location, width, height);
        Fight fight(location);
        const Point from = ClearNear(
            location, {static_cast<int>(location.Rows.front().size()) / 2, static_cast<int>(location.Rows.size()) / 2});
        Indicate(scene, fight, from, location);
        scene.FindChild("CameraControl")->GetComponent<CameraControl>()->Focus(std::vector<Point>{from});
        Game.Step(20, 1 / 30.f);
        auto* window = engine::Engine::Current().FindService<engine::Window>();
        if (!window)
            window = &engine::Engine::Current().AddService<engine::Window>(engine::WindowOptions{.Offscreen = true});
        const auto banded = window->Capture();
        std::vector<std::pair<engine::Decal*, Vec2>> bands;
        for (engine::Decal* decal : engine::Scene::Current().FindComponents<engine::Decal>()) {
            if (decal->Band.X > 0) bands.emplace_back(decal, std::exchange(decal->Band, Vec2{}));
        }
        EXPECT_GE(bands.size(), 2u) << "the rings under both fighters";
        // A step that takes no time, in which the world finds the rings changed.
        Game.Step(1, 0);
        const auto whole = window->Capture();
        ASSERT_EQ(banded->Pixels.size(), whole->Pixels.size());
        int most = 0;
        for (std::size_t i = 0; i < whole->Pixels.size(); ++i) {
            most = std::max(most, std::abs(banded->Pixels[i] - whole->Pixels[i]));
        }
        EXPECT_LE(most, 2) << width << "x" << height;
        for (const auto& [decal, band] : bands) decal->Band = band;
        scene.Destroy();
        fight.hero->GetNode().Destroy();
        fight.thug->GetNode().Destroy();
        Game.Step(1, 1 / 30.f);
    }
}

TEST_F(BattleGroundTest, EveryMapShowsItsGridWithARangeAPathAndZones) {
    for (const auto& [width, height] : {std::pair{1280, 720}, {1920, 1080}, {1024, 768}}) {
        for (const content::LocationGrid& location : Maps()) {
            engine::Node& scene = Open(location, width, height);
            Map3D& map = *scene.GetComponent<Map3D>();
            const Point middle{static_cast<int>(location.Rows.front().size()) / 2 - 2,
                               static_cast<int>(location.Rows.size()) / 2};
            Fight fight(location);
            const Point from = ClearNear(location, middle);
            Indicate(scene, fight, from, location);
            auto& camera = *scene.FindChild("CameraControl")->GetComponent<CameraControl>();
            camera.Focus(std::vector<Point>{from});
            Game.Step(20, 1 / 30.f);
            EXPECT_FALSE(map.grid()->GetComponent<engine::MeshRenderer>()->Shape->Indices.empty());
            Shoot(fmt::format("{}-{}x{}", location.Id, width, height));
            scene.Destroy();
            fight.hero->GetNode().Destroy();
            fight.thug->GetNode().Destroy();
            Game.Step(1, 1 / 30.f);
        }
    }
}

}  // namespace
}  // namespace scorvex
