#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include "client/app/application.h"
#include "client/battle/scene/camera_control.h"
#include "client/battle/scene/map_3d.h"
#include "client/battle/view/battle_scene_controller.h"
#include "client/core/battle_assets.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/world_events.h"
#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/render/drawer.h"
#include "engine/render/window.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "engine/ui/screen.h"
#include "engine/world/shapes.h"
#include "engine/world/world.h"
#include "shared/commands/execution_context.h"
#include "shared/commands/tactical/ability_commands.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "shared/world/tactical/tactical_components.h"
#include "tests/content/shipped_battle.h"
#include "tests/support/base/paths.h"
#include "tests/support/bots/bot_battle.h"
#include "tests/support/client/battle_scene.h"
#include "tests/support/engine/engine_fixture.h"
#include "tests/support/world/battle_fixture.h"
#include "tests/support/world/shipped_content.h"

namespace scorvex {
namespace {

using test::Bot;
using test::BotBattle;

/// Resident memory in megabytes, from the kernel's count of pages.
double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    double pages = 0;
    double resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// The shipped assets and the battle's layers, once for an engine.
void Prepare() {
    test::MountShippedBattle();
    engine::Screen::Current() = {1280, 720};
}

/// Two bots' battle of five against five on a multiplayer map, on screen at 1280x720: the map's scene with its grid,
/// camera and panels, the scene controller with the shipped figures, and each command published to it as the
/// battle's room publishes it.
class BattleOnScreen {
public:
    /// On the multiplayer map of that index, with the bots' draws seeded.
    BattleOnScreen(test::TestEngine& game, int mapIndex, int seed) {
        const auto& maps = test::ShippedGameData().GetDocuments<MultiplayerMap>();
        const MultiplayerMap& map = maps[static_cast<std::size_t>(mapIndex) % maps.size()];
        battle_ = std::make_unique<BotBattle>(map.Id, seed, 5);
        battle_->SpawnRandomSquad(TeamId::Team1, 5);
        battle_->SpawnRandomSquad(TeamId::Team2, 5);
        battle_->AfterCommand = test::PublishExecuted;
        battle_->Start();
        scene_ = std::make_unique<test::BattleScene>(game, map.Map->Location->Id, battle_->Services, 1280, 720);
        scene_->Start();
    }

    void Frame() { scene_->Frame(); }
    /// The bots play the team on turn, unless the battle is over.
    bool PlayTurn() {
        if (battle_->Winner() || battle_->Turn() > 40) return false;
        battle_->Play(battle_->TeamOnTurn() == TeamId::Team1 ? Bot::Roles : Bot::ActionList);
        battle_->EndTurn();
        return true;
    }
    /// Frames until the view has played all that was published; answers how many.
    int PlayOut() { return scene_->PlayOut(20000); }
    const engine::DrawList& List() const { return scene_->List(); }

private:
    std::unique_ptr<BotBattle> battle_;
    std::unique_ptr<test::BattleScene> scene_;
};

/// A frame of a running battle: the bots play a turn every four seconds, and its events play on the grid.
void BattleViewFrame(benchmark::State& state) {
    test::TestEngine game;
    Prepare();
    BattleOnScreen battle(game, 1, 1);
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 120 == 0 && !battle.PlayTurn()) frame = 0;
        battle.Frame();
    }
    state.counters["calls"] = static_cast<double>(battle.List().Batches().size());
}
BENCHMARK(BattleViewFrame)->Unit(benchmark::kMillisecond);

/// The free cells of the battle's grid, row by row.
std::vector<Point> ClearCells(const test::Battle& battle) {
    std::vector<Point> cells;
    const GridComponent& grid = battle.Helpers().Grid.GetGrid();
    for (int y = 0; y < grid.Height; ++y) {
        for (int x = 0; x < grid.Width; ++x) {
            if ((*grid.Cells)[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == CellState::Clear) {
                cells.push_back({x, y});
            }
        }
    }
    return cells;
}

/// A frame of a battle on screen while an ability's presentation plays, and only then: a fighter of the game uses it
/// on four sturdy foes around it on a shipped map, and the same use with its events is played again and again. An
/// ability that an item grants is given to the fighter as its item would.
void BattleFrame(benchmark::State& state, const char* user, const char* ability, bool granted = false) {
    test::TestEngine game;
    Prepare();
    const auto& map = test::ShippedGameData().GetDocuments<MultiplayerMap>().front();
    test::Battle battle(test::ShippedGameData(), map.Id);
    const std::vector<Point> clear = ClearCells(battle);
    const Point at = clear[clear.size() / 2];
    std::vector<std::string> abilities;
    if (granted) abilities.emplace_back(ability);
    const std::int32_t shooter = battle.Spawn(test::ShippedPlaycard(user, TeamId::Team1, at, abilities)).Id();
    int foes = 0;
    for (const Point p : clear) {
        const int distance = std::abs(p.X - at.X) + std::abs(p.Y - at.Y);
        if (foes == 4 || distance < 2 || distance > 3 || (p.X + p.Y) % 2 != 0) continue;
        const test::Fighter foe{
            .Team = TeamId::Team2, .At = p, .HitPoints = 100000, .RangedWeapon = "IvanRifle", .Template = "Ivan"};
        battle.Spawn(foe.ToCommand(test::ShippedGameData()));
        ++foes;
    }
    battle.Start();
    test::BattleScene scene(game, map.Map->Location->Id, battle.Services, 1920, 1080);
    scene.Start();
    scene.PlayOut(2000);

    const auto use = std::make_shared<UseSelfAbilityCommand>(shooter, ability);
    battle.Run(*use);
    const std::vector<AnyOf<IEvent>> events = battle.AllEvents();
    int uses = 0;
    for (auto _ : state) {
        if (!scene.IsPlaying()) {
            // Each use starts anew outside the measured frames.
            auto context = std::make_shared<ExecutionContext>(Shared<Command>(use), battle.Services, GameTime(), "1");
            context->Events = events;
            PublishNextFrame(CommandExecutedEvent(CommandExecutedArgs(use, Shared<ExecutionContext>(context))),
                             MessageBroker::TacticalCommand, MessageBroker::Tactical);
            scene.Frame();
            scene.Frame();
            ++uses;
        }
        const auto start = std::chrono::steady_clock::now();
        scene.Frame();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["uses"] = uses;
    state.counters["foes"] = foes;
    state.counters["calls"] = static_cast<double>(scene.List().Batches().size());
    state.counters["triangles"] = static_cast<double>(scene.List().Indices().size() / 3);
}
BENCHMARK_CAPTURE(BattleFrame, Barrage, "VovevAvuvi", "Barrage")->UseManualTime()->Unit(benchmark::kMillisecond);
// A dog for each foe, each running from the dancer to its foe.
BENCHMARK_CAPTURE(BattleFrame, DogDance, "Bishop", "RandomImmobility", true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

/// The bytes that the program has allocated and not freed.
double HeapMegabytes() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

/// The scene's nodes, templates aside.
int SceneNodes() {
    int nodes = 0;
    const std::function<void(const engine::Node&)> count = [&](const engine::Node& node) {
        ++nodes;
        for (const engine::Node* child : node.Children()) count(*child);
    };
    for (const engine::Node* root : engine::Scene::Current().Roots()) count(*root);
    return nodes;
}

/// Ten whole battles in a row on one map, each played to its end on screen and closed as the game closes one: the
/// resident memory and the heap in use after the first and after the tenth, the scene's nodes that are left after each,
/// and the frames that the ten took. With new squads each battle meets fighters, weapons and abilities that the earlier
/// ones did not; with the same squads it meets none.
void TenBattlesOnScreen(benchmark::State& state, bool newSquads) {
    test::TestEngine game;
    Prepare();
    for (auto _ : state) {
        double rss = 0;
        double heap = 0;
        int frames = 0;
        int mostNodes = 0;
        for (int battleNumber = 0; battleNumber < 10; ++battleNumber) {
            {
                BattleOnScreen battle(game, 1, newSquads ? battleNumber : 0);
                while (battle.PlayTurn()) frames += battle.PlayOut();
                frames += battle.PlayOut();
            }
            // As the game goes back to the city: the battle's templates go, and then what only they held.
            TacticalGameInstanceExtend::DestroyBattleTemplates();
            game.Step(5, 1.0f / 30);
            engine::Assets::Current().UnloadUnused();
            mostNodes = std::max(mostNodes, SceneNodes());
            if (battleNumber == 0) {
                rss = ResidentMegabytes();
                heap = HeapMegabytes();
            }
        }
        state.counters["frames"] = frames;
        state.counters["rss_first_mb"] = rss;
        state.counters["rss_tenth_mb"] = ResidentMegabytes();
        state.counters["rss_growth_percent"] = (ResidentMegabytes() - rss) / rss * 100;
        state.counters["heap_first_mb"] = heap;
        state.counters["heap_tenth_mb"] = HeapMegabytes();
        state.counters["nodes_left"] = mostNodes;
    }
}
BENCHMARK_CAPTURE(TenBattlesOnScreen, NewSquads, true)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TenBattlesOnScreen, SameSquads, false)->Iterations(1)->Unit(benchmark::kSecond);

/// The processor time of the whole program, the drawing threads of the software renderer included.
double ProcessSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// Frames at the game's pace of 30 a second, each waited for until its time comes, and the share of a processor that
/// the whole program took meanwhile, the waits and the drawing threads' work during them included.
class Pace {
public:
    void Start() {
        next_ = start_ = std::chrono::steady_clock::now();
        cpu_ = ProcessSeconds();
    }
    void Wait() {
        next_ += std::chrono::microseconds(1'000'000 / 30);
        std::this_thread::sleep_until(next_);
    }
    double Percent() const {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        return (ProcessSeconds() - cpu_) / seconds * 100;
    }

private:
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point next_;
    double cpu_ = 0;
};

enum class Shown { Resting, Panning, Blow, RestingWhole };

/// Five seconds at the game's pace.
constexpr int SettledFrames = 150;

/// The battle as the game shows it, 30 frames a second, each frame shown on a window unless it would show what is
/// there already (run it on a display of the software renderer, such as `xvfb-run -s "-screen 0 1920x1080x24"`): a
/// shipped map with four fighters a side idling by their own controllers, the grid and the panels over their heads, the
/// first team on turn. It rests, or its camera pans from one side to the other and back, or a blow plays again and
/// again.
///
/// Frames come at the game's pace. `shown_per_second` counts the frames drawn and shown, `cpu_percent` the share of a
/// processor that a second of it takes, every thread of the program together, and `empty_ratio` that share over the
/// share of the same window when it clears and shows the whole of itself 30 times a second (`empty_cpu_percent`,
/// measured just before; `empty_shown` counts the empty frames that it showed of 300). `pixels_a_frame` counts the
/// pixels of the boxes drawn, the whole window for a frame drawn whole.
///
/// At rest it is measured five times over, each time with an empty frame of its own, and the `empty_ratio` of the
/// median row is the figure: on a machine shared with others the same build's share of a core at rest varied from 2.7%
/// to 5.1% between runs, and its ratio from 0.88 to 1.61, where the median of thirty runs was 1.13.
void BattlePresented(benchmark::State& state, Shown kind) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    test::TestEngine game;
    test::MountShippedBattle();
    std::unique_ptr<engine::Window> opened;
    try {
        opened = std::make_unique<engine::Window>(engine::WindowOptions{"Battle", width, height});
    } catch (const std::exception& failure) {
        state.SkipWithError((std::string(failure.what()) + "; run it on a display, such as xvfb-run's").c_str());
        return;
    }
    engine::Window& window = *opened;
    // The yardstick: a frame that only clears the whole window, which a changed background makes the window draw and
    // show whole. Ten seconds' worth at the game's pace after a second to settle in: a short one varied by a third from
    // run to run, and frames drawn back to back cost the software renderer less than half of what they cost when
    // its threads wait between them.
    constexpr int SettlingFrames = 30;
    constexpr int EmptyFrames = 300;
    Pace emptyPace;
    std::int64_t emptyShown = 0;
    for (int i = 0; i < SettlingFrames + EmptyFrames; ++i) {
        if (i == SettlingFrames) {
            emptyPace.Start();
            emptyShown = window.FramesShown();
        }
        window.Background = engine::Color{0, 0, static_cast<float>(i % 2) * 0.01f, 1};
        game.Step(1, test::BattleScene::FrameSeconds);
        emptyPace.Wait();
    }
    const double empty = emptyPace.Percent();
    emptyShown = window.FramesShown() - emptyShown;
    window.Background = engine::Color::Black();

    const auto& map = test::ShippedGameData().GetDocuments<MultiplayerMap>().front();
    test::Battle battle(test::ShippedGameData(), map.Id);
    const std::vector<Point> free = ClearCells(battle);
    const Point at = free[free.size() / 2];
    const std::int32_t shooter = battle.Spawn(test::ShippedPlaycard("VovevAvuvi", TeamId::Team1, at, {})).Id();
    int friends = 1;
    int foes = 0;
    for (const Point p : free) {
        const int distance = std::abs(p.X - at.X) + std::abs(p.Y - at.Y);
        if (distance < 2 || distance > 4 || (p.X + p.Y) % 2 != 0) continue;
        const bool foe = p.X > at.X;
        if (foe ? foes == 4 : friends == 4) continue;
        const test::Fighter fighter{.Team = foe ? TeamId::Team2 : TeamId::Team1,
                                    .At = p,
                                    .HitPoints = 100000,
                                    .RangedWeapon = "IvanRifle",
                                    .Template = "Ivan"};
        battle.Spawn(fighter.ToCommand(test::ShippedGameData()));
        ++(foe ? foes : friends);
    }
    battle.Start();
    test::BattleScene scene(game, map.Map->Location->Id, battle.Services, width, height);
    scene.Start();
    scene.PlayOut(2000);

    const auto use = std::make_shared<UseSelfAbilityCommand>(shooter, "Barrage");
    if (kind == Shown::Blow) battle.Run(*use);
    const std::vector<AnyOf<IEvent>> events = battle.AllEvents();
    auto& camera = Dereference(engine::Scene::Current().FindComponent<CameraControl>());
    const std::vector<Point> ends{free.front(), free.back()};

    // The window shows each frame as it ends. The camera first glides to the fighter on turn, which draws whole
    // frames for about two seconds, and the still world and the still canvases are kept apart only a second after
    // that: five seconds pass before the frames are counted, so that a battle at rest is measured at rest.
    const auto frame = [&] { game.Step(1, test::BattleScene::FrameSeconds); };
    for (int i = 0; i < SettledFrames; ++i) frame();

    Pace pace;
    pace.Start();
    std::int64_t frames = 0;
    std::int64_t shown = 0;
    std::int64_t pixels = 0;
    for (auto _ : state) {
        const std::int64_t before = window.FramesShown();
        const auto start = std::chrono::steady_clock::now();
        if (kind == Shown::Blow && !scene.IsPlaying()) {
            auto context = std::make_shared<ExecutionContext>(Shared<Command>(use), battle.Services, GameTime(), "1");
            context->Events = events;
            PublishNextFrame(CommandExecutedEvent(CommandExecutedArgs(use, Shared<ExecutionContext>(context))),
                             MessageBroker::TacticalCommand, MessageBroker::Tactical);
        }
        if (kind == Shown::RestingWhole) window.MarkFrameDirty();
        if (kind == Shown::Panning && frames % 60 == 0) camera.Focus(std::vector{ends[(frames / 60) % 2]});
        frame();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        shown += window.FramesShown() - before;
        if (window.FramesShown() != before) {
            const auto& areas = window.ShownAreas();
            if (!areas) pixels += std::int64_t{width} * height;
            for (const engine::PixelBox& box : areas.value_or(std::vector<engine::PixelBox>{})) pixels += box.Area();
        }
        ++frames;
        pace.Wait();
    }
    const double percent = pace.Percent();
    state.counters["shown_per_second"] = static_cast<double>(shown) * 30 / static_cast<double>(frames);
    state.counters["cpu_percent"] = percent;
    state.counters["empty_cpu_percent"] = empty;
    state.counters["empty_shown"] = static_cast<double>(emptyShown);
    state.counters["empty_ratio"] = percent / empty;
    state.counters["changes_only"] = window.DrawsChangesOnly() ? 1 : 0;
    state.counters["pixels_a_frame"] = static_cast<double>(pixels) / static_cast<double>(frames);
}

void Sizes(benchmark::internal::Benchmark* bench) {
    bench->Args({1280, 720})->Args({1920, 1080})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
}
BENCHMARK_CAPTURE(BattlePresented, Resting, Shown::Resting)->Apply(Sizes)->Repetitions(5);
BENCHMARK_CAPTURE(BattlePresented, Panning, Shown::Panning)->Apply(Sizes);
BENCHMARK_CAPTURE(BattlePresented, Blow, Shown::Blow)->Apply(Sizes);
// At rest, with every frame drawn whole.
BENCHMARK_CAPTURE(BattlePresented, RestingWhole, Shown::RestingWhole)->Apply(Sizes);

}  // namespace
}  // namespace scorvex
