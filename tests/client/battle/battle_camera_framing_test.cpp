// The camera's framing of a shipped map: the whole ground in view, a new size of screen keeping the ground that the
// view showed, the part of the view that the controls leave clear, and the zoom on a fighter's choice and on an
// armed attack.

#include <cmath>

#include "engine/world/view.h"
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

// A glide moves the view by whole pixels of the screen from where it started, so that the picture moves by whole
// pixels, and comes to rest where the glide does, to stand still there.
TEST_F(HeroAndThug, AGlideMovesTheViewByWholePixelsAndComesToRest) {
    CameraControl& camera = *view->cameraController;
    const engine::Camera& lens = *camera.mainCamera();
    // The zoom on the fighter on turn settles first.
    engine.Step(120, 1.0f / 30);
    const engine::Vec3 start = lens.GetNode().Position();
    const engine::View first = engine::View::Of(lens);
    // One cell in focus leaves the zoom as it is.
    camera.Focus(std::vector<Point>{{at.X + 6, at.Y - 6}});
    int whole = 0;
    int apart = 0;
    engine::Vec3 last = start;
    for (int i = 0; i < 150; ++i) {
        engine.Step(1, 1.0f / 30);
        const engine::Vec3 now = lens.GetNode().Position();
        if (now == last) continue;
        last = now;
        const engine::View seen = engine::View::Of(lens);
        ASSERT_EQ(seen.UnitsPerPixel, first.UnitsPerPixel) << "the zoom stays";
        const float x = engine::Dot(now - start, first.Right) / first.UnitsPerPixel;
        const float y = engine::Dot(now - start, first.Up) / first.UnitsPerPixel;
        const bool onPixels = std::abs(x - std::round(x)) < 1e-3f && std::abs(y - std::round(y)) < 1e-3f;
        ++(onPixels ? whole : apart);
    }
    EXPECT_GE(whole, 8) << "moves by whole pixels";
    // The step to where the glide came to rest, which it does not creep from by the last bits of its place.
    EXPECT_LE(apart, 1) << "moves off whole pixels";
    int moved = 0;
    for (int i = 0; i < 60; ++i) {
        engine.Step(1, 1.0f / 30);
        moved += lens.GetNode().Position() == last ? 0 : 1;
        last = lens.GetNode().Position();
    }
    EXPECT_EQ(moved, 0) << "at rest";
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

TEST_F(HeroAndThug, AViewThatThePlayerZoomedAndDraggedStandsThroughAChoiceAndAnArmedAttackUntilThePlayerActs) {
    CameraControl& camera = *view->cameraController;
    const float framed = camera.requiredSizeValue();
    ASSERT_FALSE(camera.HeldByPlayer());
    // Nearer than the hero and its foe need.
    engine::Input::Current().Feed(engine::WheelInput{{0, 1}});
    Settle();
    const float chosen = camera.requiredSizeValue();
    ASSERT_LT(chosen, framed) << "the wheel zooms in";
    ASSERT_TRUE(camera.HeldByPlayer());
    // And drags the view a little aside.
    const engine::Vec2 before = camera.HolderPosition();
    engine::Vec2 at{640, 360};
    engine::Input::Current().Feed(engine::PointerInput{engine::PointerInput::Action::Press, at});
    engine.Step(1, 1.0f / 30);
    for (int i = 0; i < 5; ++i) {
        at.X -= 8;
        engine::Input::Current().Feed(engine::PointerInput{engine::PointerInput::Action::Move, at});
        engine.Step(1, 1.0f / 30);
    }
    engine::Input::Current().Feed(engine::PointerInput{engine::PointerInput::Action::Release, at});
    Settle();
    ASSERT_GT((camera.HolderPosition() - before).Length(), 0.1f) << "the drag moves the view";
    const engine::Vec2 place = camera.HolderPosition();
    const auto stands = [&](const char* what) {
        EXPECT_FLOAT_EQ(camera.requiredSizeValue(), chosen) << what;
        EXPECT_LT((camera.HolderPosition() - place).Length(), 0.01f) << what;
    };
    view->NextCard(hero);
    Settle();
    stands("the fighter chosen again");
    view->SetCurrentAbility("RangedAttack");
    Settle();
    stands("an attack armed");
    view->SetMovementState(true);
    Settle();
    stands("back to moving");

    // Ending the turn is the player's act: the opponent's step is watched from the whole area.
    view->EndTurn(0);
    Settle();
    ASSERT_FALSE(view->IsMyStep());
    EXPECT_FALSE(camera.HeldByPlayer());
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

TEST_F(HeroAndThug, AnArmedAttackFramesItsFoesWithTheShooterAtTheZoomItHadOrFurtherOutWhereTheyNeedTheRoom) {
    CameraControl& camera = *view->cameraController;
    const engine::Camera& lens = *camera.mainCamera();
    camera.ScreenEdgeBuffer = 1;  // as the battle's scene has it
    const float near = camera.originalSizeValue() * camera.MinZoomPrc();
    const auto shownIn = [&](const engine::Rect& area, std::int32_t id) {
        const engine::Vec3 feet = lens.WorldToScreenPoint(view->GetEntityByID(id)->GetNode().Position());
        return area.Contains({feet.X, feet.Y});
    };
    // With the whole view clear, the shooter and its foe fit at the zoom that the fighter's choice framed them at: it
    // stays.
    const float framed = camera.requiredSizeValue();
    view->SetCurrentAbility("RangedAttack");
    Settle();
    ASSERT_EQ(camera.FocusedPositions().size(), 2u) << "the shooter and its foe";
    EXPECT_FLOAT_EQ(camera.requiredSizeValue(), framed);
    EXPECT_TRUE(shownIn(camera.ClearArea(), hero));
    EXPECT_TRUE(shownIn(camera.ClearArea(), thug));

    // With controls that leave a narrow band, the two need more room: the view zooms out as far as they need.
    view->SetMovementState(true);
    camera.ZoomIn();
    camera.KeepClearOf(std::vector<engine::Rect>{{{0, 0}, {1280, 200}}, {{0, 520}, {1280, 720}}});
    const engine::Rect band = camera.ClearArea();
    view->SetCurrentAbility("RangedAttack");
    Settle();
    EXPECT_GT(camera.requiredSizeValue(), near);
    for (const std::int32_t id : {hero, thug}) EXPECT_TRUE(shownIn(band, id)) << id;
}

/// The controls of the battle's screen at 921x518, the window that the game opens on a 1024x768 screen.
std::vector<engine::Rect> HudAt921x518() {
    std::vector<engine::Rect> scaled;
    for (const engine::Rect& r : HudAt1280x720()) scaled.push_back({r.Min * (921.f / 1280), r.Max * (921.f / 1280)});
    return scaled;
}

TEST_F(PlayerInput, AFighterChosenInThePlayersStepComesIntoTheClearAreaWithEveryLivingFoeHoweverFarApartTheyStand) {
    const auto maps = content::ReadLocationGrids(SourcePath("content/data"));
    ASSERT_FALSE(maps.empty());
    const content::LocationGrid& location = maps.front();
    for (const auto& [width, height] : {std::pair{1280, 720}, {921, 518}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        engine::Screen::Current() = {width, height};
        Open(location, InputGame);
        CameraControl& camera = *view->cameraController;
        const auto* ground = scene->FindChild("Ground")->GetComponent<engine::BoxCollider>();
        ASSERT_TRUE(ground);
        camera.ShowGround(ground->WorldBounds().Min, ground->WorldBounds().Max, 4.5f);
        camera.ScreenEdgeBuffer = 1;
        camera.KeepClearOf(width == 1280 ? HudAt1280x720() : HudAt921x518());
        // The hero in the middle, a foe at each end of the ground, and one near by.
        const std::vector<Point> clear = ClearCells(location);
        const auto extreme = [&](auto key) { return *std::ranges::max_element(clear, {}, key); };
        const Point middle = clear[clear.size() / 2];
        const std::int32_t hero = battle->Spawn({.Team = TeamId::Team1, .At = middle}).Id();
        std::vector<std::int32_t> foes;
        for (const Point at : {extreme([](Point p) { return p.X + p.Y; }), extreme([](Point p) { return -p.X - p.Y; }),
                               extreme([](Point p) { return p.X - p.Y; })}) {
            foes.push_back(battle->Spawn({.Team = TeamId::Team2, .At = at}).Id());
        }
        battle->Start();
        CacheShippedLooks(*battle, *view);
        PublishingSink sink(*battle);
        ASSERT_NO_FATAL_FAILURE(StartOnScreen(sink));
        view->NextCard(hero);
        Settle();
        const engine::Camera& lens = *camera.mainCamera();
        const engine::Rect area = camera.ClearArea();
        foes.push_back(hero);
        for (const std::int32_t id : foes) {
            const IDynamicObject& figure = *view->GetEntityByID(id);
            const engine::Bounds body = figure.Renderer()->WorldBounds();
            for (const engine::Vec3 corner : {body.Min, body.Max}) {
                const engine::Vec3 at = lens.WorldToScreenPoint(corner);
                EXPECT_TRUE(area.Contains({at.X, at.Y})) << id << " at " << at.X << "," << at.Y;
            }
        }
        scene->DestroyNow();
        scene = nullptr;
        engine.Step(1, 1.0f / 30);
    }
}

}  // namespace
}  // namespace scorvex::test
