#pragma once

#include <vector>

#include "base/time_span.h"
#include "client/ui/framework/ui_canvas.h"
#include "engine/ui/label.h"

namespace scorvex {

class UiDailyQuestElement;

/// The daily quests: the open social tasks first, then the player's quests, one a row, and the time until the next
/// quests. When that time is up it asks for them each second until they come.
class UiDailyQuestsCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    /// The social tasks, in the order in which they take the first rows.
    static constexpr std::string_view OpenStore = "OpenStore";
    static constexpr std::string_view OpenGroup = "OpenGroup";
    static constexpr std::string_view FacebookPost = "FacebookPost";

    void Initialize() override;
    void EnterToState(UiState& state) override;
    void ExitFromState(UiState& state) override;
    void EachSecondUpdate() override;
    void UpdateLocalization() override;

    void UpdateQuests() { FillQuests(); }
    /// Writes the countdown; the time left may be negative.
    TimeSpan UpdateTimerText();
    void FillQuests();

    const std::vector<engine::Handle<UiDailyQuestElement>>& Rows() const { return dailyQuestElements_; }

private:
    void TryRefreshDailyQuests();
    void MarkQuestsSeen();

    std::vector<engine::Handle<UiDailyQuestElement>> dailyQuestElements_;
    engine::Handle<engine::Label> questRefreshTimerText_;
};

}  // namespace scorvex
