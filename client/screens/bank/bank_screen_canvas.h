#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "client/screens/bank/bank_lots.h"
#include "client/ui/framework/ui_canvas.h"
#include "client/ui/models/view_records.h"
#include "client/ui/widgets/cards/card_lists.h"
#include "client/ui/widgets/cards/item_card_element.h"
#include "client/ui/widgets/cards/reel_scroll.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/recycling_list.h"

namespace scorvex {

class TabSlider;
class UiBaseToggleComponent;
class UiItemPriceElement;
class UiLocalizationSetter;
class UiSpecialOfferWindowElements;
class UiToggleDataOwner;
struct SpecialOffer;

/// One entry of a list of item cards: an item, or a lot of the bank, which shows in the bank's look.
struct ItemCardReelScrollData {
    ItemCardReelScrollData() = default;
    explicit ItemCardReelScrollData(scorvex::BankData bankData)
        : ItemScreenType(UiItemCardElement::ItemScreenType::Bank), BankData(std::move(bankData)) {}

    Shared<scorvex::ItemData> ItemData;
    UiItemCardElement::ItemScreenType ItemScreenType = UiItemCardElement::ItemScreenType::None;
    Shared<scorvex::BankData> BankData;
};

class ItemCardReelCell;
using ItemCardReelContext = ReelScrollContextOf<ItemCardReelCell>;

/// One item card of a list. A lot of the bank also shows its price, how much it brings and, for a lot of the store,
/// the store's mark.
class ItemCardReelCell final : public CardReelCell<ItemCardReelScrollData, ItemCardReelContext> {
public:
    static const RecordType& Table();

    /// Fails for a screen type other than none, bank and inventory.
    void UpdateContent(const ItemCardReelScrollData& record) override;
    UiItemCardElement& GetCard() const { return *card_; }
    UiItemPriceElement& Price() const { return *price_; }

protected:
    void OnCreated() override;

private:
    void ShowLot(const BankData* bankData);

    engine::Handle<UiItemCardElement> card_;
    engine::Handle<UiItemPriceElement> price_;
    engine::Handle<engine::Button> pressButton_;
    engine::OptionalHandle<engine::Label> amount_;
    engine::OptionalHandle<engine::Node> storeBadge_;
};

/// A horizontal list of item cards. A press or a call glides to the card in a fixed time.
class ItemCardReelScroll final : public CardReelScroll<ItemCardReelScrollData, ItemCardReelCell> {
public:
    static const RecordType& Table();
    static constexpr float SelectionSeconds = 0.4f;

    /// An entry outside the list is ignored.
    void UpdateSelection(std::int32_t index);

    /// Raised when a drag of the list starts.
    engine::Signal<> OnDragStart;

protected:
    void OnCreated() override;
    int WheelFrameEnds() const override { return 2; }
    void OnCardPressed(ItemCardReelCell& cell) override { UpdateSelection(cell.DataIndex()); }
};

struct SpecialOfferDataReelScroll {
    SpecialOfferDataReelScroll(const scorvex::SpecialOffer* specialOffer, scorvex::CoreService& coreService)
        : SpecialOffer(specialOffer), CoreService(&coreService) {}

    const scorvex::SpecialOffer* SpecialOffer = nullptr;
    scorvex::CoreService* CoreService = nullptr;
};

class SpecialOfferReelCell;
using SpecialOfferReelContext = ReelScrollContextOf<SpecialOfferReelCell>;

/// One offer of the bank's offer tab, in the window that sells it.
class SpecialOfferReelCell final : public CardReelCell<SpecialOfferDataReelScroll, SpecialOfferReelContext> {
public:
    static const RecordType& Table();

    void UpdateContent(const SpecialOfferDataReelScroll& record) override;

protected:
    void OnCreated() override;

private:
    engine::Handle<UiSpecialOfferWindowElements> window_;
    engine::Handle<engine::Button> pressButton_;
};

class SpecialOfferReelScroll final : public CardReelScroll<SpecialOfferDataReelScroll, SpecialOfferReelCell> {
public:
    static const RecordType& Table();

    using CardReelScroll::UpdateSelection;
    /// Glides to the offer in a fixed time; an entry outside the list is ignored.
    void UpdateSelection(std::int32_t index);

protected:
    void OnCardPressed(SpecialOfferReelCell& cell) override { UpdateSelection(cell.DataIndex()); }
};

/// The city's shop: gold, cash, VIP days, drone charges and the running offers, each in a tab.
class UiBankScreenCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    void Initialize() override;
    void EnterToState(UiState& state) override;
    void UpdateLocalization() override;

    /// Selects the tab of the mode, and so shows it.
    void UpdateStateParameter(BankMode mode);
    void OnToggleSelected();
    void UpdateCards();

    BankMode CurrentBankMode() const { return currentBankMode_; }
    const BankLots& Lots() const { return dataLots_; }
    ItemCardReelScroll& ItemsScroll() const { return *bankItemsScroll_; }
    SpecialOfferReelScroll& OffersScroll() const { return *specialOfferReelScroll_; }
    TabSlider& Slider() const { return *slider_; }

private:
    void SlideUnder(UiBaseToggleComponent& toggle);
    void InitCards();
    void SetCardsData();
    void ShowSpecialOffers();
    UiBaseToggleComponent* ToggleOf(BankMode mode) const;
    std::optional<BankMode> ModeOf(const UiBaseToggleComponent& toggle) const;

    engine::Handle<engine::Label> specialOfferEmptyLabel_;
    engine::Handle<UiToggleDataOwner> toggleDataOwner_;
    engine::Handle<UiBaseToggleComponent> goldToggle_;
    engine::Handle<UiBaseToggleComponent> bucksToggle_;
    engine::Handle<UiBaseToggleComponent> vipToggle_;
    engine::Handle<UiBaseToggleComponent> droneToggle_;
    engine::Handle<UiBaseToggleComponent> specialOfferToggle_;
    engine::Handle<UiLocalizationSetter> sliderLocalizationSetter_;
    engine::Handle<TabSlider> slider_;
    engine::Handle<ItemCardReelScroll> bankItemsScroll_;
    engine::Handle<SpecialOfferReelScroll> specialOfferReelScroll_;
    engine::Handle<engine::Graphic> bankItemsScrollRaycastBlock_;

    bool cardsInited_ = false;
    BankMode currentBankMode_ = BankMode::Gold;
    BankLots dataLots_;
};

}  // namespace scorvex
