#pragma once

#include "engine/assets/asset.h"
#include "engine/assets/picture.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace scorvex::engine {
class Camera;
class SpriteRenderer;
}  // namespace scorvex::engine

namespace scorvex {

/// The coloured shading of the screen's edge that the battle plays as an alert. It lives on the battle camera and,
/// while `UsePerimeterShading` is on, lays its picture over the whole of the camera's view, in its colour, just in
/// front of the camera; it follows the screen's size. The object's animation may change the colour. The tinted
/// picture in front of the camera stands in for drawing the frame off screen and back through a shading material.
class PostProcessEffects final : public engine::Component {
public:
    static const RecordType& Table();

    bool UsePerimeterShading = false;
    /// The edge's picture.
    engine::AssetRef<engine::Picture> texture;

    engine::Color color() const { return _color; }
    void color(engine::Color value);
    /// Fits the shading to the screen as it is now.
    void UpdateTexture();
    /// The sprite that draws the shading; null before the component is created.
    engine::SpriteRenderer* shading() const { return shading_; }

private:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateUpdate() override;

    engine::Color _color{0, 0, 0, 1};
    engine::Camera* cam = nullptr;
    engine::SpriteRenderer* shading_ = nullptr;
    int _lastWidth = 0;
    int _lastHeight = 0;
};

/// Lays `sprite` over the whole of `lens`'s view as it is now, a little in front of its near plane.
void CoverTheView(engine::SpriteRenderer& sprite, const engine::Camera& lens);

/// Keeps the sprite of its node over the whole view of the camera above it, as the screen's size and the camera's
/// zoom change: the shading of the screen's edge that the round's banner plays.
class ViewCover final : public engine::Component {
public:
    static const RecordType& Table();

private:
    void OnLateUpdate() override;
};

}  // namespace scorvex
