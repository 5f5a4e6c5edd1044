/*
 * Converts between cells, ortho vectors and positions in the map's local space. Scaling by the
 * negated tile size leads to a unit position and rounding the quotient leads back; the mirror is
 * applied last on the way out and first on the way in. Initialize sets the spacing and mirror that
 * the conversions read, so positions computed earlier do not follow a later change.
 */
#include "client/battle/grid/tile_math.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/numerics.h"

namespace scorvex {

using engine::Vec3;

void TileMath::Initialize(float tileSize, int mapWidth, int mapHeight, bool isInverseWorld) {
    tileSize_ = tileSize;
    isInverseWorld_ = isInverseWorld;
    if (!isInverseWorld) return;
    widthUnitSize_ = -(static_cast<float>(mapWidth - 1) * tileSize);
    heightUnitSize_ = -(static_cast<float>(mapHeight - 1) * tileSize);
}

void TileMath::PrepareCoords(Vec3 mouseUnitCoords) {
    ortho_ = UnitToOrtho(mouseUnitCoords);
    unit_ = OrthoToUnit(ortho_);
}

// Its own inverse, since w - (w - x) = x; that is why OrthoToUnit and Cells can both use it.
Vec3 TileMath::InverseUnitPosition(Vec3 v) const { return {widthUnitSize_ - v.X, v.Y, heightUnitSize_ - v.Z}; }

Vec3 TileMath::OrthoToUnit(Vec3 ortho) const {
    const Vec3 v{-tileSize_ * ortho.X, 0, -tileSize_ * ortho.Z};
    return isInverseWorld_ ? InverseUnitPosition(v) : v;
}

Vec3 TileMath::OrthoToUnit(int x, int y) const {
    return OrthoToUnit(Vec3{static_cast<float>(x), 0, static_cast<float>(y)});
}

Vec3 TileMath::PointToUnit(Point point) const { return OrthoToUnit(PointToVector3(point)); }

std::pair<int, int> TileMath::Cells(Vec3 unit) const {
    if (isInverseWorld_) unit = InverseUnitPosition(unit);
    return {RoundToInt(unit.X / tileSize_), RoundToInt(unit.Z / tileSize_)};
}

Vec3 TileMath::UnitToOrtho(Vec3 unit) const {
    const auto [a, b] = Cells(unit);
    // Negated as integers: a float -0 would be a key of its own beside 0.
    return {static_cast<float>(-a), 0, static_cast<float>(-b)};
}

// Swaps the axes back: unmirrored at spacing 0.98, unit (-1.96, 0, -2.94) gives a = -2 and b = -3,
// so the point (3, 2).
Point TileMath::UnitToPoint(Vec3 unit) const {
    const auto [a, b] = Cells(unit);
    return {-b, -a};
}

Vec3 TileMath::PointToVector3(Point point) { return {static_cast<float>(point.Y), 0, static_cast<float>(point.X)}; }

Vec3 TileMath::SnapToTile(Vec3 unit) const { return OrthoToUnit(UnitToOrtho(unit)); }

float TileMath::SnapNumber(float value, float snapValue) { return RoundHalfToEven(value / snapValue) * snapValue; }

Vec3 TileMath::GetDirection(Vec3 from, Vec3 to) const {
    // Unit axes run against ortho axes, so an unmirrored step from z 0 to z 1 points to (0, 0,
    // -1); the mirror turns it round again.
    const Vec3 d = isInverseWorld_ ? to - from : from - to;
    return d.Length() < 0.00001f ? Vec3{} : d.Normalized();
}

float TileMath::SignedAngle(Vec3 a, Vec3 b) {
    const float lengths = a.Length() * b.Length();
    if (lengths < 1e-15f) return 0;
    // Rounding can push the quotient just past 1, where acos would give NaN.
    const float cosine = std::clamp(Dot(a, b) / lengths, -1.f, 1.f);
    const float degrees = std::acos(cosine) * 180 / std::numbers::pi_v<float>;
    const float crossY = a.Z * b.X - a.X * b.Z;
    return crossY > 0 ? -degrees : degrees;
}

float TileMath::GetSideAngle(Vec3 startOrthoPos, Vec3 endOrthoPos, Vec3 forward) const {
    if (startOrthoPos == endOrthoPos) return 0;
    return SignedAngle(GetDirection(startOrthoPos, endOrthoPos), forward);
}

}  // namespace scorvex
