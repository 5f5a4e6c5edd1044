#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "client/core/ui_helper.h"
#include "client/net/bus/screen_events.h"
#include "client/ui/models/playcard_data.h"
#include "engine/core/signal.h"
#include "engine/tasks/task.h"

namespace scorvex {

namespace engine {
class Node;
}

struct League;

/// One thing that a league unlocks; exactly one of the three is set.
struct LeagueUnlockData {
    Shared<scorvex::CarData> CarData;
    Shared<scorvex::PlaycardData> PlaycardData;
    Shared<scorvex::ItemData> ItemData;
};

/// What the helper asks of the component `UiLeagueAnimation`.
class ILeagueAnimation {
public:
    virtual void ChangeLeague(const UiLeagueChangedEvent& event, bool haveUnlockedItems) = 0;

    engine::Signal<> OnAnimationEnded;
    engine::Signal<> OnShowUnlocked;

protected:
    ~ILeagueAnimation() = default;
};

/// Plays the change of league over the city, and closes it a while after its end unless the player has.
class LeagueAnimationHelper final : public engine::Owner {
public:
    static constexpr float AutoCloseTimer = 120;

    explicit LeagueAnimationHelper(UiService& service) : uiService_(service) {}

    void ActivateAnimation(const UiLeagueChangedEvent& event, bool haveUnlockedItems);
    void OnClosePressed() { Close(); }
    /// Counts once for each activation.
    void Close();

    /// Raised by closing.
    engine::Signal<> OnAnimationEnded;

private:
    engine::Task<> LoadAndPlay(UiLeagueChangedEvent event, bool haveUnlockedItems);

    UiService& uiService_;
    engine::Handle<engine::Node> leagueAnimation_;
    engine::Task<> loading_;
    engine::Task<> autoClose_;
    bool closed_ = false;
};

/// Opens the screen for a change of league, and holds back news that comes while the player is busy.
class UiLeagueHelper final : public UiHelper {
public:
    using LeagueEvent = std::variant<UiLeagueChangedEvent, UiSeasonFinishedEvent, UiSeasonCanceledEvent>;

    explicit UiLeagueHelper(scorvex::UiService& uiService);

    void OnEvent(const LeagueEvent& event);
    /// Takes in again what was held back, and tells whether there was any.
    bool CheckEventsOnMainStateOpen();

    /// The one that opened the screen last.
    const UiLeagueChangedEvent& GetLastLeagueChangedEvent() const { return lastEvent_; }
    void LeagueChangedStateLoaded() { leagueAnimationHelper_.ActivateAnimation(lastEvent_, false); }
    void OnClosePressed() { leagueAnimationHelper_.OnClosePressed(); }

    /// Whether the player had reached it before the last battle; false while that league is not recorded.
    bool LeagueAlreadyUnlocked(std::string_view leagueId) const;
    /// Playcards, then cars, then items; empty for any league but the player's best.
    std::vector<LeagueUnlockData> GetUnlockedData(std::string_view leagueUnlockedId) const;

    const League* BestLeagueBeforeBattle = nullptr;

private:
    LeagueAnimationHelper leagueAnimationHelper_;
    std::vector<LeagueEvent> eventsInBattleModes_;
    UiLeagueChangedEvent lastEvent_;
};

}  // namespace scorvex
