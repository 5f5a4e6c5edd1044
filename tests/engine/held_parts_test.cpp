// Parts of the world that move by far less than a pixel a frame are drawn where they were last drawn until their
// motion adds up, and then where they are.

#include "engine/world/held_parts.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/render/atlas.h"
#include "engine/render/window.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/world/camera.h"
#include "engine/world/figure.h"
#include "engine/world/shapes.h"
#include "engine/world/view.h"
#include "engine/world/world.h"
#include "tests/engine/ui_fixture.h"
#include "tests/support/engine/top_down_camera.h"

namespace scorvex::engine {
namespace {

/// An opaque picture of one colour.
AssetRef<Picture> Solid() {
    auto picture = std::make_shared<Picture>();
    picture->Width = picture->Height = 8;
    picture->IsOpaque = true;
    for (int i = 0; i < 8 * 8; ++i) picture->Pixels.insert(picture->Pixels.end(), {200, 100, 50, 255});
    return AssetRef<Picture>(std::move(picture));
}

/// A square of `side` corners at `x`, 0, in white over a texel of the middle of a picture.
std::vector<Vertex> Square(float x, float side = 10) {
    const std::array<std::uint8_t, 4> white{255, 255, 255, 255};
    return {{{x, 0}, {0, 0}, white}, {{x + side, 0}, {1, 0}, white}, {{x + side, side}, {1, 1}, white}};
}

/// A square of two units on the ground whose corners are points of its node, turned and moved with it, which names
/// what it paints by and counts how often a camera projects it.
class TurningSquare final : public Renderer {
public:
    static const RecordType& Table();

    static constexpr std::array<Vec3, 4> Corners{{{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}};

    void Paint(WorldPainter& painter) const override {
        ++Painted;
        const Mat4 placement = painter.Placement(GetNode());
        std::array<WorldVertex, 4> corners;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            corners[i] = {
                placement.TransformPoint(Corners[i]), {i == 1 || i == 2 ? 1.0f : 0.0f, i < 2 ? 1.0f : 0.0f}, Shade};
        }
        painter.Polygon(corners);
    }
    Bounds WorldBounds() const override {
        const Vec3 at = GetNode().Position();
        return {at - Vec3{2, 2, 2}, at + Vec3{2, 2, 2}};
    }
    bool KeyPaint(PaintKey& key) const override {
        key.Add(Shade);
        return true;
    }
    float CornerReach() const override { return std::sqrt(2.0f); }

    Color Shade = *Color::FromHex("3080ff");
    mutable int Painted = 0;
};

SCORVEX_COMPONENT(TurningSquare, Renderer)

/// A row of squares of one unit on the ground, a unit apart, each a part of its own drawn from one picture, as many as
/// `Count` names.
class RowOfParts final : public Renderer {
public:
    static const RecordType& Table();

    void Paint(WorldPainter& painter) const override {
        const Mat4 placement = painter.Placement(GetNode());
        const Color white = *Color::FromHex("ffffff");
        for (int part = 0; part < Count; ++part) {
            const auto x = static_cast<float>(2 * part);
            const std::array<WorldVertex, 4> corners{{{placement.TransformPoint({x, 0, 0}), {0, 1}, white},
                                                      {placement.TransformPoint({x + 1, 0, 0}), {1, 1}, white},
                                                      {placement.TransformPoint({x + 1, 0, 1}), {1, 0}, white},
                                                      {placement.TransformPoint({x, 0, 1}), {0, 0}, white}}};
            painter.Polygon(corners, Shows);
        }
    }
    Bounds WorldBounds() const override {
        const Vec3 at = GetNode().Position();
        return {at - Vec3{1, 1, 1}, at + Vec3{2.0f * static_cast<float>(Count), 1, 2}};
    }
    bool KeyPaint(PaintKey& key) const override {
        key.Add(Count);
        return true;
    }

    AssetRef<Picture> Shows = Solid();
    int Count = 2;
};

SCORVEX_COMPONENT(RowOfParts, Renderer)

TEST(HeldPartsTest, APartIsHeldWhileItsCornersStayWithinReachOfWhereTheyWereDrawn) {
    HeldParts held;
    const int source = 0;
    const HeldParts::Look look{.Kind = 1, .Shows = &source};
    std::uint64_t step = 0;
    // Drawn at `x` in a step of its own: the left edge where it is drawn.
    const auto drawnAt = [&](float x, const HeldParts::Look& as) {
        held.Begin(++step, &held, nullptr, 1);
        auto corners = Square(x);
        held.Place(&source, 0, as, corners);
        return corners.front().Position.X;
    };
    EXPECT_EQ(drawnAt(100, look), 100) << "first drawn where it is";
    // A fifth of a pixel a frame: held twice, then drawn where it is once it is more than half a pixel away.
    EXPECT_EQ(drawnAt(100.2f, look), 100);
    EXPECT_EQ(drawnAt(100.4f, look), 100);
    EXPECT_EQ(drawnAt(100.6f, look), 100.6f) << "the motion added up";
    EXPECT_EQ(drawnAt(100.4f, look), 100.6f) << "held where it was drawn last";
    EXPECT_EQ(drawnAt(101.5f, look), 101.5f) << "moved past the reach in one step";
    EXPECT_TRUE(std::isnan(drawnAt(std::numeric_limits<float>::quiet_NaN(), look))) << "no number is held";
    EXPECT_EQ(drawnAt(100.1f, look), 100.1f);

    // Anything else about it that changed draws it where it is.
    const int other = 0;
    const std::pair<const char*, std::function<std::vector<Vertex>()>> changes[] = {
        {"a colour",
         [] {
             auto c = Square(50.1f);
             c[1].Rgba = {255, 0, 0, 255};
             return c;
         }},
        {"a texel",
         [] {
             auto c = Square(50.1f);
             c[2].Uv = {1, 0.9f};
             return c;
         }},
        {"grey",
         [] {
             auto c = Square(50.1f);
             for (Vertex& v : c) v.Grey = 1;
             return c;
         }},
        {"a corner more",
         [] {
             auto c = Square(50.1f);
             c.push_back({{50.1f, 10}, {0, 1}, c[0].Rgba});
             return c;
         }},
    };
    for (const auto& [what, change] : changes) {
        drawnAt(50, look);
        held.Begin(++step, &held, nullptr, 1);
        auto corners = change();
        held.Place(&source, 0, look, corners);
        EXPECT_EQ(corners.front().Position.X, 50.1f) << what;
    }
    const std::pair<const char*, HeldParts::Look> looks[] = {
        {"another picture", {.Kind = 1, .Shows = &other}},
        {"a mask", {.Kind = 1, .Shows = &source, .Masking = {1, StencilWrite::None}}},
        {"a rim", {.Kind = 1, .Shows = &source, .Rimmed = true, .RimShift = {1, 0}, .RimColor = {9, 9, 9, 9}}},
    };
    for (const auto& [what, changed] : looks) {
        drawnAt(50, look);
        EXPECT_EQ(drawnAt(50.1f, changed), 50.1f) << what;
    }
}

TEST(HeldPartsTest, ADrawingAgainInTheSameStepPlacesItsPartsAsTheFirstAndANewViewHoldsNothing) {
    HeldParts held;
    const int first = 0;
    const int second = 0;
    const HeldParts::Look look{.Kind = 1, .Shows = &first};
    // The parts of two renderers, the second's drawn first in some steps, and a new one before both in others.
    const auto draw = [&](std::uint64_t step, std::uint64_t view, float x, bool swapped) {
        held.Begin(step, &held, nullptr, view);
        std::vector<float> drawn;
        const int newcomer = 0;
        if (swapped) {
            auto corners = Square(x + 500);
            held.Place(&newcomer, 0, look, corners);
        }
        for (const int* source : swapped ? std::array{&second, &first} : std::array{&first, &second}) {
            for (std::uint32_t part = 0; part < 2; ++part) {
                auto corners = Square(x + (source == &first ? 0 : 100) + 20 * static_cast<float>(part));
                held.Place(source, part, look, corners);
                drawn.push_back(corners.front().Position.X);
            }
        }
        if (swapped) std::ranges::rotate(drawn, drawn.begin() + 2);
        return drawn;
    };
    const std::vector<float> atRest{10, 30, 110, 130};
    EXPECT_EQ(draw(1, 1, 10, false), atRest);
    EXPECT_EQ(draw(2, 1, 10.1f, true), atRest) << "found in another order";
    EXPECT_EQ(held.HeldCount(), 4u);
    EXPECT_EQ(draw(2, 1, 10.1f, false), atRest) << "drawn again in the same step";
    EXPECT_EQ(draw(3, 1, 10.2f, false), atRest);
    EXPECT_EQ(draw(4, 2, 10.2f, false), (std::vector<float>{10.2f, 30.2f, 110.2f, 130.2f})) << "a new view";
    EXPECT_EQ(held.HeldCount(), 0u);
}

/// The screen seen from straight above, with a part on the ground that can drift.
class HeldWorldTest : public test::UiTest {
protected:
    HeldWorldTest() {
        View = &test::TopDownCamera();
        Node& part = Node::Create("Part");
        Part = &part.AddComponent<Decal>();
        Part->Color = *Color::FromHex("ffc040");
    }

    /// Where the left edge of the part is drawn in the next frame, and where it is in it.
    std::pair<float, float> Next() {
        Game.Step();
        WorldSystem::Current().Draw(list_, atlas_);
        float drawn = std::numeric_limits<float>::max();
        for (const Vertex& corner : list_.Vertices()) drawn = std::min(drawn, corner.Position.X);
        const Vec3 edge = Part->GetNode().Position() - Vec3{Part->Size.X / 2, 0, 0};
        return {drawn, View::Of(*View).ToScreen(edge).X};
    }
    /// Moves the part along by `pixels`.
    void Drift(float pixels) {
        Node& node = Part->GetNode();
        node.SetLocalPosition(node.LocalPosition() + Vec3{pixels / 50, 0, 0});
    }

    Camera* View = nullptr;
    Decal* Part = nullptr;
    Atlas atlas_;
    DrawList list_;
};

TEST_F(HeldWorldTest, APartDriftingFarBelowAPixelShowsInStepsThatAreNeverLateByMoreThanTheReach) {
    WorldSystem& world = WorldSystem::Current();
    world.KeepStillWorld(true);
    Next();
    float last = Next().first;
    int steps = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Drift(0.07f);
        const auto [drawn, is] = Next();
        EXPECT_LE(std::abs(drawn - is), HeldParts::Reach) << "frame " << frame;
        EXPECT_GE(drawn, last) << "frame " << frame;
        if (drawn != last) ++steps;
        last = drawn;
    }
    // 4.2 pixels in steps of a little more than half a pixel each.
    EXPECT_GE(steps, 6);
    EXPECT_LE(steps, 8);

    // Held a little behind, then changed otherwise: drawn where it is.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a colour", [&] { Part->Color = *Color::FromHex("ffc041"); }},
        {"the camera moved", [&] { View->GetNode().SetLocalPosition({0.001f, 10, 0}); }},
        {"a picture", [&] { Part->Sprite = Solid(); }},
        {"the screen's size", [&] { Ui.Resize(1000, 501); }},
    };
    for (const auto& [what, change] : changes) {
        Drift(1);
        Next();
        Drift(0.1f);
        Next();
        Drift(0.1f);
        const auto [held, was] = Next();
        ASSERT_GT(std::abs(held - was), 0.15f) << what << ": held";
        change();
        const auto [drawn, is] = Next();
        EXPECT_NEAR(drawn, is, 1e-3f) << what;
    }

    // A window that draws every frame whole holds nothing.
    world.KeepStillWorld(false);
    Next();
    Drift(0.1f);
    const auto [drawn, is] = Next();
    EXPECT_NEAR(drawn, is, 1e-3f);
}

// What a renderer projected serves again while its node moves by so little that its drawing would hold it still; it
// is projected anew once its motion could add up to the reach, and at once when anything else changes.
TEST_F(HeldWorldTest, ARendererHeldWhereItWasDrawnIsProjectedAgainOnlyOnceItsMotionCouldShow) {
    Node& node = Node::Create("Square");
    node.SetLocalPosition({-2, 0, 0});
    auto& square = node.AddComponent<TurningSquare>();
    WorldSystem& world = WorldSystem::Current();
    world.KeepStillWorld(true);
    // How far the square's corners are drawn, at most, from where they are in the next frame.
    const auto lag = [&] {
        Game.Step();
        WorldSystem::Current().Draw(list_, atlas_);
        const auto shade = Premultiplied(square.Shade);
        const engine::View view = engine::View::Of(*View);
        float farthest = 0;
        for (const Vec3& corner : TurningSquare::Corners) {
            const Vec2 is = view.ToScreen(node.LocalToWorld().TransformPoint(corner)).XY();
            float nearest = std::numeric_limits<float>::max();
            for (const Vertex& drawn : list_.Vertices()) {
                if (drawn.Rgba == shade) nearest = std::min(nearest, (drawn.Position - is).Length());
            }
            farthest = std::max(farthest, nearest);
        }
        return farthest;
    };
    // Turning and moving a few hundredths of a pixel a frame at its corners.
    const auto creep = [&](float turn, float pixels) {
        node.SetLocalRotation(Quat::AngleAxis(turn, Vec3::Up()) * node.LocalRotation());
        node.SetLocalPosition(node.LocalPosition() + Vec3{pixels / 50, 0, 0});
    };
    lag();
    lag();
    const int before = square.Painted;
    for (int frame = 0; frame < 60; ++frame) {
        creep(0.02f, 0.02f);
        EXPECT_LE(lag(), HeldParts::Reach) << "frame " << frame;
    }
    const int painted = square.Painted - before;
    EXPECT_LT(painted, 30) << "projected again for motion that its drawing held";
    EXPECT_GE(painted, 4) << "its motion added up";

    // Held a little behind, then changed otherwise: drawn where it is.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"its shade", [&] { square.Shade = *Color::FromHex("3080fe"); }},
        {"the camera moved", [&] { View->GetNode().SetLocalPosition({0.001f, 10, 0}); }},
        {"the screen's size", [&] { Ui.Resize(1000, 501); }},
        {"a window that draws whole", [&] { world.KeepStillWorld(false); }},
    };
    for (const auto& [what, change] : changes) {
        world.KeepStillWorld(true);
        creep(0, 1);
        lag();
        creep(0.05f, 0.05f);
        lag();
        creep(0.05f, 0.05f);
        ASSERT_GT(lag(), 0.05f) << what << ": held";
        change();
        EXPECT_LT(lag(), 1e-3f) << what;
    }
}

// A sprite that faces as its node is turned paints its corners within its reach of its node, and the farthest at it;
// one that turns to the camera names none.
TEST_F(HeldWorldTest, ASpritesCornersLieWithinItsReachOfItsNode) {
    Node& node = Node::Create("Sprite");
    node.SetLocalPosition({1, 0, 1});
    node.SetLocalRotation(Quat::AngleAxis(30, Vec3::Up()) * Quat::FromEuler({90, 0, 0}));
    auto& sprite = node.AddComponent<SpriteRenderer>();
    sprite.Sprite = Solid();
    const std::pair<Vec2, Vec2> shapes[] = {
        {{0.5f, 0}, {2, 3}}, {{0, 0}, {1, 1}}, {{1.2f, -0.3f}, {3, 0.5f}}, {{0.5f, 0.5f}, {4, 2}}};
    for (const auto& [pivot, size] : shapes) {
        sprite.Pivot = pivot;
        sprite.Size = size;
        Game.Step();
        WorldSystem::Current().Draw(list_, atlas_);
        const Vec2 at = View::Of(*View).ToScreen(node.Position()).XY();
        float farthest = 0;
        for (const Vertex& corner : list_.Vertices()) {
            if (corner.Rgba == std::array<std::uint8_t, 4>{255, 255, 255, 255}) {
                farthest = std::max(farthest, (corner.Position - at).Length());
            }
        }
        EXPECT_NEAR(farthest / 50, sprite.CornerReach(), 1e-3f) << pivot.X << " " << pivot.Y;
    }
    sprite.Face = Facing::Camera;
    EXPECT_LT(sprite.CornerReach(), 0);
}

// The pieces of a ring's band share their edges: stretched slowly one way from its left side, which stays put, the
// pieces at its right would be drawn where they are while those at its left are held, and the pieces still meet.
TEST_F(HeldWorldTest, PiecesOfOneRendererThatShareCornersStillMeetWhenOneIsHeld) {
    auto picture = std::make_shared<Picture>();
    picture->Width = picture->Height = 64;
    picture->Pixels.assign(64 * 64 * 4, 255);
    Part->Sprite = AssetRef<Picture>(std::move(picture));
    Part->Size = {4, 4};
    Part->Band = {0.7f, 0.9f};
    WorldSystem::Current().KeepStillWorld(true);
    Next();
    int apart = 0;
    for (int frame = 0; frame < 40; ++frame) {
        Part->Size.X += 0.002f;
        Part->GetNode().SetLocalPosition(Part->GetNode().LocalPosition() + Vec3{0.001f, 0, 0});
        Next();
        const auto corners = list_.Vertices();
        ASSERT_GT(corners.size(), 8u) << "drawn as its band";
        for (const Vertex& a : corners) {
            for (const Vertex& b : corners) {
                const float gap = (a.Position - b.Position).Length();
                if (gap > 0 && gap < HeldParts::Reach + 0.1f) ++apart;
            }
        }
    }
    EXPECT_EQ(apart, 0) << "corners that the pieces share drawn apart";
}

// A part held where the frame before drew it adds what it added then in one go, which must still follow what it is
// drawn from: its sprite, here on the pages of another atlas.
TEST_F(HeldWorldTest, APartAddedAgainAsItWasDrawnFollowsItsSpriteOntoAnotherAtlas) {
    // The ground goes into the still world, whose texture the list shows before the part.
    Part->Sprite = Solid();
    Part->Size = {18, 9};
    Part->RenderQueue = 1000;
    // A part of a figure, lying flat under the camera, that drifts.
    Node& figure = Node::Create("Figure");
    figure.SetLocalRotation(Quat::FromEuler({90, 0, 0}));
    auto& sprite = figure.AddComponent<SpriteRenderer>();
    sprite.Sprite = Solid();
    sprite.Size = {2, 2};
    const auto drift = [&] { figure.SetLocalPosition(figure.LocalPosition() + Vec3{0.0001f, 0, 0}); };
    WorldSystem& world = WorldSystem::Current();
    world.KeepStillWorld(true);
    const auto pagesUsed = [&] {
        std::vector<const Texture*> pages;
        for (const Batch& batch : list_.Batches()) pages.push_back(batch.Look.Pixels);
        return pages;
    };
    for (int frame = 0; frame < 40; ++frame) {
        drift();
        Next();
    }
    const std::vector<Vertex> drawn(list_.Vertices().begin(), list_.Vertices().end());
    const std::vector<const Texture*> pages = pagesUsed();
    ASSERT_TRUE(std::ranges::find(pages, atlas_.PageLike(nullptr).get()) != pages.end());
    drift();
    Next();
    EXPECT_TRUE(std::ranges::equal(list_.Vertices(), drawn)) << "held where it was drawn";
    EXPECT_EQ(pagesUsed(), pages);

    Atlas other;
    drift();
    Game.Step();
    world.Draw(list_, other);
    EXPECT_TRUE(std::ranges::equal(list_.Vertices(), drawn, {}, &Vertex::Position, &Vertex::Position)) << "still held";
    const std::vector<const Texture*> now = pagesUsed();
    EXPECT_TRUE(std::ranges::find(now, other.PageLike(nullptr).get()) != now.end());
    EXPECT_TRUE(std::ranges::find(now, atlas_.PageLike(nullptr).get()) == now.end());

    // Painted anew in every frame, by a size that changes by far less than its drawing holds, it keeps what it added
    // only while that still comes of its sprite.
    const auto grow = [&] { sprite.Size.X += 0.0001f; };
    for (Atlas* on : {&other, &other, &atlas_, &atlas_}) {
        grow();
        Game.Step();
        world.Draw(list_, *on);
    }
    EXPECT_TRUE(std::ranges::equal(list_.Vertices(), drawn, {}, &Vertex::Position, &Vertex::Position)) << "still held";
    EXPECT_EQ(pagesUsed(), pages) << "back on its pages";
    // One that comes out otherwise, as in a new colour, is added again as it was painted last.
    const auto shows = [&](std::array<std::uint8_t, 4> rgba) {
        return std::ranges::any_of(list_.Vertices(), [&](const Vertex& corner) { return corner.Rgba == rgba; });
    };
    sprite.Color = *Color::FromHex("00ff00");
    Next();
    Next();
    EXPECT_TRUE(shows({0, 255, 0, 255})) << "added again as it was painted last";

    // What it paints by, and a move that shows, are drawn at once.
    const auto corners = [&] {
        std::vector<Vertex> part;
        for (const Vertex& corner : list_.Vertices()) {
            if (corner.Rgba != std::array<std::uint8_t, 4>{255, 255, 255, 255}) part.push_back(corner);
        }
        return part;
    };
    sprite.Color = *Color::FromHex("ff0000");
    Next();
    ASSERT_FALSE(corners().empty());
    EXPECT_EQ(corners().front().Rgba, (std::array<std::uint8_t, 4>{255, 0, 0, 255})) << "its new colour";
    const float left = corners().front().Position.X;
    figure.SetLocalPosition(figure.LocalPosition() + Vec3{0.02f, 0, 0});
    Next();
    ASSERT_FALSE(corners().empty());
    EXPECT_NEAR(corners().front().Position.X, left + 1, 0.01f) << "moved by a pixel";
}

// A part shown just short of the size at which its picture is packed finer is held while it only moves, which
// changes no size, and drawn from its picture packed anew as soon as it grows past that size, however little its
// corners move.
TEST_F(HeldWorldTest, APartThatOnlyMovesKeepsItsPackingAndOneThatGrowsPastItIsPackedAnew) {
    auto picture = std::make_shared<Picture>();
    picture->Width = picture->Height = 64;
    picture->IsOpaque = true;
    picture->Pixels.assign(std::size_t{64} * 64 * 4, 255);
    Node& figure = Node::Create("Figure");
    figure.SetLocalRotation(Quat::FromEuler({90, 0, 0}));
    auto& sprite = figure.AddComponent<SpriteRenderer>();
    sprite.Sprite = AssetRef<Picture>(std::move(picture));
    // Shown at half its size, or more, it is packed at the next size up: here a fiftieth of a pixel short of that.
    sprite.Size = {31.98f / 50, 31.98f / 50};
    WorldSystem::Current().KeepStillWorld(true);
    const auto corners = [&] {
        std::vector<Vertex> part;
        for (const Vertex& corner : list_.Vertices()) {
            if (corner.Rgba == std::array<std::uint8_t, 4>{255, 255, 255, 255}) part.push_back(corner);
        }
        return part;
    };
    for (int frame = 0; frame < 3; ++frame) Next();
    const std::vector<Vertex> before = corners();
    ASSERT_FALSE(before.empty());
    figure.SetLocalPosition(figure.LocalPosition() + Vec3{0.05f / 50, 0, 0});
    Next();
    EXPECT_EQ(corners(), before) << "held where it was drawn";

    figure.SetLocalScale({32.03f / 31.98f, 32.03f / 31.98f, 1});
    Next();
    const std::vector<Vertex> grown = corners();
    ASSERT_EQ(grown.size(), before.size());
    EXPECT_FALSE(std::ranges::equal(grown, before, {}, &Vertex::Uv, &Vertex::Uv)) << "read from its new packing";
}

// A renderer painted anew with a part fewer, the parts left held and fitted as before, shows no more the part it
// dropped.
TEST_F(HeldWorldTest, ARendererThatDropsAPartShowsItNoMore) {
    // Over a picture on the ground, as a figure's parts are.
    Part->Sprite = Solid();
    Part->RenderQueue = 1000;
    Node& node = Node::Create("Row");
    auto& row = node.AddComponent<RowOfParts>();
    WorldSystem::Current().KeepStillWorld(true);
    const auto partsShown = [&] {
        return std::ranges::count_if(list_.Vertices(), [](const Vertex& corner) {
            return corner.Rgba == std::array<std::uint8_t, 4>{255, 255, 255, 255};
        });
    };
    // It drifts far below a pixel a frame, so that it is painted anew in every frame and held where it was drawn.
    const auto drift = [&] { node.SetLocalPosition(node.LocalPosition() + Vec3{0.0001f, 0, 0}); };
    for (int frame = 0; frame < 4; ++frame) {
        drift();
        Next();
    }
    const auto two = partsShown();
    ASSERT_GT(two, 0);
    row.Count = 1;
    drift();
    Next();
    EXPECT_EQ(partsShown() * 2, two) << "one part of two left";
    // Kept as it was painted, it adds again what it added then.
    Next();
    EXPECT_EQ(partsShown() * 2, two) << "added again as it was painted last";
}

// A frame drawn by its changes shows what the same frame drawn whole shows, while parts drift, some held and some
// drawn where they are, over a still world.
TEST_F(HeldWorldTest, FramesDrawnByTheirChangesShowWhatTheyShowDrawnWhole) {
    auto checks = std::make_shared<Picture>();
    checks->Width = checks->Height = 16;
    for (int i = 0; i < 16 * 16; ++i) {
        const auto shade = static_cast<std::uint8_t>((i / 16 + i % 16) % 2 ? 220 : 40);
        checks->Pixels.insert(checks->Pixels.end(), {shade, static_cast<std::uint8_t>(255 - shade), 90, 255});
    }
    Node& groundNode = Node::Create("Ground");
    auto& ground = groundNode.AddComponent<Decal>();
    ground.Size = {18, 9};
    ground.RenderQueue = 1000;
    Part->Sprite = AssetRef<Picture>(checks);
    Part->Size = {2, 2};
    // A cut-out part, rimmed by the back light, turning slowly, and a part that walks fast.
    Node& figure = Node::Create("Figure");
    figure.SetLocalPosition({-3, 0.1f, 1});
    figure.SetLocalRotation(Quat::FromEuler({90, 0, 0}));
    auto& sprite = figure.AddComponent<SpriteRenderer>();
    sprite.Sprite = AssetRef<Picture>(checks);
    sprite.Size = {1.5f, 2};
    figure.AddComponent<FigurePart>();
    WorldSystem& world = WorldSystem::Current();
    world.SetBackLight(*Color::FromHex("ffe0a0"), {1, -1, -1});
    Node& walkerNode = Node::Create("Walker");
    auto& walker = walkerNode.AddComponent<Decal>();
    walker.Color = *Color::FromHex("40ff80");
    walker.SortingOrder = 1;

    Ui.Capture();
    Window& window = Dereference(Engine::Current().FindService<Window>());
    world.KeepStillWorld(true);
    int held = 0;
    float lastEdge = 0;
    for (int frame = 0; frame < 90; ++frame) {
        const float t = static_cast<float>(frame);
        Drift(0.06f);
        figure.SetLocalRotation(Quat::AngleAxis(0.002f * t, Vec3::Up()) * Quat::FromEuler({90, 0, 0}));
        walkerNode.SetLocalPosition({4 * std::sin(t * 0.15f), 0, -2});
        Ui.Step();
        window.Present();
        const auto shown = window.ReadShown();
        // The part's left edge: the white corners off the still world's quad, with no rim.
        float edge = std::numeric_limits<float>::max();
        for (const Vertex& corner : window.LastWorld().Vertices()) {
            if (corner.Rgba == std::array<std::uint8_t, 4>{255, 255, 255, 255} &&
                corner.Rim == std::array<std::uint8_t, 4>{} && corner.Position.X > 10) {
                edge = std::min(edge, corner.Position.X);
            }
        }
        if (edge == lastEdge) ++held;
        lastEdge = edge;
        if (frame % 3 != 0) continue;
        // The same frame drawn whole.
        window.MarkFrameDirty();
        window.Present();
        EXPECT_TRUE(shown->Pixels == window.ReadShown()->Pixels) << "frame " << frame;
    }
    EXPECT_GT(held, 40) << "the drifting part was held";
}

}  // namespace
}  // namespace scorvex::engine
