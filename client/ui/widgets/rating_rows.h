/*
 * Components that present ratings: a tournament row, a general rating row and a league entry.
 * Their handles are bound through the component table, and a single public call then writes the
 * data into them. The records are read during that call and not kept; the general row stores just
 * the account id, by which its owner can recognise it.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/label.h"

namespace scorvex {

class CoreService;
struct Tournament;
namespace api {
struct ProfileRatingInfo;
struct TournamentRatingInfo;
}  // namespace api

/// A player's row in a tournament's rating.
class UiTournamentRatingPlayerProfile final : public engine::Component {
public:
    static const RecordType& Table();

    // `playerInfo.Profile` must be set, as it is dereferenced unchecked, and the service must
    // already know the account id.
    void SetPlayer(const api::TournamentRatingInfo& playerInfo, const Tournament& tournament,
                   const CoreService& service);

private:
    // Hides the prize for a rank outside the rewarded range, and throws for one inside it that has
    // no reward.
    void ShowReward(const Tournament& tournament, std::int32_t rank);

    engine::Handle<engine::Label> playerPositionText_;
    engine::Handle<engine::Label> playerNameText_;
    engine::Handle<engine::Image> rankRewardIcon_;
    engine::Handle<engine::Label> rankRewardText_;
    engine::Handle<engine::Graphic> isMyProfile_;
    engine::Handle<engine::Label> tournamentPoints_;
    std::vector<engine::Handle<engine::Graphic>> backGroundUnselected_;
};

/// A player's row in the general rating.
class UiRatingPlayerProfile final : public engine::Component {
public:
    static const RecordType& Table();

    /// Null hides the row.
    void SetProfileInfo(const api::ProfileRatingInfo* profileRatingInfo, bool isMyProfile);
    // Empty until a record has been shown. Hiding the row with null does not clear it.
    const std::string& AccountId() const { return id_; }

private:
    engine::Handle<engine::Label> profileName_;
    engine::Handle<engine::Label> clanName_;
    engine::Handle<engine::Image> clanImage_;
    engine::OptionalHandle<engine::Node> socialAvatarImage_;
    engine::Handle<engine::Label> ratingPosition_;
    engine::Handle<engine::Label> profileLevel_;
    engine::Handle<engine::Label> profileScore_;
    engine::Handle<engine::Label> winLooseLabel_;
    engine::OptionalHandle<engine::Node> ratingPositionChangeIndicator_;
    engine::Handle<engine::Node> myProfileMarker_;
    std::vector<engine::Handle<engine::Graphic>> userBackgrounds_;
    std::string id_;
};

/// A league with its threshold, and the player's way to the next. The player's own league has a spinning icon.
class UiLeagueElement final : public engine::Component {
public:
    static const RecordType& Table();

    // `minScore` is where this league begins and `nextLeagueScore` where the next one does; the
    // bar shows how much of that distance is covered.
    void SetScore(std::int32_t playerScore, std::int32_t minScore, std::int32_t nextLeagueScore, bool isCurrentLeague);
    // `SetScore` itself passes only null here, for a league that is not the current one. The
    // texture of the current league has to come from the caller.
    void UpdateSpinTexture(std::shared_ptr<engine::Texture> texture) { rawIconImage_->Texture = std::move(texture); }

private:
    engine::Handle<engine::Node> flatIcon_;
    engine::Handle<engine::Image> iconImage_;
    engine::Handle<engine::Label> scoreText_;
    engine::Handle<engine::Node> spinningIcon_;
    engine::Handle<engine::Image> rawIconImage_;
    engine::Handle<engine::Label> currentsScoreText_;
    engine::Handle<engine::Graphic> progressBarFill_;
    engine::Handle<engine::Image> renderTextureLeagueIcon_;
};

}  // namespace scorvex
