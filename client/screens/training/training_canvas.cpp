/*
 * Implements markers that glow when a followed process has finished, and training slots that
 * switch between a countdown and a complete caption. The raid and training markers share
 * UpdateMarker and differ in the kind they follow and the kinds they refuse.
 */
#include "client/screens/training/training_canvas.h"

#include "client/core/ui_layer.h"
#include "client/ui/helpers/marker_helper.h"
#include "engine/scene/fields.h"

namespace scorvex {

SCORVEX_COMPONENT(UiProcessMarker, UiMarker)
SCORVEX_COMPONENT(UiRaidMarker, UiProcessMarker)
SCORVEX_COMPONENT(UiTrainingMarker, UiProcessMarker)

void UiProcessMarker::UpdateMarker() {
    // The service check comes first so that UiService is not touched without a core. With no core,
    // an id below 1 still turns the glow off, while a real id leaves it unchanged.
    const bool tutorial = HasCoreService() && UiService().Layer.IsTutorial();
    if (tutorial || currentRaidProcessId_ < 1) return ChangeGlowState(false);
    if (!HasCoreService()) return;
    if (Refuses(marker_)) throw ArgumentOutOfRangeException("marker");
    // Kinds neither refused nor followed keep the base marker's behaviour.
    if (marker_ != FollowingKind()) return UiMarker::UpdateMarker();
    ChangeGlowState(UiHelper<UiMarkerHelper>().ProcessIsFinished(currentRaidProcessId_));
}

bool UiRaidMarker::Refuses(UiMarkerEnum kind) const {
    using enum UiMarkerEnum;
    return kind == HaveSpecialOffer || kind == HaveFinishedAchievement || kind == HasAnyFinishedPlaycardTraining;
}

SCORVEX_COMPONENT(UiTrainingSlot, engine::Component, button_, playcardIcon_, playcardBlock_, freeSlotBlock_,
                  lockedSlotBlock_, timerText_, completeLabel_, occupationLabel_, trainingMarker_)

void UiTrainingSlot::SetTimer(const std::string& timerValue) {
    // Undoes SetComplete, so a slot can be reused for a new process.
    timerText_->Text = timerValue;
    timerText_->GetNode().SetActive(true);
    occupationLabel_->SetActive(true);
    if (auto* block = completeLabel_->Parent()) block->SetActive(false);
}

void UiTrainingSlot::SetComplete() {
    timerText_->GetNode().SetActive(false);
    occupationLabel_->SetActive(false);
    if (auto* block = completeLabel_->Parent()) block->SetActive(true);
}

// Read from the controls' own active switches, with no separate flag, so SetTimer and SetComplete
// must keep them opposite. A caption without a parent never counts as complete.
bool UiTrainingSlot::IsComplete() const {
    const auto* block = completeLabel_->Parent();
    return block && block->IsActiveSelf() && !timerText_->GetNode().IsActiveSelf();
}

SCORVEX_COMPONENT(UiTrainingCanvas, UiCanvas, slots_)

}  // namespace scorvex
