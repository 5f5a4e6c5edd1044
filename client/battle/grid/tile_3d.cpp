#include "client/battle/grid/tile_3d.h"

#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/world/shapes.h"

namespace scorvex {

using engine::Vec3;

SCORVEX_COMPONENT(Tile3D, engine::Component, size, color)
SCORVEX_COMPONENT(MouseTile, Tile3D)

void Tile3D::Take() {
    if (render_) return;
    render_ = GetComponent<engine::MeshRenderer>();
    for (std::size_t i = 0; !render_ && i < GetNode().Children().size(); ++i) {
        render_ = GetNode().Children()[i]->GetComponent<engine::MeshRenderer>();
    }
}

void Tile3D::OnCreated() {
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
    Take();
    if (!render_) return;
    render_->Tint = options.color.WithAlpha(1);
    render_->Opacity = options.color.A;
    if (options.texture) render_->Texture = options.texture;
}

void MouseTile::OnFirstFrame() {
    if (!shown_) Tile3D::IsVisible(false);
    if (render()) render()->RenderQueue = RenderQueue;
}

}  // namespace scorvex
