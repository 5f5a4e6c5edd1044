#pragma once

#include "engine/math/rect.h"

namespace scorvex::engine {

/// The surface that canvases fill, in pixels from its lower left corner. The window keeps it up to date; without one,
/// set it as you like.
struct Screen {
    static Screen& Current();

    int Width = 1280;
    int Height = 720;

    Vec2 Size() const { return {static_cast<float>(Width), static_cast<float>(Height)}; }
    /// The part that nothing hides, which in a desktop window is all of it.
    Rect SafeArea() const { return {{}, Size()}; }
};

}  // namespace scorvex::engine
