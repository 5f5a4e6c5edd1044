#pragma once

#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/math/rect.h"
#include "engine/render/draw_list.h"

namespace scorvex::engine {

/// Mixes a value into a hash of what triangles draw.
constexpr std::uint64_t MixHash(std::uint64_t hash, std::uint64_t value) {
    hash ^= value + 0x9E3779B97F4A7C15ULL + (hash << 6) + (hash >> 2);
    return hash * 0xFF51AFD7ED558CCDULL;
}

/// Mixes all that a corner is drawn with into a hash: its place, its texel, its colour, its grey and its rim.
inline std::uint64_t MixVertex(std::uint64_t hash, const Vertex& vertex) {
    hash = MixHash(hash, std::uint64_t{std::bit_cast<std::uint32_t>(vertex.Position.X)} << 32 |
                             std::bit_cast<std::uint32_t>(vertex.Position.Y));
    hash = MixHash(hash, std::uint64_t{std::bit_cast<std::uint32_t>(vertex.Uv.X)} << 32 |
                             std::bit_cast<std::uint32_t>(vertex.Uv.Y));
    hash = MixHash(hash, std::uint64_t{std::bit_cast<std::uint32_t>(vertex.Rgba)} << 32 |
                             std::bit_cast<std::uint32_t>(vertex.Grey));
    // Most corners have no rim, and cost no more mixing.
    if (vertex.Rim == std::array<std::uint8_t, 4>{}) return hash;
    hash = MixHash(hash, std::uint64_t{std::bit_cast<std::uint32_t>(vertex.Rim)} << 32 |
                             std::bit_cast<std::uint32_t>(vertex.RimShift.X));
    hash = MixHash(hash, std::uint64_t{std::bit_cast<std::uint32_t>(vertex.RimShift.Y)} << 32 |
                             std::bit_cast<std::uint32_t>(vertex.Reads.Min.X));
    hash = MixHash(hash, std::uint64_t{std::bit_cast<std::uint32_t>(vertex.Reads.Min.Y)} << 32 |
                             std::bit_cast<std::uint32_t>(vertex.Reads.Max.X));
    return MixHash(hash, std::bit_cast<std::uint32_t>(vertex.Reads.Max.Y));
}

/// A rectangle of whole pixels, from the lower left corner of the target; `Right` and `Top` lie just outside it.
struct PixelBox {
    int Left = 0;
    int Bottom = 0;
    int Right = 0;
    int Top = 0;

    std::int64_t Area() const { return std::int64_t{Right - Left} * (Top - Bottom); }
    bool IsEmpty() const { return Right <= Left || Top <= Bottom; }
    bool Overlaps(const PixelBox& other) const;
    PixelBox Union(const PixelBox& other) const;

    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

/// Joins the two of `boxes` whose union adds the fewest pixels to them, again and again while that adds at most
/// `pixels`: for work that costs as much for each box as for so many pixels, fewer and larger boxes cost less. The
/// boxes still cover all that they covered.
void JoinClose(std::vector<PixelBox>& boxes, std::int64_t pixels);

/// The boxes, which do not overlap, as they go to a display that takes a round trip for each: the software renderer
/// flushes and waits for the display at every box, which costs its main thread more than the display spends on
/// copying a good many more pixels. So they go as one box that holds them all, if that adds at most `spare` pixels to
/// theirs, and as they are otherwise.
std::vector<PixelBox> JoinedForShowing(std::span<const PixelBox> boxes, std::int64_t spare);

/// Finds where the pixels of a frame differ from those of the frame before, from their draw lists alone, so that a
/// target that keeps its pixels needs only those redrawn.
///
/// A pixel shows what the triangles over it draw, in their order. Triangles that both frames draw the same way and in
/// the same order among themselves leave their pixels as they were; every other triangle, one that went, came, moved
/// or changed places with another, marks its bounds, unless a polygon that both frames draw the same after it, in
/// opaque colour, covers those bounds. One whose texture was written since marks where the written texels land in it,
/// or its bounds when that is not known.
///
/// The pairing of the triangles of the two frames is in `damage.cpp`, the covers in `damage_covers.cpp`, and the
/// marking and merging of boxes in `damage_boxes.cpp`.
class Damage {
public:
    /// How a texture's pixels changed since the frame before was drawn.
    struct Rewrite {
        enum class Kind : std::uint8_t {
            None,
            /// Only in `Areas`, which are in the texture's pixels as a draw list into it places them: from its lower
            /// left corner, where a texture coordinate (u, v) is the point (u * width, (1 - v) * height).
            Areas,
            Anywhere,
        };
        Kind Is = Kind::None;
        std::span<const PixelBox> Areas;
    };
    using Rewritten = std::function<Rewrite(const Texture&)>;

    /// The areas of a target of `size` where drawing the lists of `now` in turn gives other pixels than `before` did:
    /// a few boxes that do not overlap, or none when nothing changes, or the whole target when nearly all changes.
    std::span<const PixelBox> Between(std::span<const DrawList* const> before, std::span<const DrawList* const> now,
                                      Vec2 size, const Rewritten& rewritten);

    /// The boxes that the last call found, also when it answered the whole target: what changed in a texture
    /// drawn whole may still be a small part of each picture of it.
    std::span<const PixelBox> Found() const { return found_; }

    /// At most this many boxes: each costs the drawer a pass over the lists. Then the two whose union adds the fewest
    /// pixels become one, until there are no more. A pass over a small box costs the software renderer less than the
    /// pixels that joining two adds: its threads took nearly twice as long over the twenty-four bulbs of the casino's
    /// rim in sixteen boxes as in twenty-four.
    static constexpr std::size_t MostBoxes = 32;

    /// How many triangles at the start of both lists are drawn alike, down to their bytes: a list made again from the
    /// pieces of the frame before holds the same bytes wherever it draws the same, so that a change at its end costs
    /// a compare of bytes rather than a look at each triangle.
    static std::size_t AlikeAtStart(const DrawList& before, const DrawList& now);

private:
    /// A triangle of a frame, by its list, its batch and its first index, with the hash of its list's triangles.
    /// `Segment` counts the lists up to its own, the first aside, whose first triangles were left out as alike.
    struct Triangle {
        const DrawList* List = nullptr;
        const Batch* Drawn = nullptr;
        std::uint32_t First = 0;
        std::uint32_t Segment = 0;
        std::uint64_t* Hash = nullptr;
    };
    /// The hashes of a list's triangles in their order, 0 where none was worked out.
    struct Hashes {
        const DrawList* List = nullptr;
        std::uint64_t Serial = 0;
        std::vector<std::uint64_t> Of;
    };

    /// Collects the triangles of `lists`, but for the first `skipped[i]` of each list i that it counts, with the
    /// hashes in `hashes` of those lists as they are now, which are kept from `kept` where it has them.
    /// `starts` gets where each list's triangles start among them, and where the last one's end.
    static void Collect(std::span<const DrawList* const> lists, std::span<const std::size_t> skipped,
                        std::vector<Triangle>& triangles, std::vector<Hashes>& hashes, std::vector<Hashes>* kept,
                        std::vector<std::size_t>& starts);
    static bool Same(const Triangle& a, const Triangle& b);
    /// Whether the triangles before from `before` and those of now from `now` are the same for a few steps, or to
    /// the end of either.
    bool SameFrom(std::size_t before, std::size_t now, std::size_t beforeEnd, std::size_t nowEnd) const;
    /// Whether the `Chunk` triangles from `before` and those from `now` are the same, told of them together, which
    /// costs less than one by one: true only where they are, and false also where that cannot be told so.
    bool SameChunk(std::size_t before, std::size_t now) const;
    /// Pairs the same triangles of both frames between `from` and the ends, as they come side by side, and leaves the
    /// others in `leftBefore_` and `leftNow_`.
    void WalkSideBySide(std::size_t from, std::size_t beforeEnd, std::size_t nowEnd);
    /// As `WalkSideBySide`, but from `before` and `now` on, with what it pairs placed as from `from`, and nothing
    /// cleared first.
    void WalkFrom(std::size_t from, std::size_t before, std::size_t now, std::size_t beforeEnd, std::size_t nowEnd);
    /// Where both frames tag stretches of a list at the same place, pairs the triangles of those of the same tag that
    /// draw the same, between `from` and the ends, and walks the other lists side by side; then leaves the triangles
    /// unpaired in `leftBefore_` and `leftNow_`. False, having done nothing, where no list is tagged in both frames.
    bool PairTagged(std::span<const DrawList* const> before, std::span<const DrawList* const> now, std::size_t from,
                    std::size_t beforeEnd, std::size_t nowEnd);
    /// Pairs those left over with the same triangles wherever they lie.
    void MatchLeftOver(std::size_t from);
    static std::uint64_t HashOf(const Triangle& triangle);
    /// Gathers the polygons of now, of a good size, that both frames draw the same and that cover their pixels with
    /// opaque colour, with where they come in each frame's order; `same` tells the triangles of now that are the same
    /// and in their place, by the index before of each.
    void FindCovers(std::span<const std::uint32_t> same);
    struct Cover;
    /// Adds to `covers_` the polygon whose corners `coverCorners_` holds from `firstCorner` on, whose first triangle
    /// is at `now` and `before` in each frame, as `Measured` of those corners gives it; lets its corners go where that
    /// gives none.
    void AddCover(std::uint32_t now, std::uint32_t before, std::uint32_t firstCorner,
                  const std::optional<Cover>& measured);
    /// A cover of the polygon of `corners`, but for its places in the frames and among `coverCorners_`, where it is of
    /// a good size and its corners are finite numbers.
    static std::optional<Cover> Measured(std::span<const Vec2> corners);
    /// Cuts the polygon of `positions` on a texture, with its texels there in `texels`, down to where it reads only
    /// the texels of one of the texture's opaque blocks, into `coverCorners_`; false where nothing is left of it, or
    /// where one flat mapping of the texture does not serve all of it.
    bool ReadsOnlyOpaque(const Texture& texture, std::span<const Vec2> positions, std::span<const Vec2> texels);
    /// The cover, `Measured`, that `ReadsOnlyOpaque` of `positions_` and `texels_` leaves in `coverCorners_`, or none
    /// where it leaves nothing; what it found for the same before is used again.
    std::optional<Cover> OpaqueCoverAsBefore(const std::shared_ptr<Texture>& texture);
    /// Marks the triangle's bounds less what polygons of `covers_` hide of them: those that come after it in now and
    /// in the frame before, where it is at those indices, or `None` in a frame that does not draw it.
    void MarkUncovered(const Triangle& triangle, std::uint32_t now, std::uint32_t before);
    /// Files each of `covers_` under the columns and rows of the target's grid of cells that its bounds reach.
    void PlaceCovers();
    /// Fills the sets of the runs of cells of the levels up to `top` that are not filled yet.
    void PlaceCoversUpTo(std::size_t top);
    /// Finds, into `nearCovers_` in their order, the covers filed under a column and a row that the box of pixels
    /// from `low` to `high` reaches: all that it may meet, and few others.
    void FindNearCovers(const float low[2], const float high[2]);
    /// The least box, in pixels, that holds the triangle's corners.
    static Rect BoundsOf(const Triangle& triangle);
    void Mark(const Triangle& triangle);
    /// Marks where texels of `areas` of the triangle's texture may show in it.
    void MarkWhereShown(const Triangle& triangle, std::span<const PixelBox> areas);
    /// The pixels that touch a box in pixels, within the target.
    PixelBox TouchedPixels(float left, float bottom, float right, float top) const;
    /// Marks the pixels that touch `bounds`, a box in pixels, within the target.
    void MarkBounds(float left, float bottom, float right, float top);
    /// Whether a box marked already holds `box`, which it then puts last among them.
    bool HeldByBox(const PixelBox& box);
    void Add(PixelBox box);
    /// As `Add`, of a box that no box marked holds.
    void Place(PixelBox box);
    /// Adds the box, joined with every box that it meets, again and again: the boxes only grow and become fewer.
    void AddJoining(PixelBox box);
    void MergeDown();

    PixelBox whole_;
    std::vector<Triangle> before_;
    std::vector<Triangle> now_;
    /// The hashes of the lists of the frame before, kept from when they were the lists of now, and of those of now.
    std::vector<Hashes> hashedBefore_;
    std::vector<Hashes> hashedNow_;
    /// A hash of the triangles before, and the earliest of them with it that no triangle of now has taken.
    struct Slot {
        std::uint64_t Hash = 0;
        std::uint32_t First = None;
    };
    static constexpr std::uint32_t None = ~std::uint32_t{0};
    static constexpr std::uint32_t Taken = None - 1;
    /// How far apart the frames go side by side before the steps ahead are first looked at, how many steps that looks
    /// at the most, and for how many steps the triangles must be the same to meet there.
    static constexpr std::size_t FirstLook = 4;
    static constexpr std::size_t MostReach = 1024;
    static constexpr std::size_t MeetingRun = 2;
    static constexpr std::size_t Chunk = 16;
    std::vector<Slot> slots_;
    /// How many triangles at the start of each pair of lists between those the same are alike.
    std::vector<std::size_t> alike_;
    /// What `alike_` held when the triangles of now were last collected.
    std::vector<std::size_t> alikeNow_;
    std::vector<std::uint32_t> later_;
    /// From the first triangle that is not the same at the start: the triangle before that each of now took, or
    /// `None`, and whether each triangle before was taken.
    std::vector<std::uint32_t> partner_;
    std::vector<std::uint8_t> matched_;
    std::vector<std::uint32_t> leftBefore_;
    std::vector<std::uint32_t> leftNow_;
    std::vector<PixelBox> boxes_;
    std::vector<PixelBox> found_;
    /// The parts of a box that `Add` has yet to place.
    std::vector<PixelBox> pending_;
    /// How many pixels that neither holds the union of two boxes that meet may add before the second is cut around
    /// the first instead: a battle at rest, whose figures' boxes its rings joined, drew 85k pixels a frame in place
    /// of 96k.
    static constexpr std::int64_t LeastSplitWaste = 2048;
    /// An opaque convex polygon that both frames draw the same: its corners in `coverCorners_`, and the index of its
    /// first triangle in each frame.
    struct Cover {
        std::uint32_t Now = 0;
        std::uint32_t Before = 0;
        std::uint32_t FirstCorner = 0;
        std::uint32_t Corners = 0;
        /// The whole pixels within the least box round it, and those that it holds, where they are the same.
        PixelBox Bounds;
        PixelBox Inner;
        /// Which way it turns: positive for counter-clockwise.
        float Turn = 0;
    };
    std::vector<Cover> covers_;
    /// The latest place in the frame before of the first triangle of any of `covers_`; the covers come in the order
    /// of now.
    std::uint32_t lastCoverBefore_ = 0;
    std::vector<Vec2> coverCorners_;
    /// The target's columns and rows of cells, of `1 << cellShift_` pixels, each with a set of the covers that reach
    /// it, in `coverWords_` words of 64 covers; then, a level up, the sets of each two cells from each on, of each
    /// four, and so on up to all of them.
    static constexpr int CoverCells = 64;
    static constexpr std::size_t CoverLevels = 7;
    int cellShift_ = 0;
    std::size_t coverWords_ = 0;
    /// How many levels of the sets are filled, from the cells' own.
    std::size_t coverLevels_ = 0;
    std::vector<std::uint64_t> coverColumns_;
    std::vector<std::uint64_t> coverRows_;
    std::vector<std::uint32_t> nearCovers_;
    /// What `ReadsOnlyOpaque` found of a polygon on a texture with so many opaque blocks, and when it was last asked
    /// for, by the count of `FindCovers`.
    struct OpaqueCut {
        std::weak_ptr<Texture> Of;
        std::size_t Blocks = 0;
        std::vector<Vec2> Positions;
        std::vector<Vec2> Texels;
        std::vector<Vec2> Corners;
        std::optional<Cover> Measure;
        std::uint64_t Asked = 0;
    };
    static constexpr std::size_t MostOpaqueCuts = 256;
    std::vector<OpaqueCut> opaqueCuts_;
    std::uint64_t coverFinds_ = 0;
    std::size_t nextCut_ = 0;
    /// Scratch of the covers that read texels.
    std::vector<Vec2> positions_;
    std::vector<Vec2> texels_;
    std::vector<std::pair<Vec2, Vec2>> cut_;
    std::vector<std::pair<Vec2, Vec2>> cutScratch_;
    std::vector<std::uint32_t> same_;
    /// A byte for each, which costs less to read and write than a bit.
    std::vector<std::uint8_t> markedNow_;
    /// Where each list's triangles start in `before_` and `now_`.
    std::vector<std::size_t> beforeStarts_;
    std::vector<std::size_t> nowStarts_;
    /// How far ahead among the stretches before one of now looks for its tag: stretches come in the same order as a
    /// rule, with a few come or gone between.
    static constexpr std::size_t TagReach = 8;
};

}  // namespace scorvex::engine
