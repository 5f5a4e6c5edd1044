// A battle whose window draws only what changed from frame to frame shows, after many such frames, what drawing the
// whole frame anew shows.

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/window.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "tests/support/bots/bot_battle.h"
#include "tests/support/client/battle_scene.h"
#include "tests/support/client/shown_by_changes.h"
#include "tests/support/engine/engine_fixture.h"
#include "tests/support/world/shipped_content.h"

namespace scorvex::test {
namespace {

class ChangedAreas : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(ChangedAreas, ABattleDrawnByItsChangesLooksAsOneDrawnWhole) {
    const auto [width, height] = GetParam();
    TestEngine game;
    MountShippedBattle();
    engine::Window& window = engine::Engine::Current().AddService<engine::Window>(
        engine::WindowOptions{.Width = width, .Height = height, .Offscreen = true});
    ASSERT_TRUE(window.DrawsChangesOnly());

    const MultiplayerMap& map = ShippedGameData().GetMultiplayerMaps().front();
    BotBattle battle(map.Id, 2, 4);
    battle.SpawnRandomSquad(TeamId::Team1, 4);
    battle.SpawnRandomSquad(TeamId::Team2, 4);
    battle.AfterCommand = PublishExecuted;
    battle.Start();
    BattleScene scene(game, map.Map->Location->Id, battle.Services, width, height);
    ASSERT_TRUE(scene.Start());
    scene.PlayOut(600);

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

INSTANTIATE_TEST_SUITE_P(EverySize, ChangedAreas, testing::Values(std::pair{1280, 720}, std::pair{1920, 1080}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.first, info.param.second); });

}  // namespace
}  // namespace scorvex::test
