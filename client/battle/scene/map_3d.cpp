/*
 * Keeps the battle grid as records by cell, turns them into the ground mesh and looks after the
 * rings under fighters. CreateGrid makes the holder node and its TileGrid; record changes go into
 * _currentGrid, which Rebuild sends to the mesh. An impact zone is written over those same
 * records, with what it covered saved in prevImpactZone_ so that it can be put back. Rings are
 * made on demand under the holder, so none can be made before CreateGrid.
 */
#include "client/battle/scene/map_3d.h"

#include <unordered_set>

#include "base/numerics.h"
#include "client/battle/grid/tile_grid.h"
#include "client/battle/scene/circle_under_char.h"
#include "client/battle/scene/static_object.h"
#include "engine/scene/fields.h"
#include "engine/world/renderer.h"

namespace scorvex {

using engine::Vec3;
using enum VisualTileType;

SCORVEX_COMPONENT(Map3D, engine::Component, gridColor, physicGroundLayer, material, gridTexture,
                  CircleUnderChar_template)

namespace {

struct PointHash {
    std::size_t operator()(Point p) const {
        // X fills the high half and Y the low one, so X 1, Y 2 gives 4294967298. The unsigned cast
        // keeps a negative Y from spreading its sign bits over X.
        return std::hash<std::int64_t>{}((static_cast<std::int64_t>(p.X) << 32) ^ static_cast<std::uint32_t>(p.Y));
    }
};

}  // namespace

void Map3D::OnCreated() { InitObjects(); }

TileGrid* Map3D::grid() const { return _grid.Get(); }

void Map3D::CreateGrid(int mapWidth, int mapHeight, std::vector<std::vector<CellState>> cells) {
    mapWidth_ = mapWidth;
    mapHeight_ = mapHeight;
    cells_ = std::move(cells);
    engine::Node& holder = engine::Node::Create("GRID", &GetNode());
    holder.SetLocalPosition({});
    gridHolder_ = holder;
    TileGrid& grid = holder.AddComponent<TileGrid>();
    grid.material = material;
    grid.texture = gridTexture;
    // The grid is pointed at this map's own cell math, so both work from one object. This and the
    // lines above come before Initialize, which can then rely on them.
    grid.tiles = &Tiles;
    grid.Initialize(mapWidth, mapHeight, tileSize, tileBorderWidth, gridColor);
    _grid = grid;
    gridIsCreated_ = true;
}

void Map3D::Rebuild() {
    // Without a grid the records still stay in _currentGrid, and reach the mesh at the next
    // rebuild that finds one.
    if (TileGrid* tiles = _grid.Get()) tiles->CreateMesh(_currentGrid.Values());
}

void Map3D::UpdateGrid(TileRecords records, bool) {
    // Records that arrive while locked are dropped, not kept for later.
    if (IsLockGrid) return;
    _currentGrid = std::move(records);
    Rebuild();
}

void Map3D::ResetGrid(bool) {
    _currentGrid = {};
    Rebuild();
}

void Map3D::ShowImpactZone(const std::vector<VisualGridData>& records) {
    if (IsLockGrid) return;
    // The old zone comes down before the new one is saved. Otherwise, where the two overlap, the
    // old zone's records would be saved as if they were the grid's own.
    for (const VisualGridData& saved : prevImpactZone_) _currentGrid.Put(saved);
    prevImpactZone_ = {};
    for (const VisualGridData& record : records) {
        const CellKey key = CellKey::Of(record);
        if (const VisualGridData* before = _currentGrid.Find(key)) {
            prevImpactZone_.Put(*before);
        } else {
            // A cell with no record is saved as Unused, so that taking the zone down writes over
            // the zone's record there. Without it the cell would keep the zone's look.
            prevImpactZone_.Put(VisualGridData(record.i, record.j, Unused));
        }
        _currentGrid.Put(record);
    }
    Rebuild();
}

void Map3D::HideImpactZone() {
    if (IsLockGrid || prevImpactZone_.empty()) return;
    for (const VisualGridData& saved : prevImpactZone_) _currentGrid.Put(saved);
    prevImpactZone_ = {};
}

void Map3D::ShowAllGrid(bool show) {
    // The full grid below goes straight to the mesh and leaves _currentGrid untouched, which is
    // why the former picture can be brought back from it.
    if (!show) return UpdateGrid(_currentGrid, false);
    std::vector<VisualGridData> all;
    all.reserve(static_cast<std::size_t>(mapWidth_) * static_cast<std::size_t>(std::max(mapHeight_, 0)));
    // j runs along the width and i along the height: a map 3 wide and 2 high gives six records,
    // with j 0 to 2 and i 0 to 1.
    for (int j = 0; j < mapWidth_; ++j) {
        for (int i = 0; i < mapHeight_; ++i) all.emplace_back(i, j, Free);
    }
    if (TileGrid* tiles = _grid.Get()) tiles->CreateMesh(all);
}

const VisualGridData* Map3D::GetHistoryData(Vec3 ortho) const {
    // The bounds are checked before truncation, which would turn -0.5 into 0 and find a cell for a
    // point outside the map.
    if (!InMap(ortho)) return nullptr;
    // An ortho of x 2.7 and z 4.1 finds the record with i 2 and j 4. The pointer leads into
    // _currentGrid, so do not hold it across a change of the records.
    return _currentGrid.Find({TruncateToInt(ortho.X), TruncateToInt(ortho.Z)});
}

// An ortho vector holds a cell's Y in x and its X in z, and the grid is made with the map's width in X: so x is bounded
// by the height and z by the width, which keeps a map that is not square whole.
bool Map3D::InMap(Vec3 ortho) const {
    return ortho.X >= 0 && ortho.X < static_cast<float>(mapHeight_) && ortho.Z >= 0 &&
           ortho.Z < static_cast<float>(mapWidth_);
}

bool Map3D::InMap(int i, int j) const { return i >= 0 && i < mapHeight_ && j >= 0 && j < mapWidth_; }

CellState Map3D::GetCellState(Point cell) const {
    // InMap rules out negative coordinates before the casts to an unsigned type. The table is then
    // checked by itself, since `cells` may be empty or smaller than the map.
    if (!InMap(cell) || static_cast<std::size_t>(cell.Y) >= cells_.size()) return CellState::Unused;
    const auto& row = cells_[static_cast<std::size_t>(cell.Y)];
    return static_cast<std::size_t>(cell.X) < row.size() ? row[static_cast<std::size_t>(cell.X)] : CellState::Unused;
}

// True for the start cell itself, and for a dynamic obstacle whose four direct neighbours are all
// in movePoints. An obstacle at (3, 3) needs (4, 3), (2, 3), (3, 4) and (3, 2); with one of them
// absent it is not skipped.
bool Map3D::IsSkip(Point p0, Point p1, CellState state, const std::vector<Point>& movePoints) {
    if (p1 == p0) return true;
    if (state != CellState::LargeDynamicObstacle && state != CellState::SmallDynamicObstacle) return false;
    const auto inZone = [&](Point p) { return std::ranges::find(movePoints, p) != movePoints.end(); };
    return inZone({p1.X + 1, p1.Y}) && inZone({p1.X - 1, p1.Y}) && inZone({p1.X, p1.Y + 1}) && inZone({p1.X, p1.Y - 1});
}

TileRecords Map3D::GetEdgeOfZone(const std::vector<Point>& zone, VisualTileType typeZone) const {
    // In the inverse world the sign swaps Top with Bottom and Left with Right, so a border's name
    // goes with the opposite neighbour.
    const int s = Tiles.IsInverseWorld() ? -1 : 1;
    // The set makes each neighbour test a lookup instead of a walk through the zone.
    const std::unordered_set<Point, PointHash> cells(zone.begin(), zone.end());
    TileRecords edges;
    for (const Point p : zone) {
        auto borders = std::make_shared<CellBorders>(Unused);
        VisualTileType t = Unused;
        bool any = false;
        const auto side = [&](Point neighbour, Border& border) {
            if (cells.contains(neighbour)) return;
            border.type = border.type | typeZone;
            t = t | typeZone;
            any = true;
        };
        // With s at 1 and a zone of (2, 2) and (3, 2), the cell (2, 2) gets Top, Left and Right.
        // Its Bottom neighbour is (3, 2), inside the zone, so that side stays Unused.
        side({p.X - s, p.Y}, borders->Top);
        side({p.X, p.Y + s}, borders->Left);
        side({p.X + s, p.Y}, borders->Bottom);
        side({p.X, p.Y - s}, borders->Right);
        // Cells surrounded by the zone get no record, which leaves just the outline.
        if (!any) continue;
        const Vec3 at = TileMath::PointToVector3(p);
        // A cell listed twice in the zone meets its own record here and is merged into it. The key
        // is {Y, X}, as a record's i is the cell's Y.
        if (VisualGridData* existing = edges.Find({p.Y, p.X})) {
            existing->type = existing->type | t;
            existing->borders = *existing->borders | *borders;
        } else {
            edges.Put(VisualGridData(at, t, borders, {}, {}));
        }
    }
    return edges;
}

void Map3D::InitObjects() {
    // Clearing first lets this run again without listing an object twice.
    objectsInWorld_.clear();
    opacityObjectsInWorld_.clear();
    for (StaticObject* object : GetNode().GetComponentsInChildren<StaticObject>(engine::Search::IncludeInactive)) {
        // The object gets its map before InitializeZone, so that the call can already use it.
        object->world = this;
        objectsInWorld_.emplace_back(*object);
        object->InitializeZone();
    }
    for (ChangeOpacity* fading : GetNode().GetComponentsInChildren<ChangeOpacity>(engine::Search::IncludeInactive)) {
        opacityObjectsInWorld_.emplace_back(*fading);
    }
}

void Map3D::InverseObjects(bool inverse) {
    for (const auto& object : objectsInWorld_) {
        // A handle is empty once its object is destroyed, and such entries are skipped, not
        // removed.
        if (object) object->IsInverseWorld(inverse);
    }
}

void Map3D::ObjectInWorldUnoverlapByCharacter() {
    for (const auto& fading : opacityObjectsInWorld_) {
        if (fading) fading->SetOverlapByCharacter(false);
    }
}

CircleUnderChar* Map3D::FindCircle(std::int32_t id) const {
    const auto found = circleUnderCharacters.find(id);
    return found == circleUnderCharacters.end() ? nullptr : found->second.Get();
}

// A ring destroyed by other means leaves an empty handle, which FindCircle reports as null. A new
// ring is then made and takes over the id's entry.
CircleUnderChar* Map3D::Circle(std::int32_t id, bool* made) {
    if (made) *made = false;
    if (CircleUnderChar* circle = FindCircle(id)) return circle;
    if (!gridHolder_ || !CircleUnderChar_template) return nullptr;
    // Rings hang under the grid holder, so the local positions given to them are measured from the
    // grid's origin.
    engine::Node& copy = engine::Instantiate(*CircleUnderChar_template, gridHolder_.Get());
    CircleUnderChar* circle = copy.GetComponent<CircleUnderChar>();
    // A template without the component still works: the copy is given one.
    if (!circle) circle = &copy.AddComponent<CircleUnderChar>();
    circleUnderCharacters[id] = *circle;
    if (made) *made = true;
    return circle;
}

void Map3D::UpdateCircleUnderCharacter(std::int32_t id, Vec3 ortho, engine::Color color, bool isVisibleCircle,
                                       bool isVisibleTile, bool isAnimated, bool isBold) {
    CircleUnderChar* circle = Circle(id);
    if (!circle) return;
    circle->SetColor(color);
    circle->SetLocalPosition(Tiles.OrthoToUnit(ortho));
    circle->Bold(isBold);
    circle->Selected(isAnimated);
    circle->IsVisibleTile(isVisibleTile);
    circle->IsVisibleCircle(isVisibleCircle);
}

// Colour, boldness and selection stay as an earlier call left them.
void Map3D::UpdateCircleUnderCharacter(std::int32_t id, Vec3 ortho, bool isVisibleCircle, bool isVisibleTile) {
    CircleUnderChar* circle = Circle(id);
    if (!circle) return;
    circle->IsVisibleTile(isVisibleTile);
    circle->IsVisibleCircle(isVisibleCircle);
    circle->SetLocalPosition(Tiles.OrthoToUnit(ortho));
}

void Map3D::UpdateCircleUnderCharacterInfo(std::int32_t id, Vec3 ortho, bool isVisible, bool isBold) {
    bool made = false;
    CircleUnderChar* circle = Circle(id, &made);
    if (!circle) return;
    // Visibility and draw order are set just when this call makes the ring. For an existing ring
    // isVisible is ignored, and only position and boldness change.
    if (made) {
        for (engine::Renderer* part : circle->GetNode().GetComponentsInChildren<engine::Renderer>()) {
            part->RenderQueue = 1002;
        }
        circle->IsVisibleTile(isVisible);
        circle->IsVisibleCircle(isVisible);
    }
    circle->SetLocalPosition(Tiles.OrthoToUnit(ortho));
    circle->Bold(isBold);
}

}  // namespace scorvex
