/*
 * Declares two small cards that display what their data owners hold: one for a weapon, one for a
 * playcard's utility item. Callers give either an entity or a template, and both setters refresh
 * the card at once.
 */
#pragma once

#include "base/shared.h"
#include "client/ui/framework/canvas_element.h"
#include "engine/ui/controls.h"
#include "engine/ui/label.h"

namespace scorvex {

class Entity;
class UiItemDataOwner;
class UiWeaponDataOwner;
struct ItemTemplate;
struct WeaponTemplate;
namespace strategy {
struct PlaycardComponent;
}

/// A weapon's name, level and damage.
class UiWeaponCardElement final : public UiCanvasElement {
public:
    static const RecordType& Table();

    void SetEntity(Entity* weapon);
    void SetTemplate(const WeaponTemplate* weapon);

private:
    void Redraw();

    engine::Handle<UiWeaponDataOwner> weaponDataOwner_;
    engine::Handle<engine::Label> weaponNameLabel_;
    engine::Handle<engine::Label> weaponLevelLabel_;
    engine::Handle<engine::Label> weaponDamageLabel_;
};

/// A playcard's utility item with its charges, or, with none, the way to the utility shop.
class UiUtilityItemCardElement final : public UiCanvasElement {
public:
    static const RecordType& Table();

    // Only stores the playcard and redraws nothing; OpenUtilityShop needs it later.
    void SetPlayCard(Shared<strategy::PlaycardComponent> playcard) { playCardUtilityOwner_ = std::move(playcard); }
    void SetEntity(Entity* item);
    void SetTemplate(const ItemTemplate* item);
    // Reads the item again from the data owner, so it can be called without setting the item anew.
    void UpdateData();
    void OpenUtilityShop();

protected:
    void OnCreated() override;

private:
    void UpdateCount();

    engine::Handle<UiItemDataOwner> itemDataOwner_;
    engine::Handle<engine::Label> utilityCountLabel_;
    engine::Handle<engine::Node> openUtilityShopObject_;
    engine::Handle<engine::Button> openUtilityShopButton_;
    // Used just for opening the shop; the count and the shop entry's visibility depend on
    // itemDataOwner_ instead.
    Shared<strategy::PlaycardComponent> playCardUtilityOwner_;
};

}  // namespace scorvex
