#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "engine/animation/animator.h"
#include "engine/assets/assets.h"
#include "engine/device/files.h"
#include "engine/render/atlas.h"
#include "engine/render/window.h"
#include "engine/scene/layers.h"
#include "engine/ui/screen.h"
#include "engine/world/physics.h"
#include "engine/world/shapes.h"
#include "engine/world/world.h"
#include "tests/support/base/paths.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex::engine {
namespace {

constexpr int Cells = 20;
constexpr float CellSize = 0.98f;
constexpr int Props = 60;
constexpr int Figures = 8;

/// A flat part of a stand-in figure: a rounded block of one colour with a darker rim.
std::string PartPicture(int width, int height, Color fill) {
    Picture picture;
    picture.Width = width;
    picture.Height = height;
    const float radius = static_cast<float>(std::min(width, height)) * 0.45f;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float dx =
                std::max({radius - static_cast<float>(x), static_cast<float>(x + 1 - width) + radius, 0.f});
            const float dy =
                std::max({radius - static_cast<float>(y), static_cast<float>(y + 1 - height) + radius, 0.f});
            const float outside = std::hypot(dx, dy) - radius;
            const float alpha = Clamp01(0.5f - outside);
            const float shade = outside > -2.5f ? 0.55f : 1.0f;
            for (const float channel : {fill.R * shade, fill.G * shade, fill.B * shade}) {
                picture.Pixels.push_back(static_cast<std::uint8_t>(channel * alpha * 255 + 0.5f));
            }
            picture.Pixels.push_back(static_cast<std::uint8_t>(alpha * 255 + 0.5f));
        }
    }
    return picture.Encode();
}

/// The parts of a stand-in figure, from the feet up: the node, its parent, its picture, its size and place.
struct Part {
    const char* Name;
    const char* Parent;
    const char* Picture;
    Vec2 Size;
    Vec3 Place;
    int Order;
};

constexpr Part FigureParts[] = {
    {"LegL", "Hips", "trousers", {0.16f, 0.42f}, {-0.09f, -0.42f, 0.01f}, 0},
    {"LegR", "Hips", "trousers", {0.16f, 0.42f}, {0.09f, -0.42f, 0.01f}, 0},
    {"FootL", "LegL", "boot", {0.2f, 0.1f}, {-0.02f, -0.06f, -0.01f}, 0},
    {"FootR", "LegR", "boot", {0.2f, 0.1f}, {0.02f, -0.06f, -0.01f}, 0},
    {"ArmUpperL", "Chest", "sleeve", {0.12f, 0.26f}, {-0.2f, -0.22f, 0.02f}, 0},
    {"ArmLowerL", "ArmUpperL", "sleeve", {0.11f, 0.24f}, {0, -0.22f, 0}, 0},
    {"HandL", "ArmLowerL", "skin", {0.1f, 0.1f}, {0, -0.08f, 0}, 0},
    {"Torso", "Chest", "jacket", {0.42f, 0.5f}, {0, -0.42f, 0}, 0},
    {"Head", "Neck", "skin", {0.26f, 0.3f}, {0, 0, -0.01f}, 0},
    {"Hair", "Head", "hair", {0.28f, 0.14f}, {0, 0.19f, -0.01f}, 0},
    {"ArmUpperR", "Chest", "sleeve", {0.12f, 0.26f}, {0.2f, -0.22f, -0.02f}, 0},
    {"ArmLowerR", "ArmUpperR", "sleeve", {0.11f, 0.24f}, {0, -0.22f, 0}, 0},
    {"RightHand", "ArmLowerR", "skin", {0.1f, 0.1f}, {0, -0.08f, 0}, 0},
    {"Weapon", "RightHand", "gun", {0.4f, 0.1f}, {0.12f, 0, -0.01f}, 0},
};

/// The bones that the parts hang on, under the figure's root.
constexpr Part Bones[] = {
    {"Hips", "", "", {}, {0, 0.5f, 0}, 0},
    {"Spine", "Hips", "", {}, {}, 0},
    {"Chest", "Spine", "", {}, {0, 0.9f, 0}, 0},
    {"Neck", "Chest", "", {}, {0, 0.08f, 0}, 0},
};

/// The nodes below `parent`, as template children.
void AddChildren(std::string& text, std::string_view parent, int depth) {
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    for (const Part& bone : Bones) {
        if (bone.Parent != parent) continue;
        text += fmt::format("{}/{}:\n{}  position: [{}, {}, {}]\n", indent, bone.Name, indent, bone.Place.X,
                            bone.Place.Y, bone.Place.Z);
        AddChildren(text, bone.Name, depth + 1);
    }
    for (const Part& part : FigureParts) {
        if (part.Parent != parent) continue;
        text += fmt::format(
            "{}/{}:\n{}  position: [{}, {}, {}]\n{}  SpriteRenderer: {{sprite: Parts/{}, size: [{}, {}], face: "
            "upright, "
            "sortingOrder: {}}}\n",
            indent, part.Name, indent, part.Place.X, part.Place.Y, part.Place.Z, indent, part.Picture, part.Size.X,
            part.Size.Y, part.Order);
        AddChildren(text, part.Name, depth + 1);
    }
}

/// A figure: a rig of bones with its parts, a blob shadow, a collider and an idle that sways the arms and breathes.
std::string FigureTemplate() {
    std::string text = R"(tag: Player
Animator:
  controller:
    parameters: {IsAim: bool}
    states:
      Idle:
        clip:
          loop: true
          length: 1.6
          /Hips:
            /Spine:
              /Chest:
                position.y: {0: 0.9, 0.8: 0.93, 1.6: 0.9}
                /ArmUpperL: {rotation.z: {0: -6, 0.8: 6, 1.6: -6}}
                /ArmUpperR: {rotation.z: {0: 8, 0.8: -4, 1.6: 8}}
                /Neck:
                  /Head: {rotation.z: {0: 0, 0.8: 3, 1.6: 0}}
/Shadow: {Decal: {soft: true, size: [0.8, 0.5], color: 00000066}}
/Collider: {layer: DynamicObjects, BoxCollider: {center: [0, 0.9, 0], size: [0.6, 1.8, 0.6]}}
)";
    AddChildren(text, "", 0);
    return text;
}

/// A map of 20 by 20 cells with its ground and grid, 60 low boxes of cover and eight idling figures, seen by the
/// battle's orthographic rig.
struct Battle {
    explicit Battle(int width, int height) {
        Screen::Current() = {width, height};
        Layers::Name(8, "World");
        Layers::Name(9, "DynamicObjects");
        Layers::Name(10, "Characters");
        std::vector<BundleEntry> entries{{"assets/figure.prefab", FigureTemplate()}};
        const std::pair<const char*, Color> parts[] = {
            {"trousers", *Color::FromHex("3b4a6b")}, {"boot", *Color::FromHex("2a2420")},
            {"sleeve", *Color::FromHex("8a3b3b")},   {"jacket", *Color::FromHex("a44a3f")},
            {"skin", *Color::FromHex("e0b08a")},     {"hair", *Color::FromHex("2e1f1a")},
            {"gun", *Color::FromHex("30333a")},
        };
        for (const auto& [name, color] : parts) {
            entries.push_back({fmt::format("assets/Parts/{}.png", name), PartPicture(48, 96, color)});
        }
        Game.Mount(std::move(entries));

        BuildCamera();
        BuildGround();
        BuildGrid();
        BuildProps();
        const auto figure = Assets::Current().LoadTemplate("figure");
        for (int i = 0; i < Figures; ++i) {
            Node& copy = Instantiate(*figure);
            copy.SetLocalPosition(CellAt(3 + i * 2, i % 2 == 0 ? 4 : 15));
            copy.SetLocalRotation(Quat::FromEuler({0, i % 2 == 0 ? 45.f : 225.f, 0}));
            copy.GetComponent<Animator>()->Speed = 0.8f + 0.05f * static_cast<float>(i);
        }
        Game.Step(2, 1 / 30.f);
    }

    static Vec3 CellAt(int x, int z) {
        return {-CellSize * static_cast<float>(x), 0, -CellSize * static_cast<float>(z)};
    }

    void BuildCamera() {
        Node& pivot = Node::Create("CameraPivot");
        pivot.SetLocalPosition(CellAt(Cells / 2, Cells / 2));
        pivot.SetLocalRotation(Quat::FromEuler({0, 45, 0}));
        Node& arm = Node::Create("CameraArm", &pivot);
        arm.SetLocalRotation(Quat::FromEuler({35, 0, 0}));
        Node& eye = Node::Create("Camera", &arm);
        eye.SetLocalPosition({0, 0, -30});
        auto& camera = eye.AddComponent<Camera>();
        camera.OrthographicSize = 8;
        camera.Background = *Color::FromHex("1c1a2b");
    }

    void BuildGround() {
        auto& ground = Node::Create("Ground").AddComponent<MeshRenderer>();
        ground.SortingOrder = -10;
        ground.GetNode().SetTag("Ground");
        Mesh& mesh = *ground.Shape;
        const Color tones[] = {*Color::FromHex("4b4560"), *Color::FromHex("524b68")};
        for (int z = 0; z < Cells; ++z) {
            for (int x = 0; x < Cells; ++x) Quad(mesh, CellAt(x, z), CellSize / 2, tones[(x + z) % 2]);
        }
        ++mesh.Version;
    }

    void BuildGrid() {
        grid_ = &Node::Create("Grid").AddComponent<MeshRenderer>();
        grid_->SortingOrder = -5;
        FillGrid(0);
    }

    /// The move range: a tile and four edges in each cell, lit near the figure that moves.
    void FillGrid(int step) {
        Mesh& mesh = *grid_->Shape;
        mesh.Positions.clear();
        mesh.Colors.clear();
        mesh.Indices.clear();
        for (int z = 0; z < Cells; ++z) {
            for (int x = 0; x < Cells; ++x) {
                const bool inRange = std::abs(x - 8 - step % 3) + std::abs(z - 8) < 6;
                const Color fill = inRange ? Color{0.35f, 0.7f, 1, 0.25f} : Color{1, 1, 1, 0.04f};
                const Color edge = inRange ? Color{0.5f, 0.85f, 1, 0.8f} : Color{1, 1, 1, 0.12f};
                const Vec3 centre = CellAt(x, z) + Vec3{0, 0.01f, 0};
                Quad(mesh, centre, CellSize * 0.42f, fill);
                const float half = CellSize * 0.47f;
                const float thin = 0.012f;
                Quad(mesh, centre + Vec3{0, 0, half}, {half, thin}, edge);
                Quad(mesh, centre - Vec3{0, 0, half}, {half, thin}, edge);
                Quad(mesh, centre + Vec3{half, 0, 0}, {thin, half}, edge);
                Quad(mesh, centre - Vec3{half, 0, 0}, {thin, half}, edge);
            }
        }
        ++mesh.Version;
    }

    static void Quad(Mesh& mesh, Vec3 centre, float half, Color color) { Quad(mesh, centre, {half, half}, color); }
    static void Quad(Mesh& mesh, Vec3 centre, Vec2 half, Color color) {
        const auto first = static_cast<std::uint32_t>(mesh.Positions.size());
        for (const Vec2 corner : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}}) {
            mesh.Positions.push_back(centre + Vec3{corner.X * half.X, 0, corner.Y * half.Y});
            mesh.Colors.push_back(color);
        }
        mesh.Indices.insert(mesh.Indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }

    void BuildProps() {
        for (int i = 0; i < Props; ++i) {
            Node& node = Node::Create(fmt::format("Cover{}", i));
            node.SetLayer(8);
            const int x = (i * 7 + 3) % Cells;
            const int z = (i * 11 + 5) % Cells;
            node.SetLocalPosition(CellAt(x, z));
            auto& box = node.AddComponent<BoxProp>();
            const bool high = i % 4 == 0;
            box.Size = {CellSize * 0.9f, high ? 1.1f : 0.45f, CellSize * 0.9f};
            box.Top = *Color::FromHex(high ? "8d7f9e" : "a08a6a");
            box.Left = *Color::FromHex(high ? "6a5e7b" : "7c6a52");
            box.Right = *Color::FromHex(high ? "574c66" : "66573f");
            node.AddComponent<BoxCollider>().Center = {0, box.Size.Y / 2, 0};
        }
    }

    void Step() {
        if (++frame_ % 10 == 0) FillGrid(frame_ / 10);
        Game.Step(1, 1 / 30.f);
    }

    test::TestEngine Game;
    MeshRenderer* grid_ = nullptr;
    int frame_ = 0;
};

/// Update, animators, physics and the world's draw list of a battle at 1920x1080; the grid is made again every tenth
/// frame.
void BattleFrame(benchmark::State& state) {
    Battle battle(1920, 1080);
    Atlas atlas;
    DrawList list;
    for (auto _ : state) {
        battle.Step();
        atlas.BeginFrame();
        WorldSystem::Current().Draw(list, atlas);
    }
    state.counters["calls"] = static_cast<double>(list.Batches().size());
    state.counters["triangles"] = static_cast<double>(list.Indices().size() / 3);
    state.counters["renderers"] = static_cast<double>(WorldSystem::Current().Renderers().size());
}
BENCHMARK(BattleFrame)->Unit(benchmark::kMillisecond);

/// The same drawn and read back by the software renderer at 1920x1080, as a whole frame of the battle costs. The
/// first frame is left in the build folder as screenshots/battle-bench.png.
void BattlePixels(benchmark::State& state) {
    Battle battle(1920, 1080);
    Window& window = Engine::Current().AddService<Window>(WindowOptions{.Offscreen = true});
    battle.Step();
    WriteFileAtomically(test::BuildPath("screenshots/battle-bench.png"), window.Capture()->Encode());
    for (auto _ : state) {
        battle.Step();
        benchmark::DoNotOptimize(window.Capture());
    }
    state.counters["calls"] = static_cast<double>(window.LastWorld().Batches().size());
}
BENCHMARK(BattlePixels)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace scorvex::engine
