/*
 * Drives the single pieces of a fighter's HUD: icons, labels, bars, the reload turn, the selection
 * arrow and the aim icon. The base class finds its child parts once by name, and its setters pass
 * values to whichever parts exist. Visibility is a stored flag mirrored to the node, but the aim
 * icon keeps its node active and mirrors the flag to its animator instead. Pieces that need their
 * HUD, such as the reload icon at the end of its turn, call back through layout, which whoever
 * builds the HUD has to set.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "base/failures.h"
#include "client/battle/entities/contracts.h"
#include "client/battle/scene/battle_hud.h"
#include "client/battle/scene/hud_parts.h"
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
using engine::Vec3;

SCORVEX_RECORD(EffectIcons, type, Icon, isColorized)
SCORVEX_RECORD(StatusIcons, type, Icon)
SCORVEX_RECORD(CustomIcons, type, Icon, isColorized)
SCORVEX_COMPONENT(HUDElementView, engine::Component, _isVisible)
SCORVEX_COMPONENT(HUDProgressElement, HUDElementView)
SCORVEX_COMPONENT(HUDReloadIcon, HUDElementView)
SCORVEX_COMPONENT(HUDSelectionArrow, HUDElementView)
SCORVEX_COMPONENT(HUDSightIcon, HUDElementView, type)
SCORVEX_COMPONENT(HUDBuffs, HUDElementView)
SCORVEX_COMPONENT(HUDSheild, HUDElementView)
SCORVEX_COMPONENT(HUDApproveButton, HUDElementView, GreenBtn, RedBtn)
SCORVEX_COMPONENT(HUDEffectIcon, HUDElementView, PositiveIcon, NegativeIcon, PosAndNegIcon)

namespace {

const engine::NameHash ShowFlag = engine::HashName("Show");

}  // namespace

// One piece of a HUD.

void HUDElementView::Find() {
    // The parts are looked up once, and the setters call this first, so they can be used before
    // OnCreated has run.
    if (found_) return;
    found_ = true;
    // A bar's fill lies deeper, under the part that scales it.
    Node* part = GetNode().FindChild("Icon");
    if (!part) part = GetNode().FindDescendant("Icon");
    icon = part ? part->GetComponent<engine::SpriteRenderer>() : nullptr;
    Text = Below<engine::WorldLabel>(GetNode(), "Text");
    // The shadow is searched for below the label's own node, so a piece without a label has no
    // shadow either.
    shadow_ = Text ? Below<engine::WorldLabel>(Text->GetNode(), "Shadow") : nullptr;
    animator = GetComponent<engine::Animator>();
}

void HUDElementView::OnCreated() {
    Find();
    Expose("OnHideHudElement", [this] { OnHideHudElement(); });
    // IsVisible returns early when the flag does not change, so the node is brought into line with
    // the flag here, whatever state the template was saved in.
    GetNode().SetActive(_isVisible);
}

void HUDElementView::IsVisible(bool visible) {
    if (_isVisible == visible) return;
    _isVisible = visible;
    GetNode().SetActive(visible);
}

void HUDElementView::SetIconColor(Color color) {
    Find();
    if (icon) icon->Color = color;
}

void HUDElementView::SetIcon(const engine::AssetRef<engine::Picture>& sprite) {
    Find();
    if (icon) icon->Sprite = sprite;
}

void HUDElementView::SetText(const std::string& text) {
    Find();
    if (Text) Text->Text = text;
    if (shadow_) shadow_->Text = text;
}

// Text, size, font and weight go to the shadow too, but the colour does not: the shadow keeps its
// own.
void HUDElementView::SetTextColor(Color color) {
    Find();
    if (Text) Text->Color = color;
}

void HUDElementView::SetFontSize(std::int32_t size) {
    Find();
    // A size is in the points of a label 100 to the world unit high, as the interface's labels are.
    if (Text) Text->Height = static_cast<float>(size) / 100.0f;
    if (shadow_) shadow_->Height = static_cast<float>(size) / 100.0f;
}

void HUDElementView::FitPlateToText() {
    Find();
    if (!icon || !Text) return;
    // The first size seen is kept as the minimum, so repeated fits start from it and a short text
    // shrinks the plate again. For a plate of 2 by 0.4, a text 3 wide gives 3.4, and a text 1 wide
    // gives 1.4, which is raised to 2. The text and its size have to be set before the fit.
    if (!plateSize_) plateSize_ = icon->Size;
    // Half the plate's height is left free at either end of the text.
    icon->Size = {std::max(plateSize_->X, Text->ShownSize().X + plateSize_->Y), plateSize_->Y};
}

void HUDElementView::SetFont(const std::string& font) {
    Find();
    if (Text) Text->Font = font;
    if (shadow_) shadow_->Font = font;
}

void HUDElementView::SetStyle(bool bold) {
    Find();
    if (Text) Text->Bold = bold;
    if (shadow_) shadow_->Bold = bold;
}

void HUDElementView::OnHideHudElement() {
    if (layout) layout->HideElement();
}

// Bars.

void HUDProgressElement::IsVisible(bool visible) {
    Find();
    if (!background) background = Below<engine::SpriteRenderer>(GetNode(), "Background");
    // The first call goes through even when the flag already matches, so the node and the
    // background get a definite state once.
    if (isInitVisible && _isVisible == visible) return;
    isInitVisible = true;
    _isVisible = visible;
    GetNode().SetActive(visible);
    if (background) background->SetEnabled(visible);
}

// The fill grows by the X scale of the icon's parent. A share of 0/0 arrives as NaN and shows an
// empty bar, and a positive number over 0 arrives as infinity and shows a full one. Finite values
// are not clamped, so 1.5 draws the bar at one and a half times its length.
void HUDProgressElement::SetProgress(float progress) {
    Find();
    if (std::isnan(progress)) progress = 0;
    if (std::isinf(progress) && progress > 0) progress = 1;
    Node* fill = icon ? icon->GetNode().Parent() : nullptr;
    if (fill) fill->SetLocalScale({progress, 1, 1});
}

float HUDProgressElement::Progress() const {
    // Being const, this does not look the parts up: it reads 0 until another call has run Find.
    const Node* fill = icon ? icon->GetNode().Parent() : nullptr;
    return fill ? fill->LocalScale().X : 0;
}

// The reload icon's turn.

void HUDReloadIcon::Activate() {
    isActivated = true;
    if (layout) layout->ReloadIconVisible(true);
    turning_ = true;
    t_ = 0;
}

void HUDReloadIcon::OnEnabled() {
    // A turn cut short when the icon was hidden starts again from the beginning.
    if (turning_) t_ = 0;
}

void HUDReloadIcon::OnUpdate() {
    if (!turning_) return;
    if (t_ < 1) {
        Find();
        Node& turned = icon ? icon->GetNode() : GetNode();
        // One full turn runs while t_ goes from 0 to 1; at 0.25 the angle is -90 degrees.
        turned.SetLocalRotation(Quat::AngleAxis(-360.0f * t_, Vec3{0, 0, 1}));
        t_ += engine::Time::Delta();
        return;
    }
    // Cleared before the icon is hidden, so a later enable does not take the finished turn for one
    // that was cut short.
    turning_ = false;
    if (layout) layout->ReloadIconVisible(false);
    isActivated = false;
}

// The selection arrow.

void HUDSelectionArrow::Show() {
    Find();
    if (animator) animator->SetBool(ShowFlag, true);
}

void HUDSelectionArrow::Hide() {
    Find();
    if (animator) animator->SetBool(ShowFlag, false);
}

void HUDSelectionArrow::SetIconColor(Color color) {
    Find();
    if (!bg) bg = Below<engine::SpriteRenderer>(GetNode(), "Background");
    if (bg) bg->Color = color;
    if (icon) icon->Color = color;
}

// Clear until the icon has been found, since this call does not search for it.
engine::Color HUDSelectionArrow::ArrowColor() const { return icon ? icon->Color : engine::Color::Clear(); }

// The aim icon.

void HUDSightIcon::OnCreated() {
    HUDElementView::OnCreated();
    icon_def = Below<engine::SpriteRenderer>(GetNode(), "Define");
    if (icon_def) icon_def->SetEnabled(false);
    // It stays active and shows itself through its animation.
    GetNode().SetActive(true);
    // The flag goes straight to the animator, because IsVisible would return early on an unchanged
    // value.
    if (animator) animator->SetBool(ShowFlag, _isVisible);
}

void HUDSightIcon::IsVisible(bool visible) {
    if (_isVisible == visible) return;
    _isVisible = visible;
    // The type is read only when the visibility changes, so it has to be set before the icon is
    // shown.
    if (icon_def) icon_def->SetEnabled(visible && type == SightIconType::WithDefine);
    if (animator) animator->SetBool(ShowFlag, visible);
}

// The effects' mark.

void HUDEffectIcon::SetEffectState(EffectsState effectsState) {
    switch (effectsState) {
        case EffectsState::None: IsVisible(false); return;
        case EffectsState::Positive: SetIcon(PositiveIcon); break;
        case EffectsState::Negative: SetIcon(NegativeIcon); break;
        case EffectsState::Compound: SetIcon(PosAndNegIcon); break;
        // An unknown state throws before the picture or the visibility has changed.
        default: throw ArgumentOutOfRangeException("effectsState");
    }
    IsVisible(true);
}

}  // namespace scorvex
