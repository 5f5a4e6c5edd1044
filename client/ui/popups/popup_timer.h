#pragma once

#include <string>

#include "base/time_span.h"
#include "client/ui/framework/canvas_element.h"
#include "engine/ui/label.h"

namespace scorvex {

/// A caption and a countdown on the game's clock, which refreshes itself once a second.
class UiPopupTimer final : public UiCanvasElement, public IEachSecondUpdateReceiver {
public:
    static const RecordType& Table();

    void SetTimer(std::string labelText, TimeSpan timeToCount);
    void SetTimer(std::string labelText, float seconds);
    void SetTimerByGameTime(std::string labelText, TimeSpan endTimeValue);
    void UpdateTime();
    void EachSecondUpdate() override { UpdateTime(); }

private:
    void OnCanvasInitialized() override;
    TimeSpan Now() const;

    engine::Handle<engine::Label> labelTextField_;
    engine::Handle<engine::Label> timeTextField_;
    TimeSpan endTime_;
};

}  // namespace scorvex
