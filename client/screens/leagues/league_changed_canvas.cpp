/*
 * Runs the new league celebration, from the badge animation to the button that closes it. On entry
 * the name and the list of unlocked things are filled from the helper's last league event, while
 * the close buttons and the list stay hidden. Two messages, animation loaded and time to show the
 * unlocked things, each set a flag, and the closing controls appear once both have come. Leaving
 * the state clears the flags for the next visit.
 */
#include "client/screens/leagues/league_changed_canvas.h"

#include "client/net/bus/message_broker.h"
#include "client/net/bus/screen_events.h"
#include "client/screens/leagues/league_animation.h"
#include "client/screens/leagues/league_changed_state.h"
#include "client/ui/widgets/localization_setter.h"
#include "engine/scene/fields.h"

namespace scorvex {

SCORVEX_COMPONENT(UiLeagueChangedCanvas, UiCanvas, closeButton_, fullScreenCloseButton_, skipButton_,
                  leagueUnlockReelScroll_, particleSystemRenderer_, animator_, leagueName_)

void UiLeagueChangedCanvas::Initialize() {
    UiCanvas::Initialize();
    closeButton_->Clicked.Connect(*this, [this] { OnClosePressed(); });
    fullScreenCloseButton_->Clicked.Connect(*this, [this] { OnClosePressed(); });
    skipButton_->Clicked.Connect(*this, [this] { OnSkipPressed(); });
    // An empty id empties the list and haveItemsToShow_, so the canvas starts with nothing to
    // reveal.
    UpdateScrolls("");
    MessageBroker::Ui.Receive<UiLeagueChangedNeedToShowUnlockedItemEvent>().Subscribe(
        *this, [this](const auto&) { OnUiLeagueChangedEvent(); });
    MessageBroker::Ui.Receive<UiLeagueAnimationLoadedEvent>().Subscribe(*this,
                                                                        [this](const auto&) { OnAnimationLoaded(); });
}

void UiLeagueChangedCanvas::EnterToState(UiState&) {
    UiHelper<UiLeagueHelper>().LeagueChangedStateLoaded();
    TryToChangeCloseButtonMode(false);
    UpdateLeague();
    animator_->SetEnabled(true);
    animator_->Play("Default");
    skipButton_->GetNode().SetActive(true);
    if (particleSystemRenderer_) particleSystemRenderer_->SetActive(true);
}

void UiLeagueChangedCanvas::ExitFromState(UiState&) {
    animator_->Play("Default");
    animator_->SetEnabled(false);
    // Called on exit whatever led to it, so the helper is told of the closing even when no button
    // was pressed.
    UiHelper<UiLeagueHelper>().OnClosePressed();
    leagueUnlockReelScroll_->OnClose();
    leagueUnlockReelScroll_->GetNode().SetActive(false);
    // Without these resets the next visit would take the messages of this one as its own and show
    // its close button too early.
    onUnlockedEventReceived_ = false;
    haveItemsToShow_ = false;
    onAnimationLoaded_ = false;
}

void UiLeagueChangedCanvas::Hide() {
    UiCanvas::Hide();
    // The sparks are optional in a layout, here as on entry.
    if (particleSystemRenderer_) particleSystemRenderer_->SetActive(false);
    animator_->SetEnabled(false);
}

void UiLeagueChangedCanvas::OnClosePressed() { UiHelper<UiLeagueHelper>().OnClosePressed(); }
void UiLeagueChangedCanvas::OnSkipPressed() { UiHelper<UiLeagueHelper>().OnClosePressed(); }

void UiLeagueChangedCanvas::UpdateLeague() {
    const auto& event = UiHelper<UiLeagueHelper>().GetLastLeagueChangedEvent();
    leagueUnlockedId_ = OrEmpty(event.leagueId);
    // Each league has its own line; an id that is no league of the list shows the badge alone.
    const auto index = UiLeagueAnimation::LeagueIndex(leagueUnlockedId_);
    leagueName_->GetNode().SetActive(index >= 0);
    if (index >= 0) {
        // The key takes the list's spelling, not the event's: an id "gold2" has index 7 and gives
        // "LeagueChangedPopUpGold2".
        leagueName_->LocalizationStringId = "LeagueChangedPopUp" + std::string(UiLeagueAnimation::LeagueNameId[index]);
        leagueName_->UpdateText(&GameData());
    }
    if (!leagueUnlockedId_.empty()) UpdateScrolls(leagueUnlockedId_);
}

void UiLeagueChangedCanvas::UpdateScrolls(const std::string& unlockedId) {
    unlockDatas_.clear();
    leagueUnlockedId_ = unlockedId;
    auto& leagues = UiHelper<UiLeagueHelper>();
    // A league that the helper reports as already unlocked brings no items, so the celebration
    // then shows the badge without a list.
    if (!unlockedId.empty() && !leagues.LeagueAlreadyUnlocked(unlockedId))
        unlockDatas_ = leagues.GetUnlockedData(unlockedId);
    auto records = std::make_shared<std::vector<LeagueUnlockRecord>>();
    // Each record is a fresh copy behind its own pointer. Cells compare records by pointer, so
    // they take these as new content even when the values are the same.
    for (const auto& data : unlockDatas_) records->push_back(std::make_shared<const LeagueUnlockData>(data));
    leagueUnlockReelScroll_->UpdateData(std::move(records));
    // Has to follow UpdateData, since the index is checked against the new count; with no records,
    // 0 is out of range and the call does nothing.
    leagueUnlockReelScroll_->UpdateSelection(0);
    haveItemsToShow_ = !unlockDatas_.empty();
}

void UiLeagueChangedCanvas::OnAnimationLoaded() {
    onAnimationLoaded_ = true;
    TryToChangeCloseButtonMode(true);
}

void UiLeagueChangedCanvas::OnUiLeagueChangedEvent() {
    onUnlockedEventReceived_ = true;
    if (haveItemsToShow_) animator_->Play("UiLeagueChangedCanvas_IN");
    skipButton_->GetNode().SetActive(false);
    TryToChangeCloseButtonMode(true);
}

// False hides the closing controls at once. True is only a request: both message handlers make it,
// and the one that comes second gets past the flag check, so the messages may arrive in either
// order.
void UiLeagueChangedCanvas::TryToChangeCloseButtonMode(bool state) {
    if (!state) {
        closeButton_->GetNode().SetActive(false);
        fullScreenCloseButton_->GetNode().SetActive(false);
        leagueUnlockReelScroll_->GetNode().SetActive(false);
        return;
    }
    if (!onAnimationLoaded_ || !onUnlockedEventReceived_) return;
    // Exactly one close button is shown: closeButton_ beside a list with items,
    // fullScreenCloseButton_ when there are none.
    closeButton_->GetNode().SetActive(!unlockDatas_.empty());
    fullScreenCloseButton_->GetNode().SetActive(unlockDatas_.empty());
    leagueUnlockReelScroll_->GetNode().SetActive(!unlockDatas_.empty() && !leagueUnlockedId_.empty());
}

}  // namespace scorvex
