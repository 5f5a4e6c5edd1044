#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/shared.h"
#include "client/ui/framework/canvas_element.h"
#include "client/ui/widgets/cards/card_lists.h"
#include "client/ui/widgets/cards/reel_scroll.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/recycling_list.h"

namespace scorvex {

struct CarData;
struct ItemData;
enum class PlaycardEquipmentRarity : std::uint32_t;

/// One line of the item list: up to five items, or up to five cars.
struct ItemListDataReelScroll {
    std::optional<std::vector<Shared<ItemData>>> ItemsDataList;
    std::optional<std::vector<Shared<CarData>>> CarsDataList;
};

/// One entry of the item list: picture on its rarity ground, name, how many are owned, and a lock with the gang level
/// that opens it.
class ItemListElement final : public UiCanvasElement {
public:
    static const RecordType& Table();

    void SetData(const Shared<ItemData>& data);
    void SetData(const Shared<CarData>& data);
    void Select() { selectedLine_->SetActive(true); }
    void UnSelect() { selectedLine_->SetActive(false); }
    bool IsSelected() const { return selectedLine_->IsActive(); }
    const Shared<ItemData>& GetItemData() const { return itemData_; }
    const Shared<CarData>& GetCarData() const { return carData_; }

    /// Raised with the element when it is pressed.
    engine::Signal<ItemListElement&> SelectCommand;

protected:
    void OnCreated() override;

private:
    void ShowCounts(std::int32_t quantity, std::int32_t unlockLevel);
    void ShowRarity(PlaycardEquipmentRarity rarity);

    engine::Handle<engine::Image> icon_;
    engine::Handle<engine::Label> nameLabel_;
    engine::Handle<engine::Label> quantityLabel_;
    engine::Handle<engine::Label> unlockLabel_;
    engine::Handle<engine::Node> lockContainer_;
    engine::Handle<engine::Node> quantityContainer_;
    engine::Handle<engine::Node> selectedLine_;
    engine::Handle<engine::Button> selectButton_;
    engine::Handle<engine::Graphic> backGround_;

    Shared<ItemData> itemData_;
    Shared<CarData> carData_;
};

class ItemListLineElement;
using ItemLineContext = ReelScrollContextOf<ItemListLineElement>;

/// A cell of the item list: a fixed row of entries, spread wider on a screen twice as wide as tall.
class ItemListLineElement final : public CardReelCell<ItemListDataReelScroll, ItemLineContext> {
public:
    enum class Mode : std::uint8_t { Item, Car };

    static const RecordType& Table();

    void UpdateContent(const ItemListDataReelScroll& record) override;
    void SetData(const std::vector<Shared<ItemData>>& list);
    void SetData(const std::vector<Shared<CarData>>& list);
    /// Hidden ones too.
    std::vector<ItemListElement*> GetCards() const;
    ItemListElement* GetFirst() const { return items_.empty() ? nullptr : items_.front().Get(); }
    /// False, selecting nothing, when the line holds no record.
    bool SelectFirst() const;
    Mode CurrentMode() const { return currentMode_; }

    /// Raised with an element of the line when it is pressed.
    engine::Signal<ItemListElement&> SelectedCommand;
    /// After each new record.
    std::function<void()> OnDataSet;

protected:
    void OnUpdate() override { Reposition(false); }
    /// A line switched back on stands again where it was put, whatever its animation did meanwhile.
    void OnEnabled() override { UpdatePosition(CurrentPosition()); }

private:
    template <class Record>
    void Fill(const std::vector<Shared<Record>>& list);
    void Reposition(bool force);

    std::vector<engine::Handle<ItemListElement>> items_;
    engine::Handle<engine::Row> layoutGroup_;
    std::vector<const ItemListElement*> subscribed_;
    std::vector<Shared<ItemData>> currentData_;
    std::vector<Shared<CarData>> currentCarData_;
    Mode currentMode_ = Mode::Item;
    float lastResolutionAspect_ = 0;
};
SCORVEX_ENUM(ItemListLineElement::Mode, Item, Car)

/// The vertical list of item lines.
class ItemsReelWithLineScroll final : public LineReelScroll<ItemListDataReelScroll, ItemListLineElement> {
public:
    static const RecordType& Table();

    void UpdateData(std::vector<ItemListDataReelScroll> records);
    /// A line outside the list is ignored.
    void UpdateSelection(std::int32_t index, bool quickMode);
    /// Every cell made so far, in the order of the pool.
    std::vector<ItemListLineElement*> LineCells() const;

protected:
    void OnCreated() override;
    engine::ListScroller& Scroller() const override { return *scroller_; }

private:
    engine::Handle<engine::ListScroller> scroller_;
    float scrollDuration_ = 0.4f;
};

}  // namespace scorvex
