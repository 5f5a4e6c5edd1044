/*
 * Shows the time left until a stored end time. Both SetTimer overloads lead to SetTimerByGameTime,
 * which stores the end and draws at once, without waiting for the next tick.
 */
#include "client/ui/popups/popup_timer.h"

#include <algorithm>

#include "client/ui/resources/time_formats.h"
#include "engine/scene/fields.h"
#include "shared/world/game_world.h"

namespace scorvex {

SCORVEX_COMPONENT(UiPopupTimer, UiCanvasElement, labelTextField_, timeTextField_)

void UiPopupTimer::OnCanvasInitialized() { UiService().SubscribeEachSecondUpdate(*this); }

TimeSpan UiPopupTimer::Now() const { return GameWorld().Time.Span(); }

void UiPopupTimer::SetTimer(std::string labelText, TimeSpan timeToCount) {
    // A duration becomes a fixed end: 30 seconds set at 100 end at 130, so a tick at 110 shows 20.
    SetTimerByGameTime(std::move(labelText), Now() + timeToCount);
}

void UiPopupTimer::SetTimer(std::string labelText, float seconds) {
    SetTimer(std::move(labelText), TimeSpan::FromSeconds(seconds));
}

void UiPopupTimer::SetTimerByGameTime(std::string labelText, TimeSpan endTimeValue) {
    labelTextField_->Text = std::move(labelText);
    endTime_ = endTimeValue;
    UpdateTime();
}

void UiPopupTimer::UpdateTime() {
    // While disabled only the text goes stale; the end time stays, so the next update is right
    // again. Past the end the difference is held at zero, never negative.
    if (IsEnabled()) timeTextField_->Text = UiTimeHelper::ParseTimeToRefresh(std::max(endTime_ - Now(), TimeSpan()));
}

}  // namespace scorvex
