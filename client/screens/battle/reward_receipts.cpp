/*
 * Shows how a battle changed the league score. EnterWithReward takes the change from the reward
 * and the total from the player's items, finds the player's league and the one after it, and
 * passes them to the four update methods that fill the pictures, texts and bars. The total must be
 * stored before UpdateProgress runs, because that method reads it from the canvas. Until the first
 * entry the total is infinite, and a language change then does nothing.
 */
#include "client/screens/battle/reward_receipts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/number_text.h"
#include "client/core/core_service.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/widgets/cards/card_element.h"
#include "engine/scene/fields.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/leagues.h"
#include "shared/data/values/items_with_quantity.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/items_helper.h"
#include "shared/world/strategy/player_helper.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {

SCORVEX_COMPONENT(UiScoreReceivedCanvas, UiCanvas, leftLeagueHeadIcon_, rightLeagueHeadIcon_, rightLeagueContainer_,
                  leftLeagueHeadLabel_, rightLeagueHeadLabel_, progressLabel_, currentProgressRect_, addProgressRect_,
                  subProgressRect_, addValueContainer_, subValueContainer_, addValueLabel_, subValueLabel_)

namespace {

/// The leagues that have a badge, in the order of their pictures.
constexpr const char* LeagueIcons[] = {"Bronze", "Bronze2", "Bronze3", "Silver",   "Silver2", "Silver3",
                                       "Gold",   "Gold2",   "Gold3",   "Platinum", "Diamond"};

/// A bar's width; a share of nothing is nothing.
float WidthOf(float share) { return std::isfinite(share) ? share * UiScoreReceivedCanvas::MaxWidth : 0.0f; }

}  // namespace

// The score

void UiScoreReceivedCanvas::EnterWithReward(const ItemsWithQuantity& reward) {
    // A reward without score changes nothing.
    const std::int32_t* score = reward.Find(ItemIds::Score);
    scoreDiff_ = score ? static_cast<float>(*score) : 0.0f;
    const StrategyHelpers& strategy = GameWorld().Strategy();
    scoreCurrent_ = static_cast<float>(strategy.Items.GetQuantity(ItemIds::Score));

    // An empty id stands for a player without a league from here on: no current league is shown,
    // and the lowest league becomes the next one.
    const std::string leagueId = strategy.Player.League().value_or(std::string());
    const League* current = leagueId.empty() ? nullptr : GameData().FindLeague(leagueId);
    const League* next = GetNextLeagueByScore(leagueId);
    UpdateCurrentLeague(current);
    UpdateNextLeague(next);
    // The bar needs both ends. Without a current or a next league, -1 tells UpdateProgress that
    // there is no goal, so it prints the score alone and picks its own scale.
    UpdateProgress(current && next ? static_cast<float>(current->MaxScore) : -1.0f, scoreDiff_);
    UpdateDiff(scoreDiff_);
}

// Looks the leagues up afresh, since the canvas keeps only numbers. The progress and difference
// texts are left as they are.
void UiScoreReceivedCanvas::UpdateLocalization() {
    if (std::isinf(scoreCurrent_)) return;  // not entered yet
    const std::string leagueId = GameWorld().Strategy().Player.League().value_or(std::string());
    UpdateCurrentLeague(leagueId.empty() ? nullptr : GameData().FindLeague(leagueId));
    UpdateNextLeague(GetNextLeagueByScore(leagueId));
}

// Returns the league that follows the given one when all are ordered by MinScore. With leagues
// starting at 0, 100 and 200, the id of the second gives the third; the id of the last, or one not
// in the list, gives null.
const League* UiScoreReceivedCanvas::GetNextLeagueByScore(const std::string& currentLeagueId) const {
    std::vector<const League*> leagues;
    for (const League& league : GameData().GetLeagues(false)) leagues.push_back(&league);
    // Stable, so leagues with an equal MinScore keep the order of the game data.
    std::ranges::stable_sort(leagues, {}, &League::MinScore);
    if (leagues.empty()) return nullptr;
    if (currentLeagueId.empty()) return leagues.front();
    const auto found = std::ranges::find(leagues, currentLeagueId, &League::Id);
    if (found == leagues.end() || std::next(found) == leagues.end()) return nullptr;
    return *std::next(found);
}

void UiScoreReceivedCanvas::UpdateCurrentLeague(const League* league) {
    // A league that the game data does not know shows nothing rather than stopping the screen.
    ShowPicture(*leftLeagueHeadIcon_, league ? GetLeagueSpiteById(league->Id) : UiResourcesHelper::TransparentSprite());
    leftLeagueHeadLabel_->Text = league ? league->UiName.Value() : std::string();
}

void UiScoreReceivedCanvas::UpdateNextLeague(const League* league) {
    // The whole container is hidden when there is no next league, so the picture and name left in
    // it from before need no clearing.
    rightLeagueContainer_->SetActive(league != nullptr);
    if (!league) return;
    ShowPicture(*rightLeagueHeadIcon_, GetLeagueSpiteById(league->Id));
    rightLeagueHeadLabel_->Text = league->UiName.Value();
}

void UiScoreReceivedCanvas::UpdateProgress(float neededScore, float scoreDiff) {
    progressLabel_->Text =
        neededScore > 0 ? NumberText(scoreCurrent_) + "/" + NumberText(neededScore) : NumberText(scoreCurrent_);
    // The player's score already holds the battle's change: the bars start from the score before it, so that the
    // gain runs on to the score now and the loss is the tail cut from the score before.
    const float before = std::max(0.0f, scoreCurrent_ - scoreDiff);
    // With no goal the scale ends 1000 above the score before the battle. A goal of exactly zero
    // is not replaced; its divisions are not finite, and WidthOf turns them into zero.
    if (neededScore < 0) neededScore = before + 1000;
    // For a goal of 1500, a score now of 1250 and a gain of 50, before is 1200: this bar is 857.6
    // wide, the gain's bar 893.3 and the loss's bar 0. For a score now of 1150 and a loss of 50,
    // before is again 1200: this bar stays 857.6, the gain's bar is 0 and the loss's bar 35.7,
    // which is 50/1200 of this one.
    currentProgressRect_->SizeDelta.X = WidthOf(before / neededScore);
    addProgressRect_->SizeDelta.X = scoreDiff < 0 ? 0.0f : WidthOf((before + scoreDiff) / neededScore);
    subProgressRect_->SizeDelta.X =
        scoreDiff > 0 ? 0.0f : WidthOf(before / neededScore) * (before > 0 ? std::min(1.0f, -scoreDiff / before) : 0);
}

// A change of zero hides both containers. The labels are written regardless, as only a visible
// container shows its label.
void UiScoreReceivedCanvas::UpdateDiff(float value) {
    addValueContainer_->SetActive(value > 0);
    subValueContainer_->SetActive(value < 0);
    addValueLabel_->Text = "+" + NumberText(value);
    subValueLabel_->Text = NumberText(value);
}

// Compares the whole text, case included: "Silver2" gives "Icons/Leagues/Silver2", while
// "Platinum2" is not in the list and gives an empty path, which GetLeagueSpiteById turns into the
// transparent picture.
std::string UiScoreReceivedCanvas::LeagueIconPath(const std::string& leagueName) {
    const auto* found = std::ranges::find(LeagueIcons, leagueName);
    return found == std::end(LeagueIcons) ? std::string() : std::string("Icons/Leagues/") + *found;
}

PictureRef UiScoreReceivedCanvas::GetLeagueSpiteById(const std::string& leagueName) {
    const std::string path = LeagueIconPath(leagueName);
    return path.empty() ? UiResourcesHelper::TransparentSprite() : UiResourcesHelper::Load(path, CacheType::AllTime);
}

}  // namespace scorvex
