/*
 * Scrolls a content box within its parent by one number, the offset, which is 0 at the start and
 * grows as later content comes into view. Drags move the content at once, while wheel notches set
 * a goal. Once a frame `OnLateUpdate` lets one source act: a held drag, else the wheel's goal,
 * else coasting and springing back. They all move the content through `MoveContent`, which works
 * from the box's real place, so moves made elsewhere are taken in.
 */
#include "engine/ui/scroll_view.h"

#include "engine/core/time.h"
#include "engine/ui/layout.h"

namespace scorvex::engine {
namespace {

/// The wheel's goal is approached at this rate, a second.
constexpr float WheelRate = 18;
// As a part of the thumb's parent, so that very long content still leaves something to grab.
constexpr float ShortestThumb = 0.08f;
constexpr float Hair = 0.01f;

}  // namespace

ScrollMotion::Range ScrollView::Range() const {
    const float view = Along(Content->ParentArea().Size(), Direction);
    return {0, std::max(Along(Content->Size(), Direction) - view, 0.0f), view, Ends};
}

// Y grows upwards, so the vertical offset is how far the content's top lies above the view's: tops
// at 130 and 100 give 30.
float ScrollView::Offset() const {
    const Rect view = Content->ParentArea();
    const Vec2 anchor = Content->AnchorMin + (Content->AnchorMax - Content->AnchorMin) * Content->Pivot;
    const Vec2 origin = view.Min + view.Size() * anchor + Content->Position;
    const Rect content = Content->Area();
    return Direction == Axis::Vertical ? origin.Y + content.Max.Y - view.Max.Y
                                       : view.Min.X - (origin.X + content.Min.X);
}

float ScrollView::Progress() const { return InverseLerp(0, Range().Max, Offset()); }

void ScrollView::SetOffset(float offset) {
    UpdateLayout(Content->GetNode());
    StopMovement();
    MoveContent(Range().Clamp(offset));
}

// The layout must come before `Range`, whose `Max` depends on the content's size.
void ScrollView::SetProgress(float progress) {
    UpdateLayout(Content->GetNode());
    SetOffset(progress * Range().Max);
}

void ScrollView::Reveal(Box& item) {
    UpdateLayout(Content->GetNode());
    const Rect bounds = item.ScreenArea();
    const Rect view = Content->ParentArea();
    const auto [first, last] = std::minmax({-PointerOffset(bounds.Min), -PointerOffset(bounds.Max)});
    const auto [start, end] = std::minmax({-Sign() * Along(view.Min, Direction), -Sign() * Along(view.Max, Direction)});
    // Edges are measured in the direction of scrolling. An item that ends 30 past the view moves
    // it by 30, one that starts 20 before it by -20. For an item longer than the view, the second
    // limit lets its start win.
    SetOffset(Offset() + std::min(std::max(last - end, 0.0f), first - start));
}

void ScrollView::StopMovement() {
    motion_.Velocity = 0;
    wheelGoal_.reset();
}

// Measured in the parent's space, which stays put while the content moves under the pointer.
float ScrollView::PointerOffset(Vec2 screenPoint) const {
    return Sign() * Along(Content->GetNode().Parent()->InverseTransformPoint(WithZ(screenPoint)).XY(), Direction);
}

void ScrollView::MoveContent(float offset) {
    const float way = offset - Offset();
    if (std::abs(way) < Hair) return;
    Vec2 position = Content->Position;
    Along(&position, Direction) += Sign() * way;
    Content->MoveTo(position);
    Scrolled.Raise(Progress());
}

void ScrollView::OnDragBegin(const PointerEvent& event) {
    dragging_ = pulled_ = true;
    dragStart_ = PointerOffset(event.Position);
    motion_.Position = Offset();
    motion_.Grab();
}

void ScrollView::OnDrag(const PointerEvent& event) {
    if (!dragging_) return;
    motion_.Pull(PointerOffset(event.Position) - dragStart_, Range());
    MoveContent(motion_.Position);
}

void ScrollView::OnWheel(Vec2 notches) {
    if (dragging_) return;
    const float forwards = (Direction == Axis::Horizontal ? notches.X : 0) - notches.Y;
    // Builds on a goal not reached yet, so two quick notches of 120 go 240 from where the first
    // began.
    wheelGoal_ = Range().Clamp(wheelGoal_.value_or(Offset()) + forwards * WheelStep);
    motion_.Velocity = 0;
}

void ScrollView::OnLateUpdate() {
    if (!Content) return;
    const float seconds = Time::UnscaledDelta();
    const ScrollMotion::Range range = Range();
    if (dragging_) {
        motion_.Track(seconds);
    } else if (wheelGoal_) {
        const float goal = range.Clamp(*wheelGoal_);
        // Covers the same part of the way in the same time at any frame rate: about 26% of what is
        // left in a frame of 1/60 s.
        const float next = Lerp(Offset(), goal, 1 - std::exp(-WheelRate * seconds));
        if (std::abs(next - goal) < 0.5f) wheelGoal_.reset();
        MoveContent(wheelGoal_ ? next : goal);
    } else {
        // Only what the player set going springs back. Content that has shrunk or was never placed snaps into view.
        const bool wasMoving = std::abs(motion_.Position - Offset()) < 1 && (motion_.Velocity != 0 || pulled_);
        motion_.Position = wasMoving ? Offset() : range.Clamp(Offset());
        motion_.Coast(seconds, Glide, range);
        // Keeps content that was let go at rest beyond an end springing back, though its velocity
        // is 0.
        pulled_ = pulled_ && range.Clamp(motion_.Position) != motion_.Position;
        MoveContent(motion_.Position);
    }
    ShowThumb(range);
}

void ScrollView::OnDisabled() {
    dragging_ = false;
    StopMovement();
}

void ScrollView::ShowThumb(const ScrollMotion::Range& range) {
    if (!Thumb) return;
    const bool overflows = range.Max > 1;
    Thumb->GetNode().Parent()->SetActive(overflows);
    if (!overflows) return;
    // A view of 300 with 900 more to scroll gives 300 / 1200, a quarter of the track.
    const float length = std::max(range.View / (range.View + range.Max), ShortestThumb);
    // Anchors count from the bottom, so a vertical thumb starts at its highest place when the
    // progress is 0.
    const float start = (Direction == Axis::Vertical ? 1 - Progress() : Progress()) * (1 - length);
    // In whole steps, so that rounding does not change the thumb's size and with it ask for a layout.
    const auto stepped = [](float part) { return std::round(part * 4096) / 4096; };
    Along(&Thumb->AnchorMin, Direction) = stepped(start);
    Along(&Thumb->AnchorMax, Direction) = stepped(start) + stepped(length);
}

}  // namespace scorvex::engine
