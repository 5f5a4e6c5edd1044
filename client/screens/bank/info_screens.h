#pragma once

#include <cstdint>
#include <string>

#include "client/ui/framework/ui_canvas.h"
#include "client/ui/resources/resources.h"
#include "client/ui/widgets/cards/item_card_element.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"

namespace scorvex {

class UiBuyButtonComponent;
struct InAppPurchase;
struct ShopLot;

/// A lot that comes back free after a while is waiting, or free now; any other lot is no cycle.
enum class CycleMode : std::int32_t { NotCycle = 0, CycleWaiting = 1, CycleReady = 2 };

/// The base of the screens that sell one thing: for game currency by a command, or in the store.
class UiInfoScreenCanvas : public UiCanvas {
public:
    static const RecordType& Table();

    void Initialize() override;

    virtual engine::Task<> OnBuyPressed();
    virtual void Reset();
    virtual void UpdateButtonsState(CycleMode cycleMode, const ShopLot* lot, const InAppPurchase* inAppPurchase,
                                    bool state);
    virtual void UpdateUi();

    /// Buys one lot; gold is spent only after the player confirms. True when the command ran.
    engine::Task<bool> BuyShopLot(const ShopLot* lot);
    void OnPurchasePressed();

    const ShopLot* ShownLot() const { return shopLot_; }
    const InAppPurchase* ShownPurchase() const { return purchase_; }

protected:
    static CycleMode ModeOf(const ShopLot* lot);

    engine::OptionalHandle<engine::Button> freeBuyButton_;
    engine::Handle<UiBuyButtonComponent> shopLotBuyButton_;
    engine::Handle<UiBuyButtonComponent> InAppBuyButton_;
    engine::Handle<engine::Label> InAppBuyButtonPrice_;
    const InAppPurchase* purchase_ = nullptr;
    const ShopLot* shopLot_ = nullptr;

private:
    void OnPurchaseAnswered(const InAppPurchase& lot, bool isSuccess, const std::string& error);
};

/// The lot opened from the bank: its big card, its price, a cheaper way in gold, and the countdown of a free lot.
class UiBankItemInfoScreenCanvas final : public UiInfoScreenCanvas {
public:
    static const RecordType& Table();

    void Initialize() override;
    void EnterToState(UiState& state) override;
    void ExitFromState(UiState& state) override;
    void EachSecondUpdate() override;
    void Reset() override;
    void UpdateUi() override;
    void UpdateLocalization() override;

    void UpdateStateParameter(const InAppPurchase* inAppPurchase);
    void UpdateStateParameter(const ShopLot* lot);
    const ShopLot* CheckForAlternativeGoldLot() const;
    void UpdateAlternativeShopLot();
    void OnAlternativeBuyPressed();
    void ChangeCycleMode(CycleMode mode);

    CycleMode CurrentCycleMode() const { return currentCycleMode_; }
    const ShopLot* AlternativeShopLot() const { return alternativeShopLot_; }
    const UiItemCardElement* ItemCard() const { return itemCardElement_.Get(); }

private:
    /// The big item card of `itemId`, made on first use, with the name and picture path that override the item's.
    void ShowCard(const std::string& itemId, const std::string& name, std::string iconPath);
    /// The countdown of a cycle lot; zero for any other.
    TimeSpan Remaining() const;

    engine::Handle<UiBuyButtonComponent> alternativeBuyButton_;
    engine::Handle<engine::Label> alternativeAmount_;
    engine::Handle<engine::Node> placeForCard_;
    engine::Handle<UiItemCardElement> itemCardElement_;
    engine::Handle<engine::Node> timerContainer_;
    engine::Handle<engine::Label> timerLabel_;

    const ShopLot* alternativeShopLot_ = nullptr;
    CycleMode currentCycleMode_ = CycleMode::NotCycle;
};

/// The small panel of a store lot: its name, the gold it brings after the player's buffs, and the gold icon.
class UiInAppPurchaseInfoScreenCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    void EnterToState(UiState& state) override;
    void UpdateLocalization() override;
    void UpdateStateParameter(const InAppPurchase* lot);
    void UpdateUi();

private:
    engine::Handle<engine::Label> shopLotItemName_;
    engine::Handle<engine::Label> shopLotRewardValue_;
    engine::Handle<engine::Image> shopLotRewardIcon_;
    const InAppPurchase* purchase_ = nullptr;
};

/// The small panel of a lot of game currency that is not a case.
class UiShopLotItemInfoScreenCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    void EnterToState(UiState& state) override;
    void UpdateLocalization() override;
    void UpdateStateParameter(const ShopLot* lot);
    void UpdateUi();

private:
    engine::Handle<engine::Label> shopLotItemName_;
    engine::Handle<engine::Label> shopLotRewardValue_;
    engine::Handle<engine::Image> shopLotRewardIcon_;
    const ShopLot* shopLot_ = nullptr;
};

}  // namespace scorvex
