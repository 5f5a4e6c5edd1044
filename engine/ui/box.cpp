/*
 * Works out a box's rectangle from its anchors, size and pivot within the parent's area, and
 * writes the resulting place to the node. An area is measured from the box's own pivot. Settling
 * climbs to the screen canvas or the topmost box first, then comes back down, each box handing its
 * area to its child. Moves made from outside return through OnNodeChanged, which turns them into
 * Position. The short forms at the end translate setting keys into anchors, pivot and size.
 */
#include "engine/ui/box.h"

#include <fmt/format.h>

#include "base/text.h"
#include "engine/templates/setting.h"
#include "engine/ui/canvas.h"
#include "engine/ui/painter.h"

namespace scorvex::engine {
namespace {

// A rectangle with its pivot at the origin: size (100, 40) and pivot (0.5, 0) give (-50, 0) to
// (50, 40).
Rect Around(Vec2 pivot, Vec2 size) { return {-pivot * size, (Vec2{1, 1} - pivot) * size}; }

Rect Centred(Vec2 size) { return Around({0.5f, 0.5f}, size); }

/// Reads between `least` and four numbers; the rest are 0.
std::array<float, 4> ReadNumbers(const Setting& value, std::size_t least, std::string_view form) {
    // A lone value counts as a list of one, so a strip can be given by its thickness alone.
    const std::vector<Setting> items = value.IsList() ? value.Items() : std::vector{value};
    std::array<float, 4> numbers{};
    if (items.size() < least || items.size() > numbers.size()) value.Fail(fmt::format("expected {}", form));
    std::ranges::transform(items, numbers.begin(), &Setting::AsFloat);
    return numbers;
}

}  // namespace

Box& Box::Of(Node& node) {
    if (Box* box = node.GetComponent<Box>()) return *box;
    // Read before the box exists, because a box that settles writes its own position to the node.
    const Vec2 offset = node.LocalPosition().XY();
    Box& box = node.AddComponent<Box>();
    box.MoveTo(offset);
    return box;
}

// Geometry

const Canvas* Box::ScreenCanvas() const {
    const Canvas* canvas = GetComponent<Canvas>();
    // A canvas inside another one is laid out like an ordinary box.
    return canvas && &canvas->Outermost() == canvas ? canvas : nullptr;
}

Box* Box::ParentBox() const {
    const Node* parent = GetNode().Parent();
    return parent ? parent->GetComponentInParent<Box>() : nullptr;
}

Rect Box::ParentArea() const {
    if (const Canvas* canvas = ScreenCanvas()) return Centred(canvas->FullSize());
    const Box* parent = ParentBox();
    // Without a parent the area is empty, so anchors add nothing to the size.
    return parent ? parent->Area() : Rect{};
}

// Works the area out through the parents without moving a node, unlike SettleWithAncestors.
Rect Box::Area() const { return ScreenCanvas() ? ParentArea() : Around(Pivot, SizeIn(ParentArea())); }

Rect Box::ScreenArea() {
    // Settling comes first, so that the transform read next reflects the current layout.
    const Rect area = SettleWithAncestors();
    return Affine::Of(GetNode().LocalToWorld()).Bounds(area);
}

Vec2 Box::SizeIn(const Rect& parent) const {
    // A slot dictates the size, unless the box scales to fit: then it keeps its own size and
    // Settle scales the node.
    if (IsArranged()) return ScaleToFit ? AnchoredSize(parent) : slot_->Size();
    const Vec2 size = AnchoredSize(parent);
    return {fittedWidth_.value_or(size.X), fittedHeight_.value_or(size.Y)};
}

Vec2 Box::AnchorIn(const Rect& parent) const {
    // The reference point lies between the anchors at the pivot's share. In a parent from 0 to
    // 200, anchors 0.25 and 0.75 with pivot 0.5 give 100.
    return parent.Min + parent.Size() * (AnchorMin + (AnchorMax - AnchorMin) * Pivot);
}

Rect Box::Settle(const Rect& parent) {
    if (IsArranged() && ScaleToFit) {
        const Vec2 own = AnchoredSize(parent);
        // The smaller ratio keeps the proportions: a box of 200 by 100 in a slot of 100 by 100
        // gets scale 0.5. Empty sizes are skipped to avoid dividing by zero.
        if (own.X > 0 && own.Y > 0) ScaleNode(std::min(slot_->Width() / own.X, slot_->Height() / own.Y));
    }
    // In a slot, Position has no effect.
    MoveNode(IsArranged() ? slot_->Min + slot_->Size() * Pivot : AnchorIn(parent) + Position);
    return Around(Pivot, SizeIn(parent));
}

Rect Box::SettleOver(const Canvas& canvas) {
    const float scale = canvas.ScaleFactor();
    const Vec2 size = canvas.FullSize();
    GetNode().SetLocalScale(Vec3::One() * scale);
    // The pivot is the centre, so this puts the lower left corner at the origin: a size of (1920,
    // 1080) at scale 0.5 gives (480, 270).
    MoveNode(size * (scale / 2));
    return Centred(size);
}

Rect Box::SettleWithAncestors() {
    if (const Canvas* canvas = ScreenCanvas()) return SettleOver(*canvas);
    Box* const parent = ParentBox();
    return Settle(parent ? parent->SettleWithAncestors() : Rect{});
}

void Box::MoveNode(Vec2 position) {
    const Vec3 current = GetNode().LocalPosition();
    if (current.X == position.X && current.Y == position.Y) return;
    // Tells OnNodeChanged that this move comes from the layout. Otherwise Position would be
    // overwritten, for an arranged box with the place of its slot.
    settling_ = true;
    GetNode().SetLocalPosition(WithZ(position, current.Z));
    settling_ = false;
}

void Box::ScaleNode(float scale) {
    const Vec3 current = GetNode().LocalScale();
    if (current.X != scale || current.Y != scale) GetNode().SetLocalScale({scale, scale, current.Z});
}

void Box::OnNodeChanged(NodeChange change) {
    // The slot came from the old parent's arrangement.
    if (change == NodeChange::Parent) slot_.reset();
    // The reverse of the sum in Settle, so the next settling leaves the node where it was put.
    if (change == NodeChange::Moved && !settling_) Position = GetNode().LocalPosition().XY() - AnchorIn(ParentArea());
}

// Changing it

void Box::SetSize(Vec2 size) {
    SetWidth(size.X);
    SetHeight(size.Y);
}

void Box::SetWidth(float width) {
    // A row or column heeds only a size that does not hang on the anchors.
    if (IsArranged()) AnchorMax.X = AnchorMin.X;
    // The anchors already span part of the width: 300 in a parent 400 wide with anchors 0 and 1
    // stores -100.
    SizeDelta.X = width - ParentArea().Width() * (AnchorMax.X - AnchorMin.X);
}

void Box::SetHeight(float height) {
    if (IsArranged()) AnchorMax.Y = AnchorMin.Y;
    SizeDelta.Y = height - ParentArea().Height() * (AnchorMax.Y - AnchorMin.Y);
}

void Box::MoveTo(Vec2 position) {
    Position = position;
    SettleWithAncestors();
}

void Box::Fill(Insets margins) {
    AnchorMin = {0, 0};
    AnchorMax = {1, 1};
    Pivot = {0.5f, 0.5f};
    // Has to come last, since the margins are converted with the new pivot.
    SetMargins(margins);
}

void Box::Pin(Align place, Vec2 offset, Vec2 size) {
    AnchorMin = AnchorMax = Pivot = PointOf(place);
    // At a right or top edge a positive offset points inward: 10 becomes -10.
    Position = {Pivot.X == 1 ? -offset.X : offset.X, Pivot.Y == 1 ? -offset.Y : offset.Y};
    SizeDelta = size;
}

// Undoes SetMargins, given anchors at the parent's edges. Left 10 and right 20 with pivot 0.5 are
// stored as size -30 and position -5, which read back as 10 and 20.
Insets Box::Margins() const {
    const Vec2 low = Position - SizeDelta * Pivot;
    const Vec2 high = low + SizeDelta;
    return {low.X, -high.Y, -high.X, low.Y};
}

void Box::SetMargins(Insets margins) {
    SizeDelta = {-margins.Horizontal(), -margins.Vertical()};
    Position = Vec2{margins.Left, margins.Bottom} + SizeDelta * Pivot;
}

void Box::SetPivotInPlace(Vec2 pivot) {
    // SizeDelta is enough here, because the anchor point itself shifts with the pivot by the
    // stretched part of the size. The old pivot is needed, so it is replaced afterwards.
    Position += SizeDelta * (pivot - Pivot);
    Pivot = pivot;
}

// Layout

float Box::FixedSize(Axis axis) const {
    const bool hasOneAnchor = Along(AnchorMin, axis) == Along(AnchorMax, axis);
    return hasOneAnchor && !Fits(axis) ? std::max(Along(SizeDelta, axis), 0.0f) : 0;
}

bool Box::Fits(Axis axis) const {
    return Fit == FitContent::Both || Fit == (axis == Axis::Horizontal ? FitContent::Width : FitContent::Height);
}

float Box::Limited(float size, Axis axis) const {
    const float max = Along(MaxSize, axis);
    // A maximum of 0 means no limit, and the minimum wins over a smaller maximum: size 50 with
    // maximum 80 and minimum 100 gives 100.
    return std::max(max > 0 ? std::min(size, max) : size, Along(MinSize, axis));
}

bool Box::TakeLayoutChange() {
    // `Position` and `Pivot` change no size, so sliding a box costs no layout.
    return seen_.Changed(AnchorMax - AnchorMin, SizeDelta, Fit, MinSize, MaxSize, Grow, IgnoreLayout, ScaleToFit);
}

// Short forms

bool Box::ReadShorthand(std::string_view key, const Setting& value) {
    if (const auto place = TryParseEnum<Align>(key, LetterCase::Ignore)) {
        const auto [x, y, width, height] = ReadNumbers(value, 4, "[x, y, width, height]");
        Pin(*place, {x, y}, {width, height});
    } else if (EqualsIgnoreCase(key, "Size")) {
        Pin(Align::Center, {}, value.AsVec2());
    } else if (EqualsIgnoreCase(key, "Fill")) {
        Fill(value.AsInsets());
    } else if (EqualsIgnoreCase(key, "TurnAbout")) {
        SetPivotInPlace(value.AsVec2());
    } else {
        return ReadStrip(key, value);
    }
    return true;
}

bool Box::ReadStrip(std::string_view key, const Setting& value) {
    constexpr std::string_view Prefix = "Along";
    if (!StartsWithIgnoreCase(key, Prefix)) return false;
    const auto edge = TryParseEnum<Align>(key.substr(Prefix.size()), LetterCase::Ignore);
    // An unknown edge name leaves `edge` empty, which equals none of the four sides, so the key is
    // refused below.
    const bool isLevel = edge == Align::Top || edge == Align::Bottom;
    if (!isLevel && edge != Align::Left && edge != Align::Right) return false;

    const auto [thickness, gap, start, end] = ReadNumbers(value, 1, "[thickness, gap, start margin, end margin]");
    if (isLevel) {
        // Start 10 and end 30 give a length 40 short of the parent's and a shift of -10, which
        // leaves 10 free at the left and 30 at the right.
        Pin(*edge, {(start - end) / 2, gap}, {-start - end, thickness});
    } else {
        // Start is the upper margin here, and Y points up, so the difference is reversed.
        Pin(*edge, {gap, (end - start) / 2}, {thickness, -start - end});
    }
    const Axis length = isLevel ? Axis::Horizontal : Axis::Vertical;
    // Stretches the strip after Pin, which has set both anchors to the same point.
    Along(&AnchorMin, length) = 0;
    Along(&AnchorMax, length) = 1;
    return true;
}

}  // namespace scorvex::engine
