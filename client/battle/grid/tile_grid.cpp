/*
 * Draws a whole grid as one mesh, with a fill square and a four-sided outline for each cell.
 * Initialize must come first: it makes the mesh and stores the sizes from which CreateMesh
 * rebuilds the vertex, colour and index arrays for a list of cells. The colour, width and texture
 * setters then edit those arrays in place, addressed by a first vertex number, and do not raise
 * needUpdateMesh themselves. OnLateUpdate steps the blink and copies the arrays to the mesh when
 * that flag is set.
 */
#include "client/battle/grid/tile_grid.h"

#include <optional>

#include "engine/core/time.h"
#include "engine/scene/fields.h"
#include "engine/world/renderer.h"
#include "engine/world/shapes.h"

namespace scorvex {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using enum VisualTileType;
using VisualTileTypeExtensions::HasFlagFast;

SCORVEX_COMPONENT(TileGrid, engine::Component, material, texture)

namespace {

constexpr TileBorder SideOrder[] = {TileBorder::Top, TileBorder::Bottom, TileBorder::Left, TileBorder::Right};

// Takes one side at a time: a combination such as Top | Left would fall to the default and give 3.
int SideIndex(TileBorder side) {
    switch (side) {
        case TileBorder::Top: return 0;
        case TileBorder::Bottom: return 1;
        case TileBorder::Left: return 2;
        default: return 3;
    }
}

bool Has(TileBorder sides, TileBorder side) { return (sides & side) != TileBorder::None; }

constexpr float PlainTop = 0.46875f;
constexpr float PlainBottom = 0.48828125f;

const TileMath& Unmirrored() {
    static const TileMath tiles;
    return tiles;
}

}  // namespace

TileGrid::TileGrid() {
    // Every combination of two or more of the five edge flags, numbered as the dash phases go.
    constexpr VisualTileType Edges[] = {InAbilityZone, EdgeOfMovement, InUtilityItemZone, EdgeOfStuff, EdgeOfAttack};
    // Bit e selects Edges[e], and the place in this list is the number: 0b00101 joins
    // InAbilityZone and InUtilityItemZone and is number 2. Reordering either array changes the
    // numbers.
    constexpr int Combinations[] = {
        0b00011, 0b00101, 0b01001, 0b10001, 0b00110, 0b01010, 0b10010, 0b01100, 0b10100,
        0b11000, 0b00111, 0b01011, 0b10011, 0b01101, 0b10101, 0b11001, 0b01110, 0b10110,
        0b11010, 0b11100, 0b01111, 0b10111, 0b11011, 0b11110, 0b11101, 0b11111,
    };
    int number = 0;
    for (const int bits : Combinations) {
        VisualTileType type{};
        for (std::size_t e = 0; e < std::size(Edges); ++e) {
            if ((bits >> e) & 1) type = type | Edges[e];
        }
        // Counting starts at 1, which leaves 0 for GetDhashOfsset to return for a type not in the
        // table.
        _offsetDash[type] = ++number;
    }
}

void TileGrid::Initialize(int width, int height, float cellSize, float borderWidth, Color cellColor) {
    gridWidth_ = width;
    gridHeight_ = height;
    _cellSize = cellSize;
    _borderWidth = borderWidth;
    _cellColor = cellColor;
    verticesInCell = 16;
    verticesInTile = 4;
    _mesh = std::make_shared<engine::Mesh>();
    _render = GetComponent<engine::MeshRenderer>();
    if (!_render) _render = &GetNode().AddComponent<engine::MeshRenderer>();
    _render->Shape = _mesh;
    _render->Texture = texture;
    // The values are copied, so later changes to the material do not reach the renderer until
    // Initialize runs again.
    if (material) {
        _render->RenderQueue = material->RenderQueue;
        _render->Tint = material->Tint;
        _render->Opacity = material->Opacity;
        _render->Emission = material->Emission;
    }
    _render->SetEnabled(_isVisible);
}

Vec3 TileGrid::Centre(int i, int j, float size) const {
    return (tiles ? *tiles : Unmirrored()).OrthoToUnit(i, j) * size;
}

void TileGrid::Strip(int vertex, TileBorder side, Vec3 c, float h, float b) {
    const auto at = [&](float x, float z) { return Vec3{c.X + x, 0, c.Z + z}; };
    Vec3* v = &_vertices[static_cast<std::size_t>(vertex + 4 * SideIndex(side))];
    switch (side) {
        case TileBorder::Top: v[0] = at(h, h), v[1] = at(h, h - b), v[2] = at(-h, h), v[3] = at(-h, h - b); break;
        case TileBorder::Bottom: v[0] = at(h, b - h), v[1] = at(h, -h), v[2] = at(-h, b - h), v[3] = at(-h, -h); break;
        case TileBorder::Left: v[0] = at(b - h, h), v[1] = at(b - h, -h), v[2] = at(-h, h), v[3] = at(-h, -h); break;
        default: v[0] = at(h, h), v[1] = at(h, -h), v[2] = at(h - b, h), v[3] = at(h - b, -h); break;
    }
}

void TileGrid::Quad(int vertex, int index) {
    const int q[] = {vertex, vertex + 1, vertex + 2, vertex + 2, vertex + 1, vertex + 3};
    std::copy(std::begin(q), std::end(q), _triangles.begin() + index);
}

void TileGrid::CreateMesh(const std::vector<VisualGridData>& cells) {
    const int n = static_cast<int>(cells.size());
    // Blink entries are vertex numbers of the previous layout; if kept, they would recolour
    // whatever lies there now, or point past the end of a smaller grid.
    _animateColorVertices.clear();
    tileVertexOffset = 0;
    _animateBlink = false;
    // Tiles come first, then outlines. With 2 cells, vertices 0 to 7 are tiles and 8 to 39
    // outlines; indices 0 to 11 draw tiles and 12 to 59 outlines. Cell 1 has its outline at vertex
    // 8 + 16 = 24 and its outline indices from 12 + 24 = 36.
    cellVertexOffset_ = 4 * n;
    const auto vertexCount = static_cast<std::size_t>(20 * n);
    _vertices.assign(vertexCount, Vec3{});
    _colors.assign(vertexCount, Color::Clear());
    _uvs.assign(vertexCount, Vec2{});
    _triangles.assign(static_cast<std::size_t>(30 * n), 0);

    for (int k = 0; k < n; ++k) {
        const VisualGridData& cell = cells[static_cast<std::size_t>(k)];
        const int outline = cellVertexOffset_ + 16 * k;
        const Vec3 centre = Centre(cell.i, cell.j, _cellSize);
        for (const TileBorder side : SideOrder) Strip(outline, side, centre, _cellSize / 2, _borderWidth);
        for (int s = 0; s < 4; ++s) Quad(outline + 4 * s, 6 * n + 24 * k + 6 * s);

        // Later rules override earlier ones; a side that no rule names stays as first built, and clear.
        const CellBorders sides = cell.borders ? *cell.borders : CellBorders(cell.type);
        for (const Border& border : sides) {
            struct Look {
                float Width;
                bool PushOut;
            };
            std::optional<Look> look;
            std::optional<Color> color;
            const VisualTileType f = border.type;
            // Width 0 folds the strip flat and gives it no colour; a later rule on the same border
            // can still open it.
            if (HasFlagFast(f, Unused)) look = Look{0, false};
            if (HasFlagFast(f, Free)) look = Look{_borderWidth, false}, color = _cellColor;
            if (HasFlagFast(f, EdgeOfMovement))
                look = Look{_borderWidth, true}, color = GridPalette::COLOR_EDGEOFMOVENEMT;
            // A quarter of this width is one _borderWidth, and that is how far the strip is pushed
            // out: at 0.1 it is 0.4 wide, with 0.1 outside the cell and 0.3 inside.
            if (HasFlagFast(f, InUtilityItemZone))
                look = Look{4 * _borderWidth, true}, color = GridPalette::COLOR_EDGEOFUTILITIITEM;
            if (HasFlagFast(f, InAbilityZone))
                look = Look{4 * _borderWidth, true}, color = GridPalette::COLOR_EDGEOFABILITY;
            // Tested last, so a border that is both ability zone and attack edge is drawn as an
            // attack edge.
            if (HasFlagFast(f, EdgeOfAttack))
                look = Look{4 * _borderWidth, true}, color = GridPalette::COLOR_EDGEOFATTACK;
            if (look) SetBorderWidth(outline, cell.i, cell.j, look->Width, border.side, look->PushOut);
            if (color) SetBorderColor(outline, *color, border.side);
        }
        // Comes after the border loop so that selection replaces the look of the four sides,
        // including those no border named.
        if (HasFlagFast(cell.type, SelectedTile)) {
            SetBorderWidth(outline, cell.i, cell.j, _borderWidth, TileBorder::All, false);
            SetBorderColor(outline, GridPalette::COLOR_TUTORIAL_SELECTED_CELL, TileBorder::All);
        }

        const int tile = 4 * k;
        // An exact match, not a flag test: Free combined with another flag keeps the full-size
        // tile.
        const bool shrunk = cell.type == Free || cell.type == Unused;
        const float size = shrunk ? 0 : _cellSize;
        const Vec3 middle = Centre(cell.i, cell.j, size);
        // The fill ends in the middle of a plain border: size 1 and border 0.1 give 0.45, within
        // the strip from 0.4 to 0.5, so no gap opens between them.
        const float a = size / 2 - _borderWidth / 2;
        Vec3* v = &_vertices[static_cast<std::size_t>(tile)];
        v[0] = {middle.X + a, 0, middle.Z + a};
        v[1] = {middle.X + a, 0, middle.Z - a};
        v[2] = {middle.X - a, 0, middle.Z + a};
        v[3] = {middle.X - a, 0, middle.Z - a};
        Quad(tile, 6 * k);
        SetTileTexture(tile, false);

        // The last match wins here too, and without one the tile stays clear. A cell with both
        // LethalArea and LargeStaticObstacle gets the obstacle colour but keeps the texture set
        // for the lethal area.
        std::optional<Color> fill;
        if (HasFlagFast(cell.type, Free)) fill = GridPalette::COLOR_DEFAULT_TILE;
        if (HasFlagFast(cell.type, EdgeOfStuff)) fill = GridPalette::COLOR_ABILITYZONE_TILE;
        if (HasFlagFast(cell.type, LethalArea)) fill = GridPalette::COLOR_LETHALAREA_TILE, SetTileTexture(tile, true);
        if (HasFlagFast(cell.type, LargeStaticObstacle)) fill = GridPalette::COLOR_LARGESTATICOBSTACLE_TILE;
        if (fill) SetTileColor(tile, *fill);
    }
    needUpdateMesh = true;
}

void TileGrid::SetBorderColor(int vertex, Color color, TileBorder sides) {
    for (const TileBorder side : SideOrder) {
        if (!Has(sides, side)) continue;
        for (int v = 0; v < 4; ++v) _colors[static_cast<std::size_t>(vertex + 4 * SideIndex(side) + v)] = color;
    }
}

// `i` and `j` must name the cell that owns `vertex`: the corners are rebuilt around that centre,
// so a mismatch would move the strips onto another cell.
void TileGrid::SetBorderWidth(int vertex, int i, int j, float width, TileBorder sides, bool pushOut) {
    const float half = _cellSize / 2 + (pushOut ? width / 4 : 0);
    const Vec3 centre = Centre(i, j, _cellSize);
    for (const TileBorder side : SideOrder) {
        if (Has(sides, side)) Strip(vertex, side, centre, half, width);
    }
}

void TileGrid::SetTileColor(int vertex, Color color) {
    for (int v = 0; v < 4; ++v) _colors[static_cast<std::size_t>(vertex + v)] = color;
}

Color TileGrid::GetTileColor(int vertex) const { return _colors[static_cast<std::size_t>(vertex)]; }

void TileGrid::SetTileTexture(int vertex, bool textured) {
    Vec2* uv = &_uvs[static_cast<std::size_t>(vertex)];
    if (textured) {
        uv[0] = {1, PlainTop}, uv[1] = {1, 0}, uv[2] = {0, PlainTop}, uv[3] = {0, 0};
    } else {
        uv[0] = {1, PlainTop}, uv[1] = {1, PlainBottom}, uv[2] = {0, PlainBottom}, uv[3] = {0, PlainTop};
    }
}

void TileGrid::SetBorderDash(int vertex, TileBorder sides, VisualTileType) {
    for (const TileBorder side : SideOrder) {
        if (!Has(sides, side)) continue;
        Vec2* uv = &_uvs[static_cast<std::size_t>(vertex + 4 * SideIndex(side))];
        if (side == TileBorder::Top || side == TileBorder::Bottom) {
            uv[0] = {1, PlainBottom}, uv[1] = {1, PlainTop}, uv[2] = {0, PlainBottom}, uv[3] = {0, PlainTop};
        } else {
            uv[0] = {1, PlainBottom}, uv[1] = {0, PlainTop}, uv[2] = {1, PlainBottom}, uv[3] = {0, PlainTop};
        }
    }
}

int TileGrid::GetDhashOfsset(VisualTileType type) const {
    // Looks for the exact combination: a single edge, or a pair with a further flag such as Free
    // added, gives 0.
    const auto found = _offsetDash.find(type);
    return found == _offsetDash.end() ? 0 : found->second;
}

// CreateMesh leaves an outline's coordinates at (0, 0). This spreads them out, with u along each
// strip and v from 0 to 0.5 across it.
void TileGrid::UpdateCellUV(int vertex) {
    for (const TileBorder side : SideOrder) {
        Vec2* uv = &_uvs[static_cast<std::size_t>(vertex + 4 * SideIndex(side))];
        if (side == TileBorder::Top || side == TileBorder::Bottom) {
            uv[0] = {1, 0.5f}, uv[1] = {1, 0}, uv[2] = {0, 0.5f}, uv[3] = {0, 0};
        } else {
            uv[0] = {1, 0}, uv[1] = {0, 0}, uv[2] = {1, 0.5f}, uv[3] = {0, 0.5f};
        }
    }
}

void TileGrid::UpdateTileUV(int vertex) {
    Vec2* uv = &_uvs[static_cast<std::size_t>(vertex)];
    uv[0] = {1, 1}, uv[1] = {1, 0}, uv[2] = {0, 1}, uv[3] = {0, 0};
}

void TileGrid::AddTileToAnimateColor(int vertex) {
    for (int v = 0; v < 4; ++v) _animateColorVertices.push_back(vertex + v);
    _animateBlink = true;
    // The blinking tiles share one colour, so the tile added last sets it for the earlier ones
    // too. It is read here, so the tile needs its colour before this call.
    _currentAnimColor = GetTileColor(vertex);
}

void TileGrid::IsVisible(bool visible) {
    _isVisible = visible;
    if (_render) _render->SetEnabled(visible);
}

void TileGrid::UpdateMesh() {
    if (!_mesh) return;
    _mesh->Positions = _vertices;
    _mesh->Uvs = _uvs;
    _mesh->Colors = _colors;
    _mesh->Indices.assign(_triangles.begin(), _triangles.end());
    ++_mesh->Version;
}

void TileGrid::OnLateUpdate() {
    if (_animateBlink) {
        const float a = _currentAnimColor.A;
        // Alpha swings between about 0.1 and 0.5: a step that passes a bound is turned back in the
        // next frame, and between the bounds the direction stays. A tile that starts at alpha 1
        // first fades all the way down.
        if (a >= 0.5f) _blinkDir = -1;
        if (a <= 0.1f) _blinkDir = 1;
        _currentAnimColor.A += engine::Time::Delta() * _blinkSpeed * static_cast<float>(_blinkDir);
        for (const std::int32_t v : _animateColorVertices) _colors[static_cast<std::size_t>(v)] = _currentAnimColor;
        needUpdateMesh = true;
    }
    if (needUpdateMesh) {
        needUpdateMesh = false;
        UpdateMesh();
    }
}

}  // namespace scorvex
