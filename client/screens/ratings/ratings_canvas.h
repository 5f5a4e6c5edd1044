#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/shared.h"
#include "client/ui/framework/ui_canvas.h"
#include "client/ui/widgets/labels.h"
#include "client/ui/widgets/pool.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"

namespace scorvex {

class CoreService;
struct CaseDropSlot;
struct League;
namespace api {
struct ProfileRatingInfo;
struct RatingsResponse;
}  // namespace api

/// One row of a league's rating: rank, name over clan, score; the player's own row is marked.
class UiLeagueRatingPlayerProfile final : public engine::Component {
public:
    static const RecordType& Table();

    void SetPlayer(std::int32_t rank, const std::string& playerName, const Text& playerClanName, std::int64_t score,
                   const std::string& id, const GameData& gameData, const CoreService& service);
    const std::string& PlayerId() const { return playerId_; }

private:
    engine::Handle<engine::Label> playerPositionText_;
    engine::Handle<engine::Label> playerNameText_;
    engine::Handle<engine::Label> scoreLabel_;
    engine::Handle<engine::Node> isMyProfile_;
    std::vector<engine::Handle<engine::Graphic>> backGroundUnselected_;
    std::string playerId_;
};

/// The league screen: the player's league and progress, the season's countdown, the rating of one league, and the
/// rewards of every league, stepped through by two arrows.
class UiRatingsCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    /// Positions of the badges in `leagueSprites`.
    static constexpr std::string_view LeagueIds[] = {"Bronze", "Bronze2", "Bronze3", "Silver",   "Silver2", "Silver3",
                                                     "Gold",   "Gold2",   "Gold3",   "Platinum", "Diamond"};
    static constexpr float ProgressWidth = 672;

    void Initialize() override;
    void EnterToState(UiState& state) override;
    void EachSecondUpdate() override;
    /// Rewrites what is shown from the game data, the rows of the last answer included, without asking again.
    void UpdateLocalization() override;

    void UpdateUi();
    void TryToChangeRewardLeague(bool moveLeft);
    void UpdateLeagueReward(const League* league);
    /// The badge and progress as for a player without a league.
    void NoCurrentLeague();
    void UpdateUiForLeague(const League& league);
    /// -1 for an id that is no league of the table.
    static std::int32_t LeagueSpriteIndex(std::string_view leagueId);
    static float GetFillAmountForCards(std::int64_t haveScore, std::int64_t needScore);
    /// The estimate of how many a slot gives, as the reward list shows it.
    static std::string QuantityText(const CaseDropSlot& slot);
    /// The timer's value: one number and its unit, in yellow.
    static std::string GetSeasonTime(TimeSpan timeToGo, const scorvex::GameData& gameData);
    std::int32_t SelectedRewardLeague() const { return currentSelectedRewardLeague_; }

private:
    void UpdatePlayerUi();
    void UpdatePlayerLeague();
    void UpdatePlayerLeagueIcon(const League* league);
    void UpdateProgress(const League* league);
    void UpdateMaxProgressLabel(const League* league);
    void UpdateRatingLeagueUi(const League* league);
    void UpdateSeason();
    void UpdateSeasonTimer();
    void SetRewards(const League& league);
    void LoadRating(const std::string& seasonId, const std::string& leagueId, bool loadLastSeason);
    void OnRatingsLoaded(const api::RatingsResponse* response);
    void ShowRows();
    engine::Task<> TryToLoadRatingsAgain();
    PictureRef GetLeagueSprite(std::string_view leagueId) const;

    engine::Handle<engine::Label> playerName_;
    engine::Handle<engine::Label> playerClan_;
    engine::Handle<engine::Label> playerLeague_;
    engine::Handle<engine::Image> playerLeagueIcon_;
    /// A badge for each id of `LeagueIds`, in that order.
    std::vector<PictureRef> leagueSprites_;
    engine::Handle<engine::Node> playerLeagueProgressContainer_;
    engine::Handle<engine::Label> playerLeagueProgressLabel_;
    engine::Handle<engine::Graphic> playerLeagueProgress_;
    engine::Handle<engine::Node> maxProgressLabel_;
    engine::Handle<engine::Label> ratingLeague_;
    std::vector<engine::Handle<engine::Node>> seasonTimerObjects_;
    engine::Handle<engine::Label> seasonTimerText_;
    engine::Handle<engine::Label> seasonTimerTextTitle_;
    engine::Handle<UiLeagueRatingPlayerProfile> ratingPlayerInfo_;
    engine::Handle<UiIconLabel> rewardItem_;
    engine::Handle<engine::Button> leftArrow_;
    engine::Handle<engine::Button> rightArrow_;
    engine::Handle<engine::Label> rewardLeague_;

    std::unique_ptr<UiPool<UiLeagueRatingPlayerProfile>> playerPool_;
    std::unique_ptr<UiPool<UiIconLabel>> rewardItemsPool_;
    std::map<std::int32_t, const League*> leaguesByScore_;
    std::int32_t currentSelectedRewardLeague_ = 0;
    /// The season and league of the rows shown.
    std::string shownSeasonId_;
    std::string shownLeagueId_;
    SharedList<api::ProfileRatingInfo> shownRows_;
    const League* ratingLeagueShown_ = nullptr;
    /// Grows by 5 seconds with every empty answer, up to 300.
    float nextRatingRequestWaitTime_ = 5;
    engine::Task<> retry_;
};

}  // namespace scorvex
