/*
 * Fills the rows of two rating lists and the entries of a league ladder from server records and
 * game data. A row takes its data in one call, which overwrites the texts of the player shown
 * before. The tournament row passes its rank on to the reward part, which decides by the rank
 * alone whether a prize is shown. The league entry places a score between two thresholds and
 * receives the texture of its spinning icon from outside. Player and clan names go through markup
 * escaping before they reach a label.
 */
#include "client/ui/widgets/rating_rows.h"

#include <fmt/format.h>

#include "base/failures.h"
#include "client/core/core_service.h"
#include "client/ui/resources/icons.h"
#include "client/ui/widgets/ui_extensions.h"
#include "engine/scene/fields.h"
#include "engine/text/markup.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/strategy_records.h"
#include "shared/server_api/profile_messages.h"

namespace scorvex {
namespace {

// The tag is cut off first, while the name is still raw, and the rest is escaped, so that a name
// with markup characters is shown as typed instead of formatting the label. A missing name gives
// an empty text.
std::string ShownName(const Text& name) { return engine::EscapeMarkup(UiExtensions::NameWithoutTag(OrEmpty(name))); }

}  // namespace

SCORVEX_COMPONENT(UiTournamentRatingPlayerProfile, engine::Component, playerPositionText_, playerNameText_,
                  rankRewardIcon_, rankRewardText_, isMyProfile_, tournamentPoints_, backGroundUnselected_)

void UiTournamentRatingPlayerProfile::SetPlayer(const api::TournamentRatingInfo& playerInfo,
                                                const Tournament& tournament, const CoreService& service) {
    // With an empty own id, the comparison below would mark a profile without an id as the
    // player's own.
    RequireNotEmpty(service.AccountId(), "myAccountId");
    const auto& profile = *playerInfo.Profile;
    playerPositionText_->Text = std::to_string(playerInfo.Rank);
    tournamentPoints_->Text = std::to_string(playerInfo.Score);

    // A player without a clan gets the localized label, so the text below keeps its two lines.
    // Only the clan name is escaped, since the label is the game's own text.
    const auto clan = IsNullOrEmpty(profile.ClanName) ? service.GameData().LocalizationStrings().NoClanLabel()
                                                      : engine::EscapeMarkup(*profile.ClanName);
    playerNameText_->Text = ShownName(profile.Name) + "\n" + clan;

    const bool isMine = profile.Id == service.AccountId();
    isMyProfile_->SetEnabled(isMine);
    // These backgrounds are the opposite of the own-row marker, so a row has either the marker or
    // the plain look.
    for (const auto& background : backGroundUnselected_) background->SetEnabled(!isMine);
    ShowReward(tournament, playerInfo.Rank);
}

// If the last rewarded rank is 100, rank 100 shows its prize, while ranks 101 and 0 switch both
// parts off and leave.
void UiTournamentRatingPlayerProfile::ShowReward(const Tournament& tournament, std::int32_t rank) {
    // The rank is the server's; a band that the game data leaves out below the last rewarded rank fails below.
    const bool isRewarded = rank >= 1 && rank <= tournament.LastRewardedRank();
    rankRewardIcon_->SetEnabled(isRewarded);
    rankRewardText_->SetEnabled(isRewarded);
    if (!isRewarded) return;
    const auto* reward = tournament.GetReward(rank);
    // With rewards for ranks 1 to 3 and 5 to 10, rank 4 passes the range check and ends here.
    if (!reward || reward->Items.empty()) {
        throw InvalidOperationException(
            fmt::format("The tournament {} has no reward for the rank {}.", tournament.Id, rank));
    }
    // Only the first item of a reward has room in the row. The check above guarantees that it
    // exists.
    rankRewardText_->Text = std::to_string(reward->Items[0].Quantity);
    rankRewardIcon_->Picture = UiResourcesHelper::LoadFlatIcon(reward->Items[0].Item->Id, false);
}

SCORVEX_COMPONENT(UiRatingPlayerProfile, engine::Component, profileName_, clanName_, clanImage_, socialAvatarImage_,
                  ratingPosition_, profileLevel_, profileScore_, winLooseLabel_, ratingPositionChangeIndicator_,
                  myProfileMarker_, userBackgrounds_)

void UiRatingPlayerProfile::SetProfileInfo(const api::ProfileRatingInfo* profileRatingInfo, bool isMyProfile) {
    // Leaves before anything is written, so a hidden row keeps the id and texts of its last
    // player.
    if (!profileRatingInfo) return GetNode().SetActive(false);
    const auto& info = *profileRatingInfo;
    id_ = OrEmpty(info.AccountId);
    profileName_->Text = ShownName(info.Name);
    clanName_->Text = engine::EscapeMarkup(OrEmpty(info.ClanName));
    profileLevel_->Text = std::to_string(info.Level);
    ratingPosition_->Text = std::to_string(info.Rank);
    profileScore_->Text = std::to_string(info.Value);
    winLooseLabel_->Text = fmt::format("{}/{}", info.Wins, info.Defeats);
    ShowWhenLoaded(*clanImage_, UiClanIconHelper::GetIcon(OrEmpty(info.ClanPicture)));

    // A layout may lack these two parts, so they go through the helper instead of being
    // dereferenced here.
    UiExtensions::Disable(socialAvatarImage_);
    UiExtensions::Disable(ratingPositionChangeIndicator_);
    myProfileMarker_->SetActive(isMyProfile);
    for (const auto& background : userBackgrounds_) background->SetEnabled(!isMyProfile);
}

SCORVEX_COMPONENT(UiLeagueElement, engine::Component, flatIcon_, iconImage_, scoreText_, spinningIcon_, rawIconImage_,
                  currentsScoreText_, progressBarFill_, renderTextureLeagueIcon_)

void UiLeagueElement::SetScore(std::int32_t playerScore, std::int32_t minScore, std::int32_t nextLeagueScore,
                               bool isCurrentLeague) {
    // The score is widened to 64 bits before the subtraction, because two distant 32-bit scores
    // could overflow. For a league from 1000 to 1500, a score of 1200 fills 200 / 500 = 0.4 of the
    // bar; 900 gives -0.2, which is clamped to 0, and 1700 gives 1.4, clamped to 1.
    const auto above = [minScore](std::int64_t score) { return static_cast<float>(score - minScore); };
    scoreText_->Text = std::to_string(minScore);
    // A league whose next threshold is its own shows a full bar, rather than dividing by zero.
    progressBarFill_->FillAmount =
        nextLeagueScore == minScore ? 1 : Clamp01(above(playerScore) / above(nextLeagueScore));
    currentsScoreText_->Text = std::to_string(playerScore);
    currentsScoreText_->SetEnabled(false);

    spinningIcon_->SetActive(isCurrentLeague);
    flatIcon_->SetActive(!isCurrentLeague);
    if (isCurrentLeague) {
        // Takes the picture that the icon has at this moment, so the icon must be set before this
        // call.
        renderTextureLeagueIcon_->Picture = iconImage_->Picture;
    } else {
        // A league that is no longer the current one lets go of its spinning texture.
        UpdateSpinTexture(nullptr);
    }
}

}  // namespace scorvex
