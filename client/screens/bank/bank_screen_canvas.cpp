/*
 * Runs the bank screen: its tabs, the list of lot cards and the list of special offers. The
 * BankMode parameter and the selected toggle are kept equal: a change of either ends in
 * UpdateStateParameter, which records the mode and calls UpdateCards. That fills the card list
 * from lots built once, or the offer list from the shop's active offers. The cells draw one record
 * each and read the selected index from the context they share with their list. A list therefore
 * sets that index before it updates its contents.
 */
#include "client/screens/bank/bank_screen_canvas.h"

#include <algorithm>

#include "client/core/core_service.h"
#include "client/net/bus/message_broker.h"
#include "client/screens/bank/price_element.h"
#include "client/screens/offers/special_offer_window.h"
#include "client/ui/framework/state_parameters.h"
#include "client/ui/widgets/localization_setter.h"
#include "client/ui/widgets/tab_slider.h"
#include "client/ui/widgets/toggles.h"
#include "engine/scene/fields.h"
#include "engine/ui/layout.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/purchases.h"
#include "shared/data/strategy/shop.h"
#include "shared/events/item_events.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

constexpr std::string_view Gold = "RealMoney";
/// Where the slider runs below the tabs, in their row's space.
constexpr float SliderY = -130;

// A store purchase takes precedence over a shop lot, and only its first item counts. A purchase
// without items, or data with neither, gives 0.
std::int32_t AmountOf(const BankData& data) {
    if (data.InAppPurchase) {
        const auto& items = data.InAppPurchase->Items;
        return items.empty() ? 0 : items.front().Quantity;
    }
    return data.ShopLot ? data.ShopLot->Quantity : 0;
}

}  // namespace

// The cards

SCORVEX_COMPONENT(ItemCardReelCell, engine::ListCell, card_, price_, pressButton_, amount_, storeBadge_, animation_)

void ItemCardReelCell::OnCreated() {
    CardReelCell::OnCreated();
    PressWith(*pressButton_, *this);
}

void ItemCardReelCell::UpdateContent(const ItemCardReelScrollData& record) {
    // The selected index lives in the context, so a cell without one cannot be drawn yet.
    if (!Context()) return;
    const auto selected = Context()->SelectedIndex();
    using enum UiItemCardElement::ItemScreenType;
    switch (record.ItemScreenType) {
        case Bank: card_->SetItemForBank(); break;
        case Inventory: card_->SetItemForInventory(); break;
        case None: break;
        default: throw ArgumentOutOfRangeException("ItemScreenType");
    }
    if (record.BankData) {
        // Cells are recycled, so both branches set the scale; otherwise a price would keep the
        // look of the record shown before.
        price_->GetNode().SetLocalScale({1, 1, 1});
        card_->SetBankData(record.BankData.get());
        price_->SetBankData(*record.BankData, card_->CoreService());
    } else {
        price_->GetNode().SetLocalScale({});
        card_->SetData(record.ItemData, {}, {});
    }
    ShowLot(record.BankData.get());
    const bool current = DataIndex() == selected;
    // The selected look is for plain items only. A bank lot stays unselected even when it is
    // current, yet it is still reported below.
    if (card_->GetData() && current && !record.BankData) {
        card_->Select();
    } else {
        card_->UnSelect();
    }
    if (current) ReportSelected(*this);
}

// The item card names a lot but leaves its count to owned items: the bank says how much a lot brings, and marks the
// lots that the store sells.
void ItemCardReelCell::ShowLot(const BankData* bankData) {
    // Null stands for a plain item: the amount becomes 0, which hides the label, and the badge
    // goes off. This has to run for such records too, since the cell may have shown a lot before.
    const std::int32_t amount = bankData ? AmountOf(*bankData) : 0;
    if (amount_) {
        amount_->GetNode().SetActive(amount > 0);
        amount_->Text = std::to_string(amount);
    }
    if (storeBadge_) storeBadge_->SetActive(bankData && bankData->InAppPurchase && !bankData->IsFakeRandomCarCase);
}

SCORVEX_COMPONENT(ItemCardReelScroll, engine::RecyclingList, scroller_, scrollDuration_)

void ItemCardReelScroll::OnCreated() {
    CardReelScroll::OnCreated();
    Scroller().DragStarted.Connect(*this, [this] { OnDragStart.Raise(); });
}

void ItemCardReelScroll::UpdateSelection(std::int32_t index) {
    // With 5 entries, 0 to 4 pass; -1 and 5 return before the scroller or the context is touched.
    if (index < 0 || index >= Count()) return;
    Scroller().ScrollTo(index, SelectionSeconds);
    // The index must be set before UpdateContents, because the cells compare their own index with
    // it while they redraw.
    Context()->SetSelectedIndex(index);
    UpdateContents();
}

// The offers

SCORVEX_COMPONENT(SpecialOfferReelCell, engine::ListCell, window_, pressButton_, animation_)

void SpecialOfferReelCell::OnCreated() {
    CardReelCell::OnCreated();
    PressWith(*pressButton_, *this);
}

void SpecialOfferReelCell::UpdateContent(const SpecialOfferDataReelScroll& record) {
    if (!Context()) return;
    window_->SetSpecialOffer(record.SpecialOffer, Dereference(record.CoreService));
    // The current cell reports itself on each redraw, so a change of selection reaches the list
    // through UpdateContents.
    if (DataIndex() == Context()->SelectedIndex()) ReportSelected(*this);
}

SCORVEX_COMPONENT(SpecialOfferReelScroll, engine::RecyclingList, scroller_, scrollDuration_)

void SpecialOfferReelScroll::UpdateSelection(std::int32_t index) {
    if (index < 0 || index >= Count()) return;
    // Uses the item list's duration, so both lists glide alike.
    Scroller().ScrollTo(index, ItemCardReelScroll::SelectionSeconds);
    Context()->SetSelectedIndex(index);
    UpdateContents();
}

// The screen

SCORVEX_COMPONENT(UiBankScreenCanvas, UiCanvas, specialOfferEmptyLabel_, toggleDataOwner_, goldToggle_, bucksToggle_,
                  vipToggle_, droneToggle_, specialOfferToggle_, sliderLocalizationSetter_, slider_, bankItemsScroll_,
                  specialOfferReelScroll_, bankItemsScrollRaycastBlock_)

void UiBankScreenCanvas::Initialize() {
    UiCanvas::Initialize();
    toggleDataOwner_->OnSelect.Connect(*this, [this] { OnToggleSelected(); });
    Keep(StateParameters().BankMode.SubscribeToChanges([this](BankMode mode) {
        // The parameter is shared between states, so a change counts only while this canvas is in
        // the current state and the parameter is provided.
        if (IsInCurrentState() && IsParameterProvided(StateParameters().BankMode)) UpdateStateParameter(mode);
    }));
    MessageBroker::Strategy.Receive<ItemsChangedEvent>().Subscribe(*this, [this](const ItemsChangedEvent& event) {
        // Only a change of the gold item redraws the cards; changes of other items are ignored.
        if (IsInCurrentState() && event.ItemTemplateId == Gold) UpdateCards();
    });
    // A card opens its own lot; the lists only glide.
    bankItemsScroll_->OnSelected([](ItemCardReelCell&) {});
    specialOfferReelScroll_->OnSelected([](SpecialOfferReelCell&) {});
}

// The subscription reports changes only, so entering has to apply the present value itself, even
// if it is the same as last time.
void UiBankScreenCanvas::EnterToState(UiState&) { UpdateStateParameter(StateParameters().BankMode.Value()); }

void UiBankScreenCanvas::UpdateLocalization() {
    UiCanvas::UpdateLocalization();
    // The tabs take their new texts' room now, so that the slider goes under the tab as it has become.
    engine::UpdateLayout(toggleDataOwner_->GetNode());
    // Selects the current tab again and refills its list, so that the cards are drawn anew after
    // the language changes.
    UpdateStateParameter(currentBankMode_);
    toggleDataOwner_->Select(toggleDataOwner_->SelectedItem());
}

// The one place that ties modes to toggles. A value outside the five gives null, which
// UpdateStateParameter turns into an exception.
UiBaseToggleComponent* UiBankScreenCanvas::ToggleOf(BankMode mode) const {
    switch (mode) {
        case BankMode::Gold: return goldToggle_.Get();
        case BankMode::Bucks: return bucksToggle_.Get();
        case BankMode::Vip: return vipToggle_.Get();
        case BankMode::SpecialOffer: return specialOfferToggle_.Get();
        case BankMode::Drones: return droneToggle_.Get();
    }
    return nullptr;
}

// The reverse of ToggleOf, found by trying the modes in turn, so the two cannot disagree. A toggle
// that belongs to no mode gives nullopt.
std::optional<BankMode> UiBankScreenCanvas::ModeOf(const UiBaseToggleComponent& toggle) const {
    using enum BankMode;
    // The using declaration makes Gold the mode here, hiding the item id constant of the file.
    for (const BankMode mode : {Gold, Bucks, Vip, SpecialOffer, Drones}) {
        if (ToggleOf(mode) == &toggle) return mode;
    }
    return std::nullopt;
}

void UiBankScreenCanvas::UpdateStateParameter(BankMode mode) {
    UiBaseToggleComponent* toggle = ToggleOf(mode);
    // Thrown before anything is stored, so an unknown mode leaves the current tab as it was.
    if (!toggle) throw KeyNotFoundException();
    // Set ahead of Select and UpdateCards: the selection may run OnToggleSelected at once, and the
    // cards are chosen by this field.
    currentBankMode_ = mode;
    // The choice sets the parameter, which calls back here only when it changes.
    toggleDataOwner_->Select(toggle);
    UpdateCards();
}

void UiBankScreenCanvas::OnToggleSelected() {
    if (!toggleDataOwner_) throw NullReferenceException("toggleDataOwner == null");
    UiBaseToggleComponent* selected = toggleDataOwner_->SelectedItem();
    if (!selected) return;
    // A press on the VIP tab sets the parameter to Vip, whose subscription calls
    // UpdateStateParameter(Vip) and so fills the list. A toggle without a mode leaves the
    // parameter alone, though the slider still moves to it.
    if (const auto mode = ModeOf(*selected)) StateParameters().BankMode.Set(*mode);
    SlideUnder(*selected);
    if (auto* label = selected->GetNode().FindChild("TabLabel")) {
        if (auto* setter = label->GetComponent<UiLocalizationSetter>()) {
            // The slider carries the tab's caption by taking over its string id, so it is
            // translated in the same way as the tab.
            sliderLocalizationSetter_->LocalizationStringId = setter->LocalizationStringId;
            sliderLocalizationSetter_->UpdateText(&GameData());
        }
    }
}

void UiBankScreenCanvas::SlideUnder(UiBaseToggleComponent& toggle) {
    engine::Node& tab = toggle.GetNode();
    // X and Z follow the tab while Y stays fixed. The slider is 20 wider than the tab, so a tab of
    // 180 gets one of 200.
    slider_->SlideTo({tab.LocalPosition().X, SliderY, tab.LocalPosition().Z}, engine::Box::Of(tab).Width() + 20);
}

void UiBankScreenCanvas::InitCards() {
    // The exchange returns the old flag while setting it, so only the first call builds the lots.
    // Later calls reuse dataLots_, and a lot put on sale afterwards does not join it.
    if (std::exchange(cardsInited_, true)) return;
    dataLots_ = BuildBankLots(GameWorld().Strategy().Shop.GetItemsOnSale(), GameData());
}

void UiBankScreenCanvas::UpdateCards() {
    InitCards();
    SetCardsData();
    const bool offers = currentBankMode_ == BankMode::SpecialOffer;
    specialOfferReelScroll_->GetNode().SetActive(offers);
    specialOfferEmptyLabel_->GetNode().SetActive(false);
    // Comes last because it decides on the label and the offer list again; run earlier, its
    // choices would be overwritten by the lines above.
    if (offers) ShowSpecialOffers();
}

void UiBankScreenCanvas::SetCardsData() {
    auto records = std::make_shared<std::vector<ItemCardReelScrollData>>();
    // Null on the offer tab. The records then stay empty, which clears the cards of the tab shown
    // before.
    const auto* lots = dataLots_.Of(currentBankMode_);
    if (lots) {
        for (const DataLot& lot : *lots)
            records->emplace_back(BankData{.ShopLot = lot.Lot, .InAppPurchase = lot.Purchase});
    }
    bankItemsScroll_->UpdateData(std::move(records));
    bankItemsScroll_->JumpTo(0);
    // Follows the kind of tab, not its content: a card tab without lots still blocks the pointer,
    // the offer tab does not.
    bankItemsScrollRaycastBlock_->BlocksPointer = lots != nullptr;
}

void UiBankScreenCanvas::ShowSpecialOffers() {
    auto records = std::make_shared<std::vector<SpecialOfferDataReelScroll>>();
    for (const auto& [id, expiration] : GameWorld().Strategy().Shop.GetShop().ActiveSpecialOffers) {
        // Active offers are known by id; one that the game data does not hold is skipped, so no
        // record has a null offer.
        if (const SpecialOffer* offer = GameData().FindSpecialOffer(id)) records->emplace_back(offer, CoreService());
    }
    const bool empty = records->empty();
    specialOfferEmptyLabel_->GetNode().SetActive(empty);
    specialOfferReelScroll_->GetNode().SetActive(!empty);
    const SpecialOffer* wanted = StateParameters().SpecialOffer.Value();
    const auto found = std::ranges::find(*records, wanted, &SpecialOfferDataReelScroll::SpecialOffer);
    // With offers A, B and C and B wanted, the index is 1. No wanted offer, or one not in the
    // list, gives 0. It has to be worked out before the records are moved away on the next line.
    const auto index = found == records->end() ? 0 : static_cast<std::int32_t>(found - records->begin());
    specialOfferReelScroll_->UpdateData(std::move(records));
    // The jump follows UpdateData, since the index refers to the new records.
    specialOfferReelScroll_->JumpTo(index);
}

}  // namespace scorvex
