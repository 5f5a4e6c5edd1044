/*
 * Fills a scrolled list with cached records of one kind, keeps one of them as the pick and turns
 * the panel's buttons into game commands. Entering a state or calling NeedUpdateUi runs a loader,
 * which filters the records, cuts them into lines, hands them to scroll_, settles selectedId_ and
 * then registers the cards, in that order. loadType_ steers the filter, the pick and the buttons,
 * so it must be set before a load. A pick, by press or by load, goes through UpdateSelectedInfo,
 * which stores the record in selectedItem_, feeds the panel and repaints the marks. Buying and
 * fitting wait for a popup before they send their command.
 */
#include "client/screens/items/item_select_canvas.h"

#include <algorithm>

#include "base/text.h"
#include "client/core/core_service.h"
#include "client/core/game_services.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/screens/items/item_info_element.h"
#include "client/screens/items/item_list.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/helpers/process_helper.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/popups/popup_canvas.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/resources/icons.h"
#include "client/ui/resources/sprite_data.h"
#include "client/ui/resources/time_formats.h"
#include "engine/scene/fields.h"
#include "shared/commands/strategy/shop_commands.h"
#include "shared/commands/strategy/squad_commands.h"
#include "shared/commands/strategy/training_commands.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/game_data.h"
#include "shared/data/model/localization_string.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/rewards.h"
#include "shared/data/strategy/shop.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

/// Lines at every CR LF, CR or LF, empty ones kept, at most five.
std::vector<std::string> DescriptionLines(std::string_view text) {
    // Starting with one line means that empty text gives one empty line, not none, and that a
    // break at the very end leaves an empty last line.
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            // Steps over the LF of a CR LF pair so that it counts as one break: "a\r\nb" gives "a"
            // and "b", while "a\n\nb" gives "a", "" and "b".
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += text[i];
        }
    }
    // Cut only after the whole text is split: seven lines keep the first five and lose the last
    // two.
    if (lines.size() > 5) lines.resize(5);
    return lines;
}

// Pairs the n-th line of names with the n-th line of values. Both texts must therefore keep the
// same line order, and an empty line in one still holds its place against the other.
void AddDescriptionRows(UiPopupData& page, std::string_view names, std::string_view values) {
    const auto labels = DescriptionLines(names);
    const auto numbers = DescriptionLines(values);
    // The shorter list sets the number of rows: three labels with two numbers give two rows, and
    // the third label is not shown.
    for (std::size_t i = 0; i < std::min(labels.size(), numbers.size()); ++i) page.AddParameter(labels[i], numbers[i]);
}

// A missing string becomes empty text, so callers can look up keys that have no entry without
// testing a pointer.
std::string TextOrEmpty(const GameData& gameData, std::string_view id) {
    const auto* text = gameData.FindLocalizationString(id);
    return text ? text->Text.Value() : std::string();
}

// Builds a fresh price on each call, so pages never share one. A cost of 30 with times 10 becomes
// 300 of the same item; a cost without an item gives an empty price.
Shared<ItemsWithQuantity> PriceOf(const ItemWithQuantity& cost, std::int32_t times = 1) {
    auto price = std::make_shared<ItemsWithQuantity>();
    if (cost.Item) price->Add(cost.Item->Id, cost.Quantity * times);
    return price;
}

void Play(sound::SoundEventUi sound) { NewSoundManager::Instance().PlaySound(sound); }

}  // namespace

SCORVEX_COMPONENT(UiItemSelectCanvas, UiCanvas, itemInfo_, scroll_)

void UiItemSelectCanvas::Initialize() {
    // The base runs first, then the panel's three commands are connected once for the life of the
    // canvas. The handlers look at loadType_ and selectedItem_ when pressed, so a new load needs
    // no new connection.
    UiCanvas::Initialize();
    // The purchase is a coroutine that waits for a popup; Forget lets the press handler return
    // without waiting for it.
    itemInfo_->BuyCommand.Connect(*this, [this] { BuyItemPressed().Forget(); });
    itemInfo_->SelectCommand.Connect(*this, [this] { SelectItemPressed(); });
    itemInfo_->UnEquipCommand.Connect(*this, [this] { UnEquipSelected(); });
    // Cells made after a load, by a scroll or a taller window, take presses as those of the load do.
    scroll_->OnCellMade([this](ItemListLineElement& cell) { WireCell(cell); });
}

// Chooses the loader by the exact state entered. The car states only set the mode here; car
// records are loaded by NeedUpdateUi once loadType_ is Car, which SetLoadType can set.
void UiItemSelectCanvas::EnterToState(UiState& state) {
    if (state.IsExactly<UiItemEquipmentSelectState>()) {
        // Set before the load because UpdateSelectedOnLoad and the buttons branch on it.
        loadType_ = StateParameters().ItemType.Value();
        isForSingleMode_ = false;
        LoadEquipment();
    } else if (state.IsExactly<UiUtilityItemSelectState>()) {
        // LoadItemCards filters by this type, so utility, armour and ammunition share one state
        // and one loader.
        loadType_ = StateParameters().ItemType.Value();
        isForSingleMode_ = false;
        LoadItemCards();
    } else if (state.IsExactly<UiSquadCarSelectState>()) {
        isForSingleMode_ = false;
    } else if (state.IsExactly<UiSingleCarSelectState>()) {
        isForSingleMode_ = true;
    } else if (state.IsExactly<UiPlaycardSkinSelectState>()) {
        loadType_ = ItemType::PlaycardSkin;
        LoadPlaycardSkins();
    }
}

// Repeats the load for the current loadType_, for use after the data behind the list has changed.
// The full load runs again, so the pick is worked out anew as well.
void UiItemSelectCanvas::NeedUpdateUi() {
    switch (loadType_) {
        case ItemType::UtilityItem:
        case ItemType::ArmorItem:
        case ItemType::AmmoItem: LoadItemCards(); break;
        case ItemType::Car: LoadCarCards(); break;
        case ItemType::PlaycardSkin: LoadPlaycardSkins(); break;
        case ItemType::PlaycardEquipment: LoadEquipment(); break;
        default: break;
    }
}

// Loads

void UiItemSelectCanvas::LoadCarCards() {
    std::vector<Shared<CarData>> cars;
    for (const auto& [id, car] : CoreService().ItemsCache->CarCardsData) {
        // Cars without an entity are left out, so the list holds just those with a live object in
        // the world.
        if (car->Entity) cars.push_back(car);
    }
    std::vector<ItemListDataReelScroll> lines;
    // A line carries either items or cars: the first member is the item list, the second the car
    // list, and the other one stays empty.
    for (auto& line : CutIntoLines(cars)) lines.push_back({std::nullopt, std::move(line)});
    scroll_->UpdateData(std::move(lines));
    // The order matters: the cells must already hold the new lines, and selectedId_ must be
    // settled, before CellSubscribeOnAppear looks for the card to pick.
    UpdateSelectedOnLoad();
    CellSubscribeOnAppear();
}

void UiItemSelectCanvas::LoadPlaycardSkins() {
    const auto& playcard = StateParameters().PlaycardData.Value();
    std::vector<Shared<ItemData>> skins;
    // Without a playcard the dictionary is empty, and the test against it below then rejects every
    // skin.
    const auto owned = playcard ? playcard->PlaycardSkins() : Dictionary<const PlaycardSkinTemplate*, std::int32_t>();
    for (const auto& [id, item] : CoreService().ItemsCache->ItemCardsData) {
        if (!item->ItemTemplate || item->ItemTemplate->Type != ItemType::PlaycardSkin) continue;
        const auto* skin = GameData().FindPlaycardSkinTemplate(id);
        // A default skin passes with a quantity of 0, while another skin needs at least 1. Either
        // kind must also be among the skins of this playcard.
        if (!skin || (item->ItemQuantity <= 0 && !skin->IsDefault) || !owned.Contains(skin)) continue;
        skins.push_back(item);
    }
    std::vector<ItemListDataReelScroll> lines;
    for (auto& line : CutIntoLines(skins)) lines.push_back({std::move(line), std::nullopt});
    scroll_->UpdateData(std::move(lines));
    // For skins this clears selectedId_, so the step after it picks the first card.
    UpdateSelectedOnLoad();
    CellSubscribeOnAppear();
}

void UiItemSelectCanvas::LoadItemCards() {
    std::vector<Shared<ItemData>> items;
    const auto& lots = GameData().GetShopLots();
    for (const auto& [id, item] : CoreService().ItemsCache->ItemCardsData) {
        if (!item->ItemTemplate || item->ItemTemplate->Type != loadType_) continue;
        // An item is listed when some shop lot sells it, whether or not the player has one.
        // PurchasePages depends on this, as it throws for an item without a lot.
        const bool sold = std::ranges::any_of(lots, [&](const ShopLot& lot) { return lot.Item && lot.Item->Id == id; });
        if (sold) items.push_back(item);
    }
    // Lowest unlock level first. The sort is stable, so items of the same level keep the order in
    // which the cache gave them.
    std::ranges::stable_sort(items, {},
                             [](const Shared<ItemData>& item) { return item->ItemTemplate->UnlockGangLevel; });
    ShowItemLines(items, true);
}

// Lists the pieces that the playcard's template allows in the chosen slot and that have an entity.
// Without a playcard or template, allowed stays empty and so does the list.
void UiItemSelectCanvas::LoadEquipment() {
    std::vector<std::string> allowed;
    const auto& playcard = StateParameters().PlaycardData.Value();
    if (playcard && playcard->PlaycardTemplate) {
        for (const PlaycardEquipment& piece : playcard->PlaycardTemplate->Items) {
            // SlotId counts from zero and the enum one higher: SlotId 2 takes the pieces whose
            // Slot has the value 3. None is ruled out first, so a piece without a slot is never
            // offered.
            if (piece.Slot != PlaycardEquipmentSlot::None &&
                static_cast<std::int32_t>(piece.Slot) == StateParameters().SlotId.Value() + 1) {
                allowed.push_back(piece.Id);
            }
        }
    }
    std::vector<Shared<ItemData>> items;
    for (const auto& [id, item] : CoreService().ItemsCache->ItemCardsData) {
        // Two conditions: the piece has an entity, and its id is one of those gathered above for
        // the slot.
        if (item->Entity && std::ranges::find(allowed, id) != allowed.end()) items.push_back(item);
    }
    // A record whose template is missing, or is not equipment, sorts as None instead of reaching a
    // null pointer.
    const auto rarityOf = [this](const Shared<ItemData>& item) {
        const auto* piece = item->ItemTemplate && item->ItemTemplate->Type == ItemType::PlaycardEquipment
                                ? GameData().FindPlaycardEquipment(item->ItemTemplate->Id)
                                : nullptr;
        return piece ? piece->Rarity : PlaycardEquipmentRarity::None;
    };
    // Orders by the numeric value of the rarity enum, so reordering that enum would reorder the
    // list. Equal rarities keep the cache's order.
    std::ranges::stable_sort(items, {}, rarityOf);
    ShowItemLines(items, true);
}

// Shared end of the item and equipment loaders: the records arrive filtered and sorted, and their
// order here is their order on screen.
void UiItemSelectCanvas::ShowItemLines(const std::vector<Shared<ItemData>>& records, bool scrollToSelected) {
    std::vector<ItemListDataReelScroll> lines;
    for (auto& line : CutIntoLines(records)) lines.push_back({std::move(line), std::nullopt});
    std::int32_t target = 0;
    for (std::size_t i = 0; i < lines.size() && !selectedId_.empty(); ++i) {
        const auto& line = *lines[i].ItemsDataList;
        if (std::ranges::any_of(line, [&](const Shared<ItemData>& item) {
                return item->ItemTemplate && item->ItemTemplate->Id == selectedId_;
            })) {
            target = static_cast<std::int32_t>(i);
            break;
        }
    }
    scroll_->UpdateData(std::move(lines));
    UpdateSelectedOnLoad();
    // The scroll comes after UpdateData, since the target is an index into the new lines, and
    // before the cards are registered, so that registration sees the cells where they come to
    // rest.
    if (scrollToSelected) scroll_->UpdateSelection(target, true);
    CellSubscribeOnAppear();
}

// Takes the id of what the playcard wears, or of the chosen car, for the current type. An empty id
// is meaningful: it tells CellSubscribeOnAppear to pick the first card instead of searching.
void UiItemSelectCanvas::UpdateSelectedOnLoad() {
    const auto& playcard = StateParameters().PlaycardData.Value();
    // Works for each template type with an Id and turns a null pointer, which means nothing worn
    // or chosen, into an empty id.
    const auto idOf = [](const auto* kind) { return kind ? kind->Id : std::string(); };
    switch (loadType_) {
        case ItemType::UtilityItem: selectedId_ = playcard ? idOf(playcard->UtilityItemTemplate()) : ""; break;
        case ItemType::ArmorItem: selectedId_ = playcard ? idOf(playcard->ArmorItemTemplate()) : ""; break;
        case ItemType::AmmoItem: selectedId_ = playcard ? idOf(playcard->AmmoItemTemplate()) : ""; break;
        case ItemType::Car: selectedId_ = idOf(StateParameters().CarTemplate.Value()); break;
        // No skin is looked up as worn, so the skin list opens with its first card picked.
        case ItemType::PlaycardSkin: selectedId_ = ""; break;
        default: break;
    }
}

// Selection

void UiItemSelectCanvas::Know(ItemListElement& card) {
    if (std::ranges::find(itemListElements_, &card) != itemListElements_.end()) return;
    itemListElements_.push_back(&card);
    // A reused card may still carry the mark of an earlier pick, so it starts unmarked and
    // Highlight marks it again if its record is the pick.
    card.UnSelect();
    // Without this check, each further load would connect the same card again, and one press would
    // run ItemSelected several times.
    if (std::ranges::find(heard_, &card) != heard_.end()) return;
    heard_.push_back(&card);
    card.SelectCommand.Connect(*this, [this](ItemListElement& pressed) { ItemSelected(&pressed); });
}

void UiItemSelectCanvas::WireCell(ItemListLineElement& cell) {
    // The handler is assigned, not added, so wiring a cell twice is harmless. It runs when the
    // cell takes new records: cards not met before are registered, then the marks are redrawn
    // because the same cards now show other goods.
    cell.OnDataSet = [this, &cell] {
        for (ItemListElement* card : cell.GetCards()) Know(*card);
        Highlight();
    };
}

void UiItemSelectCanvas::CellSubscribeOnAppear() {
    // Raw pointers from the previous load are dropped and rebuilt from the cells that the scroll
    // has now.
    itemListElements_.clear();
    bool first = true;
    for (ItemListLineElement* cell : scroll_->LineCells()) {
        for (ItemListElement* card : cell->GetCards()) Know(*card);
        WireCell(*cell);
        // The exchange makes this true for the first cell alone. With no id to look for, its first
        // card becomes the pick; if that cell is inactive or has nothing to select, null empties
        // the panel.
        if (std::exchange(first, false) && selectedId_.empty()) {
            UpdateSelectedInfo(cell->GetNode().IsActive() && cell->SelectFirst() ? cell->GetFirst() : nullptr);
        }
    }
    // first is still true when the scroll has no cells, so the loop never ran and the panel must
    // be emptied here.
    if (first && selectedId_.empty()) UpdateSelectedInfo(nullptr);
    CheckItemForExceptionToSelectOnAdd();
}

// The counterpart of the first-card pick: with an id set, finds the card that shows it and picks
// that one. It stops at the first match.
void UiItemSelectCanvas::CheckItemForExceptionToSelectOnAdd() {
    if (selectedId_.empty()) return;
    for (ItemListElement* card : itemListElements_) {
        // Inactive cards are passed over, because a pick made here is meant to be one that the
        // list is showing.
        if (!card->GetNode().IsActive()) continue;
        const ItemTemplate* item = nullptr;
        if (loadType_ == ItemType::Car) {
            if (card->GetCarData() && card->GetCarData()->CarTemplate)
                item = card->GetCarData()->CarTemplate->Item.Get();
            // Cars match by the id of their car template, the same kind of id that
            // UpdateSelectedOnLoad stored. The continue below keeps car cards away from the item
            // test.
            if (card->GetCarData() && card->GetCarData()->CarTemplate &&
                card->GetCarData()->CarTemplate->Id == selectedId_) {
                return UpdateSelectedInfo(card);
            }
            continue;
        }
        item = card->GetItemData() ? card->GetItemData()->ItemTemplate : nullptr;
        if (item && item->Id == selectedId_) return UpdateSelectedInfo(card);
    }
}

void UiItemSelectCanvas::ItemSelected(ItemListElement* card) { UpdateSelectedInfo(card); }

// The panel shows the record; the element only marks it, and may show another record after the list scrolls.
void UiItemSelectCanvas::UpdateLocalization() {
    UiCanvas::UpdateLocalization();
    if (!IsInCurrentState()) return;
    // The cards and the panel write their names as they take their records.
    for (ItemListElement* card : itemListElements_) {
        if (const auto item = card->GetItemData()) {
            // Giving a card the record it already has changes no data; it only makes the card
            // write its texts again.
            card->SetData(item);
        } else if (const auto car = card->GetCarData()) {
            card->SetData(car);
        }
    }
    if (loadType_ == ItemType::Car) {
        itemInfo_->SetData(selectedItem_.Car);
    } else {
        itemInfo_->SetData(selectedItem_.Item);
    }
}

// The one place where selectedItem_ changes. It copies the shared record pointers out of the card,
// so the pick stays valid after the card is reused for another record. Null clears the pick and
// hands the panel a null record.
void UiItemSelectCanvas::UpdateSelectedInfo(ItemListElement* card) {
    selectedItem_ = card ? Selection{card->GetItemData(), card->GetCarData()} : Selection();
    if (loadType_ == ItemType::Car) {
        itemInfo_->SetData(selectedItem_.Car);
    } else {
        itemInfo_->SetData(selectedItem_.Item);
    }
    // With null there is nothing to mark, and a load has already unmarked its cards in Know.
    if (card) Highlight();
}

void UiItemSelectCanvas::Highlight() {
    for (ItemListElement* card : itemListElements_) {
        // Compares the record itself, not the card, so the mark follows the goods while cards are
        // reused. The test for a non-null pick comes first; otherwise a card without a record
        // would match an empty pick.
        const bool shows = loadType_ == ItemType::Car ? selectedItem_.Car && card->GetCarData() == selectedItem_.Car
                                                      : selectedItem_.Item && card->GetItemData() == selectedItem_.Item;
        if (shows && card->GetNode().IsActive()) {
            card->Select();
        } else {
            card->UnSelect();
        }
    }
}

// Buttons

void UiItemSelectCanvas::SelectItemPressed() {
    if (!selectedItem_.Item && !selectedItem_.Car) return;
    // Stays null for a car, or for an item that the player does not have. ItemSelectPressed throws
    // on null, so for those three types the button must be offered only for an item with an
    // entity.
    const Entity* entity = selectedItem_.Item ? selectedItem_.Item->Entity.Get() : nullptr;
    switch (loadType_) {
        case ItemType::UtilityItem: ItemSelectPressed(entity, ItemSlot::Utility); break;
        case ItemType::ArmorItem: ItemSelectPressed(entity, ItemSlot::Armor); break;
        case ItemType::AmmoItem: ItemSelectPressed(entity, ItemSlot::Ammo); break;
        case ItemType::Car: CarSelectPressed(selectedItem_.Car); break;
        case ItemType::PlaycardSkin: SkinSelectionPressed(selectedItem_.Item); break;
        case ItemType::PlaycardEquipment: PlaycardEquipmentPressed().Forget(); break;
        default: break;
    }
}

void UiItemSelectCanvas::Finish(bool executed) {
    if (executed) {
        Play(sound::SoundEventUi::Click_AmmunitionSelectedStart);
        // Only success leaves the screen; after a refusal the list and the pick stay, so the
        // player can choose again.
        StateMachine().MoveBack();
    } else {
        Play(sound::SoundEventUi::ShopItemChoise);
    }
}

void UiItemSelectCanvas::ItemSelectPressed(const Entity* selectedUtilityEntity, ItemSlot slotType) {
    if (!selectedUtilityEntity) throw ArgumentException("selectedUtilityEntity == null");
    const auto& playcard = StateParameters().PlaycardData.Value();
    const auto item = selectedUtilityEntity->GetComponent<ItemComponent>();
    if (!playcard || !playcard->PlaycardComponent || !item) return;
    // Starts from the picked copy. If that one is worn and a free copy exists, the first free id
    // is used: with copies 4 and 5 worn and 6 free, the command carries 6. If every copy is worn,
    // the picked id remains.
    std::int32_t itemId = item->Id;
    if (selectedUtilityEntity->HasComponent<EquipedItemComponent>()) {
        // That copy is on another playcard: the first free one of the same kind takes its place.
        for (const Entity& copy : GameWorld().Strategy().Items.List(item->TemplateId)) {
            if (!copy.HasComponent<EquipedItemComponent>()) {
                itemId = copy.GetComponent<ItemComponent>()->Id;
                break;
            }
        }
    }
    EquipItemCommand command;
    command.PlaycardItemId = playcard->PlaycardComponent->Id;
    command.ItemId = itemId;
    command.Slot = slotType;
    // An empty result means that the command was refused, which Finish answers with the other
    // sound.
    Finish(StrategyGameService().TryExecute(command).has_value());
}

void UiItemSelectCanvas::CarSelectPressed(const Shared<CarData>& selectedCardData) {
    if (loadType_ != ItemType::Car || !selectedCardData || !selectedCardData->CarComponent) return;
    const auto& car = *selectedCardData->CarComponent;
    // In single mode no command is sent. The choice is written into the shared squad data for the
    // state that opened this screen, and the screen closes.
    if (isForSingleMode_) {
        if (const auto& squad = StateParameters().SquadData.Value()) {
            squad->CarTemplate = GameData().FindCarTemplate(car.TemplateId);
            // The same squad, told again, so that those who read it see the car.
            StateParameters().SquadData.SetForced(squad);
        }
        StateMachine().MoveBack();
        return;
    }
    // Choosing the car that the squad already has sends nothing and leaves the screen open.
    if (car.TemplateId == UiCarsHelper::GetSquadCarTemplateId(GameWorld())) {
        Log().Debug("Trying to set already setted car to squad");
        return;
    }
    SetCarToSquadCommand command;
    command.CarItemId = car.Id;
    if (StrategyGameService().TryExecute(command)) Finish(true);
}

void UiItemSelectCanvas::SkinSelectionPressed(const Shared<ItemData>& selectedSkinData) {
    const auto& playcard = StateParameters().PlaycardData.Value();
    if (!selectedSkinData || !selectedSkinData->ItemTemplate || !playcard || !playcard->PlaycardComponent) return;
    const auto* skin = GameData().FindPlaycardSkinTemplate(selectedSkinData->ItemTemplate->Id);
    // The default skin is chosen by emptying the skin slot. It needs no item of its own, which is
    // why this branch comes before the check for an entity.
    if (skin && skin->IsDefault) {
        UnequipItemCommand command;
        command.PlaycardItemId = playcard->PlaycardComponent->Id;
        command.Slot = ItemSlot::Skin;
        return Finish(StrategyGameService().TryExecute(command).has_value());
    }
    // A skin other than the default is equipped by its item id, so the record must have both an
    // entity and an item component.
    if (!selectedSkinData->Entity || !selectedSkinData->ItemComponent) return;
    EquipItemCommand command;
    command.PlaycardItemId = playcard->PlaycardComponent->Id;
    command.ItemId = selectedSkinData->ItemComponent->Id;
    command.Slot = ItemSlot::Skin;
    Finish(StrategyGameService().TryExecute(command).has_value());
}

void UiItemSelectCanvas::UnEquipSelected() {
    const auto& playcard = StateParameters().PlaycardData.Value();
    // A pick is required, yet the command names a slot and not an item: whatever the playcard
    // wears in that slot comes off, even if another card is picked.
    if ((!selectedItem_.Item && !selectedItem_.Car) || !playcard || !playcard->PlaycardComponent) return;
    UnequipItemCommand command;
    command.PlaycardItemId = playcard->PlaycardComponent->Id;
    command.Slot = loadType_ == ItemType::ArmorItem  ? ItemSlot::Armor
                   : loadType_ == ItemType::AmmoItem ? ItemSlot::Ammo
                                                     : ItemSlot::Utility;
    Finish(StrategyGameService().TryExecute(command).has_value());
}

// The fitting offer

std::vector<UiPopupData> UiItemSelectCanvas::EquipmentPages() const {
    if (!selectedItem_.Item || !selectedItem_.Item->ItemTemplate) {
        throw InvalidOperationException("PlaycardEquipmentPressed with itemData is null");
    }
    const ItemTemplate& item = *selectedItem_.Item->ItemTemplate;
    const PlaycardEquipment& equipment = GameData().GetPlaycardEquipment(item.Id);
    const auto texts = Localization();
    const auto& icons = UiHelper<UiPopUpHelper>().Popup().PopupIcons();
    const UiSpriteData icon = ToUiSpriteData(UiIconHelper::LoadOrTransparent(
        equipment.Item ? UiIconHelper::Find(equipment.Item->IconSet.Get(), &ItemIconSet::Small) : nullptr));
    const std::string rarity = TextOrEmpty(GameData(), EnumName(equipment.Rarity));
    const auto& playcard = StateParameters().PlaycardData.Value();
    const auto* component = playcard ? playcard->PlaycardComponent.get() : nullptr;
    // While a fitting runs on this playcard, the offer is replaced by a notice without a cancel
    // button.
    if (component && UiHelper<ProcessHelper>().HavePlaycardEquipmentProcess(component->Id)) {
        UiPopupData blocked;
        blocked.AddTitle(icon, texts.PlaycardEquipmentInstallBlockedTitle(), item.DisplayName.Value(), rarity)
            .AddDescription(texts.PlaycardEquipmentInstallBlockedDescription())
            .AddPopupMode(UiPopupMode::WithoutCancelButton);
        return {blocked};
    }
    // True when a worn piece has the same slot as the picked one. It only switches the wording of
    // the title, time and instant texts; prices and times depend on rarity alone.
    bool taken = false;
    // Without a playcard component the loop runs over an empty container. decltype does not
    // evaluate its operand, so the null pointer is not read.
    for (const auto& id : component ? component->EquippedItems : decltype(component->EquippedItems){}) {
        // A worn id that is not known as equipment gives null and is skipped.
        const auto* worn = GameData().FindPlaycardEquipment(id);
        taken = taken || (worn && worn->Slot == equipment.Slot);
    }
    const auto& settings = GameData().PlaycardEquipmentSettings();
    UiPopupData normal;
    normal.AddTitle(icon,
                    taken ? texts.PlaycardEquipmentInstallTitleAlreadyHave() : texts.PlaycardEquipmentInstallTitle(),
                    item.DisplayName.Value(), rarity);
    normal.AddDescription(
        ToUiSpriteData(icons.TimeSprite),
        (taken ? texts.PlaycardEquipmentInstallTimeLabelAlreadyHave() : texts.PlaycardEquipmentInstallTimeLabel()) +
            " " + UiTimeHelper::ParseTimeToRefresh(settings.GetTimeToEquip(equipment.Rarity)));
    // The keys are made from the piece's id: for an id "vest" they are "vestDescriptionNames" and
    // "vestDescriptionValues".
    const std::string names = TextOrEmpty(GameData(), equipment.Id + "DescriptionNames");
    const std::string values = TextOrEmpty(GameData(), equipment.Id + "DescriptionValues");
    // Splitting empty text gives one empty line, so this check keeps an empty row off the page.
    if (!names.empty() && !values.empty()) AddDescriptionRows(normal, names, values);
    normal.AddPrice(PriceOf(*settings.GetCostOfEquip(equipment.Rarity))).AddTabText(texts.BuyTalentTabBucks());
    // Copied after the title, time and rows are in place, so both pages agree on them. The calls
    // below then add the instant price, tab text and line to the copy alone.
    UiPopupData instant = normal;
    instant.AddPrice(PriceOf(*settings.GetCostOfInstantEquip(equipment.Rarity)))
        .AddTabText(texts.BuyTalentTabGold())
        .AddDescription(ToUiSpriteData(icons.SpeedUpSprite), taken ? texts.PlaycardEquipmentInstantTitleAlreadyHave()
                                                                   : texts.PlaycardEquipmentInstantTitle());
    // The order is a contract: the popup's DataIndex 0 is the normal fitting and 1 the instant
    // one.
    return {normal, instant};
}

engine::Task<> UiItemSelectCanvas::PlaycardEquipmentPressed() {
    if ((!selectedItem_.Item && !selectedItem_.Car) || loadType_ != ItemType::PlaycardEquipment) co_return;
    auto pages = EquipmentPages();
    auto& popups = UiHelper<UiPopUpHelper>();
    // The notice asks nothing, so it is shown without waiting for its result and no command
    // follows.
    if (pages.size() == 1) {
        popups.ShowPopup(std::move(pages[0])).AsTask().Forget();
        co_return;
    }
    const UiPopupResult result = co_await popups.ShowPopup(std::move(pages[0]), std::move(pages[1]));
    if (!result.IsAccepted) co_return;
    // The card selected when the player accepts, on the playcard being fitted.
    const PlaycardData& playcard = *StateParameters().PlaycardData.Value();
    const ItemData& chosen = Dereference(selectedItem_.Item);
    StartPlaycardEquippingCommand command;
    command.PlaycardItemId = Dereference(playcard.PlaycardComponent).Id;
    command.EquipmentItemId = Dereference(chosen.ItemComponent).Id;
    // Index 1 is the instant page, as ordered by EquipmentPages.
    command.IsPaid = result.DataIndex == 1;
    // The screen does not go back here. The equipment state hears of the executed command and goes
    // back after a delay.
    if (StrategyGameService().TryExecute(command)) Play(sound::SoundEventUi::Click_AmmunitionSelectedStart);
}

// The purchase offer

std::pair<std::vector<UiPopupData>, std::string> UiItemSelectCanvas::PurchasePages() const {
    if (!selectedItem_.Item) throw InvalidOperationException("BuyItemPressed with itemData is null");
    if (!selectedItem_.Item->ItemTemplate) throw InvalidOperationException("BuyItemPressed with wrong itemTemplate");
    const ItemTemplate& item = *selectedItem_.Item->ItemTemplate;
    const ShopLot* shopLot = nullptr;
    for (const ShopLot& lot : GameData().GetShopLots()) {
        // The first lot that sells the item wins; once shopLot is set, later lots for the same
        // item are ignored.
        if (!shopLot && lot.Item && lot.Item->Id == item.Id) shopLot = &lot;
    }
    if (!shopLot) throw ArgumentNullException("shopLot is null" + item.Id);
    const auto texts = Localization();
    const UiSpriteData icon =
        ToUiSpriteData(UiIconHelper::LoadOrTransparent(UiIconHelper::Find(item.IconSet.Get(), &ItemIconSet::Small)));
    UiPopupData one;
    UiPopupData ten;
    const AbilityTemplate* ability = nullptr;
    std::string kindId;
    // Fills in both titles and hints and notes the id and first ability of the template. It
    // returns false for null, so the callers can try one kind of template after another until one
    // fits.
    const auto titled = [&](const auto* kind, std::string title, std::string hintOne, std::string hintTen,
                            std::string secondRow) {
        if (!kind) return false;
        kindId = kind->Id;
        if (!kind->Bonuses.empty() && !kind->Bonuses.front().GrantedAbilities.empty()) {
            // Points into the game data's template, not into a local copy, so it can still be read
            // after the lambda returns.
            ability = &kind->Bonuses.front().GrantedAbilities.front();
        }
        one.AddTitle(icon, title, item.DisplayName.Value(), secondRow).AddDescription(std::move(hintOne));
        ten.AddTitle(icon, title, item.DisplayName.Value(), secondRow).AddDescription(std::move(hintTen));
        return true;
    };
    // Utility items are handled apart because their second row shows the charges of the first
    // ability, or just the label when there are none.
    if (const auto* utility = GameData().FindUtilityItemTemplate(item.Id)) {
        const auto* first = utility->Bonuses.empty() || utility->Bonuses.front().GrantedAbilities.empty()
                                ? nullptr
                                : &utility->Bonuses.front().GrantedAbilities.front();
        const std::string charges = first && first->Charges ? std::to_string(*first->Charges) : std::string();
        titled(utility, texts.UtilityBuyPopUpTitle(), texts.UtilityBuyPopUpHintOne(), texts.UtilityBuyPopUpHintTen(),
               texts.ItemInfoCharges() + " " + charges);
    } else if (!titled(GameData().FindAmmoItemTemplate(item.Id), texts.AmmoBuyPopUpTitle(), texts.AmmoBuyPopUpHintOne(),
                       texts.AmmoBuyPopUpHintTen(), "")) {
        titled(GameData().FindArmorItemTemplate(item.Id), texts.ArmorBuyPopUpTitle(), texts.ArmorBuyPopUpHintOne(),
               texts.ArmorBuyPopUpHintTen(), "");
    }
    // If no template matched, kindId is empty and no text is looked up.
    const std::string names = kindId.empty() ? "" : TextOrEmpty(GameData(), kindId + "DescriptionNames");
    const std::string values = kindId.empty() ? "" : TextOrEmpty(GameData(), kindId + "DescriptionValues");
    const std::string description = ability ? ability->Description.Value() : std::string();
    // Both pages describe the same item, so they get the same rows and description and differ in
    // hint, price and tab.
    for (UiPopupData* page : {&one, &ten}) {
        AddDescriptionRows(*page, names, values);
        page->AddParameterDescription(description);
    }
    one.AddPrice(PriceOf(*shopLot->Cost)).AddTabText("X 1");
    // Ten pieces cost exactly ten times one: a lot priced at 40 shows 40 on the first page and 400
    // on the second.
    ten.AddPrice(PriceOf(*shopLot->Cost, 10)).AddTabText("X 10");
    return {{one, ten}, shopLot->Id};
}

engine::Task<> UiItemSelectCanvas::BuyItemPressed() {
    if (!selectedItem_.Item && !selectedItem_.Car) co_return;
    // The lot id is taken before the wait, so the purchase is for the item that the popup showed,
    // even if the pick has changed since.
    auto [pages, lotId] = PurchasePages();
    const UiPopupResult result = co_await UiHelper<UiPopUpHelper>().ShowPopup(std::move(pages[0]), std::move(pages[1]));
    if (!result.IsAccepted) co_return;
    PurchaseItemCommand command;
    command.ShopLotId = lotId;
    // Must agree with the page order of PurchasePages: index 0 buys one and any other index buys
    // ten.
    command.Count = result.DataIndex != 0 ? 10 : 1;
    if (StrategyGameService().TryExecute(command)) Play(sound::SoundEventUi::Click_AmmunitionSelectedStart);
}

}  // namespace scorvex
