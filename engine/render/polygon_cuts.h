#pragma once

#include <array>
#include <span>

#include <boost/container/small_vector.hpp>

#include "engine/render/damage.h"
#include "engine/render/draw_list.h"

namespace scorvex::engine {

// Convex polygons cut along lines: of drawn corners, whose colours and texels are carried to each cut, along the
// sides of boxes; and of positions alone along any line.

/// A convex polygon as it is cut along the sides of boxes. Those of the canvases have a few corners, and one is cut at
/// every frame that a burst of rays turns: they are kept out of the heap.
using CutPolygon = boost::container::small_vector<Vertex, 8>;

/// Where the edge from `a` to `b` crosses an upright line at `x == at`, or a level one at `y == at`, with the colours
/// and texels of its ends carried there. Polygons that share the edge go along it in turn, one from each end: the
/// point is worked out from the same end for both, so that they meet there to the bit and no pixel centre falls
/// between them or under both.
Vertex CutOf(const Vertex& a, const Vertex& b, bool level, float at);

/// What lies of a convex polygon on one side of an upright line at `x == at`, or a level one at `y == at`: below it
/// where `below`, above it otherwise; with the colours and texels of the corners carried to where an edge is cut.
CutPolygon SideOf(std::span<const Vertex> polygon, bool level, float at, bool below);

/// A convex polygon of the shapes that turn beneath the end, as it is cut: a few corners, kept out of the heap.
using Outline = boost::container::small_vector<Vec2, 12>;

/// Twice the area of the polygon, positive where it turns counter-clockwise.
float TurnOf(std::span<const Vec2> polygon);

/// What lies of a convex polygon where `a x + b y + c` is at least 0 (`inside`) or below it.
Outline SideOfLine(std::span<const Vec2> polygon, const std::array<float, 3>& line, bool inside);

/// The lines along the edges of a convex polygon, each at least 0 inside it.
boost::container::small_vector<std::array<float, 3>, 12> EdgesOf(std::span<const Vec2> polygon);

/// What two convex polygons share.
Outline Common(std::span<const Vec2> polygon, std::span<const Vec2> other);

/// The least convex polygon that holds all the points, counter-clockwise.
Outline HullOf(Outline points);

/// The least box of whole pixels that holds the polygon, within `size`.
PixelBox PixelsOf(std::span<const Vec2> polygon, Vec2 size);

}  // namespace scorvex::engine
