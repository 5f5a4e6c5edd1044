#pragma once

#include <cstdint>

#include "base/shared.h"
#include "client/ui/framework/canvas_element.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"

namespace scorvex {

struct CarData;
struct CarTemplate;
struct ItemData;
class UiButtonComponent;
enum class PlaycardEquipmentRarity : std::uint32_t;

/// The panel of the item select screen that tells about the picked entry, with its buy, select and unequip buttons.
/// It only shows, and raises its buttons' commands; the screen decides what they do.
class ItemSelectScreenInfoElement final : public UiCanvasElement {
public:
    static const RecordType& Table();

    /// None empties the panel.
    void SetData(const Shared<ItemData>& data);
    void SetData(const Shared<CarData>& data);
    static std::string GetCarDescription(const CarTemplate& carTemplate);

    engine::Signal<> BuyCommand;
    engine::Signal<> SelectCommand;
    engine::Signal<> UnEquipCommand;

protected:
    void OnCreated() override;

private:
    void SetEmpty();
    void UpdateBackGround(PlaycardEquipmentRarity rarity);
    void ShowButtons(bool buy, bool select, bool unequip);

    engine::Handle<UiButtonComponent> buyButton_;
    engine::Handle<UiButtonComponent> selectButton_;
    engine::Handle<UiButtonComponent> unEquipButton_;
    engine::Handle<engine::Label> itemTypeLabel_;
    engine::Handle<engine::Label> itemUsesCountLabel_;
    engine::Handle<engine::Label> itemNameLabel_;
    engine::Handle<engine::Label> itemQuantityLabel_;
    engine::Handle<engine::Node> utilityContainer_;
    engine::Handle<engine::Label> utilityDescriptionLabel_;
    engine::Handle<engine::Label> utilityDescriptionNamesLabel_;
    engine::Handle<engine::Label> utilityDescriptionValuesLabel_;
    engine::Handle<engine::Node> carContainer_;
    engine::Handle<engine::Label> carDescriptionLabel_;
    engine::Handle<engine::Image> icon_;
    engine::Handle<engine::Graphic> rarity_;
    engine::Handle<engine::Label> rarityLabel_;
};

}  // namespace scorvex
