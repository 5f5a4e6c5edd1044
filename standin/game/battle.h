#pragma once

#include "shared/ai/referee.h"
#include "shared/data/values/game_random.h"
#include "shared/server_api/battle_room_messages.h"
#include "standin/game/player.h"

namespace scorvex {
struct BotSetupTemplate;
}

namespace scorvex::standin {

/// The items of a player's world that go into a battle.
struct Lineup {
    std::vector<std::int32_t> PlaycardItemIds;
    std::int32_t CarItemId = 0;
};

/// One side of a battle, as it enters.
struct Contender {
    std::string AccountId;
    std::string Name;
    std::int32_t Score = 0;
    BattleSquad Squad;
    bool IsComputer = false;

    /// A player's lineup must have been checked by the command that starts the battle.
    static Contender Of(const Player& player, const Lineup& lineup);
    static Contender Of(const BotSetupTemplate& bot, const Realm& realm);
    /// A mission draws its enemies only once its battle exists.
    static Contender Of(const CampaignMission& mission, const Realm& realm);
};

/// A campaign mission or a match, with its room: from the set-up, through the turns, to the players' rewards.
class Battle {
public:
    enum class Phase { Loading, Playing, Over, Cancelled };

    /// `mapId` names a campaign mission or a multiplayer map. The contenders become `Team1` and `Team2`.
    Battle(Realm& realm, Players& players, std::string roomId, std::string mapId, std::array<Contender, 2> contenders);
    /// Takes a stored battle up again where it was, by running its commands once more. It fails where the game data
    /// has changed since, or where the commands do not reach the revisions that they reached then.
    Battle(Realm& realm, Players& players, KeptBattle kept);

    const std::string RoomId;

    Phase CurrentPhase() const { return phase_; }
    bool IsRunning() const { return phase_ == Phase::Loading || phase_ == Phase::Playing; }
    bool Includes(std::string_view accountId) const;
    /// It has been called off, or it has ended and each of its players has gone on to another battle or has had its
    /// time to learn how, whether or not its sessions are still in the room.
    bool IsSpent() const;
    /// The account has started another battle, and needs this one no longer once it is over.
    void LetGo(std::string_view accountId);
    /// How long the players have to load it.
    TimeSpan LoadingTime() const;
    /// Whether a player's world still holds it, as one that it has not yet been rewarded for.
    bool IsAwaited() const;

    void SetReady(std::string_view accountId, bool isReady);
    void SendState(Session& session, const api::battle_room::GameWorldStateRequest& request);
    /// A client whose command on the battle as it stands is refused gets the true state, once until it has it.
    void Accept(Session& session, const api::battle_room::GameWorldUpdateRequest& request);
    /// Runs the timers and the computer's turns. A battle that cannot go on is called off.
    void Tick();
    /// Turns its players' sessions out of its room, and tells them so.
    void TurnOut() const;

private:
    struct Side : Contender {
        TeamId Team{};
        bool IsReady = false;
        /// The turns in a row that ran out with nothing done in them.
        std::int32_t SkippedTurns = 0;
        bool HasActed = false;
        bool HasMovedOn = false;
        /// Whether the player has come back into a battle taken up after a restart.
        bool IsBack = true;
        /// Where and under which number the side was last sent the battle for a refused command.
        struct {
            std::string SessionId;
            std::int32_t MessageNumber = 0;
        } Refusal;
    };

    const TacticalHelpers& Tactical() const { return world_.World().Tactical(); }
    bool IsCampaign() const;
    Side& SideOf(TeamId team) { return sides_[team == TeamId::Team1 ? 0 : 1]; }
    Side& SideOf(std::string_view accountId);
    ai::CommandExecutor Executor();
    void SetUp();
    api::OpponentInfo Introduce(const Side& side) const;

    void RequireAllowed(const Command& command, TeamId team) const;
    void AwaitPlayers();
    void PlayTurn();
    void PlayForComputer(TeamId team);
    void SkipTurn(Side& side);
    void OpenTurn(TimeSpan delay);
    /// Gives the side on turn its time, which runs after `delay`.
    void TimeTurn(TimeSpan delay);
    void ExcuseAStall();
    void Settle();
    void Finish(TeamId winner);
    void Reward(const Side& side, const Side& opponent);
    void Cancel();
    void Recall(const Side& side);

    void Resume();
    /// Stores what has changed since it was last stored, before anybody is told of it. A battle that cannot be
    /// stored goes on, and counts as lost after a restart.
    void Keep();
    void Forget();

    void Publish(const AnyRecord& event) const;
    void PublishUpdates();
    void SendHeartbeat();

    Realm& realm_;
    Players& players_;
    std::string mapId_;
    std::array<Side, 2> sides_;
    std::string start_;  // the snapshot of the world before its first command, until it is stored
    HostedWorld world_;
    GameRandom random_;
    api::BattleInitializationEvent initialization_;
    std::optional<api::BattleResolutionEvent> resolution_;
    Phase phase_ = Phase::Loading;
    std::size_t publishedCount_ = 0;
    std::size_t storedCount_ = 0;
    std::array<KeptBattle::Side, 2> storedSides_;
    bool isKept_ = false;
    std::int32_t timedTurn_ = 0;

    /// The battle's game time, by which the rest is measured: from 0 at its start, or on from where it was.
    struct GameClock {
        TimeSpan Elapsed() const { return From + Running.Elapsed(); }
        TimeSpan From;
        Stopwatch Running;
    } clock_;
    TimeSpan turnStart_;
    TimeSpan turnLength_;
    TimeSpan nextHeartbeat_;
    TimeSpan end_;
    /// When `Tick` last ran: none before the first, also in a battle taken up again.
    std::optional<TimeSpan> lastTick_;
};

/// Every battle that has a room.
class Battles {
public:
    Battles(Realm& realm, Players& players) : realm_(realm), players_(players) {}

    /// Takes up again the battles that were running when the server last stopped, once, before it serves.
    void Restore();

    Battle& StartCampaignMission(const std::string& accountId, const std::string& missionId, const Lineup& lineup);
    /// Between two players, or one and a bot. When it fails, nobody has left for the battle.
    Battle& StartMatch(const std::string& mapId, const std::map<std::string, Lineup>& lineups,
                       const BotSetupTemplate* bot);

    Battle* Find(const std::string& roomId);
    Battle* FindRunningFor(std::string_view accountId);
    /// Frees a squad whose battle never came to be, as when the start of a battle fails.
    void RecallStranded(Player& player);
    /// Ends a battle that the player's world holds but that no longer runs, as after a restart: the player left it,
    /// and it counts as lost. False when there is no such battle.
    bool ForfeitStranded(Player& player);
    void Tick();

private:
    Battle& Open(const std::string& roomId, const std::string& mapId, std::array<Contender, 2> contenders);

    Realm& realm_;
    Players& players_;
    std::map<std::string, Battle> battles_;
};

}  // namespace scorvex::standin
