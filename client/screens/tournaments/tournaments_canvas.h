#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "base/date_time.h"
#include "client/ui/framework/ui_canvas.h"
#include "client/ui/widgets/pool.h"
#include "client/ui/widgets/rating_rows.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "shared/data/accessors/localization_strings_getter.h"

namespace scorvex {

class CoreService;
struct ShopLot;
struct Tournament;
namespace api {
struct TournamentRatingInfo;
}

/// The tournament of the city: whether one runs, the countdown of its phase, the player's rating group, the points
/// towards the guaranteed reward, the tournament shop's countdown and lots, and a prize that waits to be taken.
class UiTournamentsCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    static constexpr float ProgressWidth = 672;
    static constexpr std::size_t LotSlots = 3;

    void Initialize() override;
    void EnterToState(UiState& state) override;
    void EachSecondUpdate() override;
    void UpdateLocalization() override;

    void OnReceiveRewardButtonClicked();
    /// Clamped to 0..1 of the bar; a need of 0 is a full bar, even with nothing yet.
    static float GetFillAmountForCards(std::int32_t haveCards, std::int32_t needCards);
    /// The lots that the screen offers: tournament-shop lots with an item, priced in tournament money, bar the pass.
    std::vector<const ShopLot*> BankLots() const;

private:
    /// The phase, its countdown and the rows or the message of the rating.
    void ShowTournament();
    void UpdateTournamentIcon();
    void SetActivePhase(const Tournament& tournament, DateTime phaseEnd);
    void SetHalting(DateTime phaseEnd);
    using Message = const std::string& (LocalizationStringsGetter::*)() const;
    void ShowRatingMessage(Message message);
    void SetTimerLabelValue(TimeSpan span);
    void UpdateShopTimer();
    void UpdateTimerBlock(const Tournament* tournament);
    void UpdateTournamentProgress();
    void UpdateBankItems();
    void LoadBankItemIcon(engine::Image& image, const ShopLot& lot);

    engine::Handle<engine::Node> noTournamentPanel_;
    engine::Handle<engine::Node> noActiveTournamentsBackGround_;
    engine::Handle<engine::Button> receiveRewardButton_;
    engine::Handle<engine::Node> ratingBlock_;
    engine::Handle<engine::Node> ratingMessageBlock_;
    engine::Handle<engine::Label> noTournamentMessageText_;
    engine::Handle<engine::Label> ratingMessageText_;
    engine::Handle<engine::Label> timerText_;
    engine::Handle<engine::Label> shopTimerText_;
    engine::Handle<UiTournamentRatingPlayerProfile> ratingPlayerInfo_;
    engine::Handle<engine::Button> tournamentGuarentedRewardButton_;
    engine::Handle<engine::Image> tournamentGuarentedRewardIcon_;
    engine::Handle<engine::Label> tournamentPointsProgressLabel_;
    engine::Handle<engine::Graphic> tournamentProgress_;
    std::vector<engine::Handle<engine::Node>> bankItems_;
    std::vector<engine::Handle<engine::Image>> bankItemIcon_;
    std::vector<engine::Handle<engine::Image>> bankItemPriceIcon_;
    std::vector<engine::Handle<engine::Label>> bankItemPriceValue_;
    std::vector<engine::Handle<engine::Button>> bankItemButton_;

    std::unique_ptr<UiPool<UiTournamentRatingPlayerProfile>> playerPool_;
    /// The text of the rating's message, which stays when a phase leaves it, rewritten in a new language.
    Message ratingMessage_ = nullptr;
    /// Ends the listeners of the lot buttons, which each filling replaces.
    std::unique_ptr<engine::Owner> lotListeners_;
};

}  // namespace scorvex
