/*
 * Switches attention signs on buttons by asking game rules whether something waits for the player.
 * The base class drives the timing: it refreshes when enabled, on the first frame and on a change
 * of UI state, and passes on a tick each second while enabled. Derived markers decide the answer
 * and hand it to ChangeGlowState. Without a connection they skip the question and leave the sign
 * as it was.
 */
#include "client/ui/widgets/markers.h"

#include "client/core/core_service.h"
#include "client/core/ui_layer.h"
#include "client/net/bus/screen_events.h"
#include "client/ui/helpers/marker_helper.h"
#include "client/ui/helpers/process_helper.h"
#include "client/ui/widgets/ui_extensions.h"
#include "engine/scene/fields.h"

namespace scorvex {
namespace {

// True if one of the chosen kinds has a free lot. A mask of 10 is Gold and Drones, so bucks are
// not asked about; a mask without these kinds gives false.
bool HasFreeLot(UiMarkerHelper& rules, BankItemMask kinds) {
    return (HasFlag(kinds, BankItemMask::Gold) && rules.HaveFreeGoldLot()) ||
           (HasFlag(kinds, BankItemMask::Bucks) && rules.HaveFreeBucksLot()) ||
           (HasFlag(kinds, BankItemMask::Drones) && rules.HaveFreeDroneLot());
}

}  // namespace

SCORVEX_COMPONENT(UiAttentionMarker, UiCanvasElement, glow_, alert_)

void UiAttentionMarker::OnCreated() {
    UiCanvasElement::OnCreated();
    // The template shows the glow; a marker that cannot ask yet, offline say, stays dark rather than lit for nothing.
    ChangeGlowState(false);
}

void UiAttentionMarker::OnEnabled() {
    UiCanvas().SubscribeEachSecondUpdate(*this, [this] { EachSecondUpdate(); });
    Refresh();
}

void UiAttentionMarker::OnFirstFrame() {
    MessageBroker::Ui.Receive<UiStateIsChangedEvent>().Subscribe(*this, [this](const auto&) { Refresh(); });
    Refresh();
}

void UiAttentionMarker::OnDisabled() {
    // The canvas may already be gone here, so it is looked up as a pointer instead of being
    // required.
    if (auto* canvas = FindCanvas()) canvas->UnsubscribeEachSecondUpdate(*this);
}

bool UiAttentionMarker::IsConnected() const {
    return HasCoreService() && CoreService().ConnectionService.IsConnected();
}

void UiAttentionMarker::ChangeGlowState(bool state) {
    UiExtensions::SetActiveFast(glow_, state);
    UiExtensions::SetActiveFast(alert_, state);
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetEnabled(state);
}

SCORVEX_COMPONENT(UiMarker, UiAttentionMarker, marker_, isOn_, maxCounter_)

void UiMarker::Refresh() {
    // Restarting the count here means that a refresh from a screen change also puts off the next
    // timed one.
    ResetCounter();
    UpdateMarker();
}

void UiMarker::EachSecondUpdate() {
    // With a maximum of 5 the counter goes 4, 3, 2, 1, 0, and the fifth tick asks the rule again.
    if (--counter_ <= 0) Refresh();
}

void UiMarker::UpdateMarker() {
    // The tutorial is the UI service's: a marker whose canvas has no core service yet has no tutorial to ask.
    if (HasCoreService() && UiService().Layer.IsTutorial()) return ChangeGlowState(false);
    if (!IsConnected()) return;
    // The condition tests whether there is an answer, not whether it is true. A marker that is
    // switched off answers false and goes dark, while no answer leaves the glow to the derived
    // class.
    if (const auto isWaiting = isOn_ ? IsWaiting() : false) ChangeGlowState(*isWaiting);
}

std::optional<bool> UiMarker::IsWaiting() const {
    using enum UiMarkerEnum;
    auto& rules = UiHelper<UiMarkerHelper>();
    switch (marker_) {
        case CanStartRaid: return rules.CanStartRaid();
        case CanReceiveRewardForRaid: return rules.CanReceiveRewardForRaid();
        case NewQuest:
        case QuestCompleted: return rules.HaveNewQuest() || rules.HaveCompletedQuest();
        case FreeSpin: return rules.CanSpin();
        case PlayCardCanBeUpgraded: return rules.AnyPlayCardCanBeUpgraded();
        // An upgradable card lights this kind too, not just a new one.
        case NewPlayCard: return rules.HaveNewPlaycard() || rules.AnyPlayCardCanBeUpgraded();
        case NewCar: return rules.HaveNewCar();
        case HaveTournamentReward: return rules.HaveTournamentReward();
        case HaveSpecialOffer: return rules.HaveNewSpecialOffer();
        case HaveFinishedAchievement: return rules.HaveAchievementToCollect();
        case HaveSpecialOfferOrFreeItem: return rules.HaveNewSpecialOffer() || HasFreeLot(rules, BankItemMask::ALL);
        case HasAnyFinishedPlaycardTraining:
            return UiHelper<ProcessHelper>().HaveAnyAllProcessOfType(ProcessType::PlaycardTraining);
        case CanFinishRaidProcess:
        case CanFinishPlaycardTraining: return std::nullopt;
    }
    throw ArgumentOutOfRangeException("marker");
}

SCORVEX_COMPONENT(UiBankFreeItemMarker, UiAttentionMarker, itemMask_)

void UiBankFreeItemMarker::UpdateMarker() {
    if (IsConnected()) ChangeGlowState(HasFreeLot(UiHelper<UiMarkerHelper>(), itemMask_));
}

}  // namespace scorvex
