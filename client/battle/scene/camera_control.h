#pragma once

#include <functional>
#include <optional>
#include <random>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/signal.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/world/camera.h"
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
///
/// The controls over the battle cover parts of the view. What they leave clear (`ClearArea`) is where the framing
/// happens: a focus aims at its middle, its window for a target that needs no move is the middle of it, and a size
/// fitted to several targets fits them into it.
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
    /// The top of a figure in focus, in the world, such as the panel over its head; none where the node is all
    /// there is to keep in view.
    std::function<std::optional<engine::Vec3>(const engine::Node&)> TopOf;
    engine::Signal<> OnResize;

    engine::Camera* mainCamera() const { return _camera; }
    /// The camera of the battle view in the current scene, else the scene's main one; none without either.
    static engine::Camera* BattleCameraOrMain();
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
    /// The game's own framing of a moment of the player's step: the first target is the fighter on turn, the rest
    /// what it has to see (its foes). The view fits them all into the clear area, at the size it had or wider where
    /// they need the room. Once the player has dragged or zoomed by hand, the player's view stands: only a first
    /// target that lies outside the clear area is brought into it, at the player's zoom.
    void Frame(const std::vector<engine::Handle<engine::Node>>& targets);
    /// The player has dragged or zoomed the view by hand since the game last put it in focus.
    bool HeldByPlayer() const { return heldByPlayer_; }
    /// The player's view gives way to the game's framing again, as the player acts.
    void LetGo() { heldByPlayer_ = false; }
    /// Whether the point shows inside the clear area, as the view stands now.
    bool ShowsClear(engine::Vec3 position) const;
    bool IsAllVisible();
    bool InVisible(engine::Vec3 position) const;
    /// The screen's areas, in pixels from the lower left corner, that the controls over the battle cover: the view
    /// frames in the largest rectangle that none of them overlaps.
    void KeepClearOf(std::span<const engine::Rect> covered);
    /// Where the view frames, in pixels from the lower left corner: the whole view until the controls are measured.
    engine::Rect ClearArea() const;
    /// The camera's ray through the middle of the clear area as the last frame showed it: the ground that the view
    /// frames, before a change of the screen's size changes the picture.
    std::optional<engine::Ray> FramingRay() const { return framingRay_; }
    /// The largest rectangle inside `screen` that overlaps none of `covered`; where they leave none, `screen`.
    static engine::Rect LargestClearRect(const engine::Rect& screen, std::span<const engine::Rect> covered);
    void ZoomIn();
    void ZoomOut();
    void SetZoomPrecent(float value);
    void Shake(float duration, float amount);
    void Zoom();
    void Resize(float screenHeight);
    /// Takes the visible area from the ground that the battle is fought on, an axis-aligned box in the world centred
    /// under this component's node: its extent in the plane of the view with `margin` all round, widened or heightened
    /// to the shape of the clear area. Then the limits of the zoom follow it.
    void ShowGround(engine::Vec3 min, engine::Vec3 max, float margin);
    /// Zooms by the pinch, or the wheel, of the input controller.
    void zoomDelta();
    /// The bounds of the holder for a size: (min x, min y, max x, max y).
    engine::Rect measure(float size) const;
    /// The same for the clear area in place of the whole view, which the holder keeps to.
    engine::Rect ClearBounds(float size) const;

private:
    void OnCreated() override;
    void OnEnabled() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

    void Move();
    engine::Vec3 FindAveragePosition() const;
    float FindRequiredSize() const;
    /// The size that the camera heads for, with the fitted size that an automatic zoom takes.
    float AimSize() const;
    /// The mean of the targets' positions in the plane of the view.
    engine::Vec3 TargetsMiddle() const;
    /// Where the holder stands, from a point it looks at, for that point to show at the middle of the clear area.
    engine::Vec2 ClearOffset(float size) const;
    void RefreshTargets();
    /// Each target's position, and the top of each figure in focus.
    std::vector<engine::Vec3> TargetPoints() const;
    /// World to the plane of the view, and back to the holder's local place.
    engine::Vec3 ToView(engine::Vec3 world) const;
    engine::Vec3 HolderLocal(engine::Vec3 view) const;
    float Aspect() const;
    /// The zoom's limits from the screen's height, the visible area and the clear area.
    void Limits();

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
    std::vector<engine::Vec3> targetTops_;
    /// The clear area in viewport units.
    engine::Rect clear_{{0, 0}, {1, 1}};
    std::vector<engine::Rect> covered_;
    /// Frames left in which the view follows its targets without easing.
    int snapFrames_ = 0;
    /// While the view glides at a steady zoom: where the glide started, in the plane of the view, and where it is
    /// now, which the view stands on whole pixels of the screen from the start near.
    std::optional<engine::Vec2> glideFrom_;
    engine::Vec2 glided_;
    /// Where the last glide came to rest, in the plane of the view and as the holder's place, while the view stays.
    std::optional<std::pair<engine::Vec2, engine::Vec3>> rest_;
    std::optional<engine::Ray> framingRay_;
    bool heldByPlayer_ = false;
    /// The extent of the ground with its margin, in the plane of the view, where the visible area is taken from it.
    std::optional<engine::Vec2> ground_;
    /// The size when several targets were put in focus: fitting them zooms out from it, never in.
    float sizeAtFocus_ = 0;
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
    std::mt19937 random_{20240601u};
};

}  // namespace scorvex
