#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <SDL.h>

#include "engine/device/device.h"
#include "engine/render/damage.h"
#include "engine/render/shown_pixels.h"
#include "engine/render/window.h"
#include "engine/ui/input.h"
#include "engine/ui/screen.h"

namespace scorvex::engine {

/// Keeps SDL's video running.
class SdlVideo {
public:
    explicit SdlVideo(bool offscreen);
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
    ~SdlVideo();
};

/// Shows rectangles of what is drawn in the window without showing the rest, where the window's context is a GLX one
/// with GLX_MESA_copy_sub_buffer, as the software renderer's is: a swap sends every pixel of the window to the
/// display, which costs a still battle more than drawing what changed in it.
class AreaShower {
public:
    /// For the context that is current, ready only if it has what it needs.
    static AreaShower ForCurrentContext();

    bool IsReady() const { return copy_ != nullptr; }

    /// The boxes, from the lower left corner of the window, and maybe pixels around them: outside the boxes, what is
    /// drawn there is what the display shows already.
    void Show(std::span<const PixelBox> boxes);

private:
    using CopySubBuffer = void (*)(void*, unsigned long, int, int, int, int);

    void Find(void* library);

    void* display_ = nullptr;
    unsigned long drawable_ = 0;
    CopySubBuffer copy_ = nullptr;
    std::vector<PixelBox> shown_;
};

/// The window itself with its context, and the translation of its events.
class Window::Surface {
public:
    explicit Surface(const WindowOptions& options);

    void Swap();
    /// Shows the boxes of the frame drawn since the last was shown, and leaves the rest of the window as it is: where
    /// the window keeps its pixels, that is all that changes.
    void Show(std::span<const PixelBox> boxes);

    /// The size asked for, or, on a screen too small for it, the same shape made small enough to be seen whole.
    static std::pair<int, int> Fit(const WindowOptions& options);

    /// Whether the window still holds the frame it showed last when the next is drawn, so that a frame need only draw
    /// what changed in it. Few drivers say so, and a software renderer that copies its frames out does.
    bool KeepsPixels = false;
    /// Whether the world keeps its still part in a render texture, which a frame drawn by its changes draws from in
    /// one layer. An offscreen window leaves that to its owner.
    bool KeepsStillWorld = false;

    /// Once a frame, before it is drawn: looks again whether the window keeps its pixels where its first look may
    /// have been misled, and answers whether the frame must be drawn whole.
    bool BeginFrame();

    /// On a dense display the window has more pixels than the points that events are given in.
    void Measure(Screen& screen);

    DisplayInfo Describe() const;
    void Handle(const SDL_Event& event, Input& input);

private:
    /// Shows two frames of nearly black, whole or only in the lower left pixel, and looks whether the second is still
    /// there. A window that keeps its pixels shows its last frame again around that pixel.
    bool SeesPixelsKept(bool whole);

    /// Draws as looking found, and says so in the log, after `why`.
    void TakeWayOfDrawing(std::string_view why);

    Vec2 ToPixels(int x, int y) const;
    void HandleWindow(int what, Input& input);
    void HandleButton(PointerInput::Action action, const SDL_MouseButtonEvent& event, Input& input) const;
    void HandleFinger(PointerInput::Action action, const SDL_TouchFingerEvent& event, Input& input) const;

    SdlVideo video_;
    bool offscreen_;
    ShownPixels shownPixels_{false};
    AreaShower areaShower_;
    std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> window_{nullptr, SDL_DestroyWindow};
    std::unique_ptr<void, decltype(&SDL_GL_DeleteContext)> context_{nullptr, SDL_GL_DeleteContext};
    Vec2 pixels_;
    float density_ = 1;
};

}  // namespace scorvex::engine
