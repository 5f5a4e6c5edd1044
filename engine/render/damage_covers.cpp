#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "engine/render/damage.h"
#include "engine/render/occlusion.h"

namespace scorvex::engine {
namespace {

/// The least pixels of a polygon that may be a cover of changes: smaller ones seldom hide a change, and each costs a
/// look for every triangle that changed.
constexpr std::int64_t LeastCover = 24 * 24;

}  // namespace

namespace {

/// Whether the convex polygon that turns the way `turn` gives holds the point, its edges included.
bool Holds(std::span<const Vec2> corners, float turn, Vec2 point) {
    // Each edge from the corner before, the last one's first: no division for the next corner.
    for (std::size_t i = 0, last = corners.size() - 1; i < corners.size(); last = i++) {
        const float side = Cross(corners[i] - corners[last], point - corners[last]);
        if (turn > 0 ? side < 0 : side > 0) return false;
    }
    return true;
}

}  // namespace

bool Damage::ReadsOnlyOpaque(const Texture& texture, std::span<const Vec2> positions, std::span<const Vec2> texels) {
    // One flat mapping from the texture to the target serves every corner, so that a cut along texels is a straight
    // line on the target too.
    const Vec2 e1 = positions[1] - positions[0];
    const Vec2 e2 = positions[2] - positions[0];
    const Vec2 f1 = texels[1] - texels[0];
    const Vec2 f2 = texels[2] - texels[0];
    const float determinant = Cross(f1, f2);
    if (!(std::abs(determinant) > 1e-6f) || !std::isfinite(determinant)) return false;
    constexpr float Slack = 1e-2f;
    Vec2 low = texels[0];
    Vec2 high = texels[0];
    for (std::size_t i = 0; i < texels.size(); ++i) {
        if (!std::isfinite(texels[i].X) || !std::isfinite(texels[i].Y)) return false;
        low = {std::min(low.X, texels[i].X), std::min(low.Y, texels[i].Y)};
        high = {std::max(high.X, texels[i].X), std::max(high.Y, texels[i].Y)};
        if (i < 3) continue;
        const Vec2 offset = texels[i] - texels[0];
        const Vec2 miss = positions[0] + e1 * (Cross(offset, f2) / determinant) +
                          e2 * (Cross(f1, offset) / determinant) - positions[i];
        if (!(std::abs(miss.X) <= Slack && std::abs(miss.Y) <= Slack)) return false;
    }
    // A filtered read takes in the texels within half a texel of where it reads; a whole one is left for the
    // renderer's rounding.
    constexpr float Reach = 1;
    const auto within = [&](const Texture::Block& block) {
        return std::array{static_cast<float>(block.X) + Reach, static_cast<float>(block.Y) + Reach,
                          static_cast<float>(block.X + block.Width) - Reach,
                          static_cast<float>(block.Y + block.Height) - Reach};
    };
    const auto found = std::ranges::find_if(texture.OpaqueBlocks, [&](const Texture::Block& block) {
        const auto [left, top, right, bottom] = within(block);
        return left < right && top < bottom && low.X < right && high.X > left && low.Y < bottom && high.Y > top;
    });
    if (found == texture.OpaqueBlocks.end()) return false;
    const auto [left, top, right, bottom] = within(*found);
    cut_.clear();
    for (std::size_t i = 0; i < positions.size(); ++i) cut_.push_back({positions[i], texels[i]});
    // The polygon less what lies past each edge of the block, in texels.
    const std::array<std::pair<int, float>, 4> edges{{{0, left}, {1, top}, {2, right}, {3, bottom}}};
    for (const auto& [edge, bound] : edges) {
        const auto depth = [&](const std::pair<Vec2, Vec2>& corner) {
            const Vec2 at = corner.second;
            switch (edge) {
                case 0: return at.X - bound;
                case 1: return at.Y - bound;
                case 2: return bound - at.X;
                default: return bound - at.Y;
            }
        };
        cutScratch_.clear();
        for (std::size_t i = 0; i < cut_.size(); ++i) {
            const auto& from = cut_[(i + cut_.size() - 1) % cut_.size()];
            const auto& to = cut_[i];
            const float a = depth(from);
            const float b = depth(to);
            if ((a >= 0) != (b >= 0)) {
                const float t = a / (a - b);
                cutScratch_.push_back(
                    {LerpUnclamped(from.first, to.first, t), LerpUnclamped(from.second, to.second, t)});
            }
            if (b >= 0) cutScratch_.push_back(to);
        }
        cut_.swap(cutScratch_);
        if (cut_.size() < 3) return false;
    }
    for (const auto& corner : cut_) coverCorners_.push_back(corner.first);
    return true;
}

void Damage::FindCovers(std::span<const std::uint32_t> same) {
    covers_.clear();
    coverCorners_.clear();
    const auto corner = [&](const Triangle& triangle, std::uint32_t at) -> const Vertex& {
        return triangle.List->Vertices()[triangle.List->Indices()[triangle.First + at]];
    };
    const auto isOpaque = [&](const Triangle& triangle) {
        return Occlusion::IsOpaque(*triangle.Drawn, triangle.List->Vertices(),
                                   &triangle.List->Indices()[triangle.First]);
    };
    // Opaque colour over the texels of a texture that has opaque blocks replaces what lies under it where it reads
    // only those, as a plate over a head does over the head's top. A rimmed polygon reads nothing past its part of
    // the texture, which may leave out some of a block.
    const auto mayReadOpaque = [&](const Triangle& triangle) {
        const Batch& batch = *triangle.Drawn;
        if (batch.Masking != Stencil{} || batch.Look.Beneath || batch.Look.Rimmed || !batch.Held ||
            batch.Held->OpaqueBlocks.empty()) {
            return false;
        }
        for (std::uint32_t at = 0; at < 3; ++at) {
            if (corner(triangle, at).Rgba[3] != 255) return false;
        }
        return true;
    };
    for (std::size_t i = 0; i < now_.size();) {
        const Triangle& first = now_[i];
        const bool plain = same[i] != None && isOpaque(first);
        if (same[i] == None || (!plain && !mayReadOpaque(first))) {
            ++i;
            continue;
        }
        // A polygon is added as a fan of triangles about its first corner, and any fan of it is a convex polygon.
        std::size_t end = i + 1;
        while (end < now_.size() && now_[end].List == first.List && now_[end].Drawn == first.Drawn &&
               same[end] != None && same[end] == same[end - 1] + 1 && now_[end].First == now_[end - 1].First + 3) {
            if (!GoesOnPolygon(first.List->Indices(), first.First, now_[end].First) ||
                !(plain ? isOpaque(now_[end]) : mayReadOpaque(now_[end])))
                break;
            ++end;
        }
        const auto firstCorner = static_cast<std::uint32_t>(coverCorners_.size());
        coverCorners_.push_back(corner(first, 0).Position);
        coverCorners_.push_back(corner(first, 1).Position);
        for (std::size_t at = i; at < end; ++at) coverCorners_.push_back(corner(now_[at], 2).Position);
        // Most polygons of pictures are small, as glyphs are, and are left before their texels are looked up.
        const auto isLarge = [&] {
            Vec2 low = coverCorners_[firstCorner];
            Vec2 high = low;
            for (std::size_t at = firstCorner; at < coverCorners_.size(); ++at) {
                low = {std::min(low.X, coverCorners_[at].X), std::min(low.Y, coverCorners_[at].Y)};
                high = {std::max(high.X, coverCorners_[at].X), std::max(high.Y, coverCorners_[at].Y)};
            }
            return (high.X - low.X) * (high.Y - low.Y) >= static_cast<float>(LeastCover);
        };
        if (!plain && !isLarge()) {
            coverCorners_.resize(firstCorner);
            i = end;
            continue;
        }
        if (!plain) {
            const Texture& texture = *first.Drawn->Held;
            const Vec2 size{static_cast<float>(texture.Width), static_cast<float>(texture.Height)};
            texels_.clear();
            const auto texelOf = [&](const Vertex& vertex) { return Vec2{vertex.Uv.X * size.X, vertex.Uv.Y * size.Y}; };
            texels_.push_back(texelOf(corner(first, 0)));
            texels_.push_back(texelOf(corner(first, 1)));
            for (std::size_t at = i; at < end; ++at) texels_.push_back(texelOf(corner(now_[at], 2)));
            positions_.assign(coverCorners_.begin() + firstCorner, coverCorners_.end());
            coverCorners_.resize(firstCorner);
        }
        AddCover(static_cast<std::uint32_t>(i), same[i], firstCorner,
                 plain ? Measured({coverCorners_.begin() + firstCorner, coverCorners_.end()})
                       : OpaqueCoverAsBefore(first.Drawn->Held));
        i = end;
    }
    PlaceCovers();
    // What no frame asked for since the one before is let go.
    std::erase_if(opaqueCuts_, [&](const OpaqueCut& cut) { return cut.Asked + 1 < coverFinds_; });
    ++coverFinds_;
}

void Damage::AddCover(std::uint32_t now, std::uint32_t before, std::uint32_t firstCorner,
                      const std::optional<Cover>& measured) {
    if (!measured) {
        coverCorners_.resize(firstCorner);
        return;
    }
    Cover& cover = covers_.emplace_back(*measured);
    cover.Now = now;
    cover.Before = before;
    cover.FirstCorner = firstCorner;
}

std::optional<Damage::Cover> Damage::Measured(std::span<const Vec2> corners) {
    Cover cover{.Corners = static_cast<std::uint32_t>(corners.size())};
    Vec2 low = corners.front();
    Vec2 high = low;
    for (const Vec2 at : corners) {
        low = {std::min(low.X, at.X), std::min(low.Y, at.Y)};
        high = {std::max(high.X, at.X), std::max(high.Y, at.Y)};
    }
    for (std::size_t at = 0; at < corners.size() && cover.Turn == 0; ++at) {
        cover.Turn =
            Cross(corners[(at + 1) % corners.size()] - corners[at], corners[(at + 2) % corners.size()] - corners[at]);
    }
    cover.Bounds = {static_cast<int>(std::ceil(low.X)), static_cast<int>(std::ceil(low.Y)),
                    static_cast<int>(std::floor(high.X)), static_cast<int>(std::floor(high.Y))};
    if (std::isfinite(low.X) && std::isfinite(low.Y) && std::isfinite(high.X) && std::isfinite(high.Y) &&
        std::isfinite(cover.Turn) && cover.Turn != 0 && !cover.Bounds.IsEmpty() && cover.Bounds.Area() >= LeastCover) {
        // The whole pixels within its bounds lie within it when it is upright, as most plates are.
        const PixelBox& box = cover.Bounds;
        const auto holds = [&](int x, int y) {
            return Holds(corners, cover.Turn, {static_cast<float>(x), static_cast<float>(y)});
        };
        if (holds(box.Left, box.Bottom) && holds(box.Right, box.Bottom) && holds(box.Right, box.Top) &&
            holds(box.Left, box.Top)) {
            cover.Inner = box;
        }
        return cover;
    }
    return std::nullopt;
}

// A cover that reads a texture is cut by the same polygon of the same texels in most frames, as a plate is while it
// stays: its cut is kept with all that it was made from. A texture only gains opaque blocks, so while it has as many
// as then, the same blocks are there.
std::optional<Damage::Cover> Damage::OpaqueCoverAsBefore(const std::shared_ptr<Texture>& texture) {
    const auto sameBits = [](std::span<const Vec2> a, std::span<const Vec2> b) {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size_bytes()) == 0;
    };
    const auto isSame = [&](const OpaqueCut& cut) {
        return cut.Blocks == texture->OpaqueBlocks.size() && sameBits(cut.Positions, positions_) &&
               sameBits(cut.Texels, texels_) && !cut.Of.owner_before(texture) && !texture.owner_before(cut.Of);
    };
    // The polygons come in the order of the frame before, so the search starts after the last one found.
    for (std::size_t step = 0; step < opaqueCuts_.size(); ++step) {
        const std::size_t at = (nextCut_ + step) % opaqueCuts_.size();
        OpaqueCut& cut = opaqueCuts_[at];
        if (!isSame(cut)) continue;
        cut.Asked = coverFinds_;
        nextCut_ = at + 1;
        coverCorners_.insert(coverCorners_.end(), cut.Corners.begin(), cut.Corners.end());
        return cut.Measure;
    }
    const std::size_t firstCorner = coverCorners_.size();
    const bool reads = ReadsOnlyOpaque(*texture, positions_, texels_);
    const std::span<const Vec2> corners(coverCorners_.begin() + static_cast<std::ptrdiff_t>(firstCorner),
                                        coverCorners_.end());
    const std::optional<Cover> measured = reads ? Measured(corners) : std::nullopt;
    if (opaqueCuts_.size() < MostOpaqueCuts) {
        opaqueCuts_.push_back({texture,
                               texture->OpaqueBlocks.size(),
                               positions_,
                               texels_,
                               {corners.begin(), corners.end()},
                               measured,
                               coverFinds_});
    }
    return measured;
}

// Every triangle that marks looks for the covers that its bounds meet, and most meet none: so each column and each
// row of a coarse grid over the target holds a set of the covers that reach it, and a triangle looks only at those in
// both the columns and the rows that it reaches. A cover reaches the cells of all points of its bounds, and so does a
// triangle, with what lies past the target in the cells at its edges: any two that meet share a column and a row.
// The sets of each run of cells a power of two long are kept too, so that those of any run are the union of two.
void Damage::PlaceCovers() {
    coverWords_ = (covers_.size() + 63) / 64;
    // With no covers, nothing looks for them.
    if (covers_.empty()) return;
    lastCoverBefore_ = std::ranges::max(covers_, {}, &Cover::Before).Before;
    const std::size_t level = CoverCells * coverWords_;
    // The levels up are filled when a box first asks for one: most boxes span a few cells.
    coverColumns_.resize(CoverLevels * level);
    coverRows_.resize(CoverLevels * level);
    std::fill_n(coverColumns_.begin(), level, 0);
    std::fill_n(coverRows_.begin(), level, 0);
    coverLevels_ = 1;
    // Cells of a power of two pixels, so that finding one costs a shift.
    cellShift_ = 0;
    while (std::max(whole_.Right - 1, whole_.Top - 1) >> cellShift_ >= CoverCells) ++cellShift_;
    const int last = (CoverCells - 1) << cellShift_;
    const auto cell = [&](int at) { return static_cast<std::size_t>(std::clamp(at, 0, last) >> cellShift_); };
    for (std::size_t k = 0; k < covers_.size(); ++k) {
        const PixelBox& box = covers_[k].Bounds;
        const std::uint64_t bit = std::uint64_t{1} << (k % 64);
        for (std::size_t column = cell(box.Left); column <= cell(box.Right); ++column) {
            coverColumns_[column * coverWords_ + k / 64] |= bit;
        }
        for (std::size_t row = cell(box.Bottom); row <= cell(box.Top); ++row) {
            coverRows_[row * coverWords_ + k / 64] |= bit;
        }
    }
}

void Damage::PlaceCoversUpTo(std::size_t top) {
    const std::size_t level = CoverCells * coverWords_;
    for (; coverLevels_ <= top; ++coverLevels_) {
        const std::size_t up = coverLevels_;
        const std::size_t half = std::size_t{1} << (up - 1);
        for (std::size_t at = 0; at + 2 * half <= CoverCells; ++at) {
            for (std::size_t word = 0; word < coverWords_; ++word) {
                const std::size_t from = (up - 1) * level + at * coverWords_ + word;
                coverColumns_[from + level] = coverColumns_[from] | coverColumns_[from + half * coverWords_];
                coverRows_[from + level] = coverRows_[from] | coverRows_[from + half * coverWords_];
            }
        }
    }
}

void Damage::FindNearCovers(const float low[2], const float high[2]) {
    nearCovers_.clear();
    // Clamped as floats first: the bounds may lie far outside the target.
    const auto last = static_cast<float>((CoverCells - 1) << cellShift_);
    const auto cell = [&](float at) {
        return static_cast<std::size_t>(static_cast<int>(std::clamp(at, 0.0f, last)) >> cellShift_);
    };
    const std::size_t level = CoverCells * coverWords_;
    // The level of the runs of a power of two cells, two of which span those from `first` to `end`.
    const auto levelOf = [](std::size_t first, std::size_t end) {
        return static_cast<std::size_t>(std::bit_width(end - first + 1) - 1);
    };
    const auto spanned = [&](const std::vector<std::uint64_t>& sets, std::size_t first, std::size_t end,
                             std::size_t word) {
        const std::size_t up = levelOf(first, end);
        const std::size_t at = up * level + word;
        return sets[at + first * coverWords_] | sets[at + (end + 1 - (std::size_t{1} << up)) * coverWords_];
    };
    const std::size_t firstColumn = cell(low[0]);
    const std::size_t lastColumn = cell(high[0]);
    const std::size_t firstRow = cell(low[1]);
    const std::size_t lastRow = cell(high[1]);
    PlaceCoversUpTo(std::max(levelOf(firstColumn, lastColumn), levelOf(firstRow, lastRow)));
    for (std::size_t word = 0; word < coverWords_; ++word) {
        for (std::uint64_t near =
                 spanned(coverColumns_, firstColumn, lastColumn, word) & spanned(coverRows_, firstRow, lastRow, word);
             near != 0; near &= near - 1) {
            nearCovers_.push_back(
                static_cast<std::uint32_t>(word * 64 + static_cast<std::size_t>(std::countr_zero(near))));
        }
    }
}

void Damage::MarkUncovered(const Triangle& triangle, std::uint32_t now, std::uint32_t before) {
    Rect bounds = BoundsOf(triangle);
    // Covers only ever take pixels away from the bounds, so bounds within a box marked already add nothing however
    // they are covered: most triangles of a figure that changes lie within the box of its parts marked before them,
    // and need no look at the covers near them.
    const PixelBox touched = TouchedPixels(bounds.Min.X, bounds.Min.Y, bounds.Max.X, bounds.Max.Y);
    if (HeldByBox(touched)) return;
    // Cutting only shrinks what it touches, so nothing comes of one that touches no pixel; and where the bounds stay
    // whole, they are placed as they are, as no box holds them.
    if (touched.IsEmpty()) return;
    // A mask under the polygon may still tell what shows over it. Only a cover that comes after the triangle in both
    // frames hides any of it, and there is none where it comes after the last cover of either.
    if (covers_.empty() || (now != None && now >= covers_.back().Now) ||
        (before != None && before >= lastCoverBefore_) || triangle.Drawn->Masking.Write != StencilWrite::None ||
        !std::isfinite(bounds.Min.X) || !std::isfinite(bounds.Min.Y) || !std::isfinite(bounds.Max.X) ||
        !std::isfinite(bounds.Max.Y)) {
        return Place(touched);
    }
    // The pixels that it touches, and one more all round, lest the renderer's rounding of either edge tell.
    float low[2] = {std::floor(bounds.Min.X) - 1, std::floor(bounds.Min.Y) - 1};
    float high[2] = {std::ceil(bounds.Max.X) + 1, std::ceil(bounds.Max.Y) + 1};
    // A polygon that holds a band of those pixels all across one side leaves only the rest to change, which another
    // may cover in turn. Cutting only shrinks the bounds, so the covers that they met at first are all that they meet.
    FindNearCovers(low, high);
    if (nearCovers_.empty()) return Place(touched);
    bool cutAny = false;
    for (bool cut = true; cut; cutAny |= cut) {
        cut = false;
        for (const std::uint32_t near : nearCovers_) {
            const Cover& cover = covers_[near];
            if ((now != None && cover.Now <= now) || (before != None && cover.Before <= before)) continue;
            const PixelBox& box = cover.Bounds;
            if (high[0] <= static_cast<float>(box.Left) || low[0] >= static_cast<float>(box.Right) ||
                high[1] <= static_cast<float>(box.Bottom) || low[1] >= static_cast<float>(box.Top)) {
                continue;
            }
            const std::span<const Vec2> corners(&coverCorners_[cover.FirstCorner], cover.Corners);
            if (low[0] >= static_cast<float>(box.Left) && low[1] >= static_cast<float>(box.Bottom) &&
                high[0] <= static_cast<float>(box.Right) && high[1] <= static_cast<float>(box.Top) &&
                Holds(corners, cover.Turn, {low[0], low[1]}) && Holds(corners, cover.Turn, {high[0], low[1]}) &&
                Holds(corners, cover.Turn, {high[0], high[1]}) && Holds(corners, cover.Turn, {low[0], high[1]})) {
                return;
            }
            if (cover.Inner.IsEmpty()) continue;
            const float innerLow[2] = {static_cast<float>(cover.Inner.Left), static_cast<float>(cover.Inner.Bottom)};
            const float innerHigh[2] = {static_cast<float>(cover.Inner.Right), static_cast<float>(cover.Inner.Top)};
            const auto along = [](Vec2& point, int axis) -> float& { return axis == 0 ? point.X : point.Y; };
            // Where the band is cut off, its edge lies between whole pixels, and needs none more. Rows first, then
            // columns of what the rows leave.
            for (const int axis : {1, 0}) {
                const int across = 1 - axis;
                if (innerLow[across] > low[across] || innerHigh[across] < high[across]) continue;
                if (innerLow[axis] <= low[axis] && innerHigh[axis] > low[axis]) {
                    low[axis] = innerHigh[axis];
                    along(bounds.Min, axis) = std::max(along(bounds.Min, axis), innerHigh[axis]);
                    cut = true;
                }
                if (innerHigh[axis] >= high[axis] && innerLow[axis] < high[axis]) {
                    high[axis] = innerLow[axis];
                    along(bounds.Max, axis) = std::min(along(bounds.Max, axis), innerLow[axis]);
                    cut = true;
                }
            }
            if (cut && (!(bounds.Min.X < bounds.Max.X) || !(bounds.Min.Y < bounds.Max.Y))) return;
        }
    }
    if (!cutAny) return Place(touched);
    MarkBounds(bounds.Min.X, bounds.Min.Y, bounds.Max.X, bounds.Max.Y);
}

}  // namespace scorvex::engine
