/*
 * Drives three tournament screens: the prize of a finished tournament, the sale of the pass and
 * the case earned with points. On entry a state hands itself to its canvas, which reads the game
 * data and the tournament helper, creates its big item card the first time and refreshes labels,
 * icons and buttons. The card is kept for later entries and takes the dragon's position from the
 * background canvas through the state. Button presses claim the prize, run shop or tournament
 * commands, or move the state machine.
 */
#include "client/screens/tournaments/tournament_cards_canvases.h"

#include <charconv>

#include "base/numerics.h"
#include "client/core/core_service.h"
#include "client/core/game_services.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/screens/background/background_canvas.h"
#include "client/screens/tournaments/tournament_state.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/helpers/tournament_helper.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/resources/resources.h"
#include "client/ui/widgets/ui_extensions.h"
#include "engine/scene/fields.h"
#include "engine/ui/box.h"
#include "shared/commands/strategy/shop_commands.h"
#include "shared/commands/strategy/tournament_commands.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/cases.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/shop.h"
#include "shared/data/strategy/tournaments.h"
#include "shared/server_api/player_room_messages.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

// Ids of the item cards; the second also picks the pass out of the shop's lots.
constexpr std::string_view TournamentMoney = "TournamentMoney";
constexpr std::string_view TournamentPass = "TournamentPass";

// An id without a card gives a reference to one shared empty pointer. It is static because the
// function returns a reference, which must outlive the call.
const Shared<ItemData>& CardData(const CoreService& core, std::string_view itemId) {
    static const Shared<ItemData> none;
    const auto* found = core.ItemsCache->ItemCardsData.Find(std::string(itemId));
    return found ? *found : none;
}

}  // namespace

engine::Vec3 UiTournamentAccountBuyState::GetDragonPosition() const {
    return Canvas<UiBackgroundCanvas>().GetDragonPosition();
}
UiTournamentRewardState::UiTournamentRewardState(UiStateMachine& machine)
    : UiState(machine, Classes<UiBackgroundCanvas, UiTournamentRewardInfoCanvas>(),
              Classes<UiTournamentAccountBuyState>()) {
    Provide(StateParameters().PendingRewardInfo);
}

UiBackgroundCanvas& UiTournamentRewardState::BackgroundCanvas() const { return Canvas<UiBackgroundCanvas>(); }
UiBackgroundCanvas& UiTournamentGuaranteedRewardState::BackgroundCanvas() const { return Canvas<UiBackgroundCanvas>(); }

void UiTournamentAccountBuyState::OnEnterForCanvases() {
    // The base enters the other canvases first; the pass canvas has its own Enter, called from
    // here and not by the base.
    UiState::OnEnterForCanvases();
    // Last, after the top panel: it may send the player back at once, and every canvas is to be entered while this
    // state is still the current one.
    if (IsCanvasesLoaded()) Canvas<UiTournamentAccountBuyCanvas>().Enter(*this);
}

// Only the top panel is told of the exit, as the base version is not called. The canvases may not
// have loaded yet when the state is left, hence the check.
void UiTournamentAccountBuyState::OnExitForCanvases() {
    if (IsCanvasesLoaded()) Canvas("UiTopPanelCanvas").ExitFromState(*this);
}

void UiTournamentGuaranteedRewardState::OnExitForCanvases() {
    if (IsCanvasesLoaded()) Canvas("UiTopPanelCanvas").ExitFromState(*this);
}

// The prize

SCORVEX_COMPONENT(UiTournamentRewardInfoCanvas, UiCanvas, rewardNameTitle_, rewardValueLabel_, rewardBonusValueLabel_,
                  rewardValueIcon_, rewardBonusValueIcon_, tournamentButton_, rewardButton_, placeForCard_, bonus_)

void UiTournamentRewardInfoCanvas::Initialize() {
    UiCanvas::Initialize();
    tournamentButton_->OnClick.Connect(*this, [this] { StateMachine().MoveToUiTournamentAccountBuyState(); });
    rewardButton_->OnClick.Connect(*this, [this] { OnRewardButtonPressed(); });
    // Both are buy buttons used for plain actions, so neither shows a price.
    tournamentButton_->RemovePrice();
    rewardButton_->RemovePrice();
}

void UiTournamentRewardInfoCanvas::EnterToState(UiState& state) {
    const auto& prize = StateParameters().PendingRewardInfo.Value();
    // The canvas serves one prize after another; without this reset the items and place of the
    // last one would stay when the new prize lacks them.
    reward_.clear();
    rank_ = 0;
    if (prize) {
        if (prize->Items) {
            for (const auto& [id, count] : *prize->Items) reward_.Set(id, count);
        }
        const std::string message = OrEmpty(prize->Message);
        const auto* end = message.data() + message.size();
        // The message counts as a place only if all of it is a number: "3" gives 3, while "3rd"
        // stops at the "r" and gives 0. A number too large for the type leaves the 0 set above.
        if (std::from_chars(message.data(), end, rank_).ptr != end || message.empty()) rank_ = 0;
    }
    // Has to come before any use of the card; later entries keep the first one.
    if (!tournamentRewardCard_) CreateCard(state);
    UpdateUi();
}

void UiTournamentRewardInfoCanvas::CreateCard(UiState& state) {
    // A state of another type yields no owner, and the card then gets the zero position.
    auto* owner = state.As<UiTournamentRewardState>();
    const auto dragon = owner ? owner->BackgroundCanvas().GetDragonPosition() : engine::Vec3{};
    auto& card = UiItemCardElement::CreateBig(*placeForCard_, dragon);
    tournamentRewardCard_ = card;
    card.SetItemTypeForBankInfo();
    // The card always shows tournament money, whatever the prize holds; the amount and the small
    // icons come from reward_.
    card.SetData(CardData(CoreService(), TournamentMoney));
    card.ChangeSelectionAvailability(true);
}

void UiTournamentRewardInfoCanvas::UpdateLocalization() {
    SetName();
    // The language can change before the first entry, when there is no card yet.
    if (tournamentRewardCard_) tournamentRewardCard_->SetData(CardData(CoreService(), TournamentMoney));
}

// Only the first entry of reward_ reaches the screen: its count through SetReward, its id through
// SetIcon.
void UiTournamentRewardInfoCanvas::UpdateUi() {
    SetName();
    // An empty prize shows nothing won.
    SetReward(!reward_.empty() ? reward_.begin()->second : 0);
    SetIcon();
    UpdateBonus();
}

void UiTournamentRewardInfoCanvas::SetName() {
    rewardNameTitle_->Text = GameData().LocalizationStrings().TournamentRatingPos(std::to_string(rank_));
}

std::int32_t UiTournamentRewardInfoCanvas::BonusOf(float multiplier, std::int32_t value) {
    // The product is stored as a float before it is widened for rounding, so the result is that of
    // single precision. A multiplier of 1.5 turns 5 into 7.5 and then 8, while 0.5 turns 5 into
    // 2.5 and then 2.
    const float product = multiplier * static_cast<float>(value);
    return TruncateToInt<std::int32_t>(RoundHalfToEven(static_cast<double>(product), 0));
}

void UiTournamentRewardInfoCanvas::SetReward(std::int32_t value) {
    const float multiplier = GameData().TournamentSettings().TournamentPassMoneyMultiplier;
    const std::int32_t bonusValue = BonusOf(multiplier, value);
    // The multiplied amount is the whole sum, not an extra on top. With a multiplier of 1.5 and
    // 100 won, an owner of the pass sees 150 alone; anyone else sees 100, with 150 as the amount
    // the pass would give.
    if (UiHelper<TournamentHelper>().HaveTournamentAccount()) {
        rewardValueLabel_->Text = std::to_string(bonusValue);
        rewardBonusValueLabel_->Text = "";
    } else {
        rewardValueLabel_->Text = std::to_string(value);
        rewardBonusValueLabel_->Text = std::to_string(bonusValue);
    }
    Log().Debug(
        Format("SetReward value {0} TournamentPassMoneyMultiplier {1} bonusValue {2}", value, multiplier, bonusValue));
}

void UiTournamentRewardInfoCanvas::SetIcon() {
    // The prize is the server's: an empty one, or experience, which has no flat icon, shows no picture.
    const auto icon = !reward_.empty() ? UiResourcesHelper::FindFlatIcon(reward_.begin()->first) : nullptr;
    // Both pictures are set on every update, so an icon from an earlier prize cannot remain.
    const auto shown = icon ? icon : UiResourcesHelper::TransparentSprite();
    rewardValueIcon_->Picture = shown;
    rewardBonusValueIcon_->Picture = shown;
}

void UiTournamentRewardInfoCanvas::UpdateBonus() {
    auto& tournaments = UiHelper<TournamentHelper>();
    // The bonus and the way to the pass appear together, and only for a player who may use the
    // pass but has none yet.
    const bool offered = tournaments.CanUseTournamentAccount() && !tournaments.HaveTournamentAccount();
    bonus_->SetActive(offered);
    tournamentButton_->GetNode().SetActive(offered);
}

void UiTournamentRewardInfoCanvas::OnRewardButtonPressed() {
    UiHelper<TournamentHelper>().ClaimReward();
    StateMachine().MoveBack();
}

// The pass

SCORVEX_COMPONENT(UiTournamentAccountBuyCanvas, UiCanvas, placeForCard_, timer_, buyButton_)

void UiTournamentAccountBuyCanvas::Initialize() {
    UiCanvas::Initialize();
    buyButton_->OnClick.Connect(*this, [this] { OnBuyPressed(); });
}

// Goes back before anything is drawn when the pass cannot be used. The return is needed because
// moving back does not end this method, and UpdatePrice would still run and could throw.
void UiTournamentAccountBuyCanvas::Enter(UiState& state) {
    if (!UiHelper<TournamentHelper>().CanUseTournamentAccount()) {
        StateMachine().MoveBack();
        return;
    }
    if (!tournamentAccountCard_) CreateCard(state);
    UpdatePrice();
    UpdateTimer();
}

void UiTournamentAccountBuyCanvas::CreateCard(UiState& state) {
    auto* owner = state.As<UiTournamentAccountBuyState>();
    auto& card = UiItemCardElement::CreateBig(*placeForCard_, owner ? owner->GetDragonPosition() : engine::Vec3{});
    tournamentAccountCard_ = card;
    card.SetData(CardData(CoreService(), TournamentPass));
    card.ChangeSelectionAvailability(true);
}

void UiTournamentAccountBuyCanvas::UpdateLocalization() {
    // The timer text needs no card, so it is renewed even before the first entry.
    UpdateTimer();
    if (tournamentAccountCard_) tournamentAccountCard_->SetData(CardData(CoreService(), TournamentPass));
}

void UiTournamentAccountBuyCanvas::UpdateUi() {
    UpdatePrice();
    UpdateTimer();
}

void UiTournamentAccountBuyCanvas::UpdatePrice() {
    // Forgotten before the search, so that a lot no longer on sale cannot be bought through an old
    // pointer. If the search finds none, the pointer stays null and OnBuyPressed does nothing.
    shopLot_ = nullptr;
    for (const ShopLot* lot : GameWorld().Strategy().Shop.GetItemsOnSale()) {
        // Lots without an item are passed over, and the first lot with the pass wins. The canvas
        // keeps a plain pointer to it and does not own it.
        if (lot->Item && lot->Item->Id == TournamentPass) {
            shopLot_ = lot;
            break;
        }
    }
    if (!shopLot_) throw NullReferenceException("UpdatePrice with null shoplot");
    buyButton_->SetStyle(UiButtonStyleEnum::Yellow);
    // A lot without a cost leaves the button's price as it was.
    if (shopLot_->Cost) buyButton_->SetPrice(*shopLot_->Cost, 1);
}

std::string UiTournamentAccountBuyCanvas::DurationText(TimeSpan time, std::string_view dayShort) {
    const auto days = static_cast<std::int64_t>(time.TotalDays());
    // The whole days are turned back into a time and compared, so only an exact number of days
    // passes. With "d" as the day word, 72 hours read "3 d", but 36 hours are one day and a rest
    // and read "36:00".
    if (days >= 1 && time == TimeSpan::FromDays(static_cast<double>(days))) {
        return std::to_string(days) + " " + std::string(dayShort);
    }
    // Hours are the total and may exceed 23, minutes are what remains: 90 minutes read "1:30". A
    // zero time also ends here, as "0:00", because the branch above asks for at least one day.
    return Format("{0}:{1:D2}", static_cast<std::int64_t>(time.TotalHours()), time.Minutes());
}

void UiTournamentAccountBuyCanvas::UpdateTimer() {
    const auto& strings = GameData().LocalizationStrings();
    // This is the length of the pass from the game data, not a countdown, so it changes only with
    // that data or the language.
    timer_->Text = strings.TournamentAccountPageTimer(
        DurationText(GameData().TournamentSettings().TournamentPassTime, strings.TimeDayShort()));
}

void UiTournamentAccountBuyCanvas::OnBuyPressed() {
    // No lot is known until UpdatePrice has found one.
    if (!shopLot_) return;
    PurchaseItemCommand command;
    command.Count = 1;
    command.ShopLotId = shopLot_->Id;
    StrategyGameService().TryExecute(std::move(command));
}

// The guaranteed case

SCORVEX_COMPONENT(UiGuaranteedRewardCanvas, UiCanvas, takeCaseButton_, placeForCard_, tournamnetPointsProgress_,
                  tournamnetPointsProgressLabel_, maxSize_)

void UiGuaranteedRewardCanvas::Initialize() {
    UiCanvas::Initialize();
    takeCaseButton_->OnClick.Connect(*this, [this] { OnTakeCasePressed(); });
}

void UiGuaranteedRewardCanvas::EnterToState(UiState& state) {
    // Must be stored before the next call, which leads through UpdateUi to CreateItemCard, where
    // the state is read for the dragon's position.
    state_ = &state;
    SetItemInfoParameter(&UiHelper<TournamentHelper>().GetTournamentCase());
}

void UiGuaranteedRewardCanvas::SetItemInfoParameter(const ItemTemplate* itemTemplate) {
    if (!itemTemplate) throw ArgumentNullException("itemTemplate");
    // The helper gives a general item, while the canvas needs the case template with the same id.
    // An id that belongs to no case throws before anything is drawn.
    caseTemplate_ = GameData().FindCaseTemplate(itemTemplate->Id);
    if (!caseTemplate_) throw NullReferenceException("SetItemInfoParameter caseTemplateToFind == null");
    UpdateUi();
}

void UiGuaranteedRewardCanvas::UpdateUi() {
    // The first pass builds the card from caseTemplate_, so SetItemInfoParameter must have run
    // before UpdateUi is called from elsewhere.
    if (!itemCardElement_) {
        CreateItemCard();
    } else {
        itemCardElement_->UpdateUi();
    }
    CheckCaseAvailability();
    UpdateTournamentPoints();
}

void UiGuaranteedRewardCanvas::CreateItemCard() {
    auto* owner = state_ ? state_->As<UiTournamentGuaranteedRewardState>() : nullptr;
    const auto dragon = owner ? owner->BackgroundCanvas().GetDragonPosition() : engine::Vec3{};
    auto& card = UiItemCardElement::CreateBig(*placeForCard_, dragon);
    itemCardElement_ = card;
    // Reads caseTemplate_ without a check and relies on SetItemInfoParameter having refused a null
    // one.
    card.SetData(CardData(CoreService(), caseTemplate_->Id));
    card.ChangeSelectionAvailability(true);
    card.SetItemTypeForInfo();
}

void UiGuaranteedRewardCanvas::UpdateLocalization() {
    // Both are still empty if the language changes before the first entry.
    if (itemCardElement_ && caseTemplate_) itemCardElement_->SetData(CardData(CoreService(), caseTemplate_->Id));
}

void UiGuaranteedRewardCanvas::UpdateCard() {
    if (itemCardElement_) itemCardElement_->UpdateUi();
}

bool UiGuaranteedRewardCanvas::CanTakeCase() const {
    auto& tournaments = UiHelper<TournamentHelper>();
    // Reaching the need exactly is enough: 10 points of 10 allow the case, but only while the
    // event shop is active.
    return tournaments.IsEventShopActive() &&
           tournaments.GetTournamentCasePoints() >= tournaments.GetNeededTournamentCasePoints();
}

void UiGuaranteedRewardCanvas::CheckCaseAvailability() {
    auto& tournaments = UiHelper<TournamentHelper>();
    Log().Debug(Format("IsEventShopActive {0} TournamentCasePoints {1} NeededTournamentCasePoints {2}",
                       tournaments.IsEventShopActive() ? "True" : "False", tournaments.GetTournamentCasePoints(),
                       tournaments.GetNeededTournamentCasePoints()));
    // The button keeps this setting until the next call, so a change of points or of the event
    // shop shows only after another update.
    takeCaseButton_->SetInteractable(CanTakeCase());
}

float UiGuaranteedRewardCanvas::GetFillAmountForCards(std::int32_t haveCards, std::int32_t needCards) const {
    // With the default width of 728, 5 points of 20 give a share of 0.25 and a bar of 182, and 30
    // of 20 stop at 728.
    return UiExtensions::FilledShare(haveCards, needCards) * maxSize_;
}

void UiGuaranteedRewardCanvas::UpdateTournamentPoints() {
    auto& tournaments = UiHelper<TournamentHelper>();
    const auto points = tournaments.GetTournamentCasePoints();
    const auto needed = tournaments.GetNeededTournamentCasePoints();
    tournamnetPointsProgressLabel_->Text = Format("{0}/{1}", points, needed);
    auto& box = engine::Box::Of(tournamnetPointsProgress_->GetNode());
    // Only the width follows the points; the height is written back unchanged. BarWidth reads this
    // same width.
    box.SizeDelta = {GetFillAmountForCards(points, needed), box.SizeDelta.Y};
}

float UiGuaranteedRewardCanvas::BarWidth() const {
    return engine::Box::Of(tournamnetPointsProgress_->GetNode()).SizeDelta.X;
}

void UiGuaranteedRewardCanvas::OnTakeCasePressed() {
    // A refused command ends here without a sound, so the click is heard only when the case was
    // really requested.
    if (!StrategyGameService().TryExecute(GetTournamentCaseCommand{})) return;
    NewSoundManager::Instance().PlaySound(sound::SoundEventUi::Click_BoardClick_01);
}

}  // namespace scorvex
