/*
 * Shows the player's place in a tournament group after a battle, set between the neighbouring
 * rows. EnterToState copies the latest rating update into this canvas, and UpdateUi then redraws
 * from that copy: first row visibility, then the title, then the row contents. Filling the rows
 * sorts the copy by rank, finds the account's own row and picks up to three positions around it.
 * If the account isn't listed, the canvas leaves through the same path as the close button.
 */
#include "client/screens/tournaments/tournament_rating_canvas.h"

#include <algorithm>

#include "client/core/core_service.h"
#include "client/screens/tournaments/tournament_state.h"
#include "client/ui/resources/colors.h"
#include "client/ui/resources/resources.h"
#include "engine/scene/fields.h"
#include "engine/text/markup.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/rewards.h"
#include "shared/server_api/profile_messages.h"

namespace scorvex {

SCORVEX_COMPONENT(UiTournamentRatingCanvas, UiCanvas, closeButton_, top_, mid_, bottom_, topPos_, midPos_, bottomPos_,
                  topNick_, midNick_, bottomNick_, topRewardValue_, midRewardValue_, bottomRewardValue_, topRewardIcon_,
                  midRewardIcon_, bottomRewardIcon_, title_, topImagesBackGround_, midImagesBackGround_,
                  bottomImagesBackGround_)

void UiTournamentRatingState::MoveToUiMain() { DriveTo<UiMainLoadingState>(); }

void UiTournamentRatingCanvas::Initialize() {
    UiCanvas::Initialize();
    closeButton_->Clicked.Connect(*this, [this] { OnClosePressed(); });
}

// The state is stored before UpdateUi because a rating without the player makes UpdateUi call
// OnClosePressed, which needs it to leave. The rows are copied, so the later sort doesn't reorder
// the helper's list; an absent list becomes an empty one and also ends in leaving.
void UiTournamentRatingCanvas::EnterToState(UiState& state) {
    tournamentRatingState_ = state.As<UiTournamentRatingState>();
    const auto [ratings, ratingIsUp] = UiHelper<TournamentHelper>().GetTournamentUpdate();
    ratings_ = ratings ? std::vector(ratings->begin(), ratings->end()) : std::vector<api::TournamentRatingInfo>();
    ratingIsUp_ = ratingIsUp;
    UpdateUi();
}

// UpdatePanelsState has to run before UpdatePanelsValues: UpdatePanel can hide a row but never
// shows one again.
void UiTournamentRatingCanvas::UpdateUi() {
    UpdatePanelsState();
    UpdateTitle();
    UpdatePanelsValues();
}

void UiTournamentRatingCanvas::OnClosePressed() {
    Log().Debug("Exiting from UiTournamentRatingCanvas");
    if (tournamentRatingState_) tournamentRatingState_->MoveToUiMain();
}

void UiTournamentRatingCanvas::UpdatePanelsState() {
    const auto count = ratings_.size();
    top_->SetActive(true);
    mid_->SetActive(count > 1);
    bottom_->SetActive(count > 2);
}

void UiTournamentRatingCanvas::UpdateTitle() {
    const auto& strings = GameData().LocalizationStrings();
    title_->Text = ratingIsUp_ ? strings.TournamentRatingUp() : strings.TournamentRatingDown();
}

void UiTournamentRatingCanvas::UpdatePanelsValues() {
    const auto count = static_cast<std::int32_t>(ratings_.size());
    // Stable, so rows of equal rank keep the order they arrived in. The neighbours below are
    // picked by position in this order.
    std::ranges::stable_sort(ratings_, {}, &api::TournamentRatingInfo::Rank);
    const auto& me = CoreService().AccountId();
    const auto own = std::ranges::find_if(
        ratings_, [&](const api::TournamentRatingInfo& row) { return row.Profile && OrEmpty(row.Profile->Id) == me; });
    if (own == ratings_.end()) {
        Log().Debug("UiTournamentRatingCanvas UpdatePanelsValues no in rating");
        OnClosePressed();
        return;
    }
    // A leader takes the top row, with the next two places beneath; anyone else takes the middle
    // row. With 4 rows, p = 3 gives top 2, middle 3 and a hidden bottom; p = 0 of 2 rows gives top
    // 0, middle 1 and a hidden bottom.
    const auto p = static_cast<std::int32_t>(own - ratings_.begin());
    if (p == 0) {
        UpdateTopPanel(true, 0);
        UpdateMidPanel(false, count < 2 ? -1 : 1);
        UpdateBottomPanel(false, count < 3 ? -1 : 2);
    } else {
        UpdateTopPanel(false, p - 1);
        UpdateMidPanel(true, p);
        UpdateBottomPanel(false, p + 1 == count ? -1 : p + 1);
    }
}

UiTournamentRatingCanvas::Panel UiTournamentRatingCanvas::PanelOf(Row row) const {
    switch (row) {
        case Top: return {*top_, *topPos_, *topNick_, *topRewardValue_, *topRewardIcon_, topImagesBackGround_};
        case Mid: return {*mid_, *midPos_, *midNick_, *midRewardValue_, *midRewardIcon_, midImagesBackGround_};
        case Bottom:
            return {
                *bottom_, *bottomPos_, *bottomNick_, *bottomRewardValue_, *bottomRewardIcon_, bottomImagesBackGround_};
    }
    // Reached only by a value outside the three enumerators.
    throw ArgumentOutOfRangeException("row", "No such row");
}

// pos is an index into the sorted ratings_, not a rank, and at() throws if it lies past the end.
// Names go through EscapeMarkup so that markup typed into one is shown as text.
void UiTournamentRatingCanvas::UpdatePanel(Row row, bool isMine, std::int32_t pos) {
    const Panel panel = PanelOf(row);
    if (pos < 0) return panel.Object.SetActive(false);
    const auto& info = ratings_.at(static_cast<std::size_t>(pos));
    // A neighbour that comes without a profile still fills its row, only nameless, rather than breaking the report.
    panel.Nick.Text = engine::EscapeMarkup(info.Profile ? OrEmpty(info.Profile->Name) : "");
    panel.Pos.Text = std::to_string(info.Rank);
    // Looked up by rank rather than by position, so tied players see the same prize. Just the
    // first item of a prize is shown; without one, the value is emptied and the icon made
    // transparent, so nothing from an earlier filling remains.
    const auto* reward = UiHelper<TournamentHelper>().GetTournamentReward(info.Rank);
    const ItemWithQuantity* first = reward && !reward->empty() ? &(*reward)[0] : nullptr;
    panel.RewardValue.Text = first ? std::to_string(first->Quantity) : "";
    panel.RewardIcon.Picture =
        first ? UiResourcesHelper::LoadFlatIcon(first->Item->Id, false) : UiResourcesHelper::TransparentSprite();

    // The player's own row is black on gold. Other rows are white on black with a gold place
    // number.
    for (const auto& background : panel.Backgrounds) {
        background->Color = isMine ? UiColor::GoldColor : engine::Color::Black();
    }
    const auto text = isMine ? engine::Color::Black() : engine::Color::White();
    panel.Nick.Color = text;
    panel.RewardValue.Color = text;
    panel.Pos.Color = isMine ? engine::Color::Black() : UiColor::GoldColor;
}

}  // namespace scorvex
