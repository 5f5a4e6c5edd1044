#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "client/screens/bank/bank_lots.h"
#include "client/ui/framework/ui_canvas.h"
#include "client/ui/models/view_records.h"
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

/// What a bank card shows: a lot, in the bank's own look. The tab gives its rank, from 1 for its smallest lots to 3
/// for its largest, so that a bigger lot shows a bigger pile.
struct ItemCardReelScrollData {
    BankData Bank;
    std::int32_t Pile = 1;
};

class ItemCardReelCell;
using ItemCardReelContext = ReelScrollContextOf<ItemCardReelCell>;

/// One card of the bank: the lot's picture as a pile, its amount, its name and its price. A press opens the lot.
class ItemCardReelCell final : public engine::ListCellOf<ItemCardReelScrollData, ItemCardReelContext> {
public:
    static const RecordType& Table();

    void UpdateContent(const ItemCardReelScrollData& record) override;
    const BankData& Data() const { return data_; }

protected:
    void OnCreated() override;
    /// A gift that comes back counts down to its return.
    void OnUpdate() override { UpdateGift(); }

private:
    void UpdateGift();

    engine::Handle<engine::Button> selectButton_;
    std::vector<engine::Handle<engine::Image>> pile_;
    engine::Handle<engine::Label> amount_;
    engine::Handle<engine::Label> name_;
    engine::Handle<engine::Node> freeBadge_;
    engine::Handle<engine::Node> waitBadge_;
    engine::Handle<engine::Label> waitLabel_;
    engine::Handle<engine::Node> storeBadge_;
    engine::Handle<UiItemPriceElement> price_;
    BankData data_;
};

/// What the bank's lists share: the scroller moves the cells and names the current entry.
template <class TRecord, class TCell>
class BankReelScroll : public engine::RecyclingListOf<TRecord, ReelScrollContextOf<TCell>> {
    using Base = engine::RecyclingListOf<TRecord, ReelScrollContextOf<TCell>>;

public:
    /// The list is held, not copied.
    void UpdateData(std::shared_ptr<std::vector<TRecord>> records) {
        this->Records = std::move(records);
        Scroller().SetDataCount(this->DataCount());
        this->UpdateContents(true);
    }
    /// Goes to the entry and fills every cell for it; an entry outside the list is ignored.
    void JumpTo(std::int32_t index) {
        if (index < 0 || index >= this->DataCount()) return;
        MoveScrollerTo(index);
        this->UpdatePosition(static_cast<float>(index), true);
    }
    std::int32_t Count() const { return this->DataCount(); }

protected:
    virtual engine::ListScroller& Scroller() const = 0;
    /// At once, or over a scroll.
    virtual void MoveScrollerTo(std::int32_t index) = 0;

    void OnCreated() override {
        Base::OnCreated();
        Scroller().Moved.Connect(*this, [this](float position) { this->UpdatePosition(position); });
        Scroller().ItemSelected.Connect(*this, [this](int index) {
            if (this->Context()) this->Context()->SetSelectedIndex(index);
        });
        this->SetContext(std::make_shared<ReelScrollContextOf<TCell>>());
    }
};

/// A horizontal list of bank cards.
class ItemCardReelScroll final : public BankReelScroll<ItemCardReelScrollData, ItemCardReelCell> {
public:
    static const RecordType& Table();

protected:
    engine::ListScroller& Scroller() const override { return *scroller_; }
    void MoveScrollerTo(std::int32_t index) override { scroller_->JumpTo(index); }

private:
    engine::Handle<engine::ListScroller> scroller_;
};

struct SpecialOfferDataReelScroll {
    const scorvex::SpecialOffer* SpecialOffer = nullptr;
};

class SpecialOfferReelCell;
using SpecialOfferReelContext = ReelScrollContextOf<SpecialOfferReelCell>;

/// One offer of the bank's offer tab, in the window that sells it.
class SpecialOfferReelCell final : public engine::ListCellOf<SpecialOfferDataReelScroll, SpecialOfferReelContext> {
public:
    static const RecordType& Table();

    void UpdateContent(const SpecialOfferDataReelScroll& record) override;

private:
    engine::Handle<UiSpecialOfferWindowElements> window_;
};

class SpecialOfferReelScroll final : public BankReelScroll<SpecialOfferDataReelScroll, SpecialOfferReelCell> {
public:
    static const RecordType& Table();

protected:
    engine::ListScroller& Scroller() const override { return *scroller_; }
    void MoveScrollerTo(std::int32_t index) override;

private:
    engine::Handle<engine::ListScroller> scroller_;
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
    const ItemCardReelScroll& ItemsScroll() const { return *bankItemsScroll_; }
    const SpecialOfferReelScroll& OffersScroll() const { return *specialOfferReelScroll_; }

private:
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
