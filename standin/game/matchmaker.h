#pragma once

#include "shared/server_api/matchmaker_messages.h"
#include "standin/game/battle.h"

namespace scorvex::standin {

/// Pairs players who search at the same time, and finds a bot for one who stays alone, or at once for a battle that
/// the game data forces to be against a bot.
/// Clients repeat their requests, so each may come any number of times.
class Matchmaker {
public:
    static inline const std::string RoomId = "Matchmaker";
    /// How long a lone player waits for another before a bot is found: a player searching on the local server is most
    /// often alone, and two who press within it still meet.
    static constexpr TimeSpan BotDelay = TimeSpan::FromMilliseconds(500);

    Matchmaker(Realm& realm, Players& players, Battles& battles);

    /// The wish for a map or a bot counts only with cheats.
    void Search(const std::string& accountId, const api::FindMatchRequest& request);
    void Accept(const std::string& accountId, const api::AcceptMatchRequest& request);
    void Stop(const std::string& accountId, api::DropReason reason = api::DropReason::UserRequest);
    void SendStatus(const std::string& accountId);
    void Tick();

private:
    /// One player's search.
    struct Ticket {
        std::string AccountId;
        Text MapId;
        const BotSetupTemplate* Bot = nullptr;
        Stopwatch Waiting;    ///< Since the search began, or since the offer.
        std::string MatchId;  ///< Empty until a match is offered; two players then share it.
        std::optional<Lineup> Accepted;
    };

    Ticket* Find(std::string_view accountId);
    api::MatchmakingStatus StatusOf(const std::string& accountId);
    /// A player's coming battle that the game data gives to a bot at once, without a search.
    bool IsForcedBotBattle(const std::string& accountId);
    void MakeOffers();
    void OfferBot(Ticket& ticket);
    void Offer(std::initializer_list<Ticket*> tickets);
    void StartIfAccepted(std::string matchId);
    const BotSetupTemplate& ChooseBot(const Player& player);
    TimeSpan TimeToAccept() const;
    void Publish(const std::string& accountId, const AnyRecord& event) const;

    Realm& realm_;
    Players& players_;
    Battles& battles_;
    GameRandom random_;
    std::vector<Ticket> tickets_;  // the oldest first
};

}  // namespace scorvex::standin
