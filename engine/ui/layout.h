#pragma once

#include <span>
#include <vector>

#include "engine/ui/box.h"

namespace scorvex::engine {

/// Lays out `node` and all below it now, for code that must read the sizes before the frame's own layout.
void UpdateLayout(Node& node);

/// Places the active children of its node, except those that ignore layout. See `Box` for how they are sized.
class Arrangement : public Element {
public:
    static const RecordType& Table();

    Insets Padding;
    /// Where the children go when they leave room.
    engine::Align Align = Align::Center;

    /// One rectangle for each of `children`, within `area`.
    virtual std::vector<Rect> Arrange(std::span<Box* const> children, const Rect& area) const = 0;
    std::vector<Box*> Children() const;

protected:
    Rect Padded(const Rect& area) const;
};

/// What rows and columns share. When room runs short, children of automatic size give way down to their `MinSize`.
class Stack : public Arrangement {
public:
    static const RecordType& Table();

    float Spacing = 0;
    /// Puts the last child first.
    bool Reverse = false;

    std::vector<Rect> Arrange(std::span<Box* const> children, const Rect& area) const override;
    float ContentWidth() const override;
    float ContentHeight(float width) const override;
    bool TakeLayoutChange() override { return seen_.Changed(Padding, Align, Spacing, Reverse); }

protected:
    explicit Stack(Axis axis) : axis_(axis) {}

private:
    /// Turns the sizes that the children wish for into those they get.
    void Share(std::span<Box* const> children, std::vector<float>& sizes, Axis axis, float room) const;
    void Distribute(std::span<Box* const> children, std::vector<float>& sizes, float room) const;
    float Extent(std::span<const float> sizes, Axis axis) const;

    Axis axis_;
    Snapshot seen_;
};

/// Children from left to right.
class Row final : public Stack {
public:
    Row() : Stack(Axis::Horizontal) {}
};

/// Children from top to bottom.
class Column final : public Stack {
public:
    Column() : Stack(Axis::Vertical) {}
};

/// Children in cells of one size, row by row.
class Grid final : public Arrangement {
public:
    static const RecordType& Table();

    Vec2 CellSize{100, 100};
    Vec2 Spacing;
    /// With neither set, a row takes as many cells as fit. With only `Rows` the grid fills column by column.
    int Columns = 0;
    int Rows = 0;

    std::vector<Rect> Arrange(std::span<Box* const> children, const Rect& area) const override;
    float ContentWidth() const override;
    float ContentHeight(float width) const override;
    bool TakeLayoutChange() override { return seen_.Changed(Padding, Align, CellSize, Spacing, Columns, Rows); }

private:
    struct Shape {
        int Columns = 0;
        int Rows = 0;
    };

    Shape ShapeFor(std::size_t count, float width) const;
    Vec2 SizeOf(Shape shape) const;

    Snapshot seen_;
};

/// Gives its box a fixed ratio of width to height.
class AspectFitter final : public Element {
public:
    enum class Rule { InsideParent, CoverParent, WidthFromHeight, HeightFromWidth };

    static const RecordType& Table();

    float Ratio = 1;
    Rule Mode = Rule::InsideParent;

    Vec2 Fitted(Vec2 size, Vec2 parentSize) const;
    bool TakeLayoutChange() override { return seen_.Changed(Ratio, Mode); }

private:
    Snapshot seen_;
};
SCORVEX_ENUM(AspectFitter::Rule, InsideParent, CoverParent, WidthFromHeight, HeightFromWidth)

}  // namespace scorvex::engine
