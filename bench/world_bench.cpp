#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "base/text.h"
#include "client/app/application.h"
#include "engine/animation/animator.h"
#include "engine/animation/controller.h"
#include "engine/assets/assets.h"
#include "engine/device/files.h"
#include "engine/render/atlas.h"
#include "engine/render/window.h"
#include "engine/scene/layers.h"
#include "engine/ui/screen.h"
#include "engine/world/bodies.h"
#include "engine/world/physics.h"
#include "engine/world/shapes.h"
#include "engine/world/world.h"
#include "tests/support/base/paths.h"
#include "tests/support/engine/engine_fixture.h"
#include "tools/content/assets/asset_sources.h"
#include "tools/content/assets/svg.h"

namespace scorvex::engine {
namespace {

constexpr int Cells = 20;
constexpr float CellSize = 0.98f;
constexpr int Props = 60;
constexpr int Figures = 8;

/// Fighters of eight gangs.
constexpr std::string_view Fighters[] = {"IvanDefaultSkin",    "LudmilaDefaultSkin", "BishopDefaultSkin",
                                         "BrawlerDefaultSkin", "TinkerDefaultSkin",  "JesterDefaultSkin",
                                         "SheriffDefaultSkin", "DuchessDefaultSkin"};

/// An idle for the figures of the content, which have no animations of their own yet: the chest breathes and the arms
/// sway.
constexpr std::string_view FighterIdle = R"(states:
  Idle:
    clip:
      loop: true
      length: 1.6
      /Root/Hips/Spine/Chest:
        position.y: {0: 0.35, 0.8: 0.365, 1.6: 0.35}
        /RightShoulder: {rotation.z: {0: 4, 0.8: -4, 1.6: 4}}
        /LeftShoulder: {rotation.z: {0: -5, 0.8: 5, 1.6: -5}}
        /Neck/Head: {rotation.z: {0: 0, 0.8: 2, 1.6: 0}}
)";

/// The battle's effects and fighters, from the content's sources.
void MountBattleContent() {
    std::vector<BundleEntry> entries;
    for (content::BundleContent& bundle : content::ReadAssetSources(test::SourcePath("content/assets"))) {
        for (auto& [key, bytes, source] : bundle.Entries) {
            const bool isFighter = std::ranges::any_of(Fighters, [&](std::string_view fighter) {
                return key.starts_with("assets/battle/characters/" + ToLower(fighter));
            });
            if (!key.starts_with("assets/battle/effects/") && !key.starts_with("assets/battle/characters/parts/") &&
                !key.starts_with("assets/battle/animations/") && !isFighter) {
                continue;
            }
            const bool isDrawing = source.ends_with(".svg") || (key.ends_with(".png") && bytes.starts_with("<svg"));
            entries.push_back({key, isDrawing ? content::DrawSvg(bytes, source).Encode() : bytes, source});
        }
    }
    Assets::Current().Mount(Bundle::FromMemory("battle", std::move(entries)));
}

/// A map of 20 by 20 cells with its ground and grid, 60 low boxes of cover, eight idling fighters of the content, four
/// of which fall limp or lie at any time, and three of its effects, seen by the battle's orthographic rig.
struct Battle {
    explicit Battle(int width, int height) {
        Screen::Current() = {width, height};
        Layers::Name(8, "World");
        Layers::Name(9, "DynamicObjects");
        Layers::Name(10, "Characters");
        // The fighters' controllers name the game's state behaviours.
        RegisterComponents(Assets::Current().Registry);
        MountBattleContent();
        Game.Mount({{"assets/fighteridle.controller", std::string(FighterIdle)}});
        BuildCamera();
        // The battle view's back light, which rims every part of the fighters.
        WorldSystem::Current().SetBackLight(Color::White(), {0.5f, -0.6f, -0.6f});
        BuildGround();
        BuildGrid();
        BuildProps();
        const auto idle = Assets::Current().Load<AnimationController>("fighteridle");
        for (int i = 0; i < Figures; ++i) {
            Node& fighter = Instantiate(*Assets::Current().LoadTemplate(
                fmt::format("Battle/Characters/{}", Fighters[static_cast<std::size_t>(i)])));
            fighters_.push_back(&fighter);
            fighter.SetLocalPosition(CellAt(3 + i * 2, i % 2 == 0 ? 4 : 15));
            fighter.SetLocalRotation(Quat::FromEuler({0, i % 2 == 0 ? 45.f : 225.f, 0}));
            // The fighter idles by its own controller; a stand-in serves one that has none.
            auto& animator = fighter.GetOrAddComponent<Animator>();
            if (!animator.Controller()) animator.SetController(idle);
            animator.Speed = 0.8f + 0.05f * static_cast<float>(i);
        }
        for (const auto& [effect, x, z] : {std::tuple{"Fire", 5, 9}, {"ContinuingFire", 12, 11}, {"Poison", 9, 4}}) {
            Node& node = Instantiate(*Assets::Current().LoadTemplate(fmt::format("Battle/Effects/{}", effect)));
            node.SetLocalPosition(CellAt(x, z) + Vec3{0, 0.1f, 0});
        }
        Dynamics& simulation = WorldSystem::Current().Simulation();
        simulation.StaticLayers = 1u << 8;
        simulation.Floor = 0;
        simulation.SetRunning(true);
        Game.Step(2, 1 / 30.f);
        for (Node* fighter : fighters_) {
            std::vector<Pose>& pose = poses_.emplace_back();
            for (RigidBody* body : fighter->GetComponentsInChildren<RigidBody>()) {
                pose.push_back({body, body->GetNode().LocalPosition(), body->GetNode().LocalRotation()});
            }
        }
    }

    /// A bone's place in the idle, to stand the fighter up again.
    struct Pose {
        RigidBody* Body;
        Vec3 Position;
        Quat Rotation;
    };

    /// Every fifteenth frame a fighter falls limp, pushed at the head, and the one that fell four falls before gets up
    /// again: four bodies fall or lie at any time.
    void Topple(int step) {
        if (step % 15 != 0) return;
        const auto fall = static_cast<std::size_t>(step / 15) % fighters_.size();
        const auto rise = (fall + fighters_.size() - 4) % fighters_.size();
        for (const Pose& bone : poses_[rise]) {
            bone.Body->IsKinematic = true;
            bone.Body->UseGravity = false;
            bone.Body->DetectCollisions = false;
            bone.Body->GetNode().SetLocalPosition(bone.Position);
            bone.Body->GetNode().SetLocalRotation(bone.Rotation);
        }
        fighters_[rise]->GetComponent<Animator>()->SetEnabled(true);
        fighters_[fall]->GetComponent<Animator>()->SetEnabled(false);
        for (const Pose& bone : poses_[fall]) {
            bone.Body->IsKinematic = false;
            bone.Body->UseGravity = true;
            bone.Body->DetectCollisions = true;
            if (bone.Body->GetNode().Name() == "Head") bone.Body->AddForce({7, 0, 7}, ForceMode::VelocityChange);
        }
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

    /// The move range: four edges in each cell, and a tile in those near the figure that moves.
    void FillGrid(int step) {
        Mesh& mesh = *grid_->Shape;
        mesh.Positions.clear();
        mesh.Colors.clear();
        mesh.Indices.clear();
        for (int z = 0; z < Cells; ++z) {
            for (int x = 0; x < Cells; ++x) {
                const bool inRange = std::abs(x - 8 - step % 3) + std::abs(z - 8) < 6;
                const Color fill{0.35f, 0.7f, 1, 0.25f};
                const Color edge = inRange ? Color{0.5f, 0.85f, 1, 0.8f} : Color{1, 1, 1, 0.12f};
                const Vec3 centre = CellAt(x, z) + Vec3{0, 0.01f, 0};
                if (inRange) Quad(mesh, centre, CellSize * 0.42f, fill);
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
        if (Falls) Topple(frame_);
        Game.Step(1, 1 / 30.f);
    }

    test::TestEngine Game;
    /// Whether fighters fall limp and get up again; otherwise all eight idle.
    bool Falls = true;
    MeshRenderer* grid_ = nullptr;
    int frame_ = 0;
    std::vector<Node*> fighters_;
    std::vector<std::vector<Pose>> poses_;
};

/// Update, animators, physics with the falling bodies, and the world's draw list of a battle at 1920x1080; the grid is
/// made again every tenth frame.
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

/// The same drawn and read back by the software renderer at 1920x1080, as a whole frame of the battle costs, with the
/// bodies falling (1) or every fighter idling (0). The first frame is left in the build folder as
/// screenshots/battle-bench.png.
void BattlePixels(benchmark::State& state) {
    Battle battle(1920, 1080);
    battle.Falls = state.range(0) != 0;
    Window& window = Engine::Current().AddService<Window>(WindowOptions{.Offscreen = true});
    battle.Step();
    WriteFileAtomically(test::BuildPath("screenshots/battle-bench.png"), window.Capture()->Encode());
    for (auto _ : state) {
        battle.Step();
        benchmark::DoNotOptimize(window.Capture());
    }
    state.counters["calls"] = static_cast<double>(window.LastWorld().Batches().size());
}
BENCHMARK(BattlePixels)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace scorvex::engine
