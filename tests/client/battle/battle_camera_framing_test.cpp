// The camera's framing of a shipped map: the whole ground in view, and a new size of screen keeping the ground
// that the view showed, and the zoom kept from fighter to fighter.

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

TEST_F(HeroAndThug, TheZoomThatThePlayerChoseStaysFromFighterToFighterAndTheOpponentIsWatchedFromWhereItsFightersRead) {
    CameraControl& camera = *view->cameraController;
    const float near = camera.originalSizeValue() * camera.MinZoomPrc();
    ASSERT_FLOAT_EQ(camera.requiredSizeValue(), near);
    ASSERT_GT(camera.maxSizeValue(), near * CameraControl::WatchZoomPrc) << "the whole ground lies further back";
    engine::Input::Current().Feed(engine::WheelInput{{0, -1}});
    engine.Step(2, 1.0f / 30);
    const float chosen = camera.requiredSizeValue();
    ASSERT_GT(chosen, near) << "the wheel zooms out";
    view->NextCard(hero);
    Settle();
    EXPECT_FLOAT_EQ(camera.requiredSizeValue(), chosen) << "the fighter chosen keeps the player's zoom";

    view->EndTurn(0);
    Settle();
    ASSERT_FALSE(view->IsMyStep());
    EXPECT_FLOAT_EQ(camera.requiredSizeValue(), near * CameraControl::WatchZoomPrc) << "not the whole ground";
}

}  // namespace
}  // namespace scorvex::test
