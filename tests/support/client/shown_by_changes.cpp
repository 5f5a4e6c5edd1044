#include "tests/support/client/shown_by_changes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/assets/picture.h"
#include "engine/render/window.h"
#include "tests/support/base/paths.h"
#include "tests/support/client/battle_scene.h"

namespace scorvex::test {

std::int64_t DifferentPixels(const engine::Picture& a, const engine::Picture& b) {
    // Compared every frame, two pictures are mostly the same bytes: runs of them are passed over whole.
    constexpr std::size_t Run = 64 * 4;
    const std::size_t size = std::min(a.Pixels.size(), b.Pixels.size()) / 4 * 4;
    std::int64_t different = 0;
    for (std::size_t run = 0; run < size; run += Run) {
        const std::size_t end = std::min(size, run + Run);
        if (std::memcmp(&a.Pixels[run], &b.Pixels[run], end - run) == 0) continue;
        for (std::size_t i = run; i < end; i += 4) {
            for (std::size_t channel = 0; channel < 3; ++channel) {
                if (std::abs(a.Pixels[i + channel] - b.Pixels[i + channel]) > 2) {
                    ++different;
                    break;
                }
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
        // A few pixels of rounding at most.
        const std::int64_t most = std::int64_t{whole->Width} * whole->Height / 10000;
        EXPECT_LE(different, most) << when;
        if (different > most) {
            const auto save = [&](const engine::Picture& picture, const char* which) {
                BattleScene::Save(picture, BuildPath(fmt::format("screenshots/{}/{}-{}-{}.png", watch.Folder,
                                                                 whole->Width, when, which)));
            };
            save(*shown, "shown");
            save(*whole, "whole");
        }
        ++compared;
    };
    // The fighters idle, then a team plays its turn and the next team's fighters stand by. At the turn's start the
    // fighters move and their bars change, and what a frame drawn by its changes missed shows only until that place
    // is drawn again, which may be a frame later.
    constexpr std::int64_t RestFrames = 90;
    std::int64_t frames = 0;
    const auto afterFrame = [&](int) {
        if (watch.AfterFrame) watch.AfterFrame();
        ++frames;
        if (frames % 45 == 0 || (frames > RestFrames && frames <= RestFrames + watch.EveryFrameOfTurn)) {
            compare(fmt::format("frame-{}", frames));
        }
    };
    for (int frame = 0; frame < RestFrames; ++frame) {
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
