/*
 * Works out which grid cells a zone covers. A ZoneConstructor method checks its sizes and returns
 * a ZoneGenerator that holds them with a drawing function; the centre and direction come later,
 * when the generator is called or asked about a cell. Round shapes come from cached discs, square
 * ones from rings, crosses and stars from rays, and the aimed shapes from Bresenham lines between
 * rounded end points. The caches belong to one thread each, so they need no lock. Rounding and
 * float steps are part of the result, because the server has to arrive at the same cells.
 */
#include "shared/data/formulas/zone_constructor.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include <fmt/format.h>

#include "base/failures.h"

namespace scorvex {
namespace {

// The server draws the same cells, so these stay as they are although the first is not quite pi/2.
constexpr float QuarterTurn = 1.5708f;
constexpr float ConeStep = 0.0472665f;
// Sine and cosine of a float angle rarely hit 0 exactly: the cosine of QuarterTurn is about
// -0.000004. Anything this close counts as lying on an axis.
constexpr float AxisTolerance = 0.001f;

constexpr std::int32_t GlobalSide = 25;

// The four axes, then the four diagonals.
constexpr Point Rays[] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}, {1, -1}, {-1, -1}, {1, 1}, {-1, 1}};

void RequireWithin(double value, double limit, const char* name) {
    // Written as a negated `<=` so that NaN, for which every comparison is false, is rejected too.
    if (!(std::abs(value) <= limit)) {
        throw ArgumentOutOfRangeException(name, fmt::format("A zone needs a value from -{0} to {0}.", limit));
    }
}

/// Keeps the end points of a line within 32 bits, and a cone's direction small enough for its step to move it.
void RequireAimable(Point center, float direction) {
    RequireWithin(center.X, 1e9, "center");
    RequireWithin(center.Y, 1e9, "center");
    RequireWithin(direction, 1e4, "directionInRadians");
}

// Rounds to the nearest integer; an exact half goes to the even neighbour under the default
// rounding mode, so 2.5 gives 2 and 3.5 gives 4, while 2.7 gives 3 and -2.7 gives -3.
std::int32_t Round(double value) {
    if (std::abs(value - std::trunc(value)) == 0.5) {
        return static_cast<std::int32_t>(std::nearbyint(value));
    }
    return static_cast<std::int32_t>(value >= 0 ? std::floor(value + 0.5) : std::ceil(value - 0.5));
}

Point Offset(Point origin, double x, double y) { return {Round(x + origin.X), Round(y + origin.Y)}; }

// Direction 0 points along +Y and a quarter turn along +X, hence sine for x and cosine for y. A
// negative distance lands behind the centre.
Point PointAt(Point center, double direction, std::int32_t distance) {
    return Offset(center, std::sin(direction) * distance, std::cos(direction) * distance);
}

// Adds every cell of the line, both ends included; equal ends give one cell. From (0, 0) to (3, 1)
// the error starts at 2 and the cells are (0, 0), (1, 0), (2, 1), (3, 1).
void BresenhamLine(Point from, Point to, Zone& cells) {
    const Point step{to.X > from.X ? 1 : -1, to.Y > from.Y ? 1 : -1};
    const int dx = std::abs(to.X - from.X);
    const int dy = std::abs(to.Y - from.Y);
    int error = dx - dy;
    for (cells.Add(from); from != to; cells.Add(from)) {
        // Both tests use the value from before either step, which is what lets one pass move in x
        // and y at once.
        const int doubled = 2 * error;
        if (doubled >= -dy) {
            error -= dy;
            from.X += step.X;
        }
        if (doubled <= dx) {
            error += dx;
            from.Y += step.Y;
        }
    }
}

// Adds whole rings, the one at minRadius included: 1 to 2 gives 8 + 16 = 24 cells. A negative
// minimum starts at the centre, and a minimum above the maximum gives nothing.
Zone SquareRings(Point center, std::int32_t minRadius, std::int32_t maxRadius) {
    Zone cells;
    for (std::int32_t radius = std::max(minRadius, 0); radius <= maxRadius; ++radius) {
        for (std::int32_t x = -radius; x <= radius; ++x) {
            cells.Add(center + Point{x, -radius});
            cells.Add(center + Point{x, radius});
        }
        for (std::int32_t y = -radius; y <= radius; ++y) {
            cells.Add(center + Point{-radius, y});
            cells.Add(center + Point{radius, y});
        }
    }
    return cells;
}

/// The cells of a disc around (0, 0), in the order in which the midpoint walk first reaches them.
std::vector<Point> DiscOffsets(std::int32_t radius) {
    // The walk below would make radius 1 a plus of 5 cells; this makes it the full block of 9. A
    // negative radius gives an empty list.
    if (radius <= 1) {
        return SquareRings({}, 0, radius).ToVector();
    }
    // Most cells come up more than once; a mask of the square around the disc lets only the first of each through.
    const std::int32_t side = 2 * radius + 1;
    std::vector<std::uint8_t> taken(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
    std::vector<Point> cells;
    // Columns up to 45 degrees are enough, since each offset is also mirrored across the axes and
    // the diagonal. For radius 2 the diagonal is 1 and both extents are 2, which gives the 5 by 5
    // block without its corners, 21 cells.
    const auto diagonal = static_cast<std::int32_t>(radius * 0.7071067811865476);
    for (std::int32_t i = 0; i <= diagonal; ++i) {
        const std::int32_t extent = Round(std::sqrt(static_cast<double>(radius * radius - i * i)));
        for (std::int32_t j = -extent; j <= extent; ++j) {
            for (const Point offset : {Point{i, j}, Point{-i, j}, Point{j, i}, Point{j, -i}}) {
                auto& mark = taken[static_cast<std::size_t>((offset.Y + radius) * side + offset.X + radius)];
                if (mark == 0) {
                    mark = 1;
                    cells.push_back(offset);
                }
            }
        }
    }
    return cells;
}

/// Weapons reach along discs of a few radii, which the rules draw in almost every decision: each thread keeps the
/// small ones that it has drawn.
constexpr std::int32_t KeptRadii = 64;

Zone MidpointCircle(Point center, std::int32_t radius) {
    thread_local std::vector<std::vector<Point>> kept(KeptRadii);
    std::vector<Point> drawn;
    const std::vector<Point>* offsets = &drawn;
    if (radius >= 0 && radius < KeptRadii) {
        auto& disc = kept[static_cast<std::size_t>(radius)];
        // Empty can mean "not drawn yet" because a disc of radius 0 or more has at least its
        // centre.
        if (disc.empty()) disc = DiscOffsets(radius);
        offsets = &disc;
    } else {
        drawn = DiscOffsets(radius);
    }
    Zone cells;
    cells.reserve(offsets->size());
    for (const Point offset : *offsets) cells.Add(center + offset);
    return cells;
}

/// Whether `offset` is among `DiscOffsets(radius)`.
bool IsInDisc(std::int64_t x, std::int64_t y, std::int32_t radius) {
    // Must come before the narrowing to 32 bits and the index into the mask. It also answers false
    // for any negative radius.
    if (std::abs(x) > radius || std::abs(y) > radius) return false;
    const Point offset{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
    if (radius >= KeptRadii) return std::ranges::count(DiscOffsets(radius), offset) > 0;

    thread_local std::vector<std::vector<std::uint8_t>> kept(KeptRadii);
    const std::int32_t side = 2 * radius + 1;
    auto& mask = kept[static_cast<std::size_t>(radius)];
    if (mask.empty()) {
        mask.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
        for (const Point cell : DiscOffsets(radius)) {
            mask[static_cast<std::size_t>((cell.Y + radius) * side + cell.X + radius)] = 1;
        }
    }
    return mask[static_cast<std::size_t>((offset.Y + radius) * side + offset.X + radius)] != 0;
}

// Each ray in either set has its opposite there too, so a negative distance reaches the same cells
// as the positive one. Distances 1 to 2 give a cross 8 cells and a star 16.
Zone AlongRays(Point center, std::span<const Point> rays, std::int32_t minRadius, std::int32_t maxRadius) {
    Zone cells;
    for (std::int32_t distance = minRadius; distance <= maxRadius; ++distance) {
        for (const Point ray : rays) {
            cells.Add(center + ray * distance);
        }
    }
    return cells;
}

Zone LineBetween(Point from, Point to) {
    Zone cells;
    BresenhamLine(from, to, cells);
    return cells;
}

Zone ThreeLines(Point start, Point end, double direction) {
    Zone cells = LineBetween(start, end);
    const auto addShifted = [&](double x, double y) { BresenhamLine(Offset(start, x, y), Offset(end, x, y), cells); };
    const double sine = std::sin(direction);
    const double cosine = std::cos(direction);
    // Along an axis the extra lines lie one cell to either side: direction 0 shifts x by 1 and -1.
    // Otherwise one line shifts in x and one in y, and a shift below a half, such as 0.3, rounds
    // away and repeats the middle line.
    if (std::abs(sine) < AxisTolerance || std::abs(cosine) < AxisTolerance) {
        addShifted(cosine, sine);
        addShifted(-cosine, -sine);
    } else {
        addShifted(-sine, 0);
        addShifted(0, -cosine);
    }
    return cells;
}

}  // namespace

Zone ZoneGenerator::operator()(Point center, float directionInRadians) const {
    return draw_ ? draw_(center, directionInRadians, sizes_) : Zone();
}

bool ZoneGenerator::Contains(Point center, float directionInRadians, Point cell) const {
    // A test answers without drawing the zone, so it has to agree with the draw function cell for
    // cell. Without one the whole zone is drawn and searched.
    if (test_) return test_(center, sizes_, cell);
    return draw_ && draw_(center, directionInRadians, sizes_).Contains(cell);
}

const Zone& ZoneConstructor::GlobalPoints() {
    static const Zone points = [] {
        Zone cells;
        for (std::int32_t x = 0; x < GlobalSide; ++x) {
            for (std::int32_t y = 0; y < GlobalSide; ++y) {
                cells.Add({x, y});
            }
        }
        return cells;
    }();
    return points;
}

// Checks each radius against the limit but not their order; what a minimum above the maximum means
// is left to the shape.
ZoneConstructor::Sizes ZoneConstructor::Radii(std::int32_t minRadius, std::int32_t maxRadius) {
    RequireWithin(minRadius, MaxDistance, "minRadius");
    RequireWithin(maxRadius, MaxDistance, "maxRadius");
    return {minRadius, maxRadius};
}

Zone ZoneConstructor::Circle(Point center, float, std::int32_t minRadius, std::int32_t maxRadius) {
    const Sizes radii = Radii(minRadius, maxRadius);
    if (radii.To < 1) {
        return {};
    }
    Zone cells = MidpointCircle(center, radii.To);
    // The inner disc is removed whole, its rim included: 1 to 2 leaves 21 - 9 = 12 cells, and
    // equal radii leave none. A minimum below 1 keeps the centre.
    if (radii.From >= 1) {
        cells.ExceptWith(MidpointCircle(center, radii.From));
    }
    return cells;
}

ZoneGenerator ZoneConstructor::Circle(std::int32_t minRadius, std::int32_t maxRadius) const {
    const auto draw = [](Point center, float, Sizes radii) { return Circle(center, 0, radii.From, radii.To); };
    const auto test = [](Point center, Sizes radii, Point cell) {
        // Subtracts in 64 bits because two 32-bit coordinates can lie further apart than 32 bits
        // hold.
        const std::int64_t x = std::int64_t{cell.X} - center.X;
        const std::int64_t y = std::int64_t{cell.Y} - center.Y;
        return radii.To >= 1 && IsInDisc(x, y, radii.To) && (radii.From < 1 || !IsInDisc(x, y, radii.From));
    };
    return {draw, Radii(minRadius, maxRadius), test};
}

ZoneGenerator ZoneConstructor::Square(std::int32_t minRadius, std::int32_t maxRadius) const {
    const auto draw = [](Point center, float, Sizes radii) { return SquareRings(center, radii.From, radii.To); };
    return {draw, Radii(minRadius, maxRadius)};
}

ZoneGenerator ZoneConstructor::Cross(std::int32_t minRadius, std::int32_t maxRadius) const {
    const auto draw = [](Point center, float, Sizes radii) {
        return AlongRays(center, std::span(Rays).first(4), radii.From, radii.To);
    };
    return {draw, Radii(minRadius, maxRadius)};
}

ZoneGenerator ZoneConstructor::Star(std::int32_t minRadius, std::int32_t maxRadius) const {
    const auto draw = [](Point center, float, Sizes radii) { return AlongRays(center, Rays, radii.From, radii.To); };
    return {draw, Radii(minRadius, maxRadius)};
}

ZoneGenerator ZoneConstructor::Dot() const {
    return {[](Point center, float, Sizes) { return Zone{center}; }, {}};
}

ZoneGenerator ZoneConstructor::Global() const {
    // Ignores centre and direction. The lambda returns by value, so each drawing is a copy of the
    // 625 shared cells.
    return {[](Point, float, Sizes) { return GlobalPoints(); }, {}};
}

ZoneGenerator ZoneConstructor::Line(std::int32_t minRadius, std::int32_t maxRadius) const {
    const auto draw = [](Point center, float direction, Sizes radii) {
        RequireAimable(center, direction);
        // Swapped radii still draw a line, only from the far end, unlike the rings and rays, which
        // come out empty.
        return LineBetween(PointAt(center, direction, radii.From), PointAt(center, direction, radii.To));
    };
    return {draw, Radii(minRadius, maxRadius)};
}

ZoneGenerator ZoneConstructor::PerpendicularLine(std::int32_t leftDistance, std::int32_t rightDistance) const {
    // Checked here and not through Radii so that the exception names the right parameter. With
    // centre (10, 10), direction 0 and distances 2 and 3 the line runs from (12, 10) to (7, 10).
    RequireWithin(leftDistance, MaxDistance, "leftDistance");
    RequireWithin(rightDistance, MaxDistance, "rightDistance");
    const auto draw = [](Point center, float direction, Sizes distances) {
        RequireAimable(center, direction);
        return LineBetween(PointAt(center, direction + QuarterTurn, distances.From),
                           PointAt(center, direction - QuarterTurn, distances.To));
    };
    return {draw, {leftDistance, rightDistance}};
}

ZoneGenerator ZoneConstructor::TripleLine(std::int32_t minRadius, std::int32_t maxRadius) const {
    const auto draw = [](Point center, float direction, Sizes radii) {
        RequireAimable(center, direction);
        return ThreeLines(PointAt(center, direction, radii.From), PointAt(center, direction, radii.To), direction);
    };
    return {draw, Radii(minRadius, maxRadius)};
}

ZoneGenerator ZoneConstructor::Cone(std::int32_t minRadius, std::int32_t maxRadius, float angleInRadians) const {
    const auto draw = [](Point center, float direction, Sizes sizes) {
        RequireAimable(center, direction);
        const float half = sizes.Angle * 0.5f;
        const float last = half + direction;
        Zone cells;
        // The far edge is exclusive: an angle of 0.5 gives 11 rays, and an angle of 0 or less
        // gives no cells. The ray is summed up in float, and a wider type could change the cells.
        for (float ray = direction - half; ray < last; ray += ConeStep) {
            BresenhamLine(PointAt(center, ray, sizes.From), PointAt(center, ray, sizes.To), cells);
        }
        return cells;
    };
    Sizes sizes = Radii(minRadius, maxRadius);
    RequireWithin(angleInRadians, MaxAngle, "angleInRadians");
    sizes.Angle = angleInRadians;
    return {draw, sizes};
}

}  // namespace scorvex
