#pragma once

#include <cmath>
#include <utility>

#include "engine/math/vector.h"
#include "shared/data/model/point.h"

namespace scorvex {

/// The conversions between grid cells, positions in the battle map's local space and facing angles, and the cell under
/// the pointer. An ortho vector is a cell as (x = its Y, 0, z = its X); a unit position lies -tileSize times that away
/// from the map's origin, mirrored to the far corner when the local player sees the map from the other side.
///
/// One battle view owns one; it starts unmirrored with the battle's spacing.
class TileMath {
public:
    static constexpr float BattleTileSize = 0.98f;
    static constexpr engine::Vec3 Forward{0, 0, 1};

    /// The map is `mapWidth` cells along the cells' X (the map's z) and `mapHeight` along their Y (the map's x), as the
    /// tactical world counts them. Only a mirrored world changes the mirror offsets; a normal one keeps the last.
    void Initialize(float tileSize, int mapWidth, int mapHeight, bool isInverseWorld);
    /// The cell under the pointer and its centre.
    void PrepareCoords(engine::Vec3 mouseUnitCoords);

    engine::Vec3 ortho() const { return ortho_; }
    engine::Vec3 unit() const { return unit_; }
    float tileSize() const { return tileSize_; }
    bool IsInverseWorld() const { return isInverseWorld_; }
    /// The mirror offsets of the map's x axis (across the rows) and z axis (across the columns).
    float WidthUnitSize() const { return widthUnitSize_; }
    float HeightUnitSize() const { return heightUnitSize_; }

    /// The cell that holds a position, as an ortho vector; halves go to the even neighbour.
    engine::Vec3 UnitToOrtho(engine::Vec3 unit) const;
    /// The same as a cell: integers, so that row 0 is never -0.0.
    Point UnitToPoint(engine::Vec3 unit) const;
    engine::Vec3 OrthoToUnit(engine::Vec3 ortho) const;
    engine::Vec3 OrthoToUnit(int x, int y) const;
    engine::Vec3 PointToUnit(Point point) const;
    engine::Vec3 InverseUnitPosition(engine::Vec3 v) const;
    static engine::Vec3 PointToVector3(Point point);
    engine::Vec3 SnapToTile(engine::Vec3 unit) const;
    static float SnapNumber(float value, float snapValue);
    /// The direction from `from` to `to` in map space; zero for the same cell.
    engine::Vec3 GetDirection(engine::Vec3 from, engine::Vec3 to) const;
    /// 0 to 180 degrees, negative when the y of a x b is above 0.
    static float SignedAngle(engine::Vec3 a, engine::Vec3 b);
    /// The facing angle from start towards end; 0 when they are the same.
    float GetSideAngle(engine::Vec3 startOrthoPos, engine::Vec3 endOrthoPos, engine::Vec3 forward) const;
    static bool Approximately(float a, float b, float tolerance) { return std::abs(a - b) <= tolerance; }
    static bool CheckBit(int source, int flag) { return (source & flag) != 0; }

private:
    /// The whole numbers of cells from the origin along x and z, before they are negated.
    std::pair<int, int> Cells(engine::Vec3 unit) const;

    engine::Vec3 ortho_;
    engine::Vec3 unit_;
    float tileSize_ = BattleTileSize;
    bool isInverseWorld_ = false;
    float widthUnitSize_ = 0;
    float heightUnitSize_ = 0;
};

}  // namespace scorvex
