// A battle whose window draws only what changed from frame to frame shows, after many such frames, what drawing the
// whole frame anew shows.

#include <cstdlib>
#include <memory>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/window.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "tests/support/base/paths.h"
#include "tests/support/bots/bot_battle.h"
#include "tests/support/client/battle_scene.h"
#include "tests/support/engine/engine_fixture.h"
#include "tests/support/world/shipped_content.h"

namespace scorvex::test {
namespace {

/// How many pixels differ between the two pictures by more than a slight rounding, in any channel.
std::int64_t DifferentPixels(const engine::Picture& a, const engine::Picture& b) {
    std::int64_t different = 0;
    for (std::size_t i = 0; i + 3 < a.Pixels.size(); i += 4) {
        for (std::size_t channel = 0; channel < 3; ++channel) {
            if (std::abs(a.Pixels[i + channel] - b.Pixels[i + channel]) > 2) {
                ++different;
                break;
            }
        }
    }
    return different;
}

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

    int compared = 0;
    const auto compare = [&](const std::string& when) {
        const auto changed = window.ReadShown();
        const auto whole = window.Capture();
        ASSERT_EQ(changed->Pixels.size(), whole->Pixels.size());
        const std::int64_t different = DifferentPixels(*changed, *whole);
        if (different > 0) {
            BattleScene::Save(*changed, BuildPath(fmt::format("screenshots/changed-areas/{}-{}.png", width, when)));
        }
        // A few pixels of rounding at most.
        EXPECT_LE(different, std::int64_t{width} * height / 10000) << when;
        ++compared;
    };
    // The fighters idle, then a team plays its turn and the next team's fighters stand by.
    std::int64_t frames = 0;
    const auto present = [&](int frame) {
        window.Present();
        ++frames;
        if (frame % 45 == 44) compare(fmt::format("frame-{}", frames));
    };
    for (int frame = 0; frame < 90; ++frame) {
        scene.Frame();
        present(frame);
    }
    const std::int64_t shown = window.FramesShown();
    battle.Play(Bot::Roles);
    battle.EndTurn();
    scene.PlayOut(300, present);
    compare("played");
    EXPECT_GT(window.FramesShown() - shown, 30) << "the turn played on the window";
    EXPECT_GE(compared, 3);
}

INSTANTIATE_TEST_SUITE_P(EverySize, ChangedAreas, testing::Values(std::pair{1280, 720}, std::pair{1920, 1080}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.first, info.param.second); });

}  // namespace
}  // namespace scorvex::test
