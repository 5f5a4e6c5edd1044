#pragma once

#include <memory>

#include "engine/core/handle.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace scorvex {

namespace engine {
class Canvas;
class Node;
}  // namespace engine

/// A spinner that turns in a picture of its own. Its child `Turning`, with whatever turns it, is drawn by a canvas of
/// its own into a render texture at the size shown, and this shows that texture in the spinner's box; so while it
/// turns, the canvases around it keep what they drew, and only its own few pixels are drawn again.
class UiWaitingSpinner final : public engine::Graphic {
public:
    static const RecordType& Table();

    UiWaitingSpinner() { BlocksPointer = false; }

    /// Whether the turning part shows nothing outside the circle that its box holds, as a round glyph does: then the
    /// texture needs only the box's side, since the corners that turn out of it are clear, and not its diagonal.
    bool Round = false;

    void Draw(engine::Painter& painter, const engine::Rect& area) override;
    bool AddDrawnState(engine::DrawnState& state) const override;

    /// The canvas that draws the turning part, once the spinner has been shown.
    engine::Canvas* Stage() const;

protected:
    void OnUpdate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    engine::Handle<engine::Canvas> stage_;
    engine::Handle<engine::Node> turning_;
    std::shared_ptr<engine::Texture> target_;
    /// The side of the texture in pixels, which the box's diagonal needs as the part turns (its side where it is
    /// round), and that asked for by the last frame drawn.
    int side_ = 0;
    int wanted_ = 0;
    engine::Vec2 shownSize_;
};

}  // namespace scorvex
