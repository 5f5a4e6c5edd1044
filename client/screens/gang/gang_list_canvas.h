#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/record.h"
#include "client/ui/framework/ui_canvas.h"
#include "client/ui/widgets/cards/gang_lines.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"

namespace scorvex {

class PlaycardCardElement;
class PlaycardReelWithLineScroll;
class PlayCardReelCellWithLine;
class UiCardElement;
class UiTargetScaleChanger;
class UiTransformRadialMover;
struct CommandExecutedEvent;
struct IEvent;
struct ItemOccupationChangedEvent;

/// The player's gang as titled lines of cards, sorted by gang or level, with filters. A tap on a card publishes it as
/// the `PlaycardData` parameter. The gang, training and squad screens share it and pass it their events.
class UiGangListCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    void Initialize() override;
    /// Cards keep their drawing while their playcard is unchanged, so a new language redraws them, and the titles.
    void UpdateLocalization() override;
    void OnTransitionStarted(const UiStateMoveTransition& transition, CanvasTransitionType type) override;
    void OnTransitionEnded(const UiStateMoveTransition& transition, CanvasTransitionType type) override;
    void ExitFromState(UiState& state) override;

    void WeaponFilterUpdated(WeaponFilter weaponFilter);
    /// Keeps the popup's own map, so that its later changes count at the next reload.
    void TribeFilterUpdated(std::shared_ptr<TribeFilter> filter);
    void UpdateTemplateToSelect(std::string value) { exceptionTemplateId_ = std::move(value); }
    void OnCommandExecutedEvent(const CommandExecutedEvent& cmdEvent);
    void OnOccupationChanged(const ItemOccupationChangedEvent& itemOccupationChangedEvent);
    /// Forgets the selection and reloads.
    void UpdateAll();

    const std::vector<engine::Handle<PlaycardCardElement>>& PlaycardElements() const { return playcardElements_; }
    SortingMode CurrentSortingMode() const { return currentSortingMode_; }
    std::int32_t SortFactor() const { return sortFactor_; }

private:
    engine::Task<> LoadPlaycards();
    void PlaycardSelected(UiCardElement* cardElement);
    void UnSelectPlaycards();
    void CheckPlaycardForExceptionToSelectOnAdd();
    void SetRadialMoverTargets();
    void UpdateSortLabels();
    void UpdateToggleButtons();
    void GangTogglePressed(bool state);
    void LevelTogglePressed(bool state);
    void EventReceived(const AnyOf<IEvent>& eventObject);
    void PreloadPlaycardIcons();
    /// Whether it was new.
    bool Register(PlaycardCardElement& element);
    void WireCell(PlayCardReelCellWithLine& cell);

    engine::Handle<PlaycardReelWithLineScroll> playcardReelScroll_;
    engine::Handle<UiTransformRadialMover> transformRadialMover_;
    engine::Handle<UiTargetScaleChanger> targetScaleChanger_;
    engine::Handle<engine::Toggle> levelToggle_;
    engine::Handle<engine::Toggle> gangToggle_;
    engine::Handle<engine::Label> levelSortLabel_;
    engine::Handle<engine::Label> gangSortLabel_;
    engine::Handle<engine::Button> sortFactorButton_;
    engine::Handle<engine::Graphic> sortIcon_;
    engine::Handle<engine::Graphic> sortInvertedIcon_;
    engine::Handle<engine::Button> weaponFilterButton_;
    engine::Handle<engine::Button> tribeFilterButton_;
    /// Says that the filters leave no fighter.
    engine::Handle<engine::Node> emptyLabel_;

    std::vector<engine::Handle<PlaycardCardElement>> playcardElements_;
    bool canLoadCards_ = false;
    std::int32_t sortFactor_ = 1;
    engine::Handle<PlaycardCardElement> selectedPlaycardCard_;
    std::string selectedPlaycardCardTemplateId_;
    SortingMode currentSortingMode_ = SortingMode::Gang;
    WeaponFilter currentWeaponFilter_ = WeaponFilter::All;
    std::shared_ptr<TribeFilter> tribeFilter_;
    std::string exceptionTemplateId_;
    bool isTrainingState_ = false;
    /// Cells whose refills are followed already.
    std::vector<engine::Handle<PlayCardReelCellWithLine>> wiredCells_;
};

}  // namespace scorvex
