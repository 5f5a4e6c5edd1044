/*
 * Fills a fixed set of rows with the open social tasks and then the daily quests, and counts down
 * to the next refresh. Entering the state, a quest or promo code event, a language change on the
 * current screen and an elapsed countdown lead to FillQuests, which rewrites the rows from the
 * world's present data, so no list is kept between calls. The strategy service is asked for new
 * quests on entry and again while the countdown is up.
 */
#include "client/screens/quests/daily_quests_canvas.h"

#include <algorithm>

#include "client/core/core_service.h"
#include "client/core/game_services.h"
#include "client/core/platform.h"
#include "client/core/session/connection_service.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/world_events.h"
#include "client/ui/helpers/marker_helper.h"
#include "client/ui/resources/time_formats.h"
#include "client/ui/widgets/daily_quest_element.h"
#include "engine/scene/fields.h"
#include "shared/commands/strategy/checks/checks.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/quests.h"
#include "shared/events/player_events.h"
#include "shared/events/shop_events.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {

SCORVEX_COMPONENT(UiDailyQuestsCanvas, UiCanvas, dailyQuestElements_, questRefreshTimerText_)

void UiDailyQuestsCanvas::Initialize() {
    UiCanvas::Initialize();
    // Rows are refilled on these whatever screen is current, for as long as the canvas lives.
    MessageBroker::Strategy.Receive<DailyQuestBecameAvailableEvent>().Subscribe(*this,
                                                                                [this](const auto&) { FillQuests(); });
    MessageBroker::Strategy.Receive<PromoCodeActivatedEvent>().Subscribe(*this, [this](const auto&) { FillQuests(); });
    MessageBroker::Strategy.Receive<DailyQuestProgressChangedEvent>().Subscribe(*this,
                                                                                [this](const auto&) { FillQuests(); });
    MessageBroker::Strategy.Receive<DailyQuestCompleteEvent>().Subscribe(*this, [this](const auto&) { FillQuests(); });
}

void UiDailyQuestsCanvas::EnterToState(UiState&) {
    TryRefreshDailyQuests();
    FillQuests();
    MarkQuestsSeen();
}

// Marked again on leaving, since quests can arrive or be completed while the screen is open, after
// the marking done on entry.
void UiDailyQuestsCanvas::ExitFromState(UiState&) { MarkQuestsSeen(); }

void UiDailyQuestsCanvas::MarkQuestsSeen() {
    auto& markers = UiHelper<UiMarkerHelper>();
    markers.AvailableQuestChecked();
    markers.CompletedQuestChecked();
}

void UiDailyQuestsCanvas::TryRefreshDailyQuests() { StrategyGameService().TryRefreshDailyQuests(); }

void UiDailyQuestsCanvas::EachSecondUpdate() {
    UiCanvas::EachSecondUpdate();
    // Exactly zero already counts as due.
    if (UpdateTimerText() > TimeSpan()) return;
    // Due: asked again each second until the new quests come.
    TryRefreshDailyQuests();
    FillQuests();
}

// Adds the update period to the last refresh time, in ticks, and subtracts the world's time. With
// a last refresh at 1000 and a period of 500, a time of 1200 leaves 300; at 1600 the result is
// -100, while the label is held at zero.
TimeSpan UiDailyQuestsCanvas::UpdateTimerText() {
    const auto& world = GameWorld();
    const std::int64_t next = world.Strategy().Player.GetPlayer().LastDailyQuestRefreshTime +
                              GameData().DailyQuestSettings().UpdatePeriod.Ticks;
    const TimeSpan left = TimeSpan::FromTicks(next - world.Time.Ticks());
    questRefreshTimerText_->Text = UiTimeHelper::ParseTimeToRefresh(std::max(left, TimeSpan()));
    return left;
}

void UiDailyQuestsCanvas::UpdateLocalization() {
    UiCanvas::UpdateLocalization();
    // Off screen nothing is redrawn, because EnterToState fills the rows anyway.
    if (IsInCurrentState()) FillQuests();
}

void UiDailyQuestsCanvas::FillQuests() {
    UpdateTimerText();
    const std::size_t rows = dailyQuestElements_.size();
    const auto quests = GameWorld().Strategy().DailyQuests.List();

    const bool connected = CoreService().ConnectionService.IsConnected();
    std::size_t k = 0;
    for (const auto& [id, shown] : {std::pair{OpenStore, Platform::IsMobile && connected},
                                    {OpenGroup, connected},
                                    {FacebookPost, Platform::IsMobile && connected}}) {
        // A task left out takes no row, as k moves on only for a row that was filled.
        if (!shown || k >= rows ||
            !strategy::Check::IsAchievementNotComplete(StrategyGameService(), Text(std::string(id))))
            continue;
        dailyQuestElements_[k]->SetAchievement(GameData().GetAchievement(id));
        dailyQuestElements_[k]->GetNode().SetActive(true);
        ++k;
    }
    for (const Entity& quest : quests) {
        if (k >= rows) break;
        dailyQuestElements_[k]->SetQuest(quest);
        dailyQuestElements_[k]->GetNode().SetActive(true);
        ++k;
    }
    // Hides rows that an earlier, longer fill may have left visible. With four rows, no open task
    // and two quests, rows 0 and 1 are filled and 2 and 3 hidden.
    for (; k < rows; ++k) dailyQuestElements_[k]->GetNode().SetActive(false);
}

}  // namespace scorvex
