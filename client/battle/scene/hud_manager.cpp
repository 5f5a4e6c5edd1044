/*
 * Builds a HUD for each figure that asks for one, keeps it over that figure every frame, and makes
 * the floating texts and icons that HUDs show. CreateHUD copies the template, wires its parts and
 * records the figure's node with the HUD in _layouts; Place walks that map in each late update.
 * Calls for one figure reach its HUD through figure.HUD(), while Find and RemoveHUD go through the
 * map. Floating elements come from pools, are filled in and are returned hidden, so the receiver
 * decides when they appear. The static calls work through the registered manager and fall back to
 * null, white or fixed sizes without one.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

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
using engine::Handle;
using engine::Node;
using engine::Quat;
using engine::Vec3;

SCORVEX_COMPONENT(HUDManager, engine::Component, PositiveVisualEffect_template, NegativeVisualEffect_template,
                  positiveValueColor, negativeValueColor, textColor, FloatWithText_template,
                  FloatWithBackground_template, ReloadIcon_template, OverwatchIcon_template, WarningIcon_template,
                  SightIcon_template, CautionIcon_template, ExplosionIcon_template, HUD_template, iconFontSize,
                  abilityFontSize, effectsIcons, statusIcons, customIcons, fireStatusEffect_template,
                  fireStatusEffectContinue_template, poisonedStatusEffect_template, bleedingStatusEffect_template,
                  selectionArrow_template)

// The manager.

Handle<HUDManager> HUDManager::_instance;

void HUDManager::OnCreated() {
    // Templates used again and again during a battle get eight copies each up front; unset ones
    // are left out. TakeFloat and GetAbilityLight later ask for them by the template's name.
    for (const Handle<Node>* pref :
         {&FloatWithText_template, &FloatWithBackground_template, &PositiveVisualEffect_template,
          &NegativeVisualEffect_template, &fireStatusEffect_template, &fireStatusEffectContinue_template,
          &poisonedStatusEffect_template, &bleedingStatusEffect_template})
        if (*pref) Pool::CreatePool(pref->Get(), 8, EmptyActionType::create);
    // A second manager in the scene does not take the first one's place.
    if (!_instance) _instance = *this;
}

void HUDManager::OnDestroyed() {
    // A manager that never took the place must not clear it for the one that holds it.
    if (_instance.Get() == this) _instance = nullptr;
}

BattleHUD* HUDManager::CreateHUD(IDynamicObject& entity) { return CreateHUD(entity, entity.IsExplosiveStuff()); }

// Gives null, and records nothing, when there is no manager, no template, or no BattleHUD on the
// template's root. Otherwise the parts are wired first, then the icons are made, and only then
// does the entity receive the HUD.
BattleHUD* HUDManager::CreateHUD(IDynamicObject& entity, bool explosive) {
    HUDManager* manager = Instance();
    if (!manager || !manager->HUD_template) return nullptr;
    Node* parent = manager->world.Get();
    Node& made = engine::Instantiate(*manager->HUD_template, parent);
    made.SetLocalPosition(Vec3{});
    made.SetLocalRotation(Quat{});
    BattleHUD* hud = made.GetComponent<BattleHUD>();
    if (!hud) {
        // The copy is already in the scene at this point, so it is removed before giving up.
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
    // The height is measured once, from the body's bounds at creation, and Place reuses it.
    // Without a body the top counts as 1.6, which puts the HUD at 1.8.
    const float top = body ? body->WorldBounds().Max.Y : 1.6f;
    hud->height = top + 0.2f;

    Node* holder = hud->iconHolder ? hud->iconHolder : &made;
    // Makes one icon under the holder, hidden until it is asked for. An unset template gives null,
    // so each icon of the HUD may be missing.
    const auto icon = [&](const Handle<Node>& pref) -> HUDElementView* {
        if (!pref) return nullptr;
        Node& node = engine::Instantiate(*pref, holder);
        node.SetLocalPosition(Vec3{});
        node.SetLocalRotation(Quat{});
        HUDElementView* element = node.GetComponent<HUDElementView>();
        if (!element) return nullptr;
        // The element reports back through this pointer, as the reload icon does when its turn
        // ends.
        element->layout = hud;
        element->IsVisible(false);
        return element;
    };
    // The cast gives null both for a missing icon and for a template whose element is of another
    // type.
    hud->ReloadIcon = dynamic_cast<HUDReloadIcon*>(icon(manager->ReloadIcon_template));
    hud->OverwatchIcon = icon(manager->OverwatchIcon_template);
    hud->WarningIcon = icon(manager->WarningIcon_template);
    hud->SightIcon = dynamic_cast<HUDSightIcon*>(icon(manager->SightIcon_template));
    hud->CautionIcon = icon(manager->CautionIcon_template);
    if (explosive) {
        hud->ExplosionIcon = icon(manager->ExplosionIcon_template);
        // The offset goes down from the holder by half the figure's height and 0.3 more: for a top
        // of 1.6 that is 0.8 + 0.3 = 1.1 below it.
        if (hud->ExplosionIcon) hud->ExplosionIcon->GetNode().SetLocalPosition({0, -(top * 0.5f + 0.3f), 0});
    }
    // The key is the address of the figure's node, and the handles beside it tell whether node and
    // HUD still exist. A second HUD for the same node replaces the entry, so Place then moves only
    // the newer one.
    manager->_layouts[&entity.transform()] = {Handle<Node>(entity.transform()), Handle<BattleHUD>(hud)};

    // An entity without a model counts as no enemy and gets the green bar.
    const bool enemy = entity.model() && entity.model()->IsEnemy;
    if (hud->life) hud->life->SetIconColor(enemy ? Color{1, 0, 0, 1} : Color{0, 1, 0, 1});
    entity.SetHUD(hud);
    return hud;
}

// Ends the tracking only: the arrow is hidden and the entry erased, after which Place no longer
// moves the HUD. The HUD's node is not destroyed here, and an entity without an entry is ignored.
void HUDManager::RemoveHUD(const IDynamicObject& entity) {
    HUDManager* manager = Instance();
    if (!manager) return;
    const auto found = manager->_layouts.find(&entity.transform());
    if (found == manager->_layouts.end()) return;
    // The HUD may have gone before its entity, so the handle is checked first.
    if (BattleHUD* hud = found->second.second.Get()) hud->HideSelectionArrow();
    manager->_layouts.erase(found);
}

BattleHUD* HUDManager::Find(const IDynamicObject& entity) {
    HUDManager* manager = Instance();
    if (!manager) return nullptr;
    const auto found = manager->_layouts.find(&entity.transform());
    // Null covers both a figure without an entry and one whose HUD is gone.
    return found == manager->_layouts.end() ? nullptr : found->second.second.Get();
}

void HUDManager::Place() {
    const engine::Camera* camera = engine::Camera::Main();
    // Every HUD takes the camera's own rotation, so all of them lie parallel to the screen instead
    // of each turning towards the camera's position.
    const Quat facing = camera ? camera->GetNode().Rotation() : Quat{};
    for (auto it = _layouts.begin(); it != _layouts.end();) {
        const Node* entity = it->second.first.Get();
        BattleHUD* hud = it->second.second.Get();
        // Entries whose figure or HUD has gone are dropped here. The erase already returns the
        // next entry, so the loop must not step forward again.
        if (!entity || !hud) {
            it = _layouts.erase(it);
            continue;
        }
        const Vec3 at = entity->LocalPosition();
        // Only X and Z follow the figure; the height stays as measured, so a figure that moves up
        // or down does not carry its HUD along. The figure's local place is used as the HUD's
        // local place, which fits as long as both parents share one frame.
        hud->GetNode().SetLocalPosition({at.X, hud->height, at.Z});
        hud->GetNode().SetRotation(facing);
        if (camera) {
            // Both calls need the place and rotation set just above, so they come after them and
            // are repeated each frame.
            hud->KeepInsideTheTop(*camera, ceilings_);
            hud->KeepOutOf(*camera, covered_);
        }
        ++it;
    }
}

void HUDManager::OnLateUpdate() { Place(); }

// The new list replaces the old one whole and counts from the next Place; an empty list lifts the
// limits.
void HUDManager::SetCovered(std::vector<engine::Rect> screenAreas) { covered_ = std::move(screenAreas); }

void HUDManager::SetCeilings(std::vector<engine::Rect> screenAreas) { ceilings_ = std::move(screenAreas); }

void HUDManager::CreateHUD(IDynamicObject& figure, Kind kind, bool active) {
    BattleHUD* hud = CreateHUD(figure);
    if (!hud) return;
    // Stuff shows neither bar. For a fighter only the life bar is switched on, and the defence bar
    // is left as it is.
    if (kind == Kind::Stuff) {
        hud->LifeBarVisible(false);
        hud->DefenceBarVisible(false);
    } else {
        hud->LifeBarVisible(true);
    }
    // The layer is set after the HUD is complete, so the icons made with it are there to be
    // changed too. A negative number means that the project has no such layer, and the HUD then
    // keeps its own.
    if (kind == Kind::EnemyFighter) {
        if (const int layer = engine::Layers::NameToLayer("Characters"); layer >= 0)
            hud->ChangeLayersRecursively(layer);
    }
    hud->SetVisible(active);
}

// The cast picks the static overload that takes a const entity; without it this call would choose
// itself and never end.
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
    // Floating values are queued on a BattleHUD, so a figure with no HUD, or with another kind of
    // layout, is skipped before an element is taken from the pool.
    auto* hud = dynamic_cast<BattleHUD*>(figure.HUD());
    if (!hud) return;
    // The change as it is, a minus before a loss only; its colour tells gain from loss, and the heart stays white.
    hud->AddFloatValue(CreateFloatElement(EffectAttribute::HitPoints, std::to_string(delta),
                                          GetColorByValue(static_cast<float>(delta)), Color::White(), 24));
}

void HUDManager::AddSourceLabel(IDynamicObject& figure, const std::string& text) {
    auto* hud = dynamic_cast<BattleHUD*>(figure.HUD());
    if (!hud) return;
    hud->AddFloatValue(CreateTextWhithBackgroundElement(text, textColor, positiveValueColor, abilityFontSize));
}

void HUDManager::ShowHudInfo(IDynamicObject& figure, const std::string& text) {
    auto* hud = dynamic_cast<BattleHUD*>(figure.HUD());
    if (!hud) return;
    // Differs from AddSourceLabel only in the plate, which takes the negative colour here and the
    // positive one there.
    hud->AddFloatValue(CreateTextWhithBackgroundElement(text, textColor, negativeValueColor, abilityFontSize));
}

HUDElementView* HUDManager::TakeFloat(const Handle<Node>& pref) {
    if (!pref) return nullptr;
    Node* item = Pool::GetItem(pref->Name(), Vec3{}, Quat{}, true);
    HUDElementView* element = item ? item->GetComponent<HUDElementView>() : nullptr;
    // Elements go back to being hidden through the same flag, and IsVisible ignores an unchanged
    // value. Raising the flag here makes the later IsVisible(false) really switch the node off.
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
    // An attribute without an icon ends here, before a copy is taken from the pool.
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
    // Handed over hidden; whoever receives the element shows it.
    element->IsVisible(false);
    return element;
}

HUDElementView* HUDManager::CreateFloatElement(IconType type, const std::string& text, Color textColor, Color iconColor,
                                               std::int32_t fontSize) {
    HUDManager* manager = Instance();
    if (!manager) return nullptr;
    const auto entry = std::ranges::find(manager->customIcons, type, &CustomIcons::type);
    // Checked before TakeFloat, so an unknown type does not use up a pooled copy.
    if (entry == manager->customIcons.end()) return nullptr;
    HUDElementView* element = manager->TakeFloat(manager->FloatWithText_template);
    if (!element) return nullptr;
    element->SetIcon(entry->Icon);
    // A pooled mark keeps the colour of its last use, so an icon shown in its own colours is set back to white.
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
    // The plate is measured against the label, so this has to follow both the text and the font
    // size.
    element->FitPlateToText();
    element->IsVisible(false);
    return element;
}

Color HUDManager::GetColorByValue(float value) {
    HUDManager* manager = Instance();
    if (!manager) return Color::White();
    // Zero counts as a gain: 0 and 5 take the positive colour, -3 the negative one.
    return value >= 0 ? manager->positiveValueColor : manager->negativeValueColor;
}

Node* HUDManager::GetAbilityLight(bool positive) {
    HUDManager* manager = Instance();
    if (!manager) return nullptr;
    const Handle<Node>& pref =
        positive ? manager->PositiveVisualEffect_template : manager->NegativeVisualEffect_template;
    // No position is passed, so the caller has to place the light. Null means an unset template or
    // that the pool gave nothing.
    return pref ? Pool::GetItem(pref->Name()) : nullptr;
}

// One idle is chosen from a set of flags, and the order of the tests is the priority. Stunned
// together with Burning gives Stan, and Poisoned together with Frozen gives Cough. With none of
// the four set, the caller's default stands.
IdleType HUDManager::EffectStatusToIdleType(EffectStatus status, IdleType byDefault) {
    const auto has = [status](EffectStatus flag) { return (status & flag) == flag; };
    if (has(EffectStatus::Stunned)) return IdleType::Stan;
    if (has(EffectStatus::Poisoned)) return IdleType::Cough;
    if (has(EffectStatus::Burning)) return IdleType::Burn;
    if (has(EffectStatus::Frozen)) return IdleType::Frozen;
    return byDefault;
}

const EffectIcons* HUDManager::GetEffectIcon(EffectAttribute attribute) const {
    // The first entry of the type wins. The pointer leads into the manager's own list, so it holds
    // only while that list is unchanged.
    const auto found = std::ranges::find(effectsIcons, attribute, &EffectIcons::type);
    return found == effectsIcons.end() ? nullptr : &*found;
}

const StatusIcons* HUDManager::GetStatusIcon(EffectStatus status) const {
    const auto found = std::ranges::find(statusIcons, status, &StatusIcons::type);
    return found == statusIcons.end() ? nullptr : &*found;
}

// Without a manager the text sizes fall back to 43 here and 24 below, so callers need no check.
std::int32_t HUDManager::AbilityFontSize() { return Instance() ? Instance()->abilityFontSize : 43; }
std::int32_t HUDManager::IconFontSize() { return Instance() ? Instance()->iconFontSize : 24; }

// An empty handle comes back both without a manager and for an unset template, so the caller has
// to test it; the three getters below work alike.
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
