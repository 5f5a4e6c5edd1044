#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/math/rect.h"
#include "engine/render/atlas.h"
#include "engine/render/draw_list.h"
#include "engine/world/kept_renderer.h"
#include "engine/world/view.h"
#include "engine/world/world_frame.h"

namespace scorvex::engine {

/// The still world of the screen's first camera: which runs of its frame are drawn into a texture of their own, under
/// the rest, and that texture's list, kept while it is made of the same paintings.
class StillWorld {
public:
    /// A sprite that the still world's list draws from, where the atlas held it then.
    struct Used {
        AssetRef<Picture> Source;
        Vec2 Size;
        const Texture* Page = nullptr;
        Rect Uv;
        Rect Shows;
    };
    /// Adds the runs of the still world to a list, noting the sprites that it draws from in `usedSprites`, if given.
    using Emitter = std::function<void(std::vector<Used>* usedSprites)>;

    /// Sorts the screen's first camera's renderers into the still world and the rest. Drawing the still ones first,
    /// in their order, and the rest over them in theirs, gives the same pixels as drawing all in order as long as no
    /// still renderer overlaps one of the rest that comes before it. So a renderer is still when it has painted the
    /// same for some frames in a row, clear of all that changed before it, and when none of the rest before it
    /// overlaps it.
    /// `frames` are those of the cameras, and `keeps` what is kept for the renderers of each; the screen is of
    /// `screen`'s size.
    void Split(std::span<const WorldFrame> frames, std::span<KeptForCamera> keeps, Vec2 screen);
    /// Keeps nothing apart in this step.
    void Forget() {
        split_ = NoSplit;
        scroll_.reset();
    }
    bool IsSplit() const { return split_ != NoSplit; }
    /// Where the frame of the still world lies among the frames, while it is split.
    std::size_t SplitAt() const { return split_; }
    const std::shared_ptr<Texture>& Still() const { return still_; }
    /// Whether the run of the split frame is drawn into the still world.
    bool IsStill(std::size_t run) const { return isStill_[run]; }

    /// Fills `list` with the still world, at `size`. While it is made of the very polygons that made the list before,
    /// which draws from sprites that the atlas still holds where it held them, that list serves again: it is copied
    /// unless `list` holds it already, and keeps its serial, so that the window sees at once that the texture needs
    /// nothing drawn.
    void DrawStill(DrawList& list, Atlas& atlas, Vec2 size, const Emitter& emit);
    /// The still world under the rest of the screen, texel for pixel: its texture is upside down.
    void ShowStill(DrawList& list) const;

    /// How the still world of this split is the one of the split before it moved by whole pixels, as while the camera
    /// glides by whole pixels: the same renderers, none of which changed but for the view, the view moved across the
    /// screen alone. Its texture then needs only its pixels moved by `X` and `Y` and what came into the screen drawn,
    /// and `Redrawn`. All of it is in the pixels of the texture's list, rightwards and upwards there: the list is
    /// upside down.
    struct Scroll {
        int X = 0;
        int Y = 0;
        /// The splits that it goes from and to, as `SplitSerial` counts them.
        std::int64_t From = 0;
        std::int64_t To = 0;
        /// Where the texture is drawn anew besides: where renderers came into the still world or left it.
        std::vector<Rect> Redrawn;
    };
    const std::optional<Scroll>& Scrolled() const { return scroll_; }
    /// Counts the splits made.
    std::int64_t SplitSerial() const { return splits_; }

    /// Whether a run of the frame can go into the still world, a hash of what it paints, and where it lies, with a
    /// pixel more all round.
    static void Measure(const WorldFrame& frame, const WorldFrame::Run& run, bool& plain, std::uint64_t& hash,
                        Rect& bounds);

    /// Rectangles, the least one that holds them all, and the least one that holds each run of `RunLength` of them
    /// in their order.
    struct Spread {
        static constexpr std::size_t RunLength = 8;
        std::vector<Rect> Each;
        std::vector<Rect> Runs;
        Rect All = Nothing();

        static constexpr Rect Nothing() {
            return {{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
                    {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
        }
        static Rect Holding(const Rect& held, const Rect& rect) {
            return {{std::min(held.Min.X, rect.Min.X), std::min(held.Min.Y, rect.Min.Y)},
                    {std::max(held.Max.X, rect.Max.X), std::max(held.Max.Y, rect.Max.Y)}};
        }
        void Clear() {
            Each.clear();
            Runs.clear();
            All = Nothing();
        }
        void Add(const Rect& rect) {
            if (Each.size() % RunLength == 0) Runs.push_back(Nothing());
            Each.push_back(rect);
            Runs.back() = Holding(Runs.back(), rect);
            All = Holding(All, rect);
        }
        /// Whether `rect` meets any of them, edges included. What lies clear of all of them together, as most of the
        /// ground and the scenery lies clear of the figures, needs no look at each; nor at those of a run of them
        /// that it lies clear of, as the parts of a figure come one after another.
        bool Overlaps(const Rect& rect) const {
            const auto meets = [&](const Rect& other) {
                return rect.Min.X <= other.Max.X && other.Min.X <= rect.Max.X && rect.Min.Y <= other.Max.Y &&
                       other.Min.Y <= rect.Max.Y;
            };
            if (!meets(All)) return false;
            for (std::size_t run = 0; run < Runs.size(); ++run) {
                if (!meets(Runs[run])) continue;
                const std::size_t first = run * RunLength;
                const std::size_t last = std::min(first + RunLength, Each.size());
                for (std::size_t at = first; at < last; ++at) {
                    if (meets(Each[at])) return true;
                }
            }
            return false;
        }
    };

private:
    using Frame = WorldFrame;
    using Run = WorldFrame::Run;
    using Shape = WorldFrame::Shape;
    using Kind = WorldFrame::Kind;
    using Kept = KeptRenderer;
    using Quiet = KeptQuiet;

    static constexpr std::size_t NoSplit = ~std::size_t{0};
    std::size_t split_ = NoSplit;
    std::shared_ptr<Texture> still_;
    /// For each run of that camera's frame, whether it is drawn into the still world.
    std::vector<bool> isStill_;
    /// Where what goes over the still world lies so far in the order of drawing, and what of it changed.
    Spread over_;
    Spread changing_;
    std::int64_t splits_ = 0;
    /// Where the view of the last split stood, as whole pixels moved from the view of `anchor_`, which a split whose
    /// view moved otherwise takes as its own; which camera it was of, and that split's serial and the renderers that
    /// were still in it, by their places among the renderers, none where it kept nothing apart.
    View anchor_;
    View lastView_;
    std::array<int, 2> moved_{};
    const Camera* viewer_ = nullptr;
    std::int64_t lastSplit_ = -1;
    std::vector<std::uint32_t> stillSlots_;
    std::vector<std::uint32_t> lastStillSlots_;
    /// Where each of this split's still renderers lies, and scratch: where each renderer came among the still ones of
    /// the split before.
    std::vector<Rect> stillBounds_;
    std::vector<Rect> lastStillBounds_;
    std::vector<int> placeBefore_;
    std::vector<bool> stays_;
    std::vector<Rect> scrollRedrawn_;
    std::optional<Scroll> scroll_;
    /// The paintings that the still world is made of in this frame, in their order, and whether every part of it was
    /// kept from a painting.
    std::vector<std::uint64_t> stillMade_;
    bool stillKnown_ = false;
    /// The still world's list as it was last drawn anew, and what it was drawn from.
    struct StillDrawn {
        bool Known = false;
        DrawList List;
        std::vector<std::uint64_t> Made;
        const Atlas* From = nullptr;
        std::uint64_t Generation = 0;
        std::vector<Used> Sprites;
        /// The frames in a row that served the list again without asking the atlas for its sprites.
        int Unasked = 0;
    };
    static constexpr int StillAskFrames = 30;
    StillDrawn stillDrawn_;
};

}  // namespace scorvex::engine
