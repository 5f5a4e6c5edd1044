#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "client/battle/grid/tile_math.h"
#include "client/battle/grid/visual_grid.h"
#include "engine/assets/picture.h"
#include "engine/scene/component.h"
#include "shared/data/formulas/cell_state.h"

namespace scorvex::engine {
struct WorldMaterial;
}

namespace scorvex {

class ChangeOpacity;
class CircleUnderChar;
class StaticObject;
class TileGrid;

/// What the battle map draws on its ground: the grid with its records, an impact zone over it, and the rings under
/// the fighters; it also knows the map's size and its static objects. The cell math of the battle lives here too, so
/// that everything drawn on the map agrees on where a cell is.
class Map3D final : public engine::Component, public GridPalette {
public:
    static const RecordType& Table();

    static constexpr float tileSize = 1.0f;
    static constexpr float tileBorderWidth = 0.02f;

    engine::Color gridColor{0.784f, 0.564f, 0.341f, 1};
    /// The layers that the pointer's ray is cast against.
    std::uint32_t physicGroundLayer = 1u << 11;
    engine::AssetRef<engine::WorldMaterial> material;
    engine::AssetRef<engine::Picture> gridTexture;
    /// The ring under a fighter.
    engine::Handle<engine::Node> CircleUnderChar_template;

    TileMath Tiles;

    bool IsLockGrid = false;
    bool GridIsCreated() const { return gridIsCreated_; }
    engine::Node* gridHolder() const { return gridHolder_.Get(); }
    TileGrid* grid() const;
    int mapWidth() const { return mapWidth_; }
    int mapHeight() const { return mapHeight_; }
    const TileRecords& CurrentGrid() const { return _currentGrid; }
    const TileRecords& prevImpactZone() const { return prevImpactZone_; }

    /// Makes the node "GRID" with its tile grid. The map is `mapWidth` cells along the cells' X and `mapHeight` along
    /// their Y; `cells` are the states by [Y][X], which the static objects read.
    void CreateGrid(int mapWidth, int mapHeight, std::vector<std::vector<CellState>> cells = {});
    /// `Unused` outside the map.
    CellState GetCellState(Point cell) const;
    /// Shows exactly these records, unless the grid is locked.
    void UpdateGrid(TileRecords records, bool reset = true);
    /// Shows nothing, even while locked.
    void ResetGrid(bool isVisible = false);
    /// Lays `records` over the grid, after taking down the zone shown before; an empty list only takes it down.
    void ShowImpactZone(const std::vector<VisualGridData>& records);
    void HideImpactZone();
    /// Every cell, plain; false brings the grid back.
    void ShowAllGrid(bool show);

    const VisualGridData* GetHistoryData(engine::Vec3 ortho) const;
    /// A cell's X (ortho z, `j`) is bounded by the width and its Y (ortho x, `i`) by the height, in every form.
    bool InMap(engine::Vec3 ortho) const;
    bool InMap(int i, int j) const;
    bool InMap(Point cell) const { return InMap(cell.Y, cell.X); }
    static bool IsObstacle(CellState state) { return state != CellState::Clear; }
    static bool IsSkip(Point p0, Point p1, CellState state, const std::vector<Point>& movePoints);
    /// The outline of a zone: the sides of its cells that face cells outside it, carrying `typeZone`.
    TileRecords GetEdgeOfZone(const std::vector<Point>& zone, VisualTileType typeZone) const;

    /// Finds the static objects and the fading objects under the map's node.
    void InitObjects();
    void InverseObjects(bool inverse);
    /// Forgets which fading props have a fighter behind them, before they are marked again.
    void ObjectInWorldUnoverlapByCharacter();
    const std::vector<engine::Handle<StaticObject>>& objectsInWorld() const { return objectsInWorld_; }
    const std::vector<engine::Handle<ChangeOpacity>>& opacityObjectsInWorld() const { return opacityObjectsInWorld_; }

    void UpdateCircleUnderCharacter(std::int32_t id, engine::Vec3 ortho, engine::Color color, bool isVisibleCircle,
                                    bool isVisibleTile, bool isAnimated, bool isBold);
    void UpdateCircleUnderCharacter(std::int32_t id, engine::Vec3 ortho, bool isVisibleCircle, bool isVisibleTile);
    void UpdateCircleUnderCharacterInfo(std::int32_t id, engine::Vec3 ortho, bool isVisible, bool isBold);
    CircleUnderChar* FindCircle(std::int32_t id) const;

private:
    void OnCreated() override;
    void Rebuild();
    /// The ring of the id, made on first use; null while there is no grid or no template.
    CircleUnderChar* Circle(std::int32_t id, bool* made = nullptr);

    bool gridIsCreated_ = false;
    engine::Handle<engine::Node> gridHolder_;
    engine::Handle<TileGrid> _grid;
    int mapWidth_ = 0;
    int mapHeight_ = 0;
    std::vector<std::vector<CellState>> cells_;
    std::vector<engine::Handle<StaticObject>> objectsInWorld_;
    std::vector<engine::Handle<ChangeOpacity>> opacityObjectsInWorld_;
    std::unordered_map<std::int32_t, engine::Handle<CircleUnderChar>> circleUnderCharacters;
    TileRecords prevImpactZone_;
    TileRecords _currentGrid;
};

}  // namespace scorvex
