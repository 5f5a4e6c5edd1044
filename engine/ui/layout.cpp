/*
 * Sizes and places boxes in one pass from the top of a tree down. `FitToContent` settles the size
 * of a box, asking the content below it where the box fits to that, and `ArrangeChildren` has an
 * arrangement hand out slots before the children are visited. `Stack` shares out room along its
 * axis, `Grid` fills equal cells, and `AspectFitter` has the last word on the size of a box that
 * has no slot. Widths are settled before heights throughout, because wrapped text and flowing
 * grids need a width to know their height.
 */
#include "engine/ui/layout.h"

#include <numeric>

#include "engine/ui/layout_pass.h"

namespace scorvex::engine {
namespace {

template <class T>
T* FindEnabled(const Node& node) {
    T* const found = node.GetComponent<T>();
    return found && found->IsEnabled() ? found : nullptr;
}

/// The size that the content of `node` asks for: that of its arrangement, else of its other elements, else of the
/// children that stretch with it. Heights depend on `width`.
float ContentSize(const Node& node, Axis axis, float width) {
    const auto wishOf = [&](const Element& element) {
        return axis == Axis::Horizontal ? element.ContentWidth() : element.ContentHeight(width);
    };
    // An enabled arrangement decides alone, even when it asks for nothing.
    if (const auto* arrangement = FindEnabled<Arrangement>(node)) return wishOf(*arrangement);

    float size = 0;
    for (const Element* element : node.GetComponents<Element>()) {
        if (element->IsEnabled()) size = std::max(size, wishOf(*element));
    }
    if (size > 0) return size;

    for (const Node* child : node.Children()) {
        const Box* box = child->GetComponent<Box>();
        // A child without a box counts as one that fills its parent.
        const Vec2 span = box ? box->AnchorMax - box->AnchorMin : Vec2{1, 1};
        if (!child->IsActiveSelf() || Along(span, axis) != 1 || (box && box->IgnoreLayout)) continue;
        const Vec2 extra = box ? box->SizeDelta : Vec2{};
        const float inner = ContentSize(*child, axis, width * span.X + extra.X);
        // Undoes the child's `SizeDelta`: one that is 20 smaller than its parent and needs 100 has
        // an extra of -20, so the parent needs 120.
        if (inner > 0) size = std::max(size, inner - Along(extra, axis));
    }
    return size;
}

// The size a box asks its stack for: the fixed one if it is set, else that of its content, both
// within the limits of the box.
float Wish(const Box& box, Axis axis, float width = 0) {
    const float fixed = box.FixedSize(axis);
    return box.Limited(fixed > 0 ? fixed : ContentSize(box.GetNode(), axis, width), axis);
}

std::vector<float> WishedWidths(std::span<Box* const> children) {
    std::vector<float> widths;
    for (const Box* child : children) widths.push_back(Wish(*child, Axis::Horizontal));
    return widths;
}

std::vector<float> WishedHeights(std::span<Box* const> children, std::span<const float> widths) {
    std::vector<float> heights;
    // `heights.size()` is the index of the current child, so `widths` needs an entry for each.
    for (const Box* child : children) heights.push_back(Wish(*child, Axis::Vertical, widths[heights.size()]));
    return heights;
}

bool IsFlexible(const Box& box, Axis axis) { return box.FixedSize(axis) == 0 && !box.Fits(axis); }

// Divides rounding up: 7 cells in rows of 3 make (7 + 2) / 3 = 3 rows.
int DivideUp(int count, int divisor) { return (count + divisor - 1) / divisor; }

}  // namespace

// The pass

void UpdateLayout(Node& node) {
    // Sizes come down from the top, and wishes go up to it.
    Node* top = &node;
    // Climbs on past ancestors without a box, since there may be another box above them.
    for (Node* above = node.Parent(); above; above = above->Parent()) {
        if (above->GetComponent<Box>()) top = above;
    }
    LayoutPass::Run(Box::Of(*top));
    // The pass from the top does not enter inactive nodes, so an inactive `node` gets a pass of
    // its own.
    if (top != &node && !node.IsActive()) LayoutPass::Run(Box::Of(node));
}

void LayoutPass::Run(Box& top) {
    if (!top.ScreenCanvas()) FitToContent(top, top.ParentArea());
    ArrangeChildren(top.GetNode(), top.SettleWithAncestors());
}

void LayoutPass::Visit(Node& node, const Rect& parentArea) {
    Box* const box = node.GetComponent<Box>();
    if (box) FitToContent(*box, parentArea);
    // A node without a box hands its parent's area on unchanged.
    ArrangeChildren(node, box ? box->Settle(parentArea) : parentArea);
}

void LayoutPass::ArrangeChildren(Node& node, const Rect& area) {
    if (const auto* arrangement = FindEnabled<Arrangement>(node)) {
        const std::vector<Box*> children = arrangement->Children();
        const std::vector<Rect> slots = arrangement->Arrange(children, area);
        // `Arrange` returns its slots in the order of `children`, whatever order it places them
        // in.
        for (std::size_t i = 0; i < children.size(); ++i) children[i]->slot_ = slots[i];
    } else {
        for (const Node* child : node.Children()) {
            // Clears slots left by an arrangement that is gone or disabled, so that the boxes go
            // by their anchors again.
            if (Box* box = child->GetComponent<Box>()) box->slot_.reset();
        }
    }
    for (Node* child : node.Children()) {
        if (child->IsActiveSelf()) Visit(*child, area);
    }
}

void LayoutPass::FitToContent(Box& box, const Rect& parentArea) {
    // The size of an arranged box comes from its slot.
    if (box.IsArranged()) return;
    const Node& node = box.GetNode();
    const Vec2 anchored = box.AnchoredSize(parentArea);

    Vec2 size;
    // The order matters: the content height is asked for the width that the first round has just
    // settled.
    for (const Axis axis : {Axis::Horizontal, Axis::Vertical}) {
        const float wanted = box.Fits(axis) ? ContentSize(node, axis, size.X) : Along(anchored, axis);
        Along(&size, axis) = box.Limited(wanted, axis);
    }
    // Comes after the limits, so the ratio holds even where it leads outside them.
    if (const auto* fitter = FindEnabled<AspectFitter>(node)) size = fitter->Fitted(size, parentArea.Size());

    // Stores a size only where it departs from the anchored one.
    box.fittedWidth_ = size.X == anchored.X ? std::nullopt : std::optional(size.X);
    box.fittedHeight_ = size.Y == anchored.Y ? std::nullopt : std::optional(size.Y);
}

// Arrangements

std::vector<Box*> Arrangement::Children() const {
    std::vector<Box*> boxes;
    for (Node* child : GetNode().Children()) {
        if (child->IsActiveSelf() && !Box::Of(*child).IgnoreLayout) boxes.push_back(&Box::Of(*child));
    }
    return boxes;
}

Rect Arrangement::Padded(const Rect& area) const {
    return {area.Min + Vec2{Padding.Left, Padding.Bottom}, area.Max - Vec2{Padding.Right, Padding.Top}};
}

std::vector<Rect> Stack::Arrange(std::span<Box* const> children, const Rect& area) const {
    const Rect inner = Padded(area);
    std::vector<float> widths = WishedWidths(children);
    // Widths are shared out before any height is wished for, so that texts wrap at the width they
    // really get.
    Share(children, widths, Axis::Horizontal, inner.Width());
    std::vector<float> heights = WishedHeights(children, widths);
    Share(children, heights, Axis::Vertical, inner.Height());

    const Vec2 alignment = PointOf(Align);
    const Vec2 extent{Extent(widths, Axis::Horizontal), Extent(heights, Axis::Vertical)};
    // The room left over is split by the alignment: a centered row of 200 in 300 starts 50 in.
    float cursor = Along(inner.Min + (inner.Size() - extent) * alignment, axis_);
    // The cursor runs upwards, so a column starts with its last child.
    const bool backwards = Reverse != (axis_ == Axis::Vertical);

    std::vector<Rect> slots(children.size());
    for (std::size_t step = 0; step < slots.size(); ++step) {
        const std::size_t i = backwards ? slots.size() - 1 - step : step;
        const Vec2 size{widths[i], heights[i]};
        Vec2 corner = inner.Min + (inner.Size() - size) * alignment;
        Along(&corner, axis_) = cursor;
        cursor += Along(size, axis_) + Spacing;
        slots[i] = {corner, corner + size};
    }
    return slots;
}

float Stack::ContentWidth() const { return Extent(WishedWidths(Children()), Axis::Horizontal) + Padding.Horizontal(); }

float Stack::ContentHeight(float width) const {
    const std::vector<Box*> children = Children();
    std::vector<float> widths = WishedWidths(children);
    // Shares the widths just as `Arrange` does, so that the height asked for matches the one
    // needed later.
    Share(children, widths, Axis::Horizontal, width - Padding.Horizontal());
    return Extent(WishedHeights(children, widths), Axis::Vertical) + Padding.Vertical();
}

void Stack::Share(std::span<Box* const> children, std::vector<float>& sizes, Axis axis, float room) const {
    // Across the stack the children do not compete: each flexible one gets the whole room, and the
    // others keep their wish.
    if (axis == axis_) return Distribute(children, sizes, room);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        if (IsFlexible(*children[i], axis)) sizes[i] = children[i]->Limited(room, axis);
    }
}

void Stack::Distribute(std::span<Box* const> children, std::vector<float>& sizes, float room) const {
    // Growing children start from nothing, so that equal shares give equal sizes.
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        if (children[i]->Grow > 0 && IsFlexible(*children[i], axis_)) sizes[i] = Along(children[i]->MinSize, axis_);
    }
    const float spare = room - Extent(sizes, axis_);
    // Spare room goes by `Grow`: 300 for weights 1 and 2 that start at 0 gives 100 and 200. A
    // shortage goes by what each flexible child has above its minimum: sizes 200 and 100 with
    // minimums 50 and 0, short by 60, weigh 150 and 100 and become 164 and 76.
    const auto weight = [&](std::size_t i) {
        if (spare >= 0) return std::max(children[i]->Grow, 0.0f);
        return IsFlexible(*children[i], axis_) ? sizes[i] - Along(children[i]->MinSize, axis_) : 0;
    };
    float total = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) total += weight(i);
    // Nobody can grow or give way, so the wishes stand; this also avoids dividing by zero.
    if (total <= 0) return;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // There is a single round: what a limit holds back is not offered to the other children.
        sizes[i] = children[i]->Limited(sizes[i] + spare * weight(i) / total, axis_);
    }
}

float Stack::Extent(std::span<const float> sizes, Axis axis) const {
    // Needed by both cases below: an empty range has no maximum, and `size() - 1` would wrap
    // around.
    if (sizes.empty()) return 0;
    if (axis != axis_) return std::ranges::max(sizes);
    // Along the stack sizes and gaps add up: 100, 50 and 50 with a spacing of 10 make 220.
    return std::accumulate(sizes.begin(), sizes.end(), Spacing * static_cast<float>(sizes.size() - 1));
}

Grid::Shape Grid::ShapeFor(std::size_t count, float width) const {
    const int cells = static_cast<int>(count);
    if (cells == 0) return {};
    // With only `Rows` set, the columns follow from the count: 7 cells in 3 rows need 3 columns,
    // whatever the width.
    if (Columns <= 0 && Rows > 0) return {DivideUp(cells, Rows), std::min(Rows, cells)};

    // The hair keeps a row that fits exactly from losing a cell to rounding.
    const float fitting = (width + Spacing.X + 0.01f) / std::max(CellSize.X + Spacing.X, 1.0f);
    // Clamped before the cast, because `ContentWidth` passes an infinite width, which no `int` can
    // hold.
    const int columns = Columns > 0 ? Columns : static_cast<int>(std::clamp(fitting, 1.0f, static_cast<float>(cells)));
    return {std::min(columns, cells), DivideUp(cells, columns)};
}

Vec2 Grid::SizeOf(Shape shape) const {
    // Without this an empty grid would come out as minus one gap.
    if (shape.Columns == 0) return {};
    return (CellSize + Spacing) * Vec2{static_cast<float>(shape.Columns), static_cast<float>(shape.Rows)} - Spacing;
}

std::vector<Rect> Grid::Arrange(std::span<Box* const> children, const Rect& area) const {
    const Rect inner = Padded(area);
    const Shape shape = ShapeFor(children.size(), inner.Width());
    const Vec2 size = SizeOf(shape);
    // The lower left corner of the top left cell. As y runs upwards, the first row starts at the
    // top and later rows are subtracted below. An empty grid never reaches the divisions in the
    // loop.
    const Vec2 first = inner.Min + (inner.Size() - size) * PointOf(Align) + Vec2{0, size.Y - CellSize.Y};
    const bool byColumns = Columns <= 0 && Rows > 0;

    std::vector<Rect> slots;
    for (int i = 0; i < std::ssize(children); ++i) {
        const int column = byColumns ? i / shape.Rows : i % shape.Columns;
        const int row = byColumns ? i % shape.Rows : i / shape.Columns;
        const Vec2 corner = first + (CellSize + Spacing) * Vec2{static_cast<float>(column), static_cast<float>(-row)};
        slots.push_back({corner, corner + CellSize});
    }
    return slots;
}

float Grid::ContentWidth() const {
    // With unlimited width a free grid asks for a single row of all its cells.
    return SizeOf(ShapeFor(Children().size(), std::numeric_limits<float>::infinity())).X + Padding.Horizontal();
}

float Grid::ContentHeight(float width) const {
    return SizeOf(ShapeFor(Children().size(), width - Padding.Horizontal())).Y + Padding.Vertical();
}

Vec2 AspectFitter::Fitted(Vec2 size, Vec2 parentSize) const {
    // Written as a negation so that NaN is turned away too; such ratios leave the size alone.
    if (!(Ratio > 0) || std::isinf(Ratio)) return size;
    float width = size.X;
    if (Mode == Rule::WidthFromHeight) width = size.Y * Ratio;
    // In a parent of 400 by 300 with a ratio of 2, this takes min(400, 600) and gives 400 by 200;
    // covering takes the larger and gives 600 by 300. `HeightFromWidth` matches none of the three
    // and keeps the width.
    if (Mode == Rule::InsideParent) width = std::min(parentSize.X, parentSize.Y * Ratio);
    if (Mode == Rule::CoverParent) width = std::max(parentSize.X, parentSize.Y * Ratio);
    return {width, width / Ratio};
}

}  // namespace scorvex::engine
