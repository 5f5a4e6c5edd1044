#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/picture.h"
#include "engine/math/color.h"
#include "engine/scene/node.h"
#include "engine/ui/input.h"

namespace scorvex::test {

/// Works the user interface as a player would: by pointer and keys, at the places where things are drawn.
class UiDriver {
public:
    /// `step` runs one frame; by default a sixtieth of a second of the current engine.
    explicit UiDriver(std::function<void()> step = {});

    void Step(int frames = 1);
    void Resize(int width, int height);

    /// The first visible node whose path ends in these names, which need not be adjacent: "Settings/Close".
    /// Visible means active, on an enabled canvas, and neither faded out nor collapsed.
    engine::Node* TryFind(std::string_view path) const;
    engine::Node& Find(std::string_view path) const;
    /// The centre of the node's box, in screen pixels.
    static engine::Vec2 CenterOf(engine::Node& node);

    /// Fails, naming what is in the way, unless a pointer at the node's centre reaches it.
    void Click(engine::Node& node);
    void Click(std::string_view path) { Click(Find(path)); }
    void ClickAt(engine::Vec2 point, engine::PointerButton button = engine::PointerButton::Primary);
    void MoveTo(engine::Vec2 point);
    void Press(engine::Vec2 point);
    void Release(engine::Vec2 point);
    /// Drags from the node's centre by `pixels`. Unless it is a `flick`, the pointer rests before it lets go.
    void Drag(engine::Node& node, engine::Vec2 pixels, bool flick = false);
    void Wheel(engine::Node& node, float notches);

    void Type(std::string text);
    /// Presses and releases `key` while the `modifiers` are held.
    void PressKey(engine::Key key, const std::vector<engine::Key>& modifiers = {});

    /// Draws the screen without a display.
    std::shared_ptr<engine::Picture> Capture();
    /// Saves `screenshots/<name>.png` in the build folder.
    std::shared_ptr<engine::Picture> Screenshot(const std::string& name);

    /// How frames drawn by their changes compared with the same frames drawn whole.
    struct ChangesDrawn {
        /// The frames that showed something new, those of them drawn whole, and those compared.
        int Shown = 0;
        int Whole = 0;
        int Compared = 0;
        /// The pixels that the frames drawn by their changes drew in all, and the most that differed in one of them
        /// from its whole frame by more than rounding.
        std::int64_t Drawn = 0;
        std::int64_t MostApart = 0;
    };
    /// Runs `frames` frames on a window that draws only what changes in each, and compares every `every`th frame
    /// with the same frame drawn whole.
    ChangesDrawn DrawByChanges(int frames, int every = 15);
    /// How the frame shown last, drawn with the window's still canvases kept apart, compares with the same frame drawn
    /// again with every layer in the screen: the most that a channel differs, and how many channels differ by more
    /// than a step. It leaves the window drawing every layer in the screen.
    struct KeptApart {
        int Most = 0;
        std::int64_t Rounded = 0;
    };
    static KeptApart CompareKeptApart();
    /// The texts of all visible labels, in the order of the scene.
    std::vector<std::string> VisibleTexts() const;
    /// The visible labels that end in an ellipsis, as "path: text".
    std::vector<std::string> CutLabels() const;
    /// The visible buttons and labels with text that share pixels with the node's box, other than those within it
    /// or around it, as paths: what it hides or is hidden by.
    std::vector<std::string> Covering(engine::Node& node) const;

private:
    std::function<void()> step_;
};

/// The pixel at a screen point as "rrggbb".
std::string PixelAt(const engine::Picture& frame, engine::Vec2 point);
/// How far apart two sRGB colours stand in lightness, from 1 (alike) to 21 (black on white); text wants 3 or more.
float Contrast(engine::Color a, engine::Color b);

/// Mounts the theme and the common widgets straight from their sources, which a process reads once.
void MountWidgets();

}  // namespace scorvex::test
