// The camera's framing of a shipped map: the whole ground in view, a new size of screen keeping the ground that the
// view showed, the part of the view that the controls leave clear, and the zoom on a fighter's choice and on an
// armed attack.

#include "tests/client/battle/scene_controller_fixture.h"

namespace scorvex::test {
namespace {

TEST_F(PlayerInput, TheViewTakesInTheWholeGroundSoThatAFocusOnAnyCornerOfTheGridBringsItIn) {
    const auto maps = content::ReadLocationGrids(SourcePath("content/data"));
    ASSERT_FALSE(maps.empty());
    const content::LocationGrid& location = maps.front();
    for (const auto& [width, height] : {std::pair{1920, 1080}, {1280, 720}, {1024, 768}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        engine::Screen::Current() = {width, height};
        Open(location, InputGame);
        // As the battle's loading sets the camera up: from the ground of the scene.
        CameraControl& camera = *view->cameraController;
        const auto* ground = scene->FindChild("Ground")->GetComponent<engine::BoxCollider>();
        ASSERT_TRUE(ground);
        camera.ShowGround(ground->WorldBounds().Min, ground->WorldBounds().Max, 3);
        const std::vector<Point> clear = ClearCells(location);
        const auto extreme = [&](auto key) { return *std::ranges::max_element(clear, {}, key); };
        const std::vector<Point> corners{
            extreme([](Point p) { return p.X + p.Y; }), extreme([](Point p) { return -p.X - p.Y; }),
            extreme([](Point p) { return p.X - p.Y; }), extreme([](Point p) { return p.Y - p.X; })};
        battle->Spawn({.Team = TeamId::Team1, .At = corners[0]});
        battle->Spawn({.Team = TeamId::Team2, .At = corners[1]});
        battle->Start();
        CacheShippedLooks(*battle, *view);
        PublishingSink sink(*battle);
        ASSERT_NO_FATAL_FAILURE(StartOnScreen(sink));
        engine.Step(2, 1.0f / 30);
        const engine::Camera& lens = *camera.mainCamera();
        const Map3D& map = *scene->GetComponent<Map3D>();
        for (const Point corner : corners) {
            SCOPED_TRACE(std::to_string(corner.X) + "," + std::to_string(corner.Y));
            camera.Focus(std::vector<Point>{corner});
            engine.Step(60, 1.0f / 30);
            const engine::Vec3 at = lens.WorldToScreenPoint(scene->TransformPoint(map.Tiles.PointToUnit(corner)));
            EXPECT_GT(at.X, 0.1f * static_cast<float>(width));
            EXPECT_LT(at.X, 0.9f * static_cast<float>(width));
            EXPECT_GT(at.Y, 0.1f * static_cast<float>(height));
            EXPECT_LT(at.Y, 0.9f * static_cast<float>(height));
        }
        scene->DestroyNow();
        scene = nullptr;
        engine.Step(1, 1.0f / 30);
    }
}

TEST_F(HeroAndThug, ANewSizeOfScreenKeepsTheViewOverTheGroundThatItShowedWithTheFighterOnTurnInIt) {
    const engine::Camera& lens = *view->cameraController->mainCamera();
    const Map3D& map = *scene->GetComponent<Map3D>();
    const auto ahead = [&] {
        const engine::Ray look{lens.GetNode().Position(), lens.GetNode().Forward()};
        const auto hit = engine::physics::Raycast(look, 1000, map.physicGroundLayer);
        return hit ? hit->Point : engine::Vec3{-1000, -1000, -1000};
    };
    const auto heroInView = [&] {
        const engine::Vec3 at = lens.WorldToScreenPoint(scene->TransformPoint(map.Tiles.PointToUnit(from)));
        const engine::Vec2 pixels = lens.PixelSize();
        return at.X > 0 && at.X < pixels.X && at.Y > 0 && at.Y < pixels.Y;
    };
    ASSERT_TRUE(heroInView());
    const engine::Vec3 before = ahead();
    for (const auto& [width, height] : {std::pair{1920, 1080}, {1024, 768}, {1280, 720}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        engine::Screen::Current() = {width, height};
        engine.Step(30, 1.0f / 30);
        EXPECT_LT((ahead() - before).Length(), 0.5f) << "the view stays where it was";
        EXPECT_TRUE(heroInView());
    }
}

TEST_F(HeroAndThug, ANewSizeOfScreenOnTheCamerasWayStopsItOverTheGroundAheadAtTheNearZoom) {
    CameraControl& camera = *view->cameraController;
    const engine::Camera& lens = *camera.mainCamera();
    const Map3D& map = *scene->GetComponent<Map3D>();
    // As the battle's loading sets the camera up, so that the way is not cut short by the bounds.
    const auto* ground = scene->FindChild("Ground")->GetComponent<engine::BoxCollider>();
    ASSERT_TRUE(ground);
    camera.ShowGround(ground->WorldBounds().Min, ground->WorldBounds().Max, 3);
    const auto ahead = [&] {
        const engine::Ray look{lens.GetNode().Position(), lens.GetNode().Forward()};
        const auto hit = engine::physics::Raycast(look, 1000, map.physicGroundLayer);
        return hit ? hit->Point : engine::Vec3{-1000, -1000, -1000};
    };
    const std::vector<Point> clear = ClearCells(content::ReadLocationGrids(SourcePath("content/data")).front());
    // The clear cell farthest from the view's middle.
    const auto offCentre = [&](Point cell) {
        const engine::Vec3 at = lens.WorldToScreenPoint(scene->TransformPoint(map.Tiles.PointToUnit(cell)));
        return (engine::Vec2{at.X, at.Y} - lens.PixelSize() * 0.5f).LengthSquared();
    };
    const Point far = *std::ranges::max_element(clear, {}, offCentre);
    const engine::Vec3 start = ahead();
    camera.Focus(std::vector<Point>{far});
    ASSERT_TRUE(camera.needUpdatePosition);
    engine.Step(2, 1.0f / 30);
    const engine::Vec3 midway = ahead();
    ASSERT_GT((midway - start).Length(), 0.5f) << "the camera is on its way";
    engine::Screen::Current() = {1920, 1080};
    engine.Step(60, 1.0f / 30);
    EXPECT_LT((ahead() - midway).Length(), 0.5f) << "the camera rests over the ground that was ahead at the change";
    EXPECT_FALSE(view->IsZoomOut);
    EXPECT_FLOAT_EQ(camera.requiredSizeValue(), camera.originalSizeValue() * camera.MinZoomPrc());
}

TEST_F(HeroAndThug, AFighterChosenInThePlayersStepIsShownNearAndTheOpponentsStepFromTheWholeArea) {
    CameraControl& camera = *view->cameraController;
    const float near = camera.originalSizeValue() * camera.MinZoomPrc();
    ASSERT_FLOAT_EQ(camera.requiredSizeValue(), near);
    engine::Input::Current().Feed(engine::WheelInput{{0, -1}});
    engine.Step(2, 1.0f / 30);
    ASSERT_GT(camera.requiredSizeValue(), near) << "the wheel zooms out";
    view->NextCard(hero);
    Settle();
    EXPECT_FLOAT_EQ(camera.requiredSizeValue(), near) << "the turn's flow zooms in on the fighter chosen";

    view->EndTurn(0);
    Settle();
    ASSERT_FALSE(view->IsMyStep());
    EXPECT_FLOAT_EQ(camera.requiredSizeValue(), camera.maxSizeValue());
}

TEST(ClearArea, IsTheLargestRectangleOfTheScreenThatNoControlOverlaps) {
    const engine::Rect screen{{0, 0}, {1280, 720}};
    const engine::Rect top{{0, 490}, {1280, 720}};
    const engine::Rect bottom{{0, 0}, {1280, 120}};
    const engine::Rect panel{{30, 120}, {330, 320}};
    const engine::Rect dots{{510, 120}, {770, 160}};
    struct Case {
        const char* what;
        std::vector<engine::Rect> covered;
        engine::Rect clear;
    };
    const Case cases[] = {
        {"nothing measured", {}, screen},
        {"a band along the top", {top}, {{0, 0}, {1280, 490}}},
        {"bands along the top and the bottom", {top, bottom}, {{0, 120}, {1280, 490}}},
        // Beside the panel is larger than above it.
        {"and a panel in the lower left", {top, bottom, panel}, {{330, 120}, {1280, 490}}},
        {"and a row of dots above the middle of the bottom", {top, bottom, panel, dots}, {{330, 160}, {1280, 490}}},
        {"an area that reaches past the screen", {{{-100, 600}, {1400, 900}}}, {{0, 0}, {1280, 600}}},
        {"controls that leave nothing clear", {screen}, screen},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CameraControl::LargestClearRect(screen, c.covered), c.clear) << c.what;
    }
}

/// The controls along the top, the bottom and the lower left as the battle's screen lays them out at 1280x720.
std::vector<engine::Rect> HudAt1280x720() {
    return {{{16, 493}, {1264, 707}}, {{0, 0}, {1280, 119}}, {{27, 180}, {333, 317}}, {{510, 119}, {770, 157}}};
}

TEST_F(HeroAndThug, AFighterChosenOrInTheCamerasFocusStandsWholeInThePartOfTheViewThatTheControlsLeaveClear) {
    CameraControl& camera = *view->cameraController;
    const engine::Camera& lens = *camera.mainCamera();
    camera.KeepClearOf(HudAt1280x720());
    const engine::Rect clear = camera.ClearArea();
    ASSERT_NEAR(clear.Min.X, 333, 0.01f);
    ASSERT_NEAR(clear.Max.Y, 493, 0.01f);
    const auto inside = [&](std::int32_t id) {
        const IDynamicObject& figure = *view->GetEntityByID(id);
        const engine::Vec3 feet = lens.WorldToScreenPoint(figure.GetNode().Position());
        engine::Vec3 head = figure.GetNode().Position();
        head.Y = figure.Renderer()->WorldBounds().Max.Y;
        const engine::Vec3 top = lens.WorldToScreenPoint(head);
        return clear.Contains({feet.X, feet.Y}) && clear.Contains({top.X, top.Y});
    };
    // The fighter chosen and, in turn, every clear cell that the camera is pointed at come to the clear area's middle,
    // as far as the ground lets the view go.
    const auto cells = ClearCells(content::ReadLocationGrids(SourcePath("content/data")).front());
    view->NextCard(thug);
    Settle();
    view->NextCard(hero);
    Settle();
    EXPECT_TRUE(inside(hero));
    const Map3D& map = *scene->GetComponent<Map3D>();
    int framed = 0;
    // Near, as in the player's step, and from the whole area, as in the opponent's: the clear area may take the
    // view's place at the area's edge, so that what lies past it shows only under the controls.
    for (const bool far : {false, true}) {
        if (far) camera.ZoomOut();
        for (std::size_t i = 0; i < cells.size(); i += 7) {
            camera.Focus(std::vector<Point>{cells[i]});
            Settle();
            const engine::Vec3 at = lens.WorldToScreenPoint(scene->TransformPoint(map.Tiles.PointToUnit(cells[i])));
            EXPECT_TRUE(clear.Contains({at.X, at.Y}))
                << (far ? "far: " : "near: ") << cells[i].X << "," << cells[i].Y << " at " << at.X << "," << at.Y;
            ++framed;
        }
    }
    EXPECT_GT(framed, 20);
}

TEST_F(HeroAndThug, AnArmedAttackFramesItsFoesWithTheShooterAtThePlayersZoomOrFurtherOutWhereTheyNeedTheRoom) {
    CameraControl& camera = *view->cameraController;
    const engine::Camera& lens = *camera.mainCamera();
    camera.ScreenEdgeBuffer = 1;  // as the battle's scene has it
    const engine::Rect clear = camera.ClearArea();
    const auto shownClear = [&](std::int32_t id) {
        const engine::Vec3 feet = lens.WorldToScreenPoint(view->GetEntityByID(id)->GetNode().Position());
        return clear.Contains({feet.X, feet.Y});
    };
    // With the whole view clear, the shooter and its foe fit at the zoom that the player's wheel chose: it stays.
    engine::Input::Current().Feed(engine::WheelInput{{0, -1}});
    engine.Step(2, 1.0f / 30);
    const float chosen = camera.requiredSizeValue();
    view->SetCurrentAbility("RangedAttack");
    Settle();
    ASSERT_EQ(camera.FocusedPositions().size(), 2u) << "the shooter and the foe in its reach";
    EXPECT_FLOAT_EQ(camera.requiredSizeValue(), chosen);
    EXPECT_TRUE(shownClear(hero));
    EXPECT_TRUE(shownClear(thug));

    // With controls that leave a narrow band, the two need more room: the view zooms out as far as they need.
    view->SetMovementState(true);
    camera.ZoomIn();
    camera.KeepClearOf(std::vector<engine::Rect>{{{0, 0}, {1280, 200}}, {{0, 520}, {1280, 720}}});
    const engine::Rect band = camera.ClearArea();
    view->SetCurrentAbility("RangedAttack");
    Settle();
    EXPECT_GT(camera.requiredSizeValue(), camera.originalSizeValue() * camera.MinZoomPrc());
    for (const std::int32_t id : {hero, thug}) {
        const engine::Vec3 feet = lens.WorldToScreenPoint(view->GetEntityByID(id)->GetNode().Position());
        EXPECT_TRUE(band.Contains({feet.X, feet.Y})) << id << " at " << feet.X << "," << feet.Y;
    }
}

}  // namespace
}  // namespace scorvex::test
