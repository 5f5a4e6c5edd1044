#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "base/failures.h"
#include "engine/animation/ease.h"
#include "engine/ui/box.h"
#include "engine/ui/pointer.h"
#include "engine/ui/scroll_motion.h"

// A list of any length that keeps only as many cells as are in view. It has three pieces: a `RecyclingListOf` shows
// records in `ListCellOf` cells for a position, measured in entries, and a `ListScroller` moves that position. The
// class that derives from the list connects `ListScroller::Moved` to `UpdatePosition`.
namespace scorvex::engine {

class RecyclingList;

/// One slot of a recycling list.
class ListCell : public Element {
public:
    /// The entry that the cell shows; -1 before the first.
    int DataIndex() const { return dataIndex_; }

    /// Puts the cell at `position`, from 0 at the start of the view to 1 at its end. By default the cell slides across
    /// its parent, from left to right or from top to bottom; a cell with an animation samples that instead.
    virtual void UpdatePosition(float position);

private:
    friend class RecyclingList;

    int dataIndex_ = -1;
    Axis direction_ = Axis::Horizontal;
};

/// The part of a list that is the same for every record.
class RecyclingList : public Element {
public:
    static const RecordType& Table();

    /// The distance between neighbours, as a part of the view.
    float CellInterval = 0.2f;
    /// Where in the view the entry at the current position stands.
    float CellOffset = 0.5f;
    /// Whether the first entry follows the last.
    bool Loop = false;
    /// Copied for each cell; it is switched off if it lies in the scene.
    Handle<ListCell> CellTemplate;
    /// The parent of the cells, by default this node. A cell appears and vanishes when its centre crosses the edge, so
    /// let it reach half a cell beyond the clip.
    OptionalHandle<Node> CellContainer;

    float Position() const { return position_; }
    /// Places the cells for `position`. Those that now show another entry are filled, and with `force` all are.
    void UpdatePosition(float position, bool force = false);
    /// The same for the current position.
    void UpdateContents(bool force = false) { UpdatePosition(position_, force); }
    /// All cells made so far; those out of view are switched off.
    std::vector<ListCell*> Cells() const;

protected:
    virtual int DataCount() const = 0;
    virtual void Prepare(ListCell& cell) = 0;
    virtual void Fill(ListCell& cell, int index) = 0;

private:
    struct Slot {
        Handle<ListCell> Cell;
        /// Counts on past the ends of a looping list; none while the cell is out of view.
        std::optional<int> Entry;
        bool IsStale = true;
    };

    std::size_t ClaimSlot(int entry);

    std::vector<Slot> slots_;
    float position_ = 0;
    std::uint64_t pass_ = 0;
};

template <class TRecord, class TContext>
class ListCellOf : public ListCell {
public:
    /// What all cells of the list share; none until the list has been given one.
    const std::shared_ptr<TContext>& Context() const { return context_; }
    virtual void SetContext(std::shared_ptr<TContext> context) { context_ = std::move(context); }
    virtual void UpdateContent(const TRecord& record) = 0;

private:
    std::shared_ptr<TContext> context_;
};

template <class TRecord, class TContext>
class RecyclingListOf : public RecyclingList {
public:
    using Cell = ListCellOf<TRecord, TContext>;

    /// Shared with whoever supplies them; none counts as empty.
    std::shared_ptr<std::vector<TRecord>> Records;

    const std::shared_ptr<TContext>& Context() const { return context_; }
    void SetContext(std::shared_ptr<TContext> context) {
        context_ = std::move(context);
        for (ListCell* cell : Cells()) Prepare(*cell);
    }

protected:
    int DataCount() const override { return Records ? static_cast<int>(Records->size()) : 0; }
    void Prepare(ListCell& cell) override { Typed(cell).SetContext(context_); }
    void Fill(ListCell& cell, int index) override {
        // A copy, since filling a cell may lead to new records.
        const TRecord record = Records->at(static_cast<std::size_t>(index));
        Typed(cell).UpdateContent(record);
    }

private:
    Cell& Typed(ListCell& cell) const {
        if (auto* typed = dynamic_cast<Cell*>(&cell)) return *typed;
        throw InvalidCastException(cell.TypeName() + " is not a cell for " + TypeName() + ".");
    }

    std::shared_ptr<TContext> context_;
};

/// Moves a position, measured in entries, by dragging, inertia, snapping and eased scrolling.
class ListScroller : public Interactive, public IDragListener, public IWheelListener {
public:
    static const RecordType& Table();

    Axis Direction = Axis::Horizontal;
    ScrollEnds Ends = ScrollEnds::Elastic;
    /// The entries that a drag across the whole box passes. With 0 the cells of a list on this node, or below it,
    /// follow the pointer.
    float Sensitivity = 0;
    /// The part of its speed that is left a second after it was let go; 0 for no inertia.
    float Glide = 0.03f;
    /// Once slower than `SnapSpeed` entries a second, it goes to the nearest entry and selects it.
    bool Snap = true;
    float SnapSpeed = 1.5f;
    float SnapSeconds = 0.25f;
    /// Whether the wheel steps from entry to entry. Off for a list that reads the wheel itself.
    bool Wheel = false;

    Signal<float> Moved;
    /// Raised with the destination as soon as a scroll, snap or jump starts.
    Signal<int> ItemSelected;
    Signal<> DragStarted;

    int DataCount() const { return count_; }
    void SetDataCount(int count) { count_ = std::max(count, 0); }
    float Position() const { return motion_.Position; }
    bool IsDragging() const { return dragging_; }

    /// The index is clamped to the entries; on an endless list the nearest way round is taken.
    void ScrollTo(int index, float seconds, Ease ease = Ease::InOutCubic);
    void JumpTo(int index);

    bool WantsDrag(Axis axis) const override { return axis == Direction; }
    void OnDragBegin(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnDragEnd(const PointerEvent&) override;
    void OnWheel(Vec2 notches) override;

protected:
    void OnUpdate() override;
    void OnDisabled() override { dragging_ = false; }

private:
    struct Journey {
        float From = 0;
        float To = 0;
        float Seconds = 0;
        Ease Easing = Ease::Linear;
        float Elapsed = 0;
    };

    ScrollMotion::Range Range() const;
    float EntriesInView() const;
    float PointerOffset(Vec2 screenPoint) const;
    int Wrapped(int index) const;
    int Destination(int index) const;
    void Travel(float seconds);
    void Coast(float seconds);

    ScrollMotion motion_;
    std::optional<Journey> journey_;
    int count_ = 0;
    bool dragging_ = false;
    /// Let go, and not yet come to rest.
    bool loose_ = false;
    float dragStart_ = 0;
};

}  // namespace scorvex::engine
