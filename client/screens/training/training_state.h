#pragma once

#include <cstdint>
#include <string>

#include "base/shared.h"
#include "client/ui/framework/ui_state.h"
#include "client/ui/popups/popup_data.h"
#include "client/ui/widgets/exchange.h"

namespace scorvex {

class PlaycardData;
class RequirementsBlock;
class UiGangListCanvas;
class UiPopupCanvas;
class UiTrainingCanvas;
struct ProcessComponent;

/// Puts owned playcards into timed trainings that earn the cards that their next level takes. A tap on a slot collects,
/// speeds up or unlocks it; a pick in the list offers a training, a speed-up, the upgrade, or says why not.
class UiTrainingState final : public UiState {
public:
    explicit UiTrainingState(UiStateMachine& machine);

    /// Redraws every slot.
    void Refresh();
    engine::Task<> OnSlotClicked(std::int32_t slotIndex);
    void ShowBoostProcessPopup(const PlaycardData& playcardData);
    void ShowBoostProcessPopup(const Shared<ProcessComponent>& process);
    void BoostProcess(std::int32_t processId);
    void CompleteTraining(std::int32_t processId);
    void BuySlot();

    void OnPlaycardDataChanged(const Shared<PlaycardData>& playcardData);
    engine::Task<> ShowTrainingPopup(Shared<PlaycardData> playcardData);
    /// Buys the lots of the plan, but only when the start can follow, and then starts a paid training.
    void TrainCard(const PlaycardData& data, const ExchangePlan& exchange);
    engine::Task<> WatchAdd(Shared<PlaycardData> playcardData);
    void ShowNotification(const PlaycardData& playcardData, const std::string& descriptionText);
    void ShowPlaycardMaxLevelMessage(const PlaycardData& playcardData);
    void ShowPlaycardInSquadMessage(const PlaycardData& playcardData);
    void ShowSlotsOutMessage(const PlaycardData& playcardData);
    void ShowPlaycardMaxExperienceMessage(const Shared<PlaycardData>& playcardData);

protected:
    void OnEnterForCanvases() override;
    void OnExitForCanvases() override;
    void OnEnter() override;
    void OnLoaded() override;
    void OnEachSecondUpdate() override { Refresh(); }

private:
    /// Every training, finished or not, in the world's order.
    std::vector<Shared<ProcessComponent>> Trainings() const;
    Shared<PlaycardData> PlaycardOf(const ProcessComponent& process) const;
    UiPopupData TitleRow(const PlaycardData& playcardData) const;
    void ClearPlaycard();
    /// Logs the checks of a command that failed.
    void LogRefusal(std::string_view commandName, const RequirementsBlock& condition) const;

    UiPopupCanvas* uiPopupCanvas_ = nullptr;
};

}  // namespace scorvex
