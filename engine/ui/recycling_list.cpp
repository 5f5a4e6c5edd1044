/*
 * Shows a long list through a small pool of cells and moves it with a scroller. For each position
 * the list works out which entries are in view, frees the slots of the others, claims a slot for
 * each visible entry, fills it if its content is out of date and places it. The scroller keeps its
 * own position, which a drag, a timed journey or free coasting changes, and announces each change
 * through `Moved`. Entries may run past the ends of a looping list, while data indices are always
 * wrapped.
 */
#include "engine/ui/recycling_list.h"

#include "base/numerics.h"
#include "engine/core/time.h"

namespace scorvex::engine {
namespace {

/// Bounds the number of cells.
constexpr float LeastInterval = 0.005f;
constexpr float Hair = 1e-4f;
constexpr float WheelSeconds = 0.3f;

// The remainder of a negative number is negative or zero, so the count is added before a second
// remainder: -1 of 5 gives 4.
int Modulo(int index, int count) { return count > 0 ? (index % count + count) % count : 0; }

}  // namespace

// Cells

void ListCell::UpdatePosition(float position) {
    Box& box = GetBox();
    Vec2 offset = box.Position;
    Along(&offset, direction_) = 0;
    Along(&box.Pivot, direction_) = 0.5f;
    // Both anchors meet in one point, and vertical positions are turned over because they count
    // from the top: 0.25 puts the anchors at 0.75. The offset across the direction is kept.
    Along(&box.AnchorMin, direction_) = direction_ == Axis::Horizontal ? position : 1 - position;
    Along(&box.AnchorMax, direction_) = Along(box.AnchorMin, direction_);
    box.MoveTo(offset);
}

// The list

std::vector<ListCell*> RecyclingList::Cells() const {
    std::vector<ListCell*> cells;
    for (const Slot& slot : slots_) {
        if (slot.Cell) cells.push_back(slot.Cell.Get());
    }
    return cells;
}

void RecyclingList::UpdatePosition(float position, bool force) {
    position_ = position;
    const std::uint64_t pass = ++pass_;
    const int count = DataCount();
    const float interval = std::max(CellInterval, LeastInterval);
    // With position 3, offset 0.5 and interval 0.2 the view reaches from 0.5 to 5.5, so entries 1
    // to 5 are shown. `Hair` keeps an entry that stands exactly on an edge from being lost to
    // rounding.
    int first = CeilToInt(position - CellOffset / interval - Hair);
    int last = FloorToInt(position + (1 - CellOffset) / interval + Hair);
    // Without records `last` becomes -1 even on a looping list, so nothing is claimed or filled.
    if (!Loop || count == 0) {
        first = std::max(first, 0);
        last = std::min(last, count - 1);
    }

    if (!CellTemplate->GetNode().IsTemplate()) CellTemplate->GetNode().SetActive(false);
    std::erase_if(slots_, [](const Slot& slot) { return !slot.Cell; });
    // Slots are freed before any is claimed, so that a cell leaving at one end can serve the entry
    // coming in at the other.
    for (Slot& slot : slots_) {
        if (slot.Entry && (*slot.Entry < first || *slot.Entry > last)) slot.Entry.reset();
        slot.IsStale |= force;
    }
    for (int entry = first; entry <= last; ++entry) {
        Slot& slot = slots_[ClaimSlot(entry)];
        // A copy of the handle, since a later pass started by `Fill` may rearrange the slots and
        // leave the reference dangling.
        const Handle<ListCell> cell = slot.Cell;
        const int index = Modulo(entry, count);
        // The index is compared as well because a new record count can change what a looping entry
        // means: entry 7 is record 2 of 5, but record 1 of 6. The mark is cleared before filling,
        // so a pass started from there does not fill the cell again without need.
        const bool needsFilling = std::exchange(slot.IsStale, false) || cell->dataIndex_ != index;
        cell->dataIndex_ = index;
        cell->GetNode().SetActive(true);
        if (needsFilling) Fill(*cell, index);
        // Filling a cell may move the list, and then that later pass has done everything.
        if (pass != pass_ || !cell) return;
        cell->UpdatePosition(CellOffset + (static_cast<float>(entry) - position) * interval);
    }
    // Cells are switched off only after claiming, so one that was freed and claimed again in this
    // pass stays on.
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i].Entry && slots_[i].Cell) slots_[i].Cell->GetNode().SetActive(false);
    }
}

// Prefers the slot that already shows the entry, then a free one, and makes a new cell only when
// neither exists. The new cell takes its direction from a scroller above it just this once.
std::size_t RecyclingList::ClaimSlot(int entry) {
    auto slot = std::ranges::find(slots_, std::optional(entry), &Slot::Entry);
    if (slot != slots_.end()) return static_cast<std::size_t>(slot - slots_.begin());

    slot = std::ranges::find(slots_, std::optional<int>(), &Slot::Entry);
    if (slot == slots_.end()) {
        ListCell& cell = Instantiate(*CellTemplate, CellContainer ? CellContainer.Get() : &GetNode());
        if (const auto* scroller = cell.GetNode().GetComponentInParent<ListScroller>()) {
            cell.direction_ = scroller->Direction;
        }
        Prepare(cell);
        slot = slots_.insert(slots_.end(), {cell});
    }
    slot->Entry = entry;
    slot->IsStale = true;
    return static_cast<std::size_t>(slot - slots_.begin());
}

// The scroller

float ListScroller::EntriesInView() const {
    if (Sensitivity > 0) return Sensitivity;
    const auto* list = GetNode().GetComponentInChildren<RecyclingList>();
    if (!list) return 1;
    const Box& container = Box::Of(list->CellContainer ? *list->CellContainer : list->GetNode());
    // A container 400 long with an interval of 0.2 has a cell every 80 units, so a box 400 long
    // counts 5 entries, and dragging by 80 moves the list by one.
    const float pitch = Along(container.Size(), Direction) * std::max(list->CellInterval, LeastInterval);
    return pitch > 0 ? Along(GetBox().Size(), Direction) / pitch : 1;
}

ScrollMotion::Range ListScroller::Range() const {
    return {0, static_cast<float>(std::max(count_ - 1, 0)), EntriesInView(), Ends};
}

/// Later entries lie to the right or below, so pulling left or up leads to them.
float ListScroller::PointerOffset(Vec2 screenPoint) const {
    const float length = Along(GetBox().Size(), Direction);
    const float place = Along(GetNode().InverseTransformPoint(WithZ(screenPoint)).XY(), Direction);
    return length > 0 ? (Direction == Axis::Vertical ? place : -place) / length * EntriesInView() : 0;
}

int ListScroller::Wrapped(int index) const { return Modulo(index, count_); }

int ListScroller::Destination(int index) const {
    if (Ends != ScrollEnds::Endless || count_ == 0) return std::clamp(index, 0, std::max(count_ - 1, 0));
    // Picks the lap nearest to the current position: from 9 in a list of 5, index 0 leads forward
    // to 10 and not back to 0 or 5.
    const int laps = RoundToInt((motion_.Position - static_cast<float>(Wrapped(index))) / static_cast<float>(count_));
    return Wrapped(index) + laps * count_;
}

void ListScroller::ScrollTo(int index, float seconds, Ease ease) {
    // Written so that NaN jumps too; a journey's length must be above zero because `Travel`
    // divides by it.
    if (!(seconds > 0)) return JumpTo(index);
    const int destination = Destination(index);
    journey_ = {motion_.Position, static_cast<float>(destination), seconds, ease};
    motion_.Velocity = 0;
    loose_ = false;
    ItemSelected.Raise(Wrapped(destination));
}

void ListScroller::JumpTo(int index) {
    const int destination = Destination(index);
    journey_.reset();
    motion_.Position = static_cast<float>(destination);
    motion_.Velocity = 0;
    loose_ = false;
    Moved.Raise(motion_.Position);
    ItemSelected.Raise(Wrapped(destination));
}

void ListScroller::OnDragBegin(const PointerEvent& event) {
    dragging_ = true;
    dragStart_ = PointerOffset(event.Position);
    journey_.reset();
    motion_.Grab();
    DragStarted.Raise();
}

void ListScroller::OnDrag(const PointerEvent& event) {
    // Disabling the scroller ends the drag, and moves that still arrive after that are ignored.
    if (!dragging_) return;
    motion_.Pull(PointerOffset(event.Position) - dragStart_, Range());
    Moved.Raise(motion_.Position);
}

void ListScroller::OnDragEnd(const PointerEvent&) {
    dragging_ = false;
    journey_.reset();
    loose_ = true;
}

void ListScroller::OnWheel(Vec2 notches) {
    const float forwards = notches.X - notches.Y;
    if (!Wheel || dragging_ || forwards == 0) return;
    // Counts from the destination of a running journey, so that quick notches add up: a second one
    // on the way from 2 to 3 leads to 4.
    const int from = RoundToInt(journey_ ? journey_->To : motion_.Position);
    ScrollTo(from + (forwards > 0 ? 1 : -1), WheelSeconds, Ease::OutCubic);
}

void ListScroller::OnUpdate() {
    const float seconds = Time::UnscaledDelta();
    if (dragging_) return motion_.Track(seconds);
    if (journey_) return Travel(seconds);
    // The entries may also have become fewer under a list that was at rest.
    if (loose_ || (Ends != ScrollEnds::Endless && motion_.Position > static_cast<float>(std::max(count_ - 1, 0)))) {
        Coast(seconds);
    }
}

void ListScroller::Travel(float seconds) {
    journey_->Elapsed += seconds;
    // Works on a copy, since a finished journey is cleared before `Moved` is raised; a listener
    // can then start a new one without losing it. The last step takes `To` itself, free of
    // rounding.
    const Journey journey = *journey_;
    if (journey.Elapsed >= journey.Seconds) journey_.reset();
    const float progress = Evaluate(journey.Easing, Clamp01(journey.Elapsed / journey.Seconds));
    motion_.Position = journey_ ? LerpUnclamped(journey.From, journey.To, progress) : journey.To;
    Moved.Raise(motion_.Position);
}

void ListScroller::Coast(float seconds) {
    const ScrollMotion::Range range = Range();
    motion_.Coast(seconds, Glide, range);
    const bool isWithin = range.Clamp(motion_.Position) == motion_.Position;
    // Waits until the position is within the range, so an elastic end springs back first. The
    // selection then comes from `ScrollTo`, which also ends the coasting.
    const bool snaps = Snap && isWithin && std::abs(motion_.Velocity) < SnapSpeed;
    loose_ = !isWithin || motion_.Velocity != 0;
    Moved.Raise(motion_.Position);
    if (snaps) ScrollTo(RoundToInt(motion_.Position), SnapSeconds, Ease::OutCubic);
}

}  // namespace scorvex::engine
