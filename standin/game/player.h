#pragma once

#include <map>
#include <span>

#include "standin/game/hosted_world.h"
#include "standin/game/realm.h"

namespace scorvex::standin {

/// An account's strategy world and the room that shows it. A change is stored first and published after.
class Player {
public:
    /// Loads the world, or makes that of a new account.
    Player(Realm& realm, std::string accountId);

    static std::string RoomIdOf(const std::string& accountId) { return "Player_" + accountId; }

    const std::string AccountId;
    const std::string RoomId = RoomIdOf(AccountId);

    /// Not to be kept across a change, which may replace the world.
    const StrategyHelpers& Helpers() const { return world_.World().Strategy(); }
    const std::string& Revision() const { return world_.World().Revision(); }
    api::ProfileInfo Profile() const;

    /// False also for a command whose parameters make no sense.
    bool CanExecute(const Command& command) const;
    /// Runs a command of the server's own. `alsoStore` is stored with it or not at all, and a failure changes nothing.
    void Execute(const Shared<Command>& command, const std::function<void()>& alsoStore = {});
    /// Takes a client's commands up to the first that is refused, and then corrects that client.
    void Accept(Session& session, std::span<const api::player_room::GameWorldUpdateRequest> updates);
    void SendState(Session& session);

    /// Settles a season that has ended, and puts the player into the league that fits the score.
    void UpdateSeason();

private:
    TimeSpan Now() const;
    void RequireAllowed(const Command& command) const;
    bool IsTutorialSkip(const Command& command) const;
    ExecutionResult RunOrRepair(const Shared<Command>& command);
    void Commit(const std::function<void()>& alsoStore = {});
    void CloseSeason();
    template <class Event>
    void ExecuteAndNotify(const Shared<Command>& command, api::NotificationMessageType type,
                          const std::function<bool(const Event&)>& isNews = {});

    Realm& realm_;
    HostedWorld world_;
};

/// The players whose worlds are in memory.
class Players {
public:
    explicit Players(Realm& realm) : realm_(realm) {}

    /// The reference lasts until the next `Tick`. A world that is loaded again is sent to the sessions that followed
    /// it, since loading may number its entities otherwise than their clients' copies.
    Player& Get(const std::string& accountId);
    /// Unloads, every second or so, those who have left their rooms, and those whose sessions in their rooms have
    /// had no connection for the longest while more than a few hundred are so.
    void Tick();

private:
    struct Loaded {
        Loaded(Realm& realm, const std::string& accountId) : World(realm, accountId) {}

        Player World;
        Stopwatch SinceLive;
    };

    Realm& realm_;
    std::map<std::string, Loaded, std::less<>> loaded_;
    Stopwatch sinceSweep_;
};

}  // namespace scorvex::standin
