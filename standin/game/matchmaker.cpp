/*
 * Keeps a queue of tickets, one for each searching account, and turns them into matches between
 * two players or a player and a bot. An empty `MatchId` means that a ticket is still searching;
 * `Offer` fills it, and tickets that share one belong to the same match. `Tick` drops those who
 * left or did not answer in time, then makes new offers, so nothing is paired or timed out unless
 * it runs regularly. `Accept` stores a player's lineup, and the battle starts once every ticket of
 * the match has one. Pointers into `tickets_` do not outlast an erase, which decides the order of
 * many steps here.
 */
#include "standin/game/matchmaker.h"

#include "base/guid.h"
#include "base/number_text.h"
#include "base/text.h"
#include "shared/commands/strategy/multiplayer_commands.h"
#include "shared/data/battle/battle_records.h"
#include "shared/data/formulas/profile_selector_info.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/matchmaking.h"
#include "shared/world/strategy/events_tracker.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex::standin {
namespace {

using api::DropReason;
using api::MatchmakingStatus;

constexpr auto ShortestTimeToAccept = TimeSpan::FromSeconds(15);
constexpr std::int32_t MaxForcedBotBattle = 32;
constexpr std::string_view VictoryTracker = "VictoryTracker";
constexpr std::string_view DefeatTracker = "DefeatTracker";

// Takes the first active entity that has a campaign component, and yields nothing when there is
// none.
Text LastMissionOf(const Player& player) {
    for (const auto* entity : player.Helpers().Get<GameWorld>().World.EntityManager.ActiveEntities()) {
        const auto campaign = entity ? entity->GetComponent<CampaignComponent>() : nullptr;
        if (campaign) return campaign->LastCompletedMissionId;
    }
    return std::nullopt;
}

/// The player as the formulas that pick a bot see one.
ProfileSelectorInfo Describe(const Player& player) {
    const auto profile = player.Profile();
    ProfileSelectorInfo info{.Id = profile.Id,
                             .Name = profile.Name,
                             .Level = profile.Level,
                             .LevelProgress = profile.LevelProgress,
                             .Score = profile.Score,
                             .Money = profile.Money,
                             .RealMoney = profile.RealMoney,
                             .Victories = profile.Victories,
                             .Defeats = profile.Defeats,
                             .Achievements = profile.Achievements,
                             .PremiumExpirationDate = profile.PremiumExpirationDate,
                             .UnlockedPlaycardTemplateIds = profile.UnlockedPlaycardTemplateIds,
                             .League = profile.League,
                             .Season = profile.Season,
                             .GangLevel = player.Helpers().Player.GangLevel(),
                             .LastMissionId = LastMissionOf(player)};
    info.ShowcaseCars.Ensure().assign(profile.ShowcaseCars->begin(), profile.ShowcaseCars->end());
    info.ShowcasePlaycards.Ensure().assign(profile.ShowcasePlaycards->begin(), profile.ShowcasePlaycards->end());
    // The squad's level is the sum over the showcase: playcards of levels 3, 4 and 5 give 12.
    for (const auto& playcard : *profile.ShowcasePlaycards) info.SquadLevel += playcard.Level;
    return info;
}

}  // namespace

Matchmaker::Matchmaker(Realm& realm, Players& players, Battles& battles)
    : realm_(realm), players_(players), battles_(battles), random_(Guid::NewGuid().Bytes) {}

void Matchmaker::Search(const std::string& accountId, const api::FindMatchRequest& request) {
    ++realm_.Traffic.MatchSearches;
    // A repeated search only gets the status again, which keeps an account to one ticket. A battle
    // that is still loading ends here too, as `PreGame`.
    if (StatusOf(accountId) != MatchmakingStatus::None) return SendStatus(accountId);

    const auto& gameData = realm_.GameData;
    // A battle already in play has the status `None` and so passes the check above;
    // `FindRunningFor` catches it here.
    const bool isPossible = request.Type == api::MatchType::TwoPlayers && !battles_.FindRunningFor(accountId) &&
                            !gameData.GetMultiplayerMaps().empty();
    if (!isPossible) {
        return Publish(accountId, api::MatchmakerDroppedFromQueueEvent{.Time = Clock::UtcNow(),
                                                                       .DropReason = DropReason::ServerRequest});
    }
    auto& ticket = tickets_.emplace_back(Ticket{.AccountId = accountId});
    if (realm_.Cheats) {
        // A map that does not exist is ignored, and `Offer` then draws one at random.
        if (gameData.HasMultiplayerMap(OrEmpty(request.MissionTemplateId))) ticket.MapId = request.MissionTemplateId;
        ticket.Bot = gameData.FindBotSetupTemplate(OrEmpty(request.BotTemplateId));
    }
    SendStatus(accountId);
}

void Matchmaker::Accept(const std::string& accountId, const api::AcceptMatchRequest& request) {
    auto* ticket = Find(accountId);
    // An answer without an open offer is ignored, for instance one that arrives after the offer
    // has lapsed.
    if (!ticket || ticket->MatchId.empty()) return;
    if (!request.IsAccepted || !request.PlaycardIds) return Stop(accountId, DropReason::NotAcceptedMatch);

    // A squad that cannot fight must cost only its owner the match.
    const StartMultiplayerMatchCommand start(ticket->MapId, ticket->MatchId, request.PlaycardIds, request.CarId);
    if (!players_.Get(accountId).CanExecute(start)) return Stop(accountId, DropReason::NotAcceptedMatch);

    ticket->Accepted = {*request.PlaycardIds, request.CarId};
    StartIfAccepted(ticket->MatchId);
}

void Matchmaker::Stop(const std::string& accountId, DropReason reason) {
    const auto* ticket = Find(accountId);
    if (!ticket) return;
    // Copied before the erase, since the partner is looked up by it once the ticket is gone.
    const auto matchId = ticket->MatchId;
    // The pointer's distance from the start of the vector is the index: the third ticket gives 2.
    tickets_.erase(tickets_.begin() + (ticket - tickets_.data()));
    Publish(accountId, api::MatchmakerDroppedFromQueueEvent{.Time = Clock::UtcNow(), .DropReason = reason});

    for (auto& partner : tickets_) {
        // Without the test for an empty id, stopping a player who is only searching would reset
        // all the others who are searching, as their ids are empty too.
        if (matchId.empty() || partner.MatchId != matchId) continue;
        // The partner keeps the place in the queue but loses the offer, the lineup, and any chosen
        // map or bot.
        partner = {.AccountId = partner.AccountId};
        SendStatus(partner.AccountId);
    }
}

void Matchmaker::SendStatus(const std::string& accountId) {
    const auto status = StatusOf(accountId);
    const auto type = status == MatchmakingStatus::None ? api::MatchType::None : api::MatchType::TwoPlayers;
    Publish(accountId, api::MatchmakerStatusEvent{.Time = Clock::UtcNow(),
                                                  .MatchType = type,
                                                  .Status = status,
                                                  .QueueSize = static_cast<std::int32_t>(tickets_.size())});
}

void Matchmaker::Tick() {
    // Collected first, because `Stop` erases from the vector that this loop walks. If both players
    // of a match have lapsed, stopping the first turns the second back to searching, and the
    // second is still dropped in its turn.
    std::vector<std::string> lapsed;
    for (const auto& ticket : tickets_) {
        // Only a player who has not answered can be late; one who has accepted waits for the
        // partner without being dropped for it.
        const bool isLate = !ticket.MatchId.empty() && !ticket.Accepted && ticket.Waiting.Elapsed() > TimeToAccept();
        if (isLate || !realm_.Sessions.IsInRoom(ticket.AccountId, RoomId)) lapsed.push_back(ticket.AccountId);
    }
    for (const auto& accountId : lapsed) Stop(accountId, DropReason::NotAcceptedMatch);
    // Runs after the drops, so that no offer goes to someone who has left, and a partner set free
    // just now can be paired at once.
    MakeOffers();
}

Matchmaker::Ticket* Matchmaker::Find(std::string_view accountId) {
    const auto found = std::ranges::find(tickets_, accountId, &Ticket::AccountId);
    return found == tickets_.end() ? nullptr : &*found;
}

MatchmakingStatus Matchmaker::StatusOf(const std::string& accountId) {
    // A ticket outranks a battle, so `StartIfAccepted` has to erase the tickets before it sends
    // the status.
    if (const auto* ticket = Find(accountId)) {
        return ticket->MatchId.empty() ? MatchmakingStatus::Searching : MatchmakingStatus::AcceptingMatch;
    }
    const auto* battle = battles_.FindRunningFor(accountId);
    return battle && battle->CurrentPhase() == Battle::Phase::Loading ? MatchmakingStatus::PreGame
                                                                      : MatchmakingStatus::None;
}

// Pairs searching tickets in queue order, with `single` holding the one that has no partner yet:
// of A, B and C, A meets B, and C is left over until another player comes or `BotDelay` has
// passed. Tickets with a bot already set, and those due for a forced bot battle, are never paired
// with a player.
void Matchmaker::MakeOffers() {
    Ticket* single = nullptr;
    std::vector<std::string> forced;
    for (auto& ticket : tickets_) {
        if (!ticket.MatchId.empty()) continue;
        if (ticket.Bot) {
            Offer({&ticket});
        } else if (IsForcedBotBattle(ticket.AccountId)) {
            forced.push_back(ticket.AccountId);
        } else if (single) {
            Offer({std::exchange(single, nullptr), &ticket});
        } else {
            single = &ticket;
        }
    }
    // Dealt with before the forced ones, since `OfferBot` can erase a ticket and `single` would
    // then point to the wrong place.
    if (single && single->Waiting.Elapsed() >= BotDelay && !realm_.GameData.GetBotSetupTemplates().empty()) {
        OfferBot(*single);
    }
    // Found by account, since a bot that cannot be chosen ends the ticket.
    for (const auto& accountId : forced) {
        if (auto* ticket = Find(accountId); ticket && !realm_.GameData.GetBotSetupTemplates().empty())
            OfferBot(*ticket);
    }
}

bool Matchmaker::IsForcedBotBattle(const std::string& accountId) {
    const auto& tracker = players_.Get(accountId).Helpers().Player.EventsTracker();
    // The number of the battle about to be played: after 4 victories and 2 defeats it is 7, so a
    // setting of "3, 7" forces a bot now.
    const std::int64_t battle = tracker.GetCounterValue(VictoryTracker) + tracker.GetCounterValue(DefeatTracker) + 1;
    for (const auto& piece : SplitAny(OrEmpty(realm_.GameData.MatchmakingSettings().ForcedBotBattles), ", ",
                                      SplitOptions::RemoveEmptyEntries)) {
        // As the client reads them: a battle from the first to the 31st, and nothing else.
        const auto number = TryParseNumber<std::int32_t>(piece);
        if (number && *number > 0 && *number < MaxForcedBotBattle && *number == battle) return true;
    }
    return false;
}

void Matchmaker::OfferBot(Ticket& ticket) {
    try {
        // `ChooseBot` needs at least one bot template, which `MakeOffers` checks before each call.
        ticket.Bot = &ChooseBot(players_.Get(ticket.AccountId));
        Offer({&ticket});
    } catch (const std::exception& failure) {
        realm_.Log.Error("No bot can be chosen.", failure);
        Stop(std::string(ticket.AccountId), DropReason::ServerRequest);  // a copy, since the ticket goes
    }
}

// Takes one ticket for a match against a bot, or two for a match between players; the list must
// not be empty.
void Matchmaker::Offer(std::initializer_list<Ticket*> tickets) {
    // Only the first ticket's wish counts. In a pair that is the player who stands earlier in the
    // queue, and a map that the second one asked for is overwritten below.
    const auto& wish = (*tickets.begin())->MapId;
    const api::MatchmakerMatchFoundEvent found{
        .Time = Clock::UtcNow(),
        .MatchId = Guid::NewGuid().ToString("N"),
        .MissionTemplateId = wish ? *wish : random_.Choose(realm_.GameData.GetMultiplayerMaps()).Id,
        .TimeToAccept = TimeToAccept()};
    for (auto* ticket : tickets) {
        ticket->MatchId = *found.MatchId;
        ticket->MapId = found.MissionTemplateId;
        // From here on the clock measures the time to accept, which `Tick` checks, and no longer
        // the time spent searching.
        ticket->Waiting.Restart();
        Publish(ticket->AccountId, found);
        SendStatus(ticket->AccountId);
    }
}

// The id is taken by value because `Accept` passes the field of a ticket that is erased below.
void Matchmaker::StartIfAccepted(std::string matchId) {
    std::map<std::string, Lineup> lineups;
    for (const auto& ticket : tickets_) {
        if (ticket.MatchId != matchId) continue;
        // One missing answer is enough to wait; the call made for the last player to accept gets
        // past this loop.
        if (!ticket.Accepted) return;
        lineups[ticket.AccountId] = *ticket.Accepted;
    }
    // A copy, since its map is still needed for the log after tickets may have gone.
    const auto offer = *std::ranges::find(tickets_, matchId, &Ticket::MatchId);
    try {
        const auto& battle = battles_.StartMatch(*offer.MapId, lineups, offer.Bot);
        // Erased before the statuses go out, so that `StatusOf` looks at the new battle and no
        // longer reports an offer.
        std::erase_if(tickets_, [&](const Ticket& ticket) { return ticket.MatchId == matchId; });
        for (const auto& [accountId, lineup] : lineups) {
            SendStatus(accountId);
            Publish(accountId,
                    api::MatchmakerBattleIsCreatedEvent{
                        .Time = Clock::UtcNow(), .BattleRoomId = battle.RoomId, .TimeToConnect = battle.LoadingTime()});
        }
    } catch (const std::exception& failure) {
        realm_.Log.Error(fmt::format("A match on '{}' cannot be set up.", *offer.MapId), failure);
        // Walks the lineups, which `Stop` leaves alone. Stopping the first player puts the partner
        // back to searching, and the next round drops the partner as well.
        for (const auto& [accountId, lineup] : lineups) Stop(accountId, DropReason::ServerRequest);
    }
}

/// Any of the bots that are meant for such a player or, when none is, the nearest in rating.
const BotSetupTemplate& Matchmaker::ChooseBot(const Player& player) {
    const auto profile = Describe(player);
    const auto distanceOf = [&](const BotSetupTemplate& bot) {
        // Widened to 64 bits so that the difference of two ratings cannot overflow.
        return std::abs(std::int64_t{bot.InitialRating} - profile.Score);
    };

    std::vector<const BotSetupTemplate*> suited;
    const BotSetupTemplate* nearest = nullptr;
    for (const auto& bot : realm_.GameData.GetBotSetupTemplates()) {
        // A bot without a selector is never suited, and can only be picked as the nearest.
        if (bot.ProfileSelector && bot.ProfileSelector.InvokeSafe(profile, false, &realm_.Log)) suited.push_back(&bot);
        // For a score of 1000, a bot rated 900 beats one rated 1200, by 100 to 200. On a tie the
        // earlier bot stays.
        if (!nearest || distanceOf(bot) < distanceOf(*nearest)) nearest = &bot;
    }
    return suited.empty() ? *nearest : *random_.Choose(suited);
}

TimeSpan Matchmaker::TimeToAccept() const {
    // The setting can lengthen the time but not cut it below the minimum: 10 s becomes 15 s, while
    // 20 s stays.
    return std::max(ShortestTimeToAccept, realm_.GameData.MatchmakingSettings().AcceptMatchTimeout);
}

void Matchmaker::Publish(const std::string& accountId, const AnyRecord& event) const {
    realm_.Sessions.Publish(accountId, RoomId, event);
}

}  // namespace scorvex::standin
