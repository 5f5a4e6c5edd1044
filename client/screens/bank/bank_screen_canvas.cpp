#include "client/screens/bank/bank_screen_canvas.h"

#include <algorithm>

#include "client/core/core_service.h"
#include "client/net/bus/message_broker.h"
#include "client/screens/bank/price_element.h"
#include "client/screens/offers/special_offer_window.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/framework/state_parameters.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/resources/icons.h"
#include "client/ui/resources/time_formats.h"
#include "client/ui/widgets/localization_setter.h"
#include "client/ui/widgets/toggles.h"
#include "engine/scene/fields.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/purchases.h"
#include "shared/data/strategy/rewards.h"
#include "shared/data/strategy/shop.h"
#include "shared/events/item_events.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

constexpr std::string_view Gold = "RealMoney";
constexpr float ScrollSeconds = 0.4f;

const ItemTemplate* ItemOf(const BankData& data) {
    if (data.InAppPurchase) {
        const auto& items = data.InAppPurchase->Items;
        return items.empty() ? nullptr : items.front().Item.Get();
    }
    return data.ShopLot ? data.ShopLot->Item.Get() : nullptr;
}

std::int32_t AmountOf(const BankData& data) {
    if (data.InAppPurchase) {
        const auto& items = data.InAppPurchase->Items;
        return items.empty() ? 0 : items.front().Quantity;
    }
    return data.ShopLot ? data.ShopLot->Quantity : 0;
}

std::string NameOf(const BankData& data) {
    if (data.InAppPurchase && !data.InAppPurchase->Name.Value().empty()) return data.InAppPurchase->Name.Value();
    if (data.ShopLot && !data.ShopLot->NameOverride.Value().empty()) return data.ShopLot->NameOverride.Value();
    const ItemTemplate* item = ItemOf(data);
    return item ? item->DisplayName.Value() : std::string();
}

PictureLoad PictureOf(const BankData& data) {
    if (data.InAppPurchase && data.InAppPurchase->IconSet && data.InAppPurchase->IconSet->Big) {
        return UiIconHelper::LoadAsync(*data.InAppPurchase->IconSet->Big);
    }
    return UiIconHelper::GetBigIcon(ItemOf(data));
}

/// From 1 for the first third of a tab to 3 for the last.
std::int32_t PileOf(std::size_t index, std::size_t count) {
    return 1 + static_cast<std::int32_t>(index * 3 / std::max<std::size_t>(count, 1));
}

}  // namespace

// The cards

SCORVEX_COMPONENT(ItemCardReelCell, engine::ListCell, selectButton_, pile_, amount_, name_, freeBadge_, waitBadge_,
                  waitLabel_, storeBadge_, price_)

void ItemCardReelCell::OnCreated() {
    ListCellOf::OnCreated();
    selectButton_->Clicked.Connect(*this, [this] {
        if (Context() && Context()->OnItemPressed) {
            auto call = Context()->OnItemPressed;  // a copy, since it may be replaced from within
            call(*this);
        }
    });
}

void ItemCardReelCell::UpdateContent(const ItemCardReelScrollData& record) {
    data_ = record.Bank;
    for (std::size_t i = 0; i < pile_.size(); ++i) {
        engine::Image& image = *pile_[i];
        image.GetNode().SetActive(static_cast<std::int32_t>(i) < record.Pile);
        if (static_cast<std::int32_t>(i) < record.Pile) ShowWhenLoaded(image, PictureOf(data_)).Forget();
    }
    const std::int32_t amount = AmountOf(data_);
    amount_->GetNode().SetActive(amount > 0);
    amount_->Text = std::to_string(amount);
    name_->Text = NameOf(data_);
    storeBadge_->SetActive(data_.InAppPurchase != nullptr);
    if (auto* canvas = price_->FindCanvas(); canvas && canvas->HasCoreService()) {
        price_->SetBankData(data_, canvas->CoreService());
    }
    UpdateGift();
}

// A gift says so only while it may be taken; until it is back, the card says when it will be.
void ItemCardReelCell::UpdateGift() {
    const bool gift = data_.ShopLot && !data_.InAppPurchase && data_.ShopLot->Shop == ShopType::CycleReward;
    auto* canvas = price_->FindCanvas();
    const bool known =
        gift && canvas && canvas->HasCoreService() && canvas->CoreService().StrategyGameService.GameWorld;
    const TimeSpan left =
        known ? canvas->GameWorld().Strategy().Shop.GetTimeToCycleRewardGeneration(data_.ShopLot->Id) : TimeSpan();
    // A gift has no price: its badge says all.
    price_->GetNode().SetActive(!gift);
    freeBadge_->SetActive(gift && left <= TimeSpan::Zero);
    waitBadge_->SetActive(gift && left > TimeSpan::Zero);
    if (left <= TimeSpan::Zero) return;
    std::string text = canvas->Localization().FreeShopLotAvailable() + " " + UiTimeHelper::ParseTimeToRefresh(left);
    if (waitLabel_->Text != text) waitLabel_->Text = std::move(text);
}

SCORVEX_COMPONENT(ItemCardReelScroll, engine::RecyclingList, scroller_)

// The offers

SCORVEX_COMPONENT(SpecialOfferReelCell, engine::ListCell, window_)

void SpecialOfferReelCell::UpdateContent(const SpecialOfferDataReelScroll& record) {
    auto* canvas = GetNode().GetComponentInParent<UiCanvas>();
    if (record.SpecialOffer && canvas && canvas->HasCoreService()) {
        window_->SetSpecialOffer(record.SpecialOffer, canvas->CoreService());
    }
}

SCORVEX_COMPONENT(SpecialOfferReelScroll, engine::RecyclingList, scroller_)

void SpecialOfferReelScroll::MoveScrollerTo(std::int32_t index) { scroller_->ScrollTo(index, ScrollSeconds); }

// The screen

SCORVEX_COMPONENT(UiBankScreenCanvas, UiCanvas, specialOfferEmptyLabel_, toggleDataOwner_, goldToggle_, bucksToggle_,
                  vipToggle_, droneToggle_, specialOfferToggle_, sliderLocalizationSetter_, bankItemsScroll_,
                  specialOfferReelScroll_, bankItemsScrollRaycastBlock_)

void UiBankScreenCanvas::Initialize() {
    UiCanvas::Initialize();
    toggleDataOwner_->OnSelect.Connect(*this, [this] { OnToggleSelected(); });
    Keep(StateParameters().BankMode.SubscribeToChanges([this](BankMode mode) {
        if (IsInCurrentState() && IsParameterProvided(StateParameters().BankMode)) UpdateStateParameter(mode);
    }));
    MessageBroker::Strategy.Receive<ItemsChangedEvent>().Subscribe(*this, [this](const ItemsChangedEvent& event) {
        if (IsInCurrentState() && event.ItemTemplateId == Gold) UpdateCards();
    });
    bankItemsScroll_->Context()->OnItemPressed = [this](ItemCardReelCell& cell) {
        const BankData data = cell.Data();
        Shared<ItemData> itemData;
        if (data.ShopLot && data.ShopLot->Item) {
            itemData = Dereference(CoreService().ItemsCache).ItemCardsData.GetValueOrDefault(data.ShopLot->Item->Id);
        }
        StateMachine().MoveToUiBankItemInfoState(data.ShopLot, data.InAppPurchase, std::move(itemData));
    };
}

void UiBankScreenCanvas::EnterToState(UiState&) { UpdateStateParameter(StateParameters().BankMode.Value()); }

void UiBankScreenCanvas::UpdateLocalization() {
    UiCanvas::UpdateLocalization();
    UpdateStateParameter(currentBankMode_);
}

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

std::optional<BankMode> UiBankScreenCanvas::ModeOf(const UiBaseToggleComponent& toggle) const {
    using enum BankMode;
    for (const BankMode mode : {Gold, Bucks, Vip, SpecialOffer, Drones}) {
        if (ToggleOf(mode) == &toggle) return mode;
    }
    return std::nullopt;
}

void UiBankScreenCanvas::UpdateStateParameter(BankMode mode) {
    UiBaseToggleComponent* toggle = ToggleOf(mode);
    if (!toggle) throw KeyNotFoundException();
    currentBankMode_ = mode;
    // The choice sets the parameter, which calls back here only when it changes.
    toggleDataOwner_->Select(toggle);
    UpdateCards();
}

void UiBankScreenCanvas::OnToggleSelected() {
    if (!toggleDataOwner_) throw NullReferenceException("toggleDataOwner == null");
    const UiBaseToggleComponent* selected = toggleDataOwner_->SelectedItem();
    if (!selected) return;
    if (const auto mode = ModeOf(*selected)) StateParameters().BankMode.Set(*mode);
    if (auto* label = selected->GetNode().FindChild("TabLabel")) {
        if (auto* setter = label->GetComponent<UiLocalizationSetter>()) {
            sliderLocalizationSetter_->LocalizationStringId = setter->LocalizationStringId;
            sliderLocalizationSetter_->UpdateText(&GameData());
        }
    }
}

void UiBankScreenCanvas::InitCards() {
    if (std::exchange(cardsInited_, true)) return;
    dataLots_ = BuildBankLots(GameWorld().Strategy().Shop.GetItemsOnSale(), GameData());
}

void UiBankScreenCanvas::UpdateCards() {
    InitCards();
    SetCardsData();
    const bool offers = currentBankMode_ == BankMode::SpecialOffer;
    specialOfferReelScroll_->GetNode().SetActive(offers);
    bankItemsScroll_->GetNode().SetActive(!offers);
    specialOfferEmptyLabel_->GetNode().SetActive(false);
    if (offers) ShowSpecialOffers();
}

void UiBankScreenCanvas::SetCardsData() {
    auto records = std::make_shared<std::vector<ItemCardReelScrollData>>();
    const auto* lots = dataLots_.Of(currentBankMode_);
    if (lots) {
        for (std::size_t i = 0; i < lots->size(); ++i) {
            const DataLot& lot = (*lots)[i];
            records->push_back(
                {.Bank = {.ShopLot = lot.Lot, .InAppPurchase = lot.Purchase}, .Pile = PileOf(i, lots->size())});
        }
    }
    bankItemsScroll_->UpdateData(std::move(records));
    bankItemsScroll_->JumpTo(0);
    bankItemsScrollRaycastBlock_->BlocksPointer = lots != nullptr;
}

void UiBankScreenCanvas::ShowSpecialOffers() {
    auto records = std::make_shared<std::vector<SpecialOfferDataReelScroll>>();
    for (const auto& [id, expiration] : GameWorld().Strategy().Shop.GetShop().ActiveSpecialOffers) {
        if (const SpecialOffer* offer = GameData().FindSpecialOffer(id)) records->push_back({offer});
    }
    const bool empty = records->empty();
    specialOfferEmptyLabel_->GetNode().SetActive(empty);
    specialOfferReelScroll_->GetNode().SetActive(!empty);
    const SpecialOffer* wanted = StateParameters().SpecialOffer.Value();
    const auto found = std::ranges::find(*records, wanted, &SpecialOfferDataReelScroll::SpecialOffer);
    const auto index = found == records->end() ? 0 : static_cast<std::int32_t>(found - records->begin());
    specialOfferReelScroll_->UpdateData(std::move(records));
    specialOfferReelScroll_->JumpTo(index);
}

}  // namespace scorvex
