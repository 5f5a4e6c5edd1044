#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "engine/ui/reading_pace.h"

namespace scorvex::engine {

class Atlas;
class CanvasTree;
class Control;
class DrawList;
class EventRouter;
class Node;
class Painter;
class Texture;

/// Lays out and draws the canvases, and brings input to their elements. The first canvas starts it.
class UiSystem final : public Owner {
public:
    static UiSystem& Current();
    UiSystem();
    ~UiSystem() override;

    /// Off keeps all input from the elements.
    bool TakesInput = true;

    /// The topmost node that stops a pointer at `screenPoint`.
    Node* HitTest(Vec2 screenPoint);
    bool IsPointerOverUi();
    /// Whether the latest press of the primary button went down on a node that stops the pointer, as it was when the
    /// press came in: a press let go in the same frame may already have closed what it went down on.
    bool PressBeganOverUi() const { return pressOverUi_; }

    /// The control that gets the keys.
    Control* Focused() const;
    void SetFocus(Control* control);

    /// Fills `list` with the canvases that draw into `target`, or into the screen. The render textures come first:
    /// a picture on the screen that shows one then covers only the part that its canvases drew into. While nothing
    /// that the canvases draw changes, the list of the frame before is given again, as it is: a list that holds it
    /// already is left as it is.
    void Draw(DrawList& list, Atlas& atlas, const Texture* target = nullptr);
    /// The render textures of the visible canvases.
    std::vector<std::shared_ptr<Texture>> Targets();
    /// How often a canvas has been laid out.
    int LayoutCount() const;

    CanvasTree& Tree() const { return *tree_; }

private:
    friend class EventRouter;

    void DrawKeptOrAnew(Painter& painter, const Texture* target, Vec2 size);

    std::unique_ptr<CanvasTree> tree_;
    std::unique_ptr<EventRouter> router_;
    Handle<Control> focused_;
    /// The render textures that only canvases draw into, each with the pixels that they touched in any frame since
    /// it was first drawn, and those of them drawn since the screen was last drawn.
    std::vector<std::pair<const Texture*, Rect>> painted_;
    std::vector<const Texture*> drawn_;
    /// What the canvases of a target, or of the screen, read when they were last drawn, and the list they drew once
    /// two frames in a row read the same: drawing, text and pictures may settle a frame after their fields do.
    struct Kept {
        const Texture* Target = nullptr;
        std::string State;
        bool Steady = false;
        std::unique_ptr<DrawList> List;
        ReadingPace Pace;
    };
    std::vector<Kept> kept_;
    std::vector<const Texture*> drawnTargets_;
    bool pressOverUi_ = false;
};

}  // namespace scorvex::engine
