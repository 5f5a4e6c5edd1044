/*
 * Plain value types for layout: a rectangle by its corners, with y upwards, and the widths along
 * its edges. Corners are not put in order, so a rectangle may be inverted; IsEmpty recognises
 * that, and Overlaps relies on it.
 */
#pragma once

#include <algorithm>

#include "engine/math/vector.h"

namespace scorvex::engine {

/// An upright rectangle, given by its lower left and upper right corners.
struct Rect {
    Vec2 Min;
    Vec2 Max;

    constexpr float Width() const { return Max.X - Min.X; }
    constexpr float Height() const { return Max.Y - Min.Y; }
    constexpr Vec2 Size() const { return Max - Min; }
    constexpr Vec2 Center() const { return (Min + Max) * 0.5f; }
    // Negated as a whole, so that a NaN corner counts as empty too.
    constexpr bool IsEmpty() const { return !(Max.X > Min.X && Max.Y > Min.Y); }
    // The right and upper edges are outside, so a point between two adjoining rectangles belongs
    // to one.
    constexpr bool Contains(Vec2 point) const {
        return point.X >= Min.X && point.X < Max.X && point.Y >= Min.Y && point.Y < Max.Y;
    }
    // Spans 0..4 and 6..9 give 6..4, an empty result of width -2.
    constexpr Rect Intersection(const Rect& other) const {
        return {{std::max(Min.X, other.Min.X), std::max(Min.Y, other.Min.Y)},
                {std::min(Max.X, other.Max.X), std::min(Max.Y, other.Max.Y)}};
    }
    constexpr bool Overlaps(const Rect& other) const { return !Intersection(other).IsEmpty(); }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

/// Widths along the four edges of a rectangle: padding, margins, slice borders.
struct Insets {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;

    constexpr float Horizontal() const { return Left + Right; }
    constexpr float Vertical() const { return Top + Bottom; }

    friend constexpr bool operator==(const Insets&, const Insets&) = default;
};

}  // namespace scorvex::engine
