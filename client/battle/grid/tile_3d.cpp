/*
 * Builds the meshes of single grid squares and cell outlines and hands them to a renderer found on
 * the node or its children. The corner arrays are the working copy: a change of colour, width or
 * dash goes into them first, then into the shared mesh, whose Version is raised. Creation fills
 * the arrays and attaches the mesh. Cell replaces the filled square with four strips in a fixed
 * order, so a strip's first vertex is 4 times its number.
 */
#include "client/battle/grid/tile_3d.h"

#include <algorithm>
#include <array>

#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/world/shapes.h"

namespace scorvex {

using engine::Vec3;

SCORVEX_COMPONENT(Tile3D, engine::Component, size, color)
SCORVEX_COMPONENT(MouseTile, Tile3D)
SCORVEX_COMPONENT(Cell, Tile3D, borderWidth)

void Tile3D::Take() {
    if (render_) return;
    render_ = GetComponent<engine::MeshRenderer>();
    for (std::size_t i = 0; !render_ && i < GetNode().Children().size(); ++i) {
        render_ = GetNode().Children()[i]->GetComponent<engine::MeshRenderer>();
    }
}

void Tile3D::OnCreated() {
    // Set even when no renderer is found, so that UpdateMaterial can look again later. Cell's own
    // OnCreated leaves it false, which keeps UpdateMaterial away from outlines.
    hasOwnLook_ = true;
    Take();
    if (!render_) return;
    // A square of `size` about the node, in the plane of the grid, as two triangles (q0, q1, q2) and (q2, q1, q3).
    const float h = size / 2;
    _vertices = {{h, 0, h}, {h, 0, -h}, {-h, 0, h}, {-h, 0, -h}};
    _colors.assign(_vertices.size(), color);
    mesh_ = std::make_shared<engine::Mesh>();
    mesh_->Positions = _vertices;
    mesh_->Uvs = {{1, 1}, {1, 0}, {0, 1}, {0, 0}};
    mesh_->Colors = _colors;
    mesh_->Indices = {0, 1, 2, 2, 1, 3};
    render_->Shape = mesh_;
    SetColor(color);
    render_->SetEnabled(_isVisible);
}

void Tile3D::SetColor(engine::Color value) {
    color = value;
    // Before creation there are no vertices, so the array stays empty and `color` alone carries
    // the value until OnCreated.
    _colors.assign(_vertices.size(), value);
    if (!mesh_) return;
    mesh_->Colors = _colors;
    ++mesh_->Version;
}

void Tile3D::IsVisible(bool visible) {
    _isVisible = visible;
    Take();
    if (render_) render_->SetEnabled(visible);
}

void Tile3D::SetPosition(Vec3 position) { GetNode().SetPosition(position); }

void Tile3D::SetLocalPosition(Vec3 position) { GetNode().SetLocalPosition(position); }

Vec3 Tile3D::GetLocalPosition() const { return GetNode().LocalPosition(); }

void Tile3D::UpdateMaterial() {
    if (!hasOwnLook_) return;
    Take();
    if (!render_) return;
    // The colour is split into an opaque tint and an opacity: (1, 0, 0, 0.3) gives a full red tint
    // at opacity 0.3.
    render_->Tint = options.color.WithAlpha(1);
    render_->Opacity = options.color.A;
    if (options.texture) render_->Texture = options.texture;
}

void MouseTile::OnFirstFrame() {
    // The qualified call goes past the override, so hiding the tile here does not set shown_.
    if (!shown_) Tile3D::IsVisible(false);
    if (render()) render()->RenderQueue = RenderQueue;
}

// The outline of a cell.

namespace {

constexpr std::array<TileBorder, 4> Strips = {TileBorder::Top, TileBorder::Bottom, TileBorder::Left, TileBorder::Right};

/// The four corners of a strip of width `b` along the side of a square of half-size `h`.
std::array<Vec3, 4> StripOf(std::size_t strip, float h, float b) {
    // Strips grow inwards from their side: with h = 0.5 and b = 0.1 the top one covers z from 0.4
    // to 0.5 over the full width, so neighbours overlap in the corners.
    switch (strip) {
        case 0: return {{{h, 0, h}, {h, 0, h - b}, {-h, 0, h}, {-h, 0, h - b}}};
        case 1: return {{{h, 0, b - h}, {h, 0, -h}, {-h, 0, b - h}, {-h, 0, -h}}};
        case 2: return {{{b - h, 0, h}, {b - h, 0, -h}, {-h, 0, h}, {-h, 0, -h}}};
        default: return {{{h, 0, h}, {h, 0, -h}, {h - b, 0, h}, {h - b, 0, -h}}};
    }
}

/// A strip's texture coordinates over the band from `b` to `a`: plain is 0 to 0.5, dashed 0.68 to 0.98.
std::array<engine::Vec2, 4> BandOf(std::size_t strip, float a, float b) {
    // Top and bottom run along X, left and right along Z; the two layouts keep u running along the
    // strip and v across it.
    if (strip < 2) return {{{1, a}, {1, b}, {0, a}, {0, b}}};
    return {{{1, b}, {0, b}, {1, a}, {0, a}}};
}

}  // namespace

void Cell::OnCreated() {
    Take();
    const float h = size / 2;
    _vertices.clear();
    _uv.clear();
    std::vector<std::uint32_t> indices;
    for (std::size_t strip = 0; strip < Strips.size(); ++strip) {
        for (const Vec3 corner : StripOf(strip, h, borderWidth)) _vertices.push_back(corner);
        for (const engine::Vec2 uv : BandOf(strip, 0.5f, 0)) _uv.push_back(uv);
        const auto s = static_cast<std::uint32_t>(4 * strip);
        indices.insert(indices.end(), {s, s + 1, s + 2, s + 2, s + 1, s + 3});
    }
    _colors.assign(_vertices.size(), engine::Color{0, 0, 0, 0});
    SetColor(color);
    // The arrays are already filled here, so colours can be read and changed without a renderer;
    // with no mesh, Upload does nothing.
    if (!render()) return;
    mesh_ = std::make_shared<engine::Mesh>();
    mesh_->Indices = std::move(indices);
    Upload();
    render()->Shape = mesh_;
    render()->SetEnabled(_isVisible);
}

void Cell::Upload() {
    if (!mesh_) return;
    mesh_->Positions = _vertices;
    mesh_->Uvs = _uv;
    mesh_->Colors = _colors;
    ++mesh_->Version;
}

void Cell::SetBorderColor(engine::Color value, TileBorder sides) {
    // Naming all sides also changes the cell's own `color`; naming fewer leaves it as it was.
    if (sides == TileBorder::All) return SetColor(value);
    for (std::size_t strip = 0; strip < Strips.size(); ++strip) {
        if (!HasFlag(sides, Strips[strip])) continue;
        for (std::size_t v = 4 * strip; v < 4 * strip + 4 && v < _colors.size(); ++v) _colors[v] = value;
    }
    Upload();
}

engine::Color Cell::GetBorderColor(TileBorder sides) const {
    for (std::size_t strip = 0; strip < Strips.size(); ++strip) {
        if (HasFlag(sides, Strips[strip]) && 4 * strip < _colors.size()) return _colors[4 * strip];
    }
    return color;
}

void Cell::SetBorderVisible(bool visible, TileBorder sides) {
    // The first named side's colour is spread over the other named sides, so sides of different
    // colours need one call each to keep them. Showing sets alpha to 1, whatever it was before.
    SetBorderColor(GetBorderColor(sides).WithAlpha(visible ? 1.0f : 0.0f), sides);
}

void Cell::SetBorderWidth(float width, TileBorder sides, bool pushOut) {
    // Size 1 and width 0.4, pushed out, give h = 0.5 + 0.1 = 0.6: the strip runs from 0.2 to 0.6.
    const float h = size / 2 + (pushOut ? width / 4 : 0);
    for (std::size_t strip = 0; strip < Strips.size(); ++strip) {
        if (!HasFlag(sides, Strips[strip]) || _vertices.size() < 4 * strip + 4) continue;
        const auto corners = StripOf(strip, h, width);
        std::copy(corners.begin(), corners.end(), _vertices.begin() + static_cast<std::ptrdiff_t>(4 * strip));
    }
    Upload();
}

void Cell::SetBorderDash(bool dashed, TileBorder sides) {
    const float a = dashed ? 0.98f : 0.5f;
    const float b = dashed ? 0.68f : 0;
    for (std::size_t strip = 0; strip < Strips.size(); ++strip) {
        if (!HasFlag(sides, Strips[strip]) || _uv.size() < 4 * strip + 4) continue;
        const auto band = BandOf(strip, a, b);
        std::copy(band.begin(), band.end(), _uv.begin() + static_cast<std::ptrdiff_t>(4 * strip));
    }
    Upload();
}

}  // namespace scorvex
