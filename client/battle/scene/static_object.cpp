/*
 * Ties a prop to the map's grid and fades it when something overlaps it. `StaticObject` finds its
 * map when it is created and records its unmirrored place on first use; switching the side moves
 * it from that record and then works out its cells anew, because the footprint has moved. The
 * cells' states decide whether a shield is wanted, and a routine loads and places it.
 * `ChangeOpacity` works apart from this: two flags feed one colour, which is applied when their
 * combined answer changes.
 */
#include "client/battle/scene/static_object.h"

#include <cmath>

#include "client/battle/scene/map_3d.h"
#include "client/battle/view/tactical_view.h"
#include "engine/assets/assets.h"
#include "engine/scene/fields.h"
#include "engine/scene/layers.h"
#include "engine/world/camera.h"
#include "engine/world/shapes.h"

namespace scorvex {

using engine::Vec3;

SCORVEX_COMPONENT(StaticObject, engine::Component, ShowShield)
SCORVEX_COMPONENT(ChangeOpacity, engine::Component, overColor, defaulColor)

void StaticObject::OnCreated() {
    _render = GetComponent<engine::Renderer>();
    if (const int layer = engine::Layers::NameToLayer("World"); layer >= 0) GetNode().SetLayer(layer);
    // Stops at the nearest ancestor with a map. Without one `world` stays null: the prop is not
    // mirrored and gets no zone.
    for (engine::Node* node = GetNode().Parent(); node && !world; node = node->Parent()) {
        world = node->GetComponent<Map3D>();
    }
}

engine::Bounds StaticObject::Footprint() const {
    // The collider is the prop's stand on the ground; an upright picture reaches over its neighbours.
    if (const auto* collider = GetComponent<engine::Collider>()) return collider->WorldBounds();
    if (_render) return _render->WorldBounds();
    // With neither collider nor renderer the footprint shrinks to a single point, the prop's
    // position.
    const Vec3 at = GetNode().Position();
    return {at, at};
}

Vec3 StaticObject::ToMap(Vec3 point) const { return world ? world->GetNode().InverseTransformPoint(point) : point; }

Vec3 StaticObject::FromMap(Vec3 local) const { return world ? world->GetNode().TransformPoint(local) : local; }

// Runs once and must come before the first move, as both recorded values describe the unmirrored
// place. With the holder at (4, 0, 6) and the footprint's centre at x 5, z 6, the centre is kept
// as (5, 0, 6) and the delta as (-1, 0, 0).
void StaticObject::SetUp() {
    if (parentTransform) return;
    engine::Node* parent = GetNode().Parent();
    // The parent moves with the prop only when it holds this prop alone: a group of props, such as a map's walls,
    // would carry all of them away each time one is mirrored.
    const bool ownHolder = parent && !(world && parent == &world->GetNode()) && parent->Children().size() == 1;
    parentTransform = ownHolder ? *parent : GetNode();
    const Vec3 centre = Footprint().Center();
    DefaultCenterPosition = {centre.X, parentTransform->Position().Y, centre.Z};
    deltaCenterPosition = parentTransform->Position() - DefaultCenterPosition;
}

Vec3 StaticObject::GetLocalPosition() {
    SetUp();
    return parentTransform->LocalPosition();
}

Vec3 StaticObject::RotatePointAroundPivot(Vec3 point, Vec3 pivot, Vec3 angles) {
    return pivot + engine::Quat::FromEuler(angles) * (point - pivot);
}

void StaticObject::IsInverseWorld(bool inverse) {
    SetUp();
    _isInverseWorld = inverse;
    if (!inverse) {
        // Centre plus delta is the recorded place itself, (5, 0, 6) + (-1, 0, 0) = (4, 0, 6), so
        // switching back and forth adds up no error.
        parentTransform->SetPosition(DefaultCenterPosition + deltaCenterPosition);
    } else if (world) {
        const Vec3 p = ToMap(DefaultCenterPosition - deltaCenterPosition);
        const engine::Bounds bounds = Footprint();
        const Vec3 own = GetNode().Position();
        // Turning the far corner half round the prop's own position and taking away the near
        // corner leaves twice the offset of that position from the footprint's centre. For a prop
        // at x 4 with bounds from 4 to 6, the corner lands on 2 and `d.X` is 2 - 4 = -2.
        const Vec3 turned = RotatePointAroundPivot({bounds.Max.X, 0, bounds.Max.Z}, own, {0, 180, 0});
        const Vec3 d = turned - Vec3{bounds.Min.X, 0, bounds.Min.Z};
        parentTransform->SetPosition(FromMap(world->Tiles.InverseUnitPosition(p) - d));
    }
    InitializeZone();
}

// Needs `world` to be set; `InitializeZone` returns early when it is not.
CellState StaticObject::StateOf(Point cell) const {
    // The battle's cells, as its view reads them from the world's grid, which the view holds before the map is
    // mirrored and drawn; a map scene without a view has only the states that its grid was made with.
    if (const auto* view = world->GetNode().GetComponent<TacticalViewBase>()) return view->GetCellState(cell);
    return world->GetCellState(cell);
}

void StaticObject::InitializeZone() {
    if (!world) return;
    const engine::Bounds bounds = Footprint();
    const Vec3 upper = ToMap(bounds.Max);
    const Vec3 lower = ToMap(bounds.Min);
    MaxOrtho = world->Tiles.UnitToOrtho(upper);
    MinOrtho = world->Tiles.UnitToOrtho(lower);
    Zone.clear();
    bool shield = false;
    const bool mirrored = world->Tiles.IsInverseWorld();
    // Unmirrored, the grid's axes run against the map's, so the upper corner has the smaller cell
    // numbers; mirroring swaps them. Starting from the wrong corner would leave the loops with
    // nothing to visit.
    const Vec3 from = mirrored ? MinOrtho : MaxOrtho;
    const Vec3 to = mirrored ? MaxOrtho : MinOrtho;
    // Both ends are included after rounding down: x from 2.3 to 3.8 visits columns 2 and 3. Note
    // that `Point` takes z first.
    for (int x = static_cast<int>(std::floor(from.X)); x <= static_cast<int>(std::floor(to.X)); ++x) {
        for (int z = static_cast<int>(std::floor(from.Z)); z <= static_cast<int>(std::floor(to.Z)); ++z) {
            const Point cell{z, x};
            const CellState state = StateOf(cell);
            if (state == CellState::LargeStaticObstacle || state == CellState::SmallStaticObstacle)
                Zone.push_back(cell);
            // One cell of large obstacle is enough for a shield; small ones join the zone without
            // asking for it.
            shield = shield || state == CellState::LargeStaticObstacle;
        }
    }
    if (!shield || !ShowShield) {
        if (safeIcon_) safeIcon_->DestroyNow();
        safeIcon_ = {};
        return;
    }
    Vec3 point = lower + (upper - lower) * 0.5f;
    // The shield sits at the middle of the footprint but no higher than 2 in the map's space: a
    // height from 0 to 6 gives 2, one from 0 to 3 gives 1.5.
    point.Y = std::min(point.Y, 2.f);
    StartRoutine(PlaceShield(point));
}

engine::Task<> StaticObject::PlaceShield(Vec3 point) {
    if (!safeIcon_) {
        const engine::Handle<engine::Node> shield =
            co_await engine::Assets::Current().LoadTemplateAsync(ShieldTemplate);
        // Checked again after the wait, because another call may have placed a shield while the
        // template was loading; otherwise the prop would get two.
        if (shield && !safeIcon_) safeIcon_ = engine::Instantiate(*shield, &GetNode());
    }
    if (!safeIcon_) co_return;
    // The camera's rotation is copied once, at placing; the shield does not turn with the camera
    // afterwards.
    if (const engine::Camera* camera = engine::Camera::Main()) safeIcon_->SetRotation(camera->GetNode().Rotation());
    safeIcon_->SetParent(&GetNode());
    safeIcon_->SetPosition(FromMap(point));
    safeIcon_->SetActive(true);
}

void ChangeOpacity::Set(bool& flag, bool value) {
    flag = value;
    Overlap();
}

// A switched-off prop keeps its colour, and takes the flags' when it is switched on again.
void ChangeOpacity::Overlap() {
    if (!IsRunning()) return;
    const bool overlapped = IsHaveOverlapByCharacter || IsHaveOverlapByMouse;
    // With a fighter behind the prop, the pointer coming and going changes nothing; the default
    // colour returns once both flags are off.
    if (overlapped == IsTransparency) return;
    IsTransparency = overlapped;
    OnColorUpdated(overlapped ? overColor : defaulColor);
}

void ChangeOpacity::OnColorUpdated(engine::Color color) {
    currentColor = color;
    ++applied_;
    // A sprite carries the alpha in its colour, while another renderer takes it apart: an alpha of
    // 0.5 becomes an opaque tint and an opacity of 0.5.
    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) {
        sprite->Color = color;
    } else if (auto* renderer = GetComponent<engine::Renderer>()) {
        renderer->Tint = color.WithAlpha(1);
        renderer->Opacity = color.A;
    }
}

// Applies the target colour at once; the starting colour and the duration are not used.
void ChangeOpacity::AminateColor(engine::Color, engine::Color to, float) { OnColorUpdated(to); }

}  // namespace scorvex
