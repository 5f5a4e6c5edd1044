#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "client/battle/grid/tile_math.h"
#include "client/battle/grid/visual_grid.h"
#include "engine/assets/picture.h"
#include "engine/scene/component.h"

namespace scorvex::engine {
class MeshRenderer;
struct Mesh;
struct WorldMaterial;
}  // namespace scorvex::engine

namespace scorvex {

/// The battle grid as one mesh: for every shown cell an inner tile, then for every cell an outline of four strips
/// (top, bottom, left, right). All of it lies in one plane, so it is drawn in the order of its indices: the tiles
/// first, then the outlines, each in the order of the list.
class TileGrid final : public engine::Component {
public:
    static const RecordType& Table();

    TileGrid();

    /// The look of the whole grid; set before `Initialize`.
    engine::AssetRef<engine::WorldMaterial> material;
    /// Hatching above v 0.46875, plain below, an opaque corner at (0, 0).
    engine::AssetRef<engine::Picture> texture;
    /// Where the cells lie; without one, the battle's spacing, unmirrored.
    const TileMath* tiles = nullptr;

    void Initialize(int width, int height, float cellSize, float borderWidth, engine::Color cellColor);
    /// Replaces the whole mesh by these cells; it is uploaded at the end of the frame.
    void CreateMesh(const std::vector<VisualGridData>& cells);

    void SetBorderColor(int vertex, engine::Color color, TileBorder sides);
    void SetBorderWidth(int vertex, int i, int j, float width, TileBorder sides, bool pushOut);
    void SetTileColor(int vertex, engine::Color color);
    engine::Color GetTileColor(int vertex) const;
    void SetTileTexture(int vertex, bool textured);
    void SetBorderDash(int vertex, TileBorder sides, VisualTileType type);
    int GetDhashOfsset(VisualTileType type) const;
    void UpdateCellUV(int vertex);
    void UpdateTileUV(int vertex);
    void AddTileToAnimateColor(int vertex);
    bool IsVisible() const { return _isVisible; }
    void IsVisible(bool visible);
    void UpdateMesh();

    /// The arrays as built, for whoever reads the grid back.
    const std::vector<engine::Vec3>& vertices() const { return _vertices; }
    const std::vector<engine::Color>& colors() const { return _colors; }
    const std::vector<engine::Vec2>& uvs() const { return _uvs; }
    const std::vector<std::int32_t>& triangles() const { return _triangles; }
    int cellVertexOffset() const { return cellVertexOffset_; }
    float borderWidth() const { return _borderWidth; }
    engine::Color cellColor() const { return _cellColor; }
    bool needUpdateMesh = false;

private:
    void OnLateUpdate() override;

    engine::Vec3 Centre(int i, int j, float size) const;
    /// Writes one side's strip of the outline at `vertex`.
    void Strip(int vertex, TileBorder side, engine::Vec3 centre, float half, float width);
    void Quad(int vertex, int index);

    std::shared_ptr<engine::Mesh> _mesh;
    std::vector<engine::Vec3> _vertices;
    std::vector<engine::Color> _colors;
    std::vector<engine::Vec2> _uvs;
    std::vector<std::int32_t> _triangles;
    std::vector<std::int32_t> _animateColorVertices;
    float _borderWidth = 0.02f;
    float _cellSize = 1;
    bool _isVisible = true;
    engine::MeshRenderer* _render = nullptr;
    bool _animateBlink = false;
    int _blinkDir = 1;
    float _blinkSpeed = 1;
    engine::Color _currentAnimColor;
    engine::Color _cellColor;
    int gridWidth_ = 0;
    int gridHeight_ = 0;
    int verticesInCell = 16;
    int verticesInTile = 4;
    int tileVertexOffset = 0;
    int cellVertexOffset_ = 0;
    std::map<VisualTileType, int> _offsetDash;
};

}  // namespace scorvex
