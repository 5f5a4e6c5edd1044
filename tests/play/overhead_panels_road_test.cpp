// The panels over the fighters' heads are drawn beneath the battle's screens: none shows its bars under the rows of
// cards, near or far.

#include <gmock/gmock.h>

#include "base/failures.h"
#include "client/battle/scene/battle_hud.h"
#include "client/screens/battle/battle_state.h"
#include "engine/ui/box.h"
#include "engine/world/camera.h"
#include "tests/play/play_fixture.h"

namespace scorvex::test {
namespace {

TEST_F(PlayTest, NoPanelOverAHeadShowsItsBarsUnderTheRowsOfCardsInTheNearViewOrTheFarOne) {
    game.Launch();
    ReachHub("start");
    EnterABattle();
    auto& state = hud.BattleScreen();
    game.WaitUntil("the squad's turn", [&] { return state.IsMineTurnNow.Value(); }, 180);
    hud.Quiet();

    const auto slots = [&] {
        std::vector<engine::Rect> areas;
        for (const char* row : {"Mine", "Opponent"}) {
            for (int slot = 1; slot <= 4; ++slot) {
                for (const char* part : {"Card", "Types", "Status"}) {
                    engine::Node* node = game.TryFind(fmt::format("UiBattleStrategyCanvas/{}/S{}/{}", row, slot, part));
                    if (node && node->IsActive()) areas.push_back(engine::Box::Of(*node).ScreenArea());
                }
            }
        }
        return areas;
    };
    const auto expectClear = [&](std::string_view view) {
        const engine::Camera& lens = Dereference(engine::Camera::Main());
        const auto covers = slots();
        ASSERT_FALSE(covers.empty());
        int drawn = 0;
        for (const BattleHUD* panel : HUDManager::Instance()->world->GetComponentsInChildren<BattleHUD>()) {
            if (!panel->life || !panel->life->GetNode().IsActive()) continue;
            ++drawn;
            const engine::Vec3 bar = lens.WorldToScreenPoint(panel->life->GetNode().TransformPoint({}));
            for (const engine::Rect& cover : covers) {
                EXPECT_FALSE(cover.Contains({bar.X, bar.Y})) << view << ": a bar at " << bar.X << ", " << bar.Y;
            }
        }
        EXPECT_GT(drawn, 0) << view;
    };
    player.Shoot("battle-panels-near");
    expectClear("near");

    // The far view shows the whole ground, and the heads at its far edge come up to the cards.
    game.Click("UiBattleStrategyCanvas/Zoom");
    game.Settle();
    hud.Quiet();
    player.Shoot("battle-panels-far");
    expectClear("far");
    ExpectNoErrors("the views");
}

}  // namespace
}  // namespace scorvex::test
