// What of the screen's world keeps still is drawn into a texture of its own, as long as nothing drawn before it that
// changes lies over it: where each run lies, and what it paints, decide that.

#include "engine/world/still_world.h"

#include <vector>

#include <gtest/gtest.h>

namespace scorvex::engine {
namespace {

constexpr std::array<std::uint8_t, 4> White{255, 255, 255, 255};

TEST(StillWorldTest, ASpreadOfRectanglesMeetsWhatMeetsAnyOfThemEdgesIncluded) {
    StillWorld::Spread spread;
    EXPECT_FALSE(spread.Overlaps({{0, 0}, {1000, 1000}}));
    // Twenty in a row, ten apart, which fill more than two runs.
    for (int i = 0; i < 20; ++i) {
        const float x = 10.0f * static_cast<float>(i);
        spread.Add({{x, 0}, {x + 5, 5}});
    }
    struct Case {
        const char* Name;
        Rect Rect;
        bool Meets;
    };
    const std::vector<Case> cases{
        {"within the first", {{1, 1}, {2, 2}}, true},      {"within one of the third run", {{171, 1}, {172, 2}}, true},
        {"within the last", {{191, 1}, {194, 4}}, true},   {"touching an edge", {{75, 1}, {76, 2}}, true},
        {"touching a corner", {{195, 5}, {196, 6}}, true}, {"in a gap between two", {{176, 1}, {179, 4}}, false},
        {"above them all", {{0, 6}, {200, 9}}, false},     {"past the last", {{196, 0}, {300, 5}}, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.Name);
        EXPECT_EQ(spread.Overlaps(each.Rect), each.Meets);
    }
    spread.Clear();
    EXPECT_FALSE(spread.Overlaps({{1, 1}, {2, 2}}));
}

/// A frame of one run of a polygon of `corners`, shown from no renderer.
WorldFrame OneRun(WorldFrame::Kind kind, std::vector<Vertex> corners) {
    WorldFrame frame;
    frame.Vertices = std::move(corners);
    frame.Shapes.push_back({.Type = kind, .Count = static_cast<std::uint32_t>(frame.Vertices.size())});
    frame.Runs.push_back({.Begin = 0, .End = 1});
    return frame;
}

TEST(StillWorldTest, ARunIsMeasuredWithItsRimAndAPixelMoreAllRoundAndHashedByWhatItPaints) {
    const std::vector<Vertex> square{
        {{10, 10}, {0, 0}, White}, {{20, 10}, {1, 0}, White}, {{20, 20}, {1, 1}, White}, {{10, 20}, {0, 1}, White}};
    const auto measure = [](const WorldFrame& frame) {
        bool plain = true;
        std::uint64_t hash = 0;
        Rect bounds;
        StillWorld::Measure(frame, frame.Runs.front(), plain, hash, bounds);
        return std::tuple{plain, hash, bounds};
    };
    const auto [plain, hash, bounds] = measure(OneRun(WorldFrame::Kind::Plain, square));
    EXPECT_EQ(bounds, (Rect{{9, 9}, {21, 21}}));
    // A copy drawn once, of no renderer, changes with every frame.
    EXPECT_FALSE(plain);

    // The same again hashes the same; a corner moved, or another colour, does not.
    EXPECT_EQ(std::get<1>(measure(OneRun(WorldFrame::Kind::Plain, square))), hash);
    std::vector<Vertex> moved = square;
    moved[2].Position.X += 0.25f;
    EXPECT_NE(std::get<1>(measure(OneRun(WorldFrame::Kind::Plain, moved))), hash);
    std::vector<Vertex> tinted = square;
    tinted[0].Rgba = {255, 0, 0, 255};
    EXPECT_NE(std::get<1>(measure(OneRun(WorldFrame::Kind::Plain, tinted))), hash);

    // A rim reaches as far as its shift, and is part of what is painted.
    WorldFrame rimmed = OneRun(WorldFrame::Kind::Plain, square);
    rimmed.Shapes.front().Rimmed = true;
    rimmed.Shapes.front().RimShift = {-3, 2};
    const auto [rimPlain, rimHash, rimBounds] = measure(rimmed);
    EXPECT_EQ(rimBounds, (Rect{{6, 9}, {21, 23}}));
    EXPECT_NE(rimHash, hash);

    // A glyph is given by its pen, and reaches twice its size about it.
    WorldFrame glyph = OneRun(WorldFrame::Kind::Glyph, {{{50, 50}, {}, White}});
    glyph.Shapes.front().PixelSize = {8, 8};
    EXPECT_EQ(std::get<2>(measure(glyph)), (Rect{{33, 33}, {67, 67}}));
}

}  // namespace
}  // namespace scorvex::engine
