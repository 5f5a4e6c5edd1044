#pragma once

#include <optional>

#include "engine/ui/element.h"

namespace scorvex::engine {

class Canvas;

enum class FitContent { None, Width, Height, Both };
SCORVEX_ENUM(FitContent, None, Width, Height, Both)

/// The rectangle of a node, in design units with y up. By default it fills its parent.
///
/// The anchors are two points of the parent's rectangle. The box is as large as the space between them plus
/// `SizeDelta`, and its pivot, which is the node's origin, lies `Position` away from the matching point of that space.
/// Moving the node moves the box at once; the node follows the box when it is next laid out.
///
/// A row, column or grid places its children itself. There a box keeps a size that it was given, and a side that is 0
/// or stretched is automatic: as long as the content along the line, and as wide as the line across it.
///
/// Templates have short forms:
///
///     TopLeft: [x, y, width, height]   any of the nine `Align` places; x and y lead inwards, or right and up
///     Size: [width, height]            centred
///     Fill: [left, top, right, bottom] the parent less margins; also [horizontal, vertical] or one number
///     AlongTop: [thickness, gap, start margin, end margin]   all but the first optional; also AlongBottom,
///                                                            AlongLeft and AlongRight
///     TurnAbout: [x, y]                moves the pivot but not the rectangle
class Box final : public Element {
public:
    static const RecordType& Table();
    /// The box of `node`, which gets one if it has none.
    static Box& Of(Node& node);

    Vec2 AnchorMin{0, 0};
    Vec2 AnchorMax{1, 1};
    Vec2 Pivot{0.5f, 0.5f};
    Vec2 Position;
    Vec2 SizeDelta;

    /// Which sides follow the content: a label's text, or the children of a row, column or grid.
    FitContent Fit = FitContent::None;
    /// Limits for sizes that layout chooses; 0 for none.
    Vec2 MinSize;
    Vec2 MaxSize;
    /// The share that this box takes of the spare room in a row or column.
    float Grow = 0;
    /// Stays where its anchors put it, even in a row, column or grid.
    bool IgnoreLayout = false;
    /// In a row, column or grid, keeps the size that it was given and is scaled to fit in the middle of its slot, so
    /// that a card drawn for one size can fill the cells of a smaller list.
    bool ScaleToFit = false;

    /// Raised after a layout that changed the size.
    Signal<> Resized;

    /// The rectangle in the node's own space. Sizes that layout chooses are those of the last layout; see
    /// `UpdateLayout`.
    Rect Area() const;
    Vec2 Size() const { return Area().Size(); }
    float Width() const { return Area().Width(); }
    float Height() const { return Area().Height(); }
    /// The parent's rectangle in the parent's space.
    Rect ParentArea() const;
    /// The upright rectangle around the box, in screen pixels.
    Rect ScreenArea();

    /// These keep the anchors and the pivot.
    void SetSize(Vec2 size);
    void SetWidth(float width);
    void SetHeight(float height);
    /// Sets `Position` and moves the node at once.
    void MoveTo(Vec2 position);

    /// Fills the parent less `margins`, with the pivot in the centre.
    void Fill(Insets margins = {});
    /// Pins anchors and pivot to one place of the parent; `offset` leads inwards, or right and up.
    void Pin(Align place, Vec2 offset, Vec2 size);
    /// The distances from the edges to the anchors, inwards.
    Insets Margins() const;
    void SetMargins(Insets margins);
    void SetPivotInPlace(Vec2 pivot);

    /// The size given on an axis with one anchor, or 0 when it is automatic.
    float FixedSize(Axis axis) const;
    bool Fits(Axis axis) const;
    /// Within `MinSize` and `MaxSize`.
    float Limited(float size, Axis axis) const;

    bool ReadShorthand(std::string_view key, const Setting& value) override;
    bool TakeLayoutChange() override;

protected:
    void OnEnabled() override { SettleWithAncestors(); }
    void OnNodeChanged(NodeChange change) override;

private:
    friend class LayoutPass;
    friend class CanvasTree;

    /// The canvas on this node, if that is an outermost one.
    const Canvas* ScreenCanvas() const;
    Box* ParentBox() const;
    bool IsArranged() const { return slot_ && !IgnoreLayout; }
    Vec2 AnchoredSize(const Rect& parent) const { return parent.Size() * (AnchorMax - AnchorMin) + SizeDelta; }
    Vec2 SizeIn(const Rect& parent) const;
    Vec2 AnchorIn(const Rect& parent) const;
    /// Moves the node to its place, and returns `Area()`.
    Rect Settle(const Rect& parent);
    Rect SettleOver(const Canvas& canvas);
    Rect SettleWithAncestors();
    void MoveNode(Vec2 position);
    void ScaleNode(float scale);
    bool ReadStrip(std::string_view key, const Setting& value);

    /// The rectangle that a row, column or grid gave it, in the parent's space.
    std::optional<Rect> slot_;
    std::optional<float> fittedWidth_;
    std::optional<float> fittedHeight_;
    Vec2 laidOutSize_;
    bool settling_ = false;
    Snapshot seen_;
};

}  // namespace scorvex::engine
