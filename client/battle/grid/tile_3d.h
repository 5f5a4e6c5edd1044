#pragma once

#include <memory>
#include <vector>

#include "client/battle/grid/visual_grid.h"
#include "engine/assets/picture.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace scorvex::engine {
class MeshRenderer;
struct Mesh;
}  // namespace scorvex::engine

namespace scorvex {

/// How a single tile is painted.
struct GridMaterialOptions {
    engine::Color color = engine::Color::White();
    engine::AssetRef<engine::Picture> texture;
    float texturePower = 0;
    float vertexColorPower = 0;
    float offsetUnits = 0;
    float offsetFactor = 0;
    engine::Vec2 offsetTexture;
    bool isAnimate = false;
};

/// One coloured square lying on the grid's plane, drawn by the mesh renderer of its node (or of its first child that
/// has one).
class Tile3D : public engine::Component {
public:
    static const RecordType& Table();

    GridMaterialOptions options;
    float size = 1;
    engine::Color color = engine::Color::White();

    virtual bool IsVisible() const { return _isVisible; }
    virtual void IsVisible(bool visible);
    void SetColor(engine::Color value);
    void SetPosition(engine::Vec3 position);
    void SetLocalPosition(engine::Vec3 position);
    engine::Vec3 GetLocalPosition() const;
    void SetOptions(GridMaterialOptions value) { options = std::move(value); }
    /// Gives the options' colour and picture to the renderer; a tile made without its own look (a cell's outline)
    /// keeps the renderer as it is.
    void UpdateMaterial();
    void SetOffset(float f) { options.offsetFactor = f; }
    void AddOffset(float f) { options.offsetFactor += f; }
    void SetTextureOffset(engine::Vec2 offset) { options.offsetTexture = offset; }
    bool IsAnimate() const { return options.isAnimate; }
    void IsAnimate(bool animate) { options.isAnimate = animate; }

    engine::MeshRenderer* render() const { return render_; }
    const std::vector<engine::Vec3>& vertices() const { return _vertices; }
    const std::vector<engine::Color>& colors() const { return _colors; }

protected:
    void OnCreated() override;
    void Take();

    bool _isVisible = true;
    /// Whether the tile took a look of its own when it was made, which `UpdateMaterial` writes into.
    bool hasOwnLook_ = false;
    std::vector<engine::Vec3> _vertices;
    std::vector<engine::Color> _colors;
    std::shared_ptr<engine::Mesh> mesh_;

private:
    engine::MeshRenderer* render_ = nullptr;
};

/// The outline of one cell on a scene object of its own: four strips, top, bottom, left and right, four vertices
/// each, whose colour, width and dash are set side by side.
class Cell final : public Tile3D {
public:
    static const RecordType& Table();

    float borderWidth = 0.1f;

    void SetBorderColor(engine::Color value, TileBorder sides);
    /// The colour of the first side named, in the order top, bottom, left, right; with none, the cell's colour.
    engine::Color GetBorderColor(TileBorder sides) const;
    void SetBorderVisible(bool visible, TileBorder sides);
    /// With `pushOut` the strips lie a quarter of the width further out.
    void SetBorderWidth(float width, TileBorder sides, bool pushOut);
    void SetBorderDash(bool dashed, TileBorder sides);

    const std::vector<engine::Vec2>& uv() const { return _uv; }

private:
    void OnCreated() override;
    void Upload();

    std::vector<engine::Vec2> _uv;
};

/// The tile under the pointer: hidden until the grid indication shows it, drawn over the grid.
class MouseTile final : public Tile3D {
public:
    static const RecordType& Table();

    static constexpr std::int32_t RenderQueue = 1002;

    bool IsVisible() const override { return _isVisible; }
    void IsVisible(bool visible) override {
        shown_ = true;
        Tile3D::IsVisible(visible);
    }

private:
    /// It starts hidden, unless it was shown or hidden before its first frame.
    void OnFirstFrame() override;

    bool shown_ = false;
};

}  // namespace scorvex
