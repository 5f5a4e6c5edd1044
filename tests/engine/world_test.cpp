#include "engine/world/world.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/render/atlas.h"
#include "engine/render/draw_list.h"
#include "engine/render/window.h"
#include "engine/scene/fields.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "engine/ui/box.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/world/figure.h"
#include "engine/world/physics.h"
#include "engine/world/shapes.h"
#include "engine/world/view.h"
#include "tests/engine/ui_fixture.h"
#include "tests/support/engine/top_down_camera.h"

namespace scorvex::engine {
namespace {

/// Hears the pointer and the triggers, and writes down what it heard.
class WorldListener final : public Component, public IWorldPointerListener, public ITriggerListener {
public:
    static const RecordType& Table();

    void OnPointerEnter() override { Heard.push_back("enter"); }
    void OnPointerExit() override { Heard.push_back("exit"); }
    void OnTriggerEnter(Collider& other) override { Heard.push_back("+" + other.GetNode().Name()); }
    void OnTriggerExit(Collider& other) override { Heard.push_back("-" + other.GetNode().Name()); }

    std::vector<std::string> Heard;
};

SCORVEX_COMPONENT(WorldListener, Component)

/// A plain square of two units on the ground about `node`, and where it lies.
void PaintSquare(WorldPainter& painter, const Node& node, Color color) {
    const Vec3 at = painter.Placement(node).Translation();
    const WorldVertex corners[] = {{at + Vec3{-1, 0, -1}, {0, 1}, color},
                                   {at + Vec3{1, 0, -1}, {1, 1}, color},
                                   {at + Vec3{1, 0, 1}, {1, 0}, color},
                                   {at + Vec3{-1, 0, 1}, {0, 0}, color}};
    painter.Polygon(corners);
}
Bounds SquareBounds(const Node& node) {
    const Vec3 at = node.Position();
    return {at - Vec3{1, 0, 1}, at + Vec3{1, 0, 1}};
}

/// A plain square of two units on the ground, which counts how often a camera projects it.
class CountedSquare final : public Renderer {
public:
    static const RecordType& Table();

    void Paint(WorldPainter& painter) const override {
        ++Painted;
        PaintSquare(painter, GetNode(), Tint);
    }
    Bounds WorldBounds() const override { return SquareBounds(GetNode()); }

    Color Tint = Color::White();
    mutable int Painted = 0;
};

SCORVEX_COMPONENT(CountedSquare, Renderer)

/// Two squares of a unit side by side, left and right of its node, each with its own picture.
class PicturedPair final : public Renderer {
public:
    static const RecordType& Table();

    void Paint(WorldPainter& painter) const override {
        const Vec3 at = painter.Placement(GetNode()).Translation();
        for (const auto& [offset, picture] : {std::pair{-1.0f, Left}, std::pair{0.0f, Right}}) {
            const Vec3 low = at + Vec3{offset, 0, -0.5f};
            const WorldVertex corners[] = {{low, {0, 1}, Color::White()},
                                           {low + Vec3{1, 0, 0}, {1, 1}, Color::White()},
                                           {low + Vec3{1, 0, 1}, {1, 0}, Color::White()},
                                           {low + Vec3{0, 0, 1}, {0, 0}, Color::White()}};
            painter.Polygon(corners, picture);
        }
    }
    Bounds WorldBounds() const override {
        const Vec3 at = GetNode().Position();
        return {at - Vec3{1, 0, 0.5f}, at + Vec3{1, 0, 0.5f}};
    }

    AssetRef<Picture> Left;
    AssetRef<Picture> Right;
};

SCORVEX_COMPONENT(PicturedPair, Renderer)

/// A plain square of two units on the ground in its own shade, which names what it paints by and counts how often a
/// camera projects it.
class KeyedSquare final : public Renderer {
public:
    static const RecordType& Table();

    void Paint(WorldPainter& painter) const override {
        ++Painted;
        PaintSquare(painter, GetNode(), Shade);
    }
    Bounds WorldBounds() const override { return SquareBounds(GetNode()); }
    bool KeyPaint(PaintKey& key) const override {
        key.Add(Shade);
        return true;
    }

    Color Shade = Color::White();
    mutable int Painted = 0;
};

SCORVEX_COMPONENT(KeyedSquare, Renderer)

/// A plain opaque picture of one colour.
AssetRef<Picture> Solid(std::array<std::uint8_t, 4> rgba, int side = 8) {
    auto picture = std::make_shared<Picture>();
    picture->Width = side;
    picture->Height = side;
    picture->IsOpaque = rgba[3] == 255;
    for (int i = 0; i < side * side; ++i) picture->Pixels.insert(picture->Pixels.end(), rgba.begin(), rgba.end());
    return picture;
}

/// Clear round a shape whose colours and coverage change from texel to texel, with a lone texel off its corner.
AssetRef<Picture> Framed(int width, int height, bool markedOpaque = false) {
    auto picture = std::make_shared<Picture>();
    picture->Width = width;
    picture->Height = height;
    picture->IsOpaque = markedOpaque;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool inside = (x >= width / 4 && x < width * 3 / 4 && y >= height / 3 && y < height - 2) ||
                                (x == width / 4 - 2 && y == height / 3 - 2);
            const auto alpha = static_cast<std::uint8_t>(inside ? 120 + (x * 37 + y * 11) % 136 : 0);
            const auto shade = [&](int seed) { return static_cast<std::uint8_t>((seed % 256) * alpha / 255); };
            picture->Pixels.insert(picture->Pixels.end(), {shade(x * 40), shade(y * 30), shade(x * y * 7), alpha});
        }
    }
    return AssetRef<Picture>(std::move(picture));
}

/// A picture of `side` pixels whose left half is `left` and whose right half is `right`.
AssetRef<Picture> Halves(std::array<std::uint8_t, 4> left, std::array<std::uint8_t, 4> right, int side = 8) {
    auto picture = std::make_shared<Picture>();
    picture->Width = side;
    picture->Height = side;
    picture->IsOpaque = left[3] == 255 && right[3] == 255;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const auto& rgba = x < side / 2 ? left : right;
            picture->Pixels.insert(picture->Pixels.end(), rgba.begin(), rgba.end());
        }
    }
    return picture;
}

/// A part of a figure lying flat on the ground under the camera, turned about its axis, `Width` by `Height` texels.
struct FlatPart {
    const char* Name;
    Vec3 Position;
    int Width;
    int Height;
    Vec2 Size;
    float Turn;
    Vec3 Scale;
    bool Flip;
};

/// Places `part` in the world, its picture left for the caller to give.
SpriteRenderer& LayFlat(const FlatPart& part) {
    Node& node = Node::Create(part.Name);
    node.SetLocalPosition(part.Position);
    node.SetLocalRotation(Quat::AngleAxis(part.Turn, Vec3::Up()) * Quat::FromEuler({90, 0, 0}));
    node.SetLocalScale(part.Scale);
    auto& sprite = node.AddComponent<SpriteRenderer>();
    sprite.Size = part.Size;
    sprite.FlipX = part.Flip;
    node.AddComponent<FigurePart>();
    return sprite;
}

/// Shows the next frame, drawn by its changes, and reads back what the window shows.
std::shared_ptr<Picture> ShownNext(Window& window) {
    window.Present();
    return window.ReadShown();
}

/// The frame on show drawn again whole, and without a still part when the `world` keeps one: what a frame drawn by
/// its changes must look like.
std::shared_ptr<Picture> ShownWhole(Window& window, WorldSystem* world = nullptr) {
    if (world) world->KeepStillWorld(false);
    window.MarkFrameDirty();
    const auto shown = ShownNext(window);
    if (world) world->KeepStillWorld(true);
    return shown;
}

/// The screen seen from straight above (`TopDownCamera`).
class WorldTest : public test::UiTest {
protected:
    WorldTest() {
        Layers::Name(8, "World");
        Layers::Name(9, "DynamicObjects");
        Layers::Name(10, "Characters");
        Layers::Name(11, "RaycastGround");
        View = &test::TopDownCamera();
    }

    /// A plain square on the ground, which draws one polygon in its colour.
    Decal& Square(std::string name, Vec3 position, Color color) {
        Node& node = Node::Create(std::move(name));
        node.SetLocalPosition(position);
        auto& decal = node.AddComponent<Decal>();
        decal.Color = color;
        return decal;
    }

    /// What a still world is made of in these tests: a checkered ground of that size, a grid's mesh, a tile and a box
    /// over it, and a walker with a roof over its way, drawn after it so that it can never go under it.
    struct StillScene {
        Decal& Ground;
        MeshRenderer& Grid;
        Decal& Tile;
        BoxProp& Crate;
        Decal& Walker;
        Decal& Roof;
    };
    StillScene MakeStillScene(Vec2 groundSize) {
        auto checks = std::make_shared<Picture>();
        checks->Width = checks->Height = 16;
        checks->IsOpaque = true;
        for (int i = 0; i < 16 * 16; ++i) {
            const std::uint8_t shade = (i / 16 + i % 16) % 2 ? 200 : 60;
            checks->Pixels.insert(checks->Pixels.end(), {shade, static_cast<std::uint8_t>(255 - shade), 90, 255});
        }
        Decal& ground = Square("Ground", {}, Color::White());
        ground.Sprite = AssetRef<Picture>(checks);
        ground.Size = groundSize;
        ground.RenderQueue = 1000;
        auto& grid = Node::Create("Grid").AddComponent<MeshRenderer>();
        grid.RenderQueue = 1001;
        grid.Shape->Positions = {{-6, 0, -3}, {-2, 0, -3}, {-2, 0, 1}};
        grid.Shape->Colors = {*Color::FromHex("ffffff80"), *Color::FromHex("ffffff80"), *Color::FromHex("ff000080")};
        grid.Shape->Indices = {0, 1, 2};
        Decal& tile = Square("Tile", {3, 0, 2}, *Color::FromHex("0000ffc0"));
        Node& boxNode = Node::Create("Box");
        boxNode.SetLocalPosition({-4, 0, 2});
        auto& crate = boxNode.AddComponent<BoxProp>();
        crate.Top = *Color::FromHex("00ff00");
        Decal& walker = Square("Walker", {-5, 0, -1}, *Color::FromHex("ffff00"));
        walker.SortingOrder = 1;
        Decal& roof = Square("Roof", {0, 0, -1}, *Color::FromHex("ff00ff80"));
        roof.Size = {3, 3};
        roof.SortingOrder = 2;
        return {ground, grid, tile, crate, walker, roof};
    }

    BoxCollider& Box(std::string name, Vec3 position, std::string_view layer) {
        Node& node = Node::Create(std::move(name));
        node.SetLocalPosition(position);
        node.SetLayer(Layers::NameToLayer(layer));
        node.SetTag(std::string(layer) + "Tag");
        return node.AddComponent<BoxCollider>();
    }

    /// The colours of the polygons of the screen's world, in drawing order.
    std::vector<std::string> DrawnColors() {
        Game.Step();
        WorldSystem::Current().Draw(list_, atlas_);
        std::vector<std::string> colors;
        const auto vertices = list_.Vertices();
        for (std::size_t i = 0; i < vertices.size(); i += 4) {
            const auto& rgba = vertices[i].Rgba;
            colors.push_back(fmt::format("{:02x}{:02x}{:02x}", rgba[0], rgba[1], rgba[2]));
        }
        return colors;
    }

    Camera* View = nullptr;
    Atlas atlas_;
    DrawList list_;
};

TEST_F(WorldTest, TemplatesGiveNodesTagsLayersAndWorldComponents) {
    Game.Mount({{"assets/figure.prefab", R"(
tag: Player
layer: Characters
SpriteRenderer: {size: [1, 2], pivot: [0.5, 0], face: upright, renderQueue: 1999, tint: ff000080}
BoxCollider: {center: [0, 1, 0], size: [0.5, 2, 0.5], isTrigger: true}
/Shadow: {tag: Shadow, Decal: {size: [1.2, 0.6]}}
)"},
                {"assets/stray.prefab", "layer: Nowhere"},
                {"assets/theme.yaml", "styles: {damage: {font: Play, bold: true, upperCase: true, fontSize: 48}}"},
                {"assets/damage.prefab", "WorldLabel: {style: damage, text: crit, height: 0.4}"}});
    const auto& damage = *Assets::Current().LoadTemplate("damage")->GetComponent<WorldLabel>();
    EXPECT_TRUE(damage.Bold && damage.UpperCase);
    EXPECT_EQ(damage.Font, "Play");
    const Node& figure = Instantiate(*Assets::Current().LoadTemplate("figure"));
    const Node& copy = Instantiate(figure);
    for (const Node* node : {&figure, &copy}) {
        EXPECT_TRUE(node->CompareTag("Player"));
        EXPECT_EQ(Layers::LayerToName(node->Layer()), "Characters");
        EXPECT_EQ(node->FindChild("Shadow")->Tag(), "Shadow");
        EXPECT_EQ(node->FindChild("Shadow")->Layer(), 0);
        const auto& sprite = *node->GetComponent<SpriteRenderer>();
        EXPECT_EQ(sprite.Face, Facing::Upright);
        EXPECT_EQ(sprite.RenderQueue, 1999);
        EXPECT_FLOAT_EQ(sprite.Tint.A, 128 / 255.0f);
        EXPECT_TRUE(node->GetComponent<BoxCollider>()->IsTrigger);
    }
    EXPECT_EQ(Layers::Mask({"Default", "Characters"}), 1u | 1u << 10);
    EXPECT_THAT(test::FailureOf([] { Assets::Current().LoadTemplate("stray"); }),
                testing::HasSubstr("There is no layer 'Nowhere' (there are: Default, World, DynamicObjects"));
}

TEST_F(WorldTest, RenderersDrawByQueueThenOrderThenFarthestFirstThenSceneOrder) {
    struct Case {
        const char* Color;
        std::int32_t Queue;
        std::int32_t Order;
        float Height;
    };
    // The camera looks down from y = 10, so the lower a square lies, the farther it is.
    const std::vector<Case> cases{
        {"000001", 2000, 0, 1},  {"000002", 2000, 0, 0},  {"000003", 2000, 0, 0},
        {"000004", 2000, -1, 3}, {"000005", 1999, 0, 0},  {"000006", 1002, 5, 0},
        {"000007", 3000, 0, 0},  {"000008", 2000, 1, -2}, {"000009", 2000, 0, 2.5f},
    };
    std::vector<Decal*> squares;
    for (const Case& entry : cases) {
        Decal& square = Square(entry.Color, {0, entry.Height, 0}, *Color::FromHex(entry.Color));
        square.RenderQueue = entry.Queue;
        square.SortingOrder = entry.Order;
        squares.push_back(&square);
    }
    EXPECT_THAT(DrawnColors(), testing::ElementsAre("000006", "000005", "000004", "000002", "000003", "000001",
                                                    "000009", "000008", "000007"));
    // In a later frame of the same renderers, one that moved farther or went to a later queue takes its new place.
    squares[0]->GetNode().SetLocalPosition({0, -3, 0});
    squares[4]->RenderQueue = 3001;
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_THAT(DrawnColors(), testing::ElementsAre("000006", "000004", "000001", "000002", "000003", "000009",
                                                        "000008", "000007", "000005"));
    }

    // A sorting group sorts as one by its node, and its members by their own order within it.
    for (Node* node : std::vector<Node*>(Scene::Current().Roots().begin(), Scene::Current().Roots().end())) {
        if (node->GetComponent<Decal>()) node->DestroyNow();
    }
    const auto figure = [&](const char* name, float height) {
        Node& root = Node::Create(name);
        root.SetLocalPosition({0, height, 0});
        root.AddComponent<SortingGroup>();
        for (const auto& [part, order, above] : {std::tuple{"1", 2, -1.f}, {"2", 1, 2.f}, {"3", 1, 0.f}}) {
            Node& child = Node::Create(std::string(name) + part, &root);
            child.SetLocalPosition({0, above, 0});
            auto& decal = child.AddComponent<Decal>();
            decal.Color = *Color::FromHex(std::string(name) + part);
            decal.SortingOrder = order;
        }
    };
    figure("00010", 1);
    figure("00020", 0);
    Square("000030", {0, 0.5f, 0}, *Color::FromHex("000030"));
    EXPECT_THAT(DrawnColors(),
                testing::ElementsAre("000203", "000202", "000201", "000030", "000103", "000102", "000101"));

    // What the camera cannot see, or does not draw, is left out.
    Square("Aside", {40, 0, 0}, Color::White());
    Square("Hidden", {0, 0, 0}, Color::White()).GetNode().SetLayer(9);
    View->CullingMask = ~(1u << 9);
    EXPECT_EQ(DrawnColors().size(), 7u);
}

TEST_F(WorldTest, WhatReachesOntoTheScreenBetweenItsClipsIsDrawnAndNothingElse) {
    // The screen shows x from -10 to 10 and z from -5 to 5, between 0.1 and 1000 below the camera; each square reaches
    // a unit from its middle along x and z.
    struct Case {
        const char* Color;
        Vec3 Position;
        bool Drawn;
    };
    const std::vector<Case> cases{
        {"000001", {10.9f, 0, 0}, true},   {"000002", {11.1f, 0, 0}, false}, {"000003", {-10.9f, 0, 0}, true},
        {"000004", {-11.1f, 0, 0}, false}, {"000005", {0, 0, 5.9f}, true},   {"000006", {0, 0, 6.1f}, false},
        {"000007", {0, 0, -5.9f}, true},   {"000008", {0, 0, -6.1f}, false}, {"000009", {0, 9.8f, 0}, true},
        {"00000a", {0, 9.95f, 0}, false},  {"00000b", {0, -989, 0}, true},   {"00000c", {0, -991, 0}, false},
    };
    const auto drawn = [&](const std::vector<Case>& among) {
        std::vector<std::string> colors;
        for (const Case& entry : among) {
            if (entry.Drawn) colors.emplace_back(entry.Color);
        }
        return colors;
    };
    std::vector<Node*> squares;
    for (const Case& entry : cases) {
        squares.push_back(&Node::Create(entry.Color));
        squares.back()->SetLocalPosition(entry.Position);
        squares.back()->AddComponent<CountedSquare>().Tint = *Color::FromHex(entry.Color);
    }
    EXPECT_THAT(DrawnColors(), testing::UnorderedElementsAreArray(drawn(cases)));

    // Turned about the way it looks, the camera's screen reaches along its own axes, and a square across its right
    // edge reaches onto it by the square's reach along them.
    for (Node* square : squares) square->DestroyNow();
    View->GetNode().SetLocalRotation(Quat::FromEuler({90, 0, 0}) * Quat::AngleAxis(45, Vec3::Forward()));
    const Vec3 right = View->GetNode().Rotation() * Vec3::Right();
    const float reach = std::abs(right.X) + std::abs(right.Z);
    const std::vector<Case> turned{{"000011", right * (10 + reach - 0.1f), true},
                                   {"000012", right * (10 + reach + 0.1f), false},
                                   {"000013", right * -(10 + reach - 0.1f), true},
                                   {"000014", right * -(10 + reach + 0.1f), false}};
    for (const Case& entry : turned) {
        Node& node = Node::Create(entry.Color);
        node.SetLocalPosition(entry.Position);
        node.AddComponent<CountedSquare>().Tint = *Color::FromHex(entry.Color);
    }
    EXPECT_THAT(DrawnColors(), testing::UnorderedElementsAreArray(drawn(turned)));
}

TEST_F(WorldTest, SpritesFaceTheCameraOrStandUprightOrFollowTheirNode) {
    Node& camera = View->GetNode();
    camera.SetLocalPosition({-6, 6, -6});
    camera.SetLocalRotation(Quat::FromEuler({30, 45, 0}));
    const auto corners = [&](Facing face) {
        Node& node = Node::Create("Figure");
        node.SetLocalRotation(Quat::FromEuler({0, 20, 0}));
        auto& sprite = node.AddComponent<SpriteRenderer>();
        sprite.Sprite = Solid({255, 255, 255, 255});
        sprite.Size = {1, 2};
        sprite.Face = face;
        DrawnColors();
        node.DestroyNow();
        const auto vertices = list_.Vertices();
        return std::vector<Vec2>{vertices[0].Position, vertices[1].Position, vertices[2].Position,
                                 vertices[3].Position};
    };

    // Lower left, lower right, upper right, upper left.
    const std::vector<Vec2> facing = corners(Facing::Camera);
    EXPECT_NEAR(facing[0].Y, facing[1].Y, 1e-3);
    EXPECT_NEAR(facing[0].X, facing[3].X, 1e-3);
    EXPECT_NEAR((facing[3] - facing[0]).Length(), 2 * (facing[1] - facing[0]).Length(), 1e-2);
    // Standing on the node, which the camera sees in the middle of the screen.
    EXPECT_NEAR((facing[0].X + facing[1].X) / 2, 500, 1e-2);

    // An upright one keeps its edges vertical, but is foreshortened as the camera looks down on it.
    const std::vector<Vec2> upright = corners(Facing::Upright);
    EXPECT_NEAR(upright[0].X, upright[3].X, 1e-3);
    EXPECT_NEAR(upright[0].Y, upright[1].Y, 1e-3);
    EXPECT_LT((upright[3] - upright[0]).Length(), (facing[3] - facing[0]).Length() - 1);

    // One that follows its node is seen askew.
    const std::vector<Vec2> turned = corners(Facing::None);
    EXPECT_GT(std::abs(turned[0].Y - turned[1].Y), 1);
}

TEST_F(WorldTest, TheSoftwareRendererDrawsBoxesDecalsAndLooksUnderTheCanvases) {
    // A box seen from the south, above: its top over its south side.
    Node& boxNode = Node::Create("Box");
    boxNode.SetLocalPosition({-4, 0, 0});
    auto& box = boxNode.AddComponent<BoxProp>();
    box.Size = {2, 1, 2};
    box.Top = *Color::FromHex("ff0000");
    box.Left = *Color::FromHex("00ff00");
    box.Right = *Color::FromHex("0000ff");
    View->GetNode().SetLocalRotation(Quat::FromEuler({60, 0, 0}));
    View->GetNode().SetLocalPosition({0, 10, -10 / std::tan(ToRadians(60))});

    Node& spriteNode = Node::Create("Sprite");
    spriteNode.SetLocalPosition({3, 0, 0});
    auto& sprite = spriteNode.AddComponent<SpriteRenderer>();
    sprite.Sprite = Solid({255, 255, 255, 255});
    sprite.Size = {1, 1};
    sprite.Face = Facing::Camera;
    sprite.Tint = *Color::FromHex("808080");
    sprite.OutlineWidth = 0.2f;
    sprite.OutlineColor = *Color::FromHex("ffff00");

    Square("Glowing", {0, 0, 0}, *Color::FromHex("400000")).Emission = *Color::FromHex("004000");
    Square("Faint", {0, 0, 2}, *Color::FromHex("ffffff")).Opacity = 0;
    Show("/Corner: {Box: {bottomLeft: [0, 0, 40, 40]}, Plate: ff00ff}");

    const auto at = [&](Vec3 world) { return View->WorldToScreenPoint(world).XY(); };
    const auto frame = Ui.Capture();
    EXPECT_EQ(test::PixelAt(*frame, at({-4, 1, 0})), "ff0000");
    EXPECT_EQ(test::PixelAt(*frame, at({-4, 0.5f, -1})), "0000ff");
    EXPECT_EQ(test::PixelAt(*frame, at({3, 0.5f, 0})), "808080");
    // The outline stands around the sprite: a tenth of a unit right of its edge.
    EXPECT_EQ(test::PixelAt(*frame, at({3, 0.5f, 0}) + Vec2{25 + 5, 0}), "ffff00");
    EXPECT_EQ(test::PixelAt(*frame, at({0, 0, 0})), "404000");
    EXPECT_EQ(test::PixelAt(*frame, at({0, 0, 2})), "102030");
    EXPECT_EQ(test::PixelAt(*frame, {10, 10}), "ff00ff");
    EXPECT_LE(Engine::Current().FindService<Window>()->LastWorld().Batches().size(), 1u);
}

// A decal lies on the ground as its node is turned and scaled, as other drawn nodes follow theirs: a ring that
// breathes by its scale grows and shrinks on the screen, and each of its changes marks all that it reaches.
TEST_F(WorldTest, ADecalSpreadsAsItsNodeIsScaledAndItsChangesMarkAllThatItReaches) {
    Decal& ground = Square("Ground", {}, *Color::FromHex("406080"));
    ground.Size = {20, 10};
    ground.RenderQueue = 1000;
    Decal& ring = Square("Ring", {1, 0, 0}, *Color::FromHex("ffff00"));
    Node& node = ring.GetNode();
    // Turned a quarter: its width runs along world z, up the screen, and its height along x.
    node.SetLocalRotation(Quat::AngleAxis(90, Vec3::Up()));
    node.SetLocalScale({2, 1, 0.5f});

    const auto at = [&](Vec3 world) { return View->WorldToScreenPoint(world).XY(); };
    Ui.Capture();
    Window& window = Dereference(Engine::Current().FindService<Window>());
    Ui.Step();
    const auto frame = ShownWhole(window);
    EXPECT_EQ(test::PixelAt(*frame, at({1, 0, 0})), "ffff00");
    EXPECT_EQ(test::PixelAt(*frame, at({1, 0, 0.9f})), "ffff00") << "twice as wide";
    EXPECT_EQ(test::PixelAt(*frame, at({1, 0, -0.9f})), "ffff00") << "twice as wide";
    EXPECT_EQ(test::PixelAt(*frame, at({1.4f, 0, 0})), "406080") << "half as high";
    EXPECT_EQ(test::PixelAt(*frame, at({0.6f, 0, 0})), "406080") << "half as high";
    node.SetLocalScale({0, 1, 0});
    EXPECT_EQ(DrawnColors(), std::vector<std::string>{"406080"}) << "scaled to nothing, it draws nothing";

    WorldSystem& world = WorldSystem::Current();
    world.KeepStillWorld(true);
    for (int step = 0; step < 48; ++step) {
        const float breath = 1 + 0.3f * std::sin(static_cast<float>(step) * 0.7f);
        node.SetLocalScale({breath, 1, breath});
        Ui.Step();
        const auto shown = ShownNext(window);
        ASSERT_TRUE(shown->Pixels == ShownWhole(window, &world)->Pixels) << "at scale " << breath;
    }
}

/// A ring of `side` texels: clear within `band.X` of its half width and beyond `band.Y` but for a notch at the middle
/// of each side that reaches the edge, its edges smoothed over a texel and its colour changing from texel to texel.
AssetRef<Picture> Ring(int side, Vec2 band = {0.72f, 0.9f}) {
    auto picture = std::make_shared<Picture>();
    picture->Width = side;
    picture->Height = side;
    const float half = static_cast<float>(side) / 2;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const Vec2 at{(static_cast<float>(x) + 0.5f - half) / half, (static_cast<float>(y) + 0.5f - half) / half};
            const float r = at.Length();
            const float texel = 1 / half;
            float cover = std::clamp(std::min(r - band.X, band.Y - r) / texel + 0.5f, 0.0f, 1.0f);
            // The notches: from the edge, narrowing out to nothing there, in to 0.84 with a half width of 0.125.
            const float along = std::max(std::abs(at.X), std::abs(at.Y));
            const float off = std::min(std::abs(at.X), std::abs(at.Y));
            if (along > 0.84f && off < 0.125f * (1 - along) / 0.16f) cover = 1;
            const auto alpha = static_cast<std::uint8_t>(std::lround(cover * 255));
            const auto shade = [&](int seed) { return static_cast<std::uint8_t>((seed % 256) * alpha / 255); };
            picture->Pixels.insert(picture->Pixels.end(),
                                   {shade(x * 9), shade(255 - y * 5), shade(128 + x * y), alpha});
        }
    }
    return AssetRef<Picture>(std::move(picture));
}

// A decal whose picture is a ring is drawn as the band that shows, which fills a good deal fewer pixels than its whole
// picture; each pixel is as the whole picture leaves it, however the decal is turned, stretched and sized, and one too
// small for the band to spare much is drawn whole.
TEST_F(WorldTest, ARingsDecalDrawnAsItsBandLooksAsItsWholePicture) {
    struct Case {
        float Turn;
        Vec3 Scale;
        float Size;
        int Texels;
        bool Banded;
        Vec2 Band{0.72f, 0.9f};
    };
    // The last ring's band is narrow, well within its picture: the outline's corners between the stretches of the
    // sides are those that the band's outer circle leaves out, the last of them too.
    const std::vector<Case> cases{
        {0, {1, 1, 1}, 4, 128, true},
        {45, {1.3f, 1, 0.7f}, 3, 128, true},
        {30, {1, 1, 1}, 1.2f, 128, true},
        {10, {1, 1, 1}, 2, 64, true},
        {60, {0.8f, 1, 1.4f}, 1.5f, 64, true},
        {0, {1, 1, 1}, 0.3f, 128, false},
        {0, {1, 1, 1}, 4, 128, true, {0.55f, 0.62f}},
    };
    Decal& ground = Square("Ground", {}, *Color::FromHex("406080"));
    ground.Size = {20, 10};
    ground.RenderQueue = 1000;
    for (const Case& entry : cases) {
        Decal& ring = Square("Ring", {0.3f, 0, 0.2f}, *Color::FromHex("e0ffc0c0"));
        ring.Sprite = Ring(entry.Texels, entry.Band);
        ring.Size = {entry.Size, entry.Size};
        ring.Band = entry.Band;
        ring.GetNode().SetLocalRotation(Quat::AngleAxis(entry.Turn, Vec3::Up()));
        ring.GetNode().SetLocalScale(entry.Scale);
        // The polygons that turn the other way at a corner, which the list and the drawer take to be convex.
        int concave = 0;
        // The pixels that the ring's polygons fill.
        const auto filled = [&] {
            Game.Step();
            WorldSystem::Current().Draw(list_, atlas_);
            float area = 0;
            const auto vertices = list_.Vertices();
            const auto indices = list_.Indices();
            for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
                const Vertex& a = vertices[indices[i]];
                if (a.Rgba == Premultiplied(ground.Color)) continue;
                area += std::abs(Cross(vertices[indices[i + 1]].Position - a.Position,
                                       vertices[indices[i + 2]].Position - a.Position)) /
                        2;
            }
            for (std::size_t first = 0; first + 2 < indices.size();) {
                const std::size_t end = PolygonEnd(indices, first, indices.size());
                std::vector<Vec2> corners{vertices[indices[first]].Position, vertices[indices[first + 1]].Position};
                for (std::size_t k = first + 2; k < end; k += 3) corners.push_back(vertices[indices[k]].Position);
                bool left = false;
                bool right = false;
                for (std::size_t k = 0; k < corners.size(); ++k) {
                    const Vec2 in = corners[(k + 1) % corners.size()] - corners[k];
                    const Vec2 out = corners[(k + 2) % corners.size()] - corners[(k + 1) % corners.size()];
                    const float turn = Cross(in, out) / std::max(in.Length() * out.Length(), 1e-6f);
                    left = left || turn > 1e-4f;
                    right = right || turn < -1e-4f;
                }
                concave += left && right ? 1 : 0;
                first = end;
            }
            return area;
        };
        Game.Step();
        const auto banded = Ui.Capture();
        const float bandArea = filled();
        ring.Band = {};
        Game.Step();
        const auto whole = Ui.Capture();
        const float wholeArea = filled();
        ASSERT_EQ(banded->Pixels.size(), whole->Pixels.size());
        int most = 0;
        for (std::size_t i = 0; i < whole->Pixels.size(); ++i)
            most = std::max(most, std::abs(banded->Pixels[i] - whole->Pixels[i]));
        // But for the rounding of where a pixel reads its picture along the seams between the pieces.
        EXPECT_LE(most, 2) << "turned " << entry.Turn << ", " << entry.Size << " wide";
        EXPECT_EQ(concave, 0) << "turned " << entry.Turn << ", " << entry.Size << " wide";
        if (entry.Banded) {
            EXPECT_LT(bandArea, wholeArea * 0.7f) << "turned " << entry.Turn << ", " << entry.Size << " wide";
        } else {
            EXPECT_FLOAT_EQ(bandArea, wholeArea) << entry.Size << " wide";
        }
        ring.GetNode().DestroyNow();
    }
}

// What a breathing ring reaches only at its largest goes into the still world while the ring is smaller and comes out
// as it grows; once it came out soon after it went in, it keeps out rather than going in and out with each breath,
// which draws the still world anew each way.
TEST_F(WorldTest, WhatABreathingRingReachesAtItsLargestKeepsOutOfTheStillWorld) {
    Decal& ground = Square("Ground", {}, *Color::FromHex("406080"));
    ground.Size = {20, 10};
    ground.RenderQueue = 1000;
    Decal& ring = Square("Ring", {}, *Color::FromHex("ffff00"));
    Square("Beside", {1.2f, 0, 0}, *Color::FromHex("ff0000")).SortingOrder = 1;

    Ui.Capture();
    Window& window = Dereference(Engine::Current().FindService<Window>());
    WorldSystem& world = WorldSystem::Current();
    world.KeepStillWorld(true);
    constexpr int Breath = 48;
    int step = 0;
    const auto frame = [&] {
        const float scale = 1.2f + 0.2f * std::sin(static_cast<float>(++step) * 2 * Pi / Breath);
        ring.GetNode().SetLocalScale({scale, 1, scale});
        Ui.Step();
        return ShownNext(window);
    };
    std::vector<std::size_t> moving;
    for (int i = 0; i < 6 * Breath; ++i) {
        frame();
        moving.push_back(window.LastWorld().Indices().size() / 3);
    }
    int changes = 0;
    for (std::size_t i = 3 * Breath; i < moving.size(); ++i) changes += moving[i] != moving[i - 1] ? 1 : 0;
    EXPECT_EQ(changes, 0) << "what lies beside the ring goes in and out of the still world";
    EXPECT_EQ(moving.back(), 6u) << "the still world's texture, the ring and what lies beside it";
    EXPECT_TRUE(frame()->Pixels == ShownWhole(window, &world)->Pixels);
}

TEST_F(WorldTest, TheBackLightRimsThePartsOfFiguresOnTheSideItComesFrom) {
    // 500 pixels to a unit: the rim is some pixels wide.
    View->OrthographicSize = 0.5f;
    const auto sprite = [&](std::string name, float x, bool figurePart) -> SpriteRenderer& {
        Node& node = Node::Create(std::move(name));
        node.SetLocalPosition({x, 0, 0});
        auto& renderer = node.AddComponent<SpriteRenderer>();
        renderer.Sprite = Solid({255, 255, 255, 255});
        renderer.Size = {0.2f, 0.2f};
        renderer.Face = Facing::Camera;
        if (figurePart) node.AddComponent<FigurePart>();
        return renderer;
    };
    sprite("Arm", -0.3f, true);
    sprite("Crate", 0.3f, false);
    Show("/Corner: {Box: {bottomLeft: [0, 0, 4, 4]}, Plate: ff00ff}");
    const auto at = [&](Vec3 world) { return View->WorldToScreenPoint(world).XY(); };
    // Just beyond the left and the right edge of each, and within it.
    const auto edges = [&](float x) {
        Game.Step();
        const auto frame = Ui.Capture();
        // Standing up the screen from its foot.
        const Vec2 centre = at({x, 0, 0}) + Vec2{0, 50};
        return std::tuple(test::PixelAt(*frame, centre - Vec2{55, 0}), test::PixelAt(*frame, centre),
                          test::PixelAt(*frame, centre + Vec2{55, 0}));
    };
    const std::string background = "102030";

    auto& world = WorldSystem::Current();
    EXPECT_EQ(edges(-0.3f), std::tuple(background, std::string("ffffff"), background)) << "no back light by default";
    // Shining towards -x, it comes from the right.
    world.SetBackLight(*Color::FromHex("ff0000"), {-1, 0, 0});
    const auto [left, inside, right] = edges(-0.3f);
    EXPECT_EQ(left, background);
    EXPECT_EQ(inside, "ffffff") << "the part itself is drawn over its rim";
    EXPECT_EQ(right, "ac0b11") << "red at 0.65 over the background";
    EXPECT_EQ(edges(0.3f), std::tuple(background, std::string("ffffff"), background)) << "only figures are rimmed";
    // Shining the other way, and straight along the camera's axis, which rims nothing.
    world.SetBackLight(*Color::FromHex("ff0000"), {1, 0, 0});
    EXPECT_EQ(std::get<0>(edges(-0.3f)), "ac0b11");
    EXPECT_EQ(std::get<2>(edges(-0.3f)), background);
    world.SetBackLight(*Color::FromHex("ff0000"), {0, -1, 0});
    EXPECT_EQ(edges(-0.3f), std::tuple(background, std::string("ffffff"), background));
    world.SetBackLight(Color::Clear(), {-1, 0, 0});
    EXPECT_EQ(edges(-0.3f), std::tuple(background, std::string("ffffff"), background));
}

// A part drawn over its rim as one polygon looks as the rim and then the part drawn as two do: enlarged, reduced,
// turned, scaled and mirrored, with clear texels round it or shown to its edges, beyond which it reads nothing of its
// neighbours on the atlas, and where figures overlap, each part and rim over those before it.
TEST_F(WorldTest, APartDrawnOverItsRimInOnePolygonLooksAsTheTwoDrawnApart) {
    const FlatPart cases[] = {
        {"enlarged", {-6, 0, 1}, 12, 10, {3, 2.5f}, 0, {1, 1, 1}, false},
        {"turned, scaled and mirrored", {-2, 0, -2}, 16, 20, {1.2f, 1.5f}, 33, {1.7f, 1.3f, 1}, true},
        {"over the one before", {-1.6f, 0, -1.7f}, 16, 20, {1.2f, 1.5f}, -20, {1, 1, 1}, false},
        {"reduced and turned", {5, 0, -2}, 80, 64, {1.1f, 0.8f}, -71, {1, 1, 1}, false},
        // Shown out to its edges, where the next texels on the atlas are another picture's.
        {"to its edges", {2, 0, 2}, 0, 0, {1.5f, 1.5f}, 15, {1, 1, 1}, false},
    };
    Decal& ground = Square("Ground", {}, *Color::FromHex("406080"));
    ground.Size = {20, 10};
    ground.RenderQueue = 1000;
    int order = 0;
    for (const FlatPart& part : cases) {
        auto& sprite = LayFlat(part);
        sprite.Sprite =
            part.Width > 0 ? Framed(part.Width, part.Height) : Halves({150, 30, 30, 200}, {30, 90, 30, 255});
        sprite.SortingOrder = ++order;
    }
    Show("/Corner: {Box: {bottomLeft: [0, 0, 4, 4]}, Plate: ff00ff}");
    auto& world = WorldSystem::Current();
    const auto draw = [&](bool join) {
        world.JoinRims(join);
        Game.Step();
        auto frame = Ui.Capture();
        const DrawList& list = Dereference(Engine::Current().FindService<Window>()).LastWorld();
        const bool rimmed = std::ranges::any_of(list.Batches(), [](const Batch& batch) { return batch.Look.Rimmed; });
        return std::tuple(std::move(frame), list.Indices().size() / 3, rimmed);
    };
    const auto [unlit, unlitTriangles, unlitRimmed] = draw(true);
    world.SetBackLight(*Color::FromHex("ffc080e0"), {-1, 0, 1});
    const auto [apart, apartTriangles, apartRimmed] = draw(false);
    const auto [joined, joinedTriangles, joinedRimmed] = draw(true);
    EXPECT_FALSE(unlitRimmed);
    EXPECT_FALSE(apartRimmed);
    EXPECT_TRUE(joinedRimmed);
    EXPECT_LT(joinedTriangles, apartTriangles);

    ASSERT_EQ(apart->Pixels.size(), joined->Pixels.size());
    // The two round each pixel to whole steps after each blend, and the one after its only blend, which now and then
    // comes out a step further.
    int rims = 0;
    int twoSteps = 0;
    int most = 0;
    for (std::size_t i = 0; i < apart->Pixels.size(); i += 4) {
        bool rim = false;
        int off = 0;
        for (std::size_t channel = 0; channel < 3; ++channel) {
            rim = rim || apart->Pixels[i + channel] != unlit->Pixels[i + channel];
            off = std::max(off, std::abs(apart->Pixels[i + channel] - joined->Pixels[i + channel]));
        }
        rims += rim ? 1 : 0;
        twoSteps += off > 1 ? 1 : 0;
        most = std::max(most, off);
    }
    EXPECT_GT(rims, 2000) << "the rims show";
    EXPECT_LE(most, 2);
    EXPECT_LT(twoSteps, rims / 100);
}

TEST_F(WorldTest, AMaskMarksItsShapeForTheRenderersOfItsLayerAndIsWipedAfterTheWorld) {
    Square("Ground", {0, 0, 0}, *Color::FromHex("202020"));
    Decal& hole = Square("Hole", {0, 0.1f, 0}, *Color::FromHex("000000"));
    hole.MaskLayer = 3;
    hole.WritesMask = true;
    hole.RenderQueue = 2500;
    Decal& body = Square("Body", {0, 0.2f, 0}, *Color::FromHex("ff0000"));
    body.MaskLayer = 3;
    body.RenderQueue = 3000;

    const auto maskings = [&] {
        Game.Step();
        WorldSystem::Current().Draw(list_, atlas_);
        std::vector<std::pair<int, StencilWrite>> drawn;
        for (const Batch& batch : list_.Batches()) drawn.emplace_back(batch.Masking.Level, batch.Masking.Write);
        return drawn;
    };
    // The ground as ever, the hole's shape marked with no colour, the body only where it is marked, and the mark
    // wiped where it was made.
    EXPECT_THAT(maskings(), testing::ElementsAre(std::pair{0, StencilWrite::None}, std::pair{3, StencilWrite::Set},
                                                 std::pair{3, StencilWrite::None}, std::pair{0, StencilWrite::Set}));
    EXPECT_EQ(list_.Masking, Stencil{}) << "the interface after the world draws unmasked";

    // Without its layer the body draws as any other, and no mask is left to wipe.
    body.MaskLayer = 0;
    hole.MaskLayer = 0;
    EXPECT_THAT(maskings(), testing::Each(std::pair{0, StencilWrite::None}));
}

TEST_F(WorldTest, ALinesPictureRunsAlongItAsManyTimesAsItsTilingSays) {
    Node& node = Node::Create("Chain");
    auto& line = node.AddComponent<LineRenderer>();
    line.Texture = Solid({200, 40, 40, 255});
    line.StartWidth = line.EndWidth = 1;

    /// One piece of the strip: where it starts and ends along the world's x, and which part of the picture it shows.
    struct Piece {
        float from, to, pictureFrom, pictureTo;
    };
    // The pieces drawn, with the part of the picture as a share of the atlas span `whole`.
    const auto pieces = [&](float wholeLow, float wholeHigh) {
        Game.Step();
        WorldSystem::Current().Draw(list_, atlas_);
        std::vector<Piece> drawn;
        const auto vertices = list_.Vertices();
        for (std::size_t i = 0; i + 3 < vertices.size(); i += 4) {
            float low = 1e9f, high = -1e9f, uLow = 1e9f, uHigh = -1e9f;
            for (std::size_t k = i; k < i + 4; ++k) {
                low = std::min(low, vertices[k].Position.X);
                high = std::max(high, vertices[k].Position.X);
                uLow = std::min(uLow, vertices[k].Uv.X);
                uHigh = std::max(uHigh, vertices[k].Uv.X);
            }
            // 50 pixels to a unit, the origin in the middle of the screen's 1000.
            const auto share = [&](float u) { return (u - wholeLow) / (wholeHigh - wholeLow); };
            drawn.push_back({(low - 500) / 50, (high - 500) / 50, share(uLow), share(uHigh)});
        }
        return drawn;
    };
    // Once from end to end, which also says where the whole picture lies in the atlas.
    line.Points = {{0, 0, 0}, {6, 0, 0}};
    Game.Step();
    WorldSystem::Current().Draw(list_, atlas_);
    ASSERT_EQ(list_.Vertices().size(), 4u);
    float wholeLow = 1e9f, wholeHigh = -1e9f;
    for (const Vertex& corner : list_.Vertices()) {
        wholeLow = std::min(wholeLow, corner.Uv.X);
        wholeHigh = std::max(wholeHigh, corner.Uv.X);
    }
    ASSERT_GT(wholeHigh, wholeLow);

    struct Case {
        std::vector<Vec3> points;
        float tiling;
        std::vector<Piece> pieces;
    };
    const Case cases[] = {
        {{{0, 0, 0}, {6, 0, 0}}, 1, {{0, 6, 0, 1}}},
        // Three runs of two units.
        {{{0, 0, 0}, {6, 0, 0}}, 3, {{0, 2, 0, 1}, {2, 4, 0, 1}, {4, 6, 0, 1}}},
        // The last run cut short.
        {{{0, 0, 0}, {5, 0, 0}}, 2.5f, {{0, 2, 0, 1}, {2, 4, 0, 1}, {4, 5, 0, 0.5f}}},
        // A run that goes on over a point of the line.
        {{{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}, 1.5f, {{0, 1, 0, 0.5f}, {1, 2, 0.5f, 1}, {2, 3, 0, 0.5f}}},
        // A tiling of nothing is taken as the least there is: the picture's edge drawn along the whole strip.
        {{{0, 0, 0}, {6, 0, 0}}, 0, {{0, 6, 0, 0}}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.tiling);
        line.Points = entry.points;
        line.TextureTiling = entry.tiling;
        const std::vector<Piece> drawn = pieces(wholeLow, wholeHigh);
        ASSERT_EQ(drawn.size(), entry.pieces.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(drawn[i].from, entry.pieces[i].from, 0.02f);
            EXPECT_NEAR(drawn[i].to, entry.pieces[i].to, 0.02f);
            EXPECT_NEAR(drawn[i].pictureFrom, entry.pieces[i].pictureFrom, 0.02f);
            EXPECT_NEAR(drawn[i].pictureTo, entry.pieces[i].pictureTo, 0.02f);
        }
    }
}

// An outline is drawn with a white copy of its picture, which must not outlive the picture: battles load and drop
// the pictures of their fighters one after another.
TEST_F(WorldTest, AnOutlinesCopyOfItsPictureGoesAfterThePicture) {
    Node& node = Node::Create("Outlined");
    auto& sprite = node.AddComponent<SpriteRenderer>();
    sprite.Sprite = Solid({255, 255, 255, 255});
    sprite.Size = {1, 1};
    sprite.OutlineWidth = 0.2f;
    sprite.OutlineColor = *Color::FromHex("ffff00");
    Game.Step();
    EXPECT_EQ(WorldSystem::Current().SilhouetteCount(), 1u);

    Game.Step(300);
    EXPECT_EQ(WorldSystem::Current().SilhouetteCount(), 1u) << "a picture still shown keeps its copy";
    const std::weak_ptr<const Asset> picture = sprite.Sprite.Pointer();
    node.Destroy();
    Game.Step(300);
    EXPECT_TRUE(picture.expired());
    EXPECT_EQ(WorldSystem::Current().SilhouetteCount(), 0u);
}

// Each polygon shows its own picture, and each outline and glow the shape of its own: several pictures in one
// renderer, the same picture in several, and a pictured mesh shown again from what was made of it in a frame before.
TEST_F(WorldTest, EveryPolygonShowsItsOwnPictureAndEveryOutlineTheShapeOfItsOwn) {
    constexpr std::array<std::uint8_t, 4> clear{0, 0, 0, 0};
    const AssetRef<Picture> redLeft = Halves({255, 0, 0, 255}, clear, 64);
    const AssetRef<Picture> greenRight = Halves(clear, {0, 255, 0, 255}, 64);
    const auto pair = [&](std::string name, float x, Color outline) -> PicturedPair& {
        Node& node = Node::Create(std::move(name));
        node.SetLocalPosition({x, 0, 2});
        auto& renderer = node.AddComponent<PicturedPair>();
        renderer.Left = redLeft;
        renderer.Right = greenRight;
        renderer.OutlineWidth = 0.1f;
        renderer.OutlineColor = outline;
        return renderer;
    };
    pair("Yellow", -4, *Color::FromHex("ffff00"));
    pair("Magenta", 3, *Color::FromHex("ff00ff")).Emission = *Color::FromHex("000080");
    auto& grid = Node::Create("Grid").AddComponent<MeshRenderer>();
    grid.GetNode().SetLocalPosition({0, 0, -2});
    grid.Texture = Halves({0, 0, 255, 255}, {255, 255, 255, 255});
    grid.Shape->Positions = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    grid.Shape->Uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    grid.Shape->Indices = {0, 1, 2, 0, 2, 3};
    Show("/Corner: {Box: {bottomLeft: [0, 0, 4, 4]}, Plate: 000000}");

    const auto at = [&](float x, float z) { return View->WorldToScreenPoint({x, 0, z}).XY(); };
    const std::string background = "102030";
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        // What else changes makes the frame drawn anew; the grid stays as it was made.
        Square("Elsewhere" + std::to_string(frame), {-1 + static_cast<float>(frame), 0, 4}, Color::White());
        Game.Step();
        const auto shot = Ui.Capture();
        for (const float x : {-4.0f, 3.0f}) {
            // The red left quarter and the green right quarter show, and the clear middle shows the background.
            EXPECT_EQ(test::PixelAt(*shot, at(x - 0.75f, 2)), x < 0 ? "ff0000" : "ff0080");
            EXPECT_EQ(test::PixelAt(*shot, at(x + 0.75f, 2)), x < 0 ? "00ff00" : "00ff80");
            EXPECT_EQ(test::PixelAt(*shot, at(x - 0.25f, 2)), background);
            EXPECT_EQ(test::PixelAt(*shot, at(x + 0.25f, 2)), background);
        }
        // Each outline follows the shape of its own picture: just beyond the red and the green, and not over the
        // clear halves.
        EXPECT_EQ(test::PixelAt(*shot, at(-5.05f, 2)), "ffff00");
        EXPECT_EQ(test::PixelAt(*shot, at(-4.45f, 2)), "ffff00");
        EXPECT_EQ(test::PixelAt(*shot, at(-3.55f, 2)), "ffff00");
        EXPECT_EQ(test::PixelAt(*shot, at(-2.95f, 2)), "ffff00");
        EXPECT_EQ(test::PixelAt(*shot, at(1.95f, 2)), "ff00ff");
        EXPECT_EQ(test::PixelAt(*shot, at(4.05f, 2)), "ff00ff");
        EXPECT_EQ(test::PixelAt(*shot, at(-0.5f, -2)), "0000ff");
        EXPECT_EQ(test::PixelAt(*shot, at(0.5f, -2)), "ffffff");
    }
}

// A wall's drawn face repeats along each side that shows, once a unit here, and its end picture closes the side on the
// right; the top keeps its plain tone.
TEST_F(WorldTest, ABoxCarriesItsDrawnFacesAlongTheSidesThatShow) {
    Node& boxNode = Node::Create("Wall");
    boxNode.SetLocalPosition({-4, 0, 0});
    auto& box = boxNode.AddComponent<BoxProp>();
    box.Size = {3, 1, 2};
    box.Top = *Color::FromHex("ff0000");
    box.Face = Solid({0, 255, 255, 255});
    box.FaceEnd = Solid({255, 255, 0, 255});
    box.FaceWidth = 1;
    View->GetNode().SetLocalRotation(Quat::FromEuler({60, 0, 0}));
    View->GetNode().SetLocalPosition({0, 10, -10 / std::tan(ToRadians(60))});
    Show("/Corner: {Box: {bottomLeft: [0, 0, 10, 10]}, Plate: ff00ff}");

    const auto at = [&](Vec3 world) { return View->WorldToScreenPoint(world).XY(); };
    const auto frame = Ui.Capture();
    EXPECT_EQ(test::PixelAt(*frame, at({-5, 0.5f, -1})), "00ffff");
    EXPECT_EQ(test::PixelAt(*frame, at({-4, 0.5f, -1})), "00ffff");
    EXPECT_EQ(test::PixelAt(*frame, at({-3, 0.5f, -1})), "ffff00");
    EXPECT_EQ(test::PixelAt(*frame, at({-4, 1, 0})), "ff0000");
}

TEST_F(WorldTest, LooksLightsLabelsAndShadowsReachTheCorners) {
    Square("Tinted", {-4, 0, 0}, Color::White()).Tint = *Color::FromHex("808080");
    Square("Frozen", {-2, 0, 0}, Color::White()).FrozenPower = 1;
    Square("Lit", {2, 0, 0}, Color::White());
    Node& light = Node::Create("Light");
    light.SetLocalPosition({2, 0, 0});
    light.AddComponent<Light>().Color = *Color::FromHex("ff0000");
    // Frozen adds its glow on top, with no coverage of its own.
    EXPECT_THAT(DrawnColors(), testing::ElementsAre("808080", "9edbff", "374d59", "ff0000"));
    // What a light lit shows its own colours again once the light is gone.
    light.DestroyNow();
    EXPECT_THAT(DrawnColors(), testing::ElementsAre("808080", "9edbff", "374d59", "ffffff"));

    Node& label = Node::Create("Damage");
    label.SetLocalPosition({0, 0.5f, 3});
    auto& text = label.AddComponent<WorldLabel>();
    text.Text = "-12";
    text.Height = 1;
    Square("Shadow", {0, 0, -3}, Color::Black().WithAlpha(0.4f)).Soft = true;
    Game.Step();
    WorldSystem::Current().Draw(list_, atlas_);
    const auto vertices = list_.Vertices();
    ASSERT_EQ(vertices.size(), 4u * (4 + 3 + 1));
    // Over the squares, being nearer: three glyphs, a line high, about the label's place on the screen.
    const Vec2 first = vertices[24].Position;
    const Vec2 last = vertices[28 + 2].Position;
    EXPECT_NEAR((first.X + last.X) / 2, 500, 10);
    EXPECT_GT(last.Y - first.Y, 20);
    EXPECT_LT(last.Y - first.Y, 50);
    EXPECT_NEAR((first.Y + last.Y) / 2, 250 + 3 * 50, 15);
    // The shadow is the soft spot, darkened.
    EXPECT_EQ(vertices[16].Rgba, (std::array<std::uint8_t, 4>{0, 0, 0, 102}));
    EXPECT_EQ(SoftSpot()->Pixels[(32 * 64 + 32) * 4 + 3], 255);
    EXPECT_EQ(SoftSpot()->Pixels[3], 0);
}

// A label that must be read is drawn no smaller than its least share of the picture, however far off the camera
// shows it; one drawn larger already is drawn as it is. Its shown size is its text's, at its height.
TEST_F(WorldTest, ALabelKeepsItsLeastHeightOnThePictureAndTellsItsSize) {
    Node& label = Node::Create("Note");
    label.SetLocalPosition({0, 0.5f, 0});
    auto& text = label.AddComponent<WorldLabel>();
    text.Text = "OUT";
    const auto drawnHeight = [&] {
        Game.Step();
        WorldSystem::Current().Draw(list_, atlas_);
        float low = std::numeric_limits<float>::max();
        float high = std::numeric_limits<float>::lowest();
        for (const auto& vertex : list_.Vertices()) {
            low = std::min(low, vertex.Position.Y);
            high = std::max(high, vertex.Position.Y);
        }
        return high - low;
    };
    const float picture = View->PixelSize().Y;
    struct Case {
        float height;
        float leastShare;
        float least, most;
    };
    for (const Case c : {Case{0.05f, 0, 0, 0.02f * picture}, Case{0.05f, 0.1f, 0.05f * picture, 0.1f * picture},
                         Case{1, 0.01f, 20, 50}}) {
        SCOPED_TRACE(testing::Message() << c.height << " " << c.leastShare);
        text.Height = c.height;
        text.LeastShareOfPicture = c.leastShare;
        const float drawn = drawnHeight();
        EXPECT_GE(drawn, c.least);
        EXPECT_LE(drawn, c.most);
    }
    text.Height = 0.5f;
    const Vec2 three = text.ShownSize();
    text.Text = "OUT OF RANGE";
    EXPECT_FLOAT_EQ(text.ShownSize().Y, 0.5f);
    EXPECT_GT(text.ShownSize().X, 3 * three.X) << "the longer text is the wider";
}

TEST_F(WorldTest, AMeshOrARendererIsDrawnForOneFrameOnly) {
    auto mesh = std::make_shared<Mesh>();
    mesh->Positions = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}};
    mesh->Indices = {0, 1, 2};
    WorldMaterial ghost;
    ghost.RenderQueue = 1999;
    ghost.Tint = *Color::FromHex("00ffff");
    Decal& tile = Square("Tile", {}, *Color::FromHex("0000ff"));
    tile.RenderQueue = 1002;

    WorldSystem::Current().DrawMeshOnce(mesh, Mat4::Compose({2, 0, 0}, {}, Vec3::One()), ghost);
    tile.DrawOnce(Mat4::Compose({-2, 0, 0}, {}, Vec3::One()), &ghost);
    Game.Step();
    WorldSystem::Current().Draw(list_, atlas_);
    // The tile, then the ghosts by their queue, in the order they were asked for, in the ghost's tint.
    const auto vertices = list_.Vertices();
    ASSERT_EQ(vertices.size(), 4u + 3 + 4);
    EXPECT_NEAR(vertices[4].Position.X, 500 + 2 * 50, 1e-3);
    EXPECT_EQ(vertices[4].Rgba, (std::array<std::uint8_t, 4>{0, 255, 255, 255}));
    EXPECT_NEAR(vertices[7].Position.X, 500 - 2 * 50 - 25, 1e-3);
    EXPECT_EQ(vertices[7].Rgba, (std::array<std::uint8_t, 4>{0, 0, 255, 255}));
    EXPECT_EQ(DrawnColors(), std::vector<std::string>{"0000ff"});

    // A copy is for the next step: gone with it when nobody draws that frame, and not in a frame already stepped.
    const auto drawnCorners = [&] {
        WorldSystem::Current().Draw(list_, atlas_);
        return list_.Vertices().size();
    };
    tile.DrawOnce(Mat4::Compose({-2, 0, 0}, {}, Vec3::One()), &ghost);
    Game.Step();
    Game.Step();
    EXPECT_EQ(drawnCorners(), 4u);
    tile.DrawOnce(Mat4::Compose({-2, 0, 0}, {}, Vec3::One()), &ghost);
    EXPECT_EQ(drawnCorners(), 4u);
    Game.Step();
    EXPECT_EQ(drawnCorners(), 8u);
    EXPECT_EQ(drawnCorners(), 8u) << "a frame drawn twice shows the same";
    tile.GetNode().SetLocalPosition({4, 0, 0});
    Game.Step();
    EXPECT_EQ(drawnCorners(), 4u);
    EXPECT_NEAR(list_.Vertices()[0].Position.X, 500 + 4 * 50 - 25, 1e-3) << "a frame shows where things are now";
}

TEST_F(WorldTest, AMeshIsReadAgainWhenItsVersionChanges) {
    auto& renderer = Node::Create("Grid").AddComponent<MeshRenderer>();
    Mesh& mesh = *renderer.Shape;
    mesh.Positions = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}};
    mesh.Colors = {Color::White(), Color::White(), *Color::FromHex("ff0000")};
    mesh.Indices = {0, 1, 2};
    const auto corner = [&] {
        Game.Step();
        WorldSystem::Current().Draw(list_, atlas_);
        return list_.Vertices()[2];
    };
    EXPECT_NEAR(corner().Position.Y, 300, 1e-3);
    mesh.Positions[2] = {1, 0, 2};
    EXPECT_NEAR(corner().Position.Y, 300, 1e-3);
    ++mesh.Version;
    EXPECT_NEAR(corner().Position.Y, 350, 1e-3);
    // Its place, its look and the camera count too.
    renderer.Tint = *Color::FromHex("808080");
    EXPECT_EQ(corner().Rgba[0], 128);
    renderer.GetNode().SetLocalPosition({1, 0, 0});
    EXPECT_NEAR(corner().Position.X, 600, 1e-3);
    View->OrthographicSize = 2.5f;
    EXPECT_NEAR(corner().Position.X, 700, 1e-3);
}

TEST_F(WorldTest, ARendererIsPaintedAgainOnlyWhenWhatItPaintsByChanges) {
    Node& parent = Node::Create("Parent");
    Node& node = Node::Create("Square", &parent);
    auto& square = node.AddComponent<KeyedSquare>();
    square.Shade = *Color::FromHex("ff0000");
    const auto first = [&] {
        const auto colors = DrawnColors();
        EXPECT_EQ(colors.size(), 1u);
        return list_.Vertices()[0];
    };
    EXPECT_NEAR(first().Position.X, 500 - 50, 1e-3);
    for (int i = 0; i < 3; ++i) first();
    EXPECT_EQ(square.Painted, 1) << "at rest";

    // Each change paints it once more, and the frame shows the change.
    square.Shade = *Color::FromHex("00ff00");
    EXPECT_EQ(first().Rgba, (std::array<std::uint8_t, 4>{0, 255, 0, 255}));
    EXPECT_EQ(square.Painted, 2) << "its own field";
    parent.SetLocalPosition({2, 0, 0});
    EXPECT_NEAR(first().Position.X, 500 + 50, 1e-3);
    EXPECT_EQ(square.Painted, 3) << "its parent moved";
    View->GetNode().SetLocalPosition({1, 10, 0});
    EXPECT_NEAR(first().Position.X, 500, 1e-3);
    EXPECT_EQ(square.Painted, 4) << "the camera moved";
    square.Tint = *Color::FromHex("808080");
    EXPECT_EQ(first().Rgba, (std::array<std::uint8_t, 4>{0, 128, 0, 255}));
    EXPECT_EQ(square.Painted, 5) << "its look";

    // Renderers that come and go before it in the scene, or switching it off and on, leave it as it was.
    Node& other = Node::Create("Other");
    other.SetAsFirstSibling();
    other.SetLocalPosition({0, 0, 3});
    other.AddComponent<Decal>();
    EXPECT_EQ(DrawnColors().size(), 2u);
    square.SetEnabled(false);
    EXPECT_EQ(DrawnColors().size(), 1u);
    square.SetEnabled(true);
    other.DestroyNow();
    EXPECT_EQ(first().Rgba, (std::array<std::uint8_t, 4>{0, 128, 0, 255}));
    EXPECT_EQ(square.Painted, 5);

    // Renderers that come and go after a frame was projected leave it drawn as it was projected.
    Node& going = Node::Create("Going");
    going.SetLocalPosition({0, 0, -3});
    going.AddComponent<Decal>();
    ASSERT_EQ(DrawnColors().size(), 2u);
    const std::vector<Vertex> projected(list_.Vertices().begin(), list_.Vertices().end());
    Node& coming = Node::Create("Coming");
    coming.SetAsFirstSibling();
    coming.AddComponent<Decal>();
    going.DestroyNow();
    WorldSystem& world = WorldSystem::Current();
    EXPECT_EQ(world.Renderers().size(), 2u);
    world.Draw(list_, atlas_);
    EXPECT_TRUE(std::ranges::equal(list_.Vertices(), projected));
}

/// A renderer with no points, such as a line of none, adds an empty span, whose data may be no address at all.
TEST(PaintKeyTest, TellsWhetherItWasFilledAsBeforeWithEmptySpansAmongTheValues) {
    PaintKey key;
    const std::vector<float> none;
    const std::vector<float> some{1, 2};
    const auto fill = [&](std::span<const float> first, float second) {
        key.Restart();
        key.Add(first);
        key.Add(second);
        return key.IsSame();
    };
    EXPECT_FALSE(fill(none, 1)) << "the first filling";
    EXPECT_TRUE(fill(none, 1));
    EXPECT_FALSE(fill(some, 1));
    EXPECT_FALSE(fill(none, 1));
    EXPECT_FALSE(fill(none, 2));
    EXPECT_TRUE(fill(none, 2));
}

// A renderer kept from the frames before must show what it shows painted afresh, which a copy drawn once always is,
// after any change to what it paints by.
TEST_F(WorldTest, WhatARendererKeptFromTheFramesBeforeShowsIsWhatItShowsPaintedAfresh) {
    const AssetRef<Picture> red = Solid({255, 0, 0, 255});
    const AssetRef<Picture> blue = Solid({0, 0, 255, 255});
    Node& parent = Node::Create("Parent");
    parent.SetLocalPosition({1, 0, 0});
    const auto sprite = [&](Node& node) -> Renderer& {
        auto& renderer = node.AddComponent<SpriteRenderer>();
        renderer.Sprite = red;
        renderer.Size = {1, 2};
        renderer.Face = Facing::Camera;
        renderer.OutlineWidth = 0.1f;
        renderer.OutlineColor = *Color::FromHex("ffff00");
        return renderer;
    };
    // Shown smaller than its picture, which is packed at a size that goes by the size it is shown at.
    const auto large = [&](Node& node) -> Renderer& {
        auto& renderer = node.AddComponent<SpriteRenderer>();
        renderer.Sprite = Solid({255, 0, 0, 255}, 256);
        renderer.Size = {1, 2};
        renderer.Face = Facing::Camera;
        return renderer;
    };
    const auto box = [&](Node& node) -> Renderer& {
        auto& renderer = node.AddComponent<BoxProp>();
        renderer.Top = *Color::FromHex("00ff00");
        return renderer;
    };
    const auto line = [&](Node& node) -> Renderer& {
        auto& renderer = node.AddComponent<LineRenderer>();
        renderer.UseWorldSpace = false;
        renderer.Points = {{-2, 0, 0}, {0, 0, 1}, {2, 0, 0}};
        return renderer;
    };
    const auto decal = [&](Node& node) -> Renderer& { return node.AddComponent<Decal>(); };
    const auto mesh = [&](Node& node) -> Renderer& {
        auto& renderer = node.AddComponent<MeshRenderer>();
        renderer.Shape->Positions = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}};
        renderer.Shape->Indices = {0, 1, 2};
        return renderer;
    };
    using Make = std::function<Renderer&(Node&)>;
    using Change = std::function<void(Renderer&)>;
    const std::tuple<const char*, Make, Change> cases[] = {
        {"a sprite's parent moved", sprite, [&](Renderer&) { parent.SetLocalPosition({-1, 0, 1}); }},
        {"a sprite's parent scaled", sprite, [&](Renderer&) { parent.SetLocalScale({2, 1, 2}); }},
        {"a sprite's picture", sprite, [&](Renderer& r) { static_cast<SpriteRenderer&>(r).Sprite = blue; }},
        {"a sprite's colour", sprite,
         [&](Renderer& r) { static_cast<SpriteRenderer&>(r).Color = *Color::FromHex("808080"); }},
        {"a sprite's size", sprite, [&](Renderer& r) { static_cast<SpriteRenderer&>(r).Size = {2, 1}; }},
        {"a large picture shown at half its size", large,
         [&](Renderer& r) { static_cast<SpriteRenderer&>(r).Size = {0.5f, 1}; }},
        {"a sprite turned over", sprite, [&](Renderer& r) { static_cast<SpriteRenderer&>(r).FlipX = true; }},
        {"a sprite's outline", sprite, [&](Renderer& r) { r.OutlineColor = *Color::FromHex("00ffff"); }},
        {"a sprite's opacity", sprite, [&](Renderer& r) { r.Opacity = 0.5f; }},
        {"the camera moved", sprite, [&](Renderer&) { View->GetNode().SetLocalPosition({0.5f, 10, 0.25f}); }},
        {"the camera zoomed", sprite, [&](Renderer&) { View->OrthographicSize = 4; }},
        {"a box's colour", box, [&](Renderer& r) { static_cast<BoxProp&>(r).Top = *Color::FromHex("0000ff"); }},
        {"a box's size", box, [&](Renderer& r) { static_cast<BoxProp&>(r).Size = {2, 1, 1}; }},
        {"a line's points", line, [&](Renderer& r) { static_cast<LineRenderer&>(r).Points[1] = {0, 0, -1}; }},
        {"a line's width", line, [&](Renderer& r) { static_cast<LineRenderer&>(r).EndWidth = 0.5f; }},
        {"a decal's size", decal, [&](Renderer& r) { static_cast<Decal&>(r).Size = {2, 3}; }},
        {"a decal's picture", decal, [&](Renderer& r) { static_cast<Decal&>(r).Sprite = blue; }},
        {"a mesh made anew", mesh,
         [&](Renderer& r) {
             auto& shape = *static_cast<MeshRenderer&>(r).Shape;
             shape.Positions[2] = {0, 0, 2};
             ++shape.Version;
         }},
    };
    for (const auto& [what, make, change] : cases) {
        Node& node = Node::Create("Shown", &parent);
        Renderer& renderer = make(node);
        for (int i = 0; i < 3; ++i) DrawnColors();
        const std::vector<Vertex> before(list_.Vertices().begin(), list_.Vertices().end());
        change(renderer);
        renderer.DrawOnce(node.LocalToWorld());
        DrawnColors();
        const auto vertices = list_.Vertices();
        ASSERT_EQ(vertices.size() % 2, 0u) << what;
        const std::size_t half = vertices.size() / 2;
        ASSERT_GT(half, 0u) << what;
        bool changed = half != before.size();
        for (std::size_t i = 0; i < half; ++i) {
            const Vertex& kept = vertices[i];
            const Vertex& afresh = vertices[half + i];
            EXPECT_NEAR(kept.Position.X, afresh.Position.X, 1e-2) << what << ", corner " << i;
            EXPECT_NEAR(kept.Position.Y, afresh.Position.Y, 1e-2) << what << ", corner " << i;
            EXPECT_EQ(kept.Uv, afresh.Uv) << what << ", corner " << i;
            EXPECT_EQ(kept.Rgba, afresh.Rgba) << what << ", corner " << i;
            changed = changed || (i < before.size() && ((kept.Position - before[i].Position).Length() > 0.5f ||
                                                        kept.Rgba != before[i].Rgba || kept.Uv != before[i].Uv));
        }
        EXPECT_TRUE(changed) << what << " changes what is drawn";
        node.DestroyNow();
    }
}

TEST_F(WorldTest, RaysHitBoxesByLayerNearestFirstAndTheGround) {
    Box("Wall", {0, 0, 0}, "World");
    Box("Crate", {0, 0, 3}, "DynamicObjects");
    Box("Fighter", {0, 0, 6}, "Characters").Size = {1, 2, 1};
    Box("Zone", {0, 0, 1.5f}, "Characters").IsTrigger = true;
    const Ray ray{{0, 0.5f, -5}, {0, 0, 1}};

    const auto hit = physics::Raycast(ray, 100, Layers::Mask({"DynamicObjects", "Characters"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->HitNode()->Name(), "Crate");
    EXPECT_EQ(hit->Tag(), "DynamicObjectsTag");
    EXPECT_NEAR(hit->Distance, 7.5f, 1e-4);
    EXPECT_NEAR(hit->Point.Z, 2.5f, 1e-4);

    const auto hits = physics::RaycastAll(ray, 100, ~0u, 2);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].HitNode()->Name(), "Wall");
    EXPECT_EQ(hits[1].HitNode()->Name(), "Crate");
    EXPECT_FALSE(physics::Raycast(ray, 4, Layers::Mask({"Characters"})));
    EXPECT_EQ(physics::RaycastAll(ray, 100, Layers::Mask({"Characters"}), 2).size(), 1u);

    // Through the camera from a point of the screen, onto the ground and onto a turned box.
    const Ray down = View->ScreenPointToRay({500 + 50 * 2, 250 + 50 * 3});
    const auto ground = physics::HitGround(down);
    ASSERT_TRUE(ground);
    EXPECT_NEAR(ground->X, 2, 1e-4);
    EXPECT_NEAR(ground->Z, 3, 1e-4);
    Box("Turned", {2, 0, 3}, "World").GetNode().SetLocalRotation(Quat::FromEuler({0, 45, 0}));
    const auto onTop = physics::Raycast(View->ScreenPointToRay({500 + 50 * 2 + 30, 250 + 50 * 3}), 100);
    ASSERT_TRUE(onTop);
    EXPECT_EQ(onTop->HitNode()->Name(), "Turned");
    EXPECT_NEAR(onTop->Point.Y, 0.5f, 1e-4);
    EXPECT_FALSE(physics::Raycast(View->ScreenPointToRay({500 + 50 * 2 + 38, 250 + 50 * 3}), 100));

    // A box is hit where it is now, after it, or a node above it, moved, turned or grew since the last ray.
    Node& carrier = Node::Create("Carrier");
    Node& crate = Box("Carried", {0, 0, 0}, "DynamicObjects").GetNode();
    crate.SetParent(&carrier);
    const auto hitsCrate = [&](Vec2 pixel) {
        const auto found = physics::Raycast(View->ScreenPointToRay(pixel), 100, Layers::Mask({"DynamicObjects"}));
        return found && found->HitNode() == &crate;
    };
    const Vec2 over{500 + 50 * -4, 250 + 50 * -4};
    EXPECT_FALSE(hitsCrate(over));
    carrier.SetLocalPosition({-4, 0, -4});
    EXPECT_TRUE(hitsCrate(over));
    crate.SetLocalPosition({0, 0, 2});
    EXPECT_FALSE(hitsCrate(over));
    EXPECT_TRUE(hitsCrate(over + Vec2{0, 100}));
    carrier.SetLocalRotation(Quat::FromEuler({0, 90, 0}));
    EXPECT_FALSE(hitsCrate(over + Vec2{0, 100}));
    EXPECT_TRUE(hitsCrate(over + Vec2{100, 0}));
    carrier.SetLocalScale({3, 3, 3});
    EXPECT_TRUE(hitsCrate(over + Vec2{300, 0}));
    EXPECT_FALSE(hitsCrate(over + Vec2{100, 0}));
}

TEST_F(WorldTest, ThePointerEntersAndLeavesCollidersButNotThroughTheInterface) {
    auto& listener = Box("Crate", {2, 0, 0}, "World").GetNode().AddComponent<WorldListener>();
    Ui.MoveTo({600, 250});
    EXPECT_THAT(listener.Heard, testing::ElementsAre("enter"));
    Ui.MoveTo({605, 255});
    Ui.MoveTo({300, 250});
    EXPECT_THAT(listener.Heard, testing::ElementsAre("enter", "exit"));
    Show("/Panel: {Box: {bottomLeft: [550, 200, 100, 100]}, Plate: white}");
    Ui.MoveTo({600, 250});
    EXPECT_THAT(listener.Heard, testing::ElementsAre("enter", "exit"));
}

// A pointer that keeps still meets what it met before only while that keeps its place and shape, and each change of a
// collider under it is seen.
TEST_F(WorldTest, APointerThatKeepsStillLeavesAColliderThatChangesUnderIt) {
    Node& carrier = Node::Create("Carrier");
    BoxCollider& crate = Box("Crate", {2, 0, 0}, "World");
    crate.GetNode().SetParent(&carrier);
    auto& listener = crate.GetNode().AddComponent<WorldListener>();
    Ui.MoveTo({600, 250});
    Game.Step(2);
    const std::vector<std::pair<std::string, std::function<void()>>> changes{
        {"carried away", [&] { carrier.SetLocalPosition({0, 0, 40}); }},
        {"carried back", [&] { carrier.SetLocalPosition({}); }},
        {"moved off its node", [&] { crate.Center = {0, 0, 40}; }},
        {"stretched back over it", [&] { crate.Size = {1, 1, 100}; }},
        {"shrunk", [&] { crate.Size = {1, 1, 1}; }},
        {"moved back", [&] { crate.Center = {}; }},
        {"made a trigger", [&] { crate.IsTrigger = true; }},
        {"made solid", [&] { crate.IsTrigger = false; }},
    };
    std::vector<std::string> heard{"enter"};
    for (const auto& [change, make] : changes) {
        make();
        Game.Step();
        heard.push_back(heard.back() == "enter" ? "exit" : "enter");
        EXPECT_EQ(listener.Heard, heard) << change;
    }
}

TEST_F(WorldTest, TriggersHearWhatEntersAndLeavesThem) {
    BoxCollider& zone = Box("Zone", {0, 0, 0}, "World");
    zone.IsTrigger = true;
    zone.Size = {3, 1, 3};
    auto& heard = zone.GetNode().AddComponent<WorldListener>();
    BoxCollider& mover = Box("Mover", {5, 0, 0}, "Characters");
    auto& moverHeard = mover.GetNode().AddComponent<WorldListener>();

    Game.Step();
    EXPECT_THAT(heard.Heard, testing::IsEmpty());
    mover.GetNode().SetLocalPosition({1, 0, 0});
    Game.Step(3);
    EXPECT_THAT(heard.Heard, testing::ElementsAre("+Mover"));
    EXPECT_THAT(moverHeard.Heard, testing::ElementsAre("+Zone"));
    mover.SetEnabled(false);
    Game.Step();
    EXPECT_THAT(heard.Heard, testing::ElementsAre("+Mover", "-Mover"));
    EXPECT_THAT(moverHeard.Heard, testing::ElementsAre("+Zone", "-Zone"));
}

TEST_F(WorldTest, ACameraDrawsIntoARenderTextureThatAnImageShows) {
    Node& node = Node::Create("FigureCamera");
    node.SetLocalPosition({100, 1, -5});
    auto& figureCamera = node.AddComponent<Camera>();
    figureCamera.Orthographic = false;
    figureCamera.FieldOfView = 40;
    figureCamera.Depth = 1;
    figureCamera.Background = Color::Clear();
    figureCamera.Target = std::make_shared<Texture>(64, 64, Texture::Use::Target);
    figureCamera.CullingMask = 1u << 10;
    Node& figure = Node::Create("Figure");
    figure.SetLocalPosition({100, 0, 0});
    figure.SetLayer(10);
    auto& body = figure.AddComponent<SpriteRenderer>();
    body.Sprite = Solid({0, 255, 0, 255});
    body.Size = {1, 2};
    body.Face = Facing::Camera;

    Show("/View: {Box: {bottomLeft: [0, 0, 100, 100]}, Image: {}}");
    Get<Image>("View").Texture = figureCamera.Target;
    const auto frame = Ui.Capture();
    EXPECT_EQ(Camera::Main(), View);
    // The figure stands in the middle of the picture, on the clear background of its camera, over the screen's.
    EXPECT_EQ(test::PixelAt(*frame, {50, 50}), "00ff00");
    EXPECT_EQ(test::PixelAt(*frame, {5, 50}), "102030");
    // The screen's camera does not draw the figure's layer... of which it sees nothing here anyway.
    EXPECT_EQ(test::PixelAt(*frame, {500, 250}), "102030");
}

// A capture shows the very pixels of the window, even where an edge runs through the centres of a row of pixels, which
// drawn the other way up would take the row beside; and a capture that draws into no render texture leaves the next
// frame drawn by its changes.
TEST_F(WorldTest, ACaptureShowsThePixelsOfTheWindowWhereverItsEdgesRun) {
    // Half a pixel off the grid each way, so that every edge of the square runs through the centres of pixels.
    Decal& square = Square("Square", {0.01f, 0, 0.01f}, *Color::FromHex("ffff00"));
    Square("Beside", {-3, 0, 0}, *Color::FromHex("00ffff"));
    Window& window = Engine::Current().AddService<Window>(WindowOptions{.Offscreen = true});
    ASSERT_TRUE(window.DrawsChangesOnly());
    for (const float x : {0.01f, 0.11f, 0.31f}) {
        square.GetNode().SetLocalPosition({x, 0, 0.01f});
        Game.Step();
        ASSERT_TRUE(window.Present()) << x;
        const auto shown = window.ReadShown();
        EXPECT_TRUE(shown->Pixels == window.Capture()->Pixels) << x;
        const Vec2 centre = View->WorldToScreenPoint({x, 0, 0.01f}).XY();
        EXPECT_EQ(test::PixelAt(*shown, centre), "ffff00") << x;
        if (x != 0.01f) EXPECT_TRUE(window.ShownAreas().has_value()) << x << ": drawn by its changes";
    }
}

// The world keeps what stays still in a render texture under the rest; a frame drawn by its changes must still show
// what a whole frame of the whole world shows, whatever of the still world changes.
TEST_F(WorldTest, TheStillWorldKeptApartShowsWhatTheWholeWorldShowsWhateverOfItChanges) {
    const auto [ground, grid, tile, box, walker, roof] = MakeStillScene({18, 9});
    // Where the walker turns, a mat over its way, and an awning over the mat but clear of the walker: the awning must
    // not go under the mat while the walker keeps the mat from the still world.
    Decal& mat = Square("Mat", {5.5f, 0, -1}, *Color::FromHex("00ffff"));
    mat.SortingOrder = 3;
    Decal& awning = Square("Awning", {6.3f, 0, -1}, *Color::FromHex("ff000080"));
    awning.SortingOrder = 4;

    Ui.Capture();
    Window& window = Dereference(Engine::Current().FindService<Window>());
    WorldSystem& world = WorldSystem::Current();
    world.KeepStillWorld(true);
    int steps = 0;
    const auto frame = [&] {
        // To and fro, under the roof and out again.
        walker.GetNode().SetLocalPosition({5 * std::sin(static_cast<float>(++steps) * 0.2f), 0, -1});
        Ui.Step();
        return ShownNext(window);
    };
    // The same frame of the whole world drawn whole, without a still part.
    const auto whole = [&] { return ShownWhole(window, &world); };
    for (int i = 0; i < 32; ++i) frame();
    EXPECT_EQ(world.Targets().size(), 1u) << "the still world has its texture";
    // The texture's quad, the walker, and the roof or the mat and the awning where the walker is.
    EXPECT_LE(window.LastWorld().Indices().size() / 3, 10u);
    EXPECT_TRUE(frame()->Pixels == whole()->Pixels) << "at rest";

    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a tile moved", [&] { tile.GetNode().SetLocalPosition({3.5f, 0, 1}); }},
        {"a box re-tinted", [&] { box.Tint = *Color::FromHex("ff8080"); }},
        {"the grid made anew",
         [&] {
             grid.Shape->Positions[1] = {-1, 0, -4};
             ++grid.Shape->Version;
         }},
        {"a tile gone", [&] { tile.SetEnabled(false); }},
        {"the camera moved", [&] { View->GetNode().SetLocalPosition({0.5f, 10, 0.25f}); }},
    };
    for (const auto& [what, change] : changes) {
        // The still world is drawn anew after a frame without it, and then only by its changes.
        for (int i = 0; i < 32; ++i) frame();
        ASSERT_LE(window.LastWorld().Indices().size() / 3, 10u) << what << ": the rest keeps still";
        change();
        const auto changed = frame();
        EXPECT_TRUE(changed->Pixels == whole()->Pixels) << what << ", the walker at " << walker.GetNode().Position().X;
    }
    // The roof is drawn over the walker whenever it walks under it, and the awning over the mat while the walker
    // is on it.
    int under = 0;
    int turning = 0;
    for (int i = 0; i < 40; ++i) {
        const auto shown = frame();
        const float at = walker.GetNode().Position().X;
        if (std::abs(at) > 1 && at < 4.6f) continue;
        EXPECT_TRUE(shown->Pixels == whole()->Pixels) << "the walker at " << at;
        ++(at < 4.6f ? under : turning);
    }
    EXPECT_GT(under, 0);
    EXPECT_GT(turning, 0);
}

// While the camera glides by whole pixels, the still world's texture is moved as far and drawn only where the screen
// shows what it did not show before, or where a part came into the still world or left it: each such frame shows what
// the whole world drawn whole shows.
TEST_F(WorldTest, TheStillWorldMovedByWholePixelsShowsWhatTheWholeWorldShows) {
    // A ground wider than the screen, so that what comes in shows more of it.
    const auto [ground, grid, tile, box, walker, roof] = MakeStillScene({30, 16});
    Decal& later = Square("Later", {-3, 0, 3}, *Color::FromHex("ff8000c0"));
    later.SetEnabled(false);

    Ui.Capture();
    Window& window = Dereference(Engine::Current().FindService<Window>());
    WorldSystem& world = WorldSystem::Current();
    world.KeepStillWorld(true);
    int steps = 0;
    const auto frame = [&] {
        walker.GetNode().SetLocalPosition({5 * std::sin(static_cast<float>(++steps) * 0.2f), 0, -1});
        Ui.Step();
        return ShownNext(window);
    };
    const auto whole = [&] { return ShownWhole(window, &world); };
    for (int i = 0; i < 32; ++i) frame();
    ASSERT_EQ(world.Targets().size(), 1u) << "the still world has its texture";

    // Rightwards and down the screen, then back and up, by whole pixels of it; each frame compared is the second
    // after one drawn whole for the comparison before it.
    const engine::View start = engine::View::Of(*View);
    const float pixel = start.UnitsPerPixel;
    Node& eye = View->GetNode();
    int moved = 0;
    for (int i = 0; i < 40; ++i) {
        const Vec2 step = i < 20 ? Vec2{7, -3} : Vec2{-11, 5};
        eye.SetLocalPosition(eye.LocalPosition() - start.Right * (step.X * pixel) - start.Up * (step.Y * pixel));
        // A part leaves the still world as it moves, and another comes in, while the camera glides.
        if (i == 9) tile.GetNode().SetLocalPosition({3.5f, 0, 1});
        if (i == 25) later.SetEnabled(true);
        const auto shown = frame();
        if (i % 2 == 0) continue;
        moved += window.MovedStillWorld() ? 1 : 0;
        EXPECT_TRUE(shown->Pixels == whole()->Pixels)
            << "frame " << i << ", the walker at " << walker.GetNode().Position().X;
    }
    EXPECT_GE(moved, 15) << "the still world's texture moved";
    // Moved by a fraction of a pixel, the still world is drawn anew.
    eye.SetLocalPosition(eye.LocalPosition() + start.Right * (2 * pixel));
    frame();
    eye.SetLocalPosition(eye.LocalPosition() + start.Right * (0.4f * pixel));
    const auto shown = frame();
    EXPECT_FALSE(window.MovedStillWorld());
    EXPECT_TRUE(shown->Pixels == whole()->Pixels) << "moved by a fraction of a pixel";
}

// The still world's list is made anew only when what it is made of changes: while its parts keep still it serves
// again as it is, and once a part moved and kept still again it holds what drawing it anew gives.
TEST_F(WorldTest, TheStillWorldsListServesAgainUntilWhatItIsMadeOfChanges) {
    auto checks = std::make_shared<Picture>();
    checks->Width = checks->Height = 8;
    for (int i = 0; i < 8 * 8; ++i) {
        const std::uint8_t shade = (i / 8 + i % 8) % 2 ? 200 : 60;
        checks->Pixels.insert(checks->Pixels.end(), {shade, shade, 90, 255});
    }
    Decal& ground = Square("Ground", {}, Color::White());
    ground.Size = {18, 9};
    ground.RenderQueue = 1000;
    Decal& tile = Square("Tile", {3, 0, 2}, *Color::FromHex("0000ffc0"));
    tile.Sprite = AssetRef<Picture>(checks);
    Decal& walker = Square("Walker", {-5, 0, -1}, *Color::FromHex("ffff00"));
    walker.SortingOrder = 1;
    WorldSystem& world = WorldSystem::Current();
    world.KeepStillWorld(true);
    DrawList still;
    int steps = 0;
    const auto frame = [&](Atlas& atlas) -> std::uint64_t {
        walker.GetNode().SetLocalPosition({-5 + 0.05f * static_cast<float>(++steps), 0, -1});
        Game.Step();
        atlas.BeginFrame();
        const auto targets = world.Targets();
        if (targets.empty()) return 0;
        world.Draw(still, atlas, targets.back().get());
        return still.Serial();
    };
    const auto settle = [&] {
        for (int i = 0; i < 40; ++i) frame(atlas_);
        return frame(atlas_);
    };
    const auto drawsAsAnew = [&] {
        const DrawList kept = still;
        Atlas other;
        frame(other);
        return std::ranges::equal(kept.Vertices(), still.Vertices()) &&
               std::ranges::equal(kept.Indices(), still.Indices()) && kept.Batches().size() == still.Batches().size();
    };

    const std::uint64_t atRest = settle();
    ASSERT_NE(atRest, 0u) << "the world has a still part";
    EXPECT_EQ(frame(atlas_), atRest) << "kept while nothing changes";
    EXPECT_TRUE(drawsAsAnew());

    tile.GetNode().SetLocalPosition({3.5f, 0, 1});
    EXPECT_NE(frame(atlas_), atRest) << "made anew without the tile that moved";
    const std::uint64_t moved = settle();
    EXPECT_NE(moved, atRest);
    EXPECT_EQ(frame(atlas_), moved);
    EXPECT_TRUE(drawsAsAnew()) << "with the tile where it went";
}

// The canvases keep their pixels in a texture of their own while they keep still over a world that moves under them.
// A frame drawn by its changes must still show what a whole frame shows: as the world moves, when a canvas changes now
// and then, and when the canvases move for a while and are drawn as they are, until they keep still again.
TEST_F(WorldTest, StillCanvasesKeptApartOverAMovingWorldShowWhatAWholeFrameShows) {
    Square("Ground", {}, *Color::FromHex("406080")).Size = {18, 9};
    Decal& walker = Square("Walker", {-5, 0, -1}, *Color::FromHex("ffff00"));
    walker.SortingOrder = 1;
    Show(R"(
/Dim: {Box: {fill: 0}, Plate: 00000059}
/Card: {Box: {bottomLeft: [100, 100, 300, 200]}, Plate: 203040}
/Badge: {Box: {bottomLeft: [600, 200, 120, 80]}, Plate: ff000080}
/Caption: {Box: {bottomLeft: [420, 20, 400, 60]}, Label: Still}
)");
    Ui.Capture();
    Window& window = Dereference(Engine::Current().FindService<Window>());
    window.KeepStillCanvases(true);
    int steps = 0;
    const auto frame = [&] {
        walker.GetNode().SetLocalPosition({5 * std::sin(static_cast<float>(++steps) * 0.2f), 0, -1});
        Ui.Step();
        return ShownNext(window);
    };
    const auto whole = [&] { return ShownWhole(window); };
    for (int i = 0; i < 40; ++i) frame();
    ASSERT_TRUE(window.CanvasesKeptApart());
    EXPECT_TRUE(frame()->Pixels == whole()->Pixels) << "the world moving under them";
    // The walker under the see-through badge, and under the card, which hides it.
    EXPECT_NE(test::PixelAt(*frame(), {250, 200}), "ffff00");

    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a colour", [&] { Get<Plate>("Badge").Color = *Color::FromHex("00ff0080"); }},
        {"a text", [&] { Get<Label>("Caption").Text = "Moving"; }},
        {"a place", [&] { engine::Box::Of(Ui.Find("Card")).Position = {120, 110}; }},
    };
    for (const auto& [what, change] : changes) {
        for (int i = 0; i < 5; ++i) frame();
        change();
        const auto changed = frame();
        EXPECT_TRUE(window.CanvasesKeptApart()) << what << ", once";
        EXPECT_TRUE(changed->Pixels == whole()->Pixels) << what;
    }
    EXPECT_EQ(test::PixelAt(*frame(), {660, 240}), test::PixelAt(*whole(), {660, 240}));

    // Moving for a while, the canvases draw into the screen themselves, and go back into their texture once still.
    for (int i = 0; i < 5; ++i) {
        engine::Box::Of(Ui.Find("Badge")).Position = {600.0f + 10 * static_cast<float>(i), 200};
        const auto moved = frame();
        EXPECT_TRUE(moved->Pixels == whole()->Pixels) << "moving, frame " << i;
    }
    EXPECT_FALSE(window.CanvasesKeptApart());
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_TRUE(window.CanvasesKeptApart());
    EXPECT_TRUE(frame()->Pixels == whole()->Pixels) << "still again";

    // Without the dim their texture shows only where they draw: the frame is the one that they give drawn into the
    // screen themselves, wherever a canvas goes.
    Ui.Find("Dim").SetActive(false);
    for (const Vec2 place : {Vec2{120, 110}, Vec2{650, 280}, Vec2{15, 290}}) {
        engine::Box::Of(Ui.Find("Card")).Position = place;
        for (int i = 0; i < 40; ++i) frame();
        const auto kept = frame();
        ASSERT_TRUE(window.CanvasesKeptApart());
        window.KeepStillCanvases(false);
        const auto drawnIn = whole();
        window.KeepStillCanvases(true);
        EXPECT_EQ(test::PixelAt(*kept, {place.X + 150, place.Y + 100}), "203040");
        EXPECT_TRUE(kept->Pixels == drawnIn->Pixels) << "the card at " << place.X << ", " << place.Y;
    }
}

// While they are kept apart, the canvases' texture and what shows it are made again only when the canvases change:
// each change shows as a window that draws them into the screen itself shows it.
TEST_F(WorldTest, CanvasesKeptApartShowEachChangeAsCanvasesDrawnOverTheWorldDo) {
    Square("Ground", {}, *Color::FromHex("406080")).Size = {18, 9};
    Decal& walker = Square("Walker", {-5, 0, -1}, *Color::FromHex("ffff00"));
    walker.SortingOrder = 1;
    Show(R"(
/Card: {Box: {bottomLeft: [100, 100, 300, 200]}, Plate: 203040}
/Badge: {Box: {bottomLeft: [600, 200, 120, 80]}, Plate: ff000080}
/Caption: {Box: {bottomLeft: [420, 20, 400, 60]}, Label: Still}
)");
    Ui.Capture();
    Window& window = Dereference(Engine::Current().FindService<Window>());
    int steps = 0;
    const auto frame = [&](bool moving) {
        if (moving) walker.GetNode().SetLocalPosition({5 * std::sin(static_cast<float>(++steps) * 0.2f), 0, -1});
        Ui.Step();
        return ShownNext(window);
    };
    const auto keepApart = [&] {
        window.KeepStillCanvases(true);
        for (int i = 0; i < 40; ++i) frame(true);
        ASSERT_TRUE(window.CanvasesKeptApart());
    };
    keepApart();
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a colour", [&] { Get<Plate>("Badge").Color = *Color::FromHex("00ff0080"); }},
        {"a text", [&] { Get<Label>("Caption").Text = "Moving"; }},
        {"a place", [&] { engine::Box::Of(Ui.Find("Card")).Position = {120, 110}; }},
        {"a plate gone", [&] { Ui.Find("Card").SetActive(false); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        // Two frames, since the frames take turns with their layers, and each must follow.
        const auto first = frame(false);
        const auto second = frame(false);
        ASSERT_TRUE(window.CanvasesKeptApart()) << what;
        window.KeepStillCanvases(false);
        const auto together = frame(false);
        ASSERT_FALSE(window.CanvasesKeptApart()) << what;
        EXPECT_TRUE(first->Pixels == together->Pixels) << what;
        EXPECT_TRUE(second->Pixels == together->Pixels) << what;
        keepApart();
    }
}

// A glyph is given by its pen alone, and drawn as a quad about it: what is drawn after a label over its letters
// stays over them with the still world kept apart.
TEST_F(WorldTest, WhatIsDrawnOverALabelStaysOverItWithTheStillWorldKeptApart) {
    Node& label = Node::Create("Label");
    label.SetLocalPosition({0, 0.5f, 3});
    auto& text = label.AddComponent<WorldLabel>();
    text.Text = "-12";
    text.Height = 3;
    Decal& spot = Square("Spot", {0, 0, 3}, *Color::FromHex("ff0000"));
    spot.Size = {0.5f, 0.5f};
    spot.SortingOrder = 1;

    Ui.Capture();
    Window& window = Dereference(Engine::Current().FindService<Window>());
    WorldSystem& world = WorldSystem::Current();
    world.KeepStillWorld(true);
    for (int i = 0; i < 40; ++i) {
        Ui.Step();
        window.Present();
    }
    const auto kept = window.ReadShown();
    const auto whole = ShownWhole(window, &world);
    EXPECT_EQ(test::PixelAt(*whole, {500, 400}), "ff0000");
    EXPECT_TRUE(kept->Pixels == whole->Pixels) << "the spot at " << test::PixelAt(*kept, {500, 400});
}

// A picture with clear texels round it is drawn only over the part of it that can show: the same pixels as the whole
// quad gives (which a picture marked opaque gets), with fewer of them filled, enlarged, reduced, turned and mirrored,
// outlined and rimmed, whatever the filter reads at its edges.
TEST_F(WorldTest, APictureIsDrawnOnlyWhereItCanShowAndLooksAsDrawnWhole) {
    const FlatPart cases[] = {
        {"enlarged", {-7, 0, 1}, 12, 10, {3, 2.5f}, 0, {1, 1, 1}, false},
        {"turned, scaled and mirrored", {-2, 0, -2}, 16, 20, {1.2f, 1.5f}, 33, {1.7f, 1.3f, 1}, true},
        {"reduced", {2, 0, 1}, 90, 70, {0.9f, 0.7f}, 0, {1, 1, 1}, false},
        {"reduced and turned", {6, 0, -2}, 80, 64, {1.1f, 0.8f}, -71, {1, 1, 1}, false},
    };
    Decal& ground = Square("Ground", {}, *Color::FromHex("406080"));
    ground.Size = {20, 10};
    ground.RenderQueue = 1000;
    std::vector<std::pair<SpriteRenderer*, const FlatPart*>> sprites;
    for (const FlatPart& part : cases) {
        auto& sprite = LayFlat(part);
        sprite.OutlineWidth = 0.05f;
        sprite.OutlineColor = *Color::FromHex("ffff00c0");
        sprites.emplace_back(&sprite, &part);
    }
    WorldSystem::Current().SetBackLight(*Color::FromHex("ff0000"), {-1, 0, 1});
    Show("/Corner: {Box: {bottomLeft: [0, 0, 4, 4]}, Plate: ff00ff}");

    const auto draw = [&](bool markedOpaque) {
        for (auto [sprite, part] : sprites) sprite->Sprite = Framed(part->Width, part->Height, markedOpaque);
        Game.Step();
        auto frame = Ui.Capture();
        double filled = 0;
        const DrawList& world = Dereference(Engine::Current().FindService<Window>()).LastWorld();
        const auto vertices = world.Vertices();
        const auto indices = world.Indices();
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const Vec2 a = vertices[indices[i]].Position;
            filled += std::abs(Cross(vertices[indices[i + 1]].Position - a, vertices[indices[i + 2]].Position - a)) / 2;
        }
        return std::pair(std::move(frame), filled);
    };
    const auto [whole, wholeArea] = draw(true);
    const auto [trimmed, trimmedArea] = draw(false);
    ASSERT_EQ(whole->Width, trimmed->Width);
    // Where a part is turned, its texels are found from other corners than before, which may round a channel by a
    // little.
    int differing = 0;
    for (std::size_t i = 0; i < whole->Pixels.size(); i += 4) {
        for (std::size_t channel = 0; channel < 3; ++channel) {
            if (std::abs(whole->Pixels[i + channel] - trimmed->Pixels[i + channel]) > 2) {
                ++differing;
                break;
            }
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_LT(trimmedArea, wholeArea - 50000) << "the clear parts are not filled";
}

// What opaque canvases hide wholly costs nothing: the screen's world is neither projected nor drawn under them, while
// a camera that draws into a render texture, which they may show, goes on. The frame that they leave shows the world
// at once, as a whole frame does.
TEST_F(WorldTest, AWorldThatOpaqueCanvasesCoverIsNotDrawnAndShowsAgainAtOnce) {
    auto& ground = Node::Create("Ground").AddComponent<CountedSquare>();
    ground.Tint = *Color::FromHex("ff0000");
    Decal& walker = Square("Walker", {-3, 0, 0}, *Color::FromHex("ffff00"));
    walker.SortingOrder = 1;
    Node& portrait = Node::Create("PortraitCamera");
    portrait.SetLocalPosition({100, 10, 0});
    portrait.SetLocalRotation(Quat::FromEuler({90, 0, 0}));
    auto& portraitCamera = portrait.AddComponent<Camera>();
    portraitCamera.OrthographicSize = 2;
    portraitCamera.Depth = 1;
    portraitCamera.Background = Color::FromBytes(0, 0, 0x80);
    portraitCamera.Target = std::make_shared<Texture>(64, 64, Texture::Use::Target);
    portraitCamera.CullingMask = 1u << 10;
    Node& figure = Node::Create("Figure");
    figure.SetLocalPosition({100, 0, 0});
    figure.SetLayer(10);
    auto& face = figure.AddComponent<CountedSquare>();
    face.Tint = *Color::FromHex("00ff00");

    // A plate, or a small opaque picture stretched over the screen, as a backdrop; and a portrait over them.
    Show(
        "/Backdrop: {Box: {bottomLeft: [0, 0, 1000, 500]}, Image: {fit: cover}}\n"
        "/Cover: {Box: {bottomLeft: [0, 0, 1000, 500]}, Plate: 204060}\n"
        "/View: {Box: {bottomLeft: [0, 0, 100, 100]}, Image: {}}");
    Get<Image>("View").Texture = portraitCamera.Target;
    Get<Image>("Backdrop").Picture = Solid({0x60, 0x40, 0x20, 255});
    Node& backdrop = Ui.Find("Backdrop");
    backdrop.SetActive(false);
    Node& cover = Ui.Find("Cover");
    Ui.Capture();
    Window& window = Dereference(Engine::Current().FindService<Window>());
    WorldSystem& world = WorldSystem::Current();
    world.KeepStillWorld(true);
    int steps = 0;
    // The walker goes to and fro five pixels a frame, much farther than a part is held where it was drawn, so that
    // each frame drawn by its changes shows what the frame drawn whole with nothing held does.
    const auto frame = [&] {
        const float pace = static_cast<float>(++steps % 40);
        walker.GetNode().SetLocalPosition({-4 + 0.1f * std::min(pace, 40 - pace), 0, 0});
        Ui.Step();
        return ShownNext(window);
    };
    const auto whole = [&] { return ShownWhole(window, &world); };

    frame();
    const int groundBefore = ground.Painted;
    const int faceBefore = face.Painted;
    for (int i = 0; i < 10; ++i) frame();
    const auto covered = frame();
    EXPECT_EQ(ground.Painted, groundBefore) << "the covered world is not projected";
    EXPECT_EQ(face.Painted, faceBefore + 11) << "the portrait is, each frame";
    EXPECT_TRUE(window.LastWorld().Batches().empty());
    EXPECT_EQ(test::PixelAt(*covered, {500, 250}), "204060");
    EXPECT_EQ(test::PixelAt(*covered, {50, 50}), "00ff00");
    EXPECT_TRUE(covered->Pixels == whole()->Pixels);

    // Uncovered, then covered and uncovered again once the rest of the world has long kept still.
    for (const int still : {0, 40}) {
        cover.SetActive(false);
        const int painted = ground.Painted;
        const auto shown = frame();
        EXPECT_EQ(ground.Painted, painted + 1) << still;
        EXPECT_EQ(test::PixelAt(*shown, {500, 250}), "ff0000") << still;
        EXPECT_EQ(test::PixelAt(*shown, {50, 50}), "00ff00") << still;
        EXPECT_TRUE(shown->Pixels == whole()->Pixels) << "the first frame uncovered, after " << still;
        for (int i = 0; i < still; ++i) frame();
        EXPECT_TRUE(frame()->Pixels == whole()->Pixels) << "uncovered for " << still + 1 << " frames";
        cover.SetActive(true);
        frame();
        frame();
    }

    // The backdrop's picture is drawn from a page of the atlas, whose edges repeat it: it covers the world as well.
    cover.SetActive(false);
    backdrop.SetActive(true);
    frame();
    const int painted = ground.Painted;
    for (int i = 0; i < 3; ++i) frame();
    const auto behind = frame();
    EXPECT_EQ(ground.Painted, painted);
    EXPECT_EQ(test::PixelAt(*behind, {500, 250}), "604020");
    EXPECT_TRUE(behind->Pixels == whole()->Pixels);
}

}  // namespace
}  // namespace scorvex::engine
