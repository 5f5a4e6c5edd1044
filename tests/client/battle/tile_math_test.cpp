// Cells, map positions and angles, in the normal and the mirrored world; and the clicks that the battle takes from
// the primary button, the fingers and the wheel.

#include "client/battle/grid/tile_math.h"

#include <cmath>
#include <unordered_set>

#include <gmock/gmock.h>

#include "client/battle/grid/input_controller.h"
#include "engine/ui/input.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex {
namespace {

using engine::Vec3;
using testing::FloatNear;

// The tolerance is absolute and applies to each component by itself, so 3 * 0.98 worked out in
// floats still matches -2.94, while a position in the next tile, 0.98 away, does not.
MATCHER_P(NearVector, expected, "") {
    return std::abs(arg.X - expected.X) < 1e-4f && std::abs(arg.Y - expected.Y) < 1e-4f &&
           std::abs(arg.Z - expected.Z) < 1e-4f;
}

TEST(TileMathTest, CellsGoToTheMapAndBackInBothWorlds) {
    TileMath normal;
    normal.Initialize(0.98f, 10, 12, false);
    // The map's axes run against the cells': 3 tiles of 0.98 along x become -2.94, and 5 along z
    // become -4.9.
    EXPECT_THAT(normal.OrthoToUnit({3, 0, 5}), NearVector(Vec3{-2.94f, 0, -4.9f}));
    EXPECT_EQ(normal.UnitToOrtho({-2.94f, 0, -4.9f}), (Vec3{3, 0, 5}));

    // 10 wide (along x) and 12 high (along z): the mirrored origin is the far corner.
    TileMath mirrored;
    mirrored.Initialize(0.98f, 10, 12, true);
    // The offsets are (10 - 1) * 0.98 = 8.82 and (12 - 1) * 0.98 = 10.78. Cell (0, 0) lands on the
    // negative corner and the last cell, (9, 11), on the map's origin, the reverse of the normal
    // world.
    EXPECT_THAT(mirrored.OrthoToUnit({0, 0, 0}), NearVector(Vec3{-8.82f, 0, -10.78f}));
    EXPECT_THAT(mirrored.OrthoToUnit({9, 0, 11}), NearVector(Vec3{0, 0, 0}));
    EXPECT_EQ(mirrored.UnitToPoint({-8.82f, 0, -10.78f}), (Point{0, 0}));

    // Every cell of a non-square map comes back as itself, as a vector and as a point, in both worlds.
    for (const TileMath* tiles : {&normal, &mirrored}) {
        for (int x = 0; x < 10; ++x) {
            for (int z = 0; z < 12; ++z) {
                const Vec3 ortho{static_cast<float>(x), 0, static_cast<float>(z)};
                const Vec3 unit = tiles->OrthoToUnit(ortho);
                EXPECT_EQ(tiles->UnitToOrtho(unit), ortho) << x << ", " << z;
                // A Point takes the row first: ortho z goes to its X and ortho x to its Y. With 10
                // by 12 cells a swapped pair would show up as a wrong cell.
                EXPECT_EQ(tiles->UnitToPoint(unit), (Point{z, x}));
                EXPECT_EQ(tiles->PointToUnit(Point{z, x}), unit);
                // Anywhere inside the cell snaps to its centre.
                EXPECT_THAT(tiles->SnapToTile(unit + Vec3{0.4f, 0.7f, -0.4f}), NearVector(unit));
            }
        }
    }
}

TEST(TileMathTest, RowZeroIsAPositiveZeroSoCellsKeyAsOne) {
    TileMath tiles;
    const Vec3 origin = tiles.UnitToOrtho({0.1f, 0, -0.1f});
    // Turning the sign of a rounded zero gives -0, which compares equal to 0 and would slip
    // through EXPECT_EQ. Only the sign bit tells the two apart.
    EXPECT_FALSE(std::signbit(origin.X));
    EXPECT_FALSE(std::signbit(origin.Z));
    std::unordered_set<int> keys;
    for (const Vec3 near : {Vec3{0.2f, 0, 0}, Vec3{-0.2f, 0, 0}, Vec3{0, 0, 0.3f}}) {
        // Row times 1000 plus column packs the cell into one key. The three positions lie on
        // different sides of the origin and must still give a single key.
        keys.insert(tiles.UnitToPoint(near).X * 1000 + tiles.UnitToPoint(near).Y);
    }
    EXPECT_EQ(keys.size(), 1u);
}

TEST(TileMathTest, AHalfWayPositionGoesToTheEvenCell) {
    TileMath tiles;
    // -2.45 / 0.98 is -2.5 tiles: to -2, so ortho x 2; -3.43 / 0.98 is -3.5: to -4.
    EXPECT_EQ(tiles.UnitToOrtho({-2.45f, 0, 0}).X, 2);
    EXPECT_EQ(tiles.UnitToOrtho({-3.43f, 0, 0}).X, 4);
    // A tie goes to the even number, where std::round would go away from zero and give 3, 4 and -3
    // for these lines.
    EXPECT_EQ(TileMath::SnapNumber(2.5f, 1), 2);
    EXPECT_EQ(TileMath::SnapNumber(3.5f, 1), 4);
    EXPECT_EQ(TileMath::SnapNumber(-2.5f, 1), -2);
}

TEST(TileMathTest, ANormalWorldAfterAMirroredOneKeepsTheOffsets) {
    TileMath tiles;
    tiles.Initialize(0.98f, 10, 12, true);
    tiles.Initialize(0.98f, 4, 4, false);
    // The second call leaves the offsets of the 10 by 12 map in place; a width of 4 would have
    // given -2.94. The normal world doesn't add them, so cell (1, 1) is still one tile from the
    // origin.
    EXPECT_FLOAT_EQ(tiles.WidthUnitSize(), -8.82f);
    EXPECT_FLOAT_EQ(tiles.HeightUnitSize(), -10.78f);
    EXPECT_FALSE(tiles.IsInverseWorld());
    EXPECT_THAT(tiles.OrthoToUnit({1, 0, 1}), NearVector(Vec3{-0.98f, 0, -0.98f}));
}

TEST(TileMathTest, DirectionsAndSideAnglesPointFromStartToEndInBothWorlds) {
    for (const bool mirrored : {false, true}) {
        TileMath tiles;
        tiles.Initialize(0.98f, 8, 8, mirrored);
        const Vec3 from{2, 0, 2};
        const Vec3 to{2, 0, 5};
        // The arguments are cells but the result is a direction on the map: from z 2 to z 5 it is
        // (0, 0, -1) in the normal world and (0, 0, 1) in the mirrored one.
        const Vec3 direction = tiles.GetDirection(from, to);
        const Vec3 inMap = (tiles.OrthoToUnit(to) - tiles.OrthoToUnit(from)).Normalized();
        EXPECT_THAT(direction, NearVector(inMap)) << mirrored;
        // One cell has no direction to itself. The answer is a plain zero vector and a zero angle,
        // not the NaN that dividing by a length of zero would give.
        EXPECT_EQ(tiles.GetDirection(from, from), Vec3{});
        EXPECT_EQ(tiles.GetSideAngle(from, from, Vec3{1, 0, 0}), 0);
    }
    // (0, 0, 1) x (1, 0, 0) points up: negative.
    EXPECT_THAT(TileMath::SignedAngle({1, 0, 0}, {0, 0, 1}), FloatNear(90, 1e-3f));
    EXPECT_THAT(TileMath::SignedAngle({0, 0, 1}, {1, 0, 0}), FloatNear(-90, 1e-3f));
    // Opposite directions have no cross product to take a sign from; the half turn counts as
    // positive.
    EXPECT_THAT(TileMath::SignedAngle({0, 0, 1}, {0, 0, -1}), FloatNear(180, 1e-3f));
    // 384 is 256 + 128, so bit 256 is set and bit 1 is not.
    EXPECT_TRUE(TileMath::CheckBit(384, 256));
    EXPECT_FALSE(TileMath::CheckBit(384, 1));
}

class InputControllerTest : public testing::Test {
protected:
    using Action = engine::PointerInput::Action;

    // Feeds an event without stepping, so several calls before one step reach the controls in the
    // same frame.
    void Pointer(Action action, engine::Vec2 at, int id = engine::MouseId) {
        engine::Input::Current().Feed(engine::PointerInput{action, at, engine::PointerButton::Primary, id});
    }
    /// Steps one frame and judges it once, as the battle does.
    bool Frame(float seconds = 1 / 30.f) {
        Game.Step(1, seconds);
        return Controls.OnMouseRelease();
    }

    // The engine is declared before the controls because members are built in that order and the
    // controls take its current input.
    test::TestEngine Game;
    InputController Controls{engine::Input::Current()};
};

TEST_F(InputControllerTest, AClickIsAReleaseAfterItsPressWithinFiveSeconds) {
    Pointer(Action::Press, {100, 200});
    EXPECT_FALSE(Frame());
    EXPECT_TRUE(Controls.OnMouseDown());
    Pointer(Action::Move, {300, 250});
    Pointer(Action::Release, {300, 250});
    EXPECT_TRUE(Frame());
    EXPECT_TRUE(Controls.OnMouseUp());
    // The cell of a click is where it went down.
    EXPECT_EQ(Controls.pressPosition(), (engine::Vec2{100, 200}));
    EXPECT_EQ(Controls.mousePosition(), (engine::Vec2{300, 250}));
    EXPECT_FALSE(Frame());
}

TEST_F(InputControllerTest, AReleaseIsJudgedOnceAFrameAndThenConsumed) {
    Pointer(Action::Press, {10, 10});
    Frame();
    Pointer(Action::Release, {10, 10});
    Game.Step(1, 1 / 30.f);
    EXPECT_TRUE(Controls.OnMouseRelease());
    // A second reader in the same frame hears the same answer and takes nothing away.
    EXPECT_TRUE(Controls.OnMouseRelease());
    // The first reading clears the flag, yet the answer holds for the rest of the frame. The next
    // frame finds nothing left to judge.
    EXPECT_FALSE(Controls.ismouseRelesed);
    EXPECT_FALSE(Frame());
}

TEST_F(InputControllerTest, APressAndReleaseInOneFrameClickOnTheNextFrame) {
    Pointer(Action::Press, {40, 60});
    Pointer(Action::Release, {40, 60});
    Game.Step(1, 1 / 30.f);
    EXPECT_TRUE(Controls.OnMouseDown());
    EXPECT_TRUE(Controls.OnMouseUp());
    // The press and its release arrive together, and this frame doesn't count them as a click yet.
    // The flag stays set, so the click is reported one frame later, still with the position of the
    // press.
    EXPECT_FALSE(Controls.OnMouseRelease());
    EXPECT_TRUE(Controls.ismouseRelesed);
    EXPECT_TRUE(Frame());
    EXPECT_EQ(Controls.pressPosition(), (engine::Vec2{40, 60}));
}

TEST_F(InputControllerTest, AHoldOfFiveSecondsOrACancelIsNoClick) {
    Pointer(Action::Press, {10, 10});
    Frame();
    // 60 steps of 0.1 s hold the button for 6 s, past the limit of five.
    Game.Step(60, 0.1f);
    Pointer(Action::Release, {10, 10});
    EXPECT_FALSE(Frame());
    // The late release is used up as well; left pending, it would come out as a click on a later
    // frame.
    EXPECT_FALSE(Controls.ismouseRelesed);

    Pointer(Action::Press, {10, 10});
    Frame();
    engine::Input::Current().ReleaseAll();
    // Two frames are judged because a release may be reported one frame late, as after a press and
    // release in a single frame.
    EXPECT_FALSE(Frame());
    EXPECT_FALSE(Frame());
}

TEST_F(InputControllerTest, ZoomComesFromTwoFingersOrTheWheel) {
    Pointer(Action::Press, {100, 100}, 0);
    Game.Step(1, 1 / 30.f);
    EXPECT_FALSE(Controls.ZoomPrepare());
    EXPECT_EQ(Controls.zoomDelta(), 0);
    Pointer(Action::Press, {200, 100}, 1);
    Game.Step(1, 1 / 30.f);
    EXPECT_TRUE(Controls.ZoomPrepare());
    // Spreading the fingers by 100 pixels zooms in.
    Pointer(Action::Move, {50, 100}, 0);
    Pointer(Action::Move, {250, 100}, 1);
    Game.Step(1, 1 / 30.f);
    // The distance between the fingers grows from 100 to 200 pixels, and 100 pixels give 0.3, or
    // 0.003 for each pixel.
    EXPECT_THAT(Controls.zoomDelta(), FloatNear(0.3f, 1e-5f));
    Pointer(Action::Press, {400, 100}, 2);
    Game.Step(1, 1 / 30.f);
    EXPECT_EQ(Controls.zoomDelta(), 0) << "three fingers";
    // The fingers are lifted and two frames pass before the wheel turns, so what is read next
    // comes from the wheel alone.
    for (const int id : {0, 1, 2}) Pointer(Action::Release, {0, 0}, id);
    Game.Step(2, 1 / 30.f);

    engine::Input::Current().Feed(engine::WheelInput{{0, 1}});
    Game.Step(1, 1 / 30.f);
    EXPECT_GT(Controls.zoomDelta(), 0);
}

}  // namespace
}  // namespace scorvex
