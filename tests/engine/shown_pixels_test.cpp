#include "engine/render/shown_pixels.h"

#include <functional>
#include <string>

#include <gmock/gmock.h>

namespace scorvex::engine {
namespace {

constexpr int Quiet = ShownPixels::QuietFrames;

/// Runs `frames` frames, the display sizing the window in those that `changes` says, and writes what each frame did:
/// `.` for a frame drawn by its changes, `W` for one drawn whole, `L` for one that looked again (and is drawn whole).
/// Each look finds what `looks` says in turn.
std::string Frames(ShownPixels& pixels, int frames, const std::function<bool(int)>& changes = nullptr,
                   std::string_view looks = "") {
    std::string done;
    for (int frame = 0; frame < frames; ++frame) {
        if (changes && changes(frame)) pixels.Sized();
        const ShownPixels::Frame step = pixels.Begin();
        if (step.Look) {
            EXPECT_TRUE(step.Whole);
            EXPECT_FALSE(looks.empty()) << "an unexpected look at frame " << frame;
            pixels.Looked(!looks.empty() && looks.front() == 'y');
            if (!looks.empty()) looks.remove_prefix(1);
        }
        done += step.Look ? 'L' : step.Whole ? 'W' : '.';
    }
    return done;
}

std::string Dots(int count) { return std::string(static_cast<std::size_t>(count), '.'); }

TEST(ShownPixelsTest, AWindowThatKeepsItsPixelsDrawsWholeAtAChangeAndOnceMoreWhenItKeepsStill) {
    ShownPixels pixels(true);
    EXPECT_EQ(Frames(pixels, 5), "W....");
    // A display that sizes the window again and again: each frame that it changes in is drawn whole, and once it
    // has kept still for a while, one frame more.
    EXPECT_EQ(Frames(pixels, 8 + 2 * Quiet, [](int frame) { return frame < 6 && frame % 2 == 0; }),
              "W.W.W" + Dots(Quiet - 1) + "W" + Dots(Quiet + 3));
    // A change in the middle of the wait starts it again.
    EXPECT_EQ(Frames(pixels, 2 * Quiet + 4, [](int frame) { return frame == 0 || frame == 5; }),
              "W....W" + Dots(Quiet - 1) + "W" + Dots(Quiet - 2));
    // A window dragged across the display keeps what it shows: it draws whole only once it has come to rest.
    for (int frame = 0; frame < 2 * Quiet + 6; ++frame) {
        if (frame < 6) pixels.Moved();
        const ShownPixels::Frame step = pixels.Begin();
        EXPECT_FALSE(step.Look);
        EXPECT_EQ(step.Whole, frame == 5 + Quiet) << frame;
    }
    EXPECT_TRUE(pixels.Kept());
}

TEST(ShownPixelsTest, AWindowThatFoundNoPixelsKeptLooksAgainWhenItKeepsStillAfterItWasSized) {
    // A window sized while it looked at its start was told wrong: it looks again once its size has held, and draws by
    // its changes from then on.
    ShownPixels misled(false);
    EXPECT_FALSE(misled.Kept());
    EXPECT_EQ(Frames(
                  misled, 2 * Quiet, [](int frame) { return frame == 0; }, "y"),
              "W" + Dots(Quiet - 1) + "L" + Dots(Quiet - 1));
    EXPECT_TRUE(misled.Kept());
    EXPECT_EQ(Frames(misled, 2 * Quiet + 1, [](int frame) { return frame == 0; }),
              "W" + Dots(Quiet - 1) + "W" + Dots(Quiet));

    // One that nothing sized does not look again: where pixels are truly not kept, looking shows older frames. Being
    // shown or exposed draws it whole, as any window.
    ShownPixels unsized(false);
    EXPECT_EQ(Frames(unsized, 3 * Quiet), "W" + Dots(3 * Quiet - 1));
    unsized.Changed();
    EXPECT_EQ(Frames(unsized, 2 * Quiet + 1), "W" + Dots(Quiet - 1) + "W" + Dots(Quiet));
    EXPECT_FALSE(unsized.Kept());

    // A window that truly keeps no pixels looks again after each size, while its looks last, and not while it keeps
    // being sized.
    ShownPixels flipping(false);
    const auto changes = [](int frame) {
        return frame == 0 || frame == 3 * Quiet || (frame >= 5 * Quiet && frame < 5 * Quiet + 3);
    };
    const std::string done = Frames(flipping, 8 * Quiet, changes, "nnn");
    EXPECT_EQ(done.substr(0, 2 * Quiet), "W" + Dots(Quiet - 1) + "L" + Dots(Quiet - 1));
    EXPECT_EQ(done.substr(3 * Quiet, Quiet + 1), "W" + Dots(Quiet - 1) + "L");
    EXPECT_EQ(done.substr(5 * Quiet, Quiet + 3), "WWW" + Dots(Quiet - 1) + "L");
    EXPECT_FALSE(flipping.Kept());
    // Its looks are spent: a size draws it whole, and so does keeping still after it, as for any window.
    EXPECT_EQ(Frames(flipping, 2 * Quiet + 1, [](int frame) { return frame == 0; }),
              "W" + Dots(Quiet - 1) + "W" + Dots(Quiet));
}

}  // namespace
}  // namespace scorvex::engine
