#pragma once

#include <memory>
#include <string>

#include "engine/assets/picture.h"
#include "engine/core/owner.h"
#include "engine/render/atlas.h"
#include "engine/render/draw_list.h"

namespace scorvex::engine {

class Drawer;

struct WindowOptions {
    std::string Title;
    int Width = 1280;
    int Height = 720;
    /// Needs no display, takes no input, leaves the size of the screen alone and draws only for `Capture`.
    bool Offscreen = false;
};

/// The game's window: it feeds `Input` and `Screen`, reports pause, focus and quit, and draws the canvases every
/// frame. Open it with `engine.AddService<Window>(options)` after the `Device`; an engine runs just as well without
/// one.
class Window final : public Owner {
public:
    /// Fails when there is no display or no OpenGL ES 3.
    explicit Window(const WindowOptions& options);
    ~Window() override;

    /// Draws the canvases as they are now, at the size of the screen, and reads them back.
    std::shared_ptr<Picture> Capture();
    Drawer& GetDrawer() const { return *drawer_; }
    /// What was drawn last over the world.
    const DrawList& LastFrame() const { return list_; }
    /// The world that was drawn last under the canvases of the screen.
    const DrawList& LastWorld() const { return worldList_; }

    /// Shows where no canvas draws.
    Color Background = Color::Black();

private:
    class Surface;

    void PumpEvents();
    void Present();
    void DrawFrame(const std::shared_ptr<Texture>& target);

    std::unique_ptr<Surface> surface_;
    std::unique_ptr<Drawer> drawer_;
    Atlas atlas_;
    DrawList list_;
    DrawList worldList_;
};

}  // namespace scorvex::engine
