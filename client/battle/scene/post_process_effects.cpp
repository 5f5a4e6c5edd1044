/*
 * Draws shading over a camera's whole view as a sprite on a node under that camera. `CoverTheView`
 * does the fitting for both components: `PostProcessEffects` reaches it through `UpdateTexture`,
 * when it is enabled or the screen's size differs from the one it remembered, while `ViewCover`
 * calls it in each late update and so follows the zoom too. The flag, picture and colour are plain
 * fields that the late update copies to the sprite.
 */
#include "client/battle/scene/post_process_effects.h"

#include <cmath>

#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/ui/screen.h"
#include "engine/world/camera.h"
#include "engine/world/shapes.h"

namespace scorvex {

SCORVEX_COMPONENT(PostProcessEffects, engine::Component, UsePerimeterShading, texture, _color)
SCORVEX_COMPONENT(ViewCover, engine::Component)

namespace {

/// Over everything else in the world.
constexpr std::int32_t ShadingQueue = 4000;

}  // namespace

void PostProcessEffects::OnCreated() {
    cam = GetComponent<engine::Camera>();
    engine::Node& node = engine::Node::Create("PerimeterShading", &GetNode());
    shading_ = &node.AddComponent<engine::SpriteRenderer>();
    shading_->Pivot = {0.5f, 0.5f};
    shading_->Face = engine::Facing::Camera;
    shading_->RenderQueue = ShadingQueue;
    shading_->Sprite = texture;
    // Comes after `shading_` is set, since the setter passes the colour on only when there is a
    // sprite.
    color(_color);
}

void PostProcessEffects::OnEnabled() { UpdateTexture(); }

// Enabling does not show the sprite again by itself; the next late update does, if
// `UsePerimeterShading` is on.
void PostProcessEffects::OnDisabled() {
    if (shading_) shading_->SetEnabled(false);
}

void PostProcessEffects::color(engine::Color value) {
    _color = value;
    if (shading_) shading_->Color = value;
}

void CoverTheView(engine::SpriteRenderer& sprite, const engine::Camera& lens) {
    // Across the whole view, a little in front of the near plane, facing the camera as its node does.
    const engine::Screen& screen = engine::Screen::Current();
    const float distance = lens.NearClip + 0.5f;
    // The height of the view at that distance. An orthographic size of 5 gives 10; a field of view
    // of 60 degrees at distance 0.8 gives 2 * 0.8 * tan(30°), about 0.92. Dividing by 360 rather
    // than 180 halves the angle.
    const float high =
        lens.Orthographic ? lens.OrthographicSize * 2 : 2 * distance * std::tan(lens.FieldOfView * 3.14159265f / 360);
    const float aspect = screen.Height > 0 ? static_cast<float>(screen.Width) / static_cast<float>(screen.Height) : 1;
    sprite.Pivot = {0.5f, 0.5f};
    sprite.Size = {high * aspect, high};
    // The place is local, so it fits the view only while the sprite's parent stands and faces as
    // the camera does.
    sprite.GetNode().SetLocalPosition({0, 0, distance});
    sprite.GetNode().SetLocalRotation({});
}

void PostProcessEffects::UpdateTexture() {
    const engine::Screen& screen = engine::Screen::Current();
    _lastWidth = screen.Width;
    _lastHeight = screen.Height;
    if (shading_ && cam) CoverTheView(*shading_, *cam);
}

void ViewCover::OnLateUpdate() {
    auto* sprite = GetComponent<engine::SpriteRenderer>();
    const auto* lens = GetNode().GetComponentInParent<engine::Camera>();
    if (sprite && lens) CoverTheView(*sprite, *lens);
}

void PostProcessEffects::OnLateUpdate() {
    const engine::Screen& screen = engine::Screen::Current();
    if (screen.Width != _lastWidth || screen.Height != _lastHeight) UpdateTexture();
    if (!shading_) return;
    shading_->Sprite = texture;
    shading_->SetEnabled(UsePerimeterShading);
    // Written again each frame, so that an animated colour takes effect.
    color(_color);
}

}  // namespace scorvex
