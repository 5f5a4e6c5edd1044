// A battle whose window draws only what changed from frame to frame shows, after many such frames, what drawing the
// whole frame anew shows.

#include <memory>

#include <gtest/gtest.h>

#include "base/failures.h"
#include "client/battle/scene/camera_control.h"
#include "engine/core/engine.h"
#include "engine/render/window.h"
#include "engine/scene/scene.h"
#include "engine/world/world.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "tests/support/base/paths.h"
#include "tests/support/bots/bot_battle.h"
#include "tests/support/client/battle_scene.h"
#include "tests/support/client/shown_by_changes.h"
#include "tests/support/engine/engine_fixture.h"
#include "tests/support/world/shipped_content.h"

namespace scorvex::test {
namespace {

/// A shipped battle of two bots' squads of four at the case's size, in a window that draws only what changed, started
/// and played on for 600 frames.
class ChangedAreas : public testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override {
        const auto [width, height] = GetParam();
        MountShippedBattle();
        window_ = &engine::Engine::Current().AddService<engine::Window>(
            engine::WindowOptions{.Width = width, .Height = height, .Offscreen = true});
        ASSERT_TRUE(window_->DrawsChangesOnly());
        const MultiplayerMap& map = ShippedGameData().GetMultiplayerMaps().front();
        battle_ = std::make_unique<BotBattle>(map.Id, 2, 4);
        battle_->SpawnRandomSquad(TeamId::Team1, 4);
        battle_->SpawnRandomSquad(TeamId::Team2, 4);
        battle_->AfterCommand = PublishExecuted;
        battle_->Start();
        scene_ = std::make_unique<BattleScene>(game_, map.Map->Location->Id, battle_->Services, width, height);
        ASSERT_TRUE(scene_->Start());
        scene_->PlayOut(600);
    }

private:
    TestEngine game_;

protected:
    engine::Window* window_ = nullptr;
    std::unique_ptr<BotBattle> battle_;
    std::unique_ptr<BattleScene> scene_;
};

TEST_P(ChangedAreas, ABattleDrawnByItsChangesLooksAsOneDrawnWhole) {
    engine::Window& window = *window_;
    BotBattle& battle = *battle_;
    BattleScene& scene = *scene_;

    ExpectShownByChangesAsWhole(scene, window,
                                [&] {
                                    battle.Play(Bot::Roles);
                                    battle.EndTurn();
                                },
                                {.Shown = [&] { return window.ReadShown(); },
                                 .AfterFrame = [&] { window.Present(); },
                                 .Folder = "changed-areas",
                                 .EveryFrameOfTurn = 120});
}

// While the camera glides from one end of the grid to the other, the still world is moved by whole pixels rather than
// drawn anew, and what the window shows is what drawing the frame whole shows.
TEST_P(ChangedAreas, APanThatMovesTheStillWorldLooksAsOneDrawnWhole) {
    const auto [width, height] = GetParam();
    engine::Window& window = *window_;
    BotBattle& battle = *battle_;
    BattleScene& scene = *scene_;
    // As a window on a display that keeps what it shows does.
    engine::WorldSystem::Current().KeepStillWorld(true);
    auto& camera = Dereference(engine::Scene::Current().FindComponent<CameraControl>());
    const GridComponent& grid = battle.Helpers().Grid.GetGrid();
    const std::vector<Point> ends{{1, 1}, {grid.Width - 2, grid.Height - 2}};
    const auto frame = [&] {
        scene.Frame();
        window.Present();
    };
    for (int i = 0; i < 60; ++i) frame();

    int moved = 0;
    int compared = 0;
    for (int i = 0; i < 240; ++i) {
        if (i % 60 == 0) camera.Focus(std::vector{ends[static_cast<std::size_t>(i / 60) % 2]});
        frame();
        if (!window.MovedStillWorld() || ++moved % 6 != 0) continue;
        const auto shown = window.ReadShown();
        const auto whole = window.Capture();
        const std::int64_t different = DifferentPixels(*shown, *whole);
        // A few pixels of rounding at most.
        EXPECT_LE(different, std::int64_t{width} * height / 10000) << "frame " << i;
        if (different > std::int64_t{width} * height / 10000) {
            BattleScene::Save(*shown,
                              BuildPath(fmt::format("screenshots/changed-areas/pan-{}-{}-shown.png", width, i)));
            BattleScene::Save(*whole,
                              BuildPath(fmt::format("screenshots/changed-areas/pan-{}-{}-whole.png", width, i)));
        }
        ++compared;
    }
    EXPECT_GE(compared, 4) << "frames that moved the still world: " << moved;
}

INSTANTIATE_TEST_SUITE_P(EverySize, ChangedAreas, testing::Values(std::pair{1280, 720}, std::pair{1920, 1080}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.first, info.param.second); });

}  // namespace
}  // namespace scorvex::test
