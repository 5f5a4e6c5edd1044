/*
 * Draws the item select list as a reel of lines, each with a fixed row of entries. A record goes
 * down from the reel to a line's UpdateContent, through Fill, and into the SetData of each entry.
 * A press goes back up: the entry raises SelectCommand, and its line repeats it as
 * SelectedCommand. A press marks nothing by itself, and Fill clears the mark of each entry it
 * fills, so whoever listens has to call Select, for instance from OnDataSet, which runs after the
 * fill.
 */
#include "client/screens/items/item_list.h"

#include <algorithm>
#include <cmath>

#include "base/composite_format.h"
#include "client/ui/models/view_records.h"
#include "client/ui/resources/icons.h"
#include "client/ui/resources/resources.h"
#include "client/ui/widgets/cards/item_card_element.h"
#include "engine/scene/fields.h"
#include "engine/ui/screen.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/shop.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {

// An entry

SCORVEX_COMPONENT(ItemListElement, UiCanvasElement, icon_, nameLabel_, quantityLabel_, unlockLabel_, lockContainer_,
                  quantityContainer_, selectedLine_, selectButton_, backGround_)

void ItemListElement::OnCreated() {
    // The signal hands over the element itself, so the listener can read its record through
    // GetItemData or GetCarData.
    UiCanvasElement::OnCreated();
    selectButton_->Clicked.Connect(*this, [this] { SelectCommand.Raise(*this); });
}

// Setting one kind of record drops the other, so at most one of GetItemData and GetCarData is
// non-null. That tells a listener what was pressed.
void ItemListElement::SetData(const Shared<ItemData>& data) {
    itemData_ = data;
    carData_ = nullptr;
    const ItemTemplate* item = data ? data->ItemTemplate : nullptr;
    // A record of an item the player holds but the game data no longer has: there is nothing to draw it by.
    if (!item) return;
    if (item->Type == ItemType::PlaycardSkin) {
        // A skin's item shares its id with the skin template, which supplies the small picture in
        // place of the item's icon set.
        const PlaycardSkinTemplate& skin = GameData().GetPlaycardSkinTemplate(item->Id);
        ShowWhenLoaded(*icon_, UiIconHelper::LoadSmallIcon(&skin, CacheType::City)).Forget();
    } else if (item->IconSet) {
        ShowWhenLoaded(*icon_, UiIconHelper::LoadOrTransparentAsync(item->IconSet->Small.Get(), CacheType::City))
            .Forget();
    }
    nameLabel_->Text = item->DisplayName.Value();
    ShowCounts(data->ItemQuantity, item->UnlockGangLevel);
    // Only equipment has a rarity to look up; other kinds get the colour of None.
    ShowRarity(item->Type == ItemType::PlaycardEquipment ? GameData().GetPlaycardEquipment(item->Id).Rarity
                                                         : PlaycardEquipmentRarity::None);
}

void ItemListElement::SetData(const Shared<CarData>& data) {
    carData_ = data;
    itemData_ = nullptr;
    if (!data || !data->CarTemplate) return;
    const CarTemplate& car = *data->CarTemplate;
    // A car picture that the game data leaves out shows blank, as on every card.
    ShowWhenLoaded(*icon_, UiIconHelper::LoadOrTransparentAsync(
                               UiIconHelper::Find(car.IconSet.Get(), &CarIconSet::Small), CacheType::City))
        .Forget();
    nameLabel_->Text = data->CarName;
    // The unlock level is stored on the car's item, so a car without one can't be drawn fully and
    // is treated as broken game data.
    if (!car.Item) throw InvalidOperationException(Format("The car {0} has no item.", car.Id));
    ShowCounts(data->CarQuantity, car.Item->UnlockGangLevel);
    ShowRarity(PlaycardEquipmentRarity::None);
}

// Lock and quantity never show together. For unlock level 5: none owned at gang level 3 shows the
// lock, none owned at level 5 shows neither, and two owned shows "2x" at any level.
void ItemListElement::ShowCounts(std::int32_t quantity, std::int32_t unlockLevel) {
    quantityLabel_->Text = Format("{0}x", quantity);
    unlockLabel_->Text = std::to_string(unlockLevel);
    lockContainer_->SetActive(quantity <= 0 && GameWorld().Strategy().Player.GangLevel() < unlockLevel);
    quantityContainer_->SetActive(quantity > 0);
}

void ItemListElement::ShowRarity(PlaycardEquipmentRarity rarity) {
    backGround_->Color = UiItemCardElement::RarityColor(GameData().ShopSettings(), rarity);
}

// A line

SCORVEX_COMPONENT(ItemListLineElement, engine::ListCell, items_, layoutGroup_, animation_)

void ItemListLineElement::UpdateContent(const ItemListDataReelScroll& record) {
    // The list sets the context when it is created. Until a line has one, records are ignored and
    // OnDataSet is not called.
    if (!Context()) return;
    // Items win if a record holds both lists.
    if (record.ItemsDataList) {
        SetData(*record.ItemsDataList);
    } else if (record.CarsDataList) {
        SetData(*record.CarsDataList);
    }
    if (OnDataSet) {
        auto call = OnDataSet;  // a copy, since it may be replaced from within
        call();
    }
}

// The list of the other mode is not cleared, so currentMode_ has to be read before either list is
// used, as SelectFirst does.
void ItemListLineElement::SetData(const std::vector<Shared<ItemData>>& list) {
    currentData_ = list;
    currentMode_ = Mode::Item;
    Fill(list);
}

void ItemListLineElement::SetData(const std::vector<Shared<CarData>>& list) {
    currentCarData_ = list;
    currentMode_ = Mode::Car;
    Fill(list);
}

template <class Record>
void ItemListLineElement::Fill(const std::vector<Shared<Record>>& list) {
    // Checked before any element is touched, so a record that is too long never shows in part.
    if (list.size() > items_.size()) throw IndexOutOfRangeException("ItemListLineElement: more entries than elements");
    for (std::size_t i = 0; i < list.size(); ++i) {
        ItemListElement& element = *items_[i];
        element.GetNode().SetActive(true);
        element.SetData(list[i]);
        // Lines are reused for other records, so a mark left from the previous one must go.
        element.UnSelect();
        // A line is filled many times but must connect to each element once. Without this check,
        // an element filled three times would raise SelectedCommand three times for one press.
        if (std::ranges::find(subscribed_, &element) == subscribed_.end()) {
            subscribed_.push_back(&element);
            element.SelectCommand.Connect(*this, [this](ItemListElement& pressed) { SelectedCommand.Raise(pressed); });
        }
    }
    // In a line of five, a record of three hides the last two. Hidden elements keep their earlier
    // records, and GetCards still returns them.
    for (std::size_t i = list.size(); i < items_.size(); ++i) items_[i]->GetNode().SetActive(false);
    Reposition(true);
}

std::vector<ItemListElement*> ItemListLineElement::GetCards() const {
    std::vector<ItemListElement*> cards;
    for (const auto& item : items_) cards.push_back(item.Get());
    return cards;
}

// Only switches on the mark of the first element: it raises no command and leaves other marks
// alone.
bool ItemListLineElement::SelectFirst() const {
    if (items_.empty()) return false;
    if (currentMode_ == Mode::Item ? currentData_.empty() : currentCarData_.empty()) return false;
    items_.front()->Select();
    return true;
}

// Runs on each update, and returns early while the ratio is unchanged. Fill forces it, which
// matters on a portrait screen, where the ratio is 0 and equals the starting value of
// lastResolutionAspect_.
void ItemListLineElement::Reposition(bool force) {
    const auto& screen = engine::Screen::Current();
    // Whole numbers on purpose: only a screen twice as wide as tall spreads the entries.
    const auto ratio = static_cast<float>(screen.Width / std::max(screen.Height, 1));
    if (!force && std::abs(ratio - lastResolutionAspect_) < 0.01f) return;
    lastResolutionAspect_ = ratio;
    // 1920 by 1080 divides to 1, giving spacing 33 and no padding. 2400 by 1080 divides to 2,
    // giving 2 / 1.6 * 2 * 33 = 82.5 and a left padding of -82, since trunc rounds toward zero.
    const float spacing = ratio < 2 ? 33.0f : ratio / 1.6f * 2 * 33;
    layoutGroup_->Spacing = spacing;
    layoutGroup_->Padding.Left = ratio < 2 ? 0.0f : std::trunc(-spacing);
}

// The list

SCORVEX_COMPONENT(ItemsReelWithLineScroll, engine::RecyclingList, scroller_, scrollDuration_)

void ItemsReelWithLineScroll::OnCreated() {
    // The context has to be in place before the first records arrive, because lines without one
    // skip them.
    LineReelScroll::OnCreated();
    SetContext(std::make_shared<ItemLineContext>());
}

// Takes the records by value and moves them into shared storage, so a caller that moves its vector
// in pays for no copy.
void ItemsReelWithLineScroll::UpdateData(std::vector<ItemListDataReelScroll> records) {
    LineReelScroll::UpdateData(std::make_shared<std::vector<ItemListDataReelScroll>>(std::move(records)));
}

void ItemsReelWithLineScroll::UpdateSelection(std::int32_t index, bool quickMode) {
    // With four lines, 0 to 3 pass; with none, every index is turned away.
    if (index < 0 || index >= DataCount()) return;
    if (quickMode) {
        scroller_->JumpTo(index);
    } else {
        scroller_->ScrollTo(index, scrollDuration_);
    }
    // The index is stored before the refresh so that cells refreshed by it find the new one in the
    // context.
    Context()->SetSelectedIndex(index);
    UpdateContents(true);
}

// The pointers are borrowed. The cast drops a null cell or one of another type.
std::vector<ItemListLineElement*> ItemsReelWithLineScroll::LineCells() const {
    std::vector<ItemListLineElement*> cells;
    for (auto* cell : Cells()) {
        if (auto* line = dynamic_cast<ItemListLineElement*>(cell)) cells.push_back(line);
    }
    return cells;
}

}  // namespace scorvex
