#include <fstream>
#include <memory>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "client/app/application.h"
#include "client/battle/scene/camera_control.h"
#include "client/battle/scene/map_3d.h"
#include "client/battle/view/battle_scene_controller.h"
#include "client/bus/message_broker.h"
#include "client/bus/world_events.h"
#include "engine/assets/assets.h"
#include "engine/render/drawer.h"
#include "engine/scene/layers.h"
#include "engine/ui/screen.h"
#include "engine/world/shapes.h"
#include "engine/world/world.h"
#include "shared/commands/execution_context.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "tests/support/base/paths.h"
#include "tests/support/bots/bot_battle.h"
#include "tests/support/engine/engine_fixture.h"
#include "tests/support/world/shipped_content.h"

namespace scorvex {
namespace {

using test::Bot;
using test::BotBattle;

constexpr float FrameSeconds = 1.0f / 30;

/// Resident memory in megabytes, from the kernel's count of pages.
double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    double pages = 0;
    double resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// Watches: the bots make every command.
class Spectator final : public ITacticalCommandSink {
public:
    bool Check(const TacticalCommand&) const override { return false; }
    bool TryExecute(Shared<TacticalCommand>) override { return false; }
};

/// The shipped assets and the battle's layers, once for an engine.
void Prepare() {
    engine::Layers::Name(8, "World");
    engine::Layers::Name(9, "DynamicObjects");
    engine::Layers::Name(10, "Characters");
    engine::Layers::Name(11, "RaycastGround");
    RegisterComponents(engine::Assets::Current().Registry);
    engine::Assets::Current().MountFolder(test::BuildPath("shipped/Linux"));
    engine::Screen::Current() = {1280, 720};
}

/// Two bots' battle of four against four on a multiplayer map, on screen at 1280x720: the map's scene with its grid
/// and camera, the scene controller with the shipped figures, and each command published to it as the battle's room
/// publishes it.
class BattleOnScreen {
public:
    /// On the multiplayer map of that index, with the bots' draws seeded.
    BattleOnScreen(test::TestEngine& game, int mapIndex, int seed) : game_(game) {
        const auto& maps = test::ShippedGameData().GetDocuments<MultiplayerMap>();
        const MultiplayerMap& map = maps[static_cast<std::size_t>(mapIndex) % maps.size()];
        battle_ = std::make_unique<BotBattle>(map.Id, seed, 5);
        battle_->SpawnRandomSquad(TeamId::Team1, 5);
        battle_->SpawnRandomSquad(TeamId::Team2, 5);
        battle_->AfterCommand = [](ExecutionContext& context) {
            const Shared<ExecutionContext> shared(
                std::shared_ptr<ExecutionContext>(&context, [](ExecutionContext*) {}));
            PublishNextFrame(CommandExecutedEvent(CommandExecutedArgs(context.Command, shared)),
                             MessageBroker::TacticalCommand, MessageBroker::Tactical);
        };
        battle_->Start();

        const auto made = engine::Assets::Current().LoadTemplate("Battle/Maps/" + map.Map->Location->Id);
        scene_ = &engine::Instantiate(*made);
        Map3D& ground = scene_->AddComponent<Map3D>();
        ground.material = engine::Assets::Current().Load<engine::WorldMaterial>("Battle/Shared/Grid");
        ground.gridTexture = engine::Assets::Current().Load<engine::Picture>("Battle/Shared/GridTexture");
        ground.CircleUnderChar_template = engine::Assets::Current().LoadTemplate("Battle/Shared/CircleUnderChar");
        CameraControl& camera = scene_->FindChild("CameraControl")->AddComponent<CameraControl>();
        camera.visibleAreaWidth = 34;
        camera.visibleAreaHeight = 24;
        camera.Resize(720);
        view_ = &scene_->AddComponent<BattleSceneController>();
        view_->Init(battle_->Services, sink_, TeamId::Team1);
        view_->EventsQueue()->Init();
        auto start = view_->StartGame();
        for (int i = 0; i < 600 && start.IsPending(); ++i) Frame();
    }
    ~BattleOnScreen() {
        scene_->DestroyNow();
        game_.Step(1, FrameSeconds);
    }

    /// One frame: the scene, the queue, the figures and the camera, and the world's draw list.
    void Frame() {
        game_.Step(1, FrameSeconds);
        atlas_.BeginFrame();
        engine::WorldSystem::Current().Draw(list_, atlas_);
    }
    /// The bots play the team on turn, unless the battle is over.
    bool PlayTurn() {
        if (battle_->Winner() || battle_->Turn() > 40) return false;
        battle_->Play(battle_->TeamOnTurn() == TeamId::Team1 ? Bot::Roles : Bot::ActionList);
        battle_->EndTurn();
        return true;
    }
    /// Frames until the view has played all that was published; answers how many.
    int PlayOut() {
        int frames = 0;
        // The commands reach the view a frame after they ran.
        for (; frames < 2; ++frames) Frame();
        for (; frames < 20000 && IsPlaying(); ++frames) Frame();
        return frames;
    }
    bool IsPlaying() const {
        const auto& queue = *view_->EventsQueue();
        return !queue.events.empty() || !queue.ActionsInProcess().empty();
    }
    const engine::DrawList& List() const { return list_; }

private:
    test::TestEngine& game_;
    std::unique_ptr<BotBattle> battle_;
    Spectator sink_;
    engine::Node* scene_ = nullptr;
    BattleSceneController* view_ = nullptr;
    engine::Atlas atlas_;
    engine::DrawList list_;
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

/// Ten whole battles in a row on one map, each played to its end on screen and closed; the resident memory after the
/// first and after the tenth, and the frames that the ten took.
void TenBattlesOnScreen(benchmark::State& state) {
    test::TestEngine game;
    Prepare();
    for (auto _ : state) {
        double first = 0;
        int frames = 0;
        for (int seed = 0; seed < 10; ++seed) {
            {
                BattleOnScreen battle(game, 1, seed);
                while (battle.PlayTurn()) frames += battle.PlayOut();
                frames += battle.PlayOut();
            }
            if (seed == 0) first = ResidentMegabytes();
        }
        state.counters["frames"] = frames;
        state.counters["rss_first_mb"] = first;
        state.counters["rss_tenth_mb"] = ResidentMegabytes();
        state.counters["growth_percent"] = (ResidentMegabytes() - first) / first * 100;
    }
}
BENCHMARK(TenBattlesOnScreen)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace scorvex
