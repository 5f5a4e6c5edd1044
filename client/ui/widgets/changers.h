#pragma once

#include "engine/math/transform.h"
#include "engine/ui/box.h"
#include "engine/ui/canvas.h"

// A changer lets one animation serve many cases: the clip moves a driving value, such as a progress from 0 to 1, and
// the changer turns that into a size or a place between ends that code may set.
namespace scorvex {

class BezierSpline;

/// Applies itself to its own box before each layout.
class UiProgressChanger : public engine::Element {
public:
    static const RecordType& Table();

    float Progress = 0;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    virtual void UpdateMethod() = 0;
};

class UiHeightProgressChanger final : public UiProgressChanger {
public:
    static const RecordType& Table();

    float StartHeight = 0;
    float EndHeight = 0;

private:
    void UpdateMethod() override;
};

class UiWidthProgressChanger final : public UiProgressChanger {
public:
    static const RecordType& Table();

    float StartWidth = 0;
    float EndWidth = 0;

private:
    void UpdateMethod() override;
};

class UiSizeDeltaProgressChanger final : public UiProgressChanger {
public:
    static const RecordType& Table();

    engine::Vec2 StartSizeDelta;
    engine::Vec2 EndSizeDelta;

private:
    void UpdateMethod() override;
};

/// Goes by `PositionProgress`, one for each axis.
class UiPositionProgressChanger final : public UiProgressChanger {
public:
    static const RecordType& Table();

    engine::Vec3 StartPosition;
    engine::Vec3 EndPosition;
    engine::Vec3 PositionProgress;

private:
    void UpdateMethod() override;
};

/// Applies itself to any node, by default its own: to a box before each layout, else after the animations.
class UiTargetChanger : public engine::Component {
public:
    static const RecordType& Table();

    engine::Node* TransformToChange() const { return transformToChange_.Get(); }
    /// Null stops the changes.
    void SetTarget(engine::Node* target) { transformToChange_ = target; }

protected:
    void OnCreated() override;
    void OnLateUpdate() override;
    virtual void UpdateMethod(engine::Node& target) = 0;

private:
    bool TargetsBox() const;

    engine::OptionalHandle<engine::Node> transformToChange_;
    bool isAutoSetTarget_ = true;
};

class UiTargetBezierMoveChanger final : public UiTargetChanger {
public:
    static const RecordType& Table();

    void SetSpline(engine::Handle<BezierSpline> bezierSpline) { spline_ = bezierSpline; }

private:
    void UpdateMethod(engine::Node& target) override;

    engine::OptionalHandle<BezierSpline> spline_;
    float progress_ = 0;
    bool rotateBySpline_ = false;
};

/// Marks a canvas whose match of width and height its layout sets; it does nothing of its own.
class UiCanvasMatchChanger final : public engine::Component {
public:
    static const RecordType& Table();
};

/// Tints the target's picture; its texts keep their colour.
class UiTargetColorChanger final : public UiTargetChanger {
public:
    static const RecordType& Table();

private:
    void UpdateMethod(engine::Node& target) override;

    engine::Color color_;
};

/// Goes from a start to an end, each a position or the place of a node, by one progress for each axis.
class UiTargetMoveByPathChanger final : public UiTargetChanger {
public:
    static const RecordType& Table();

    void SetPath(engine::Vec3 startPos, engine::Vec3 endPos);
    void SetGlobalCoordinates(bool global) { useGlobalCoordinates_ = global; }
    void SetStartTransform(engine::Node* node) { startTransform_ = node; }
    void SetEndTransform(engine::Node* node) { endTransform_ = node; }
    void TryUpdatePositionsByTargetTransforms();

private:
    void UpdateMethod(engine::Node& target) override;

    engine::OptionalHandle<engine::Node> startTransform_;
    engine::Vec3 startPosition_ = engine::Vec3::One();
    engine::OptionalHandle<engine::Node> endTransform_;
    engine::Vec3 endPosition_ = engine::Vec3::One();
    engine::Vec3 additionalOffset_;
    engine::Vec3 movePath_;
    bool useGlobalCoordinates_ = false;
};

class UiTargetPositionChanger final : public UiTargetChanger {
public:
    static const RecordType& Table();

private:
    void UpdateMethod(engine::Node& target) override;

    engine::Vec3 position_ = engine::Vec3::One();
    bool useGlobalCoordinates_ = false;
};

/// Turns the target as its own node is turned.
class UiTargetRotationChanger final : public UiTargetChanger {
    void UpdateMethod(engine::Node& target) override { target.SetRotation(GetNode().Rotation()); }
};

class UiTargetScaleChanger final : public UiTargetChanger {
public:
    static const RecordType& Table();

private:
    void UpdateMethod(engine::Node& target) override { target.SetLocalScale(scale_); }

    engine::Vec3 scale_ = engine::Vec3::One();
};

class UiTargetSizeDeltaChanger final : public UiTargetChanger {
public:
    static const RecordType& Table();

    engine::Vec2 StartSizeDelta;
    engine::Vec2 EndSizeDelta{1, 1};

private:
    void UpdateMethod(engine::Node& target) override;

    float progress_ = 0;
};

/// One target of a radial mover, as it stood when it was added.
struct UiRadialMoverData {
    /// Through which it was added; for a node, a component on it, if it has any.
    engine::Handle<engine::Component> Target;
    engine::Handle<engine::Node> Transform;
    engine::Vec3 BaseLocalPosition;
    engine::Vec3 BasePosition;
    engine::Quat BaseRotation;
    /// The fade group on the target's own node, when it has one.
    engine::Handle<engine::OpacityGroup> CanvasGroup;
    float BaseAlpha = 1;
    engine::Vec3 BaseScale;

    static UiRadialMoverData Create(engine::Component& target);
    static UiRadialMoverData CreateFromTransform(engine::Node& target);

    bool operator==(const UiRadialMoverData&) const = default;
};

/// Pushes nodes away from a point while it turns, scales and fades them, and puts them back when it is disabled.
class UiTransformRadialMover final : public engine::Component {
public:
    static const RecordType& Table();

    /// Remembers how the component's node stands now; a target that stands as one already held is not added.
    void AddTarget(engine::Component& target);
    void AddTargetAsTransform(engine::Node& t);
    /// In the world.
    void SetPivotPoint(engine::Vec3 pivot) { pivotPoint_ = pivot; }
    void Enable() { isMoving_ = true; }
    /// Restores the targets and forgets them.
    void Disable();

private:
    void Add(UiRadialMoverData target);
    static void Place(const UiRadialMoverData& target, engine::Vec3 offset, engine::Quat turn, engine::Vec3 scale,
                      float alpha);
    void OnLateUpdate() override;

    float alpha_ = 1;
    float distance_ = 0;
    float rotation_ = 0;
    engine::Vec3 additionalOffset_;
    engine::Vec3 scaleMultiplier_ = engine::Vec3::One();

    bool isMoving_ = false;
    engine::Vec3 pivotPoint_;
    std::vector<UiRadialMoverData> targets_;
};

}  // namespace scorvex
