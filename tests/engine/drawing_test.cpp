#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <tuple>

#include "engine/device/files.h"
#include "engine/render/damage.h"
#include "engine/render/drawer.h"
#include "engine/render/occlusion.h"
#include "engine/render/window.h"
#include "engine/scene/fields.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_tree.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_system.h"
#include "engine/world/camera.h"
#include "tests/engine/ui_fixture.h"
#include "tests/support/base/paths.h"

namespace scorvex::engine {
namespace {

using Pixels = std::vector<std::pair<Vec2, std::string>>;

/// Adds a quad of one colour from `low` to `high`.
void AddQuad(DrawList& list, Vec2 low, Vec2 high, std::array<std::uint8_t, 4> rgba) {
    const std::array<Vertex, 4> corners{
        {{low, {}, rgba}, {{high.X, low.Y}, {}, rgba}, {high, {}, rgba}, {{low.X, high.Y}, {}, rgba}}};
    list.Add(corners);
}

/// Boxes in the order of their bottom left corners, left to right first, so that two lists of them compare alike.
std::vector<PixelBox> Sorted(std::span<const PixelBox> boxes) {
    std::vector<PixelBox> sorted(boxes.begin(), boxes.end());
    std::ranges::sort(sorted, {}, [](const PixelBox& box) { return std::pair(box.Left, box.Bottom); });
    return sorted;
}

/// An opaque picture whose rows are given as letters: red, green, blue or white.
std::shared_ptr<Picture> PictureOf(const std::vector<std::string>& rows, int magnify) {
    auto picture = std::make_shared<Picture>();
    picture->Width = static_cast<int>(rows[0].size()) * magnify;
    picture->Height = static_cast<int>(rows.size()) * magnify;
    picture->IsOpaque = true;
    for (int y = 0; y < picture->Height; ++y) {
        for (int x = 0; x < picture->Width; ++x) {
            const char letter = rows[static_cast<std::size_t>(y / magnify)][static_cast<std::size_t>(x / magnify)];
            for (const char channel : {'r', 'g', 'b', letter}) {
                picture->Pixels.push_back(letter == channel || letter == 'w' ? 255 : 0);
            }
        }
    }
    return picture;
}

/// Adds a square of 10 pixels in one colour, by its lower left corner.
/// How many pixels differ between two frames, each of them expected inside one of the boxes drawn.
int PixelsChangedWithin(const Picture& before, const Picture& after, std::span<const PixelBox> areas,
                        std::string_view what) {
    int differing = 0;
    for (int y = 0; y < before.Height; ++y) {
        for (int x = 0; x < before.Width; ++x) {
            const Vec2 point{x + 0.5f, y + 0.5f};
            if (test::PixelAt(before, point) == test::PixelAt(after, point)) continue;
            ++differing;
            const auto holds = [&](const PixelBox& box) {
                return x >= box.Left && x < box.Right && y >= box.Bottom && y < box.Top;
            };
            EXPECT_TRUE(std::ranges::any_of(areas, holds)) << what << ": changed at " << x << ", " << y;
        }
    }
    return differing;
}

void AddSquare(DrawList& list, Vec2 at, std::array<std::uint8_t, 4> color) {
    const Vertex quad[] = {{.Position = at, .Rgba = color},
                           {.Position = at + Vec2{10, 0}, .Rgba = color},
                           {.Position = at + Vec2{10, 10}, .Rgba = color},
                           {.Position = at + Vec2{0, 10}, .Rgba = color}};
    list.Add(quad);
}

/// A plate that counts how often it is drawn.
class CountedPlate final : public Plate {
public:
    static const RecordType& Table();

    void Draw(Painter& painter, const Rect& area) override {
        ++Drawn;
        Plate::Draw(painter, area);
    }

    int Drawn = 0;
};

SCORVEX_COMPONENT(CountedPlate, Plate)

class DrawingTest : public test::UiTest {
protected:
    void Expect(const Pixels& pixels) {
        const auto frame = Ui.Capture();
        for (const auto& [point, color] : pixels) {
            EXPECT_EQ(test::PixelAt(*frame, point), color) << "at " << point.X << ", " << point.Y;
        }
    }

    /// Builds the draw list, which needs no window.
    const DrawList& Draw() {
        Sprites.BeginFrame();
        UiSystem::Current().Draw(list_, Sprites);
        return list_;
    }

    /// Makes each change in turn and shows the frame by its changes, then whole: the two must show the same pixels.
    void ExpectEachDrawnByItsChangesAsWhole(Window& window,
                                            std::span<const std::pair<const char*, std::function<void()>>> changes) {
        for (const auto& [what, change] : changes) {
            change();
            Ui.Step();
            ASSERT_TRUE(window.Present()) << what;
            const auto changed = window.ReadShown();
            window.MarkFrameDirty();
            ASSERT_TRUE(window.Present()) << what;
            const auto whole = window.ReadShown();
            EXPECT_TRUE(changed->Pixels == whole->Pixels) << what;
        }
    }

    /// Draws the canvases' list into `list` as a frame does, and tells whether it equals the list that drawing them
    /// anew gives.
    bool DrawsAsAnew(DrawList& list) {
        Sprites.BeginFrame();
        UiSystem::Current().Draw(list, Sprites);
        DrawList anew;
        anew.Reset(Screen::Current().Size());
        Painter painter(anew, Sprites);
        UiSystem::Current().Tree().Draw(painter, nullptr);
        return list == anew;
    }

    Atlas Sprites;

private:
    DrawList list_;
};

TEST(WindowSize, TheWindowTakesTheScreensShapeAndShrinksOnlyWhereItDoesNotFit) {
    struct Case {
        int ScreenWidth, ScreenHeight;
        std::pair<int, int> Window;
    };
    const WindowOptions wide{.Width = 1280, .Height = 720};
    for (const auto& [screenWidth, screenHeight, window] : std::initializer_list<Case>{
             {1920, 1080, {1280, 720}},  // fits as asked
             {900, 1400, {720, 1280}},   // a tall screen gets a tall window
             {1024, 600, {921, 518}},    // too small: the same shape, nine tenths of the screen
             {600, 1000, {506, 900}},    // tall and too small
             {0, 0, {1280, 720}},        // no screen to measure
         }) {
        EXPECT_EQ(FitWindowSize(wide, screenWidth, screenHeight), window) << screenWidth << "x" << screenHeight;
    }
}

TEST_F(DrawingTest, PlatesHaveCrispEdgesAndBlendInOrder) {
    Show(R"(
/Card:
  Box: {bottomLeft: [100.3, 100.3, 200, 100]}
  Plate: {color: 0000ff, cut: 30, border: 4, borderColor: ff0000}
/Veil: {Box: {bottomLeft: [250, 150, 100, 20]}, OpacityGroup: 0.4, /Inner: {Plate: 00ff00 50%}}
/Grey: {Box: {bottomLeft: [400, 0, 50, 50]}, Plate: {color: 00ff00, grey: true}}
/Disc: {Box: {bottomLeft: [500, 0, 100, 100]}, Plate: {radius: 999}}
)");
    Expect({{{99, 120}, "000000"},
            {{100, 120}, "ff0000"},
            {{103, 120}, "ff0000"},
            {{104, 120}, "0000ff"},
            {{100, 100}, "ff0000"},
            {{105, 195}, "000000"},
            {{295, 105}, "000000"},
            {{260, 160}, "0033cc"},
            {{420, 20}, "969696"},
            {{520, 20}, "ffffff"},
            {{510, 10}, "000000"}});
}

// A plate keeps its outline between frames; whatever reshapes it must draw what a plate made that way draws.
TEST_F(DrawingTest, APlateReshapedAfterItsFirstFrameDrawsAsOneMadeThatWay) {
    const std::pair<const char*, std::function<void(Plate&)>> changes[] = {
        {"a radius", [](Plate& plate) { plate.CutTopLeft = plate.CutTopRight = 30; }},
        {"cut corners", [](Plate& plate) { plate.Rounded = false; }},
        {"a border", [](Plate& plate) { plate.Border = 4; }},
        {"a lip", [](Plate& plate) { plate.Lip = 6; }},
        {"a size", [](Plate& plate) { plate.GetBox().SetSize({150, 80}); }},
    };
    for (const auto& [what, change] : changes) {
        engine::Node& root = Show(R"(
/Changed: {Box: {bottomLeft: [100.3, 100.3, 200, 100]}, Plate: {radius: 12, borderColor: ff0000}}
/Fresh: {Box: {bottomLeft: [100.3, 100.3, 200, 100]}, Plate: {radius: 12, borderColor: ff0000}}
)");
        engine::Node& fresh = Ui.Find("Fresh");
        Plate& freshPlate = Get<Plate>("Fresh");
        fresh.SetActive(false);
        Ui.Step();
        Draw();
        change(Get<Plate>("Changed"));
        change(freshPlate);
        fresh.SetActive(true);
        Ui.Step();
        const std::span<const Vertex> vertices = Draw().Vertices();
        ASSERT_EQ(vertices.size() % 2, 0u) << what;
        const std::size_t half = vertices.size() / 2;
        for (std::size_t i = 0; i < half; ++i) {
            ASSERT_EQ(vertices[i].Position, vertices[half + i].Position) << what << ", vertex " << i;
        }
        root.DestroyNow();
    }
}

TEST_F(DrawingTest, FillsDrawAPart) {
    Show(R"(
/Bar: {Box: {bottomLeft: [0, 0, 100, 100]}, Plate: {fillAmount: 0.25}}
/Drop: {Box: {bottomLeft: [200, 0, 100, 100]}, Plate: {fillAmount: 0.25, fillFrom: top}}
/Dial: {Box: {bottomLeft: [400, 0, 100, 100]}, Plate: {fillAmount: 0.75, fillFrom: clockwise}}
/Back: {Box: {bottomLeft: [600, 0, 100, 100]}, Plate: {fillAmount: 0.25, fillFrom: anticlockwise}}
)");
    Expect({{{24, 50}, "ffffff"},
            {{25, 50}, "000000"},
            {{250, 75}, "ffffff"},
            {{250, 74}, "000000"},
            {{475, 75}, "ffffff"},
            {{425, 25}, "ffffff"},
            {{425, 75}, "000000"},
            {{625, 75}, "ffffff"},
            {{675, 75}, "000000"},
            {{625, 25}, "000000"}});
}

TEST_F(DrawingTest, PicturesAreFittedSlicedAndTinted) {
    const auto frame = PictureOf({"rgr", "gwg", "bgb"}, 10);
    frame->Border = {10, 10, 10, 10};
    Game.Mount({{"assets/flag.png", PictureOf({"rg", "bw"}, 200)->Encode()}, {"assets/frame.png", frame->Encode()}});
    Show(R"(
/Contained: {Box: {bottomLeft: [0, 0, 200, 100]}, Image: flag}
/Covered: {Box: {bottomLeft: [200, 0, 200, 100]}, Image: {picture: flag, fit: cover, align: top}}
/Sliced: {Box: {bottomLeft: [500, 0, 200, 100]}, Image: {picture: frame, fit: sliced, color: ffff00}}
)");
    Expect({{{49, 99}, "000000"},
            {{50, 99}, "ff0000"},
            {{99, 50}, "ff0000"},
            {{100, 49}, "ffffff"},
            {{210, 5}, "ff0000"},
            {{390, 95}, "00ff00"},
            {{390, 100}, "000000"},
            {{509, 90}, "ff0000"},
            {{530, 95}, "00ff00"},
            {{600, 50}, "ffff00"}});
}

TEST_F(DrawingTest, ClipsAndMasksCutTheirChildren) {
    Show(R"(
/Clipped:
  Box: {bottomLeft: [100, 100, 100, 100]}
  Plate: {color: clear, cut: 40}
  Clip:
  /Wide: {Box: {fill: -50}, Plate: ff0000}
/Masked:
  Box: {bottomLeft: [400, 100, 100, 100]}
  Plate: {radius: 50}
  Mask:
  /Hole: {Box: {size: 20}, Plate: white, Mask: hole}
  /Wide: {Box: {fill: -50}, Plate: 00ff00}
/Later:
  Box: {bottomLeft: [440, 0, 10, 110]}
  Plate: white
  Mask:
  /Wide: {Box: {fill: -200}, Plate: 0000ff}
)");
    Expect({{{100, 100}, "ff0000"},
            {{99, 100}, "000000"},
            {{105, 195}, "000000"},
            {{450, 120}, "00ff00"},
            {{405, 105}, "000000"},
            {{450, 150}, "000000"},
            {{445, 105}, "0000ff"}});
}

TEST_F(DrawingTest, ACanvasDrawsIntoARenderTexture) {
    const auto texture = std::make_shared<Texture>(100, 100, Texture::Use::Target);
    Show("/Top: {Box: {alongTop: 50}, Plate: ff0000}").GetComponent<Canvas>()->Target = texture;
    Show("/Back: {Plate: 0000ff}\n/View: {Box: {bottomLeft: [0, 0, 100, 100]}, Image: {}}");
    Get<Image>("View").Texture = texture;
    Expect({{{50, 75}, "ff0000"}, {{50, 25}, "0000ff"}, {{500, 475}, "0000ff"}});
}

// Where its canvases drew nothing a render texture is clear, and a picture of it covers only the rest, since every
// pixel that it covers is drawn again whenever the texture changes. Its pixels are those of the whole texture.
TEST_F(DrawingTest, APictureOfARenderTextureCoversOnlyWhereItsCanvasesDrew) {
    const auto texture = std::make_shared<Texture>(100, 100, Texture::Use::Target);
    Node& drawnThere = Show(R"(
/Dot: {Box: {bottomLeft: [10, 20, 15, 10]}, Plate: ff0000}
/Faint: {active: false, Box: {topRight: [0, 0, 4, 4]}, Plate: ffffff 2%}
)");
    drawnThere.GetComponent<Canvas>()->Target = texture;
    Show("/Back: {Plate: 0000ff}\n/View: {Box: {bottomLeft: [0, 0, 400, 400]}, Image: {}}");
    Get<Image>("View").Texture = texture;

    // The texture's canvases are drawn first, as a window draws them.
    const auto coveredPixels = [&] {
        DrawList drawn;
        Sprites.BeginFrame();
        UiSystem::Current().Draw(drawn, Sprites, texture.get());
        const DrawList& screen = Draw();
        Rect bounds{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        for (const Batch& batch : screen.Batches()) {
            if (batch.Look.Pixels != texture.get()) continue;
            for (std::uint32_t i = batch.FirstIndex; i < batch.FirstIndex + batch.IndexCount; ++i) {
                const Vec2 at = screen.Vertices()[screen.Indices()[i]].Position;
                bounds = {{std::min(bounds.Min.X, at.X), std::min(bounds.Min.Y, at.Y)},
                          {std::max(bounds.Max.X, at.X), std::max(bounds.Max.Y, at.Y)}};
            }
        }
        return bounds;
    };
    // The dot, four pixels a texel, and two texels around it for what filtering blends in.
    const Rect dot = coveredPixels();
    EXPECT_NEAR(dot.Min.X, 32, 1);
    EXPECT_NEAR(dot.Min.Y, 72, 1);
    EXPECT_NEAR(dot.Max.X, 108, 1);
    EXPECT_NEAR(dot.Max.Y, 128, 1);
    const auto near = Ui.Capture();
    EXPECT_EQ(test::PixelAt(*near, {70, 100}), "ff0000");
    EXPECT_EQ(test::PixelAt(*near, {300, 300}), "0000ff");

    // A faint corner far away stretches what the picture covers to the texture's far corner, and no pixel near the
    // dot changes.
    Dereference(drawnThere.FindChild("Faint")).SetActive(true);
    Ui.Step();
    const Rect stretched = coveredPixels();
    EXPECT_NEAR(stretched.Max.X, 400, 1);
    EXPECT_NEAR(stretched.Max.Y, 400, 1);
    // It stays so when the corner goes, so that the picture keeps its corners while what the canvases draw moves.
    Dereference(drawnThere.FindChild("Faint")).SetActive(false);
    Ui.Step();
    EXPECT_NEAR(coveredPixels().Max.X, 400, 1);
    const auto far = Ui.Capture();
    int differing = 0;
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 300; ++x) {
            const Vec2 point{x + 0.5f, y + 0.5f};
            differing += test::PixelAt(*near, point) != test::PixelAt(*far, point);
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(DrawingTest, TextIsDrawnInItsColours) {
    Show("/Text: {Label: {text: 'I<color=#ff0000>I</color>', fontSize: 300, color: 00ff00}}");
    const float offset = Get<Label>("Text").ContentWidth() / 4;
    Expect({{{500 - offset, 250}, "00ff00"}, {{500 + offset, 250}, "ff0000"}, {{500, 250}, "000000"}});
}

TEST_F(DrawingTest, WhatIsHiddenCostsNothingAndBackgroundsAreNotBlended) {
    Game.Mount({{"assets/city.png", PictureOf({"rgb", "bgr"}, 400)->Encode()}});
    Show(R"(
/Covered: {Label: Behind the city}
/City: {Image: {picture: city, fit: cover}}
/Faded: {OpacityGroup: 0, Plate: white}
/Away: {Box: {center: [5000, 0, 100, 100]}, Label: Far away}
/Off: {Canvas: {enabled: false}, Plate: white}
)");
    const DrawList& list = Draw();
    ASSERT_EQ(list.Batches().size(), 1u);
    EXPECT_EQ(list.Vertices().size(), 4u);
    EXPECT_TRUE(list.IsCovered());
    EXPECT_FALSE(list.Batches()[0].Look.Blended);
    EXPECT_FALSE(list.Batches()[0].Look.Filtered);
}

TEST(DrawListTest, AClearPolygonIsLeftOutOnlyWhereItChangesNoPixel) {
    const Vertex quad[] = {
        {.Position = {0, 0}}, {.Position = {100, 0}}, {.Position = {100, 100}}, {.Position = {0, 100}}};
    const auto texture = std::make_shared<Texture>(4, 4);
    struct Case {
        const char* what;
        bool blended;
        Stencil masking;
        std::size_t batches;
    };
    for (const Case& c : {Case{"blended", true, {}, 0}, Case{"opaque", false, {}, 1},
                          Case{"marking a mask", true, {1, StencilWrite::Set}, 1}, Case{"masked", true, {1}, 0}}) {
        DrawList list;
        list.Reset({100, 100});
        list.Use(texture, c.blended);
        list.Masking = c.masking;
        list.Add(quad);
        EXPECT_EQ(list.Batches().size(), c.batches) << c.what;
    }
}

TEST(DrawListTest, AnOpaquePolygonOverTheWholeTargetCoversWhatCameBefore) {
    const auto quad = [](Vec2 low, Vec2 high) {
        const std::array<std::uint8_t, 4> white{255, 255, 255, 255};
        return std::array<Vertex, 4>{{{.Position = low, .Rgba = white},
                                      {.Position = {high.X, low.Y}, .Rgba = white},
                                      {.Position = high, .Rgba = white},
                                      {.Position = {low.X, high.Y}, .Rgba = white}}};
    };
    struct Case {
        const char* what;
        std::array<Vertex, 4> polygon;
        bool blended;
        bool covers;
    };
    for (const Case& c : {Case{"opaque over all", quad({-10, -10}, {110, 60}), false, true},
                          Case{"opaque, turned the other way", quad({110, 60}, {-10, -10}), false, true},
                          Case{"opaque over a part", quad({0, 0}, {100, 49}), false, false},
                          Case{"blended over all", quad({-10, -10}, {110, 60}), true, false}}) {
        DrawList list;
        list.Reset({100, 50});
        list.Use(nullptr);
        const auto below = quad({10, 10}, {20, 20});
        list.Add(below);
        list.Use(nullptr, c.blended);
        list.Add(c.polygon);
        EXPECT_EQ(list.IsCovered(), c.covers) << c.what;
        EXPECT_EQ(list.Vertices().size(), c.covers ? 4u : 8u) << c.what;
    }
}

// A box that an opaque plate hides whole is drawn from the plate on however small it is, since that cuts nothing off;
// one that the plate hides only in part is cut only where that is worth a pass of its own.
TEST(OcclusionTest, ABoxThatAPlateHidesWholeIsDrawnFromThePlateOnHoweverSmall) {
    const auto quad = [](Vec2 low, Vec2 high, std::uint8_t alpha) {
        const std::array<std::uint8_t, 4> rgba{alpha, alpha, alpha, alpha};
        return std::array<Vertex, 4>{{{.Position = low, .Rgba = rgba},
                                      {.Position = {high.X, low.Y}, .Rgba = rgba},
                                      {.Position = high, .Rgba = rgba},
                                      {.Position = {low.X, high.Y}, .Rgba = rgba}}};
    };
    DrawList list;
    list.Reset({200, 200});
    list.Use(nullptr, false);
    list.Add(quad({0, 0}, {200, 200}, 255));
    list.Use(nullptr, true);
    list.Add(quad({40, 40}, {160, 160}, 128));
    list.Use(nullptr, false);
    const auto plateFirst = static_cast<std::uint32_t>(list.Indices().size());
    list.Add(quad({50, 50}, {150, 150}, 255));
    list.Use(nullptr, true);
    list.Add(quad({100, 100}, {106, 106}, 128));
    const DrawList* const lists[] = {&list};
    struct Case {
        const char* what;
        PixelBox area;
        Occlusion::Turn from;
    };
    for (const Case& c : {Case{"a dot under the plate", {100, 100, 106, 106}, Occlusion::TurnOf(0, plateFirst)},
                          Case{"a small box over its edge", {45, 45, 55, 55}, 0}}) {
        Occlusion occlusion;
        occlusion.Start();
        occlusion.CutArea(lists, c.area, {}, {});
        ASSERT_EQ(occlusion.Pieces().size(), 1u) << c.what;
        EXPECT_EQ(occlusion.Pieces()[0].Box, c.area) << c.what;
        EXPECT_EQ(occlusion.Pieces()[0].From, c.from) << c.what;
    }
}

// A box that an opaque plate hides is left as the target shows it while the plate and what lies over it are drawn as
// before, wherever the plate now lies in its list: even past the end of the list drawn before, as when more is drawn
// under it.
TEST(OcclusionTest, WhatAPlateHidesIsKeptWhereverThePlateNowLiesInItsList) {
    const auto make = [](int under, float plateLeft) {
        auto list = std::make_unique<DrawList>();
        list->Reset({200, 200});
        list->Use(nullptr, false);
        AddQuad(*list, {0, 0}, {200, 200}, {0, 0, 255, 255});
        for (int i = 0; i < under; ++i) {
            const float at = 10 + 4 * static_cast<float>(i);
            AddQuad(*list, {at, 170}, {at + 2, 180}, {255, 0, 0, 255});
        }
        AddQuad(*list, {plateLeft, 50}, {plateLeft + 100, 150}, {0, 255, 0, 255});
        return list;
    };
    const auto was = make(0, 50);
    struct Case {
        const char* what;
        int under;
        float plateLeft;
        bool kept;
    };
    for (const Case& c : {Case{"the same", 0, 50, true}, Case{"with more under it", 1, 50, true},
                          Case{"with much more under it", 6, 50, true}, Case{"moved", 0, 52, false}}) {
        const auto now = make(c.under, c.plateLeft);
        const DrawList* const lists[] = {now.get()};
        const DrawList* const before[] = {was.get()};
        Occlusion occlusion;
        occlusion.Start();
        occlusion.CutArea(lists, {60, 60, 140, 140}, before, {});
        ASSERT_EQ(occlusion.Pieces().size(), 1u) << c.what;
        EXPECT_TRUE(occlusion.Pieces()[0].Hidden) << c.what;
        EXPECT_EQ(occlusion.Pieces()[0].Kept, c.kept) << c.what;
    }
}

// A triangle whose bounds reach into a box but that covers no pixel centre of it, as the thin slant bands of a ring do
// beside its box, is left out of the box; one that covers a single centre in a corner of it, or lies on it in either
// turn, is not, and neither is one that the renderer would make something of its own of.
TEST(OcclusionTest, ATriangleReachingABoxByItsBoundsAloneDrawsNothingThere) {
    const PixelBox box{10, 10, 20, 20};
    struct Case {
        const char* what;
        std::array<Vec2, 3> corners;
        bool touches;
    };
    constexpr float Nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c : {Case{"a slant past its corner", {{{0, 15}, {15, 0}, {2, 17}}}, false},
                          Case{"the same the other way round", {{{2, 17}, {15, 0}, {0, 15}}}, false},
                          Case{"a slant over its corner pixel", {{{0, 21.2f}, {21.2f, 0}, {0, 0}}}, true},
                          Case{"one just short of that pixel's centre", {{{0, 20.8f}, {20.8f, 0}, {0, 0}}}, false},
                          Case{"a sliver across it", {{{0, 0}, {30, 30}, {30, 29}}}, true},
                          Case{"one inside", {{{12, 12}, {18, 12}, {15, 18}}}, true},
                          Case{"one around it", {{{-100, -100}, {100, -100}, {0, 100}}}, true},
                          Case{"a line through it", {{{0, 0}, {15, 15}, {30, 30}}}, false},
                          Case{"a corner that is no number", {{{0, 0}, {Nan, 0}, {2, 17}}}, true}}) {
        std::vector<Vertex> vertices;
        for (const Vec2 corner : c.corners) vertices.push_back({.Position = corner});
        const std::uint32_t corners[] = {0, 1, 2};
        EXPECT_EQ(Occlusion::Touches(vertices, corners, box), c.touches) << c.what;
    }
}

// Lists of the same serial are taken as equal unseen, and a list that holds one already is not copied again: a copy
// keeps the serial only while neither it nor the list it came from changes.
TEST(DrawListTest, ACopyKeepsItsSerialUntilEitherListChanges) {
    const std::array<std::uint8_t, 4> white{255, 255, 255, 255};
    const Vertex quad[] = {{.Position = {0, 0}, .Rgba = white},
                           {.Position = {10, 0}, .Rgba = white},
                           {.Position = {10, 10}, .Rgba = white},
                           {.Position = {0, 10}, .Rgba = white}};
    const Vertex other[] = {{.Position = {20, 20}, .Rgba = white},
                            {.Position = {30, 20}, .Rgba = white},
                            {.Position = {30, 30}, .Rgba = white}};
    const std::pair<const char*, std::function<void(DrawList&, DrawList&)>> changes[] = {
        {"a polygon added to the copy", [&](DrawList&, DrawList& copy) { copy.Add(other); }},
        {"a polygon added to the list copied", [&](DrawList& list, DrawList&) { list.Add(other); }},
        {"the copy turned over", [](DrawList&, DrawList& copy) { copy.TurnOver(); }},
        {"the copy reset", [](DrawList& list, DrawList& copy) { copy.Reset(list.TargetSize()); }},
        {"the copy moved away from", [](DrawList&, DrawList& copy) { DrawList taken = std::move(copy); }},
        {"the copy given another's triangles",
         [&](DrawList&, DrawList& copy) {
             DrawList another;
             another.Reset(copy.TargetSize());
             another.Add(other);
             copy = std::move(another);
         }},
    };
    for (const auto& [what, change] : changes) {
        DrawList list;
        list.Reset({100, 50});
        list.Add(quad);
        DrawList copy;
        copy = list;
        ASSERT_EQ(copy.Serial(), list.Serial()) << what;
        ASSERT_TRUE(copy == list) << what;
        // A polygon that adds nothing leaves the serial alone.
        copy.Add(std::span(quad).first(2));
        ASSERT_EQ(copy.Serial(), list.Serial()) << what;

        change(list, copy);
        EXPECT_NE(copy.Serial(), list.Serial()) << what;
        EXPECT_FALSE(copy == list) << what;
        // A list copied again from one that has changed takes the new triangles.
        copy = list;
        EXPECT_TRUE(std::ranges::equal(copy.Vertices(), list.Vertices())) << what;
    }
}

// Whatever goes to the display holds every pixel of the boxes drawn; they go as one box only if it adds few pixels.
TEST(DamageTest, BoxesGoToTheDisplayAsOneOnlyWhereThatAddsFewPixels) {
    struct Case {
        const char* what;
        std::vector<PixelBox> boxes;
        std::size_t shown;
    };
    const Case cases[] = {
        {"none", {}, 0},
        {"one", {{10, 10, 20, 20}}, 1},
        {"two side by side", {{0, 0, 50, 40}, {60, 0, 100, 40}}, 1},
        {"three close", {{0, 0, 50, 40}, {60, 0, 100, 40}, {20, 50, 70, 90}}, 1},
        {"two in far corners", {{0, 0, 20, 20}, {980, 480, 1000, 500}}, 2},
        {"three, one far off", {{0, 0, 50, 40}, {60, 0, 100, 40}, {900, 400, 1000, 500}}, 3},
    };
    for (const Case& c : cases) {
        const std::vector<PixelBox> shown = JoinedForShowing(c.boxes, 1000 * 500 / 4);
        EXPECT_EQ(shown.size(), c.shown) << c.what;
        for (const PixelBox& box : c.boxes) {
            EXPECT_TRUE(std::ranges::any_of(shown, [&](const PixelBox& each) { return each.Union(box) == each; }))
                << c.what << ": " << box.Left << ", " << box.Bottom;
        }
    }
}

TEST(DamageTest, OnlyWhatWentCameMovedOrChangedPlacesIsDrawnAgain) {
    const auto texture = std::make_shared<Texture>(4, 4);
    const auto other = std::make_shared<Texture>(4, 4);
    // Squares of 10 pixels by their lower left corners, in the order drawn; the textured one is marked by a colour.
    // Tagged, each is tagged by its place in the order, as a renderer tags what it adds frame after frame: what
    // changed under the same tag is found all the same.
    using Squares = std::vector<std::pair<Vec2, std::uint8_t>>;
    std::vector<std::uint64_t> tags;
    const auto listOf = [&](const Squares& squares, bool tagged, const std::shared_ptr<Texture>& textured) {
        DrawList list;
        list.Reset({200, 100});
        for (std::size_t i = 0; i < squares.size(); ++i) {
            const auto& [at, red] = squares[i];
            list.Use(red == 9 ? textured : nullptr);
            const std::array<std::uint8_t, 4> color{red, 0, 0, 255};
            const DrawList::Mark start = list.Here();
            AddSquare(list, at, color);
            if (!tagged) continue;
            while (tags.size() <= i) tags.push_back(NewSpanTag());
            list.Tag(tags[i], start);
        }
        return list;
    };
    struct Case {
        const char* what;
        Squares before;
        Squares now;
        bool written;
        std::vector<PixelBox> areas;
    };
    const Squares three{{{0, 0}, 1}, {{100, 50}, 2}, {{105, 55}, 3}};
    // Two rows of a dozen squares, six pixels apart, and the same in another colour with the boxes they are drawn in.
    Squares row;
    Squares recoloured;
    std::vector<PixelBox> eachOfThem;
    for (int i = 0; i < 12; ++i) {
        for (const int y : {10, 70}) {
            row.push_back({{16.0f * i, static_cast<float>(y)}, 1});
            recoloured.push_back({{16.0f * i, static_cast<float>(y)}, 7});
            eachOfThem.push_back({16 * i, y, 16 * i + 10, y + 10});
        }
    }
    const Case cases[] = {
        {"nothing", three, three, false, {}},
        {"a colour", three, {{{0, 0}, 7}, {{100, 50}, 2}, {{105, 55}, 3}}, false, {{0, 0, 10, 10}}},
        {"a place, far",
         three,
         {{{0, 0}, 1}, {{100, 50}, 2}, {{180, 5}, 3}},
         false,
         {{105, 55, 115, 65}, {180, 5, 190, 15}}},
        // Every pixel that a square between pixels touches, and none beyond the target.
        {"a place between pixels",
         three,
         {{{0, 0}, 1}, {{100, 50}, 2}, {{12.5f, 40.25f}, 3}},
         false,
         {{12, 40, 23, 51}, {105, 55, 115, 65}}},
        {"a place over the edge",
         three,
         {{{0, 0}, 1}, {{100, 50}, 2}, {{195.5f, -3.5f}, 3}},
         false,
         {{105, 55, 115, 65}, {195, 0, 200, 7}}},
        {"an order", three, {{{0, 0}, 1}, {{105, 55}, 3}, {{100, 50}, 2}}, false, {{100, 50, 110, 60}}},
        {"something gone", three, {{{0, 0}, 1}, {{105, 55}, 3}}, false, {{100, 50, 110, 60}}},
        {"something new", three, {{{0, 0}, 1}, {{0, 0}, 1}, {{100, 50}, 2}, {{105, 55}, 3}}, false, {{0, 0, 10, 10}}},
        {"a texture written", {{{0, 0}, 1}, {{50, 50}, 9}}, {{{0, 0}, 1}, {{50, 50}, 9}}, true, {{50, 50, 60, 60}}},
        // Each is drawn by itself, rather than the gaps between them with them.
        {"changes side by side", row, recoloured, false, eachOfThem},
    };
    Damage damage;
    for (const bool tagged : {false, true}) {
        for (const Case& c : cases) {
            const DrawList before = listOf(c.before, tagged, texture);
            const DrawList now = listOf(c.now, tagged, texture);
            const DrawList* was[] = {&before};
            const DrawList* is[] = {&now};
            const auto areas = damage.Between(was, is, {200, 100}, [&](const Texture&) {
                return Damage::Rewrite{c.written ? Damage::Rewrite::Kind::Anywhere : Damage::Rewrite::Kind::None};
            });
            EXPECT_EQ(Sorted(areas), c.areas) << c.what << (tagged ? ", tagged" : "");
        }
        // The same corners drawn from another texture.
        const Squares squares{{{0, 0}, 1}, {{50, 50}, 9}};
        const DrawList before = listOf(squares, tagged, texture);
        const DrawList now = listOf(squares, tagged, other);
        const DrawList* was[] = {&before};
        const DrawList* is[] = {&now};
        const auto areas = damage.Between(was, is, {200, 100}, [](const Texture&) { return Damage::Rewrite{}; });
        const std::vector<PixelBox> square{{50, 50, 60, 60}};
        EXPECT_EQ(Sorted(areas), square) << (tagged ? "tagged" : "untagged");
    }
}

// Changes that overlap much are drawn in the box that holds them both; ones that only touch at a corner are drawn in
// boxes that hold only their own pixels, and ones apart stay apart. The boxes never overlap.
TEST(DamageTest, ChangesThatOverlapLittleAreDrawnWithoutWhatLiesBetweenThem) {
    const auto listOf = [](const std::vector<PixelBox>& rects, std::uint8_t red) {
        DrawList list;
        list.Reset({400, 200});
        for (const PixelBox& rect : rects) {
            const std::array<std::uint8_t, 4> color{red, 0, 0, 255};
            const auto at = [](int x, int y) { return Vec2{static_cast<float>(x), static_cast<float>(y)}; };
            const Vertex quad[] = {{.Position = at(rect.Left, rect.Bottom), .Rgba = color},
                                   {.Position = at(rect.Right, rect.Bottom), .Rgba = color},
                                   {.Position = at(rect.Right, rect.Top), .Rgba = color},
                                   {.Position = at(rect.Left, rect.Top), .Rgba = color}};
            list.Add(quad);
        }
        return list;
    };
    const struct {
        const char* What;
        std::vector<PixelBox> Changed;
        std::vector<PixelBox> Areas;
    } cases[] = {
        {"overlapping much", {{0, 0, 60, 60}, {10, 10, 70, 70}}, {{0, 0, 70, 70}}},
        {"touching at a corner",
         {{0, 0, 60, 60}, {50, 50, 110, 110}},
         {{0, 0, 60, 60}, {50, 60, 60, 110}, {60, 50, 110, 110}}},
        {"apart", {{0, 0, 60, 60}, {62, 0, 122, 60}}, {{0, 0, 60, 60}, {62, 0, 122, 60}}},
        {"side by side", {{0, 0, 60, 60}, {60, 0, 120, 60}}, {{0, 0, 120, 60}}},
    };
    Damage damage;
    for (const auto& c : cases) {
        // Each rectangle changes its colour.
        const DrawList before = listOf(c.Changed, 1);
        const DrawList now = listOf(c.Changed, 2);
        const DrawList* was[] = {&before};
        const DrawList* is[] = {&now};
        const auto areas = damage.Between(was, is, {400, 200}, [](const Texture&) { return Damage::Rewrite{}; });
        EXPECT_EQ(Sorted(areas), Sorted(c.Areas)) << c.What;
        for (std::size_t a = 0; a < areas.size(); ++a) {
            for (std::size_t b = a + 1; b < areas.size(); ++b) EXPECT_FALSE(areas[a].Overlaps(areas[b])) << c.What;
        }
    }
}

TEST(DamageTest, WhatChangesUnderOpaquePlatesThatStayTheSameMarksOnlyWhatTheyLeaveShowing) {
    // Quads in the order drawn, and whether each is blended.
    struct Quad {
        Vec2 Low;
        Vec2 High;
        std::array<std::uint8_t, 4> Rgba;
        bool Blended = true;
    };
    const auto listOf = [](const std::vector<Quad>& quads) {
        DrawList list;
        list.Reset({200, 100});
        for (const Quad& quad : quads) {
            list.Use(nullptr, quad.Blended);
            AddQuad(list, quad.Low, quad.High, quad.Rgba);
        }
        return list;
    };
    const auto square = [](Vec2 at, std::uint8_t red) { return Quad{at, at + Vec2{10, 10}, {red, 0, 0, 255}}; };
    const Quad plate{{60, 10}, {160, 90}, {0, 0, 200, 255}};
    const Quad seeThrough{{60, 10}, {160, 90}, {0, 0, 100, 128}};
    const Quad unblended{{60, 10}, {160, 90}, {0, 0, 200, 255}, false};
    const Quad small{{65, 15}, {85, 35}, {0, 0, 200, 255}};
    struct Case {
        const char* what;
        std::vector<Quad> before;
        std::vector<Quad> now;
        std::vector<PixelBox> areas;
    };
    const Case cases[] = {
        {"a move under it", {square({70, 20}, 1), plate}, {square({90, 40}, 1), plate}, {}},
        {"a colour under it", {square({70, 20}, 1), plate}, {square({70, 20}, 2), plate}, {}},
        {"something gone from under it", {square({70, 20}, 1), plate}, {plate}, {}},
        {"a colour under an unblended one", {square({70, 20}, 1), unblended}, {square({70, 20}, 2), unblended}, {}},
        {"a colour under one that lets it show",
         {square({70, 20}, 1), seeThrough},
         {square({70, 20}, 2), seeThrough},
         {{70, 20, 80, 30}}},
        {"a colour over it", {plate, square({70, 20}, 1)}, {plate, square({70, 20}, 2)}, {{70, 20, 80, 30}}},
        {"a move out from under its edge",
         {square({70, 20}, 1), plate},
         {square({155, 20}, 1), plate},
         {{160, 20, 165, 30}}},
        {"a move out from under its top",
         {square({70, 20}, 1), plate},
         {square({70, 85}, 1), plate},
         {{70, 90, 80, 95}}},
        // Neither of two plates that meet covers it, nor cuts it at a corner, but the two together cover all of it.
        {"a move under two plates one over the other",
         {square({70, 20}, 1), plate, {{60, 89}, {160, 99}, plate.Rgba}},
         {square({70, 86}, 1), plate, {{60, 89}, {160, 99}, plate.Rgba}},
         {}},
        // What it covers there lies across no whole side.
        {"a move out past its corner",
         {square({70, 20}, 1), plate},
         {square({155, 85}, 1), plate},
         {{155, 85, 165, 95}}},
        {"something gone from over it", {plate, square({70, 20}, 1)}, {plate}, {{70, 20, 80, 30}}},
        {"a colour under one too small to be worth a look",
         {square({70, 20}, 1), small},
         {square({70, 20}, 2), small},
         {{70, 20, 80, 30}}},
        {"a move of the plate itself",
         {square({70, 20}, 1), plate},
         {square({70, 20}, 1), {{62, 10}, {162, 90}, plate.Rgba}},
         {{60, 10, 162, 90}}},
    };
    Damage damage;
    for (const Case& c : cases) {
        const DrawList before = listOf(c.before);
        const DrawList now = listOf(c.now);
        const DrawList* was[] = {&before};
        const DrawList* is[] = {&now};
        const auto areas = damage.Between(was, is, {200, 100}, [](const Texture&) { return Damage::Rewrite{}; });
        EXPECT_EQ(std::vector(areas.begin(), areas.end()), c.areas) << c.what;
    }
}

// Each change looks only at the plates near it: among many, it is still hidden by the one over it, whichever that is,
// and cut by the one whose edge it crosses.
TEST(DamageTest, AmongManyPlatesEachChangeIsHiddenOrCutByTheOnesOverIt) {
    // Eighty plates of 40 pixels, ten to a row, over a square of 10 that comes first.
    const auto plateAt = [](int k) {
        return Vec2{static_cast<float>(100 * (k % 10) + 20), static_cast<float>(80 * (k / 10) + 20)};
    };
    const auto listOf = [&](Vec2 square) {
        DrawList list;
        list.Reset({1200, 700});
        list.Use(nullptr);
        AddQuad(list, square, square + Vec2{10, 10}, {1, 0, 0, 255});
        for (int k = 0; k < 80; ++k) AddQuad(list, plateAt(k), plateAt(k) + Vec2{40, 40}, {0, 0, 200, 255});
        return list;
    };
    const auto under = [&](int k) { return plateAt(k) + Vec2{15, 15}; };
    const struct {
        const char* What;
        Vec2 Before;
        Vec2 Now;
        std::vector<PixelBox> Areas;
    } cases[] = {
        {"from under one of the first plates to under one of the last", under(2), under(75), {}},
        {"from under a plate into the open", under(70), {1150, 650}, {{1150, 650, 1160, 660}}},
        {"out past the edge of a late plate", under(77), plateAt(77) + Vec2{35, 15}, {{760, 595, 765, 605}}},
    };
    Damage damage;
    for (const auto& c : cases) {
        const DrawList before = listOf(c.Before);
        const DrawList now = listOf(c.Now);
        const DrawList* was[] = {&before};
        const DrawList* is[] = {&now};
        const auto areas = damage.Between(was, is, {1200, 700}, [](const Texture&) { return Damage::Rewrite{}; });
        EXPECT_EQ(Sorted(areas), c.Areas) << c.What;
    }
}

// A plate that reads only opaque texels of its texture hides what changes under it, found again in every frame from
// the very texture that it reads, with the opaque blocks that it has then.
TEST(DamageTest, APlateOfOpaqueTexelsHidesChangesUnderItWhileItsTextureIsOpaqueThere) {
    const auto opaque = std::make_shared<Texture>(64, 64);
    opaque->OpaqueBlocks.push_back({0, 0, 64, 64});
    // Opaque at first only in a corner that the plate does not read.
    const auto later = std::make_shared<Texture>(64, 64);
    later->OpaqueBlocks.push_back({0, 0, 4, 4});
    const auto listOf = [](Vec2 square, const std::shared_ptr<Texture>& texture) {
        DrawList list;
        list.Reset({200, 100});
        list.Use(nullptr);
        AddSquare(list, square, {1, 0, 0, 255});
        list.Use(texture);
        const std::array<std::uint8_t, 4> white{255, 255, 255, 255};
        const Vertex plate[] = {{.Position = {60, 10}, .Uv = {0.125f, 0.125f}, .Rgba = white},
                                {.Position = {160, 10}, .Uv = {0.875f, 0.125f}, .Rgba = white},
                                {.Position = {160, 90}, .Uv = {0.875f, 0.875f}, .Rgba = white},
                                {.Position = {60, 90}, .Uv = {0.125f, 0.875f}, .Rgba = white}};
        list.Add(plate);
        return list;
    };
    const std::vector<PixelBox> both{{70, 20, 80, 30}, {90, 40, 100, 50}};
    const struct {
        const char* What;
        std::shared_ptr<Texture> Read;
        bool GainsBlock;
        std::vector<PixelBox> Areas;
    } cases[] = {
        {"a texture opaque there", opaque, false, {}},
        {"the same again", opaque, false, {}},
        {"the same plate of a texture not opaque there", later, false, both},
        {"that texture once it has them", later, true, {}},
    };
    Damage damage;
    for (const auto& c : cases) {
        if (c.GainsBlock) c.Read->OpaqueBlocks.push_back({0, 0, 64, 64});
        const DrawList before = listOf({70, 20}, c.Read);
        const DrawList now = listOf({90, 40}, c.Read);
        const DrawList* was[] = {&before};
        const DrawList* is[] = {&now};
        const auto areas = damage.Between(was, is, {200, 100}, [](const Texture&) { return Damage::Rewrite{}; });
        EXPECT_EQ(Sorted(areas), c.Areas) << c.What;
    }
}

TEST(DamageTest, BoxesCloseTogetherAreJoinedWhileTheirUnionAddsFewPixels) {
    struct Case {
        const char* what;
        std::vector<PixelBox> boxes;
        std::vector<PixelBox> joined;
    };
    const Case cases[] = {
        {"none", {}, {}},
        {"one", {{0, 0, 10, 10}}, {{0, 0, 10, 10}}},
        {"side by side", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}},
        // The row joins gap by gap, 20 pixels each; the square under it would add 580.
        {"a row, then one below",
         {{24, 0, 34, 10}, {0, 0, 10, 10}, {12, 0, 22, 10}, {0, 20, 10, 30}},
         {{0, 0, 34, 10}, {0, 20, 10, 30}}},
        {"far apart", {{0, 0, 10, 10}, {100, 100, 110, 110}}, {{0, 0, 10, 10}, {100, 100, 110, 110}}},
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 15, 15}, {40, 40, 50, 50}}, {{0, 0, 15, 15}, {40, 40, 50, 50}}},
    };
    for (const Case& c : cases) {
        std::vector<PixelBox> boxes = c.boxes;
        JoinClose(boxes, 100);
        EXPECT_EQ(Sorted(boxes), Sorted(c.joined)) << c.what;
    }
}

// A picture whose texels fall one to a pixel, each on its pixel, draws as it would unfiltered; one off by half a pixel
// still blends its texels.
TEST_F(DrawingTest, APictureOnItsPixelsDrawsAsItWouldUnfiltered) {
    Window& window = Engine::Current().AddService<Window>(WindowOptions{.Offscreen = true});
    Drawer& drawer = window.GetDrawer();
    const auto texture = std::make_shared<Texture>(64, 64);
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 64 * 64; ++i) {
        const std::array<std::uint8_t, 4> texel{static_cast<std::uint8_t>(i * 37 % 256),
                                                static_cast<std::uint8_t>(i * 11 % 256), 90, 255};
        pixels.insert(pixels.end(), texel.begin(), texel.end());
    }
    texture->Write({.Width = 64, .Height = 64, .Pixels = pixels});
    const auto draw = [&](Vec2 at, bool filtered) {
        DrawList list;
        list.Reset({128, 128});
        list.Use(texture, true, filtered);
        const std::array<std::uint8_t, 4> white{255, 255, 255, 255};
        const std::array<Vertex, 4> corners{{{at, {0, 1}, white},
                                             {at + Vec2{64, 0}, {1, 1}, white},
                                             {at + Vec2{64, 64}, {1, 0}, white},
                                             {at + Vec2{0, 64}, {0, 0}, white}}};
        list.Add(corners);
        const auto target = std::make_shared<Texture>(128, 128, Texture::Use::Target);
        drawer.Draw(list, target, Color::Black());
        return drawer.Read(target)->Pixels;
    };
    EXPECT_TRUE(draw({32, 32}, true) == draw({32, 32}, false));
    EXPECT_FALSE(draw({32.5f, 32.5f}, true) == draw({32.5f, 32.5f}, false));
}

// A picture whose texels are all opaque, in opaque colour, replaces what lies under it, and one over the whole target
// leaves no background to clear. Where it leaves a strip, or shows texels written clear later, or is drawn see-through,
// what lies under it shows.
TEST_F(DrawingTest, AnOpaquePictureReplacesWhatLiesUnderItAndOnlyThat) {
    Window& window = Engine::Current().AddService<Window>(WindowOptions{.Offscreen = true});
    Drawer& drawer = window.GetDrawer();
    const auto texture = std::make_shared<Texture>(16, 16);
    const auto write = [&](int height, std::array<std::uint8_t, 4> texel) {
        std::vector<std::uint8_t> pixels;
        for (int i = 0; i < 16 * height; ++i) pixels.insert(pixels.end(), texel.begin(), texel.end());
        texture->Write({.Width = 16, .Height = height, .Pixels = pixels});
    };
    write(16, {200, 40, 40, 255});
    const auto target = std::make_shared<Texture>(64, 64, Texture::Use::Target);
    // Over a target left green, with a blue background.
    const auto draw = [&](float left, float alpha) {
        drawer.Draw(DrawList{}, target, Color{0, 1, 0, 1});
        DrawList list;
        list.Reset({64, 64});
        list.Use(texture);
        const auto rgba = Premultiplied(Color{1, 1, 1, alpha});
        const std::array<Vertex, 4> corners{{{{left, -8}, {0, 1}, rgba},
                                             {{72, -8}, {1, 1}, rgba},
                                             {{72, 72}, {1, 0}, rgba},
                                             {{left, 72}, {0, 0}, rgba}}};
        list.Add(corners);
        drawer.Draw(list, target, Color{0, 0, 1, 1});
        return drawer.Read(target);
    };
    const struct {
        const char* What;
        float Left;
        float Alpha;
        Pixels Shown;
    } cases[] = {
        {"over all of it", -8, 1, {{{1, 1}, "c82828"}, {{62, 62}, "c82828"}}},
        {"leaving a strip", 4, 1, {{{1, 1}, "0000ff"}, {{1, 62}, "0000ff"}, {{62, 62}, "c82828"}}},
        {"see-through", -8, 0.5f, {{{1, 1}, "641493"}, {{62, 62}, "641493"}}},
    };
    for (const auto& drawn : cases) {
        const auto frame = draw(drawn.Left, drawn.Alpha);
        for (const auto& [point, color] : drawn.Shown) {
            EXPECT_EQ(test::PixelAt(*frame, point), color) << drawn.What << " at " << point.X << ", " << point.Y;
        }
    }
    // The top half written clear: the picture shows the background there, and red below.
    write(8, {0, 0, 0, 0});
    const auto frame = draw(-8, 1);
    EXPECT_EQ(test::PixelAt(*frame, {32, 2}), "c82828");
    EXPECT_EQ(test::PixelAt(*frame, {32, 61}), "0000ff");
}

// A plate drawn from a picture, as the plates over the fighters' heads are, hides what moves under it where its texels
// are opaque: the changes that peek out of it are drawn, and what it hides is not, whatever the picture's size. Where
// it cuts a corner, or is see-through, what lies under it shows, and is drawn as it changes.
TEST_F(DrawingTest, WhatMovesUnderAPicturedPlateIsDrawnOnlyWhereItShows) {
    Window& window = Engine::Current().AddService<Window>(WindowOptions{.Offscreen = true});
    Drawer& drawer = window.GetDrawer();
    // A dark plate of 80 by 12 texels, its top left corner cut off clear.
    const auto plate = std::make_shared<Picture>();
    plate->Width = 80;
    plate->Height = 12;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 80; ++x) {
            const bool cut = x + y < 5;
            for (const std::uint8_t channel : {20, 18, 31, 255}) plate->Pixels.push_back(cut ? 0 : channel);
        }
    }
    struct Case {
        const char* What;
        Vec2 Size;
        std::uint8_t Alpha;
        /// The head's lower left corner before and now, a 10-pixel square of changing colour.
        Vec2 Before;
        Vec2 Now;
        /// How many pixels the areas found may hold at the most.
        std::int64_t Most;
    };
    const Case cases[] = {
        {"a move under it", {80, 12}, 255, {80, 51}, {85, 51}, 0},
        {"a move out from under its bottom", {80, 12}, 255, {80, 51}, {80, 45}, 10 * 6},
        {"a move under it drawn larger", {160, 24}, 255, {90, 55}, {120, 52}, 0},
        {"a move under its cut corner", {80, 12}, 255, {71, 51}, {72, 51}, 5 * 10},
        {"a move under it see-through", {80, 12}, 200, {80, 51}, {85, 51}, 15 * 10},
    };
    const Color background{0.1f, 0.2f, 0.3f, 1};
    for (const Case& c : cases) {
        Atlas atlas;
        const Sprite& sprite = atlas.Get(AssetRef<Picture>(plate), c.Size);
        const auto frame = [&](Vec2 head, std::uint8_t red) {
            DrawList list;
            list.Reset({256, 256});
            list.Use(sprite.Page);
            AddSquare(list, head, {red, 90, 40, 255});
            const Vec2 low{70, 50};
            const Vec2 high = low + c.Size;
            const std::array<std::uint8_t, 4> tint{c.Alpha, c.Alpha, c.Alpha, c.Alpha};
            const Rect& uv = sprite.Uv;
            const Vertex corners[] = {{low, uv.Min, tint},
                                      {{high.X, low.Y}, {uv.Max.X, uv.Min.Y}, tint},
                                      {high, uv.Max, tint},
                                      {{low.X, high.Y}, {uv.Min.X, uv.Max.Y}, tint}};
            list.Add(corners);
            return list;
        };
        DrawList before = frame(c.Before, 200);
        DrawList now = frame(c.Now, 120);
        // The head is plain colour on the plate's page, so both lie in one batch as they would in the world's list.
        ASSERT_EQ(now.Batches().size(), 1u) << c.What;
        const DrawList* was[] = {&before};
        const DrawList* is[] = {&now};
        Damage damage;
        const auto found = damage.Between(was, is, {256, 256}, [](const Texture&) { return Damage::Rewrite{}; });
        const std::vector<PixelBox> areas(found.begin(), found.end());
        std::int64_t pixels = 0;
        for (const PixelBox& area : areas) pixels += area.Area();
        EXPECT_LE(pixels, c.Most) << c.What;

        const auto target = std::make_shared<Texture>(256, 256, Texture::Use::Target);
        drawer.Draw(now, target, background);
        const auto whole = drawer.Read(target);
        drawer.Draw(before, target, background);
        // No areas would draw it whole.
        if (!areas.empty()) drawer.Draw(now, target, background, areas);
        const auto changed = drawer.Read(target);
        EXPECT_EQ(PixelsChangedWithin(*whole, *changed, {}, c.What), 0) << c.What;
    }
}

// Between the first change and the last, triangles may have come or gone before others that changed, or in the midst
// of them, or elsewhere as many as came; what lies between keeps its pixels, and each change is still found.
TEST(DamageTest, ChangesAreFoundWhereverTrianglesCameOrWentBeforeThem) {
    // Squares of 10 pixels in the order drawn, by their lower left corners and their red.
    using Squares = std::vector<std::pair<Vec2, std::uint8_t>>;
    const auto listOf = [](const Squares& squares) {
        DrawList list;
        list.Reset({800, 100});
        for (const auto& [at, red] : squares) {
            const std::array<std::uint8_t, 4> color{red, 0, 0, 255};
            AddSquare(list, at, color);
        }
        return list;
    };
    // A row of forty, twenty pixels apart, and squares above it, where none was.
    Squares row;
    for (int i = 0; i < 40; ++i) row.push_back({{20.0f * i, 10}, 1});
    const auto above = [](int i) { return std::pair{Vec2{20.0f * i + 5, 50}, std::uint8_t{2}}; };
    const auto boxOf = [](int i) { return PixelBox{20 * i, 10, 20 * i + 10, 20}; };
    const auto aboveBox = [](int i) { return PixelBox{20 * i + 5, 50, 20 * i + 15, 60}; };
    const auto edited = [&](const std::function<void(Squares&)>& edit) {
        Squares squares = row;
        edit(squares);
        return squares;
    };
    struct Case {
        const char* what;
        Squares now;
        std::vector<PixelBox> areas;
    };
    const Case cases[] = {
        {"one came, one changed later",
         edited([&](Squares& s) {
             s[30].second = 7;
             s.insert(s.begin() + 10, above(0));
         }),
         {aboveBox(0), boxOf(30)}},
        {"one went, one changed later",
         edited([&](Squares& s) {
             s[30].second = 7;
             s.erase(s.begin() + 10);
         }),
         {boxOf(10), boxOf(30)}},
        {"one went and another came far on",
         edited([&](Squares& s) {
             s.insert(s.begin() + 35, above(3));
             s.erase(s.begin() + 5);
         }),
         {boxOf(5), aboveBox(3)}},
        {"a few came amid changes",
         edited([&](Squares& s) {
             for (int i = 10; i < 20; ++i) s[i].second = 7;
             s[38].second = 7;
             for (int i = 0; i < 5; ++i) s.insert(s.begin() + 15 + i, above(30 + i));
         }),
         {boxOf(10), boxOf(11), boxOf(12), boxOf(13), boxOf(14), boxOf(15), boxOf(16), boxOf(17), boxOf(18), boxOf(19),
          aboveBox(30), aboveBox(31), aboveBox(32), aboveBox(33), aboveBox(34), boxOf(38)}},
        {"the row moved on by one",
         edited([&](Squares& s) {
             s.erase(s.begin());
             s.push_back({{800 - 10, 10}, 1});
         }),
         {boxOf(0), {790, 10, 800, 20}}},
    };
    Damage damage;
    for (const Case& c : cases) {
        const DrawList before = listOf(row);
        const DrawList now = listOf(c.now);
        const DrawList* was[] = {&before};
        const DrawList* is[] = {&now};
        const auto areas = damage.Between(was, is, {800, 100}, [](const Texture&) { return Damage::Rewrite{}; });
        EXPECT_EQ(Sorted(areas), Sorted(c.areas)) << c.what;
    }
}

// A screen draws the world's list and then the canvases' list; where both change, the canvases' first triangles are
// often as they were, and are compared as bytes rather than one by one. A triangle that moves from the world's list to
// past those now lies over them, and marks where it lies.
TEST(DamageTest, ListsAlikeAtTheirStartsMarkOnlyWhatChangedAfterThem) {
    // Squares of 10 pixels in the order drawn, by their lower left corners and their red.
    using Squares = std::vector<std::pair<Vec2, std::uint8_t>>;
    const auto fill = [](DrawList& list, const Squares& squares) {
        list.Reset({200, 100});
        for (const auto& [at, red] : squares) AddSquare(list, at, {red, 0, 0, 255});
    };
    const auto boxOf = [](const std::pair<Vec2, std::uint8_t>& square) {
        const auto [x, y] = square.first;
        return PixelBox{static_cast<int>(x), static_cast<int>(y), static_cast<int>(x) + 10, static_cast<int>(y) + 10};
    };
    const std::pair<Vec2, std::uint8_t> a{{0, 0}, 1};
    const std::pair<Vec2, std::uint8_t> moved{{0, 20}, 1};
    const std::pair<Vec2, std::uint8_t> first{{50, 50}, 2};
    const std::pair<Vec2, std::uint8_t> second{{70, 50}, 3};
    const std::pair<Vec2, std::uint8_t> last{{100, 50}, 4};
    const std::pair<Vec2, std::uint8_t> changed{{100, 50}, 5};
    // Over a corner of the canvases' first square.
    const std::pair<Vec2, std::uint8_t> over{{55, 55}, 6};
    struct Case {
        const char* what;
        Squares worldBefore, canvasesBefore, worldNow, canvasesNow;
        std::vector<PixelBox> areas;
    };
    const Case cases[] = {
        {"both change, the canvases past their first squares",
         {a},
         {first, second, last},
         {moved},
         {first, second, changed},
         {boxOf(a), boxOf(moved), boxOf(last)}},
        {"a square goes from the world to over the canvases' first",
         {a, over},
         {first, last},
         {a},
         {first, over, last},
         {boxOf(over)}},
        {"a square goes from the canvases to the world, under their first",
         {a},
         {first, over, last},
         {a, over},
         {first, last},
         {boxOf(over)}},
    };
    for (const Case& c : cases) {
        DrawList lists[4];
        fill(lists[0], c.worldBefore);
        fill(lists[1], c.canvasesBefore);
        fill(lists[2], c.worldNow);
        fill(lists[3], c.canvasesNow);
        const DrawList* was[] = {&lists[0], &lists[1]};
        const DrawList* is[] = {&lists[2], &lists[3]};
        Damage damage;
        const auto areas = damage.Between(was, is, {200, 100}, [](const Texture&) { return Damage::Rewrite{}; });
        EXPECT_EQ(Sorted(areas), Sorted(c.areas)) << c.what;
    }
}

// As the window's lists take turns, the list of now at one call is the list before at the next, unless it was made
// anew in between; what it holds then is what counts.
TEST(DamageTest, ListsThatTakeTurnsAreComparedAsTheyAreNow) {
    // Squares of 10 pixels by their lower left corners, in the order drawn.
    const auto fill = [](DrawList& list, std::initializer_list<Vec2> squares) {
        list.Reset({200, 100});
        const std::array<std::uint8_t, 4> red{255, 0, 0, 255};
        for (const Vec2 at : squares) {
            AddSquare(list, at, red);
        }
    };
    DrawList first;
    DrawList second;
    const DrawList* one[] = {&first};
    const DrawList* two[] = {&second};
    Damage damage;
    const auto between = [&](std::span<const DrawList* const> before, std::span<const DrawList* const> now) {
        const auto areas = damage.Between(before, now, {200, 100}, [](const Texture&) { return Damage::Rewrite{}; });
        return Sorted(areas);
    };
    // Where each of the end squares was and is.
    const std::vector<PixelBox> ends{{0, 0, 10, 10}, {0, 20, 10, 30}, {190, 60, 200, 70}, {190, 80, 200, 90}};
    fill(first, {{0, 0}, {150, 80}, {190, 60}});
    fill(second, {{0, 20}, {150, 80}, {190, 80}});
    EXPECT_EQ(between(two, one), ends);
    // Both made anew, the middle square elsewhere in both.
    fill(first, {{0, 0}, {100, 50}, {190, 60}});
    fill(second, {{0, 20}, {100, 50}, {190, 80}});
    EXPECT_EQ(between(one, two), ends);
    // The list of now last time, as it was, against one whose last square moved on.
    fill(first, {{0, 20}, {100, 50}, {190, 40}});
    EXPECT_EQ(between(two, one), (std::vector<PixelBox>{{190, 40, 200, 50}, {190, 80, 200, 90}}));
    // The list of now last time, made anew with a square more after the same start, as the list before.
    fill(first, {{0, 20}, {100, 50}, {190, 40}, {150, 10}});
    EXPECT_EQ(between(one, two), (std::vector<PixelBox>{{150, 10, 160, 20}, {190, 40, 200, 50}, {190, 80, 200, 90}}));
    // The list of now last time, grown since by squares in batches of their own, as the list before: the squares
    // that it gained count among what went.
    std::vector<PixelBox> gained;
    for (int k = 0; k < 8; ++k) {
        const Vec2 at{20.0f * static_cast<float>(k), 70};
        second.Use(nullptr, k % 2 == 0);
        AddSquare(second, at, {0, 0, 255, 255});
        gained.push_back({static_cast<int>(at.X), 70, static_cast<int>(at.X) + 10, 80});
    }
    gained.insert(gained.end(), {{150, 10, 160, 20}, {190, 40, 200, 50}, {190, 80, 200, 90}});
    EXPECT_EQ(between(two, one), Sorted(gained));
}

// Texels written into a texture change the pixels of a triangle that shows them, and no others: where they land
// follows from the triangle's corners, whichever way it turns the texture.
TEST(DamageTest, WrittenTexelsMarkWhereTheTrianglesThatShowThemPutThem) {
    const auto texture = std::make_shared<Texture>(100, 100, Texture::Use::Target);
    // A square of 200 pixels from (200, 100) that shows the texture: its corners' coordinates, counterclockwise from
    // the lower left.
    using Corners = std::array<Vec2, 4>;
    const Corners upright{{{0, 1}, {1, 1}, {1, 0}, {0, 0}}};
    const Corners upsideDown{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    const Corners oneTexel{{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}}};
    const Corners leftHalf{{{0, 1}, {0.5f, 1}, {0.5f, 0}, {0, 0}}};
    const auto listOf = [&](const Corners& uv) {
        DrawList list;
        list.Reset({600, 400});
        list.Use(texture);
        const std::array<std::uint8_t, 4> white{255, 255, 255, 255};
        const Vec2 at[] = {{200, 100}, {400, 100}, {400, 300}, {200, 300}};
        const Vertex quad[] = {
            {at[0], uv[0], white}, {at[1], uv[1], white}, {at[2], uv[2], white}, {at[3], uv[3], white}};
        list.Add(quad);
        return list;
    };
    using enum Damage::Rewrite::Kind;
    // The texels of the texture's top left corner, ten on a side, from its lower left as a list into it counts them.
    const PixelBox corner[] = {{0, 90, 10, 100}};
    const PixelBox middle[] = {{40, 40, 60, 60}};
    struct Case {
        const char* what;
        Corners uv;
        Damage::Rewrite written;
        std::vector<PixelBox> areas;
    };
    const Case cases[] = {
        // Two pixels a texel, and a texel more around them for filtering, within the square.
        {"upright", upright, {Areas, corner}, {{200, 277, 223, 300}}},
        {"upside down", upsideDown, {Areas, corner}, {{200, 100, 223, 123}}},
        {"in the middle", upright, {Areas, middle}, {{277, 177, 323, 223}}},
        {"stretched", leftHalf, {Areas, middle}, {{355, 177, 400, 223}}},
        {"one texel shown everywhere", oneTexel, {Areas, middle}, {{200, 100, 400, 300}}},
        {"one texel away from those written", oneTexel, {Areas, corner}, {}},
        {"anywhere", upright, {Anywhere}, {{200, 100, 400, 300}}},
        {"nothing", upright, {None}, {}},
    };
    Damage damage;
    for (const Case& c : cases) {
        const DrawList list = listOf(c.uv);
        const DrawList* lists[] = {&list};
        const auto areas = damage.Between(lists, lists, {600, 400}, [&](const Texture&) { return c.written; });
        EXPECT_EQ(std::vector(areas.begin(), areas.end()), c.areas) << c.what;
    }
}

TEST_F(DrawingTest, TheAtlasDoesNotGrowWithTime) {
    Show("/Icon: {Box: {size: 400}, Image: {}}");
    const auto picture = PictureOf({"r"}, 400);
    for (int frame = 0; frame < 90; ++frame) {
        Get<Image>("Icon").Picture = std::make_shared<Picture>(*picture);
        EXPECT_EQ(Draw().Batches().size(), 1u);
        ASSERT_LE(Sprites.PageCount(), 2u);
    }
}

// With reductions kept for the process, each atlas is served the very pixels that reducing the picture afresh gives,
// at each size, whether the picture is packed or has a texture of its own.
TEST_F(DrawingTest, PicturesKeptReducedAreTheSameAsReducedAfresh) {
    const auto written = [](const Sprite& sprite) { return sprite.Page->Patches().back(); };
    const auto large = PictureOf({"rg", "bw"}, 300);
    const auto small = PictureOf({"rgb", "wbr"}, 50);
    const std::pair<std::shared_ptr<Picture>, Vec2> shown[] = {
        {large, {500, 500}}, {large, {500, 490}}, {small, {100, 60}}, {small, {100, 41}}};
    std::vector<std::vector<std::uint8_t>> afresh;
    for (const auto& [picture, size] : shown) {
        Atlas atlas;
        afresh.push_back(written(atlas.Get(picture, size)).Pixels);
    }
    Atlas::KeepReductions(true);
    for (int round = 0; round < 2; ++round) {
        Atlas atlas;
        for (std::size_t i = 0; i < std::size(shown); ++i) {
            const Texture::Patch patch = written(atlas.Get(shown[i].first, shown[i].second));
            EXPECT_EQ(patch.Pixels, afresh[i]) << "round " << round << ", picture " << i;
        }
    }
    Atlas::KeepReductions(false);
}

// A large picture that grows or shrinks frame by frame is reduced to each new size into a texture of its own; the
// sizes that are no longer shown go, so that only the one shown holds memory.
TEST_F(DrawingTest, ALargePictureScaledFrameByFrameHoldsOnlyTheTextureItShows) {
    Atlas atlas;
    const auto picture = PictureOf({"rg", "bw"}, 300);
    std::vector<std::weak_ptr<Texture>> textures;
    for (int frame = 0; frame < 20; ++frame) {
        atlas.BeginFrame();
        const float side = 590.0f - static_cast<float>(frame) * 5;
        const Sprite& shown = atlas.Get(picture, {side, side});
        ASSERT_TRUE(shown.IsAlone);
        textures.push_back(shown.Page);
        // The same picture at another size in the same frame holds as well.
        EXPECT_EQ(atlas.Get(picture, {500, 500}).Size, (Vec2{500, 500}));
        EXPECT_FALSE(textures.back().expired()) << "frame " << frame;
    }
    EXPECT_EQ(std::ranges::count_if(textures, [](const auto& texture) { return !texture.expired(); }), 1);
}

TEST_F(DrawingTest, AStillFrameIsShownOnceAndEveryChangeIsShown) {
    Game.Mount({{"assets/city.png", PictureOf({"rgb"}, 4)->Encode()}});
    const auto texture = std::make_shared<Texture>(100, 100, Texture::Use::Target);
    Show("/Top: {Box: {alongTop: 50}, Plate: ff0000}").GetComponent<Canvas>()->Target = texture;
    Show(R"(
/Caption: {Box: {bottomLeft: [0, 0, 400, 60]}, Label: Still}
/Card: {Box: {bottomLeft: [500, 100, 100, 100]}, Plate: 00ff00}
/View: {Box: {bottomLeft: [0, 200, 100, 100]}, Image: {}}
/Video: {Box: {bottomLeft: [200, 200, 100, 100]}, Image: {}}
)");
    Get<Image>("View").Texture = texture;
    const auto video = std::make_shared<Texture>(4, 4);
    Get<Image>("Video").Texture = video;
    Window& window = Engine::Current().AddService<Window>(WindowOptions{.Offscreen = true});

    const auto frame = [&] {
        Ui.Step();
        return window.Present();
    };
    EXPECT_TRUE(frame());
    EXPECT_FALSE(frame());
    EXPECT_FALSE(frame());
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a text", [&] { Get<Label>("Caption").Text = "Moving"; }},
        {"a place", [&] { Box::Of(Ui.Find("Card")).Position = {510, 100}; }},
        {"a colour", [&] { Get<Plate>("Card").Color = Color::White(); }},
        {"a canvas that draws into a render texture", [&] { Get<Plate>("Top").Color = Color::Black(); }},
        {"pixels written into a texture", [&] { video->Write({.Width = 1, .Height = 1, .Pixels = {1, 2, 3, 255}}); }},
        {"a frame marked dirty", [&] { window.MarkFrameDirty(); }},
        {"a capture", [&] { Ui.Capture(); }},
        {"a new size", [&] { Ui.Resize(800, 500); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        EXPECT_TRUE(frame()) << what;
        EXPECT_FALSE(frame()) << "after " << what;
    }
    EXPECT_EQ(window.FramesShown(), 1 + std::ssize(changes));
}

// While nothing that the canvases draw changes, the list of the frame before is given again; each change of what they
// draw gives the list that drawing them anew would.
TEST_F(DrawingTest, AListKeptWhileNothingChangesFollowsEveryChange) {
    Game.Mount(
        {{"assets/city.png", PictureOf({"rgb"}, 4)->Encode()}, {"assets/sea.png", PictureOf({"bw"}, 4)->Encode()}});
    Node& root = Show(R"(
/Caption: {Box: {bottomLeft: [0, 0, 400, 60]}, Label: Still}
/Card: {Box: {bottomLeft: [500, 100, 100, 100]}, Plate: 00ff00, /Inner: {Box: {fill: 10}, Plate: {radius: 20}}}
/Veil: {Box: {bottomLeft: [0, 200, 100, 100]}, OpacityGroup: 1, /City: {Image: {picture: city}}}
/Later: {active: false, Box: {bottomLeft: [300, 300, 50, 50]}, Plate: ff00ff}
)");
    DrawList list;
    // Whether the canvases give the list that drawing them anew gives, and the list's serial.
    const auto frame = [&] {
        Ui.Step();
        const bool same = DrawsAsAnew(list);
        return std::pair{same, list.Serial()};
    };
    const auto settle = [&] {
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(frame().first);
        // Still frames give the same list again.
        const auto [same, serial] = frame();
        EXPECT_TRUE(same);
        EXPECT_EQ(frame().second, serial);
    };
    settle();
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a text", [&] { Get<Label>("Caption").Text = "Moving"; }},
        {"a colour", [&] { Get<Plate>("Card").Color = Color::White(); }},
        {"a corner", [&] { Get<Plate>("Card/Inner").CutTopLeft = 10; }},
        {"a place", [&] { Box::Of(Ui.Find("Card")).Position = {510, 90}; }},
        {"a turn", [&] { Ui.Find("Card/Inner").SetLocalRotation(Quat::AngleAxis(0.3f, Vec3::Forward())); }},
        {"a fade", [&] { Get<OpacityGroup>("Veil").Alpha = 0.5f; }},
        {"a picture", [&] { Get<Image>("Veil/City").Picture = Assets::Current().Load<Picture>("sea"); }},
        {"an element shown", [&] { Dereference(root.FindChild("Later")).SetActive(true); }},
        {"an element switched off", [&] { Get<Plate>("Later").SetEnabled(false); }},
        {"an order", [&] { Ui.Find("Card").SetAsLastSibling(); }},
        {"a new size", [&] { Ui.Resize(800, 500); }},
    };
    for (const auto& [what, change] : changes) {
        const std::uint64_t before = list.Serial();
        change();
        const auto [same, serial] = frame();
        EXPECT_TRUE(same) << what;
        EXPECT_NE(serial, before) << what;
        settle();
    }
}

// While one element moves in every frame, the rest of its canvas adds again what it drew before, and the list is the
// one that drawing it all anew gives, through every change around the moving one.
TEST_F(DrawingTest, AnElementThatMovesInEveryFrameDrawsOnlyItselfAnew) {
    Assets::Current().Registry.Add<CountedPlate>();
    Game.Mount(
        {{"assets/city.png", PictureOf({"rgb"}, 4)->Encode()}, {"assets/sea.png", PictureOf({"bw"}, 4)->Encode()}});
    Node& root = Show(R"(
/Bob: {Box: {bottomLeft: [20, 380, 60, 60]}, Plate: ffff00, /Tip: {Box: {fill: 10}, Plate: {color: ff0000, radius: 8}}}
/Caption: {Box: {bottomLeft: [0, 0, 400, 60]}, Label: Still}
/Card: {Box: {bottomLeft: [500, 100, 100, 100]}, CountedPlate: 00ff00, /Inner: {Box: {fill: 10}, Plate: {radius: 20}}}
/Veil: {Box: {bottomLeft: [0, 200, 100, 100]}, OpacityGroup: 1, /City: {Image: {picture: city}}}
/Framed: {Box: {bottomLeft: [650, 250, 100, 100]}, Clip: 0, /Wide: {Box: {fill: -30}, Plate: {color: ff00ff, cut: 30}}}
/Masked:
  Box: {bottomLeft: [800, 50, 100, 100]}
  Plate: {radius: 50}
  Mask:
  /Wide: {Box: {fill: -50}, Plate: 0000ff}
/Panel: {Box: {bottomLeft: [150, 150, 300, 200]}, Plate: 404040, /Spot: {Box: {size: 20}, Plate: white}}
/Later: {active: false, Box: {bottomLeft: [300, 300, 50, 50]}, Plate: ff00ff}
)");
    DrawList list;
    int frames = 0;
    // Whether the canvases give the list that drawing them anew gives, with the moving one a pixel further on.
    const auto frame = [&](bool compare = true) {
        Box::Of(Ui.Find("Bob")).Position = {20, 380 + static_cast<float>(++frames % 8)};
        Ui.Step();
        if (compare) return DrawsAsAnew(list);
        Sprites.BeginFrame();
        UiSystem::Current().Draw(list, Sprites);
        return true;
    };
    int& drawn = Get<CountedPlate>("Card").Drawn;
    const auto settle = [&](const char* what) {
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(frame()) << what;
        // What keeps still is not drawn again.
        const int before = drawn;
        for (int i = 0; i < 3; ++i) frame(false);
        EXPECT_EQ(drawn, before) << what;
        EXPECT_TRUE(frame()) << what;
    };
    settle("at first");
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a text", [&] { Get<Label>("Caption").Text = "Moving"; }},
        {"a colour", [&] { Get<CountedPlate>("Card").Color = Color::White(); }},
        {"a corner", [&] { Get<Plate>("Card/Inner").CutTopLeft = 10; }},
        {"a place", [&] { Box::Of(Ui.Find("Card")).Position = {510, 90}; }},
        {"a turn", [&] { Ui.Find("Card/Inner").SetLocalRotation(Quat::AngleAxis(0.3f, Vec3::Forward())); }},
        {"a fade", [&] { Get<OpacityGroup>("Veil").Alpha = 0.5f; }},
        {"a picture", [&] { Get<Image>("Veil/City").Picture = Assets::Current().Load<Picture>("sea"); }},
        {"a clip's padding", [&] { Get<Clip>("Framed").Padding = {10, 10, 10, 10}; }},
        {"a masked child", [&] { Box::Of(Ui.Find("Masked/Wide")).Position = {30, -20}; }},
        {"a large plate that turns clear", [&] { Get<Plate>("Panel").Color = Color::White().WithAlpha(0.5f); }},
        {"a plate that covers all before it", [&] { Box::Of(Ui.Find("Panel")).Fill(); }},
        {"a plate that turns opaque", [&] { Get<Plate>("Panel").Color = Color::Black(); }},
        {"an element shown", [&] { Dereference(root.FindChild("Later")).SetActive(true); }},
        {"an element switched off", [&] { Get<Plate>("Later").SetEnabled(false); }},
        {"an order", [&] { Ui.Find("Card").SetAsLastSibling(); }},
        {"a new size", [&] { Ui.Resize(800, 500); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        EXPECT_TRUE(frame()) << what;
        settle(what);
    }
}

// While something moves in every frame, the canvases are drawn by their pieces without first reading all that they
// read, and a canvas of its own order beside it adds what it drew before at once while none of its nodes changes. A
// change in that still canvas, made in any frame however soon or late after it was last drawn, is drawn in that frame;
// and once nothing moves, the list is kept again.
TEST_F(DrawingTest, AStillCanvasBesideAMovingOneFollowsEveryChangeInIt) {
    Game.Mount({{"assets/city.png", PictureOf({"rgb"}, 4)->Encode()}});
    Show(R"(
Canvas: {sortingOrder: 1}
/Bob: {Box: {bottomLeft: [20, 380, 60, 60]}, Plate: ffff00}
)");
    Show(R"(
Canvas: {sortingOrder: 2}
/Caption: {Box: {bottomLeft: [0, 0, 400, 60]}, Label: Still}
/Holder:
  Box: {bottomLeft: [500, 100, 200, 200]}
  OpacityGroup: 1
  /Card: {Box: {bottomLeft: [0, 0, 100, 100]}, Plate: 00ff00, /City: {Box: {fill: 10}, Image: {picture: city}}}
  /Lifted: {Box: {bottomLeft: [120, 0, 60, 60]}, Plate: ff00ff, Canvas: {overrideSorting: true, sortingOrder: 3}}
/Framed: {Box: {bottomLeft: [750, 250, 100, 100]}, Clip: 0, /Wide: {Box: {fill: -30}, Plate: {color: 0000ff, cut: 30}}}
/Masked:
  Box: {bottomLeft: [800, 50, 100, 100]}
  Plate: {radius: 50}
  Mask:
  /Wide: {Box: {fill: -50}, Plate: 00ffff}
)");
    DrawList list;
    // Whether the canvases give the list that drawing them anew gives.
    const auto frame = [&] {
        Ui.Step();
        return DrawsAsAnew(list);
    };
    int steps = 0;
    const auto move = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Box::Of(Ui.Find("Bob")).Position = {20, 380 + static_cast<float>(++steps % 8)};
            ASSERT_TRUE(frame());
        }
    };
    const auto by = [](int at) { return static_cast<float>(at); };
    Node& city = Ui.Find("Holder/Card/City");
    const std::pair<const char*, std::function<void(int)>> changes[] = {
        {"a text", [&](int at) { Get<Label>("Caption").Text = fmt::format("Still {}", at); }},
        {"a colour", [&](int at) { Get<Plate>("Holder/Card").Color = Color{by(at) / 40, 1, 0, 1}; }},
        {"a parent's move", [&](int at) { Box::Of(Ui.Find("Holder")).Position = {500 + by(at), 100}; }},
        {"a layout change", [&](int at) { Box::Of(Ui.Find("Holder/Card")).SetWidth(100 + by(at)); }},
        {"an element switched", [&](int at) { Get<Plate>("Holder/Card").SetEnabled(at % 2 == 1); }},
        {"a node shown or hidden", [&](int at) { city.SetActive(at % 2 == 1); }},
        {"a canvas within", [&](int at) { Get<Plate>("Holder/Lifted").Color = Color{1, 0, by(at) / 40, 1}; }},
        {"a fade over a canvas within", [&](int at) { Get<OpacityGroup>("Holder").Alpha = 0.5f + by(at % 20) / 40; }},
        {"the order of a canvas within", [&](int at) { Get<Canvas>("Holder/Lifted").OverrideSorting = at % 2 == 1; }},
        {"a clip", [&](int at) { Get<Clip>("Framed").Padding = {by(at), 0, 0, 0}; }},
        {"a masked child", [&](int at) { Box::Of(Ui.Find("Masked/Wide")).Position = {by(at), -20}; }},
    };
    // The still canvas changes once, or first in a few frames running, which leaves it unread for a while.
    for (const auto& [what, change] : changes) {
        for (const int running : {0, 6}) {
            for (int after = 0; after < 24; ++after) {
                move(12);
                for (int i = 0; i < after; ++i) {
                    if (i < running) change(100 + i);
                    Box::Of(Ui.Find("Bob")).Position = {20, 380 + static_cast<float>(++steps % 8)};
                    ASSERT_TRUE(frame()) << what << ", " << after << " frames after";
                }
                change(after);
                for (int i = 0; i < 3; ++i) {
                    EXPECT_TRUE(frame()) << what << ", " << running << " running, " << after << " frames after, " << i;
                }
            }
        }
    }
    // Once nothing moves, the list is given again within a second.
    for (int i = 0; i < 30; ++i) frame();
    const std::uint64_t serial = list.Serial();
    EXPECT_TRUE(frame());
    EXPECT_EQ(list.Serial(), serial);
}

// Under a shape that turns in every frame, the opaque backdrop and what else comes before the shape keep still, and go
// into a texture of their own that each frame copies into what it draws; what comes after it goes into another, and
// the two together into a third, which each frame copies in then, drawing the shape beneath the texels of what comes
// after it. Every frame shows what drawing the canvases into the screen themselves gives, within a step of a channel:
// as the shape turns, when something over it changes, and when the backdrop changes and the screen draws it again until
// it keeps still once more.
TEST_F(DrawingTest, AStillStartKeptApartUnderWhatTurnsShowsWhatDrawingItAllGives) {
    const auto rendered = std::make_shared<Texture>(100, 100, Texture::Use::Target);
    Show("/Top: {Box: {alongTop: 50}, Plate: ff0000}").GetComponent<Canvas>()->Target = rendered;
    Show(R"(
/Backdrop: {Plate: {color: 203040, gradient: down, endColor: 604020}}
/Card: {Box: {bottomLeft: [80, 80, 120, 90]}, Plate: {color: 30a0ff 50%, cut: 12}}
/View: {Box: {bottomLeft: [20, 300, 100, 100]}, Image: {}}
/Video: {Box: {bottomLeft: [20, 20, 40, 40]}, Image: {}}
/Spinner: {Box: {bottomLeft: [200, 50, 400, 400]}, Plate: {color: ffcc00 40%, cut: 40}}
/Glow: {Box: {bottomLeft: [350, 200, 100, 100]}, Plate: {color: ffffff 30%, radius: 50}}
/Sign: {Box: {bottomLeft: [455, 240, 30, 30]}, Image: {}}
)");
    Get<Image>("View").Texture = rendered;
    const auto video = std::make_shared<Texture>(4, 4);
    Get<Image>("Video").Texture = video;
    const auto sign = std::make_shared<Texture>(4, 4);
    sign->Write({.Width = 4, .Height = 4, .Pixels = std::vector<std::uint8_t>(64, 255)});
    Get<Image>("Sign").Texture = sign;
    Window& window = Engine::Current().AddService<Window>(WindowOptions{.Offscreen = true});
    ASSERT_TRUE(window.DrawsChangesOnly());
    window.KeepStillCanvases(true);
    Node& spinner = Ui.Find("Spinner");
    int steps = 0;
    const auto frame = [&] {
        spinner.SetLocalRotation(Quat::AngleAxis(0.01f * static_cast<float>(++steps), Vec3::Forward()));
        Ui.Step();
        EXPECT_TRUE(window.Present());
        // While what turns goes beneath the end, the start alone is in no texture: the one with the end holds it.
        if (window.StartKeptApart()) {
            const bool beneath = std::ranges::any_of(window.LastFrame().Batches(),
                                                     [](const Batch& batch) { return batch.Look.Beneath; });
            EXPECT_NE(window.HoldsStillStart(), beneath) << "frame " << steps;
        }
        return window.ReadShown();
    };
    // How far apart two pictures of the same size are, in steps of a channel, in all pixels but the `few` furthest
    // apart: what turns goes beneath what lies over it only inside boxes that hold all of that, and is cut along their
    // sides elsewhere, so a pixel whose middle lies right on its edge where a side cuts it may fall on the other side.
    const auto apart = [](const Picture& a, const Picture& b, std::size_t few) {
        if (a.Pixels.size() != b.Pixels.size()) return 255;
        std::vector<int> by(a.Pixels.size() / 4);
        for (std::size_t i = 0; i < a.Pixels.size(); ++i)
            by[i / 4] = std::max(by[i / 4], std::abs(a.Pixels[i] - b.Pixels[i]));
        if (few >= by.size()) return 0;
        std::ranges::nth_element(by, by.begin() + static_cast<std::ptrdiff_t>(few), std::greater<>());
        return by[few];
    };
    // The same frame drawn whole into the screen, with nothing kept apart, and then kept apart again.
    const auto drawnIn = [&] {
        window.KeepStillCanvases(false);
        window.MarkFrameDirty();
        window.Present();
        const auto whole = window.ReadShown();
        EXPECT_FALSE(window.StartKeptApart());
        window.KeepStillCanvases(true);
        return whole;
    };
    // Once the glow over what turns has kept still as long, the screen shows it from a texture of its own too: a few
    // quads where it draws some hundred triangles.
    const auto keptApart = [&](const char* what) {
        for (int i = 0; i < 20; ++i) frame();
        ASSERT_TRUE(window.StartKeptApart()) << what;
        EXPECT_LT(window.LastFrame().Indices().size() / 3, 40u) << what;
        for (int i = 0; i < 3; ++i) {
            const auto changed = frame();
            ASSERT_TRUE(window.ShownAreas()) << what << ": only what turned is drawn";
            window.MarkFrameDirty();
            window.Present();
            EXPECT_TRUE(changed->Pixels == window.ReadShown()->Pixels) << what << ", frame " << i;
            EXPECT_TRUE(window.StartKeptApart()) << what << ", frame " << i;
        }
        // What turns is drawn beneath the texels of the glow, over the start with the glow, which may round a step of
        // a channel the other way where the glow lies over it.
        const auto kept = frame();
        EXPECT_TRUE(std::ranges::any_of(window.LastFrame().Batches(), [](const Batch& batch) {
            return batch.Look.Beneath;
        })) << what;
        EXPECT_LE(apart(*kept, *drawnIn(), 4), 1) << what;
        for (int i = 0; i < 20; ++i) frame();
        ASSERT_TRUE(window.StartKeptApart()) << what << ", again";
    };
    keptApart("turning");

    // Each change is drawn at once; the start stays apart only while it is the same.
    const std::tuple<const char*, std::function<void()>, bool> changes[] = {
        {"over what turns", [&] { Get<Plate>("Glow").Color = *Color::FromHex("ff00004d"); }, true},
        {"the backdrop", [&] { Get<Plate>("Backdrop").EndColor = *Color::FromHex("206040"); }, false},
        {"before what turns", [&] { Box::Of(Ui.Find("Card")).Position = {90, 70}; }, false},
        // Pixels that change where the lists cannot see them are drawn where they show, kept apart or not.
        {"pixels written into a texture before what turns",
         [&] { video->Write({.Width = 1, .Height = 1, .Pixels = {1, 2, 3, 255}}); }, true},
        {"pixels written into a texture over what turns",
         [&] { sign->Write({.Width = 1, .Height = 1, .Pixels = {0, 0, 255, 255}}); }, true},
        {"a render texture shown before what turns", [&] { Get<Plate>("Top").Color = Color::White(); }, true},
        {"a capture", [&] { Ui.Capture(); }, true},
    };
    for (const auto& [what, change, staysApart] : changes) {
        change();
        const auto changed = frame();
        EXPECT_EQ(window.StartKeptApart(), staysApart) << what;
        EXPECT_LE(apart(*changed, *drawnIn(), staysApart ? 4 : 0), staysApart ? 1 : 0) << what;
        keptApart(what);
    }

    // A new size draws the screen whole, and the start goes apart again at that size. The glow's soft rim is kept in
    // whole steps of a channel before it goes over the shape, which may round a pixel there a step the other way.
    Ui.Resize(900, 450);
    const auto resized = frame();
    EXPECT_FALSE(window.StartKeptApart());
    EXPECT_TRUE(resized->Pixels == drawnIn()->Pixels);
    for (int i = 0; i < 20; ++i) frame();
    ASSERT_TRUE(window.StartKeptApart());
    const auto kept = frame();
    ASSERT_TRUE(window.ShownAreas());
    EXPECT_LE(apart(*kept, *drawnIn(), 4), 1);
}

// What turns between a still start and end goes beneath the end's texels only where it is plain colour: a picture that
// turns there is drawn as it is, with the end shown over it from its texture, and looks as drawing it all would.
TEST_F(DrawingTest, OnlyPlainColourTurningBetweenAStillStartAndEndGoesBeneathTheEnd) {
    Show(R"(
/Backdrop: {Plate: {color: 203040, gradient: down, endColor: 604020}}
/Spinner: {Box: {bottomLeft: [250, 50, 300, 300]}, Image: {}}
/Glow: {Box: {bottomLeft: [350, 150, 100, 100]}, Plate: {color: ffffff 30%, radius: 50}}
)");
    const auto picture = std::make_shared<Texture>(2, 2);
    picture->Write({.Width = 2, .Height = 2, .Pixels = {200, 0, 0, 200, 0, 90, 0, 90, 0, 0, 255, 255, 40, 40, 40, 80}});
    Get<Image>("Spinner").Texture = picture;
    Window& window = Engine::Current().AddService<Window>(WindowOptions{.Offscreen = true});
    window.KeepStillCanvases(true);
    Node& spinner = Ui.Find("Spinner");
    for (int step = 1; step <= 40; ++step) {
        spinner.SetLocalRotation(Quat::AngleAxis(0.01f * static_cast<float>(step), Vec3::Forward()));
        Ui.Step();
        window.Present();
    }
    ASSERT_TRUE(window.StartKeptApart());
    ASSERT_TRUE(window.ShownAreas());
    // The glow's hundred triangles are a few quads that show its texture.
    EXPECT_LT(window.LastFrame().Indices().size() / 3, 40u);
    EXPECT_TRUE(
        std::ranges::none_of(window.LastFrame().Batches(), [](const Batch& batch) { return batch.Look.Beneath; }));
    EXPECT_TRUE(window.HoldsStillStart());
    const auto kept = window.ReadShown();
    window.KeepStillCanvases(false);
    window.MarkFrameDirty();
    window.Present();
    const auto whole = window.ReadShown();
    ASSERT_EQ(kept->Pixels.size(), whole->Pixels.size());
    int most = 0;
    for (std::size_t i = 0; i < kept->Pixels.size(); ++i)
        most = std::max(most, std::abs(kept->Pixels[i] - whole->Pixels[i]));
    EXPECT_LE(most, 1);
}

// Shapes of plain colour whose edges fade out, turning between a still start and end, change only near their edges:
// a frame then draws only there, from the textures of the end and of the start with the end over it, or from the
// start's colour where that changes evenly across the screen, and where two shapes meet as the lists draw them. Every
// frame shows what drawing it whole gives, but for rounding: over a backdrop with a picture on it, and over the
// backdrop alone, with an opaque picture over them where nothing under it shows.
TEST_F(DrawingTest, ShapesTurningBetweenAStillStartAndEndAreDrawnOnlyNearTheirEdges) {
    Game.Mount({{"assets/badge.png", PictureOf({"r"}, 64)->Encode()}});
    Show(R"(
/Backdrop: {Plate: {color: 203040, gradient: down, endColor: 604020}}
/Mark: {Box: {bottomLeft: [40, 40, 60, 60]}, Image: {}}
/One: {Box: {bottomLeft: [200, 100, 240, 240]}, Plate: {color: ffcc00 40%}}
/Two: {Box: {bottomLeft: [400, 120, 200, 200]}, Plate: {color: 30a0ff 50%}}
/Glow: {Box: {bottomLeft: [330, 160, 160, 160]}, Plate: {color: ffffff 30%, radius: 80}}
/Badge: {Box: {bottomLeft: [380, 190, 100, 100]}, Image: {picture: badge}}
)");
    const auto mark = std::make_shared<Texture>(2, 2);
    mark->Write({.Width = 2, .Height = 2, .Pixels = {200, 0, 0, 255, 0, 90, 0, 255, 0, 0, 255, 255, 40, 40, 40, 255}});
    Get<Image>("Mark").Texture = mark;
    Window& window = Engine::Current().AddService<Window>(WindowOptions{.Offscreen = true});
    window.KeepStillCanvases(true);
    int steps = 0;
    const auto frame = [&] {
        ++steps;
        Ui.Find("One").SetLocalRotation(Quat::AngleAxis(0.01f * static_cast<float>(steps), Vec3::Forward()));
        Ui.Find("Two").SetLocalRotation(Quat::AngleAxis(-0.013f * static_cast<float>(steps), Vec3::Forward()));
        Ui.Step();
        EXPECT_TRUE(window.Present());
    };
    for (const bool picture : {true, false}) {
        Ui.Find("Mark").SetActive(picture);
        for (int i = 0; i < 60; ++i) frame();
        ASSERT_TRUE(window.StartKeptApart() && window.EndKeptApart()) << "picture " << picture;
        int byEdges = 0;
        for (int i = 0; i < 24; ++i) {
            frame();
            byEdges += window.DrewEdgesOnly();
            if (i % 4 != 3) continue;
            const auto changed = window.ReadShown();
            window.MarkFrameDirty();
            window.Present();
            EXPECT_FALSE(window.DrewEdgesOnly());
            const auto whole = window.ReadShown();
            ASSERT_EQ(changed->Pixels.size(), whole->Pixels.size());
            int most = 0;
            for (std::size_t at = 0; at < changed->Pixels.size(); ++at)
                most = std::max(most, std::abs(changed->Pixels[at] - whole->Pixels[at]));
            EXPECT_LE(most, 2) << "picture " << picture << ", frame " << i;
        }
        EXPECT_EQ(byEdges, 24) << "picture " << picture;
    }
    // Shapes of another colour in each frame change all over.
    for (int i = 0; i < 3; ++i) {
        Get<Plate>("One").Color.A = 0.3f + 0.05f * static_cast<float>(i);
        frame();
        EXPECT_FALSE(window.DrewEdgesOnly()) << i;
    }
}

// A list taken apart anywhere, even inside a polygon, and put together again draws the same triangles.
TEST(DrawListTest, AListTakenApartAtATriangleGoesTogetherAgain) {
    DrawList list;
    list.Reset({100, 100});
    list.Use(nullptr, false);
    AddQuad(list, {0, 0}, {100, 100}, {10, 20, 30, 255});
    list.Use(nullptr);
    const Vertex hexagon[] = {{.Position = {50, 10}, .Rgba = {255, 0, 0, 255}}, {.Position = {80, 30}},
                              {.Position = {80, 70}, .Rgba = {0, 255, 0, 255}}, {.Position = {50, 90}},
                              {.Position = {20, 70}, .Rgba = {0, 0, 255, 255}}, {.Position = {20, 30}}};
    list.Add(hexagon);
    AddSquare(list, {5, 5}, {255, 255, 255, 128});
    const auto corners = [](const DrawList& of) {
        std::vector<Vertex> drawn;
        for (const std::uint32_t index : of.Indices()) drawn.push_back(of.Vertices()[index]);
        return drawn;
    };
    for (std::size_t triangles = 0; triangles <= list.Indices().size() / 3; ++triangles) {
        const DrawList::Mark at = list.At(triangles * 3);
        DrawnPiece before;
        DrawnPiece after;
        list.CopyUntil(at, before);
        list.CopySince(at, after);
        DrawList together;
        together.Reset(list.TargetSize());
        together.Add(before);
        together.Add(after);
        EXPECT_EQ(corners(together), corners(list)) << "apart after " << triangles << " triangles";
        EXPECT_TRUE(together.IsCovered()) << triangles;
        EXPECT_EQ(together.Batches().size(), list.Batches().size()) << triangles;
    }
}

// Cards over a still backdrop show a render texture that is drawn anew in every frame, as a shimmer. Once that has gone
// on for a while, what lies still under the texture, the other cards and the panel after them among it, is copied from
// a texture of its own, and the screen draws only the texture's quads and what lies over them. Every frame shows what
// drawing the canvases into the screen gives, within a step of a channel: as the texture changes, when something under
// it or over it changes now and then, and when something changes in frame after frame and the screen draws it all
// again.
TEST_F(DrawingTest, WhatKeepsStillUnderAChangingRenderTextureIsCopiedFromATextureOfItsOwn) {
    const auto rendered = std::make_shared<Texture>(64, 64, Texture::Use::Target);
    Show("/Band: {Box: {bottomLeft: [0, 0, 8, 64]}, Plate: {color: ffffff 60%, gradient: right, endColor: clear}}")
        .GetComponent<Canvas>()
        ->Target = rendered;
    Show(R"(
/Backdrop: {Plate: {color: 203040, gradient: down, endColor: 604020}}
/Left:
  Box: {bottomLeft: [100, 100, 200, 260]}
  Plate: {color: 30a0ff, cut: 12}
  /Halo: {Box: {fill: 20}, Plate: {color: ffffff 20%, radius: 80}}
  /Shine: {Box: {fill: 10}, Image: {}}
  /Name: {Box: {alongBottom: 40}, Plate: {color: 000000 60%}}
/Right:
  Box: {bottomLeft: [400, 100, 200, 260]}
  Plate: {color: a0ff30, cut: 12}
  /Shine: {Box: {fill: 10}, Image: {}}
  /Name: {Box: {alongBottom: 40}, Plate: {color: 000000 60%}}
/Panel: {Box: {bottomLeft: [700, 100, 200, 300]}, Plate: {color: 808080 70%, cut: 20}}
)");
    Get<Image>("Left/Shine").Texture = rendered;
    Get<Image>("Right/Shine").Texture = rendered;
    Window& window = Engine::Current().AddService<Window>(WindowOptions{.Offscreen = true});
    ASSERT_TRUE(window.DrawsChangesOnly());
    window.KeepStillCanvases(true);
    int steps = 0;
    const auto frame = [&] {
        Box::Of(Ui.Find("Band")).Position = {static_cast<float>(++steps % 7) * 8, 0};
        Ui.Step();
        EXPECT_TRUE(window.Present());
        return window.ReadShown();
    };
    // The screen starts with a texture of its own size, copied texel for pixel.
    const auto keptApart = [&] {
        const std::span<const Batch> batches = window.LastFrame().Batches();
        return !batches.empty() && batches.front().Held && batches.front().Held->Usage == Texture::Use::Target &&
               batches.front().Held->Width == Screen::Current().Width && !batches.front().Look.Blended;
    };
    const auto drawnIn = [&] {
        window.KeepStillCanvases(false);
        window.MarkFrameDirty();
        window.Present();
        const auto whole = window.ReadShown();
        EXPECT_FALSE(keptApart());
        window.KeepStillCanvases(true);
        return whole;
    };
    frame();
    const std::size_t triangles = window.LastFrame().Indices().size() / 3;
    // How far apart two pictures of the same size are, in steps of a channel: the texture holds the still triangles
    // turned over, and a mirrored edge may round a step the other way.
    const auto apart = [](const Picture& a, const Picture& b) {
        if (a.Pixels.size() != b.Pixels.size()) return 255;
        int most = 0;
        for (std::size_t i = 0; i < a.Pixels.size(); ++i) most = std::max(most, std::abs(a.Pixels[i] - b.Pixels[i]));
        return most;
    };
    // Each frame drawn by its changes shows what the same frame drawn whole does, and what drawing the canvases into
    // the screen gives; that ends the split, which comes again once the shine has changed for as long.
    const auto expectKeptApart = [&](const char* what) {
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 60; ++i) frame();
            ASSERT_TRUE(keptApart()) << what;
            // The backdrop, the right card under its shine and the panel are in the texture.
            EXPECT_LT(window.LastFrame().Indices().size() / 3, triangles / 2) << what;
            const auto changed = frame();
            ASSERT_TRUE(window.ShownAreas()) << what << ": only what the shine changed is drawn";
            window.MarkFrameDirty();
            window.Present();
            EXPECT_TRUE(changed->Pixels == window.ReadShown()->Pixels) << what << ", round " << round;
            EXPECT_LE(apart(*changed, *drawnIn()), 1) << what << ", round " << round;
        }
        for (int i = 0; i < 60; ++i) frame();
        ASSERT_TRUE(keptApart()) << what;
    };
    expectKeptApart("shining");

    const std::pair<const char*, std::function<void()>> changes[] = {
        {"under the shine", [&] { Get<Plate>("Right").Color = *Color::FromHex("ff8000"); }},
        {"over the shine", [&] { Get<Plate>("Left/Name").Color = *Color::FromHex("0000ff80"); }},
        {"after the cards", [&] { Box::Of(Ui.Find("Panel")).Position = {690, 110}; }},
        {"the shine's tint", [&] { Get<Image>("Right/Shine").Color = *Color::FromHex("80ff80"); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        const auto changed = frame();
        EXPECT_TRUE(keptApart()) << what << ": a change now and then splits the canvases again";
        EXPECT_LE(apart(*changed, *drawnIn()), 1) << what;
        expectKeptApart(what);
    }
    // What changes in frame after frame where it changed before, clear of the shine, as a bar that grows, stays split:
    // it goes over the texture with the shine, and each frame looks as drawn whole.
    for (int i = 0; i < 40; ++i) {
        Get<Plate>("Panel").Color = Color{static_cast<float>(i % 8) / 8, 0, 0, 1};
        const auto changed = frame();
        ASSERT_TRUE(keptApart()) << i;
        window.MarkFrameDirty();
        window.Present();
        EXPECT_TRUE(changed->Pixels == window.ReadShown()->Pixels) << i;
    }
    EXPECT_LE(apart(*frame(), *drawnIn()), 1) << "changing in frame after frame";
    expectKeptApart("changed in frame after frame");
    // A card that slides along in frame after frame comes to lie under the panel, which is drawn after it and was
    // kept under the shine: the panel then goes over the texture too.
    for (int i = 0; i < 14; ++i) {
        Box::Of(Ui.Find("Right")).Position += Vec2{20, 0};
        frame();
    }
    EXPECT_TRUE(keptApart());
    EXPECT_LE(apart(*frame(), *drawnIn()), 1) << "slid under the panel";
    expectKeptApart("slid under the panel");

    // Canvases whose first polygon, under all, changes in frame after frame are drawn into the screen as they are.
    for (int i = 0; i < 4; ++i) {
        Get<Plate>("Backdrop").Color = Color{static_cast<float>(i) / 4, 0, 0, 1};
        frame();
    }
    EXPECT_FALSE(keptApart());
    const auto changed = frame();
    EXPECT_TRUE(changed->Pixels == drawnIn()->Pixels);

    // What changes at the end keeps the start apart, until the triangles under the shine have kept still for as long
    // as the split waits; then all that lies under the shine is kept, and not only what came before the change.
    for (int i = 0; i < 20; ++i) {
        Get<Plate>("Panel").Color = Color{0, static_cast<float>(i % 8) / 8, 0, 1};
        frame();
    }
    ASSERT_TRUE(window.StartKeptApart());
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_TRUE(keptApart());
    EXPECT_FALSE(window.StartKeptApart());
    EXPECT_FALSE(window.HoldsStillStart());
    expectKeptApart("after a still start");
}

// A list that holds the kept one is given back untouched; one changed since it was given gets the kept one again.
TEST_F(DrawingTest, AListGivenAgainIsLeftAsItIsOnlyWhileItHoldsTheKeptOne) {
    Show(R"(
/Caption: {Box: {bottomLeft: [0, 0, 400, 60]}, Label: Still}
/Card: {Box: {bottomLeft: [500, 100, 100, 100]}, Plate: 00ff00}
)");
    DrawList list;
    const auto draw = [&] {
        Ui.Step();
        Sprites.BeginFrame();
        UiSystem::Current().Draw(list, Sprites);
    };
    for (int i = 0; i < 3; ++i) draw();
    const DrawList kept = list;
    draw();
    ASSERT_EQ(list.Serial(), kept.Serial());
    const std::array<std::uint8_t, 4> white{255, 255, 255, 255};
    const Vertex corner[] = {{.Position = {900, 10}, .Rgba = white},
                             {.Position = {950, 10}, .Rgba = white},
                             {.Position = {950, 60}, .Rgba = white}};
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a polygon added", [&] { list.Add(corner); }},
        {"turned over", [&] { list.TurnOver(); }},
        {"reset", [&] { list.Reset({10, 10}); }},
        {"another list's triangles",
         [&] {
             DrawList another;
             another.Reset(Screen::Current().Size());
             another.Add(corner);
             list = another;
         }},
    };
    for (const auto& [what, change] : changes) {
        change();
        draw();
        EXPECT_EQ(list.Serial(), kept.Serial()) << what;
        EXPECT_TRUE(std::ranges::equal(list.Vertices(), kept.Vertices())) << what;
        EXPECT_TRUE(std::ranges::equal(list.Indices(), kept.Indices())) << what;
        EXPECT_EQ(list.TargetSize(), kept.TargetSize()) << what;
    }
}

TEST_F(DrawingTest, AFrameThatDrawsOnlyWhatChangedShowsWhatAWholeFrameWould) {
    const auto texture = std::make_shared<Texture>(100, 100, Texture::Use::Target);
    Show("/Top: {Box: {alongTop: 50}, Plate: ff0000}").GetComponent<Canvas>()->Target = texture;
    Show(R"(
/Caption: {Box: {bottomLeft: [0, 0, 400, 60]}, Label: Still}
/Card: {Box: {bottomLeft: [500, 100, 100, 100]}, Plate: 00ff00}
/Over: {Box: {bottomLeft: [550, 150, 100, 100]}, Plate: 0000ff 60%}
/View: {Box: {bottomLeft: [0, 200, 100, 100]}, Image: {}}
/Video: {Box: {bottomLeft: [200, 200, 100, 100]}, Image: {}}
/Masked:
  Box: {bottomLeft: [700, 100, 100, 100]}
  Plate: {radius: 50}
  Mask:
  /Wide: {Box: {fill: -50}, Plate: ff00ff}
)");
    Get<Image>("View").Texture = texture;
    const auto video = std::make_shared<Texture>(4, 4);
    Get<Image>("Video").Texture = video;
    Window& window = Engine::Current().AddService<Window>(WindowOptions{.Offscreen = true});
    ASSERT_TRUE(window.DrawsChangesOnly());
    Ui.Step();
    window.Present();

    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a text", [&] { Get<Label>("Caption").Text = "Moving"; }},
        {"a place", [&] { Box::Of(Ui.Find("Card")).Position = {530, 90}; }},
        {"a colour", [&] { Get<Plate>("Card").Color = Color::White(); }},
        {"an order", [&] { Ui.Find("Card").SetAsLastSibling(); }},
        {"a masked child", [&] { Box::Of(Ui.Find("Masked/Wide")).Position = {30, -20}; }},
        {"a canvas that draws into a render texture", [&] { Get<Plate>("Top").Color = Color::Black(); }},
        {"pixels written into a texture", [&] { video->Write({.Width = 1, .Height = 1, .Pixels = {1, 2, 3, 255}}); }},
        {"something gone", [&] { Ui.Find("Over").SetActive(false); }},
        {"the background", [&] { window.Background = Color{0.2f, 0.3f, 0.4f, 1}; }},
    };
    ExpectEachDrawnByItsChangesAsWhole(window, changes);
}

// A pointer that moves over a still screen changes only the end of the frame's list, which then holds the same bytes
// as before up to it; whatever else changes in the same frame, however little of the list it touches, is still drawn.
TEST_F(DrawingTest, APointerMovingOverAStillScreenIsDrawnByItsChangesAsWhole) {
    const auto first = std::make_shared<Texture>(4, 4);
    const auto second = std::make_shared<Texture>(4, 4);
    first->Write({.Width = 1, .Height = 1, .Pixels = {255, 0, 0, 255}});
    second->Write({.Width = 1, .Height = 1, .Pixels = {0, 0, 255, 255}});
    Show(R"(
/Picture: {Box: {bottomLeft: [20, 300, 80, 80]}, Image: {}}
/First: {Box: {bottomLeft: [120, 300, 80, 80]}, Plate: 00ff00}
/Caption: {Box: {bottomLeft: [220, 300, 300, 60]}, Label: Still}
/Row:
  Box: {bottomLeft: [0, 0, 800, 280]}
  Grid: {cellSize: [90, 40], spacing: 6}
  /A: {Plate: 304050, /Text: {Label: One}}
  /B: {Plate: 405060, /Text: {Label: Two}}
  /C: {Plate: 506070, /Text: {Label: Three}}
  /D: {Plate: 607080, /Text: {Label: Four}}
  /E: {Plate: 708090, /Text: {Label: Five}}
  /F: {Plate: 8090a0, /Text: {Label: Six}}
/Other: {Box: {bottomLeft: [700, 300, 40, 40]}, Image: {}}
)");
    Get<Image>("Picture").Texture = first;
    // Shown from the start, so that its texels are not new when the picture takes it.
    Get<Image>("Other").Texture = second;
    Show(R"(
/Ring: {Box: {bottomLeft: [400, 100, 60, 60]}, Plate: {color: ffff00 60%, radius: 30}}
/Arrow: {Box: {bottomLeft: [415, 170, 30, 50]}, Plate: {color: ffffff, cut: 10}}
)");
    Window& window = Engine::Current().AddService<Window>(WindowOptions{.Offscreen = true});
    ASSERT_TRUE(window.DrawsChangesOnly());
    Ui.Step();
    window.Present();

    int step = 0;
    // Every change comes with a pulse of the ring and a bob of the arrow.
    const auto pulsing = [&](std::function<void()> change) {
        return [&, change] {
            ++step;
            Box::Of(Ui.Find("Ring")).SetSize({60.0f + static_cast<float>(step % 3) * 4, 60});
            Box::Of(Ui.Find("Arrow")).Position = {415, 170.0f + static_cast<float>(step % 2) * 6};
            change();
        };
    };
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"the pointer alone", pulsing([] {})},
        {"the same corners with another texture", pulsing([&] { Get<Image>("Picture").Texture = second; })},
        {"a colour at the start", pulsing([&] { Get<Plate>("First").Color = Color::White(); })},
        {"a text at the start grown", pulsing([&] { Get<Label>("Caption").Text = "Still moving"; })},
        {"a plate at the start gone", pulsing([&] { Ui.Find("First").SetActive(false); })},
        {"one amid the rest", pulsing([&] { Get<Plate>("Row/D").Color = Color::Black(); })},
        {"the pointer gone",
         [&] {
             Ui.Find("Ring").SetActive(false);
             Ui.Find("Arrow").SetActive(false);
         }},
    };
    ExpectEachDrawnByItsChangesAsWhole(window, changes);
}

// Where an opaque plate covers a changed area, what lies under it is not drawn, and where the plate and what lies over
// it are as they were, nothing is: the pixels are still those of a whole frame, through the plate's cut corners too,
// and where a mask under the plate lets what lies over it show.
TEST_F(DrawingTest, WhatAnOpaquePlateHidesIsNotDrawnAndTheFrameStaysWhole) {
    Node& root = Show(R"(
/Under: {Box: {bottomLeft: [120, 120, 60, 60]}, Plate: ff0000}
/Corner: {Box: {bottomLeft: [80, 200, 60, 60]}, Plate: 0000ff}
/Lasting: {Box: {bottomLeft: [160, 205, 40, 40]}, Plate: {radius: 20}, Mask: lasting, /Inside: {Plate: 00ffff}}
/Card: {Box: {bottomLeft: [100, 100, 200, 150]}, Plate: {color: 203040, cut: 30}}
/Over: {Box: {bottomLeft: [150, 150, 50, 50]}, Plate: 00ff00 50%}
/Video: {Box: {bottomLeft: [220, 120, 40, 40]}, Image: {}}
/Masked:
  Box: {bottomLeft: [230, 190, 40, 40]}
  Plate: {radius: 20}
  Mask:
  /Wide: {Box: {fill: -20}, Plate: ff00ff}
/Later:
  Box: {bottomLeft: [150, 252, 65, 6]}
  Plate: white
  Mask:
  /Wide: {Box: {fill: [0, 0, 0, -50]}, Plate: ffff00}
/Added: {active: false, Box: {bottomLeft: [125, 115, 45, 45]}, Plate: 00ffff 50%}
/Dot: {Box: {bottomLeft: [262, 130, 6, 6]}, Plate: ffffff 50%}
)");
    const auto video = std::make_shared<Texture>(4, 4);
    Get<Image>("Video").Texture = video;
    Window& window = Engine::Current().AddService<Window>(WindowOptions{.Offscreen = true});
    ASSERT_TRUE(window.DrawsChangesOnly());
    Ui.Step();
    window.Present();
    // The later mask's child shows through its own shape, and through the lasting mask's over the plate.
    Expect({{{180, 225}, "ffff00"}, {{165, 254}, "ffff00"}, {{162, 243}, "203040"}});

    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a move hidden under the plate", [&] { Box::Of(Ui.Find("Under")).Position = {130, 130}; }},
        {"a move out from under it", [&] { Box::Of(Ui.Find("Under")).Position = {250, 200}; }},
        {"a move back under it", [&] { Box::Of(Ui.Find("Under")).Position = {120, 110}; }},
        {"a shape added over the plate", [&] { Dereference(root.FindChild("Added")).SetActive(true); }},
        {"a colour under the plate, under a mask that shows over it",
         [&] { Get<Plate>("Lasting/Inside").Color = Color::White(); }},
        {"a mask moved under the plate, what it lets show over it the same",
         [&] { Box::Of(Ui.Find("Lasting")).Position = {170, 205}; }},
        {"a colour under a cut corner", [&] { Get<Plate>("Corner").Color = Color{1, 1, 0, 1}; }},
        {"a colour over the plate, and a move under it",
         [&] {
             Get<Plate>("Over").Color = Color{0, 0, 1, 0.5f};
             Box::Of(Ui.Find("Under")).Position = {125, 105};
         }},
        {"pixels written into a texture over the plate",
         [&] { video->Write({.Width = 4, .Height = 4, .Pixels = std::vector<std::uint8_t>(64, 200)}); }},
        {"pixels written into it again, and a move under it",
         [&] {
             video->Write({.Width = 4, .Height = 4, .Pixels = std::vector<std::uint8_t>(64, 90)});
             Box::Of(Ui.Find("Under")).Position = {205, 105};
         }},
        {"a masked child over the plate, and a move under it",
         [&] {
             Box::Of(Ui.Find("Masked/Wide")).Position = {10, -10};
             Box::Of(Ui.Find("Under")).Position = {120, 130};
         }},
        {"a dot over the plate, far smaller than what a cut is worth",
         [&] { Get<Plate>("Dot").Color = Color::Black(); }},
        {"the plate itself", [&] { Box::Of(Ui.Find("Card")).Position = {110, 95}; }},
        {"a colour of the plate", [&] { Get<Plate>("Card").Color = Color{0.5f, 0.2f, 0.1f, 1}; }},
    };
    ExpectEachDrawnByItsChangesAsWhole(window, changes);
}

// A render texture that changes in a corner is drawn there only, and on the screen only where its pictures show that
// corner, upright or turned; the frame shows what a whole one would.
TEST_F(DrawingTest, ARenderTextureThatChangesALittleRedrawsALittle) {
    const auto texture = std::make_shared<Texture>(100, 100, Texture::Use::Target);
    Show(R"(
/Ground: {Box: {fill: 0}, Plate: 204060}
/Corner: {Box: {topLeft: [5, 5, 10, 10]}, Plate: ff0000}
)")
        .GetComponent<Canvas>()
        ->Target = texture;
    Show(R"(
/Back: {Box: {fill: 0}, Plate: 101010}
/Upright: {Box: {bottomLeft: [100, 100, 200, 200]}, Image: {}}
/Turned: {Box: {bottomLeft: [600, 150, 200, 200]}, rotation: [0, 0, -24], Image: {}}
)");
    Get<Image>("Upright").Texture = texture;
    Get<Image>("Turned").Texture = texture;
    Window& window = Engine::Current().AddService<Window>(WindowOptions{.Offscreen = true});
    ASSERT_TRUE(window.DrawsChangesOnly());
    Ui.Step();
    window.Present();
    const auto before = window.ReadShown();

    Get<Plate>("Corner").Color = Color{0, 1, 0, 1};
    Ui.Step();
    ASSERT_TRUE(window.Present());
    const auto changed = window.ReadShown();
    ASSERT_TRUE(window.ShownAreas().has_value());
    const std::vector<PixelBox> areas = *window.ShownAreas();
    window.MarkFrameDirty();
    ASSERT_TRUE(window.Present());
    EXPECT_TRUE(changed->Pixels == window.ReadShown()->Pixels);

    // The corner shows near the top left of the upright picture, twenty pixels from each side; the turned one shows
    // it about as big. Every pixel that changed lies in the areas, which are little more than that.
    std::int64_t area = 0;
    for (const PixelBox& box : areas) area += box.Area();
    EXPECT_LE(area, 2 * 50 * 50) << "of the two pictures' 80000 pixels";
    EXPECT_TRUE(std::ranges::any_of(areas, [](const PixelBox& box) { return box.Overlaps({110, 270, 130, 290}); }));
    EXPECT_GT(PixelsChangedWithin(*before, *changed, areas, "two pictures"), 2 * 15 * 15);
    EXPECT_EQ(test::PixelAt(*changed, {120, 280}), "00ff00");
}

// A bar that grows is drawn in two pieces, up to the last step that it reaches and from there to its end, so that a
// frame redraws only about its end, but where it passes a step. Drawn by its changes, it shows what drawing it whole
// does, and its pieces meet without a seam: a translucent fill of one colour shows the same all along.
TEST_F(DrawingTest, ABarThatGrowsRedrawsOnlyAboutItsEnd) {
    Show(R"(
/Back: {Box: {fill: 0}, Plate: {color: 203040}}
/Bar: {Box: {bottomLeft: [100, 100, 800, 24]}, Plate: {color: 30a0ff 80%, cut: 6, fillAmount: 0.3}}
)");
    Window& window = Engine::Current().AddService<Window>(WindowOptions{.Offscreen = true});
    ASSERT_TRUE(window.DrawsChangesOnly());
    Ui.Step();
    window.Present();
    int small = 0;
    for (int i = 1; i <= 40; ++i) {
        // Three pixels a frame, and a step of fifty.
        Get<Plate>("Bar").FillAmount = 0.3f + static_cast<float>(i) * 0.004f;
        Ui.Step();
        ASSERT_TRUE(window.Present());
        const auto changed = window.ReadShown();
        ASSERT_TRUE(window.ShownAreas()) << i;
        std::int64_t area = 0;
        for (const PixelBox& box : *window.ShownAreas()) area += box.Area();
        if (area <= 24 * 60) ++small;
        window.MarkFrameDirty();
        ASSERT_TRUE(window.Present());
        EXPECT_TRUE(changed->Pixels == window.ReadShown()->Pixels) << i;
        const std::string fill = test::PixelAt(*changed, {110, 112});
        for (float x = 111; x < 100 + 800 * Get<Plate>("Bar").FillAmount - 8; ++x) {
            ASSERT_EQ(test::PixelAt(*changed, {x, 112}), fill) << "frame " << i << ", x " << x;
        }
    }
    // The fill passes three steps of a sixteenth: 0.3125, 0.375 and 0.4375.
    EXPECT_GE(small, 37);
}

// A text that brings new glyphs onto the page that every plate and picture draws from, and texels written into a
// texture of its own, are drawn by their changes as a whole frame would draw them, and only about where they show.
TEST_F(DrawingTest, TexelsWrittenIntoAPageOrATextureRedrawOnlyWhereTheyShow) {
    Game.Mount({{"assets/city.png", PictureOf({"rgb", "bwr"}, 8)->Encode()}});
    Show(R"(
/Back: {Box: {fill: 0}, Plate: 101010}
/Card: {Box: {bottomLeft: [500, 100, 200, 200]}, Plate: {color: 00ff00, cut: 20}}
/City: {Box: {bottomLeft: [100, 250, 120, 80]}, Image: {picture: city}}
/Video: {Box: {bottomLeft: [300, 250, 160, 160]}, Image: {}}
/Caption: {Box: {bottomLeft: [20, 20, 400, 60]}, Label: Still}
)");
    const auto video = std::make_shared<Texture>(4, 4);
    video->Write({.Width = 4, .Height = 4, .Pixels = std::vector<std::uint8_t>(64, 255)});
    Get<Image>("Video").Texture = video;
    Window& window = Engine::Current().AddService<Window>(WindowOptions{.Offscreen = true});
    ASSERT_TRUE(window.DrawsChangesOnly());
    Ui.Step();
    ASSERT_TRUE(window.Present());

    struct Change {
        const char* what;
        std::function<void()> make;
        /// Where the change shows, in the window's pixels from its lower left corner.
        PixelBox shows;
    };
    const Change changes[] = {
        {"a text of glyphs not drawn before", [&] { Get<Label>("Caption").Text = "Jumbo quiz"; }, {20, 20, 420, 80}},
        // The top left texel of four on a side: a fourth of the picture each way, and the filter's reach beyond.
        {"a texel written",
         [&] { video->Write({.Width = 1, .Height = 1, .Pixels = {255, 0, 0, 255}}); },
         {300, 330, 380, 410}},
    };
    for (const Change& change : changes) {
        const auto before = window.ReadShown();
        change.make();
        Ui.Step();
        ASSERT_TRUE(window.Present()) << change.what;
        const auto changed = window.ReadShown();
        ASSERT_TRUE(window.ShownAreas().has_value()) << change.what << " was drawn whole";
        const std::vector<PixelBox> areas = *window.ShownAreas();
        window.MarkFrameDirty();
        ASSERT_TRUE(window.Present()) << change.what;
        EXPECT_TRUE(changed->Pixels == window.ReadShown()->Pixels) << change.what;
        // Every pixel that changed lies in the areas, which hold little more than where the change shows.
        for (const PixelBox& box : areas) {
            EXPECT_TRUE(box.Union(change.shows).Area() <=
                        change.shows.Area() + 4 * (box.Right - box.Left + box.Top - box.Bottom))
                << change.what << ": " << box.Left << ", " << box.Bottom << " to " << box.Right << ", " << box.Top;
        }
        EXPECT_GT(PixelsChangedWithin(*before, *changed, areas, change.what), 100) << change.what;
    }
}

// A render texture that a camera draws into holds the camera's background wherever its canvases draw nothing, and a
// picture of it shows that all. A new background is shown at once, by the frame's changes as by a whole frame.
TEST_F(DrawingTest, ARenderTextureThatACameraDrawsIntoShowsTheCamerasBackground) {
    const auto texture = std::make_shared<Texture>(100, 100, Texture::Use::Target);
    auto& camera = Node::Create("Camera").AddComponent<Camera>();
    camera.Target = texture;
    camera.Background = Color{1, 0, 0, 1};
    Show("/Dot: {Box: {bottomLeft: [10, 10, 10, 10]}, Plate: 00ff00}").GetComponent<Canvas>()->Target = texture;
    Show("/Back: {Plate: 0000ff}\n/View: {Box: {bottomLeft: [0, 0, 100, 100]}, Image: {}}");
    Get<Image>("View").Texture = texture;
    Window& window = Engine::Current().AddService<Window>(WindowOptions{.Offscreen = true});
    ASSERT_TRUE(window.DrawsChangesOnly());
    Ui.Step();
    ASSERT_TRUE(window.Present());
    const auto first = window.ReadShown();
    EXPECT_EQ(test::PixelAt(*first, {15, 15}), "00ff00");
    EXPECT_EQ(test::PixelAt(*first, {80, 80}), "ff0000");
    EXPECT_EQ(test::PixelAt(*first, {300, 300}), "0000ff");

    const std::pair<const char*, std::function<void()>> changes[] = {
        {"the camera's background", [&] { camera.Background = Color{1, 1, 0, 1}; }},
    };
    ExpectEachDrawnByItsChangesAsWhole(window, changes);
    EXPECT_EQ(test::PixelAt(*window.ReadShown(), {80, 80}), "ffff00");
}

// A polygon with a corner that is no number is drawn without the triangles that touch that corner, so it hides
// nothing; what lies under it is drawn by areas as it is drawn whole.
TEST_F(DrawingTest, APolygonWithACornerThatIsNoNumberHidesNothing) {
    Window& window = Engine::Current().AddService<Window>(WindowOptions{.Offscreen = true});
    Drawer& drawer = window.GetDrawer();
    const float none = std::numeric_limits<float>::quiet_NaN();
    const auto quad = [](Vec2 low, Vec2 high, std::array<std::uint8_t, 4> rgba) {
        return std::array<Vertex, 4>{
            {{low, {}, rgba}, {{high.X, low.Y}, {}, rgba}, {high, {}, rgba}, {{low.X, high.Y}, {}, rgba}}};
    };
    DrawList list;
    list.Reset({256, 256});
    list.Use(nullptr);
    list.Add(quad({0, 0}, {256, 256}, {255, 0, 0, 255}));
    // Clockwise, its corners as a fan from the first: only the first and the last triangle have all their corners.
    const std::array<std::uint8_t, 4> blue{0, 0, 255, 255};
    const Vertex fan[] = {{{10, 10}, {}, blue},     {{10, 246}, {}, blue},  {{128, 246}, {}, blue},
                          {{none, none}, {}, blue}, {{246, 236}, {}, blue}, {{246, 10}, {}, blue}};
    list.Add(fan);

    const auto target = std::make_shared<Texture>(256, 256, Texture::Use::Target);
    drawer.Draw(list, target, Color::Black());
    const auto whole = drawer.Read(target);
    DrawList green;
    green.Reset({256, 256});
    green.Use(nullptr);
    green.Add(quad({0, 0}, {256, 256}, {0, 255, 0, 255}));
    drawer.Draw(green, target, Color::Black());
    const PixelBox all[] = {{0, 0, 256, 256}};
    drawer.Draw(list, target, Color::Black(), all);
    const auto byAreas = drawer.Read(target);
    // Between the two triangles that are drawn, the red under the polygon shows.
    EXPECT_EQ(test::PixelAt(*whole, {150, 150}), "ff0000");
    EXPECT_EQ(test::PixelAt(*byAreas, {150, 150}), "ff0000");
    EXPECT_TRUE(whole->Pixels == byAreas->Pixels);
}

// Plain shapes that share a batch with pictures of their page draw their colour without reading the page where they
// cover enough pixels; the pixels are those that reading its white corner gives, whole or by areas.
TEST_F(DrawingTest, PlainShapesAmongPicturesDrawAsTheirPageWould) {
    Window& window = Engine::Current().AddService<Window>(WindowOptions{.Offscreen = true});
    Drawer& drawer = window.GetDrawer();
    Atlas atlas;
    const std::shared_ptr<Texture> page = atlas.PageLike(nullptr);
    ASSERT_TRUE(page->HasWhiteCorner);
    // A picture of four colours in the page, away from its white corner.
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const std::array<std::uint8_t, 4> texel{static_cast<std::uint8_t>(x < 8 ? 255 : 0),
                                                    static_cast<std::uint8_t>(y < 8 ? 200 : 40), 90, 255};
            pixels.insert(pixels.end(), texel.begin(), texel.end());
        }
    }
    page->Write({.X = 64, .Y = 64, .Width = 16, .Height = 16, .Pixels = pixels});
    const Vec2 pictureMin{64.0f / Atlas::PageSide, 64.0f / Atlas::PageSide};
    const Vec2 pictureMax{80.0f / Atlas::PageSide, 80.0f / Atlas::PageSide};

    DrawList list;
    list.Reset({256, 256});
    list.Use(page);
    const auto quad = [&](Vec2 low, Vec2 high, Color color, bool picture, float grey = 0) {
        const auto rgba = Premultiplied(color);
        const auto uv = [&](float u, float v) {
            return picture ? Vec2{Lerp(pictureMin.X, pictureMax.X, u), Lerp(pictureMin.Y, pictureMax.Y, v)}
                           : Atlas::WhiteUv;
        };
        const std::array<Vertex, 4> corners{{{low, uv(0, 0), rgba, grey},
                                             {{high.X, low.Y}, uv(1, 0), rgba, grey},
                                             {high, uv(1, 1), rgba, grey},
                                             {{low.X, high.Y}, uv(0, 1), rgba, grey}}};
        list.Add(corners);
    };
    quad({0, 0}, {128, 128}, Color::White(), true);
    quad({32, 32}, {224, 224}, Color{0, 0.5f, 1, 0.6f}, false);
    quad({100, 10}, {250, 90}, Color{1, 0.25f, 0, 1}, false, 1);
    quad({60, 60}, {180, 180}, Color{1, 1, 1, 0.7f}, true);
    quad({150, 150}, {156, 156}, Color{0.3f, 1, 0.3f, 1}, false);
    ASSERT_EQ(list.Batches().size(), 1u);

    const auto target = std::make_shared<Texture>(256, 256, Texture::Use::Target);
    const Color background{0.1f, 0.2f, 0.3f, 1};
    drawer.Draw(list, target, background);
    const auto fast = drawer.Read(target);
    // By two areas that make up the whole, over pixels that are not those.
    drawer.Draw(DrawList{}, target, Color::Black());
    const PixelBox halves[] = {{0, 0, 256, 100}, {0, 100, 256, 256}};
    drawer.Draw(list, target, background, halves);
    const auto byAreas = drawer.Read(target);
    // By small areas, in each of which the plain shapes and the pictures draw as their page would, in one call.
    drawer.Draw(DrawList{}, target, Color::Black());
    std::vector<PixelBox> tiles;
    for (int y = 0; y < 256; y += 32) {
        for (int x = 0; x < 256; x += 32) tiles.push_back({x, y, x + 32, y + 32});
    }
    drawer.Draw(list, target, background, tiles);
    const auto bySmallAreas = drawer.Read(target);
    // Through the white corner, as a page that is not known to be white there is read.
    page->HasWhiteCorner = false;
    drawer.Draw(list, target, background);
    const auto read = drawer.Read(target);

    EXPECT_TRUE(fast->Pixels == read->Pixels);
    EXPECT_TRUE(byAreas->Pixels == read->Pixels);
    EXPECT_TRUE(bySmallAreas->Pixels == read->Pixels);
    // The plain shapes did draw: over the background, in colour and in grey.
    EXPECT_NE(test::PixelAt(*read, {200, 200}), test::PixelAt(*read, {250, 250}));
    EXPECT_NE(test::PixelAt(*read, {240, 50}), test::PixelAt(*read, {250, 250}));
    for (const auto& frame : {fast, read}) {
        const std::string grey = test::PixelAt(*frame, {240, 50});
        EXPECT_EQ(grey, grey.substr(0, 2) + grey.substr(0, 2) + grey.substr(0, 2));
    }
}

// A triangle of one colour at all its corners is drawn without mixing its colour for each pixel, and one whose corners
// differ still mixes them, plain or pictured, blended or not, alone or beside one of one colour in a polygon.
TEST_F(DrawingTest, TrianglesWhoseCornersDifferInColourStillMixThem) {
    Window& window = Engine::Current().AddService<Window>(WindowOptions{.Offscreen = true});
    Drawer& drawer = window.GetDrawer();
    Atlas atlas;
    const std::shared_ptr<Texture> page = atlas.PageLike(nullptr);
    // White texels in the page, away from its white corner.
    page->Write({.X = 64, .Y = 64, .Width = 16, .Height = 16, .Pixels = std::vector<std::uint8_t>(16 * 16 * 4, 255)});
    const Vec2 pictureMin{65.0f / Atlas::PageSide, 65.0f / Atlas::PageSide};
    const Vec2 pictureMax{79.0f / Atlas::PageSide, 79.0f / Atlas::PageSide};
    using Rgba = std::array<std::uint8_t, 4>;
    const Rgba red{255, 0, 0, 255};
    const Rgba blue{0, 0, 255, 255};
    const Rgba grey{128, 128, 128, 255};
    const Rgba green{0, 255, 0, 255};
    // Corners counterclockwise from the lower left, each square 128 pixels a side.
    const auto square = [](DrawList& list, Vec2 low, std::array<Rgba, 4> colours, bool pictured, Vec2 uvMin = {},
                           Vec2 uvMax = {}) {
        const Vec2 high = low + Vec2{128, 128};
        const auto uv = [&](float u, float v) {
            return pictured ? Vec2{Lerp(uvMin.X, uvMax.X, u), Lerp(uvMin.Y, uvMax.Y, v)} : Atlas::WhiteUv;
        };
        const std::array<Vertex, 4> corners{{{low, uv(0, 0), colours[0]},
                                             {{high.X, low.Y}, uv(1, 0), colours[1]},
                                             {high, uv(1, 1), colours[2]},
                                             {{low.X, high.Y}, uv(0, 1), colours[3]}}};
        list.Add(corners);
    };
    DrawList list;
    list.Reset({384, 256});
    list.Use(page);
    square(list, {0, 0}, {grey, grey, grey, grey}, false);
    square(list, {128, 0}, {red, blue, blue, red}, false);
    // Its first triangle is all red, its second turns blue towards the upper left corner.
    square(list, {0, 128}, {red, red, red, blue}, false);
    square(list, {256, 0}, {red, blue, blue, red}, true, pictureMin, pictureMax);
    square(list, {256, 128}, {green, green, green, green}, true, pictureMin, pictureMax);
    list.Use(nullptr, false);
    square(list, {128, 128}, {red, red, blue, blue}, false);
    const auto target = std::make_shared<Texture>(384, 256, Texture::Use::Target);
    drawer.Draw(list, target, Color::Black());
    const auto frame = drawer.Read(target);

    const auto mixes = [&](Vec2 point) {
        const std::string shown = test::PixelAt(*frame, point);
        const int r = std::stoi(shown.substr(0, 2), nullptr, 16);
        const int b = std::stoi(shown.substr(4, 2), nullptr, 16);
        return r > 40 && r < 215 && b > 40 && b < 215 && r + b > 230 && r + b < 280;
    };
    EXPECT_EQ(test::PixelAt(*frame, {64, 64}), "808080");
    EXPECT_EQ(test::PixelAt(*frame, {120, 136}), "ff0000") << "the red triangle of the polygon";
    EXPECT_EQ(test::PixelAt(*frame, {320, 192}), "00ff00") << "the green picture";
    const struct {
        const char* What;
        Vec2 Point;
    } mixed[] = {
        {"plain, across", {192, 64}},
        {"the polygon's second triangle", {32, 192}},
        {"pictured, across", {320, 64}},
        {"unblended, upwards", {192, 192}},
    };
    for (const auto& [what, point] : mixed) EXPECT_TRUE(mixes(point)) << what << ": " << test::PixelAt(*frame, point);

    // By small areas, where the triangles of one colour and those that mix are drawn together, in one call each.
    drawer.Draw(DrawList{}, target, Color::Black());
    std::vector<PixelBox> tiles;
    for (int y = 0; y < 256; y += 32) {
        for (int x = 0; x < 384; x += 32) tiles.push_back({x, y, x + 32, y + 32});
    }
    drawer.Draw(list, target, Color::Black(), tiles);
    EXPECT_TRUE(drawer.Read(target)->Pixels == frame->Pixels);
}

namespace {

/// Lays a target of 256 by 256 with eight by eight opaque squares, each in a colour of its own.
void AddSquares(DrawList& list) {
    list.Reset({256, 256});
    list.Use(nullptr);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const Vec2 low{static_cast<float>(x * 32), static_cast<float>(y * 32)};
            AddQuad(list, low, low + Vec2{32, 32},
                    {static_cast<std::uint8_t>(x * 32), static_cast<std::uint8_t>(y * 32), 200, 255});
        }
    }
}

}  // namespace

// Two lists drawn together by areas draw what they draw whole, however the target is cut into areas: what each area
// draws stays in it and in its order, while the areas take turns to draw their parts of a kind.
TEST_F(DrawingTest, ListsDrawnTogetherByAreasDrawAsWhole) {
    Window& window = Engine::Current().AddService<Window>(WindowOptions{.Offscreen = true});
    Drawer& drawer = window.GetDrawer();
    // Under: a checker of opaque squares in colours of their own. Over: see-through squares that straddle them, and
    // on top more of them drawn alike, which an area may draw in one call with those under them.
    DrawList under;
    AddSquares(under);
    DrawList over;
    over.Reset({256, 256});
    over.Use(nullptr);
    DrawList top;
    top.Reset({256, 256});
    top.Use(nullptr);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const Vec2 low{static_cast<float>(x * 32), static_cast<float>(y * 32)};
            if ((x + y) % 3 == 0) {
                AddQuad(over, low + Vec2{16, 16}, low + Vec2{48, 40},
                        {static_cast<std::uint8_t>(120 - y * 10), 0, 60, 128});
            }
            if ((x + 2 * y) % 4 == 1) {
                AddQuad(top, low + Vec2{8, 20}, low + Vec2{44, 36},
                        {0, static_cast<std::uint8_t>(40 + x * 15), 90, 160});
            }
        }
    }
    const DrawList* const lists[] = {&under, &over, &top};
    const auto target = std::make_shared<Texture>(256, 256, Texture::Use::Target);
    const Color background{0.1f, 0.2f, 0.3f, 1};
    drawer.Draw(lists, target, background);
    const auto whole = drawer.Read(target);

    const std::vector<PixelBox> cuts[] = {
        {{0, 0, 256, 256}},
        {{0, 0, 100, 100}, {100, 0, 256, 100}, {0, 100, 256, 256}},
        {{0, 0, 40, 256}, {40, 0, 170, 256}, {170, 0, 256, 256}},
        {{0, 0, 256, 8}, {0, 8, 256, 130}, {0, 130, 13, 256}, {13, 130, 256, 256}},
    };
    for (const std::vector<PixelBox>& areas : cuts) {
        drawer.Draw(DrawList{}, target, Color{0, 1, 0, 1});
        drawer.Draw(lists, target, background, areas);
        EXPECT_TRUE(drawer.Read(target)->Pixels == whole->Pixels) << areas.size() << " areas";
    }
}

// A render texture shown on the window texel for pixel and unchanged, either way up, shows there what a picture of the
// same texels would: whole and by areas, in boxes that it covers and in boxes that it only reaches into, and again
// once it is drawn into anew.
TEST_F(DrawingTest, ARenderTextureShownTexelForPixelShowsWhatAPictureOfItWould) {
    Window& window =
        Engine::Current().AddService<Window>(WindowOptions{.Width = 256, .Height = 128, .Offscreen = true});
    Drawer& drawer = window.GetDrawer();
    const auto target = std::make_shared<Texture>(96, 64, Texture::Use::Target);
    // Paints the texture with squares in colours of their own, and answers a picture of the same texels.
    const auto paint = [&](std::uint8_t blue) {
        DrawList list;
        list.Reset({96, 64});
        list.Use(nullptr);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 12; ++x) {
                const Vec2 low{static_cast<float>(x * 8), static_cast<float>(y * 8)};
                AddQuad(list, low, low + Vec2{8, 8},
                        {static_cast<std::uint8_t>(x * 20), static_cast<std::uint8_t>(y * 30), blue, 255});
            }
        }
        drawer.Draw(list, target, Color::Black());
        auto picture = std::make_shared<Texture>(96, 64);
        picture->Write({.Width = 96, .Height = 64, .Pixels = drawer.Read(target)->Pixels});
        return picture;
    };
    // The texture over (40, 24) to (136, 88) of the window, its first row at the bottom or at the top.
    const auto shown = [&](const std::shared_ptr<Texture>& texture, bool firstRowDown,
                           std::span<const PixelBox> areas) {
        DrawList list;
        list.Reset({256, 128});
        list.Use(texture, false, false);
        const float bottom = firstRowDown ? 1 : 0;
        const std::array<std::uint8_t, 4> white{255, 255, 255, 255};
        const std::array<Vertex, 4> corners{{{{40, 24}, {0, bottom}, white},
                                             {{136, 24}, {1, bottom}, white},
                                             {{136, 88}, {1, 1 - bottom}, white},
                                             {{40, 88}, {0, 1 - bottom}, white}}};
        list.Add(corners);
        drawer.Draw(DrawList{}, nullptr, Color{0, 1, 0, 1});
        drawer.Draw(list, nullptr, Color{0.2f, 0.3f, 0.4f, 1}, areas);
        return drawer.ReadWindow(256, 128)->Pixels;
    };
    const std::vector<PixelBox> cuts[] = {
        {},
        {{0, 0, 256, 128}},
        {{40, 24, 136, 88}},
        {{50, 30, 100, 80}, {100, 30, 136, 31}},
        {{30, 20, 60, 50}, {60, 50, 140, 90}},
    };
    for (const std::uint8_t blue : {90, 200}) {
        const auto picture = paint(blue);
        for (const bool firstRowDown : {false, true}) {
            for (const std::vector<PixelBox>& areas : cuts) {
                EXPECT_TRUE(shown(target, firstRowDown, areas) == shown(picture, firstRowDown, areas))
                    << "blue " << int{blue} << (firstRowDown ? ", first row down, " : ", first row up, ")
                    << areas.size() << " areas";
            }
        }
        // A box that lies wholly on one side of the rectangle's diagonal is copied all the same, though the triangle
        // on the other side draws nothing in it.
        const std::uint64_t copied = drawer.BoxesCopied();
        const PixelBox beside[] = {{110, 26, 134, 40}};
        EXPECT_TRUE(shown(target, true, beside) == shown(picture, true, beside)) << "blue " << int{blue};
        EXPECT_EQ(drawer.BoxesCopied(), copied + 1) << "blue " << int{blue};
    }
}

/// Opaque white in a clear ring of texels, half covered in between, for parts drawn over their rims.
std::shared_ptr<Texture> RingedPicture() {
    auto picture = std::make_shared<Texture>(16, 16);
    Texture::Patch texels{.Width = 16, .Height = 16, .Pixels = std::vector<std::uint8_t>(16 * 16 * 4)};
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            std::uint8_t* at = &texels.Pixels[static_cast<std::size_t>(y * 16 + x) * 4];
            const bool inside = x >= 3 && x < 13 && y >= 3 && y < 13;
            const bool edge = !inside && x >= 2 && x < 14 && y >= 2 && y < 14;
            const std::uint8_t alpha = inside ? 255 : edge ? 128 : 0;
            std::fill_n(at, 4, alpha);
        }
    }
    picture->Write(std::move(texels));
    return picture;
}

/// Adds the whole picture of the list's batch over the rectangle from `low` to `high`, with a rim where `rimmed`.
void AddPictureQuad(DrawList& list, Vec2 low, Vec2 high, std::array<std::uint8_t, 4> rgba, bool rimmed) {
    std::array<Vertex, 4> corners{
        {{low, {0, 0}, rgba}, {{high.X, low.Y}, {1, 0}, rgba}, {high, {1, 1}, rgba}, {{low.X, high.Y}, {0, 1}, rgba}}};
    for (Vertex& corner : corners) {
        if (!rimmed) continue;
        corner.Rim = {0, 0, 160, 160};
        corner.RimShift = {0.125f, -0.0625f};
        corner.Reads = {{0, 0}, {1, 1}};
    }
    list.Add(corners);
}

// A small picture between two rimmed parts of a box is drawn in their call, with no rim, and shows there what it shows
// drawn in a call of its own, as a frame drawn whole draws it; a large one keeps its call.
TEST_F(DrawingTest, ASmallPictureBetweenRimmedPartsIsDrawnInTheirCallAsItWouldInItsOwn) {
    Window& window =
        Engine::Current().AddService<Window>(WindowOptions{.Width = 128, .Height = 128, .Offscreen = true});
    Drawer& drawer = window.GetDrawer();
    const auto picture = RingedPicture();
    for (const float side : {24.0f, 100.0f}) {
        DrawList list;
        list.Reset({128, 128});
        list.Use(picture, true, true, true);
        AddPictureQuad(list, {10, 12}, {60, 70}, {255, 255, 255, 255}, true);
        list.Use(picture, true, true, false);
        AddPictureQuad(list, {20, 30}, Vec2{20, 30} + Vec2{side, side}, {0, 200, 0, 200}, false);
        list.Use(picture, true, true, true);
        AddPictureQuad(list, {36, 20}, {104, 90}, {255, 255, 255, 255}, true);
        drawer.Draw(list, nullptr, Color::Black());
        const auto whole = drawer.ReadWindow(128, 128);
        drawer.Draw(DrawList{}, nullptr, Color{0, 1, 0, 1});
        const std::uint64_t calls = drawer.CallsMade();
        const PixelBox all[] = {{0, 0, 128, 128}};
        drawer.Draw(list, nullptr, Color::Black(), all);
        EXPECT_EQ(drawer.CallsMade() - calls, side < 64 ? 1u : 3u) << side;
        EXPECT_TRUE(drawer.ReadWindow(128, 128)->Pixels == whole->Pixels) << side;
    }
}

// Boxes around rimmed figures with a picture over each, one with a large picture under it too, take a call for the
// pictures under, one for the rimmed parts and one for the pictures over, however the boxes are ordered, and show
// what a frame drawn whole does.
TEST_F(DrawingTest, BoxesWhoseStatesAlternateTakeACallForEachStateInTheOrderOfTheBoxWithMost) {
    Window& window =
        Engine::Current().AddService<Window>(WindowOptions{.Width = 128, .Height = 128, .Offscreen = true});
    Drawer& drawer = window.GetDrawer();
    const auto picture = RingedPicture();
    DrawList list;
    list.Reset({128, 128});
    list.Use(picture, true, true, false);
    AddPictureQuad(list, {70, 10}, {120, 110}, {0, 200, 0, 200}, false);
    list.Use(picture, true, true, true);
    AddPictureQuad(list, {10, 12}, {50, 60}, {255, 255, 255, 255}, true);
    AddPictureQuad(list, {80, 30}, {110, 80}, {255, 255, 255, 255}, true);
    list.Use(picture, true, true, false);
    AddPictureQuad(list, {20, 20}, {40, 40}, {0, 0, 200, 200}, false);
    AddPictureQuad(list, {90, 90}, {110, 110}, {0, 0, 200, 200}, false);
    drawer.Draw(list, nullptr, Color::Black());
    const auto whole = drawer.ReadWindow(128, 128);
    for (const bool leftFirst : {true, false}) {
        drawer.Draw(DrawList{}, nullptr, Color{0, 1, 0, 1});
        const std::uint64_t calls = drawer.CallsMade();
        const std::vector<PixelBox> left{{0, 0, 64, 128}};
        const std::vector<PixelBox> right{{64, 0, 128, 128}};
        std::vector<PixelBox> boxes = leftFirst ? left : right;
        boxes.push_back(leftFirst ? right.front() : left.front());
        drawer.Draw(list, nullptr, Color::Black(), boxes);
        EXPECT_EQ(drawer.CallsMade() - calls, 3u) << leftFirst;
        EXPECT_TRUE(drawer.ReadWindow(128, 128)->Pixels == whole->Pixels) << leftFirst;
    }
}

// The drawer keeps the vertices of the lists that it drew last and writes again only those that it does not hold: a
// list that grew since keeps its serial, and one drawn after another moves over where that one lay.
TEST_F(DrawingTest, ListsThatGrowOrTakeEachOthersPlaceDrawWhatTheyHoldNow) {
    Window& window = Engine::Current().AddService<Window>(WindowOptions{.Offscreen = true});
    Drawer& drawer = window.GetDrawer();
    DrawList under;
    under.Reset({256, 256});
    under.Use(nullptr);
    AddQuad(under, {0, 0}, {256, 256}, {40, 80, 120, 255});
    DrawList over;
    over.Reset({256, 256});
    over.Use(nullptr);
    AddQuad(over, {20, 20}, {100, 100}, {200, 0, 0, 255});
    const auto target = std::make_shared<Texture>(256, 256, Texture::Use::Target);
    const Color background{0.1f, 0.2f, 0.3f, 1};
    const PixelBox halves[] = {{0, 0, 256, 128}, {0, 128, 256, 256}};
    const DrawList* const both[] = {&under, &over};
    const DrawList* const alone[] = {&over};
    // Drawn by areas after `before`, the lists show what drawing them whole shows.
    const auto expectAsWhole = [&](std::span<const DrawList* const> before, std::span<const DrawList* const> lists,
                                   const std::function<void()>& change, const char* what) {
        drawer.Draw(before, target, background, halves);
        change();
        drawer.Draw(lists, target, background, halves);
        const auto byAreas = drawer.Read(target);
        drawer.Draw(lists, target, background);
        EXPECT_TRUE(drawer.Read(target)->Pixels == byAreas->Pixels) << what;
        return byAreas;
    };
    // The buffer has room for all of them, so that nothing is written only because it grew.
    DrawList many;
    many.Reset({256, 256});
    many.Use(nullptr);
    for (int i = 0; i < 64; ++i) AddQuad(many, {0, 0}, {1, 1}, {0, 0, 0, 255});
    drawer.Draw(many, target, background);
    const std::uint64_t serial = over.Serial();
    const auto grown =
        expectAsWhole(both, both, [&] { AddQuad(over, {150, 150}, {220, 220}, {0, 0, 200, 255}); }, "a list that grew");
    ASSERT_EQ(over.Serial(), serial);
    EXPECT_EQ(test::PixelAt(*grown, {180, 180}), "0000c8");
    expectAsWhole(
        both, both, [&] { AddQuad(under, {30, 160}, {60, 200}, {0, 200, 0, 255}); },
        "a list that moved as the one before it grew");
    expectAsWhole(alone, both, [] {}, "a list drawn after another that took its place");
    const auto anew = expectAsWhole(
        both, both,
        [&] {
            under.Reset({256, 256});
            AddQuad(under, {0, 0}, {256, 256}, {90, 90, 90, 255});
        },
        "a list drawn anew");
    EXPECT_EQ(test::PixelAt(*anew, {240, 10}), "5a5a5a");

    // Drawn anew in the place of the list shown, which the buffer holds, a list is written only where it differs from
    // that one: wherever that lies among its corners, and however many more or fewer it has.
    const auto rows = [](int moved, int count) {
        DrawList list;
        list.Reset({256, 256});
        list.Use(nullptr);
        for (int i = 0; i < count; ++i) {
            const float x = static_cast<float>(i % 8 * 32);
            const float y = static_cast<float>(i / 8 * 40 + (i == moved ? 12 : 0));
            AddQuad(list, {x, y}, {x + 24, y + 16}, {static_cast<std::uint8_t>(i * 5), 100, 200, 255});
        }
        return list;
    };
    for (const auto& [moved, count, what] : {std::tuple{13, 37, "a quad among the first"},
                                             {36, 37, "the last quad, after the last whole stretch"},
                                             {3, 45, "a list that grew"},
                                             {20, 30, "a list that shrank"}}) {
        const DrawList was = rows(-1, 37);
        const DrawList now = rows(moved, count);
        const DrawList* const shown[] = {&was};
        const DrawList* const drawn[] = {&now};
        drawer.Draw(shown, target, background, halves);
        drawer.Draw(drawn, target, background, halves, shown);
        const auto byAreas = drawer.Read(target);
        // Made anew, the same list is written whole.
        drawer.Draw(rows(moved, count), target, background);
        EXPECT_TRUE(drawer.Read(target)->Pixels == byAreas->Pixels) << what;
    }
}

// Under an opaque plate that, with what lies over it, is as the screen shows it, the screen is left as it is however
// the list under the plate changes, and wherever the plate moves in its own list; but not once texels over the plate
// are written, nor once the list over it holds another triangle, whether it took a new serial or kept its own while
// it grew.
TEST_F(DrawingTest, WhatIsKeptUnderAPlateIsDrawnAgainOnceAnythingOverItChanges) {
    Window& window = Engine::Current().AddService<Window>(WindowOptions{.Offscreen = true});
    Drawer& drawer = window.GetDrawer();
    const auto quad = [](DrawList& list, Vec2 low, Vec2 high, std::array<std::uint8_t, 4> rgba) {
        const std::array<Vertex, 4> corners{{{low, {0, 1}, rgba},
                                             {{high.X, low.Y}, {1, 1}, rgba},
                                             {high, {1, 0}, rgba},
                                             {{low.X, high.Y}, {0, 0}, rgba}}};
        list.Add(corners);
    };
    const auto texels = [](std::uint8_t red) {
        std::vector<std::uint8_t> pixels;
        for (int i = 0; i < 16; ++i) pixels.insert(pixels.end(), {red, 40, 90, 255});
        return Texture::Patch{.Width = 4, .Height = 4, .Pixels = pixels};
    };
    const auto video = std::make_shared<Texture>(4, 4);
    video->Write(texels(200));
    const auto underAt = [&](float x) {
        DrawList under;
        under.Reset({256, 256});
        under.Use(nullptr);
        quad(under, {0, 0}, {256, 256}, {20, 20, 20, 255});
        quad(under, {x, 100}, {x + 40, 140}, {255, 255, 0, 255});
        return under;
    };
    // The plate, unblended, and a picture of the texture over it.
    DrawList over;
    over.Reset({256, 256});
    over.Use(nullptr, false);
    quad(over, {48, 48}, {208, 208}, {30, 60, 90, 255});
    over.Use(video);
    quad(over, {150, 150}, {190, 190}, {255, 255, 255, 255});
    const std::vector<PixelBox> areas{{0, 0, 256, 256}};
    const Vec2 mark{128, 120};
    const auto read = [&] { return drawer.ReadWindow(256, 256); };
    // The screen shows `shown` drawn whole, and a mark under the plate that no list holds.
    const auto show = [&](const DrawList& under, const DrawList& over) {
        const DrawList* const lists[] = {&under, &over};
        drawer.Draw(lists, nullptr, Color::Black());
        DrawList marked;
        marked.Reset({256, 256});
        marked.Use(nullptr, false);
        quad(marked, mark - Vec2{4, 4}, mark + Vec2{4, 4}, {255, 0, 255, 255});
        drawer.Draw(marked, nullptr, std::nullopt);
    };
    const auto whole = [&](const DrawList& under, const DrawList& over) {
        const DrawList* const lists[] = {&under, &over};
        drawer.Draw(lists, nullptr, Color::Black());
        return read();
    };

    // The list under the plate moves under it: the mark stays.
    const DrawList wasUnder = underAt(60);
    const DrawList wasOver = over;
    show(wasUnder, wasOver);
    const DrawList under = underAt(110);
    const DrawList* const lists[] = {&under, &over};
    const DrawList* const before[] = {&wasUnder, &wasOver};
    drawer.Draw(lists, nullptr, Color::Black(), areas, before);
    EXPECT_EQ(test::PixelAt(*read(), mark), "ff00ff");
    // A shape added under the plate in its own list moves it there: what lies over it is still as it was.
    DrawList moved;
    moved.Reset({256, 256});
    moved.Use(nullptr);
    quad(moved, {100, 60}, {140, 80}, {0, 255, 255, 255});
    moved.Use(nullptr, false);
    quad(moved, {48, 48}, {208, 208}, {30, 60, 90, 255});
    moved.Use(video);
    quad(moved, {150, 150}, {190, 190}, {255, 255, 255, 255});
    show(wasUnder, wasOver);
    const DrawList* const movedLists[] = {&under, &moved};
    drawer.Draw(movedLists, nullptr, Color::Black(), areas, before);
    EXPECT_EQ(test::PixelAt(*read(), mark), "ff00ff");

    // Texels over the plate written since.
    show(wasUnder, wasOver);
    video->Write(texels(90));
    drawer.Draw(lists, nullptr, Color::Black(), areas, before);
    auto drawn = read();
    EXPECT_TRUE(drawn->Pixels == whole(under, over)->Pixels) << "texels written";
    EXPECT_NE(test::PixelAt(*drawn, mark), "ff00ff");
    // Drawing to the screen forgets what was written before it.
    show(wasUnder, wasOver);
    drawer.Draw(lists, nullptr, Color::Black(), areas, before);
    EXPECT_EQ(test::PixelAt(*read(), mark), "ff00ff");

    // A shape added over the plate, which gives the list a serial of its own.
    show(wasUnder, wasOver);
    quad(over, {60, 60}, {90, 90}, {255, 255, 255, 255});
    drawer.Draw(lists, nullptr, Color::Black(), areas, before);
    drawn = read();
    EXPECT_TRUE(drawn->Pixels == whole(under, over)->Pixels) << "a shape added";
    EXPECT_NE(test::PixelAt(*drawn, mark), "ff00ff");

    // A list that grows keeps its serial: its new triangles are drawn by areas as whole.
    DrawList growing;
    growing.Reset({256, 256});
    growing.Use(nullptr);
    quad(growing, {10, 10}, {50, 50}, {0, 255, 0, 255});
    const DrawList* const grown[] = {&under, &growing};
    drawer.Draw(grown, nullptr, Color::Black(), areas);
    const std::uint64_t serial = growing.Serial();
    quad(growing, {200, 200}, {240, 240}, {0, 0, 255, 255});
    ASSERT_EQ(growing.Serial(), serial);
    drawer.Draw(grown, nullptr, Color::Black(), areas);
    drawn = read();
    EXPECT_TRUE(drawn->Pixels == whole(under, growing)->Pixels) << "a list grown";
    EXPECT_EQ(test::PixelAt(*drawn, {220, 220}), "0000ff");
}

// A picture drawn again after pixels were written into another texture shows its own texels: writing binds the other.
TEST_F(DrawingTest, APictureDrawnAfterAnotherTextureIsWrittenShowsItsOwnTexels) {
    Window& window = Engine::Current().AddService<Window>(WindowOptions{.Offscreen = true});
    Drawer& drawer = window.GetDrawer();
    const auto filled = [](std::array<std::uint8_t, 4> texel) {
        const auto texture = std::make_shared<Texture>(4, 4);
        std::vector<std::uint8_t> pixels;
        for (int i = 0; i < 16; ++i) pixels.insert(pixels.end(), texel.begin(), texel.end());
        texture->Write({.Width = 4, .Height = 4, .Pixels = pixels});
        return texture;
    };
    const auto red = filled({255, 0, 0, 255});
    const auto blue = filled({0, 0, 255, 255});
    const auto quad = [](DrawList& list, float left, float right) {
        const std::array<std::uint8_t, 4> white{255, 255, 255, 255};
        const std::array<Vertex, 4> corners{{{{left, 0}, {0, 1}, white},
                                             {{right, 0}, {1, 1}, white},
                                             {{right, 64}, {1, 0}, white},
                                             {{left, 64}, {0, 0}, white}}};
        list.Add(corners);
    };
    const auto target = std::make_shared<Texture>(64, 64, Texture::Use::Target);
    DrawList first;
    first.Reset({64, 64});
    first.Use(red);
    quad(first, 0, 64);
    drawer.Draw(first, target, Color::Black());
    blue->Write({.Width = 1, .Height = 1, .Pixels = {0, 255, 0, 255}});
    DrawList second;
    second.Reset({64, 64});
    second.Use(red);
    quad(second, 0, 32);
    second.Use(blue);
    quad(second, 32, 64);
    for (const auto& areas : {std::vector<PixelBox>{}, std::vector<PixelBox>{{0, 0, 64, 64}}}) {
        drawer.Draw(second, target, Color::Black(), areas);
        const auto frame = drawer.Read(target);
        EXPECT_EQ(test::PixelAt(*frame, {10, 30}), "ff0000") << areas.size() << " areas";
        EXPECT_EQ(test::PixelAt(*frame, {50, 30}), "0000ff") << areas.size() << " areas";
        blue->Write({.Width = 1, .Height = 1, .Pixels = {0, 255, 0, 255}});
    }
}

// Leaves its pictures in the build folder, to be looked at after a change to the theme or the widgets.
TEST_F(DrawingTest, TheWidgetSheetFitsAtEverySize) {
    test::MountWidgets();
    Ui.Resize(1920, 1080);
    Show(ReadFile(test::SourcePath("tests/engine/widget_sheet.yaml")));
    Ui.Step(2);
    Ui.Click("Promo");
    for (int i = 0; i < 3; ++i) Ui.PressKey(Key::Left, {Key::LeftShift});

    for (const auto& [width, height] : {std::pair(1920, 1080), std::pair(1024, 768), std::pair(1280, 720)}) {
        Ui.Resize(width, height);
        if (width == 1280) Ui.Click("Language");
        const auto frame = Ui.Screenshot(fmt::format("widgets-{}x{}", width, height));
        EXPECT_THAT(Ui.CutLabels(), testing::ElementsAre(testing::HasSubstr("/TooLong: ")));
        EXPECT_EQ(test::PixelAt(*frame, Box::Of(Ui.Find("Buy")).ScreenArea().Min + Vec2{4, 4}), "fdd300");
        // A button that cannot be pressed is no call to action.
        const auto locked = test::PixelAt(*frame, Box::Of(Ui.Find("Locked")).ScreenArea().Min + Vec2{4, 4});
        EXPECT_TRUE(locked.substr(0, 2) == locked.substr(2, 2) && locked.substr(2, 2) == locked.substr(4, 2)) << locked;
        EXPECT_LE(Engine::Current().FindService<Window>()->LastFrame().Batches().size(), 8u);
    }
}

/// What `frames` frames cost a window of 1000x500: the pixels it showed, a frame drawn whole counting as the whole
/// screen, and how many it drew whole. `step(i)` makes frame i's changes and steps the canvases.
struct FramesShown {
    std::int64_t Pixels = 0;
    int Whole = 0;
};
FramesShown ShowFrames(Window& window, int frames, const std::function<void(int)>& step) {
    FramesShown shown;
    for (int i = 0; i < frames; ++i) {
        step(i);
        window.Present();
        const auto& areas = window.ShownAreas();
        if (!areas) {
            ++shown.Whole;
            shown.Pixels += std::int64_t{1000} * 500;
        }
        for (const PixelBox& box : areas.value_or(std::vector<PixelBox>{})) shown.Pixels += box.Area();
    }
    return shown;
}

}  // namespace
// Going apart and back draws the screen whole twice, so a start that changes every so often soon stops going apart:
// it draws hardly more than drawing the canvases into the screen themselves would.
TEST_F(DrawingTest, AStartThatChangesEverySoOftenCostsLittleMoreThanDrawingItIn) {
    Show(R"(
/Backdrop: {Plate: {color: 203040, gradient: down, endColor: 604020}}
/Card: {Box: {bottomLeft: [80, 80, 120, 90]}, Plate: {color: 30a0ff 50%, cut: 12}}
/Spinner: {Box: {bottomLeft: [200, 50, 400, 400]}, Plate: {color: ffcc00 40%, cut: 40}}
/Glow: {Box: {bottomLeft: [350, 200, 100, 100]}, Plate: {color: ffffff 30%, radius: 50}}
)");
    Window& window = Engine::Current().AddService<Window>(WindowOptions{.Offscreen = true});
    ASSERT_TRUE(window.DrawsChangesOnly());
    Node& spinner = Ui.Find("Spinner");
    for (const int every : {20, 30}) {
        std::array<FramesShown, 2> shown{};
        for (const bool keep : {false, true}) {
            window.KeepStillCanvases(keep);
            shown[keep] = ShowFrames(window, 300, [&](int i) {
                spinner.SetLocalRotation(Quat::AngleAxis(0.01f * static_cast<float>(i), Vec3::Forward()));
                if (i % every == every - 1) Box::Of(Ui.Find("Card")).Position = {80.0f + static_cast<float>(i % 7), 80};
                Ui.Step();
            });
        }
        EXPECT_LE(shown[1].Whole, shown[0].Whole + 4) << "every " << every;
        EXPECT_LE(shown[1].Pixels, shown[0].Pixels * 5 / 4) << "every " << every;
    }
}

// The still end over what changes goes apart too, but one that changes every so often soon stops going apart, and one
// that reaches every cell of the screen, as a dim over it does, stays among the rest: going apart and back would draw
// the screen whole.
TEST_F(DrawingTest, AStillEndThatChangesOrSpansTheScreenCostsLittleMoreThanDrawingItIn) {
    Show(R"(
/Backdrop: {Plate: {color: 203040, gradient: down, endColor: 604020}}
/Spinner: {Box: {bottomLeft: [200, 50, 400, 400]}, Plate: {color: ffcc00 40%, cut: 40}}
/Dim: {Plate: 00000099}
/Notice: {Box: {bottomLeft: [760, 400, 160, 60]}, Plate: {color: 202030, cut: 10}}
/Mark: {Box: {bottomLeft: [780, 410, 20, 20]}, Plate: ffffff}
)");
    Window& window = Engine::Current().AddService<Window>(WindowOptions{.Offscreen = true});
    ASSERT_TRUE(window.DrawsChangesOnly());
    Node& spinner = Ui.Find("Spinner");
    Node& dimmed = Ui.Find("Dim");
    // The textures of the screen's canvases that the screen shows.
    const auto kept = [&] {
        return std::ranges::count_if(window.LastFrame().Batches(), [](const Batch& batch) {
            return batch.Held && batch.Held->Usage == Texture::Use::Target;
        });
    };
    for (const bool dim : {false, true}) {
        dimmed.SetActive(dim);
        for (const int every : {20, 30, 0}) {
            std::array<FramesShown, 2> shown{};
            for (const bool keep : {false, true}) {
                window.KeepStillCanvases(keep);
                shown[keep] = ShowFrames(window, 300, [&](int i) {
                    spinner.SetLocalRotation(Quat::AngleAxis(0.01f * static_cast<float>(i), Vec3::Forward()));
                    if (every > 0 && i % every == every - 1) {
                        Get<Plate>("Mark").Color = i / every % 2 ? Color::White() : *Color::FromHex("ff0000");
                    }
                    Ui.Step();
                });
                EXPECT_TRUE(window.StartKeptApart() == keep) << "dim " << dim << ", every " << every;
            }
            EXPECT_LE(shown[1].Whole, shown[0].Whole + 4) << "dim " << dim << ", every " << every;
            EXPECT_LE(shown[1].Pixels, shown[0].Pixels * 5 / 4) << "dim " << dim << ", every " << every;
            // A notice that keeps still goes apart alone, held with the start in one texture under the plain spinner;
            // over a dim, it stays in the screen's list with it.
            if (every == 0) {
                EXPECT_EQ(kept(), 1) << "dim " << dim;
                EXPECT_EQ(window.EndKeptApart(), !dim) << "dim " << dim;
            }
        }
    }
}

// Each box that a kept start is copied into costs a copy, which spares little where the boxes are small: the start
// goes apart under what changes only where that changes a good share of the screen.
TEST_F(DrawingTest, AStartGoesApartOnlyUnderChangesLargeEnoughToGainByIt) {
    Show(R"(
/Backdrop: {Plate: {color: 203040, gradient: down, endColor: 604020}}
/Spinner: {Box: {bottomLeft: [480, 230, 40, 40]}, Plate: {color: ffcc00 40%, cut: 4}}
)");
    Window& window = Engine::Current().AddService<Window>(WindowOptions{.Offscreen = true});
    ASSERT_TRUE(window.DrawsChangesOnly());
    window.KeepStillCanvases(true);
    Node& spinner = Ui.Find("Spinner");
    int steps = 0;
    for (const auto& [scale, apart] : {std::pair(1.0f, false), std::pair(10.0f, true)}) {
        spinner.SetLocalScale(Vec3::One() * scale);
        for (int i = 0; i < 40; ++i) {
            spinner.SetLocalRotation(Quat::AngleAxis(0.01f * static_cast<float>(++steps), Vec3::Forward()));
            Ui.Step();
            window.Present();
        }
        EXPECT_EQ(window.StartKeptApart(), apart) << "scaled " << scale;
    }
}

namespace {

/// Boxes of 37 by 29 pixels side by side over a target of 256 by 256, those at its right and top edges narrower.
std::vector<PixelBox> Tiles() {
    std::vector<PixelBox> tiles;
    for (int y = 0; y < 256; y += 29) {
        for (int x = 0; x < 256; x += 37) tiles.push_back({x, y, std::min(x + 37, 256), std::min(y + 29, 256)});
    }
    return tiles;
}

/// Areas of a target of 256 by 256 to draw by: tiles over all of it, two halves, and three boxes apart.
std::vector<std::vector<PixelBox>> AreaCuts() {
    return {
        Tiles(), {{0, 0, 256, 101}, {0, 101, 256, 256}}, {{25, 15, 90, 70}, {90, 60, 180, 200}, {150, 200, 240, 256}}};
}

/// Of `lists` drawn by `areas` over a target of 256 by 256 that holds green: the pixels outside the areas that
/// changed, and the most that a channel inside them differs from the lists drawn whole.
struct DrawnByAreas {
    int Outside = 0;
    int Largest = 0;
};

DrawnByAreas DrawByAreas(Drawer& drawer, std::span<const DrawList* const> lists, std::span<const PixelBox> areas) {
    const auto target = std::make_shared<Texture>(256, 256, Texture::Use::Target);
    const Color background{0.1f, 0.2f, 0.3f, 1};
    drawer.Draw(lists, target, background);
    const auto whole = drawer.Read(target);
    drawer.Draw(DrawList{}, target, Color{0, 1, 0, 1});
    const auto green = drawer.Read(target);
    drawer.Draw(lists, target, background, areas);
    const auto byAreas = drawer.Read(target);
    DrawnByAreas drawn;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const auto holds = [&](const PixelBox& box) {
                return x >= box.Left && x < box.Right && y >= box.Bottom && y < box.Top;
            };
            // The picture holds its top row first.
            const auto at = static_cast<std::ptrdiff_t>((static_cast<std::size_t>(255 - y) * 256 + x) * 4);
            const auto& shown = byAreas->Pixels;
            if (!std::ranges::any_of(areas, holds)) {
                drawn.Outside += !std::equal(shown.begin() + at, shown.begin() + at + 4, green->Pixels.begin() + at);
                continue;
            }
            for (std::ptrdiff_t channel = at; channel < at + 4; ++channel)
                drawn.Largest = std::max(drawn.Largest, std::abs(shown[channel] - whole->Pixels[channel]));
        }
    }
    return drawn;
}

/// Writes a picture of 16 by 16 texels at (64, 64) of an atlas page, its colour changing along each axis over a
/// checker of light and dark, its first `clear` columns clear.
void WriteChecker(Texture& page, int clear) {
    std::vector<std::uint8_t> texels;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const std::array<std::uint8_t, 4> texel{
                static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 16),
                static_cast<std::uint8_t>((x + y) % 2 ? 200 : 40), static_cast<std::uint8_t>(x < clear ? 0 : 255)};
            texels.insert(texels.end(), texel.begin(), texel.end());
        }
    }
    page.Write({.X = 64, .Y = 64, .Width = 16, .Height = 16, .Pixels = texels});
}

/// Where a point (u, v) of that picture, each from 0 to 1, lies on its page.
Vec2 CheckerUv(float u, float v) { return Vec2{(64 + 16 * u) / Atlas::PageSide, (64 + 16 * v) / Atlas::PageSide}; }

}  // namespace

// Triangles that reach out of an area are cut to it and drawn without its scissor, a state's triangles of every area
// in one call: the pixels are those that drawing them whole gives, and no pixel outside the areas changes. Among them
// a picture turned askew, a long sliver, a picture's rectangle, a triangle whose corners differ in colour and one whose
// corners differ in grey, which the renderer takes from the last corner.
TEST_F(DrawingTest, TrianglesReachingOutOfTheirAreasDrawOnlyInsideThemAsWhole) {
    Window& window = Engine::Current().AddService<Window>(WindowOptions{.Offscreen = true});
    Drawer& drawer = window.GetDrawer();
    Atlas atlas;
    const std::shared_ptr<Texture> page = atlas.PageLike(nullptr);
    WriteChecker(*page, 2);
    const auto uv = CheckerUv;
    using Rgba = std::array<std::uint8_t, 4>;
    const Rgba white{255, 255, 255, 255};
    DrawList list;
    list.Reset({256, 256});
    list.Use(page);
    const Vertex askew[] = {{{30, 12}, uv(0, 0), white},
                            {{200, 40}, uv(1, 0), white},
                            {{171, 210}, uv(1, 1), white},
                            {{1, 182}, uv(0, 1), white}};
    list.Add(askew);
    const Rgba see{40, 120, 90, 160};
    const Vertex sliver[] = {
        {{3, 250}, Atlas::WhiteUv, see}, {{251, 5}, Atlas::WhiteUv, see}, {{253, 9}, Atlas::WhiteUv, see}};
    list.Add(sliver);
    const Vertex rectangle[] = {{{70, 90}, uv(0, 0), white},
                                {{190, 90}, uv(1, 0), white},
                                {{190, 150}, uv(1, 1), white},
                                {{70, 150}, uv(0, 1), white}};
    list.Add(rectangle);
    const Vertex mixed[] = {{{20, 20}, Atlas::WhiteUv, {255, 0, 0, 255}},
                            {{120, 30}, Atlas::WhiteUv, {0, 0, 255, 255}},
                            {{60, 110}, Atlas::WhiteUv, {0, 200, 0, 255}}};
    list.Add(mixed);
    const Rgba orange{250, 140, 20, 255};
    const Vertex greyed[] = {{{140, 150}, Atlas::WhiteUv, orange, 0},
                             {{240, 150}, Atlas::WhiteUv, orange, 0},
                             {{190, 200}, Atlas::WhiteUv, orange, 1}};
    list.Add(greyed);
    ASSERT_EQ(list.Batches().size(), 1u);

    const auto target = std::make_shared<Texture>(256, 256, Texture::Use::Target);
    const Color background{0.1f, 0.2f, 0.3f, 1};
    drawer.Draw(list, target, background);
    const auto whole = drawer.Read(target);
    // The greyed triangle is grey all over, as its last corner says.
    const std::string grey = test::PixelAt(*whole, {190, 170});
    EXPECT_EQ(grey, grey.substr(0, 2) + grey.substr(0, 2) + grey.substr(0, 2));

    const DrawList* const alone[] = {&list};
    for (const std::vector<PixelBox>& areas : AreaCuts()) {
        const DrawnByAreas drawn = DrawByAreas(drawer, alone, areas);
        EXPECT_EQ(drawn.Outside, 0) << areas.size() << " areas";
        // A corner cut from a picture's edge reads it where the whole one would, but for a rounding.
        EXPECT_LE(drawn.Largest, 1) << areas.size() << " areas";
    }
}

// Edges between whole pixels pass exactly through pixel centres at some slopes, where the renderer's rule for such
// centres decides; cut where the edge crosses an area at no whole or half pixel, they draw those pixels as whole.
TEST_F(DrawingTest, EdgesThroughPixelCentresCutToAreasDrawTheirPixelsAsWhole) {
    Window& window = Engine::Current().AddService<Window>(WindowOptions{.Offscreen = true});
    Drawer& drawer = window.GetDrawer();
    Atlas atlas;
    const std::shared_ptr<Texture> page = atlas.PageLike(nullptr);
    const std::array<std::uint8_t, 4> see{40, 120, 90, 160};
    const std::vector<PixelBox> tiles = Tiles();
    for (const Vec2 far : {Vec2{220, 30}, Vec2{210, 40}, Vec2{30, 240}, Vec2{250, 250}}) {
        DrawList list;
        list.Reset({256, 256});
        list.Use(page);
        const Vertex slanted[] = {
            {{0, 10}, Atlas::WhiteUv, see}, {far, Atlas::WhiteUv, see}, {{3, 200}, Atlas::WhiteUv, see}};
        list.Add(slanted);
        const DrawList* const alone[] = {&list};
        EXPECT_EQ(DrawByAreas(drawer, alone, tiles).Largest, 0) << far.X << "," << far.Y;
    }
}

// A rectangle laid as two triangles is moved to the areas' edges however its picture lies on it, and one whose
// picture is no parallelogram is cut as two triangles: each shows in the areas what it shows whole.
TEST_F(DrawingTest, RectanglesCutToAreasShowTheirPicturesAsWhole) {
    Window& window = Engine::Current().AddService<Window>(WindowOptions{.Offscreen = true});
    Drawer& drawer = window.GetDrawer();
    Atlas atlas;
    const std::shared_ptr<Texture> page = atlas.PageLike(nullptr);
    WriteChecker(*page, 0);
    const auto uv = CheckerUv;
    const std::vector<PixelBox> tiles = Tiles();
    const std::array<std::uint8_t, 4> white{255, 255, 255, 255};
    struct Case {
        const char* Name;
        std::array<Vec2, 4> Positions;
        std::array<Vec2, 4> Uvs;
    };
    const std::array<Vec2, 4> across{{{20, 30}, {230, 30}, {230, 220}, {20, 220}}};
    const Case cases[] = {
        {"upright", across, {uv(0, 0), uv(1, 0), uv(1, 1), uv(0, 1)}},
        {"mirrored", {{{230, 30}, {20, 30}, {20, 220}, {230, 220}}}, {uv(0, 0), uv(1, 0), uv(1, 1), uv(0, 1)}},
        {"turned", across, {uv(0, 1), uv(0, 0), uv(1, 0), uv(1, 1)}},
        {"laid upwards", {{{20, 30}, {20, 220}, {230, 220}, {230, 30}}}, {uv(0, 0), uv(0, 1), uv(1, 1), uv(1, 0)}},
        {"sheared", across, {uv(0, 0), uv(1, 0.25f), uv(1, 1.25f), uv(0, 1)}},
        {"no parallelogram", across, {uv(0, 0), uv(1, 0), uv(0.75f, 1), uv(0.25f, 1)}},
    };
    for (const Case& shown : cases) {
        DrawList list;
        list.Reset({256, 256});
        list.Use(page);
        std::array<Vertex, 4> corners{};
        for (std::size_t k = 0; k < 4; ++k) corners[k] = {shown.Positions[k], shown.Uvs[k], white};
        list.Add(corners);
        // A corner moved along a picture's edge reads it where the whole one would, but for a rounding.
        const DrawList* const alone[] = {&list};
        EXPECT_LE(DrawByAreas(drawer, alone, tiles).Largest, 1) << shown.Name;
    }
}

// A polygon whose picture lies flat on it is cut to each area in one piece, and one whose picture does not is cut
// triangle by triangle: either shows in the areas what it shows whole, and nothing outside them.
TEST_F(DrawingTest, PolygonsCutToAreasShowTheirPicturesAsWhole) {
    Window& window = Engine::Current().AddService<Window>(WindowOptions{.Offscreen = true});
    Drawer& drawer = window.GetDrawer();
    Atlas atlas;
    const std::shared_ptr<Texture> page = atlas.PageLike(nullptr);
    WriteChecker(*page, 0);
    const std::array<std::uint8_t, 4> white{255, 255, 255, 255};
    // The picture spread over a parallelogram turned askew, of which each polygon takes a part.
    const auto at = [](Vec2 uv) { return Vec2{40.37f, 20.61f} + Vec2{180, 40} * uv.X + Vec2{-50, 170} * uv.Y; };
    struct Case {
        const char* Name;
        std::vector<Vec2> Shown;
        /// Where the picture lies on the polygon, none for where the parallelogram puts it.
        std::vector<Vec2> Moved;
    };
    const std::vector<Vec2> hexagon{{0.25f, 0}, {0.75f, 0}, {1, 0.5f}, {0.75f, 1}, {0.25f, 1}, {0, 0.5f}};
    std::vector<Vec2> bent = hexagon;
    bent[3] = {0.6f, 0.9f};
    const Case cases[] = {
        {"a flat hexagon", hexagon, {}},
        {"a flat pentagon", {{0, 0}, {1, 0}, {1, 0.5f}, {0.5f, 1}, {0, 0.5f}}, {}},
        {"a bent hexagon", hexagon, bent},
    };
    for (const Case& shown : cases) {
        DrawList list;
        list.Reset({256, 256});
        list.Use(page);
        std::vector<Vertex> corners;
        for (std::size_t k = 0; k < shown.Shown.size(); ++k) {
            const Vec2 uv = shown.Moved.empty() ? shown.Shown[k] : shown.Moved[k];
            corners.push_back({at(shown.Shown[k]), CheckerUv(uv.X, uv.Y), white});
        }
        list.Add(corners);
        const DrawList* const alone[] = {&list};
        for (const std::vector<PixelBox>& areas : AreaCuts()) {
            const DrawnByAreas drawn = DrawByAreas(drawer, alone, areas);
            EXPECT_EQ(drawn.Outside, 0) << shown.Name << ", " << areas.size() << " areas";
            // A corner cut from a picture's edge reads it where the whole one would, but for a rounding.
            EXPECT_LE(drawn.Largest, 1) << shown.Name << ", " << areas.size() << " areas";
        }
    }
}

// Lists that mask, drawn together by areas, each start on a clear stencil in every area, however the areas' steps
// are joined into calls: what one list marks masks nothing of the next.
TEST_F(DrawingTest, ListsThatMaskDrawnTogetherByAreasMaskAsWhole) {
    Window& window = Engine::Current().AddService<Window>(WindowOptions{.Offscreen = true});
    Drawer& drawer = window.GetDrawer();
    const auto masking = [](DrawList& list, Vec2 centre, float reach, std::array<std::uint8_t, 4> rgba) {
        list.Reset({256, 256});
        list.Use(nullptr);
        list.Masking = {1, StencilWrite::Set};
        const std::array<std::uint8_t, 4> white{255, 255, 255, 255};
        const Vertex diamond[] = {{centre + Vec2{0, -reach}, {}, white},
                                  {centre + Vec2{reach, 0}, {}, white},
                                  {centre + Vec2{0, reach}, {}, white},
                                  {centre + Vec2{-reach, 0}, {}, white}};
        list.Add(diamond);
        list.Masking = {1};
        AddQuad(list, {0, 0}, {256, 256}, rgba);
        list.Masking = {};
    };
    DrawList under;
    AddSquares(under);
    DrawList over;
    masking(over, {100, 120}, 90, {200, 30, 30, 255});
    DrawList top;
    masking(top, {170, 110}, 70, {0, 40, 160, 160});
    const DrawList* const lists[] = {&under, &over, &top};
    const auto target = std::make_shared<Texture>(256, 256, Texture::Use::Target);
    const Color background{0.1f, 0.2f, 0.3f, 1};
    drawer.Draw(lists, target, background);
    const auto whole = drawer.Read(target);
    // The first list's square under the first mask only, and under the second only.
    EXPECT_EQ(test::PixelAt(*whole, {30, 256 - 120}), "c81e1e");
    EXPECT_NE(test::PixelAt(*whole, {225, 256 - 110}), test::PixelAt(*whole, {30, 256 - 120}));

    for (const std::vector<PixelBox>& areas : AreaCuts()) {
        const DrawnByAreas drawn = DrawByAreas(drawer, lists, areas);
        EXPECT_EQ(drawn.Outside, 0) << areas.size() << " areas";
        EXPECT_EQ(drawn.Largest, 0) << areas.size() << " areas";
    }
}

}  // namespace scorvex::engine
