// The back light rims a part of a figure on the side that it comes from, and a part that spreads an upright rectangle
// of its picture flat is drawn over its rim as one polygon.

#include "engine/world/rims.h"

#include <vector>

#include <gtest/gtest.h>

namespace scorvex::engine {
namespace {

constexpr std::array<std::uint8_t, 4> White{255, 255, 255, 255};

/// A frame of one pictured polygon of `corners`.
WorldFrame Painted(std::vector<Vertex> corners) {
    WorldFrame frame;
    frame.Vertices = std::move(corners);
    frame.Shapes.push_back(
        {.Type = WorldFrame::Kind::Pictured, .Count = static_cast<std::uint32_t>(frame.Vertices.size())});
    return frame;
}

/// A square of ten pixels at the origin over the whole picture, its picture upright.
std::vector<Vertex> Square() {
    return {{{0, 0}, {0, 1}, White}, {{10, 0}, {1, 1}, White}, {{10, 10}, {1, 0}, White}, {{0, 10}, {0, 0}, White}};
}

TEST(RimsTest, OnlyOnePolygonThatSpreadsAnUprightRectangleOfItsPictureFlatJoinsItsRim) {
    struct Case {
        const char* Name;
        WorldFrame Frame;
        bool Joins;
    };
    std::vector<Case> cases;
    cases.push_back({"an upright square", Painted(Square()), true});
    cases.push_back(
        {"turned on the screen, the picture upright on it",
         Painted(
             {{{5, 0}, {0, 1}, White}, {{10, 5}, {1, 1}, White}, {{5, 10}, {1, 0}, White}, {{0, 5}, {0, 0}, White}}),
         true});
    cases.push_back({"a part of the picture",
                     Painted({{{0, 0}, {0.25f, 0.5f}, White},
                              {{10, 0}, {0.75f, 0.5f}, White},
                              {{10, 10}, {0.75f, 0.25f}, White},
                              {{0, 10}, {0.25f, 0.25f}, White}}),
                     true});
    {
        WorldFrame two = Painted(Square());
        two.Shapes.push_back(two.Shapes.front());
        cases.push_back({"two polygons", std::move(two), false});
    }
    {
        WorldFrame masked = Painted(Square());
        masked.Shapes.front().Masking = {1, StencilWrite::None};
        cases.push_back({"a mask", std::move(masked), false});
    }
    {
        WorldFrame plain = Painted(Square());
        plain.Shapes.front().Type = WorldFrame::Kind::Plain;
        cases.push_back({"no picture", std::move(plain), false});
    }
    {
        std::vector<Vertex> corners = Square();
        corners[2].Rgba = {255, 0, 0, 255};
        cases.push_back({"a colour that changes across it", Painted(corners), false});
    }
    {
        std::vector<Vertex> corners = Square();
        corners[1].Uv.X = corners[2].Uv.X = 2;
        cases.push_back({"a picture repeated past its edge", Painted(corners), false});
    }
    cases.push_back({"a picture turned on the polygon",
                     Painted({{{0, 0}, {0.5f, 1}, White},
                              {{10, 0}, {1, 0.5f}, White},
                              {{10, 10}, {0.5f, 0}, White},
                              {{0, 10}, {0, 0.5f}, White}}),
                     false});
    {
        std::vector<Vertex> corners = Square();
        corners[2].Position = {14, 10};
        cases.push_back({"a picture not spread flat", Painted(corners), false});
    }
    cases.push_back(
        {"a triangle", Painted({{{0, 0}, {0, 1}, White}, {{10, 0}, {1, 1}, White}, {{10, 10}, {1, 0}, White}}), false});
    for (const Case& each : cases) {
        SCOPED_TRACE(each.Name);
        EXPECT_EQ(JoinsRim(each.Frame), each.Joins);
    }
}

TEST(RimsTest, APolygonJoinedToItsRimCoversBothAndTellsTheDrawerWhereEachReads) {
    // A square of ten pixels on a quarter of its page, whose rim lies two pixels to its right.
    std::vector<Vertex> corners{{{0, 0}, {0.25f, 0.25f}, White},
                                {{10, 0}, {0.5f, 0.25f}, White},
                                {{10, 10}, {0.5f, 0.5f}, White},
                                {{0, 10}, {0.25f, 0.5f}, White}};
    WorldFrame::Shape shape{.Type = WorldFrame::Kind::Pictured, .Count = 4};
    shape.Rimmed = true;
    shape.RimShift = {2, 0};
    shape.RimColor = {40, 30, 20, 100};
    ASSERT_TRUE(JoinRim(corners, shape));
    ASSERT_EQ(corners.size(), 4u);
    Rect covers{corners[0].Position, corners[0].Position};
    for (const Vertex& corner : corners) {
        covers.Min = {std::min(covers.Min.X, corner.Position.X), std::min(covers.Min.Y, corner.Position.Y)};
        covers.Max = {std::max(covers.Max.X, corner.Position.X), std::max(covers.Max.Y, corner.Position.Y)};
        EXPECT_EQ(corner.Rim, shape.RimColor);
        // The rim's shift across the page, and the rectangle of the page that the part itself reads.
        EXPECT_NEAR(corner.RimShift.X, 0.05f, 1e-6f);
        EXPECT_NEAR(corner.RimShift.Y, 0, 1e-6f);
        EXPECT_EQ(corner.Reads, (Rect{{0.25f, 0.25f}, {0.5f, 0.5f}}));
    }
    EXPECT_NEAR(covers.Min.X, 0, 1e-4f);
    EXPECT_NEAR(covers.Min.Y, 0, 1e-4f);
    EXPECT_NEAR(covers.Max.X, 12, 1e-4f);
    EXPECT_NEAR(covers.Max.Y, 10, 1e-4f);

    // A polygon drawn down to a line has nothing to join.
    std::vector<Vertex> flat{{{0, 0}, {0, 0}, White}, {{10, 0}, {1, 0}, White}, {{20, 0}, {1, 1}, White}};
    EXPECT_FALSE(JoinRim(flat, shape));
}

TEST(RimsTest, TheBackLightRimsTheSideThatItComesFromInPartOfItsColour) {
    View view;
    view.Right = {1, 0, 0};
    view.Up = {0, 1, 0};
    view.Forward = {0, 0, 1};
    view.UnitsPerPixel = 0.01f;
    const Color light{1, 0.5f, 0, 1};
    // Shining to the right across the screen: the rim is on its left, a fortieth of a unit wide.
    const std::optional<PartRim> rim = BackLightRimOf(light, {1, 0, 0}, view, 1);
    ASSERT_TRUE(rim);
    EXPECT_NEAR(rim->Shift.X, -2.5f, 1e-4f);
    EXPECT_NEAR(rim->Shift.Y, 0, 1e-4f);
    EXPECT_NEAR(rim->Color[3], 0.65f * 255, 1);
    // A part half seen shows half as much of it.
    const std::optional<PartRim> faded = BackLightRimOf(light, {1, 0, 0}, view, 0.5f);
    ASSERT_TRUE(faded);
    EXPECT_NEAR(faded->Color[3], 0.65f * 0.5f * 255, 1);
    // No light, or one that shines straight at the camera, rims nothing.
    EXPECT_FALSE(BackLightRimOf(Color::Clear(), {1, 0, 0}, view, 1));
    EXPECT_FALSE(BackLightRimOf(light, {0, 0, -1}, view, 1));
}

}  // namespace
}  // namespace scorvex::engine
