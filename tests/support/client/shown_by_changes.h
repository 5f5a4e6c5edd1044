#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace scorvex::engine {
class Picture;
class Window;
}  // namespace scorvex::engine

namespace scorvex::test {

class BattleScene;

/// How many pixels differ between the two pictures by more than a slight rounding, in any channel.
std::int64_t DifferentPixels(const engine::Picture& a, const engine::Picture& b);

/// How a battle's window drawn by its changes is watched.
struct ShownByChanges {
    /// What the window shows now, read back, the top row first.
    std::function<std::shared_ptr<engine::Picture>()> Shown;
    /// After each frame of the scene: a window that presents itself needs nothing.
    std::function<void()> AfterFrame;
    /// The folder of the build's screenshots that a differing frame is saved in.
    std::string Folder;
    /// How many frames at the start of the turn are each looked at. A capture that draws render textures, as the
    /// still world's, has the frame after it drawn whole, so only a window that keeps no still world gains by it.
    int EveryFrameOfTurn = 0;
};

/// Shows the battle at rest for 90 frames, then has `playTurn` play a turn and shows it played out. Every 45 frames,
/// in each of the turn's first frames that `watch` asks for and once the turn is played, what the window shows must
/// be what it shows drawn whole, but for a few pixels of rounding; the turn must be shown in more than 30 frames.
void ExpectShownByChangesAsWhole(BattleScene& scene, engine::Window& window, const std::function<void()>& playTurn,
                                 const ShownByChanges& watch);

}  // namespace scorvex::test
