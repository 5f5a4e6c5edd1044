/*
 * Runs one entity's panel, where icons and floating marks compete for the same place over the
 * head. Icons that want the slot are listed newest first, while marks wait in a queue; a playing
 * mark takes the slot from the first icon. HideElement ends a mark and starts the next, and once
 * the queue is empty the slot goes back to the first icon or, without one, to the arrow. Start
 * records the resting positions, and ShiftHolder works out the holder's place from them, the drop
 * at the screen's top and the arrow. Visibility and cover are separate flags, joined whenever the
 * node is switched.
 */
#include "client/battle/scene/battle_hud.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "client/battle/entities/contracts.h"
#include "client/battle/scene/pool.h"
#include "client/battle/view/dynamic_object_model.h"
#include "engine/animation/animator.h"
#include "engine/core/time.h"
#include "engine/scene/fields.h"
#include "engine/scene/layers.h"
#include "engine/scene/node.h"
#include "engine/world/camera.h"
#include "engine/world/shapes.h"

namespace scorvex {

using engine::Color;
using engine::Node;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

SCORVEX_COMPONENT(BattleHUD, HUDLayout, height)

namespace {

/// The least size in pixels, across and up, of the place on the picture that takes a press on an icon.
constexpr float MinimalPressSize = 40;

}  // namespace

// One entity's HUD.

void BattleHUD::SetVisible(bool visible) {
    if (_isVisible == visible) return;
    _isVisible = visible;
    // A covered panel asked to show stays inactive, but the wish is kept in `_isVisible`, so
    // KeepOutOf can bring it back once the cover goes.
    GetNode().SetActive(visible && !covered_);
}

void BattleHUD::SetLife(float fraction) {
    if (life) life->SetProgress(fraction);
}

void BattleHUD::SetDefence(float fraction) {
    if (!defence) return;
    // The fraction decides the bar's visibility as well, so an earlier DefenceBarVisible is
    // overridden: 0 hides the bar, 0.1 shows it.
    defence->IsVisible(fraction > 0);
    defence->SetProgress(fraction);
}

void BattleHUD::LifeBarVisible(bool visible) {
    if (life) life->IsVisible(visible);
}

void BattleHUD::DefenceBarVisible(bool visible) {
    if (defence) defence->IsVisible(visible);
}

void BattleHUD::ShowEffects(EffectsState /*state*/) {}

void BattleHUD::AddBuffs(EffectStatus status) {
    if (!buff) return;
    // A missing manager, a status without an entry and an entry without a picture all end the same
    // way, with the icon hidden instead of showing the previous status.
    const StatusIcons* entry = hudManager ? hudManager->GetStatusIcon(status) : nullptr;
    if (entry && entry->Icon) {
        buff->SetIcon(entry->Icon);
        buff->IsVisible(true);
    } else {
        buff->IsVisible(false);
    }
}

void BattleHUD::BuffVisible(bool visible) {
    if (buff) buff->IsVisible(visible);
}

void BattleHUD::AddFloatValue(const HUDElement& element) {
    // The order of the cases matters: a death mark ignores its background, and a mark with a
    // background is made without its icon.
    if (element.icon == HUDIconType::Death) {
        AddFloatValue(HUDManager::CreateFloatElement(IconType::Death, element.text, element.textColor,
                                                     element.iconColor, element.fontSize));
        return;
    }
    if (element.background) {
        AddFloatValue(HUDManager::CreateTextWhithBackgroundElement(element.text, element.textColor, *element.background,
                                                                   element.fontSize));
        return;
    }
    // An attribute that the scene has no icon for shows its number alone.
    HUDElementView* made = element.icon == HUDIconType::Attribute
                               ? HUDManager::CreateFloatElement(element.attribute, element.text, element.textColor,
                                                                element.iconColor, element.fontSize)
                               : nullptr;
    if (!made) {
        made = HUDManager::CreateFloatElement(engine::AssetRef<engine::Picture>{}, element.text, element.textColor,
                                              element.iconColor, element.fontSize);
    }
    AddFloatValue(made);
}

void BattleHUD::AddFloatValue(HUDElementView* element) {
    if (!element || !iconHolder) return;
    Node& node = element->GetNode();
    node.SetParent(iconHolder);
    node.SetLocalPosition(Vec3{});
    node.SetLocalRotation(Quat{});
    // This link lets the mark's animation end reach the panel that shows it, which then moves the
    // queue on.
    element->layout = this;
    queueOfElements.emplace_back(node);
    // Only a mark that finds the queue empty starts at once. With A playing, B makes the size 2
    // and waits until HideElement removes A.
    if (queueOfElements.size() == 1) ShowNextElement();
}

void BattleHUD::HideElement() {
    if (!queueOfElements.empty()) {
        // A mark destroyed meanwhile is dropped all the same, or the queue would wait for it for ever.
        if (Node* head = queueOfElements.front().Get()) {
            if (HUDElementView* shown = head->GetComponent<HUDElementView>()) {
                // The link is cut before the node goes to the pool, so a mark used again elsewhere
                // no longer points at this panel.
                shown->layout = nullptr;
                shown->IsVisible(false);
            }
            Pool::RestoreOrDestroyItem(head, false);
        }
        queueOfElements.erase(queueOfElements.begin());
    }
    // Also reached with an empty queue, where it just gives the slot back to the first icon or the
    // arrow.
    ShowNextElement();
}

void BattleHUD::ShowNextElement() {
    if (queueOfElements.empty()) {
        if (HUDElementView* first = FirstIcon())
            first->IsVisible(true);
        else if (isShowArrow && arrow)
            arrow->Show();
        return;
    }
    // The icon is hidden but stays listed, which is how it returns when the last mark has gone.
    if (HUDElementView* first = FirstIcon()) first->IsVisible(false);
    ShiftHolder();
    if (Node* head = queueOfElements.front().Get())
        if (HUDElementView* element = head->GetComponent<HUDElementView>()) element->IsVisible(true);
}

void BattleHUD::ShiftHolder() {
    if (!iconHolder) return;
    const bool arrowShown = arrow && isShowArrow;
    // Worked out from the resting position, not the current one, so repeated calls do not add up.
    // Resting at (0, 0.5, 0) with a drop of 0.2, the holder goes to (0, 0.3, 0), or to (0.35, 0.3,
    // 0) beside the arrow.
    const Vec3 lowered = defPosIconHolder - Vec3{0, edgeDrop_, 0};
    iconHolder->SetLocalPosition(arrowShown ? lowered + Vec3{0.35f, 0, 0} : lowered);
}

BattleHUD::Sighting BattleHUD::SightingFrom(const engine::Camera& camera) const {
    const Node& eye = camera.GetNode();
    return {.eye = &eye,
            .eyePlaced = eye.WorldSerial(),
            .placed = GetNode().WorldSerial(),
            .orthographic = camera.Orthographic,
            .orthographicSize = camera.OrthographicSize,
            .fieldOfView = camera.FieldOfView,
            .pixels = camera.PixelSize()};
}

void BattleHUD::KeepInsideTheTop(const engine::Camera& camera, std::span<const engine::Rect> ceilings) {
    // The resting positions are not known until Start has run, and both the reach and the drop are
    // measured from them.
    if (!started_ || !iconHolder) return;
    // What rises highest: a floating mark goes 0.3 above the slot and its plate reaches 0.18 above that; the line of
    // text is 0.2 high. The widest plate, an ability's name, reaches 0.75 to either side.
    constexpr float FloatReach = 0.5f;
    constexpr float TextReach = 0.12f;
    constexpr float FloatHalfWidth = 0.75f;
    // The higher of the two tops counts. A holder at 0.3 reaches 0.8 and a text at 0.6 reaches
    // 0.72, so the reach is 0.8.
    const float reach = std::max(defPosIconHolder.Y + FloatReach, textInfo ? defPosTextInfo.Y + TextReach : 0.0f);
    const std::pair<Sighting, float> from{SightingFrom(camera), reach};
    // Nothing that the drop depends on has changed, so the projections below are skipped. The
    // plates are compared by value, since they can move while the camera stands still.
    if (from == dropFrom_ && std::ranges::equal(ceilings, dropUnder_)) return;
    dropFrom_ = from;
    dropUnder_.assign(ceilings.begin(), ceilings.end());
    const Node& node = GetNode();
    const Vec3 base = camera.WorldToScreenPoint(node.TransformPoint(Vec3{}));
    // Pixels on the screen for one panel unit upwards, which turns the overlap in pixels back into
    // panel units.
    const float perUnit = camera.WorldToScreenPoint(node.TransformPoint(Vec3{0, 1, 0})).Y - base.Y;
    const float halfWidth =
        std::abs(camera.WorldToScreenPoint(node.TransformPoint(Vec3{FloatHalfWidth, 0, 0})).X - base.X);
    float drop = 0;
    // Behind the camera, or with the panel's up not pointing up the screen, the drop stays 0 and
    // the pieces go back to rest.
    if (base.Z > 0 && perUnit > 0) {
        // The lowest edge above the head: the screen's top, or a plate hanging over the head's column.
        float top = camera.PixelSize().Y;
        for (const engine::Rect& plate : ceilings) {
            // A plate matters only if it overlaps the widest mark's column sideways and its lower
            // edge is above the panel's origin; one that already reaches below the origin is
            // passed over.
            const bool overTheColumn = plate.Min.X < base.X + halfWidth && plate.Max.X > base.X - halfWidth;
            if (overTheColumn && plate.Min.Y > base.Y) top = std::min(top, plate.Min.Y);
        }
        const float over = base.Y + reach * perUnit - top;
        // With the origin at 1000 pixels, 100 pixels a unit, a reach of 0.8 and an edge at 1050,
        // the top stands 30 pixels too high and the drop is 0.3. The clamp stops the highest point
        // from sinking below the origin, and leaves a panel with room to spare at 0.
        drop = std::clamp(over / perUnit, 0.0f, reach);
    }
    if (drop == edgeDrop_) return;
    edgeDrop_ = drop;
    ShiftHolder();
    // The text has its own node outside ShiftHolder's care, so the same drop is applied to it
    // here.
    if (textInfo) textInfo->GetNode().SetLocalPosition(defPosTextInfo - Vec3{0, drop, 0});
}

void BattleHUD::KeepOutOf(const engine::Camera& camera, std::span<const engine::Rect> covered) {
    // The bars with the status icon at their left, in the panel's units.
    constexpr engine::Vec2 BarsMin{-0.7f, -0.08f};
    constexpr engine::Vec2 BarsMax{0.45f, 0.17f};
    bool isCovered = false;
    // With no areas the projection is skipped and `isCovered` stays false, which uncovers a panel
    // that was hidden before.
    if (!covered.empty()) {
        // The bars' rectangle is kept until the view or the panel moves, but the areas are tested
        // on every call, since they may change on their own.
        if (const Sighting from = SightingFrom(camera); from != barsFrom_) {
            barsFrom_ = from;
            const Node& node = GetNode();
            // Starts inside out, so that the first corner sets both ends.
            engine::Rect bars{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
                              {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
            bool isInFront = true;
            // All four corners are needed: when the panel appears turned on the screen, two
            // opposite ones do not bound it.
            for (const engine::Vec2 corner :
                 {BarsMin, BarsMax, engine::Vec2{BarsMin.X, BarsMax.Y}, engine::Vec2{BarsMax.X, BarsMin.Y}}) {
                const Vec3 point = camera.WorldToScreenPoint(node.TransformPoint(Vec3{corner.X, corner.Y, 0}));
                isInFront = isInFront && point.Z > 0;
                bars.Min = {std::min(bars.Min.X, point.X), std::min(bars.Min.Y, point.Y)};
                bars.Max = {std::max(bars.Max.X, point.X), std::max(bars.Max.Y, point.Y)};
            }
            bars_ = bars;
            barsInFront_ = isInFront;
        }
        // With a corner behind the camera the rectangle means nothing, so the panel counts as
        // uncovered.
        isCovered = barsInFront_ &&
                    std::ranges::any_of(covered, [&](const engine::Rect& area) { return area.Overlaps(bars_); });
    }
    if (isCovered == covered_) return;
    covered_ = isCovered;
    GetNode().SetActive(_isVisible && !covered_);
}

void BattleHUD::SlotIcon(HUDElementView* icon, bool visible) {
    if (!icon) return;
    if (visible) {
        if (HUDElementView* first = FirstIcon()) first->IsVisible(false);
        // An icon already listed keeps its place and is not entered twice.
        const bool listed = std::ranges::find(_currentIcon, icon) != _currentIcon.end();
        // A reload icon in the middle of its turn is shown without being entered, so this call
        // does not make it return to the slot later.
        const bool turning = icon == ReloadIcon && ReloadIcon->IsActivated();
        if (!listed && !turning) _currentIcon.insert(_currentIcon.begin(), icon);
    } else {
        // It must leave the list before ShowNextElement, which would otherwise show it again.
        // After Overwatch and then Warning the list is Warning, Overwatch; hiding Warning brings
        // Overwatch back, unless a mark is playing.
        std::erase(_currentIcon, icon);
        ShowNextElement();
    }
    icon->IsVisible(visible);
    ShiftHolder();
}

void BattleHUD::ActivateReloadIcon() {
    if (ReloadIcon) ReloadIcon->Activate();
}

void BattleHUD::SetReloadIconColor(Color color) {
    if (ReloadIcon) ReloadIcon->SetIconColor(color);
}

void BattleHUD::ReloadIconVisible(bool visible) { SlotIcon(ReloadIcon, visible); }

bool BattleHUD::IsReloadIconAt(const engine::Camera& camera, Vec2 screen) const {
    // An icon that is not showing takes no press, whether the panel, the icon itself or its node
    // is the cause.
    if (!_isVisible || !ReloadIcon || !ReloadIcon->IsVisible() || !ReloadIcon->GetNode().IsActive()) return false;
    const auto* sprite = ReloadIcon->GetNode().GetComponentInChildren<engine::SpriteRenderer>();
    if (!sprite || !sprite->IsEnabled()) return false;
    // The picture's rectangle around the sprite's corners.
    const engine::Bounds box = sprite->WorldBounds();
    Vec2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 high{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    // Each bit of the number picks one axis's end: corner 5, binary 101, takes the greatest X, the
    // least Y and the greatest Z.
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 world{(corner & 1) ? box.Max.X : box.Min.X, (corner & 2) ? box.Max.Y : box.Min.Y,
                         (corner & 4) ? box.Max.Z : box.Min.Z};
        const Vec3 shown = camera.WorldToScreenPoint(world);
        // A corner behind the camera has no usable place on the picture, so the press is refused.
        if (shown.Z <= 0) return false;
        low = {std::min(low.X, shown.X), std::min(low.Y, shown.Y)};
        high = {std::max(high.X, shown.X), std::max(high.Y, shown.Y)};
    }
    // A small icon still takes a fingertip.
    const Vec2 middle{(low.X + high.X) * 0.5f, (low.Y + high.Y) * 0.5f};
    // An icon 24 pixels wide has a half width of 12, raised to 20, so a press 18 pixels from its
    // middle still counts. One 60 wide keeps its own 30.
    const float halfWidth = std::max((high.X - low.X) * 0.5f, MinimalPressSize * 0.5f);
    const float halfHeight = std::max((high.Y - low.Y) * 0.5f, MinimalPressSize * 0.5f);
    return std::abs(screen.X - middle.X) <= halfWidth && std::abs(screen.Y - middle.Y) <= halfHeight;
}
void BattleHUD::OverwatchIconVisible(bool visible) { SlotIcon(OverwatchIcon, visible); }
void BattleHUD::WarningIconVisible(bool visible) { SlotIcon(WarningIcon, visible); }
void BattleHUD::CautionIconVisible(bool visible) { SlotIcon(CautionIcon, visible); }

void BattleHUD::SightIconVisible(bool visible, SightIconType type) {
    if (!SightIcon) return;
    // This only stores the kind, so it has to come before IsVisible for that call to see the new
    // one.
    SightIcon->SetIconType(type);
    // Taken before the list changes, because the hiding path below needs to know whether the icon
    // held a place.
    const bool listed = std::ranges::find(_currentIcon, SightIcon) != _currentIcon.end();
    if (visible) {
        if (HUDElementView* first = FirstIcon()) first->IsVisible(false);
        if (!listed) _currentIcon.insert(_currentIcon.begin(), SightIcon);
        // The arrow is only lowered; `isShowArrow` stays set, so ShowNextElement can raise it
        // again when the slot empties.
        if (arrow) arrow->Hide();
    } else {
        std::erase(_currentIcon, SightIcon);
    }
    SightIcon->IsVisible(visible);
    // Hiding an aim icon that was not listed leaves the slot and the marks as they are.
    if (!visible && listed) ShowNextElement();
    ShiftHolder();
}

void BattleHUD::ExplosionIconVisible(bool visible) {
    // This mark keeps out of the slot's list and the queue, so it can show beside whatever they
    // hold.
    if (ExplosionIcon) ExplosionIcon->IsVisible(visible);
}

void BattleHUD::ShowSelectionArrow(Color color) {
    // The arrow is made in Start, and a fighter may be selected before the panel's first frame.
    Start();
    // While the arrow is up a second call changes nothing, not even its colour; HideSelectionArrow
    // has to come first.
    if (isShowArrow || !arrow) return;
    arrow->IsVisible(true);
    arrow->Show();
    arrow->SetIconColor(color);
    // Set before ShiftHolder, which reads it to move the holder aside.
    isShowArrow = true;
    ShiftHolder();
}

void BattleHUD::HideSelectionArrow() {
    if (!isShowArrow) return;
    // Cleared before ShiftHolder, so that the holder goes back over the head, still lowered by any
    // drop.
    isShowArrow = false;
    if (arrow) {
        arrow->Hide();
        arrow->IsVisible(false);
    }
    if (iconHolder) iconHolder->SetLocalPosition(defPosIconHolder);
    ShiftHolder();
}

void BattleHUD::ShowTextInfo(const std::string& text) {
    if (!textInfo) return;
    textInfo->SetText(text);
    textInfo->IsVisible(true);
}

void BattleHUD::HideTextInfo() {
    if (textInfo) textInfo->IsVisible(false);
}

void BattleHUD::ChangeLayersRecursively(int layer) { ChangeLayersRecursively(GetNode(), layer); }

void BattleHUD::ChangeLayersRecursively(Node& node, int layer) {
    node.SetLayer(layer);
    // Reaches the nodes that hang here now; one added later keeps its own layer.
    for (Node* child : node.Children()) ChangeLayersRecursively(*child, layer);
}

void BattleHUD::OnFirstFrame() { Start(); }

void BattleHUD::Start() {
    // Both the first frame and ShowSelectionArrow lead here, and a second run would make another
    // arrow and take shifted positions for the resting ones.
    if (started_) return;
    started_ = true;
    if (buff) buff->IsVisible(false);
    if (iconHolder) defPosIconHolder = iconHolder->LocalPosition();
    if (textInfo) defPosTextInfo = textInfo->GetNode().LocalPosition();
    // Without a manager or a template there is no arrow, and the code that uses it checks for
    // null.
    const Node* pref = hudManager ? hudManager->selectionArrow_template.Get() : nullptr;
    if (pref) {
        // The arrow hangs from the panel itself, not from the icon holder, so ShiftHolder does not
        // move it.
        Node& made = engine::Instantiate(*pref, &GetNode());
        made.SetLocalPosition({0, 0.2f, 0});
        made.SetLocalRotation(Quat{});
        arrow = made.GetComponent<HUDSelectionArrow>();
        if (arrow) {
            arrow->layout = this;
            arrow->IsVisible(false);
        }
    }
    HideTextInfo();
}

}  // namespace scorvex
