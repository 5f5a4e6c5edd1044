#pragma once

#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "engine/core/signal.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "shared/data/model/point.h"

namespace scorvex::engine {
class Camera;
}

namespace scorvex {

class InputController;
class TileMath;

/// The battle's orthographic camera on three nodes: this component's, the holder that pans, and the camera below it.
/// It keeps its focus targets in view, pans with a drag, zooms between limits that the screen and the visible area
/// give, stays inside that area and shakes on request. Positions of the holder are kept in the plane of the view: x
/// to the camera's right, y to its up, both from this component's node.
class CameraControl final : public engine::Component {
public:
    static const RecordType& Table();

    static constexpr float pixelPerUnit = 100;

    /// The area of the map that the view may show, in the plane of the view.
    float visibleAreaWidth = 20;
    float visibleAreaHeight = 20;
    float ScreenEdgeBuffer = 4;
    float smoothTime = 0.2f;
    float toMeter = 0.01f;
    float minDragPixels = 7;
    engine::Rect camBorders{{0.25f, 0.25f}, {0.75f, 0.75f}};

    bool IsDragging = false;
    bool LockDragging = false;
    bool LockZoom = false;
    bool IsAutoMovement = true;
    bool IsAutoZooming = true;
    bool needUpdatePosition = false;

    /// The battle's input; without it the camera neither drags nor zooms by hand.
    InputController* Controls = nullptr;
    /// Where cells lie, for a focus on cells.
    const TileMath* Tiles = nullptr;
    /// Whether the pointer is over the interface, which takes the press.
    std::function<bool()> IsUiRaycasted;
    engine::Signal<> OnResize;

    engine::Camera* mainCamera() const { return _camera; }
    engine::Node* cameraHolder() const { return holder_.Get(); }
    float MaxZoomPrc() const { return maxZoomPrc; }
    float MinZoomPrc() const { return minZoomPrc; }
    float CurrentPercentZoom() const { return _currentPercentZoom; }
    float originalSizeValue() const { return originalSize; }
    float requiredSizeValue() const { return requiredSize; }
    float minSizeValue() const { return minSize; }
    float maxSizeValue() const { return maxSize; }
    engine::Vec2 desired() const { return {desiredPosition.X, desiredPosition.Y}; }
    /// The holder's place in the plane of the view.
    engine::Vec2 HolderPosition() const;

    void Focus(const std::vector<engine::Handle<engine::Node>>& targets);
    void Focus(const std::vector<engine::Vec3>& positions);
    /// The world positions that the camera keeps in view, as the last focus gave them.
    const std::vector<engine::Vec3>& FocusedPositions() const { return targetPositions; }
    void Focus(const std::vector<Point>& cells);
    bool IsAllVisible();
    bool InVisible(engine::Vec3 position) const;
    void ZoomIn();
    void ZoomOut();
    /// Near, for the player's own step: at the zoom that the player's wheel or pinch chose last, else all the way in.
    void ZoomInToTheChosen();
    /// Back, to follow the opponent's step: as far as `WatchZoomPrc` of the near size, where the fighters still read,
    /// or the whole visible area when that is nearer.
    void ZoomOutToWatch();
    static constexpr float WatchZoomPrc = 2;
    void SetZoomPrecent(float value);
    void Shake(float duration, float amount);
    void Zoom();
    void Resize(float screenHeight);
    /// Takes the visible area from the ground that the battle is fought on, an axis-aligned box in the world centred
    /// under this component's node: its extent in the plane of the view with `margin` all round. Then the limits
    /// of the zoom follow it.
    void ShowGround(engine::Vec3 min, engine::Vec3 max, float margin);
    /// Zooms by the pinch, or the wheel, of the input controller.
    void zoomDelta();
    /// The bounds of the holder for a size: (min x, min y, max x, max y).
    engine::Rect measure(float size) const;

private:
    void OnCreated() override;
    void OnEnabled() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

    void Move();
    engine::Vec3 FindAveragePosition() const;
    float FindRequiredSize() const;
    void RefreshTargets();
    /// World to the plane of the view, and back to the holder's local place.
    engine::Vec3 ToView(engine::Vec3 world) const;
    engine::Vec3 HolderLocal(engine::Vec3 view) const;
    float Aspect() const;

    engine::Camera* _camera = nullptr;
    engine::Handle<engine::Node> holder_;
    engine::Vec3 moveVelocity;
    float zoomVelocity = 0;
    engine::Vec3 desiredPosition;
    bool mouseIsDown = false;
    int height = 0;
    int width = 0;
    std::vector<engine::Handle<engine::Node>> targetTransforms;
    std::vector<engine::Vec3> targetPositions;
    float originalSize = 1;
    float maxZoomPrc = 1;
    float minZoomPrc = 1;
    float _currentPercentZoom = 1;
    float minSize = 1;
    float maxSize = 1;
    engine::Vec2 lastPosPix;
    float requiredSize = 5;
    float aspectRatio = 1;
    float _shakeAmount = 0;
    float _shakeDuration = 0;
    engine::Vec3 originalPos;
    engine::Vec3 lastUserCamPosition;
    /// The size that the player's wheel or pinch chose, until the screen changes size.
    std::optional<float> chosenSize_;
    std::mt19937 random_{20240601u};
};

}  // namespace scorvex
