#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/shared.h"
#include "client/ui/framework/ui_canvas.h"
#include "shared/data/strategy/strategy_enums.h"

namespace scorvex {

class Entity;
class ItemListElement;
class ItemListLineElement;
class ItemSelectScreenInfoElement;
class ItemsReelWithLineScroll;
struct UiPopupData;
struct CarData;
struct ItemData;
enum class ItemSlot : std::uint32_t;

/// The player's goods of one kind, in lines of five, with the picked one described in a panel: utility items, armour
/// and ammunition for a playcard's item slots, cars, skins, and equipment for one equipment slot. Its buttons equip,
/// choose, take off, buy, or offer to fit the equipment.
class UiItemSelectCanvas final : public UiCanvas {
public:
    /// What the panel shows; the record itself, which a recycled list element does not keep.
    struct Selection {
        Shared<ItemData> Item;
        Shared<CarData> Car;
        bool operator==(const Selection&) const = default;
    };

    static const RecordType& Table();

    void Initialize() override;
    void EnterToState(UiState& state) override;
    void UpdateLocalization() override;
    void SetLoadType(ItemType loadTypeToSet) { loadType_ = loadTypeToSet; }
    void NeedUpdateUi();

    void ItemSelected(ItemListElement* card);
    void SelectItemPressed();
    void UnEquipSelected();
    engine::Task<> PlaycardEquipmentPressed();
    engine::Task<> BuyItemPressed();
    /// The two pages of the fitting offer for the picked equipment, or the one page that says that a fitting is
    /// running already.
    std::vector<UiPopupData> EquipmentPages() const;
    /// The two pages of the purchase offer for the picked item, with the lot that they sell.
    std::pair<std::vector<UiPopupData>, std::string> PurchasePages() const;

    ItemType LoadType() const { return loadType_; }
    bool IsForSingleMode() const { return isForSingleMode_; }
    const Selection& SelectedItem() const { return selectedItem_; }
    const std::string& SelectedId() const { return selectedId_; }
    ItemsReelWithLineScroll& Scroll() const { return *scroll_; }
    const std::vector<ItemListElement*>& ItemListElements() const { return itemListElements_; }

    /// Cut into lines of five; line k holds records 5k to 5k + 4.
    template <class Record>
    static std::vector<std::vector<Record>> CutIntoLines(const std::vector<Record>& records);

private:
    void LoadItemCards();
    void LoadCarCards();
    void LoadPlaycardSkins();
    void LoadEquipment();
    void ShowItemLines(const std::vector<Shared<ItemData>>& records, bool scrollToSelected);
    void UpdateSelectedOnLoad();
    void CellSubscribeOnAppear();
    /// Its cards take presses and show the pick from its first record on, whenever the list made it.
    void WireCell(ItemListLineElement& cell);
    void Know(ItemListElement& card);
    void CheckItemForExceptionToSelectOnAdd();
    void UpdateSelectedInfo(ItemListElement* card);
    void Highlight();
    void ItemSelectPressed(const Entity* selectedUtilityEntity, ItemSlot slotType);
    void CarSelectPressed(const Shared<CarData>& selectedCardData);
    void SkinSelectionPressed(const Shared<ItemData>& selectedSkinData);
    /// Plays the sound of success and goes back, or plays the sound of a refusal.
    void Finish(bool executed);

    engine::Handle<ItemSelectScreenInfoElement> itemInfo_;
    engine::Handle<ItemsReelWithLineScroll> scroll_;

    ItemType loadType_ = ItemType::UtilityItem;
    bool isForSingleMode_ = false;
    std::vector<ItemListElement*> itemListElements_;
    /// Those whose presses reach the canvas: each once, however often the list is loaded.
    std::vector<const ItemListElement*> heard_;
    Selection selectedItem_;
    std::string selectedId_;
};

template <class Record>
std::vector<std::vector<Record>> UiItemSelectCanvas::CutIntoLines(const std::vector<Record>& records) {
    constexpr std::size_t PerLine = 5;
    std::vector<std::vector<Record>> lines;
    for (std::size_t start = 0; start < records.size(); start += PerLine) {
        const auto end = std::min(records.size(), start + PerLine);
        lines.emplace_back(records.begin() + static_cast<std::ptrdiff_t>(start),
                           records.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return lines;
}

}  // namespace scorvex
