/*
 * Drives the city's tournament screen: phase countdown, rating group, waiting prize, guaranteed
 * reward and shop lots. Entering the state fills everything, after which EachSecondUpdate runs
 * ShowTournament again, so phase changes and countdowns appear without re-entry. ShowTournament
 * sets the panels first and then hands over to the method for the current phase. The points bar
 * and the lots are filled on entry alone. Clicks lead on to the reward, guaranteed reward and lot
 * states through the state machine.
 */
#include "client/screens/tournaments/tournaments_canvas.h"

#include <algorithm>

#include "base/clock.h"
#include "client/core/core_service.h"
#include "client/core/loading/game_data_loader.h"
#include "client/screens/tournaments/tournament_state.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/helpers/reward_helper.h"
#include "client/ui/helpers/tournament_helper.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/resources/icons.h"
#include "client/ui/resources/resources.h"
#include "client/ui/resources/time_formats.h"
#include "client/ui/widgets/ui_extensions.h"
#include "engine/scene/fields.h"
#include "engine/text/markup.h"
#include "shared/data/game_data.h"
#include "shared/data/model/icon.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/shop.h"
#include "shared/data/strategy/tournaments.h"
#include "shared/server_api/profile_messages.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

// Item ids that BankLots compares against: the first is the required price currency, the second
// the item left out of the lots.
constexpr std::string_view TournamentMoney = "TournamentMoney";
constexpr std::string_view TournamentPass = "TournamentPass";

}  // namespace

SCORVEX_COMPONENT(UiTournamentsCanvas, UiCanvas, noTournamentPanel_, noActiveTournamentsBackGround_,
                  receiveRewardButton_, ratingBlock_, ratingMessageBlock_, noTournamentMessageText_, ratingMessageText_,
                  timerText_, shopTimerText_, ratingPlayerInfo_, tournamentGuarentedRewardButton_,
                  tournamentGuarentedRewardIcon_, tournamentPointsProgressLabel_, tournamentProgress_, bankItems_,
                  bankItemIcon_, bankItemPriceIcon_, bankItemPriceValue_, bankItemButton_)

void UiTournamentState::OnExitForCanvases() {
    // The state can be left before its canvases have loaded, and then there is no top panel to
    // notify.
    if (IsCanvasesLoaded()) Canvas("UiTopPanelCanvas").ExitFromState(*this);
}

void UiTournamentsCanvas::Initialize() {
    UiCanvas::Initialize();
    receiveRewardButton_->Clicked.Connect(*this, [this] { OnReceiveRewardButtonClicked(); });
    // The pool is built around the row from the scene and must exist before the first
    // SetActivePhase, which draws its rows from it.
    playerPool_ = std::make_unique<UiPool<UiTournamentRatingPlayerProfile>>(*ratingPlayerInfo_, false);
    tournamentGuarentedRewardButton_->Clicked.Connect(
        *this, [this] { StateMachine().MoveToUiTournamentGuaranteedRewardState(); });
}

void UiTournamentsCanvas::EnterToState(UiState&) {
    // Called directly so that the screen is filled at once instead of on the next tick.
    EachSecondUpdate();
    UpdateBankItems();
    UpdateTournamentProgress();
    UpdateTimerBlock(UiHelper<TournamentHelper>().GetCurrentTournamentWithShopOpened());
}

void UiTournamentsCanvas::EachSecondUpdate() {
    UiCanvas::EachSecondUpdate();
    ShowTournament();
}

void UiTournamentsCanvas::UpdateLocalization() {
    UiCanvas::UpdateLocalization();
    // Off screen nothing needs rewriting, since EnterToState runs ShowTournament again. The
    // message is repeated separately because not every phase sets one; it is null until the first
    // message.
    if (!IsInCurrentState()) return;
    ShowTournament();
    if (ratingMessage_) ShowRatingMessage(ratingMessage_);
}

// Takes a pointer to the getter, not a string, so the same message can be read again after the
// language changes.
void UiTournamentsCanvas::ShowRatingMessage(Message message) {
    ratingMessage_ = message;
    ratingMessageText_->Text = (GameData().LocalizationStrings().*message)();
}

void UiTournamentsCanvas::ShowTournament() {
    auto& tournaments = UiHelper<TournamentHelper>();
    const auto& strings = GameData().LocalizationStrings();
    // A waiting prize takes precedence: it opens the message panel and hides the progress and the
    // shop background even while a tournament is active. For example, pending and active together
    // show the receive button and the pending text, not the points.
    const bool pending = UiHelper<RewardHelper>().IsTournamentPendingRewardAvailable();
    const bool active = tournaments.EventIsActive();
    noTournamentPanel_->SetActive(pending || !active);
    tournamentPointsProgressLabel_->GetNode().Parent()->SetActive(active && !pending);
    const bool shop = !pending && tournaments.IsEventShopActive();
    noActiveTournamentsBackGround_->SetActive(shop);
    tournamentGuarentedRewardIcon_->GetNode().SetActive(pending || active || shop);
    receiveRewardButton_->GetNode().SetActive(pending);
    UpdateShopTimer();
    if (pending) {
        noTournamentMessageText_->Text = strings.TournamentReceivePendingReward();
    } else if (!active) {
        noTournamentMessageText_->Text = shop ? strings.TournamentFinishedWithShop() : strings.TournamentFinished();
    }

    const auto* tournament = tournaments.GetCurrentTournament();
    UpdateTournamentIcon();
    // Countdowns are measured against the server's time, so a wrong device clock doesn't shift
    // them.
    const auto now = CoreService().ConnectionService.ServerTime;
    // Without a tournament a finished phase stands in. This also keeps the dereference in the
    // Running case valid, as that case can't be reached with a null tournament; the End given here
    // is not read.
    const auto phase = tournament ? tournament->GetCurrentPhaseStatus(now)
                                  : Tournament::Phase{.End = Clock::UtcNow(), .Status = TournamentStatus::Finished};
    Log().Info(Format("TournamentStatus is {0}", phase.Status));
    switch (phase.Status) {
        case TournamentStatus::Running: return SetActivePhase(*tournament, phase.End);
        case TournamentStatus::Halting: return SetHalting(phase.End);
        case TournamentStatus::Pending:
        // A zero span hides the countdown.
        case TournamentStatus::Finished: return SetTimerLabelValue(TimeSpan::Zero);
    }
    throw ArgumentOutOfRangeException("status", "Unknown tournament status");
}

void UiTournamentsCanvas::OnReceiveRewardButtonClicked() {
    const auto& pending = UiHelper<RewardHelper>().PendingRewards;
    const auto found = std::ranges::find(pending, ItemOrigin::Tournament, &api::PendingRewardInfo::Origin);
    // The button may be pressed when the list no longer holds a tournament prize; the click is
    // then ignored.
    if (found == pending.end()) return;
    // The next state gets its own copy, which stays valid if the pending list changes.
    StateMachine().MoveToUiTournamentRewardState(std::make_shared<api::PendingRewardInfo>(*found));
}

void UiTournamentsCanvas::SetActivePhase(const Tournament& tournament, DateTime phaseEnd) {
    SetTimerLabelValue(phaseEnd - CoreService().ConnectionService.ServerTime);
    // The rating may be absent. That is treated like a group without the player: the message
    // replaces the rows.
    const auto& rating = UiHelper<TournamentHelper>().GetTournamentRating();
    const auto& me = CoreService().AccountId();
    // A row that comes without a profile is someone else's, and does not stop the screen's tick.
    const bool listed = rating && std::ranges::any_of(*rating, [&](const api::TournamentRatingInfo& row) {
                            return row.Profile && OrEmpty(row.Profile->Id) == me;
                        });
    ratingBlock_->SetActive(listed);
    ratingMessageBlock_->SetActive(!listed);
    if (!listed) {
        ShowRatingMessage(&LocalizationStringsGetter::TournamentNotInGroupText);
        return;
    }
    // Rows are reused from tick to tick: start from the first, take one for each rating entry,
    // then disable the remainder. If a group shrinks from 5 to 3, the last two rows would
    // otherwise keep showing old players.
    playerPool_->ResetEnumerator();
    for (const auto& row : *rating) playerPool_->GetNextElement().SetPlayer(row, tournament, CoreService());
    playerPool_->DisableAllNext();
}

void UiTournamentsCanvas::SetHalting(DateTime phaseEnd) {
    ratingMessageBlock_->SetActive(true);
    ShowRatingMessage(&LocalizationStringsGetter::TournamentInHaltingState);
    ratingBlock_->SetActive(false);
    SetTimerLabelValue(phaseEnd - CoreService().ConnectionService.ServerTime);
}

void UiTournamentsCanvas::SetTimerLabelValue(TimeSpan span) {
    // The label's parent is toggled, so whatever surrounds the text disappears with it once the
    // span is zero or negative.
    timerText_->GetNode().Parent()->SetActive(span > TimeSpan::Zero);
    timerText_->Text = UiTimeHelper::ParseTimeToRefresh(span);
}

void UiTournamentsCanvas::UpdateShopTimer() {
    // Null when no tournament has its shop open; the text is then emptied and the block hidden.
    const auto* shop = UiHelper<TournamentHelper>().GetCurrentTournamentWithShopOpened();
    shopTimerText_->Text =
        shop ? UiTimeHelper::ParseTimeToRefresh(shop->ShopCloseDateTime() - CoreService().ConnectionService.ServerTime)
             : std::string();
    UpdateTimerBlock(shop);
}

void UiTournamentsCanvas::UpdateTimerBlock(const Tournament* tournament) {
    shopTimerText_->GetNode().Parent()->SetActive(tournament != nullptr);
}

void UiTournamentsCanvas::UpdateTournamentIcon() {
    const auto& rewards = GameData().TournamentSettings().OverrideRewards;
    // Without a car in its place the guaranteed reward is the tournament case itself, and the case is shown.
    if (rewards.empty()) {
        const auto& tournamentCase = UiHelper<TournamentHelper>().GetTournamentCase();
        return AddLoadingCoroutine(
            ShowWhenLoaded(*tournamentGuarentedRewardIcon_, UiIconHelper::GetBigIcon(&tournamentCase)));
    }
    // Only the first override reward counts, and it has to be a car with a known template.
    // Anything else is logged and leaves the current picture in place.
    const auto& item = *rewards.front().Item;
    const auto* car = item.Type == ItemType::Car ? GameData().FindCarTemplate(item.Id) : nullptr;
    if (!car) return Log().Error("No car reward set");
    ShowPicture(
        *tournamentGuarentedRewardIcon_,
        UiIconHelper::LoadOrTransparent(UiIconHelper::Find(car->IconSet.Get(), &CarIconSet::Big), CacheType::City));
}

void UiTournamentsCanvas::UpdateTournamentProgress() {
    const auto& tournaments = UiHelper<TournamentHelper>();
    const auto have = tournaments.GetTournamentCasePoints();
    const auto need = tournaments.GetNeededTournamentCasePoints();
    tournamentPointsProgressLabel_->Text = Format("{0}/{1}", have, need);
    // The fill is shown by changing the width of the bar's box.
    tournamentProgress_->GetBox().SetWidth(GetFillAmountForCards(have, need));
}

float UiTournamentsCanvas::GetFillAmountForCards(std::int32_t haveCards, std::int32_t needCards) {
    // 30 of 120 points is a share of 0.25, giving a width of 168 out of 672.
    return UiExtensions::FilledShare(haveCards, needCards) * ProgressWidth;
}

// The result points at lots owned by the game strategy, in the order it lists them; the vector
// merely borrows them.
std::vector<const ShopLot*> UiTournamentsCanvas::BankLots() const {
    std::vector<const ShopLot*> lots;
    for (const auto* lot : GameWorld().Strategy().Shop.GetItemsOnSale()) {
        // A lot without an item cannot be shown.
        if (lot->Shop != ShopType::Event || !lot->Item || lot->Item->Id == TournamentPass) continue;
        if (lot->Cost->Item->Id != TournamentMoney) continue;
        lots.push_back(lot);
    }
    return lots;
}

void UiTournamentsCanvas::UpdateBankItems() {
    auto lots = BankLots();
    // Three slots: the first three lots in the shop's order.
    if (lots.size() > LotSlots) lots.resize(LotSlots);
    // Slots beyond the lots are hidden: two lots fill slots 0 and 1 and hide slot 2. The icon,
    // price and button lists are indexed by the same slot, so they need at least as many entries
    // as the filled slots.
    for (std::size_t slot = 0; slot < bankItems_.size(); ++slot) bankItems_[slot]->SetActive(slot < lots.size());
    // Replacing the owner drops the previous filling's listeners. Without this, re-entering the
    // screen would leave old handlers on the buttons, and one click would open several lots.
    lotListeners_ = std::make_unique<engine::Owner>();
    for (std::size_t slot = 0; slot < lots.size() && slot < bankItems_.size(); ++slot) {
        const ShopLot& lot = *lots[slot];
        const auto& itemId = lot.Item->Id;
        const auto* cached = CoreService().ItemsCache ? CoreService().ItemsCache->ItemCardsData.Find(itemId) : nullptr;
        // An item missing from the cache gets a minimal card that carries just its template.
        auto data = cached ? *cached : std::make_shared<ItemData>(ItemData{.ItemTemplate = &*lot.Item});
        LoadBankItemIcon(*bankItemIcon_[slot], lot);
        ShowPicture(*bankItemPriceIcon_[slot], UiResourcesHelper::LoadFlatIcon(lot.Cost->Item->Id, false));
        bankItemPriceValue_[slot]->Text = std::to_string(lot.Cost->Quantity);
        // The handler shares ownership of data, which therefore lives as long as the listener. The
        // lot is held as a plain pointer and has to outlast it.
        bankItemButton_[slot]->Clicked.Connect(
            *lotListeners_, [this, lot = &lot, data] { StateMachine().MoveToUiBankItemInfoState(lot, nullptr, data); });
    }
}

void UiTournamentsCanvas::LoadBankItemIcon(engine::Image& image, const ShopLot& lot) {
    const ItemTemplate& item = *lot.Item;
    // The shop's pictures are not kept in the cache.
    auto picture = UiIconHelper::IsIconValid(&item) ? UiIconHelper::LoadAsync(*item.IconSet->Small, CacheType::None)
                                                    : engine::CompletedTask(UiResourcesHelper::InvalidImage());
    AddLoadingCoroutine(ShowWhenLoaded(image, std::move(picture)));
}

}  // namespace scorvex
