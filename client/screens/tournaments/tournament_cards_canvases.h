#pragma once

#include <cstdint>
#include <string>

#include "base/dictionary.h"
#include "base/time_span.h"
#include "client/ui/framework/ui_canvas.h"
#include "client/ui/widgets/buy_button.h"
#include "client/ui/widgets/cards/item_card_element.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"

namespace scorvex {

struct CaseTemplate;
struct ItemTemplate;
struct ShopLot;

// Three screens of the tournament around one big item card that stands where the city's dragon is.

/// A prize of a finished tournament: the final place, the tournament money won, and what the pass would add.
class UiTournamentRewardInfoCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    void Initialize() override;
    void EnterToState(UiState& state) override;
    void UpdateLocalization() override;

    void UpdateUi();
    void SetName();
    /// The bonus of the pass, rounded to the nearest whole, halves to even, in single precision.
    void SetReward(std::int32_t value);
    void SetIcon();
    void UpdateBonus();
    void OnRewardButtonPressed();
    static std::int32_t BonusOf(float multiplier, std::int32_t value);

    std::int32_t Rank() const { return rank_; }
    const std::string& RewardValue() const { return rewardValueLabel_->Text; }
    const std::string& RewardBonusValue() const { return rewardBonusValueLabel_->Text; }
    const std::string& Name() const { return rewardNameTitle_->Text; }
    bool IsBonusShown() const { return bonus_->IsActiveSelf(); }
    bool IsPassButtonShown() const { return tournamentButton_->GetNode().IsActiveSelf(); }
    UiItemCardElement* Card() const { return tournamentRewardCard_.Get(); }

private:
    void CreateCard(UiState& state);

    engine::Handle<engine::Label> rewardNameTitle_;
    engine::Handle<engine::Label> rewardValueLabel_;
    engine::Handle<engine::Label> rewardBonusValueLabel_;
    engine::Handle<engine::Image> rewardValueIcon_;
    engine::Handle<engine::Image> rewardBonusValueIcon_;
    engine::Handle<UiBuyButtonComponent> tournamentButton_;
    engine::Handle<UiBuyButtonComponent> rewardButton_;
    engine::Handle<engine::Node> placeForCard_;
    engine::Handle<engine::Node> bonus_;
    Dictionary<std::string, std::int32_t> reward_;
    std::int32_t rank_ = 0;
    engine::Handle<UiItemCardElement> tournamentRewardCard_;
};

/// The tournament pass for sale: its card, its price and how long it lasts.
class UiTournamentAccountBuyCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    void Initialize() override;
    void UpdateLocalization() override;
    /// On every entry of its state.
    void Enter(UiState& state);

    void UpdateUi();
    void UpdatePrice();
    void UpdateTimer();
    void OnBuyPressed();
    /// How long the pass lasts: whole days as days, anything else in hours and minutes. The screen tells the game
    /// data's duration, so that a pass of another length is not sold as one of a day.
    static std::string DurationText(TimeSpan time, std::string_view dayShort);

    const std::string& Timer() const { return timer_->Text; }
    const ShopLot* Lot() const { return shopLot_; }
    UiBuyButtonComponent& BuyButton() const { return *buyButton_; }
    UiItemCardElement* Card() const { return tournamentAccountCard_.Get(); }

private:
    void CreateCard(UiState& state);

    engine::Handle<engine::Node> placeForCard_;
    engine::Handle<engine::Label> timer_;
    engine::Handle<UiBuyButtonComponent> buyButton_;
    engine::Handle<UiItemCardElement> tournamentAccountCard_;
    const ShopLot* shopLot_ = nullptr;
};

/// The tournament case and the player's tournament points towards it.
class UiGuaranteedRewardCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    void Initialize() override;
    void EnterToState(UiState& state) override;
    void UpdateLocalization() override;

    void SetItemInfoParameter(const ItemTemplate* itemTemplate);
    void UpdateUi();
    void CheckCaseAvailability();
    void UpdateTournamentPoints();
    /// The bar's width for that share of the need, clamped to the bar; a need of 0 fills it.
    float GetFillAmountForCards(std::int32_t haveCards, std::int32_t needCards) const;
    void OnTakeCasePressed();
    void UpdateCard();

    const std::string& PointsText() const { return tournamnetPointsProgressLabel_->Text; }
    float BarWidth() const;
    bool CanTakeCase() const;
    UiItemCardElement* Card() const { return itemCardElement_.Get(); }

private:
    void CreateItemCard();

    engine::Handle<UiButtonComponent> takeCaseButton_;
    engine::Handle<engine::Node> placeForCard_;
    engine::Handle<engine::Graphic> tournamnetPointsProgress_;
    engine::Handle<engine::Label> tournamnetPointsProgressLabel_;
    const CaseTemplate* caseTemplate_ = nullptr;
    engine::Handle<UiItemCardElement> itemCardElement_;
    float maxSize_ = 728;
    UiState* state_ = nullptr;
};

}  // namespace scorvex
