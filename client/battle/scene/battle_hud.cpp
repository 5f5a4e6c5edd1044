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
using engine::Handle;
using engine::Node;
using engine::Quat;
using engine::Vec2;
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
SCORVEX_COMPONENT(HUDApproveButton, HUDElementView, GreenBtn, RedBtn)
SCORVEX_COMPONENT(HUDEffectIcon, HUDElementView, PositiveIcon, NegativeIcon, PosAndNegIcon)
SCORVEX_COMPONENT(BattleHUD, HUDLayout, height)
SCORVEX_COMPONENT(HUDManager, engine::Component, PositiveVisualEffect_template, NegativeVisualEffect_template,
                  positiveValueColor, negativeValueColor, textColor, FloatWithText_template,
                  FloatWithBackground_template, ReloadIcon_template, OverwatchIcon_template, WarningIcon_template,
                  SightIcon_template, CautionIcon_template, ExplosionIcon_template, HUD_template, iconFontSize,
                  abilityFontSize, effectsIcons, statusIcons, customIcons, fireStatusEffect_template,
                  fireStatusEffectContinue_template, poisonedStatusEffect_template, bleedingStatusEffect_template,
                  selectionArrow_template)

namespace {

const engine::NameHash ShowFlag = engine::HashName("Show");
/// The least size in pixels, across and up, of the place on the picture that takes a press on an icon.
constexpr float MinimalPressSize = 40;

template <typename T>
T* Below(Node& node, std::string_view path) {
    Node* part = node.FindChild(path);
    return part ? part->GetComponent<T>() : nullptr;
}

}  // namespace

// One piece of a HUD.

void HUDElementView::Find() {
    if (found_) return;
    found_ = true;
    // A bar's fill lies deeper, under the part that scales it.
    Node* part = GetNode().FindChild("Icon");
    if (!part) part = GetNode().FindDescendant("Icon");
    icon = part ? part->GetComponent<engine::SpriteRenderer>() : nullptr;
    Text = Below<engine::WorldLabel>(GetNode(), "Text");
    shadow_ = Text ? Below<engine::WorldLabel>(Text->GetNode(), "Shadow") : nullptr;
    animator = GetComponent<engine::Animator>();
}

void HUDElementView::OnCreated() {
    Find();
    Expose("OnHideHudElement", [this] { OnHideHudElement(); });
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

void HUDElementView::OnHideHudElement() {
    if (layout) layout->HideElement();
}

// Bars.

void HUDProgressElement::IsVisible(bool visible) {
    Find();
    if (!background) background = Below<engine::SpriteRenderer>(GetNode(), "Background");
    if (isInitVisible && _isVisible == visible) return;
    isInitVisible = true;
    _isVisible = visible;
    GetNode().SetActive(visible);
    if (background) background->SetEnabled(visible);
}

void HUDProgressElement::SetProgress(float progress) {
    Find();
    if (std::isnan(progress)) progress = 0;
    if (std::isinf(progress) && progress > 0) progress = 1;
    Node* fill = icon ? icon->GetNode().Parent() : nullptr;
    if (fill) fill->SetLocalScale({progress, 1, 1});
}

float HUDProgressElement::Progress() const {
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
        turned.SetLocalRotation(Quat::AngleAxis(-360.0f * t_, Vec3{0, 0, 1}));
        t_ += engine::Time::Delta();
        return;
    }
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

engine::Color HUDSelectionArrow::ArrowColor() const { return icon ? icon->Color : engine::Color::Clear(); }

// The aim icon.

void HUDSightIcon::OnCreated() {
    HUDElementView::OnCreated();
    icon_def = Below<engine::SpriteRenderer>(GetNode(), "Define");
    if (icon_def) icon_def->SetEnabled(false);
    // It stays active and shows itself through its animation.
    GetNode().SetActive(true);
    if (animator) animator->SetBool(ShowFlag, _isVisible);
}

void HUDSightIcon::IsVisible(bool visible) {
    if (_isVisible == visible) return;
    _isVisible = visible;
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
        default: throw std::out_of_range("effectsState");
    }
    IsVisible(true);
}

// One entity's HUD.

void BattleHUD::SetVisible(bool visible) {
    if (_isVisible == visible) return;
    _isVisible = visible;
    GetNode().SetActive(visible);
}

void BattleHUD::SetLife(float fraction) {
    if (life) life->SetProgress(fraction);
}

void BattleHUD::SetDefence(float fraction) {
    if (!defence) return;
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
    element->layout = this;
    queueOfElements.emplace_back(node);
    if (queueOfElements.size() == 1) ShowNextElement();
}

void BattleHUD::HideElement() {
    if (!queueOfElements.empty()) {
        // A mark destroyed meanwhile is dropped all the same, or the queue would wait for it for ever.
        if (Node* head = queueOfElements.front().Get()) {
            if (HUDElementView* shown = head->GetComponent<HUDElementView>()) {
                shown->layout = nullptr;
                shown->IsVisible(false);
            }
            Pool::RestoreOrDestroyItem(head, false);
        }
        queueOfElements.erase(queueOfElements.begin());
    }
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
    if (HUDElementView* first = FirstIcon()) first->IsVisible(false);
    ShiftHolder();
    if (Node* head = queueOfElements.front().Get())
        if (HUDElementView* element = head->GetComponent<HUDElementView>()) element->IsVisible(true);
}

void BattleHUD::ShiftHolder() {
    if (!iconHolder) return;
    const bool arrowShown = arrow && isShowArrow;
    const Vec3 lowered = defPosIconHolder - Vec3{0, edgeDrop_, 0};
    iconHolder->SetLocalPosition(arrowShown ? lowered + Vec3{0.35f, 0, 0} : lowered);
}

void BattleHUD::KeepInsideTheTop(const engine::Camera& camera) {
    if (!started_ || !iconHolder) return;
    // What rises highest: a floating mark goes 0.3 above the slot and its plate reaches 0.18 above that; the line of
    // text is 0.2 high.
    constexpr float FloatReach = 0.5f;
    constexpr float TextReach = 0.12f;
    const float reach = std::max(defPosIconHolder.Y + FloatReach, textInfo ? defPosTextInfo.Y + TextReach : 0.0f);
    const Node& node = GetNode();
    const Vec3 base = camera.WorldToScreenPoint(node.TransformPoint(Vec3{}));
    const float perUnit = camera.WorldToScreenPoint(node.TransformPoint(Vec3{0, 1, 0})).Y - base.Y;
    float drop = 0;
    if (base.Z > 0 && perUnit > 0) {
        const float over = base.Y + reach * perUnit - camera.PixelSize().Y;
        drop = std::clamp(over / perUnit, 0.0f, reach);
    }
    if (drop == edgeDrop_) return;
    edgeDrop_ = drop;
    ShiftHolder();
    if (textInfo) textInfo->GetNode().SetLocalPosition(defPosTextInfo - Vec3{0, drop, 0});
}

void BattleHUD::SlotIcon(HUDElementView* icon, bool visible) {
    if (!icon) return;
    if (visible) {
        if (HUDElementView* first = FirstIcon()) first->IsVisible(false);
        const bool listed = std::ranges::find(_currentIcon, icon) != _currentIcon.end();
        const bool turning = icon == ReloadIcon && ReloadIcon->IsActivated();
        if (!listed && !turning) _currentIcon.insert(_currentIcon.begin(), icon);
    } else {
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
    if (!_isVisible || !ReloadIcon || !ReloadIcon->IsVisible() || !ReloadIcon->GetNode().IsActive()) return false;
    const auto* sprite = ReloadIcon->GetNode().GetComponentInChildren<engine::SpriteRenderer>();
    if (!sprite || !sprite->IsEnabled()) return false;
    // The picture's rectangle around the sprite's corners.
    const engine::Bounds box = sprite->WorldBounds();
    Vec2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 high{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 world{(corner & 1) ? box.Max.X : box.Min.X, (corner & 2) ? box.Max.Y : box.Min.Y,
                         (corner & 4) ? box.Max.Z : box.Min.Z};
        const Vec3 shown = camera.WorldToScreenPoint(world);
        if (shown.Z <= 0) return false;
        low = {std::min(low.X, shown.X), std::min(low.Y, shown.Y)};
        high = {std::max(high.X, shown.X), std::max(high.Y, shown.Y)};
    }
    // A small icon still takes a fingertip.
    const Vec2 middle{(low.X + high.X) * 0.5f, (low.Y + high.Y) * 0.5f};
    const float halfWidth = std::max((high.X - low.X) * 0.5f, MinimalPressSize * 0.5f);
    const float halfHeight = std::max((high.Y - low.Y) * 0.5f, MinimalPressSize * 0.5f);
    return std::abs(screen.X - middle.X) <= halfWidth && std::abs(screen.Y - middle.Y) <= halfHeight;
}
void BattleHUD::OverwatchIconVisible(bool visible) { SlotIcon(OverwatchIcon, visible); }
void BattleHUD::WarningIconVisible(bool visible) { SlotIcon(WarningIcon, visible); }
void BattleHUD::CautionIconVisible(bool visible) { SlotIcon(CautionIcon, visible); }

void BattleHUD::SightIconVisible(bool visible, SightIconType type) {
    if (!SightIcon) return;
    SightIcon->SetIconType(type);
    const bool listed = std::ranges::find(_currentIcon, SightIcon) != _currentIcon.end();
    if (visible) {
        if (HUDElementView* first = FirstIcon()) first->IsVisible(false);
        if (!listed) _currentIcon.insert(_currentIcon.begin(), SightIcon);
        if (arrow) arrow->Hide();
    } else {
        std::erase(_currentIcon, SightIcon);
    }
    SightIcon->IsVisible(visible);
    if (!visible && listed) ShowNextElement();
    ShiftHolder();
}

void BattleHUD::ExplosionIconVisible(bool visible) {
    if (ExplosionIcon) ExplosionIcon->IsVisible(visible);
}

void BattleHUD::ShowSelectionArrow(Color color) {
    Start();
    if (isShowArrow || !arrow) return;
    arrow->IsVisible(true);
    arrow->Show();
    arrow->SetIconColor(color);
    isShowArrow = true;
    ShiftHolder();
}

void BattleHUD::HideSelectionArrow() {
    if (!isShowArrow) return;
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
    for (Node* child : node.Children()) ChangeLayersRecursively(*child, layer);
}

void BattleHUD::OnFirstFrame() { Start(); }

void BattleHUD::Start() {
    if (started_) return;
    started_ = true;
    if (buff) buff->IsVisible(false);
    if (iconHolder) defPosIconHolder = iconHolder->LocalPosition();
    if (textInfo) defPosTextInfo = textInfo->GetNode().LocalPosition();
    const Node* pref = hudManager ? hudManager->selectionArrow_template.Get() : nullptr;
    if (pref) {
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

// The manager.

Handle<HUDManager> HUDManager::_instance;

void HUDManager::OnCreated() {
    for (const Handle<Node>* pref :
         {&FloatWithText_template, &FloatWithBackground_template, &PositiveVisualEffect_template,
          &NegativeVisualEffect_template, &fireStatusEffect_template, &fireStatusEffectContinue_template,
          &poisonedStatusEffect_template, &bleedingStatusEffect_template})
        if (*pref) Pool::CreatePool(pref->Get(), 8, EmptyActionType::create);
    // A second manager in the scene does not take the first one's place.
    if (!_instance) _instance = *this;
}

void HUDManager::OnDestroyed() {
    if (_instance.Get() == this) _instance = nullptr;
}

BattleHUD* HUDManager::CreateHUD(IDynamicObject& entity, bool explosive) {
    HUDManager* manager = Instance();
    if (!manager || !manager->HUD_template) return nullptr;
    Node* parent = manager->world.Get();
    Node& made = engine::Instantiate(*manager->HUD_template, parent);
    made.SetLocalPosition(Vec3{});
    made.SetLocalRotation(Quat{});
    BattleHUD* hud = made.GetComponent<BattleHUD>();
    if (!hud) {
        made.Destroy();
        return nullptr;
    }
    hud->hudManager = manager;
    hud->life = Below<HUDProgressElement>(made, "Life");
    hud->defence = Below<HUDProgressElement>(made, "Defence");
    hud->buff = Below<HUDBuffs>(made, "Buff");
    hud->iconHolder = made.FindChild("IconHolder");
    hud->textInfo = Below<HUDElementView>(made, "TextInfo");

    const engine::Renderer* body = entity.Renderer();
    const float top = body ? body->WorldBounds().Max.Y : 1.6f;
    hud->height = top + 0.2f;

    Node* holder = hud->iconHolder ? hud->iconHolder : &made;
    const auto icon = [&](const Handle<Node>& pref) -> HUDElementView* {
        if (!pref) return nullptr;
        Node& node = engine::Instantiate(*pref, holder);
        node.SetLocalPosition(Vec3{});
        node.SetLocalRotation(Quat{});
        HUDElementView* element = node.GetComponent<HUDElementView>();
        if (!element) return nullptr;
        element->layout = hud;
        element->IsVisible(false);
        return element;
    };
    hud->ReloadIcon = dynamic_cast<HUDReloadIcon*>(icon(manager->ReloadIcon_template));
    hud->OverwatchIcon = icon(manager->OverwatchIcon_template);
    hud->WarningIcon = icon(manager->WarningIcon_template);
    hud->SightIcon = dynamic_cast<HUDSightIcon*>(icon(manager->SightIcon_template));
    hud->CautionIcon = icon(manager->CautionIcon_template);
    if (explosive) {
        hud->ExplosionIcon = icon(manager->ExplosionIcon_template);
        if (hud->ExplosionIcon) hud->ExplosionIcon->GetNode().SetLocalPosition({0, -(top * 0.5f + 0.3f), 0});
    }
    manager->_layouts[&entity.transform()] = {Handle<Node>(entity.transform()), Handle<BattleHUD>(hud)};

    const bool enemy = entity.model() && entity.model()->IsEnemy;
    if (hud->life) hud->life->SetIconColor(enemy ? Color{1, 0, 0, 1} : Color{0, 1, 0, 1});
    entity.SetHUD(hud);
    return hud;
}

void HUDManager::RemoveHUD(const IDynamicObject& entity) {
    HUDManager* manager = Instance();
    if (!manager) return;
    const auto found = manager->_layouts.find(&entity.transform());
    if (found == manager->_layouts.end()) return;
    if (BattleHUD* hud = found->second.second.Get()) hud->HideSelectionArrow();
    manager->_layouts.erase(found);
}

BattleHUD* HUDManager::Find(const IDynamicObject& entity) {
    HUDManager* manager = Instance();
    if (!manager) return nullptr;
    const auto found = manager->_layouts.find(&entity.transform());
    return found == manager->_layouts.end() ? nullptr : found->second.second.Get();
}

void HUDManager::Place() {
    const engine::Camera* camera = engine::Camera::Main();
    const Quat facing = camera ? camera->GetNode().Rotation() : Quat{};
    for (auto it = _layouts.begin(); it != _layouts.end();) {
        const Node* entity = it->second.first.Get();
        BattleHUD* hud = it->second.second.Get();
        if (!entity || !hud) {
            it = _layouts.erase(it);
            continue;
        }
        const Vec3 at = entity->LocalPosition();
        hud->GetNode().SetLocalPosition({at.X, hud->height, at.Z});
        hud->GetNode().SetRotation(facing);
        if (camera) hud->KeepInsideTheTop(*camera);
        ++it;
    }
}

void HUDManager::OnLateUpdate() { Place(); }

void HUDManager::CreateHUD(IDynamicObject& figure, Kind kind, bool active) {
    BattleHUD* hud = CreateHUD(figure, false);
    if (!hud) return;
    if (kind == Kind::Stuff) {
        hud->LifeBarVisible(false);
        hud->DefenceBarVisible(false);
    } else {
        hud->LifeBarVisible(true);
    }
    if (kind == Kind::EnemyFighter) {
        if (const int layer = engine::Layers::NameToLayer("Characters"); layer >= 0)
            hud->ChangeLayersRecursively(layer);
    }
    hud->SetVisible(active);
}

void HUDManager::RemoveHUD(IDynamicObject& figure) { RemoveHUD(static_cast<const IDynamicObject&>(figure)); }

void HUDManager::SetVisible(IDynamicObject& figure, bool visible) {
    if (HUDLayout* hud = figure.HUD()) hud->SetVisible(visible);
}

void HUDManager::ShowSelectionArrow(IDynamicObject& figure, Color color) {
    if (HUDLayout* hud = figure.HUD()) hud->ShowSelectionArrow(color);
}

void HUDManager::HideSelectionArrow(IDynamicObject& figure) {
    if (HUDLayout* hud = figure.HUD()) hud->HideSelectionArrow();
}

void HUDManager::SetOverwatchIconVisible(IDynamicObject& figure, bool visible) {
    if (HUDLayout* hud = figure.HUD()) hud->OverwatchIconVisible(visible);
}

void HUDManager::HideSightIcon(IDynamicObject& figure) {
    if (HUDLayout* hud = figure.HUD()) hud->SightIconVisible(false, SightIconType::Default);
}

void HUDManager::AddHitPointsChange(IDynamicObject& figure, std::int32_t delta) {
    auto* hud = dynamic_cast<BattleHUD*>(figure.HUD());
    if (!hud) return;
    const std::string text = delta > 0 ? "+" + std::to_string(delta) : std::to_string(delta);
    hud->AddFloatValue(CreateFloatElement(EffectAttribute::HitPoints, text, GetColorByValue(static_cast<float>(delta)),
                                          GetColorByValue(static_cast<float>(delta)), iconFontSize));
}

void HUDManager::AddSourceLabel(IDynamicObject& figure, const std::string& text) {
    auto* hud = dynamic_cast<BattleHUD*>(figure.HUD());
    if (!hud) return;
    hud->AddFloatValue(CreateTextWhithBackgroundElement(text, textColor, positiveValueColor, abilityFontSize));
}

void HUDManager::ShowHudInfo(IDynamicObject& figure, const std::string& text) {
    auto* hud = dynamic_cast<BattleHUD*>(figure.HUD());
    if (!hud) return;
    hud->AddFloatValue(CreateTextWhithBackgroundElement(text, textColor, negativeValueColor, abilityFontSize));
}

HUDElementView* HUDManager::TakeFloat(const Handle<Node>& pref) {
    if (!pref) return nullptr;
    Node* item = Pool::GetItem(pref->Name(), Vec3{}, Quat{}, true);
    HUDElementView* element = item ? item->GetComponent<HUDElementView>() : nullptr;
    if (element) element->IsVisible(true);
    return element;
}

void HUDManager::ShowHudInfo(BattleHUD& layout, const std::string& text, Color background) {
    HUDManager* manager = Instance();
    if (!manager) return;
    layout.AddFloatValue(
        CreateTextWhithBackgroundElement(text, manager->textColor, background, manager->abilityFontSize));
}

HUDElementView* HUDManager::CreateFloatElement(EffectAttribute attribute, const std::string& text, Color textColor,
                                               Color iconColor, std::int32_t fontSize) {
    HUDManager* manager = Instance();
    const EffectIcons* entry = manager ? manager->GetEffectIcon(attribute) : nullptr;
    if (!entry) return nullptr;
    return CreateFloatElement(entry->Icon, text, textColor, entry->isColorized ? iconColor : Color::White(), fontSize);
}

HUDElementView* HUDManager::CreateFloatElement(const engine::AssetRef<engine::Picture>& sprite, const std::string& text,
                                               Color textColor, Color iconColor, std::int32_t fontSize) {
    HUDManager* manager = Instance();
    HUDElementView* element = manager ? manager->TakeFloat(manager->FloatWithText_template) : nullptr;
    if (!element) return nullptr;
    element->SetIcon(sprite);
    element->SetIconColor(iconColor);
    element->SetTextColor(textColor);
    element->SetText(text);
    element->SetFontSize(fontSize);
    element->IsVisible(false);
    return element;
}

HUDElementView* HUDManager::CreateFloatElement(IconType type, const std::string& text, Color textColor, Color iconColor,
                                               std::int32_t fontSize) {
    HUDManager* manager = Instance();
    if (!manager) return nullptr;
    const auto entry = std::ranges::find(manager->customIcons, type, &CustomIcons::type);
    if (entry == manager->customIcons.end()) return nullptr;
    HUDElementView* element = manager->TakeFloat(manager->FloatWithText_template);
    if (!element) return nullptr;
    element->SetIcon(entry->Icon);
    element->SetIconColor(entry->isColorized ? iconColor : Color::White());
    element->SetTextColor(textColor);
    element->SetText(text);
    element->SetFontSize(fontSize);
    element->IsVisible(false);
    return element;
}

HUDElementView* HUDManager::CreateTextWhithBackgroundElement(const std::string& text, Color textColor, Color background,
                                                             std::int32_t fontSize) {
    HUDManager* manager = Instance();
    HUDElementView* element = manager ? manager->TakeFloat(manager->FloatWithBackground_template) : nullptr;
    if (!element) return nullptr;
    element->SetIconColor(background);
    element->SetTextColor(textColor);
    element->SetText(text);
    element->SetFontSize(fontSize);
    element->IsVisible(false);
    return element;
}

Color HUDManager::GetColorByValue(float value) {
    HUDManager* manager = Instance();
    if (!manager) return Color::White();
    return value >= 0 ? manager->positiveValueColor : manager->negativeValueColor;
}

Node* HUDManager::GetAbilityLight(bool positive) {
    HUDManager* manager = Instance();
    if (!manager) return nullptr;
    const Handle<Node>& pref =
        positive ? manager->PositiveVisualEffect_template : manager->NegativeVisualEffect_template;
    return pref ? Pool::GetItem(pref->Name()) : nullptr;
}

IdleType HUDManager::EffectStatusToIdleType(EffectStatus status, IdleType byDefault) {
    const auto has = [status](EffectStatus flag) { return (status & flag) == flag; };
    if (has(EffectStatus::Stunned)) return IdleType::Stan;
    if (has(EffectStatus::Poisoned)) return IdleType::Cough;
    if (has(EffectStatus::Burning)) return IdleType::Burn;
    if (has(EffectStatus::Frozen)) return IdleType::Frozen;
    return byDefault;
}

const EffectIcons* HUDManager::GetEffectIcon(EffectAttribute attribute) const {
    const auto found = std::ranges::find(effectsIcons, attribute, &EffectIcons::type);
    return found == effectsIcons.end() ? nullptr : &*found;
}

const StatusIcons* HUDManager::GetStatusIcon(EffectStatus status) const {
    const auto found = std::ranges::find(statusIcons, status, &StatusIcons::type);
    return found == statusIcons.end() ? nullptr : &*found;
}

std::int32_t HUDManager::AbilityFontSize() { return Instance() ? Instance()->abilityFontSize : 43; }
std::int32_t HUDManager::IconFontSize() { return Instance() ? Instance()->iconFontSize : 24; }

Handle<Node> HUDManager::FireStatusEffect_template() {
    return Instance() ? Instance()->fireStatusEffect_template : nullptr;
}
Handle<Node> HUDManager::FireStatusEffectContinue_template() {
    return Instance() ? Instance()->fireStatusEffectContinue_template : nullptr;
}
Handle<Node> HUDManager::PoisonedStatusEffect_template() {
    return Instance() ? Instance()->poisonedStatusEffect_template : nullptr;
}
Handle<Node> HUDManager::BleedingStatusEffect_template() {
    return Instance() ? Instance()->bleedingStatusEffect_template : nullptr;
}

}  // namespace scorvex
