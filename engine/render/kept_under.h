#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/rect.h"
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
/// Triangles that change in frame after frame between a still start and a still end, as a bar that grows, go over the
/// texture with those: while they change only there, and over nothing kept after them, only what the screen draws over
/// the texture is made again.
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
    /// A split is made again for triangles that no longer change only where they are at least this share of the list.
    static constexpr std::size_t LeastKeptShare = 8;
    /// A split that ends before it has lasted as long waits twice as long the next time, up to this many times.
    static constexpr int MostSlow = 8;
    /// In how many frames in a row the canvases may change beyond what changed when they were split, while they are:
    /// each such change splits them again.
    static constexpr int MostChangingFrames = 2;

private:
    /// How many triangles at the start and at the end of a list draw as those of the list before.
    struct Alike {
        std::size_t Start = 0;
        std::size_t End = 0;
    };
    static constexpr Alike AllAlike{SIZE_MAX / 3, SIZE_MAX / 3};
    /// Updates the split for `list`, while the canvases are apart; answers whether they stay apart.
    bool UpdateApart(const DrawList& list, bool same, Alike alike);
    /// Splits `list`, all but `still` at its ends of which changes; answers false where it cannot: one that masks, or
    /// that changes its first polygon, which covers the screen.
    bool Split(const DrawList& list, Alike still);
    /// Makes what the screen draws over the texture anew for `list`, which draws as the list split but for the
    /// triangles that changed then; answers false where it cannot, as where they reach what was kept after them.
    bool ShowChanging(const DrawList& list);
    /// Fills `over_` with the texture and the triangles that go over it, `changing` among them.
    void ShowOver(const DrawnPiece& changing, Vec2 size);

    std::shared_ptr<Texture> target_;
    DrawList under_;
    DrawList over_;
    /// The list of the frame before, which tells what changed.
    DrawList before_;
    /// Of the list split: the indices of the polygons that changed, from `changingFrom_` on, with `tail_` indices
    /// after them; the triangles that go over the texture before and after them; and the bounds of those kept after
    /// them, which whatever changes there must not overlap.
    std::size_t changingFrom_ = 0;
    std::size_t tail_ = 0;
    /// Whether any polygon changed at the split.
    bool changes_ = false;
    DrawnPiece overBefore_;
    DrawnPiece overAfter_;
    std::vector<Rect> keptAfter_;
    /// What kept still in every frame since the count for a split began, or since the split.
    Alike still_ = AllAlike;
    std::uint64_t serial_ = 0;
    int quietFrames_ = 0;
    int apartFrames_ = 0;
    int changingFrames_ = 0;
    /// Frames since the split, after which one whose changes have narrowed is made again.
    int splitFrames_ = 0;
    int slow_ = 1;
    bool apart_ = false;
};

}  // namespace scorvex::engine
