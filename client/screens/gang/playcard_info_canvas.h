#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/dictionary.h"
#include "base/reactive.h"
#include "base/shared.h"
#include "client/ui/framework/screen_modes.h"
#include "client/ui/framework/ui_canvas.h"
#include "client/ui/models/view_records.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"

namespace scorvex {

class PlaycardData;
class UiButtonComponent;
struct OccupationComponent;
struct CampaignChapter;
struct PlaycardSkinSet;

/// The playcard picked in the gang list: its name, level, parameters or ability, picture and gangs, where a missing
/// one is won, and the buttons that open its management or put it into the squad slot being filled.
class UiGangPlaycardInfoCanvas final : public UiCanvas {
public:
    enum class Mode : std::int32_t { Parameters, Ability };

    static const RecordType& Table();

    void Initialize() override;
    void UpdateLocalization() override;
    void EnterToState(UiState& state) override;

    /// Shows the playcard and the mode of the state parameters; the same ones again change nothing.
    void SetData();
    void UpdateToggles(Mode mode);
    void PlaycardSelectPressed();
    void PlaycardUpgradePressed();
    engine::Task<> ShowTribeInfo();
    engine::Task<> ShowSecondTribeInfo();
    /// The bonus lines of a gang, their values in green, or its description when it lists none.
    std::string GetTribeDescription(const PlaycardSkinSet& playcardSkinSet) const;
    void CalculatePlaycardRewards();
    static const CampaignChapter* GetNextChapter(const CampaignChapter* campaignChapter,
                                                 const std::vector<const CampaignChapter*>& campaignChapters);

    const Shared<PlaycardData>& ShownPlaycard() const { return playcardData_; }
    Mode CurrentMode() const { return currentMode_; }
    const Dictionary<std::string, std::string>& MissionByPlaycard() const { return missionByPlaycard_; }
    const Dictionary<std::string, std::int32_t>& ChapterByPlaycard() const { return chapterByPlaycard_; }

    ReactiveCommand<Shared<PlaycardData>> UpgradeCommand;
    ReactiveCommand<Shared<PlaycardData>> SelectCommand;

private:
    std::string BusyReason(const OccupationComponent& occupation) const;

    engine::Handle<engine::Label> nameLabel_;
    engine::Handle<engine::Label> levelLabel_;
    engine::Handle<UiButtonComponent> upgradeButton_;
    engine::Handle<UiButtonComponent> selectButton_;
    engine::Handle<engine::Toggle> parametersToggle_;
    engine::Handle<engine::Toggle> abilityToggle_;
    engine::Handle<engine::Image> playcardImage_;
    engine::Handle<engine::Image> tribeIcon_;
    engine::Handle<engine::Image> secondTribeIcon_;
    engine::Handle<engine::Label> hitPointsLabel_;
    engine::Handle<engine::Label> attackLabel_;
    engine::Handle<engine::Label> moveDistanceLabel_;
    engine::Handle<engine::Label> attackDistanceLabel_;
    engine::Handle<engine::Label> critLabel_;
    engine::Handle<engine::Label> dodgeLabel_;
    engine::Handle<engine::Label> abilityNameLabel_;
    engine::Handle<engine::Label> abilityDescriptionLabel_;
    engine::Handle<engine::Image> abilityIcon_;
    engine::Handle<engine::Node> parametersContainer_;
    engine::Handle<engine::Node> abilityContainer_;
    std::vector<engine::Handle<engine::Node>> activeElements_;
    engine::Handle<engine::Label> abilitySortLabel_;
    engine::Handle<engine::Label> parametersSortLabel_;
    engine::Handle<engine::Button> tribeInfoButton_;
    engine::Handle<engine::Button> secondTribeInfoButton_;
    engine::Handle<engine::Node> secondTribeLock_;
    engine::Handle<engine::Label> lockedLabel_;
    /// Why a busy fighter is not offered for the squad.
    engine::Handle<engine::Label> busyLabel_;

    Mode currentMode_ = Mode::Parameters;
    Shared<PlaycardData> playcardData_;
    GangScreenMode gangScreenMode_ = GangScreenMode::Gang;
    ChangeStamp shownStamp_ = 0;
    Dictionary<std::string, std::string> missionByPlaycard_;
    Dictionary<std::string, std::int32_t> chapterByPlaycard_;
};

}  // namespace scorvex
