#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/damage.h"

namespace scorvex::engine {
namespace {

/// The two boxes whose union adds the fewest pixels to them, and how many it adds.
struct Closest {
    std::size_t First = 0;
    std::size_t Second = 1;
    std::int64_t Waste = std::numeric_limits<std::int64_t>::max();
};

/// Whether a gap of a pixel or more lies between the boxes along either axis.
bool IsApart(const PixelBox& a, const PixelBox& b) {
    return a.Right < b.Left || b.Right < a.Left || a.Top < b.Bottom || b.Top < a.Bottom;
}

Closest ClosestOf(const std::vector<PixelBox>& boxes) {
    Closest closest;
    for (std::size_t a = 0; a < boxes.size(); ++a) {
        for (std::size_t b = a + 1; b < boxes.size(); ++b) {
            const std::int64_t waste = boxes[a].Union(boxes[b]).Area() - boxes[a].Area() - boxes[b].Area();
            if (waste < closest.Waste) closest = {a, b, waste};
        }
    }
    return closest;
}

}  // namespace

void JoinClose(std::vector<PixelBox>& boxes, std::int64_t pixels) {
    while (boxes.size() > 1) {
        const Closest closest = ClosestOf(boxes);
        if (closest.Waste > pixels) return;
        boxes[closest.First] = boxes[closest.First].Union(boxes[closest.Second]);
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(closest.Second));
    }
}

bool PixelBox::Overlaps(const PixelBox& other) const {
    return std::max(Left, other.Left) < std::min(Right, other.Right) &&
           std::max(Bottom, other.Bottom) < std::min(Top, other.Top);
}

PixelBox PixelBox::Union(const PixelBox& other) const {
    return {std::min(Left, other.Left), std::min(Bottom, other.Bottom), std::max(Right, other.Right),
            std::max(Top, other.Top)};
}

std::vector<PixelBox> JoinedForShowing(std::span<const PixelBox> boxes, std::int64_t spare) {
    if (boxes.size() < 2) return {boxes.begin(), boxes.end()};
    PixelBox all = boxes.front();
    std::int64_t area = 0;
    for (const PixelBox& box : boxes) {
        all = all.Union(box);
        area += box.Area();
    }
    if (all.Area() - area <= spare) return {all};
    return {boxes.begin(), boxes.end()};
}

Rect Damage::BoundsOf(const Triangle& triangle) {
    Rect bounds{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
                {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
    for (std::uint32_t corner = 0; corner < 3; ++corner) {
        const Vec2 at = triangle.List->Vertices()[triangle.List->Indices()[triangle.First + corner]].Position;
        bounds.Min = {std::min(bounds.Min.X, at.X), std::min(bounds.Min.Y, at.Y)};
        bounds.Max = {std::max(bounds.Max.X, at.X), std::max(bounds.Max.Y, at.Y)};
    }
    return bounds;
}

void Damage::Mark(const Triangle& triangle) {
    const Rect bounds = BoundsOf(triangle);
    MarkBounds(bounds.Min.X, bounds.Min.Y, bounds.Max.X, bounds.Max.Y);
}

// Within a triangle, texture coordinates and pixels are tied by one affine map, fixed by its three corners, which
// carries each written box, widened by the texels that filtering blends in, onto the pixels that may show it.
void Damage::MarkWhereShown(const Triangle& triangle, std::span<const PixelBox> areas) {
    const Texture& texture = *triangle.Drawn->Held;
    const Vec2 size{static_cast<float>(texture.Width), static_cast<float>(texture.Height)};
    std::array<Vec2, 3> at;
    std::array<Vec2, 3> texel;
    for (std::uint32_t corner = 0; corner < 3; ++corner) {
        const Vertex& vertex = triangle.List->Vertices()[triangle.List->Indices()[triangle.First + corner]];
        at[corner] = vertex.Position;
        texel[corner] = {vertex.Uv.X * size.X, (1 - vertex.Uv.Y) * size.Y};
    }
    const float far = std::numeric_limits<float>::max();
    Vec2 texelsLow{far, far};
    Vec2 texelsHigh{-far, -far};
    Vec2 pixelsLow{far, far};
    Vec2 pixelsHigh{-far, -far};
    for (std::uint32_t corner = 0; corner < 3; ++corner) {
        // Corners that are no numbers may show any texel.
        if (!std::isfinite(texel[corner].X) || !std::isfinite(texel[corner].Y)) return Mark(triangle);
        texelsLow = {std::min(texelsLow.X, texel[corner].X), std::min(texelsLow.Y, texel[corner].Y)};
        texelsHigh = {std::max(texelsHigh.X, texel[corner].X), std::max(texelsHigh.Y, texel[corner].Y)};
        pixelsLow = {std::min(pixelsLow.X, at[corner].X), std::min(pixelsLow.Y, at[corner].Y)};
        pixelsHigh = {std::max(pixelsHigh.X, at[corner].X), std::max(pixelsHigh.Y, at[corner].Y)};
    }
    // A sample reads the two texels on each axis nearest to it, and past the edge the edge's texels: the texels that
    // may tell in an area, as a box in the texture.
    constexpr float Reach = 1;
    const auto reachOf = [&](const PixelBox& area) {
        return std::array{area.Left <= 0 ? std::min(texelsLow.X, 0.0f) - Reach : area.Left - Reach,
                          area.Bottom <= 0 ? std::min(texelsLow.Y, 0.0f) - Reach : area.Bottom - Reach,
                          area.Right >= texture.Width ? std::max(texelsHigh.X, size.X) + Reach : area.Right + Reach,
                          area.Top >= texture.Height ? std::max(texelsHigh.Y, size.Y) + Reach : area.Top + Reach};
    };
    // Every sample of the triangle lies among its corners' texels, so an area that its box of them misses changes
    // none of its pixels: a plain shape that reads a page's white corner keeps them while glyphs come elsewhere.
    const auto isReached = [&](const PixelBox& area) {
        const auto [left, bottom, right, top] = reachOf(area);
        return texelsHigh.X >= left && texelsLow.X <= right && texelsHigh.Y >= bottom && texelsLow.Y <= top;
    };
    if (std::ranges::none_of(areas, isReached)) return;
    const Vec2 across = texel[1] - texel[0];
    const Vec2 up = texel[2] - texel[0];
    const float determinant = Cross(across, up);
    // A triangle that shows a line or a point of the texture may show the texels that it reaches anywhere in it.
    if (!(std::abs(determinant) > 1e-6f * (Dot(across, across) + Dot(up, up))) || !std::isfinite(determinant)) {
        return Mark(triangle);
    }
    const auto pixelOf = [&](Vec2 point) {
        const Vec2 from = point - texel[0];
        return at[0] + (at[1] - at[0]) * (Cross(from, up) / determinant) +
               (at[2] - at[0]) * (Cross(across, from) / determinant);
    };
    for (const PixelBox& area : areas) {
        if (!isReached(area)) continue;
        const auto [left, bottom, right, top] = reachOf(area);
        Vec2 low{far, far};
        Vec2 high{-far, -far};
        for (const Vec2 corner : {Vec2{left, bottom}, Vec2{right, bottom}, Vec2{right, top}, Vec2{left, top}}) {
            const Vec2 pixel = pixelOf(corner);
            low = {std::min(low.X, pixel.X), std::min(low.Y, pixel.Y)};
            high = {std::max(high.X, pixel.X), std::max(high.Y, pixel.Y)};
        }
        // A pixel more for rounding, and no further than the triangle reaches.
        MarkBounds(std::max(low.X - 1, pixelsLow.X), std::max(low.Y - 1, pixelsLow.Y),
                   std::min(high.X + 1, pixelsHigh.X), std::min(high.Y + 1, pixelsHigh.Y));
    }
}

PixelBox Damage::TouchedPixels(float left, float bottom, float right, float top) const {
    // Clamped as floats first: a corner may lie far outside, or be no number at all. Within the target, a cast rounds
    // down as the floor does, and the ceiling is one more where that dropped a fraction; so every triangle costs no
    // call of the library's rounding.
    const auto down = [](float value, int high) {
        return value > 0 ? static_cast<int>(std::min(value, static_cast<float>(high))) : 0;
    };
    const auto up = [](float value, int high) {
        if (!(value > 0)) return 0;
        const float within = std::min(value, static_cast<float>(high));
        const auto whole = static_cast<int>(within);
        return static_cast<float>(whole) < within ? whole + 1 : whole;
    };
    return {down(left, whole_.Right), down(bottom, whole_.Top), up(right, whole_.Right), up(top, whole_.Top)};
}

void Damage::MarkBounds(float left, float bottom, float right, float top) {
    const PixelBox box = TouchedPixels(left, bottom, right, top);
    if (!box.IsEmpty()) Add(box);
}

bool Damage::HeldByBox(const PixelBox& box) {
    // No two boxes overlap, so at most one holds it; it goes last, where the next box looks first, as `Add` leaves it.
    for (auto held = boxes_.rbegin(); held != boxes_.rend(); ++held) {
        if (held->Left <= box.Left && held->Bottom <= box.Bottom && box.Right <= held->Right && box.Top <= held->Top) {
            std::swap(*held, boxes_.back());
            return true;
        }
    }
    return false;
}

void Damage::Add(PixelBox box) {
    if (!HeldByBox(box)) Place(box);
}

// The boxes never overlap. Two become one where their union holds no pixel that neither holds, and where they overlap
// and it adds few such pixels; otherwise only what lies outside the other is added, in up to four boxes around it, so
// that a change that merely touches another, as a breathing ring under a figure touches the figures beside it, does
// not draw all the ground between them. Each box costs a pass of its own, so an overlap that adds little is joined.
void Damage::Place(PixelBox box) {
    pending_.clear();
    pending_.push_back(box);
    while (!pending_.empty()) {
        const PixelBox next = pending_.back();
        pending_.pop_back();
        bool placed = false;
        for (std::size_t i = 0; i < boxes_.size() && !placed; ++i) {
            const PixelBox held = boxes_[i];
            // A box with a gap between it and this one shares no pixel with it, and their union adds pixels.
            if (IsApart(next, held)) continue;
            const PixelBox common{std::max(next.Left, held.Left), std::max(next.Bottom, held.Bottom),
                                  std::min(next.Right, held.Right), std::min(next.Top, held.Top)};
            if (common == next) {
                placed = true;
                break;
            }
            // One that it holds goes, and it looks again at those left.
            if (common == held) {
                boxes_[i] = boxes_.back();
                boxes_.pop_back();
                i = static_cast<std::size_t>(-1);
                continue;
            }
            const std::int64_t shared = common.IsEmpty() ? 0 : common.Area();
            const PixelBox joined = next.Union(held);
            const std::int64_t waste = joined.Area() - next.Area() - held.Area() + shared;
            if (waste <= 0 || (shared > 0 && waste <= LeastSplitWaste)) {
                // Joined boxes grow and only join others, so this ends.
                boxes_[i] = boxes_.back();
                boxes_.pop_back();
                AddJoining(joined);
                placed = true;
            } else if (!common.IsEmpty()) {
                // Each part is smaller than the box that it is of, so this ends too.
                if (next.Left < held.Left) pending_.push_back({next.Left, next.Bottom, held.Left, next.Top});
                if (next.Right > held.Right) pending_.push_back({held.Right, next.Bottom, next.Right, next.Top});
                if (next.Bottom < held.Bottom)
                    pending_.push_back({common.Left, next.Bottom, common.Right, held.Bottom});
                if (next.Top > held.Top) pending_.push_back({common.Left, held.Top, common.Right, next.Top});
                placed = true;
            }
        }
        if (!placed) boxes_.push_back(next);
    }
}

// Boxes that overlap, or whose union holds no pixel that neither holds, become one. On the software renderer a pass
// over a small box costs less than the pixels between two boxes, even two close ones: the stars of four cards side by
// side, drawn as one strip, cost more than drawn as four boxes.
void Damage::AddJoining(PixelBox box) {
    // Most triangles that mark lie within a box that others marked before them, such as a figure's parts within the box
    // of the figure: that box goes last, as the joining below would leave it, and the next triangle looks there first.
    // No two boxes overlap, so at most one holds it.
    for (auto held = boxes_.rbegin(); held != boxes_.rend(); ++held) {
        if (held->Left <= box.Left && held->Bottom <= box.Bottom && box.Right <= held->Right && box.Top <= held->Top) {
            std::swap(*held, boxes_.back());
            return;
        }
    }
    for (std::size_t i = 0; i < boxes_.size();) {
        if (IsApart(box, boxes_[i])) {
            ++i;
            continue;
        }
        const PixelBox joined = box.Union(boxes_[i]);
        if (box.Overlaps(boxes_[i]) || joined.Area() <= box.Area() + boxes_[i].Area()) {
            // One that holds it already joins no other, as no two of the boxes do; it goes last, as joined.
            if (joined == boxes_[i]) {
                std::swap(boxes_[i], boxes_.back());
                return;
            }
            box = joined;
            boxes_[i] = boxes_.back();
            boxes_.pop_back();
            i = 0;
        } else {
            ++i;
        }
    }
    boxes_.push_back(box);
}

void Damage::MergeDown() {
    while (boxes_.size() > MostBoxes) {
        const Closest closest = ClosestOf(boxes_);
        const PixelBox joined = boxes_[closest.First].Union(boxes_[closest.Second]);
        boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(closest.Second));
        boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(closest.First));
        AddJoining(joined);
    }
}

}  // namespace scorvex::engine
