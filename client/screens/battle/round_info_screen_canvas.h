#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/ui/framework/ui_canvas.h"
#include "engine/tasks/task.h"
#include "engine/ui/label.h"

namespace scorvex {

/// A new round: its number and the bonuses that it brings, for two seconds.
class UiBattleRoundInfoScreenCanvas final : public UiCanvas {
public:
    static constexpr float TimeToWaitBeforeHide = 2.0f;

    static const RecordType& Table();

    /// An absent list, or absent entries, show no bonus.
    void SetData(std::int32_t roundNumber, const std::optional<std::vector<std::optional<std::string>>>& bonuses);
    /// Empties the labels and hides the canvas once its time is up; each call waits for itself.
    engine::Task<> WaitAndHide();
    /// Stays hidden when the battle's screen comes in.
    void EnterToState(UiState& uiState) override;
    void ExitFromState(UiState& state) override;

    const std::string& RoundText() const { return roundLabel_->Text; }
    const std::string& BonusesText() const { return bonusesLabel_->Text; }

private:
    engine::Handle<engine::Label> roundLabel_;
    engine::Handle<engine::Label> bonusesLabel_;
    std::string bonusesText_ = [] {
        std::string text;
        text.reserve(100);
        return text;
    }();
};

}  // namespace scorvex
