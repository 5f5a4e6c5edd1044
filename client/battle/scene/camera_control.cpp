#include "client/battle/scene/camera_control.h"

#include <algorithm>
#include <cmath>

#include "client/battle/grid/input_controller.h"
#include "client/battle/grid/tile_math.h"
#include "client/ui/scene/geometry.h"
#include "engine/core/time.h"
#include "engine/scene/fields.h"
#include "engine/ui/screen.h"
#include "engine/world/camera.h"

namespace scorvex {

using engine::Vec2;
using engine::Vec3;

SCORVEX_COMPONENT(CameraControl, engine::Component, visibleAreaWidth, visibleAreaHeight, ScreenEdgeBuffer, smoothTime)

namespace {

/// A critically damped spring toward `target` over about `smoothTime`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float delta) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * delta;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * delta;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never past the target.
    if ((target - current > 0) == (result > target)) {
        result = target;
        velocity = delta > 0 ? (result - target) / delta : 0;
    }
    return result;
}

/// Raised to `low`, then lowered to `high`: where the two cross, the upper bound wins.
float Bound(float value, float low, float high) { return std::min(std::max(value, low), high); }

}  // namespace

void CameraControl::OnCreated() {
    _camera = GetNode().GetComponentInChildren<engine::Camera>(engine::Search::IncludeInactive);
    if (_camera && _camera->GetNode().Parent() && _camera->GetNode().Parent() != &GetNode()) {
        holder_ = *_camera->GetNode().Parent();
    }
    minZoomPrc = 1;
    const engine::Screen& screen = engine::Screen::Current();
    width = screen.Width;
    height = screen.Height;
    Resize(static_cast<float>(height));
    IsAutoMovement = IsAutoZooming = true;
    desiredPosition = {HolderPosition().X, HolderPosition().Y, 0};
    requiredSize = _camera ? _camera->OrthographicSize : requiredSize;
}

void CameraControl::OnEnabled() {
    if (_camera) originalPos = _camera->GetNode().LocalPosition();
}

float CameraControl::Aspect() const {
    const engine::Screen& screen = engine::Screen::Current();
    return screen.Height > 0 ? static_cast<float>(screen.Width) / static_cast<float>(screen.Height) : 1;
}

Vec3 CameraControl::ToView(Vec3 world) const {
    if (!_camera) return world;
    const Vec3 d = world - GetNode().Position();
    const engine::Node& eye = _camera->GetNode();
    return {Dot(d, eye.Rotation() * Vec3::Right()), Dot(d, eye.Rotation() * Vec3::Up()), Dot(d, eye.Forward())};
}

Vec3 CameraControl::HolderLocal(Vec3 view) const {
    if (!_camera) return view;
    const engine::Node& eye = _camera->GetNode();
    const Vec3 world = eye.Rotation() * Vec3::Right() * view.X + eye.Rotation() * Vec3::Up() * view.Y;
    return GetNode().Rotation().Inverse() * world;
}

Vec2 CameraControl::HolderPosition() const {
    if (!holder_) return {};
    const Vec3 v = ToView(holder_->Position());
    return {v.X, v.Y};
}

void CameraControl::Resize(float screenHeight) {
    originalSize = screenHeight / pixelPerUnit * 0.5f;
    if (_camera) _camera->OrthographicSize = originalSize;
    aspectRatio = Aspect();
    const float area = visibleAreaHeight > 0 ? visibleAreaWidth / visibleAreaHeight : 1;
    maxZoomPrc = std::min(1.f, area / aspectRatio) * visibleAreaHeight * 0.5f / originalSize;
    // On a screen taller than the area the largest size falls below the screen's own: the smallest follows it down,
    // so that zooming out never zooms in.
    minZoomPrc = std::min(1.f, maxZoomPrc);
    minSize = originalSize * minZoomPrc;
    maxSize = originalSize * maxZoomPrc;
    chosenSize_.reset();
    OnResize.Raise();
}

void CameraControl::ShowGround(Vec3 min, Vec3 max, float margin) {
    float across = 0;
    float up = 0;
    for (const float x : {min.X, max.X}) {
        for (const float z : {min.Z, max.Z}) {
            const Vec3 corner = ToView({x, max.Y, z});
            across = std::max(across, std::abs(corner.X));
            up = std::max(up, std::abs(corner.Y));
        }
    }
    visibleAreaWidth = 2 * (across + margin);
    visibleAreaHeight = 2 * (up + margin);
    Resize(static_cast<float>(engine::Screen::Current().Height));
}

engine::Rect CameraControl::measure(float size) const {
    const float aspect = Aspect();
    return {{size * aspect - visibleAreaWidth / 2, size - visibleAreaHeight / 2},
            {visibleAreaWidth / 2 - size * aspect, visibleAreaHeight / 2 - size}};
}

void CameraControl::RefreshTargets() {
    std::erase_if(targetTransforms, [](const engine::Handle<engine::Node>& node) { return !node; });
    if (targetTransforms.empty()) return;
    targetPositions.clear();
    for (const auto& node : targetTransforms) targetPositions.push_back(node->Position());
}

void CameraControl::Focus(const std::vector<engine::Handle<engine::Node>>& targets) {
    targetTransforms = targets;
    targetPositions.clear();
    RefreshTargets();
    IsAutoMovement = true;
    IsAutoZooming = targetPositions.size() > 1;
    needUpdatePosition = !IsAllVisible();
}

void CameraControl::Focus(const std::vector<Vec3>& positions) {
    targetTransforms.clear();
    targetPositions = positions;
    IsAutoMovement = true;
    IsAutoZooming = targetPositions.size() > 1;
    needUpdatePosition = !IsAllVisible();
}

void CameraControl::Focus(const std::vector<Point>& cells) {
    std::vector<Vec3> positions;
    const engine::Node* map = GetNode().Parent();
    for (const Point cell : cells) {
        const Vec3 local = Tiles ? Tiles->PointToUnit(cell) : TileMath().PointToUnit(cell);
        positions.push_back(map ? map->TransformPoint(local) : local);
    }
    Focus(positions);
}

bool CameraControl::InVisible(Vec3 position) const {
    if (!_camera) return false;
    const Vec3 screen = _camera->WorldToScreenPoint(position);
    const Vec2 pixels = _camera->PixelSize();
    if (pixels.X <= 0 || pixels.Y <= 0) return false;
    const float vx = screen.X / pixels.X;
    const float vy = screen.Y / pixels.Y;
    return camBorders.Min.X < vx && vx < camBorders.Max.X && camBorders.Min.Y < vy && vy < camBorders.Max.Y;
}

bool CameraControl::IsAllVisible() {
    if (!_camera) return true;
    RefreshTargets();
    const float saved = std::exchange(_camera->OrthographicSize, requiredSize);
    const bool all = std::ranges::all_of(targetPositions, [&](Vec3 p) { return InVisible(p); });
    _camera->OrthographicSize = saved;
    return all;
}

void CameraControl::ZoomIn() {
    requiredSize = originalSize * minZoomPrc;
    needUpdatePosition = true;
}

void CameraControl::ZoomOut() {
    requiredSize = originalSize * maxZoomPrc;
    needUpdatePosition = true;
}

void CameraControl::ZoomInToTheChosen() {
    requiredSize = chosenSize_ ? Bound(*chosenSize_, minSize, maxSize) : originalSize * minZoomPrc;
    needUpdatePosition = true;
}

void CameraControl::ZoomOutToWatch() {
    requiredSize = originalSize * std::min(maxZoomPrc, std::max(minZoomPrc, WatchZoomPrc));
    needUpdatePosition = true;
}

void CameraControl::SetZoomPrecent(float value) {
    IsAutoMovement = true;
    IsAutoZooming = false;
    const float v = std::clamp(value, 0.f, 1.f);
    const float p = Bound(minZoomPrc + v * (maxZoomPrc - minZoomPrc), minZoomPrc, maxZoomPrc);
    requiredSize = p * originalSize;
    needUpdatePosition = true;
}

void CameraControl::Shake(float duration, float amount) {
    _shakeDuration = duration;
    _shakeAmount = amount;
}

void CameraControl::Zoom() {
    if (!LockZoom && IsAutoZooming) requiredSize = FindRequiredSize();
}

Vec3 CameraControl::FindAveragePosition() const {
    if (targetPositions.empty()) return desiredPosition;
    Vec3 sum;
    for (const Vec3 p : targetPositions) sum += p;
    const Vec3 view = ToView(sum / static_cast<float>(targetPositions.size()));
    return {view.X, view.Y, desiredPosition.Z};
}

float CameraControl::FindRequiredSize() const {
    if (targetPositions.empty()) return _camera ? _camera->OrthographicSize : requiredSize;
    float size = 0;
    for (std::size_t i = 1; i < targetPositions.size(); ++i) {
        const Vec3 d = ToView(targetPositions[i]) - desiredPosition;
        size = std::max({size, std::abs(d.Y), std::abs(d.X) / Aspect()});
    }
    return std::min(std::max(size + ScreenEdgeBuffer, minSize), maxSize);
}

void CameraControl::zoomDelta() {
    if (!Controls || !_camera) return;
    IsAutoMovement = false;
    IsAutoZooming = false;
    const float p = _currentPercentZoom - 0.8f * Controls->zoomDelta();
    requiredSize = Bound(p, minZoomPrc, maxZoomPrc) * originalSize;
    chosenSize_ = requiredSize;
    // The anchor is the middle of the view, where the camera itself stands: the view zooms about its centre.
    if (p > 0) desiredPosition = {HolderPosition().X, HolderPosition().Y, desiredPosition.Z};
}

void CameraControl::OnUpdate() {
    if (!Controls) return;
    const bool overUi = IsUiRaycasted && IsUiRaycasted();
    const bool pinching = Controls->ZoomPrepare();
    if (!overUi && !mouseIsDown && Controls->OnMouseDown() && !pinching) {
        mouseIsDown = true;
        lastPosPix = Controls->pressPosition();
    } else if (Controls->OnMouseUp() || pinching) {
        mouseIsDown = false;
    }
    // A press let go within the same frame (a quick tap, or a long frame) holds nothing: else the view would follow
    // the bare pointer until the next press.
    if (mouseIsDown && Controls->OnMouseUp() && !Controls->IsMouseHeld()) mouseIsDown = false;
}

void CameraControl::Move() {
    if (!mouseIsDown || !Controls) {
        IsDragging = false;
        if (IsAutoMovement && needUpdatePosition) desiredPosition = FindAveragePosition();
        return;
    }
    if (LockDragging) return;
    const Vec2 pointer = Controls->mousePosition();
    const Vec2 delta = (lastPosPix - pointer) * toMeter * _currentPercentZoom;
    const Vec2 holder = HolderPosition();
    if (!IsDragging) {
        const float moved = (pointer - lastPosPix).LengthSquared();
        lastPosPix = pointer;
        IsDragging = moved >= minDragPixels;
        if (!IsDragging) return;
    } else {
        lastPosPix = pointer;
    }
    desiredPosition = {holder.X + delta.X, holder.Y + delta.Y, desiredPosition.Z};
    lastUserCamPosition = desiredPosition;
    IsAutoMovement = false;
    IsAutoZooming = false;
}

void CameraControl::OnLateUpdate() {
    const engine::Screen& screen = engine::Screen::Current();
    if (screen.Height != height || screen.Width != width) {
        height = screen.Height;
        width = screen.Width;
        Resize(static_cast<float>(height));
    }
    RefreshTargets();
    if (Controls && Controls->zoomDelta() != 0) zoomDelta();
    Move();
    if (!LockZoom && IsAutoZooming) requiredSize = FindRequiredSize();
    const engine::Rect bounds = measure(requiredSize);
    desiredPosition.X = Bound(desiredPosition.X, bounds.Min.X, bounds.Max.X);
    desiredPosition.Y = Bound(desiredPosition.Y, bounds.Min.Y, bounds.Max.Y);

    const float delta = engine::Time::Delta();
    Vec2 next = HolderPosition();
    if (IsDragging) {
        next = {desiredPosition.X, desiredPosition.Y};
    } else {
        next.X = SmoothDamp(next.X, desiredPosition.X, moveVelocity.X, smoothTime, delta);
        next.Y = SmoothDamp(next.Y, desiredPosition.Y, moveVelocity.Y, smoothTime, delta);
    }
    if (_camera) {
        _camera->OrthographicSize =
            SmoothDamp(_camera->OrthographicSize, requiredSize, zoomVelocity, smoothTime, delta);
        _currentPercentZoom = _camera->OrthographicSize / originalSize;
    }
    if (holder_) holder_->SetLocalPosition(HolderLocal({next.X, next.Y, 0}));

    if (!_camera) return;
    if (_shakeDuration > 0) {
        std::uniform_real_distribution<float> unit(-1, 1);
        Vec3 p;
        do p = {unit(random_), unit(random_), unit(random_)};
        while (p.LengthSquared() > 1);
        _camera->GetNode().SetLocalPosition(originalPos + p * _shakeAmount);
        _shakeDuration -= delta;
    } else {
        _shakeDuration = 0;
        _camera->GetNode().SetLocalPosition(originalPos);
    }
}

}  // namespace scorvex
