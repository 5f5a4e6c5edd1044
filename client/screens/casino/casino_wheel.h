#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/shared.h"
#include "client/ui/framework/ui_canvas.h"
#include "client/ui/resources/resources.h"
#include "client/ui/widgets/ui_data.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "shared/data/strategy/strategy_enums.h"

namespace scorvex {

struct CaseDropSlot;
struct CasinoRouletteRollEvent;
struct ItemTemplate;
class UiBuyButtonComponent;
class UiCasinoWheelArrow;
class UiTab;
class UiTabPanel;

/// The sectors, among the first `count`, whose kind of goods the won item is of.
std::vector<int> SectorsShowing(const std::vector<const CaseDropSlot*>& sectors, const ItemTemplate& won, int count);

/// The casino: a tab for each bet, its wheel with a picture for each sector, and the free, video and paid spins. The
/// arrow turns to a sector of what the spin won, and then the reward screens follow. The screen cannot be left while
/// the arrow turns or a video plays.
class UiCasinoWheel final : public UiCanvas {
public:
    static const RecordType& Table();

    /// The wheel draws no more sectors than this.
    static constexpr int SectorsCount = 24;

    UiCasinoWheel();
    ~UiCasinoWheel() override;

    void Initialize() override;
    void EnterToState(UiState& state) override;
    void ExitFromState(UiState& state) override;
    void EachSecondUpdate() override;

    bool IsPlaying() const { return isPlaying_; }
    const std::string& BetId() const { return betId_; }
    /// The sector that the arrow was last sent to, or none.
    std::optional<int> TargetSector() const { return targetSector_; }

    void OnBuyButtonClick();
    void OnFreeButtonClick();
    void OnAdButtonClick();
    void OnBetClick();
    void OnTabSelected(const UiDataRef& data);
    void OnAnimationComplete();

private:
    void FillBets();
    void SetImagesToSectors();
    void CheckFreeRoll();
    bool TrySpin(RouletteRollType type);
    void SetLocked(bool locked);
    void SetLights(bool spinning);
    void SelectFirstTab();
    void RefreshPrice();
    void OnCasinoRouletteRollEvent(const CasinoRouletteRollEvent& roll);
    std::optional<int> ChooseSector(const CasinoRouletteRollEvent& roll) const;
    bool IsFreeBet() const;
    void HideButtons();
    void ShowVideoAd();
    engine::Task<> WatchVideoAd();
    void OnVideoAdShowCallback(bool watched);
    engine::Task<> WaitForReconnect();
    void ShowRewardPopUp(bool watched);
    const PictureRef& SpriteOf(CaseDropType type) const;

    engine::Handle<engine::Button> freeButton_;
    engine::Handle<engine::Button> adButton_;
    engine::Handle<UiBuyButtonComponent> buyButton_;
    engine::Handle<UiTab> tab_;
    engine::Handle<UiCasinoWheelArrow> arrow_;
    std::vector<engine::Handle<engine::Image>> rewardsImages_;
    engine::Handle<engine::Label> freeTimerLabel_;
    engine::Handle<engine::Label> adTimerLabel_;
    PictureRef carsSprite_;
    PictureRef playcardsSprite_;
    PictureRef weaponsSprite_;
    PictureRef weaponPartsSprite_;
    PictureRef moneySprite_;
    PictureRef goldSprite_;
    PictureRef modificationsSprite_;
    PictureRef playcardEquipmentSprite_;
    PictureRef talentsSprite_;
    PictureRef utilityItemsSprite_;
    engine::OptionalHandle<engine::Animator> lights_;
    engine::Handle<engine::Node> character_;

    std::unique_ptr<UiTabPanel> tabPanel_;
    std::string betId_;
    /// Kept from one visit to the next, so that the player comes back to the same bet.
    std::string lastSelected_;
    std::vector<const CaseDropSlot*> setList_;
    Shared<CasinoRouletteRollEvent> evnt_;
    std::optional<int> targetSector_;
    bool canFreeSpin_ = true;
    bool animationStarted_ = false;
    bool isPlaying_ = false;
    bool canShowReward_ = false;
    bool videoAdStarted_ = false;
    bool videoAdFinished_ = false;
    bool isWaitingForAdsResult_ = false;
    engine::Task<> waitForReconnect_;
};

}  // namespace scorvex
