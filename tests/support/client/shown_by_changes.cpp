#include "tests/support/client/shown_by_changes.h"

#include <cstdlib>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/assets/picture.h"
#include "engine/render/window.h"
#include "tests/support/base/paths.h"
#include "tests/support/client/battle_scene.h"

namespace scorvex::test {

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

void ExpectShownByChangesAsWhole(BattleScene& scene, engine::Window& window, const std::function<void()>& playTurn,
                                 const ShownByChanges& watch) {
    int compared = 0;
    const auto compare = [&](const std::string& when) {
        const auto shown = watch.Shown();
        const auto whole = window.Capture();
        ASSERT_EQ(shown->Pixels.size(), whole->Pixels.size()) << when;
        const std::int64_t different = DifferentPixels(*shown, *whole);
        if (different > 0) {
            BattleScene::Save(*shown,
                              BuildPath(fmt::format("screenshots/{}/{}-{}.png", watch.Folder, whole->Width, when)));
        }
        // A few pixels of rounding at most.
        EXPECT_LE(different, std::int64_t{whole->Width} * whole->Height / 10000) << when;
        ++compared;
    };
    // The fighters idle, then a team plays its turn and the next team's fighters stand by.
    std::int64_t frames = 0;
    const auto afterFrame = [&](int) {
        if (watch.AfterFrame) watch.AfterFrame();
        if (++frames % 45 == 0) compare(fmt::format("frame-{}", frames));
    };
    for (int frame = 0; frame < 90; ++frame) {
        scene.Frame();
        afterFrame(frame);
    }
    const std::int64_t shown = window.FramesShown();
    playTurn();
    scene.PlayOut(300, afterFrame);
    compare("played");
    EXPECT_GT(window.FramesShown() - shown, 30) << "the turn played on the window";
    EXPECT_GE(compared, 3);
}

}  // namespace scorvex::test
