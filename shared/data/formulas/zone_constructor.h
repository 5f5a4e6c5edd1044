#pragma once

#include <cstdint>

#include "base/hash_set.h"
#include "shared/data/model/point.h"

namespace scorvex {

/// The cells of a zone, in the order in which its shape first drew them. Rules index into that order.
using Zone = HashSet<Point>;

/// A shape with its sizes, ready to be laid on the map. Default-constructed it tests false and has no cells.
class ZoneGenerator {
public:
    ZoneGenerator() = default;

    explicit operator bool() const { return draw_ != nullptr; }

    /// A new set of cells around `center`. A direction of 0 points along +Y, and one of pi/2 along +X.
    Zone operator()(Point center, float directionInRadians) const;
    /// Whether the cells around `center` hold `cell`. A disc answers without drawing its cells.
    bool Contains(Point center, float directionInRadians, Point cell) const;

    /// The same shape with the same sizes, which draws the same cells.
    bool operator==(const ZoneGenerator&) const = default;

private:
    friend class ZoneConstructor;

    struct Sizes {
        std::int32_t From = 0;
        std::int32_t To = 0;
        float Angle = 0;

        bool operator==(const Sizes&) const = default;
    };
    using Draw = Zone (*)(Point center, float direction, Sizes sizes);
    using Test = bool (*)(Point center, Sizes sizes, Point cell);

    ZoneGenerator(Draw draw, Sizes sizes, Test test = nullptr) : draw_(draw), test_(test), sizes_(sizes) {}

    Draw draw_ = nullptr;
    Test test_ = nullptr;
    Sizes sizes_;
};

/// The shapes that zone formulas choose from, under the name `shape`. Sizes come from downloaded data, so one beyond
/// the limits below is an `ArgumentOutOfRangeException`.
class ZoneConstructor {
public:
    static constexpr std::int32_t MaxDistance = 1000;
    static constexpr float MaxAngle = 100;

    static const ZoneConstructor Default;

    /// The 25 by 25 cells of the largest map, column by column.
    static const Zone& GlobalPoints();

    /// The disc of `maxRadius` without the whole disc of `minRadius`. A disc of radius 1 is the 3 by 3 block.
    ZoneGenerator Circle(std::int32_t minRadius, std::int32_t maxRadius) const;
    static Zone Circle(Point center, float directionInRadians, std::int32_t minRadius, std::int32_t maxRadius);
    /// The square rings from `minRadius` to `maxRadius`, both included.
    ZoneGenerator Square(std::int32_t minRadius, std::int32_t maxRadius) const;
    /// The cells along both axes.
    ZoneGenerator Cross(std::int32_t minRadius, std::int32_t maxRadius) const;
    /// The cells along both axes and both diagonals.
    ZoneGenerator Star(std::int32_t minRadius, std::int32_t maxRadius) const;
    ZoneGenerator Dot() const;
    /// `GlobalPoints`, wherever the centre is.
    ZoneGenerator Global() const;

    // These follow the direction.
    ZoneGenerator Line(std::int32_t minRadius, std::int32_t maxRadius) const;
    ZoneGenerator PerpendicularLine(std::int32_t leftDistance, std::int32_t rightDistance) const;
    ZoneGenerator TripleLine(std::int32_t minRadius, std::int32_t maxRadius) const;
    ZoneGenerator Cone(std::int32_t minRadius, std::int32_t maxRadius, float angleInRadians) const;

private:
    using Sizes = ZoneGenerator::Sizes;

    static Sizes Radii(std::int32_t minRadius, std::int32_t maxRadius);
};

inline constexpr ZoneConstructor ZoneConstructor::Default{};

}  // namespace scorvex
