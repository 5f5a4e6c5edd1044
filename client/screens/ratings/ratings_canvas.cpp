/*
 * Draws the league screen and its rating rows. Entering sorts the leagues by lowest score, then
 * UpdateUi fills the player's block, picks the league to show and requests its rating. The answer
 * reaches OnRatingsLoaded, which keeps the rows and passes them to ShowRows; a null answer
 * schedules another try through UpdateSeason after a growing wait. The league map is built on
 * entry, so the reward arrows and UpdateLocalization check that it is filled before they index it.
 * A league change event redraws the open screen, and the countdown is renewed each second.
 */
#include "client/screens/ratings/ratings_canvas.h"

#include <algorithm>

#include "client/core/core_service.h"
#include "client/core/game_services.h"
#include "client/net/bus/message_broker.h"
#include "client/screens/ratings/ratings_state.h"
#include "client/ui/framework/ui_canvas.h"
#include "client/ui/helpers/rating_helper.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/resources/icons.h"
#include "client/ui/resources/time_formats.h"
#include "client/ui/widgets/ui_extensions.h"
#include "engine/scene/fields.h"
#include "engine/text/markup.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/cases.h"
#include "shared/data/strategy/leagues.h"
#include "shared/events/player_events.h"
#include "shared/server_api/profile_messages.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

/// How many a slot gives when its units are drawn in `variety` lots, each a half of what is left.
std::int32_t Estimate(std::int32_t quantity, std::int32_t variety) {
    // The last lot takes all that is left, and each lot adds one on top of its part. For a
    // quantity of 10 in 3 lots the parts are 5, 2 and 3, so the total is 6 + 3 + 4 = 13. A
    // quantity of 1 ends the loop early with 2; a quantity or variety below 1 gives 0.
    std::int32_t total = 0;
    for (std::int32_t i = 0; quantity >= 1 && i < variety; ++i) {
        const auto part = quantity == 1 || i == variety - 1 ? quantity : quantity / 2;
        quantity -= part;
        total += part + 1;
    }
    return total;
}

// "Ann#12" becomes "Ann". Without a '#', find gives npos and substr keeps the whole name.
std::string NameWithoutTag(const std::string& name) { return name.substr(0, name.find('#')); }

}  // namespace

SCORVEX_COMPONENT(UiLeagueRatingPlayerProfile, engine::Component, playerPositionText_, playerNameText_, scoreLabel_,
                  isMyProfile_, backGroundUnselected_)

void UiLeagueRatingPlayerProfile::SetPlayer(std::int32_t rank, const std::string& playerName,
                                            const Text& playerClanName, std::int64_t score, const std::string& id,
                                            const GameData& gameData, const CoreService& service) {
    // Checked before any label changes: SetPlayer may get an empty id for a row that came without
    // one, and an empty account id would then match it and mark that row as the player's own.
    if (service.AccountId().empty()) throw ArgumentException("Value cannot be null or empty.", "AccountId");
    playerId_ = id;
    playerPositionText_->Text = std::to_string(rank);
    const auto clan = IsNullOrEmpty(playerClanName) ? gameData.LocalizationStrings().NoClanLabel() : *playerClanName;
    // Both parts are escaped on their own, so markup typed into a name shows as plain text while
    // the line break between them still works.
    playerNameText_->Text = engine::EscapeMarkup(NameWithoutTag(playerName)) + "\n" + engine::EscapeMarkup(clan);
    const bool isMine = playerId_ == service.AccountId();
    isMyProfile_->SetActive(isMine);
    for (const auto& background : backGroundUnselected_) background->GetNode().SetActive(!isMine);
    scoreLabel_->Text = std::to_string(score);
}

// Lists the handles that Initialize and the update methods dereference. What the canvas builds at
// run time, such as the pools, the league map and the retry, stays off the list.
SCORVEX_COMPONENT(UiRatingsCanvas, UiCanvas, playerName_, playerClan_, playerLeague_, playerLeagueIcon_, leagueSprites_,
                  playerLeagueProgressContainer_, playerLeagueProgressLabel_, playerLeagueProgress_, maxProgressLabel_,
                  ratingLeague_, seasonTimerObjects_, seasonTimerText_, seasonTimerTextTitle_, ratingPlayerInfo_,
                  rewardItem_, leftArrow_, rightArrow_, rewardLeague_)

void UiRatingsState::OnEnter() {
    UiState::OnEnter();
    // A gang that has just reached the seasons' level waits for the server to place it in its first league, which the
    // server does only while the player's commands are all in: this screen sends none, so it asks now, and redraws
    // when the league comes.
    if (IsNullOrEmpty(GameWorld().Strategy().Player.League())) StrategyGameService().CatchUp();
}

// An exit that comes before the canvases are loaded leaves the top panel alone.
void UiRatingsState::OnExitForCanvases() {
    if (IsCanvasesLoaded()) Canvas("UiTopPanelCanvas").ExitFromState(*this);
}

void UiRatingsCanvas::Initialize() {
    UiCanvas::Initialize();
    // The single row and reward item of the layout serve as the patterns of the two pools; both
    // pools start out hidden until there is something to show.
    playerPool_ = std::make_unique<UiPool<UiLeagueRatingPlayerProfile>>(*ratingPlayerInfo_, true);
    rewardItemsPool_ = std::make_unique<UiPool<UiIconLabel>>(*rewardItem_, true);
    playerPool_->DisableAll();
    rewardItemsPool_->DisableAll();
    leftArrow_->Clicked.Connect(*this, [this] { TryToChangeRewardLeague(true); });
    rightArrow_->Clicked.Connect(*this, [this] { TryToChangeRewardLeague(false); });
    // This is how the league asked for in UiRatingsState::OnEnter gets onto the screen. An event
    // that comes before the first entry or while another screen is open can be passed over, since
    // EnterToState draws everything anew.
    MessageBroker::Strategy.Receive<PlayerLeagueChangedEvent>().Subscribe(*this, [this](const auto&) {
        if (IsInCurrentState() && !leaguesByScore_.empty()) UpdateUi();
    });
}

void UiRatingsCanvas::EnterToState(UiState&) {
    std::vector<const League*> leagues;
    for (const auto& league : GameData().GetLeagues(false)) leagues.push_back(&league);
    // Leagues with an equal lowest score keep their order from the game data. The keys then run
    // from 0 without gaps, which lets the arrows step by one and look a league up with at().
    std::ranges::stable_sort(leagues, {}, &League::MinScore);
    leaguesByScore_.clear();
    for (std::size_t i = 0; i < leagues.size(); ++i) leaguesByScore_[static_cast<std::int32_t>(i)] = leagues[i];
    UpdateUi();
}

void UiRatingsCanvas::EachSecondUpdate() {
    UiCanvas::EachSecondUpdate();
    UpdateSeasonTimer();
}

void UiRatingsCanvas::UpdateLocalization() {
    UiCanvas::UpdateLocalization();
    // May run before the first entry, when the map is empty and at() below would throw.
    if (!IsInCurrentState() || leaguesByScore_.empty()) return;
    UpdatePlayerUi();
    UpdateRatingLeagueUi(ratingLeagueShown_);
    // Passes the league now selected, so the arrows' choice survives the rewrite.
    UpdateLeagueReward(leaguesByScore_.at(currentSelectedRewardLeague_));
    ShowRows();
    UpdateSeasonTimer();
}

void UiRatingsCanvas::UpdateUi() {
    UpdatePlayerUi();
    UpdatePlayerLeague();
    UpdateSeason();
}

void UiRatingsCanvas::UpdatePlayerUi() {
    playerName_->Text = engine::EscapeMarkup(CoreService().CustomState.GetString(CustomStateKey::ProfileName));
    playerClan_->Text = GameData().LocalizationStrings().NoClanLabel();
    const Text& leagueId = GameWorld().Strategy().Player.League();
    if (IsNullOrEmpty(leagueId)) {
        playerLeague_->Text = "";
    } else if (const auto* league = GameData().FindLeague(*leagueId)) {
        playerLeague_->Text = league->UiName.Value();
    }
}

void UiRatingsCanvas::UpdatePlayerLeague() {
    const Text& leagueId = GameWorld().Strategy().Player.League();
    const League* league = IsNullOrEmpty(leagueId) ? nullptr : GameData().FindLeague(*leagueId);
    // An empty id is a player not yet placed, which is a normal case. An id that the game data
    // does not know is an error and stops the update here.
    if (!IsNullOrEmpty(leagueId) && !league)
        throw NullReferenceException("UpdatePlayerLeague but cant find it for  id " + *leagueId);
    if (league) {
        UpdateUiForLeague(*league);
    } else {
        NoCurrentLeague();
    }
}

void UiRatingsCanvas::NoCurrentLeague() {
    UpdatePlayerLeagueIcon(nullptr);
    UpdateProgress(nullptr);
}

void UiRatingsCanvas::UpdateUiForLeague(const League& league) {
    UpdatePlayerLeagueIcon(&league);
    UpdateProgress(&league);
}

void UiRatingsCanvas::UpdateMaxProgressLabel(const League* league) {
    Log().Debug(league ? "UpdateMaxProgressLabel " + league->Id
                       : std::string("UpdateMaxProgressLabel  league is null"));
    maxProgressLabel_->SetActive(league && Contains(league->Id, "Diamond"));
}

void UiRatingsCanvas::UpdateProgress(const League* league) {
    // Set before the early return, so the label is right even for a league whose bar is hidden.
    UpdateMaxProgressLabel(league);
    // A league without a positive upper score has nothing to measure progress against, so the bar
    // goes away.
    if (!league || league->MaxScore < 1) return playerLeagueProgressContainer_->SetActive(false);

    playerLeagueProgressContainer_->SetActive(true);
    const auto score = GameWorld().Strategy().Player.Score();
    playerLeagueProgressLabel_->Text = Format("{0}/{1}", score, league->MaxScore);
    playerLeagueProgress_->GetBox().SetWidth(GetFillAmountForCards(score, league->MaxScore));
}

void UiRatingsCanvas::UpdatePlayerLeagueIcon(const League* league) {
    ShowPicture(*playerLeagueIcon_, league ? GetLeagueSprite(league->Id) : UiResourcesHelper::TransparentSprite());
}

// The result is a width, not a share: half of the needed score gives 0.5 * 672 = 336.
float UiRatingsCanvas::GetFillAmountForCards(std::int64_t haveScore, std::int64_t needScore) {
    return UiExtensions::FilledShare(haveScore, needScore) * ProgressWidth;
}

// Matches the whole id, case included: "Silver" gives 3 and "Diamond" gives 10. The order of
// LeagueIds must follow that of the badges in the layout.
std::int32_t UiRatingsCanvas::LeagueSpriteIndex(std::string_view leagueId) {
    const auto* found = std::ranges::find(LeagueIds, leagueId);
    return found == std::end(LeagueIds) ? -1 : static_cast<std::int32_t>(found - std::begin(LeagueIds));
}

PictureRef UiRatingsCanvas::GetLeagueSprite(std::string_view leagueId) const {
    const auto index = LeagueSpriteIndex(leagueId);
    // The negative test comes first because -1 cast to size_t would be a huge number. The second
    // test covers a layout with fewer badges than the table has ids.
    if (index < 0 || static_cast<std::size_t>(index) >= leagueSprites_.size()) {
        return UiResourcesHelper::TransparentSprite();
    }
    return leagueSprites_[static_cast<std::size_t>(index)];
}

void UiRatingsCanvas::UpdateSeason() {
    const auto now = CoreService().ConnectionService.ServerTime;
    const auto& leagues = GameWorld().Strategy().Leagues;
    const League* league = nullptr;
    if (const auto* season = leagues.FindGameCurrentSeason(now)) {
        // During a season the player's own league is shown; a player without one sees the season's
        // top league. If neither is found, no rating is requested and the titles and rewards are
        // blank.
        league = leagues.PlayerLeague();
        if (!league && season->TopLeague) league = GameData().FindLeague(season->TopLeague->Id);
        if (league) LoadRating(season->Id, league->Id, false);
    } else {
        // Between seasons the request is for the top league snapshot, which takes no ids, so blank
        // ones are passed.
        league = GameData().FindLeague("Diamond");
        LoadRating({}, {}, true);
    }
    UpdateRatingLeagueUi(league);
    UpdateLeagueReward(league);
}

void UiRatingsCanvas::UpdateRatingLeagueUi(const League* league) {
    // Kept so that UpdateLocalization can write the name again without choosing a league anew.
    ratingLeagueShown_ = league;
    ratingLeague_->Text = league ? league->UiName.Value() : std::string();
}

void UiRatingsCanvas::LoadRating(const std::string& seasonId, const std::string& leagueId, bool loadLastSeason) {
    const auto answer = [this](const api::RatingsResponse* response) { OnRatingsLoaded(response); };
    if (loadLastSeason) return UiHelper<RatingHelper>().GetTopLeagueRatingSnapshot(*this, answer);
    UiHelper<RatingHelper>().RequestRating(seasonId, leagueId, *this, answer);
}

void UiRatingsCanvas::OnRatingsLoaded(const api::RatingsResponse* answer) {
    Log().Info("UiRatings : OnRatingsLoaded");
    if (!answer) {
        Log().Info("UiRatings : the rating answer is empty, nothing to show");
        // One retry at a time: further null answers during the wait do not start a second routine.
        if (!retry_.IsPending()) retry_ = StartRoutine(TryToLoadRatingsAgain());
        return;
    }
    const auto& response = *answer;
    const auto seasonId = OrEmpty(response.SeasonId);
    const auto leagueId = OrEmpty(response.LeagueId);
    // Rows of another league or season must not stand under this one's name.
    if (seasonId != shownSeasonId_ || leagueId != shownLeagueId_) {
        playerPool_->DisableAll();
        playerPool_->ResetEnumerator();
        shownRows_ = nullptr;
    }
    // Stored even when the answer has no rows, so the next answer is compared with this one. An
    // empty list for the same season and league leaves the present rows standing.
    shownSeasonId_ = seasonId;
    shownLeagueId_ = leagueId;
    if (!response.Ratings || response.Ratings->empty()) return;
    shownRows_ = response.Ratings;
    ShowRows();
}

void UiRatingsCanvas::ShowRows() {
    if (!shownRows_) return;
    // Rows are reused from the start of the pool, and those beyond the new list are hidden at the
    // end: after 10 rows, an answer with 7 hides the last 3.
    playerPool_->ResetEnumerator();
    for (const auto& row : *shownRows_) {
        playerPool_->GetNextElement().SetPlayer(row.Rank, OrEmpty(row.Name), row.ClanName, row.Value,
                                                OrEmpty(row.AccountId), GameData(), CoreService());
    }
    playerPool_->DisableAllNext();
}

engine::Task<> UiRatingsCanvas::TryToLoadRatingsAgain() {
    Log().Debug("UiRatings : TryToLoadRatingsAgain");
    co_await engine::WaitSeconds(nextRatingRequestWaitTime_);
    // Raised before the new request, so another null answer already waits longer: 5 seconds first,
    // then 10, then 15.
    nextRatingRequestWaitTime_ = std::clamp(nextRatingRequestWaitTime_ + 5, 0.0f, 300.0f);
    // Let go of this routine first: an answer that comes at once may need the next one.
    retry_ = {};
    UpdateSeason();
}

void UiRatingsCanvas::TryToChangeRewardLeague(bool moveLeft) {
    if (leaguesByScore_.empty()) return;
    const auto last = static_cast<std::int32_t>(leaguesByScore_.size()) - 1;
    // Stops at both ends instead of wrapping round: with 11 leagues, a step right from 10 stays at
    // 10.
    currentSelectedRewardLeague_ = std::clamp(currentSelectedRewardLeague_ + (moveLeft ? -1 : 1), 0, last);
    UpdateLeagueReward(leaguesByScore_.at(currentSelectedRewardLeague_));
}

void UiRatingsCanvas::UpdateLeagueReward(const League* league) {
    // A null league, or one not in the map, falls back to position 0 with a blank title and no
    // rewards. With an empty map the count is 0 and both arrows are hidden.
    currentSelectedRewardLeague_ = 0;
    for (const auto& [position, each] : leaguesByScore_) {
        if (league && *each == *league) {
            currentSelectedRewardLeague_ = position;
            break;
        }
    }
    const auto count = static_cast<std::int32_t>(leaguesByScore_.size());
    leftArrow_->GetNode().SetActive(currentSelectedRewardLeague_ > 0);
    rightArrow_->GetNode().SetActive(currentSelectedRewardLeague_ < count - 1);
    rewardLeague_->Text = league ? league->UiName.Value() : std::string();
    rewardItemsPool_->DisableAll();
    rewardItemsPool_->ResetEnumerator();
    if (league) SetRewards(*league);
}

// Takes items from wherever the pool stands, so the caller has to reset it first.
void UiRatingsCanvas::SetRewards(const League& league) {
    for (const auto& slot : league.CaseRewards) {
        // Skipped before an item is taken from the pool, so no blank row is left in the list.
        if (slot.Type == CaseDropType::Talent && !UiTalentsHelper::IsTalentsAvailable(GameData(), GameWorld()))
            continue;
        auto& label = rewardItemsPool_->GetNextElement();
        label.SetText(QuantityText(slot));
        if (slot.Type == CaseDropType::None || slot.Type == CaseDropType::PlaycardEquipment) {
            // A kind without a picture of its own gets a row without one.
            Log().Warn(Format("No icon for the league reward of type {0}", slot.Type));
            if (label.IconImageComponent)
                ShowPicture(*label.IconImageComponent, UiResourcesHelper::TransparentSprite());
            continue;
        }
        if (label.IconImageComponent)
            AddLoadingCoroutine(ShowWhenLoaded(*label.IconImageComponent, UiContentIcons::LoadIcon(slot.Type)));
    }
}

std::string UiRatingsCanvas::QuantityText(const CaseDropSlot& slot) {
    const auto min = slot.QuantityMin;
    const auto max = slot.QuantityMax;
    // A fixed quantity is shown as it is, even when the slot has a variety. Otherwise both ends go
    // through Estimate: 4 to 10 in 3 lots reads "7 - 13".
    if (min == max) return std::to_string(max);
    if (!slot.Variationality) return Format("{0} - {1}", min, max);
    const auto variety = *slot.Variationality;
    if (variety <= 0) return "0";
    const auto low = Estimate(min, variety);
    const auto high = Estimate(max, variety);
    return low == high ? std::to_string(low) : Format("{0} - {1}", low, high);
}

void UiRatingsCanvas::UpdateSeasonTimer() {
    // Worked out from the server's time at each call instead of being counted down, so a late or
    // missed tick does not add up to an error.
    const auto now = CoreService().ConnectionService.ServerTime;
    const auto* season = GameWorld().Strategy().Leagues.FindGameCurrentSeason(now);
    DateTime target;
    std::string caption;
    if (!season) {
        caption = GameData().LocalizationStrings().LeagueTimeToNextSeason();
        const Season* next = nullptr;
        // Takes the first season in the list that has yet to start, so the order of the list
        // decides which one is counted down to.
        for (const auto& each : GameData().GetSeasons()) {
            if (each.Start() > now && each.Finish() > now) {
                next = &each;
                break;
            }
        }
        if (!next) {
            seasonTimerText_->Text = GameData().LocalizationStrings().LeagueNoNextSeason() + " ";
            seasonTimerTextTitle_->Text = "";
            for (const auto& object : seasonTimerObjects_) object->SetActive(false);
            // Leaves before the time is worked out, as there is no target to count to.
            return;
        }
        target = next->Start();
    } else {
        for (const auto& object : seasonTimerObjects_) object->SetActive(true);
        caption = GameData().LocalizationStrings().LeagueTimeToSeasonEnd();
        target = season->Finish();
    }
    seasonTimerText_->Text = GetSeasonTime(target - now, GameData());
    seasonTimerTextTitle_->Text = caption;
}

std::string UiRatingsCanvas::GetSeasonTime(TimeSpan timeToGo, const scorvex::GameData& gameData) {
    return "<color=yellow>" + UiTimeHelper::GetUltraShortTime(timeToGo, gameData) + "</color>";
}

}  // namespace scorvex
