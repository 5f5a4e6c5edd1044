#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/render/draw_list.h"

namespace scorvex::engine {

/// Keeps what lies still under the render textures that a screen shows apart from them, as under a card's shimmer.
///
/// While the canvases of the screen keep still over no world and only render textures that they show are drawn anew,
/// each box where those change draws again every layer of the screen beneath them. Once that has gone on for a while,
/// the triangles that no such texture, nor anything over one, lies under are drawn into a texture of the screen's size
/// of their own, and the screen draws that texture, texel for pixel and unblended, with the rest over it in its order:
/// a box then copies the still layers in and draws only the textures' quads and what lies over them. Drawing a
/// triangle before others that it does not overlap changes no pixel, so the screen shows what the canvases draw.
class KeptUnder {
public:
    /// Counts the frame of `list`, the screen's canvases, which may be kept so only where `allowed`: over no world,
    /// from an opaque polygon over the whole screen on, in a window that keeps still canvases apart. `redrawn` tells
    /// the render textures drawn anew in the frame before. Answers whether the screen shows the split now.
    bool Update(const DrawList& list, bool allowed, const std::function<bool(const Texture&)>& redrawn);
    /// Lets the texture go, and counts no frames for it any more.
    void Forget();

    /// A texture of the screen's size, which `Under` draws.
    const std::shared_ptr<Texture>& Target() const { return target_; }
    /// The triangles that keep still under the render textures and under all that lies over them, turned over.
    const DrawList& Under() const { return under_; }
    /// What the screen draws in place of the canvases' list: the texture, then the rest of the triangles.
    const DrawList& Over() const { return over_; }

    /// For how many frames in a row the canvases must keep still while a render texture that they show is drawn anew,
    /// before the split: going apart draws the screen whole, and so does coming back.
    static constexpr int QuietFrames = 30;
    /// A split that ends before it has lasted as long waits twice as long the next time, up to this many times.
    static constexpr int MostSlow = 8;
    /// In how many frames in a row the canvases may change while they are split: each change splits them again.
    static constexpr int MostChangingFrames = 2;

private:
    /// Splits `list`; answers false where it cannot: one that masks, or that shows no render texture.
    bool Split(const DrawList& list);

    std::shared_ptr<Texture> target_;
    DrawList under_;
    DrawList over_;
    std::uint64_t serial_ = 0;
    int quietFrames_ = 0;
    int apartFrames_ = 0;
    int changingFrames_ = 0;
    int slow_ = 1;
    bool apart_ = false;
};

}  // namespace scorvex::engine
