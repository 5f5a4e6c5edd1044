#include "engine/render/piece_cuts.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/occlusion.h"

namespace scorvex::engine {
namespace {

/// Whether two corners differ in no more than where they lie and what they read there.
bool AlikeButPlaced(const Vertex& a, const Vertex& b) {
    return a.Rgba == b.Rgba && a.Grey == b.Grey && a.Rim == b.Rim && a.RimShift == b.RimShift && a.Reads == b.Reads;
}

/// Whether a point lies on the grid of 1/256 pixel on which the renderer places corners. An edge between two such
/// corners may pass exactly through pixel centres, where the rule for centres on an edge decides which pixels it draws.
bool OnCornerGrid(Vec2 point) {
    const auto on = [](float x) { return x * 256 == std::floor(x * 256); };
    return on(point.X) && on(point.Y);
}

/// Whether every corner of the triangles from `first` to `end` of `corners`, indices of `vertices`, lies within `box`.
bool AllWithin(std::span<const Vertex> vertices, std::span<const std::uint32_t> corners, std::size_t first,
               std::size_t end, const PixelBox& box) {
    return std::ranges::all_of(corners.subspan(first, end - first),
                               [&](std::uint32_t corner) { return Within(vertices[corner].Position, box); });
}

/// Adds the rectangle of `quad`, whose first edge goes along a row where `across` and along a column otherwise, as
/// much of it as lies within `box`: its corners moved to the box, with their texels, and its two triangles. Nothing
/// where it lies outside.
void AddRectangleWithin(const std::array<const Vertex*, 4>& quad, bool across, const PixelBox& box,
                        std::uint32_t cutBase, std::vector<Vertex>& cut, std::vector<std::uint32_t>& indices) {
    const float left = static_cast<float>(box.Left);
    const float right = static_cast<float>(box.Right);
    const float bottom = static_cast<float>(box.Bottom);
    const float top = static_cast<float>(box.Top);
    const Vertex& a = *quad[0];
    const Vertex& c = *quad[2];
    const auto add = [&](const Vertex& vertex) {
        cut.push_back(vertex);
        return cutBase + static_cast<std::uint32_t>(cut.size() - 1);
    };
    const float low = std::max(std::min(a.Position.X, c.Position.X), left);
    const float high = std::min(std::max(a.Position.X, c.Position.X), right);
    const float under = std::max(std::min(a.Position.Y, c.Position.Y), bottom);
    const float over = std::min(std::max(a.Position.Y, c.Position.Y), top);
    if (low < high && under < over) {
        std::array<std::uint32_t, 4> moved{};
        for (std::size_t k = 0; k < 4; ++k) {
            const Vertex& corner = *quad[k];
            // The corners beside it along the rows and along the columns.
            const Vertex& row = *quad[across ? k ^ 1 : 3 - k];
            const Vertex& column = *quad[across ? 3 - k : k ^ 1];
            Vertex placed = corner;
            placed.Position = {std::clamp(corner.Position.X, left, right), std::clamp(corner.Position.Y, bottom, top)};
            if (placed.Position.X != corner.Position.X) {
                placed.Uv += (row.Uv - corner.Uv) * (placed.Position.X - corner.Position.X) /
                             (row.Position.X - corner.Position.X);
            }
            if (placed.Position.Y != corner.Position.Y) {
                placed.Uv += (column.Uv - corner.Uv) * (placed.Position.Y - corner.Position.Y) /
                             (column.Position.Y - corner.Position.Y);
            }
            moved[k] = add(placed);
        }
        for (const std::size_t k : {0, 1, 2, 0, 2, 3}) indices.push_back(moved[k]);
    }
}

/// A corner of a polygon as it is cut: where it lies and what it reads there. Its fields are left unset until written,
/// as the polygons of every cut are held in arrays larger than most of them need.
struct CutCorner {
    float X;
    float Y;
    float U;
    float V;

    Vec2 Position() const { return {X, Y}; }
};

/// Whether a cut corner of an edge between corners on the renderer's grid lies off the edge or off the grid: the
/// renderer would then take the pixel centres on the edge, or a hair beside it, otherwise than for the whole.
bool MovesOffTheEdge(Vec2 in, Vec2 out, Vec2 corner) {
    if (!OnCornerGrid(in) || !OnCornerGrid(out)) return false;
    // Exact in doubles for the differences of such floats.
    const auto across = [](Vec2 a, Vec2 b, Vec2 c) {
        return (double{b.X} - a.X) * (double{c.Y} - a.Y) - (double{b.Y} - a.Y) * (double{c.X} - a.X);
    };
    return !OnCornerGrid(corner) || across(in, out, corner) != 0;
}

/// What of the convex polygon of `count` corners lies on the side of the line where the coordinate `Axis` (0 for x)
/// is `edge` that it keeps, above it where `KeepsAbove`, into `next`: answers how many corners that has. Each new
/// corner is found from the corner inside towards the one outside, so that an edge that two polygons share is cut at
/// the same point in both; `moved` turns true where one lies where the renderer would draw the edge otherwise.
template <int Axis, bool KeepsAbove>
std::size_t CutBySide(const CutCorner* polygon, std::size_t count, float edge, CutCorner* next, bool& moved) {
    const auto along = [](const CutCorner& corner) { return Axis == 0 ? corner.X : corner.Y; };
    const auto keeps = [&](const CutCorner& corner) {
        return KeepsAbove ? along(corner) >= edge : along(corner) <= edge;
    };
    // Multiplied before it is divided, a corner where an edge between whole or half pixels crosses the box at a whole
    // or half pixel lies exactly there, as the corners of a cut plate's slanted edges do.
    const auto crossing = [&](const CutCorner& in, const CutCorner& out) {
        const float run = edge - along(in);
        const float span = along(out) - along(in);
        CutCorner corner{in.X + (out.X - in.X) * run / span, in.Y + (out.Y - in.Y) * run / span,
                         in.U + (out.U - in.U) * run / span, in.V + (out.V - in.V) * run / span};
        (Axis == 0 ? corner.X : corner.Y) = edge;
        moved = moved || MovesOffTheEdge(in.Position(), out.Position(), corner.Position());
        return corner;
    };
    std::size_t kept = 0;
    const CutCorner* previous = &polygon[count - 1];
    bool keptPrevious = keeps(*previous);
    for (std::size_t k = 0; k < count; ++k) {
        const CutCorner& now = polygon[k];
        const bool keptNow = keeps(now);
        if (keptNow) {
            if (!keptPrevious) next[kept++] = crossing(now, *previous);
            next[kept++] = now;
        } else if (keptPrevious) {
            next[kept++] = crossing(*previous, now);
        }
        previous = &now;
        keptPrevious = keptNow;
    }
    return kept;
}

/// The most corners of a polygon that is cut to a box in one piece; one of more is cut triangle by triangle.
constexpr std::size_t MostCutCorners = 12;

/// Adds what of the convex polygon of `corners` lies within `box`, as a polygon cut by each side of the box in turn
/// whose corners go to `cut`, counted from `cutBase` on; answers false, having added nothing, where it cannot be cut
/// exactly. Its corners must show alike all that they do not interpolate.
bool AddCutWithin(std::span<const Vertex* const> corners, const PixelBox& box, std::uint32_t cutBase,
                  std::vector<Vertex>& cut, std::vector<std::uint32_t>& indices) {
    const float left = static_cast<float>(box.Left);
    const float right = static_cast<float>(box.Right);
    const float bottom = static_cast<float>(box.Bottom);
    const float top = static_cast<float>(box.Top);
    // What the renderer makes of a corner that is no finite number is its own affair.
    for (const Vertex* corner : corners) {
        if (corner->Rgba != corners.front()->Rgba) return false;
        if (!std::isfinite(corner->Position.X) || !std::isfinite(corner->Position.Y)) return false;
    }
    // What a corner shows alike at all of the polygon's is taken from the one whose flat values the renderer uses, the
    // last. Each side adds a corner at most. The polygon cut so far and the one that a side cuts from it trade places.
    std::array<std::array<CutCorner, MostCutCorners + 4>, 2> polygons;
    CutCorner* polygon = polygons[0].data();
    CutCorner* next = polygons[1].data();
    std::size_t count = corners.size();
    Rect bounds{corners.front()->Position, corners.front()->Position};
    for (std::size_t k = 0; k < count; ++k) {
        const Vertex& corner = *corners[k];
        polygon[k] = {corner.Position.X, corner.Position.Y, corner.Uv.X, corner.Uv.Y};
        bounds = {{std::min(bounds.Min.X, corner.Position.X), std::min(bounds.Min.Y, corner.Position.Y)},
                  {std::max(bounds.Max.X, corner.Position.X), std::max(bounds.Max.Y, corner.Position.Y)}};
    }
    bool moved = false;
    // A side that the bounds lie within keeps the polygon as it is.
    const auto side = [&](auto cutBySide, bool within, float edge) {
        if (count < 3 || within) return;
        count = cutBySide(polygon, count, edge, next, moved);
        std::swap(polygon, next);
    };
    side(CutBySide<0, true>, bounds.Min.X >= left, left);
    side(CutBySide<0, false>, bounds.Max.X <= right, right);
    side(CutBySide<1, true>, bounds.Min.Y >= bottom, bottom);
    side(CutBySide<1, false>, bounds.Max.Y <= top, top);
    if (moved) return false;
    if (count < 3) return true;
    const auto first = static_cast<std::uint32_t>(cut.size());
    cut.resize(cut.size() + count, *corners.back());
    for (std::size_t k = 0; k < count; ++k) {
        cut[first + k].Position = polygon[k].Position();
        cut[first + k].Uv = {polygon[k].U, polygon[k].V};
    }
    for (std::uint32_t k = 1; k + 1 < count; ++k) {
        indices.push_back(cutBase + first);
        indices.push_back(cutBase + first + k);
        indices.push_back(cutBase + first + k + 1);
    }
    return true;
}

/// How far, in texels, the corners of a polygon may lie off the plane of its first triangle's texels for its triangles
/// to be taken as one, cut to a box in one piece: each pixel then reads what it read, but for rounding.
constexpr double FlatTexels = 1.0 / 256;

/// Whether the corners of the polygon whose triangles are `corners`, indices of `vertices`, show the texels of a
/// texture of `texels` on one plane, as those of a flat picture do, and alike all that they do not interpolate.
bool IsFlatPolygon(std::span<const Vertex> vertices, std::span<const std::uint32_t> corners, Vec2 texels) {
    const Vertex& a = vertices[corners[0]];
    const Vertex& b = vertices[corners[1]];
    const Vertex& c = vertices[corners[2]];
    // The texels at a point as a + s (b - a) + t (c - a), in doubles.
    const double ux = double{b.Position.X} - a.Position.X;
    const double uy = double{b.Position.Y} - a.Position.Y;
    const double vx = double{c.Position.X} - a.Position.X;
    const double vy = double{c.Position.Y} - a.Position.Y;
    const double turn = ux * vy - uy * vx;
    if (!(std::abs(turn) > 0)) return false;
    double most = 0;
    // The corners after the first triangle's are the last of each triangle after it.
    for (std::size_t at = 5; at < corners.size(); at += 3) {
        const Vertex& d = vertices[corners[at]];
        if (!AlikeButPlaced(a, d) || d.Rgba != a.Rgba) return false;
        const double dx = double{d.Position.X} - a.Position.X;
        const double dy = double{d.Position.Y} - a.Position.Y;
        const double s = (dx * vy - dy * vx) / turn;
        const double t = (ux * dy - uy * dx) / turn;
        const double x = a.Uv.X + s * (double{b.Uv.X} - a.Uv.X) + t * (double{c.Uv.X} - a.Uv.X);
        const double y = a.Uv.Y + s * (double{b.Uv.Y} - a.Uv.Y) + t * (double{c.Uv.Y} - a.Uv.Y);
        most = std::max({most, std::abs(x - d.Uv.X) * texels.X, std::abs(y - d.Uv.Y) * texels.Y});
    }
    return AlikeButPlaced(a, b) && AlikeButPlaced(a, c) && most <= FlatTexels;
}

}  // namespace

bool CutTo(std::span<const Vertex> vertices, std::span<const std::uint32_t> corners, std::uint32_t base,
           const PixelBox& box, Vec2 texels, std::uint32_t cutBase, std::vector<Vertex>& cut,
           std::vector<std::uint32_t>& indices) {
    // The end of the last polygon looked at: the triangles before it that are left are cut one by one.
    std::size_t alone = 0;
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
        const Vertex& a = vertices[corners[i]];
        const Vertex& b = vertices[corners[i + 1]];
        const Vertex& c = vertices[corners[i + 2]];
        const bool inside = Within(a.Position, box) && Within(b.Position, box) && Within(c.Position, box);
        // A rectangle laid as two triangles from its first corner stays one, with its corners moved to the box: the
        // renderer fills a rectangle faster than triangles of the same pixels.
        if (i + 5 < corners.size() && corners[i + 3] == corners[i] && corners[i + 4] == corners[i + 2]) {
            const Vertex& d = vertices[corners[i + 5]];
            const std::array<const Vertex*, 4> quad{&a, &b, &c, &d};
            const bool across = a.Position.Y == b.Position.Y && b.Position.X == c.Position.X &&
                                c.Position.Y == d.Position.Y && d.Position.X == a.Position.X;
            const bool upwards = a.Position.X == b.Position.X && b.Position.Y == c.Position.Y &&
                                 c.Position.X == d.Position.X && d.Position.Y == a.Position.Y;
            if ((across || upwards) && a.Uv + c.Uv == b.Uv + d.Uv && AlikeButPlaced(a, b) && AlikeButPlaced(a, c) &&
                AlikeButPlaced(a, d) && std::isfinite(a.Position.X) && std::isfinite(a.Position.Y) &&
                std::isfinite(c.Position.X) && std::isfinite(c.Position.Y)) {
                if (inside && Within(d.Position, box)) {
                    for (std::size_t k = i; k < i + 6; ++k) indices.push_back(base + corners[k]);
                    i += 3;
                    continue;
                }
                AddRectangleWithin(quad, across, box, cutBase, cut, indices);
                i += 3;
                continue;
            }
        }
        // A polygon whose triangles show their texels on one plane is cut in one piece, into fewer triangles than its
        // triangles cut one by one, each of which the renderer sets up on its own.
        if (i >= alone) {
            alone = PolygonEnd(corners, i, corners.size());
            if (alone > i + 3 && (alone - i) / 3 + 2 <= MostCutCorners &&
                !AllWithin(vertices, corners, i, alone, box) &&
                IsFlatPolygon(vertices, corners.subspan(i, alone - i), texels)) {
                std::array<const Vertex*, MostCutCorners> polygon{&a, &b};
                std::size_t count = 2;
                for (std::size_t k = i + 2; k < alone; k += 3) polygon[count++] = &vertices[corners[k]];
                if (AddCutWithin(std::span(polygon.data(), count), box, cutBase, cut, indices)) {
                    i = alone - 3;
                    continue;
                }
            }
        }
        if (inside) {
            for (std::size_t k = i; k < i + 3; ++k) indices.push_back(base + corners[k]);
            continue;
        }
        const std::array<const Vertex*, 3> triangle{&a, &b, &c};
        if (!AddCutWithin(triangle, box, cutBase, cut, indices)) return false;
    }
    return true;
}

}  // namespace scorvex::engine
