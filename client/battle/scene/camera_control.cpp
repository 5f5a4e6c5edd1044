#include "client/battle/scene/camera_control.h"

#include <algorithm>
#include <cmath>

#include "client/battle/grid/input_controller.h"
#include "client/battle/grid/tile_math.h"
#include "client/battle/view/tactical_view.h"
#include "client/ui/scene/geometry.h"
#include "engine/core/time.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/ui/screen.h"
#include "engine/world/camera.h"

namespace scorvex {

using engine::Vec2;
using engine::Vec3;

SCORVEX_COMPONENT(CameraControl, engine::Component, visibleAreaWidth, visibleAreaHeight, ScreenEdgeBuffer, smoothTime)

engine::Camera* CameraControl::BattleCameraOrMain() {
    const auto* view = engine::Scene::Current().FindComponent<TacticalViewInstance>();
    const auto* control = view ? view->GetNode().GetComponentInChildren<CameraControl>() : nullptr;
    return control && control->mainCamera() ? control->mainCamera() : engine::Camera::Main();
}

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
    Limits();
    OnResize.Raise();
}

void CameraControl::Limits() {
    const Vec2 clear{std::max(clear_.Width(), 1e-2f), std::max(clear_.Height(), 1e-2f)};
    const float clearAspect = aspectRatio * clear.X / clear.Y;
    // Taken from the ground, the visible area has the shape of the clear area round it: the widest view then shows
    // the whole ground where the controls leave the view clear, with the district beside it.
    if (ground_) {
        visibleAreaWidth = std::max(ground_->X, ground_->Y * clearAspect);
        visibleAreaHeight = std::max(ground_->Y, ground_->X / clearAspect);
    }
    // The widest view shows at most the visible area where the controls leave it clear: its height when the clear
    // area is no wider than the visible area, else its width. Without controls the clear area is the whole view.
    const float area = visibleAreaHeight > 0 ? visibleAreaWidth / visibleAreaHeight : 1;
    const float widest = std::min(1.f, area / clearAspect) * visibleAreaHeight * 0.5f / clear.Y;
    // A view at the widest zoom stays there as the limit moves, and one at the nearest at the nearest.
    const bool measured = maxSize > minSize + 1e-4f;
    const bool atWidest = measured && requiredSize >= maxSize - 1e-4f;
    const bool atNearest = measured && requiredSize <= minSize + 1e-4f;
    maxZoomPrc = widest / originalSize;
    // On a screen taller than the area the largest size falls below the screen's own: the smallest follows it down,
    // so that zooming out never zooms in.
    minZoomPrc = std::min(1.f, maxZoomPrc);
    minSize = originalSize * minZoomPrc;
    maxSize = originalSize * maxZoomPrc;
    if (atWidest) requiredSize = maxSize;
    if (atNearest) requiredSize = minSize;
    if (measured) requiredSize = std::clamp(requiredSize, minSize, maxSize);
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
    ground_ = Vec2{2 * (across + margin), 2 * (up + margin)};
    Resize(static_cast<float>(engine::Screen::Current().Height));
}

engine::Rect CameraControl::measure(float size) const {
    const float aspect = Aspect();
    return {{size * aspect - visibleAreaWidth / 2, size - visibleAreaHeight / 2},
            {visibleAreaWidth / 2 - size * aspect, visibleAreaHeight / 2 - size}};
}

engine::Rect CameraControl::ClearBounds(float size) const {
    // The clear area stays inside the visible area, as the whole view would without controls: what lies past the
    // area then shows only under them.
    const float across = 2 * size * Aspect();
    const float up = 2 * size;
    return {
        {(0.5f - clear_.Min.X) * across - visibleAreaWidth / 2, (0.5f - clear_.Min.Y) * up - visibleAreaHeight / 2},
        {visibleAreaWidth / 2 - (clear_.Max.X - 0.5f) * across, visibleAreaHeight / 2 - (clear_.Max.Y - 0.5f) * up}};
}

engine::Rect CameraControl::LargestClearRect(const engine::Rect& screen, std::span<const engine::Rect> covered) {
    // Every side of the largest clear rectangle lies on a side of the screen or of a covered area: each pair of such
    // edges across is tried, with the widest gap up the screen that the areas between them leave.
    std::vector<float> across{screen.Min.X, screen.Max.X};
    for (const engine::Rect& area : covered) {
        for (const float x : {area.Min.X, area.Max.X}) {
            if (x > screen.Min.X && x < screen.Max.X) across.push_back(x);
        }
    }
    std::ranges::sort(across);
    across.erase(std::ranges::unique(across).begin(), across.end());
    engine::Rect best{};
    float bestArea = 0;
    std::vector<std::pair<float, float>> spans;
    for (std::size_t left = 0; left < across.size(); ++left) {
        for (std::size_t right = left + 1; right < across.size(); ++right) {
            const float x0 = across[left];
            const float x1 = across[right];
            spans.clear();
            for (const engine::Rect& area : covered) {
                if (area.IsEmpty() || area.Max.X <= x0 || area.Min.X >= x1) continue;
                spans.emplace_back(std::max(area.Min.Y, screen.Min.Y), std::min(area.Max.Y, screen.Max.Y));
            }
            std::ranges::sort(spans);
            float from = screen.Min.Y;
            const auto consider = [&](float to) {
                if ((x1 - x0) * (to - from) > bestArea) {
                    bestArea = (x1 - x0) * (to - from);
                    best = {{x0, from}, {x1, to}};
                }
            };
            for (const auto& [low, high] : spans) {
                if (low > from) consider(low);
                from = std::max(from, high);
            }
            if (screen.Max.Y > from) consider(screen.Max.Y);
        }
    }
    return bestArea > 0 ? best : screen;
}

void CameraControl::KeepClearOf(std::span<const engine::Rect> covered) {
    const Vec2 pixels = _camera ? _camera->PixelSize() : engine::Screen::Current().Size();
    if (pixels.X <= 0 || pixels.Y <= 0) return;
    // The areas change only when the controls do: the rectangle is worked out again only then.
    if (std::ranges::equal(covered, covered_) && !covered_.empty()) return;
    covered_.assign(covered.begin(), covered.end());
    const engine::Rect clear = LargestClearRect({{0, 0}, pixels}, covered);
    const engine::Rect before = clear_;
    clear_ = {{clear.Min.X / pixels.X, clear.Min.Y / pixels.Y}, {clear.Max.X / pixels.X, clear.Max.Y / pixels.Y}};
    if (clear_ != before) Limits();
}

engine::Rect CameraControl::ClearArea() const {
    const Vec2 pixels = _camera ? _camera->PixelSize() : engine::Screen::Current().Size();
    return {{clear_.Min.X * pixels.X, clear_.Min.Y * pixels.Y}, {clear_.Max.X * pixels.X, clear_.Max.Y * pixels.Y}};
}

Vec2 CameraControl::ClearOffset(float size) const {
    const Vec2 middle = clear_.Center();
    return {(0.5f - middle.X) * 2 * size * Aspect(), (0.5f - middle.Y) * 2 * size};
}

void CameraControl::RefreshTargets() {
    std::erase_if(targetTransforms, [](const engine::Handle<engine::Node>& node) { return !node; });
    if (targetTransforms.empty()) return;
    targetPositions.clear();
    targetTops_.clear();
    for (const auto& node : targetTransforms) {
        targetPositions.push_back(node->Position());
        if (TopOf) {
            if (const auto top = TopOf(*node)) targetTops_.push_back(*top);
        }
    }
}

std::vector<Vec3> CameraControl::TargetPoints() const {
    std::vector<Vec3> points = targetPositions;
    points.insert(points.end(), targetTops_.begin(), targetTops_.end());
    return points;
}

void CameraControl::Focus(const std::vector<engine::Handle<engine::Node>>& targets) {
    targetTransforms = targets;
    targetPositions.clear();
    targetTops_.clear();
    RefreshTargets();
    heldByPlayer_ = false;
    IsAutoMovement = true;
    IsAutoZooming = targetPositions.size() > 1;
    sizeAtFocus_ = requiredSize;
    needUpdatePosition = !IsAllVisible();
}

void CameraControl::Focus(const std::vector<Vec3>& positions) {
    targetTransforms.clear();
    targetTops_.clear();
    targetPositions = positions;
    heldByPlayer_ = false;
    IsAutoMovement = true;
    IsAutoZooming = targetPositions.size() > 1;
    sizeAtFocus_ = requiredSize;
    needUpdatePosition = !IsAllVisible();
}

void CameraControl::Frame(const std::vector<engine::Handle<engine::Node>>& targets) {
    if (targets.empty() || !targets.front()) return;
    if (!heldByPlayer_) {
        Focus(targets);
        return;
    }
    const engine::Node& first = *targets.front();
    std::vector<Vec3> points{first.Position()};
    if (TopOf) {
        if (const auto top = TopOf(first)) points.push_back(*top);
    }
    if (std::ranges::all_of(points, [&](Vec3 p) { return ShowsClear(p); })) return;
    Focus(std::vector<engine::Handle<engine::Node>>{targets.front()});
    heldByPlayer_ = true;
}

bool CameraControl::ShowsClear(Vec3 position) const {
    if (!_camera) return false;
    const Vec3 screen = _camera->WorldToScreenPoint(position);
    return ClearArea().Contains({screen.X, screen.Y});
}

void CameraControl::Focus(const std::vector<Point>& cells) {
    std::vector<Vec3> positions;
    // A cell's place is in the map's space, and the targets are in the world's: the map need not stand at the origin.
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
    // The window is that part of the clear area, as it would be of a view that the controls left whole.
    const Vec2 size = clear_.Size();
    const Vec2 low = clear_.Min + Vec2{camBorders.Min.X * size.X, camBorders.Min.Y * size.Y};
    const Vec2 high = clear_.Min + Vec2{camBorders.Max.X * size.X, camBorders.Max.Y * size.Y};
    return low.X < vx && vx < high.X && low.Y < vy && vy < high.Y;
}

bool CameraControl::IsAllVisible() {
    if (!_camera) return true;
    RefreshTargets();
    const float saved = std::exchange(_camera->OrthographicSize, requiredSize);
    const bool all = std::ranges::all_of(TargetPoints(), [&](Vec3 p) { return InVisible(p); });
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
    if (!LockZoom && IsAutoZooming) requiredSize = AimSize();
}

float CameraControl::AimSize() const {
    // Fitting several targets in keeps the size that they were put in focus at, unless they need more room.
    return !LockZoom && IsAutoZooming ? std::min(std::max(FindRequiredSize(), sizeAtFocus_), maxSize) : requiredSize;
}

Vec3 CameraControl::TargetsMiddle() const {
    Vec3 sum;
    for (const Vec3 p : targetPositions) sum += p;
    return ToView(sum / static_cast<float>(targetPositions.size()));
}

Vec3 CameraControl::FindAveragePosition() const {
    if (targetPositions.empty()) return desiredPosition;
    // The middle of the targets goes to the middle of the clear area, which need not be the middle of the view.
    const Vec3 middle = TargetsMiddle();
    const Vec2 offset = ClearOffset(AimSize());
    return {middle.X + offset.X, middle.Y + offset.Y, desiredPosition.Z};
}

float CameraControl::FindRequiredSize() const {
    if (targetPositions.empty()) return _camera ? _camera->OrthographicSize : requiredSize;
    // Measured from the middle that the view aims at, every target counts, the first among them; the half-height
    // found is the clear area's, of which the view's is a multiple.
    const Vec3 middle = TargetsMiddle();
    const Vec2 clear = clear_.Size();
    const float clearAspect = Aspect() * clear.X / std::max(clear.Y, 1e-4f);
    float size = 0;
    for (const Vec3 p : TargetPoints()) {
        const Vec3 d = ToView(p) - middle;
        size = std::max({size, std::abs(d.Y), std::abs(d.X) / clearAspect});
    }
    return std::min(std::max((size + ScreenEdgeBuffer) / std::max(clear.Y, 1e-4f), minSize), maxSize);
}

void CameraControl::zoomDelta() {
    if (!Controls || !_camera) return;
    IsAutoMovement = false;
    IsAutoZooming = false;
    heldByPlayer_ = true;
    const float p = _currentPercentZoom - 0.8f * Controls->zoomDelta();
    requiredSize = Bound(p, minZoomPrc, maxZoomPrc) * originalSize;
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
    heldByPlayer_ = true;
}

void CameraControl::OnLateUpdate() {
    const engine::Screen& screen = engine::Screen::Current();
    if (screen.Height != height || screen.Width != width) {
        height = screen.Height;
        width = screen.Width;
        // The view jumps with the screen, until the controls have been measured anew at its size: what was in the
        // middle of the clear area stays there, without a glide that a second change would cut short.
        snapFrames_ = 3;
        Resize(static_cast<float>(height));
    }
    RefreshTargets();
    // A figure followed from inside the window that walks out of it is followed on, so that it stays in view. The
    // test is worked out in the plane of the view: setting the camera's size for it, as `IsAllVisible` does, would
    // have everything that the camera's picture keeps drawn anew in every frame.
    if (IsAutoMovement && !needUpdatePosition && !targetTransforms.empty()) {
        const Vec2 holder = HolderPosition();
        const float size = std::max(requiredSize, 1e-4f);
        const Vec2 low = clear_.Min + Vec2{camBorders.Min.X * clear_.Width(), camBorders.Min.Y * clear_.Height()};
        const Vec2 high = clear_.Min + Vec2{camBorders.Max.X * clear_.Width(), camBorders.Max.Y * clear_.Height()};
        for (const Vec3 p : TargetPoints()) {
            const Vec3 v = ToView(p);
            const float vx = 0.5f + (v.X - holder.X) / (2 * size * Aspect());
            const float vy = 0.5f + (v.Y - holder.Y) / (2 * size);
            if (!(low.X < vx && vx < high.X && low.Y < vy && vy < high.Y)) needUpdatePosition = true;
        }
    }
    if (Controls && Controls->zoomDelta() != 0) zoomDelta();
    Move();
    if (!LockZoom && IsAutoZooming) requiredSize = AimSize();
    const engine::Rect bounds = ClearBounds(requiredSize);
    desiredPosition.X = Bound(desiredPosition.X, bounds.Min.X, bounds.Max.X);
    desiredPosition.Y = Bound(desiredPosition.Y, bounds.Min.Y, bounds.Max.Y);

    const float delta = engine::Time::Delta();
    // Where a glide came to rest, the view goes on from there as long as nothing else moved it: read back through the
    // holder's place it would come out a little off, and creep by the last bits of its place for some frames.
    if (rest_ && !(holder_ && holder_->LocalPosition() == rest_->second)) rest_.reset();
    const Vec2 from = glideFrom_ ? glided_ : rest_ ? rest_->first : HolderPosition();
    Vec2 next = from;
    const bool snap = snapFrames_ > 0;
    if (snap) --snapFrames_;
    if (IsDragging || snap) {
        next = {desiredPosition.X, desiredPosition.Y};
    } else {
        next.X = SmoothDamp(next.X, desiredPosition.X, moveVelocity.X, smoothTime, delta);
        next.Y = SmoothDamp(next.Y, desiredPosition.Y, moveVelocity.Y, smoothTime, delta);
    }
    if (snap) {
        moveVelocity = {};
        zoomVelocity = 0;
    }
    const float sizeBefore = _camera ? _camera->OrthographicSize : 0;
    if (_camera) {
        _camera->OrthographicSize =
            snap ? requiredSize : SmoothDamp(_camera->OrthographicSize, requiredSize, zoomVelocity, smoothTime, delta);
        _currentPercentZoom = _camera->OrthographicSize / originalSize;
    }
    // While the view glides at a steady zoom it stands on whole pixels of the screen, counted from where the glide
    // started, so that the picture moves by whole pixels, which the window shows by moving what it showed rather than
    // drawing it anew. Once the glide comes to rest, the view stands where the glide did.
    Vec2 shown = next;
    const float pixel =
        _camera && _camera->PixelSize().Y > 0 ? 2 * _camera->OrthographicSize / _camera->PixelSize().Y : 0;
    // A glide starts with a move of a good share of a pixel, and goes on until it comes to rest: a view that creeps by
    // the last bits of its place stands where it is.
    const float least = glideFrom_ ? 0 : pixel / 16;
    const bool glides = !IsDragging && !snap && _camera && _camera->Orthographic && pixel > 0 &&
                        _camera->OrthographicSize == sizeBefore && !(next == from) &&
                        (std::abs(next.X - from.X) >= least || std::abs(next.Y - from.Y) >= least);
    if (glides) {
        if (!glideFrom_) glideFrom_ = from;
        glided_ = next;
        const Vec2 start = *glideFrom_;
        shown = {start.X + std::round((next.X - start.X) / pixel) * pixel,
                 start.Y + std::round((next.Y - start.Y) / pixel) * pixel};
    } else if (glideFrom_) {
        glideFrom_.reset();
        // Where the glide came to rest, rather than gave way to a zoom or a drag, what is left of its speed would only
        // creep by the last bits of the place.
        if (next == from) {
            moveVelocity = {};
            if (holder_) rest_.emplace(shown, HolderLocal({shown.X, shown.Y, 0}));
        }
    }
    if (holder_) holder_->SetLocalPosition(HolderLocal({shown.X, shown.Y, 0}));
    if (rest_ && !(shown == rest_->first)) rest_.reset();
    if (_camera) framingRay_ = _camera->ScreenPointToRay(ClearArea().Center());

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
