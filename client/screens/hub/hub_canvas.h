#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/time_span.h"
#include "client/screens/hub/city_widgets.h"
#include "client/ui/framework/ui_canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"

namespace scorvex {

struct PlaycardSkinSet;
struct SpecialOffer;

/// A league's picture, by the league's id.
class LeaguePicture final : public engine::Component,
                            public SerializedKeyValuePair<std::string, engine::AssetRef<engine::Picture>> {
public:
    static const RecordType& Table();
};

/// The hub: the player's gang, the way to every feature of the city, the next district to win and the running offers.
/// It shows them; the hub's state decides what each button does.
class UiMainCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    /// Full width of the next-location bar, in design units.
    static constexpr float ProgressWidth = 405;

    void Initialize() override;
    void EnterToState(UiState& state) override;
    void EachSecondUpdate() override;

    void OpenLeftPanel();
    void CloseLeftPanel();

    void UpdateLockStatuses();
    void UpdateProfile();
    void UpdateNextLocation();
    void UpdateSpecialOffer();
    /// The next of the running offers, round and round; null when none runs.
    const SpecialOffer* GetNextActiveSpecialOffer();
    void UpdateTimer();
    /// Until the shown offer ends; zero or less when it has ended.
    TimeSpan GetSpecialOfferTimeLeft() const;

    // What the player presses.
    engine::Button& BankButton() const { return *bankButton_; }
    engine::Button& ArmoryButton() const { return *armoryButton_; }
    engine::Button& CasinoButton() const { return *casinoButton_; }
    engine::Button& SocialButton() const { return *socialButton_; }
    engine::Button& PromoButton() const { return *promoButton_; }
    engine::Button& SettingsButton() const { return *settingsButton_; }
    engine::Button& LeaguesButton() const { return *leaguesButton_; }
    engine::Button& TournamentsButton() const { return *tournamentsButton_; }
    engine::Button& ClanButton() const { return *clanButton_; }
    engine::Button& QuestsButton() const { return *questsButton_; }
    engine::Button& GlobalMapButton() const { return *globalMapButton_; }
    engine::Button& OpenLeftPanelButton() const { return *openLeftPanelButton_; }
    engine::Button& AchievementsButton() const { return *openAchievementsButton_; }
    engine::Button& TrainingButton() const { return *trainingButton_; }

    const SpecialOffer* CurrentSpecialOffer() const { return currentSpecialOffer_; }
    const std::string& SpecialOfferTimerText() const { return specialOfferTimer_->Text; }

private:
    void UpdatePromoImage(engine::AssetRef<engine::Picture> picture);
    void HideSpecialOffer();
    void SetProgressWidth(float width);
    void ShowTribeIcon(const PlaycardSkinSet& tribe, bool big);
    engine::Task<> ShowNextOfferEveryTenSeconds();
    engine::Task<> DownloadPromoImage(std::string url, const SpecialOffer* offer);

    engine::Handle<engine::Label> profileNameLabel_;
    engine::Handle<engine::Label> gangRatingLabel_;
    engine::Handle<engine::Button> profileButton_;
    engine::Handle<engine::Image> nextLocationIcon_;
    engine::Handle<engine::Graphic> nextLocationBackGround_;
    engine::Handle<engine::Graphic> nextLocationProgress_;
    engine::Handle<engine::Button> bankButton_;
    engine::Handle<engine::Button> armoryButton_;
    engine::Handle<engine::Button> casinoButton_;
    engine::Handle<engine::Button> socialButton_;
    engine::Handle<engine::Button> promoButton_;
    engine::Handle<engine::Button> settingsButton_;
    engine::Handle<engine::Button> leaguesButton_;
    engine::Handle<engine::Button> tournamentsButton_;
    engine::Handle<engine::Button> clanButton_;
    engine::Handle<engine::Button> questsButton_;
    engine::Handle<engine::Button> globalMapButton_;
    engine::Handle<engine::Button> openLeftPanelButton_;
    engine::Handle<engine::Button> openAchievementsButton_;
    engine::Handle<engine::Button> trainingButton_;
    engine::Handle<engine::Image> promoImage_;
    engine::Handle<engine::Label> specialOfferTimer_;
    engine::Handle<engine::Animator> leftPanelAnimator_;
    std::vector<engine::Handle<LeaguePicture>> pairs_;
    engine::Handle<engine::Node> tournamentLock_;
    engine::Handle<engine::Node> clansLock_;
    engine::Handle<engine::Node> leagueLock_;
    engine::Handle<engine::Graphic> tournamentIcon_;
    engine::Handle<engine::Graphic> clansIcon_;
    engine::Handle<engine::Graphic> leagueIcon_;

    const SpecialOffer* currentSpecialOffer_ = nullptr;
    /// Position to offer id; the keys are always 0 to count - 1.
    std::vector<std::string> specialOfferOrder_;
    int lastUserSpecialIndex_ = -1;
    engine::Task<> timer_;
    /// Changes with every offer shown, so that a late picture of an earlier offer is dropped.
    int promoRequest_ = 0;
};

}  // namespace scorvex
