#pragma once

#include <optional>

#include "engine/ui/box.h"
#include "engine/ui/pointer.h"
#include "engine/ui/scroll_motion.h"

namespace scorvex::engine {

/// Moves `Content` within its parent, which should have a `Clip`, by dragging and by the wheel. Content that is
/// smaller than the view rests at its upper left.
class ScrollView : public Interactive, public IDragListener, public IWheelListener {
public:
    static const RecordType& Table();

    Handle<Box> Content;
    Axis Direction = Axis::Vertical;
    ScrollEnds Ends = ScrollEnds::Elastic;
    /// The part of its speed that is left a second after it was let go; 0 for no inertia.
    float Glide = 0.1f;
    /// Design units for each notch.
    float WheelStep = 120;
    /// Shows the visible part by its anchors within its parent, which is hidden while everything is visible.
    OptionalHandle<Box> Thumb;

    /// Raised with `Progress` whenever the content has moved.
    Signal<float> Scrolled;

    /// How far the content has moved from its start, the top or the left.
    float Offset() const;
    /// The same from 0 to 1; 0 when everything is visible.
    float Progress() const;
    /// These lay the content out first, and stop any movement.
    void SetOffset(float offset);
    void SetProgress(float progress);
    /// Moves just far enough to show `item`.
    void Reveal(Box& item);
    void StopMovement();
    bool IsDragging() const { return dragging_; }

    bool WantsDrag(Axis axis) const override { return axis == Direction; }
    void OnDragPrepare(const PointerEvent&) override { StopMovement(); }
    void OnDragBegin(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnDragEnd(const PointerEvent&) override { dragging_ = false; }
    void OnWheel(Vec2 notches) override;

protected:
    void OnLateUpdate() override;
    void OnDisabled() override;

private:
    ScrollMotion::Range Range() const;
    /// The content moves up, or left, as the offset grows.
    float Sign() const { return Direction == Axis::Vertical ? 1.0f : -1.0f; }
    float PointerOffset(Vec2 screenPoint) const;
    void MoveContent(float offset);
    void ShowThumb(const ScrollMotion::Range& range);

    ScrollMotion motion_;
    bool dragging_ = false;
    /// Dragged, and not back within its ends since.
    bool pulled_ = false;
    float dragStart_ = 0;
    std::optional<float> wheelGoal_;
};

}  // namespace scorvex::engine
