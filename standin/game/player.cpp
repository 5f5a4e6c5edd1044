/*
 * Runs every change to an account's strategy world through the same steps: a command changes the
 * world in memory, the snapshot is stored, and the updates then go to the sessions that follow the
 * player's room. Clients' commands enter through `Accept`, which screens each one, and the
 * server's own through `Execute` or `ExecuteAndNotify`; all of them end in `Commit`. The
 * checkpoint that `Commit` sets is the state that a failed store or a full resend goes back to.
 * `Players` loads worlds when they are asked for and unloads them in `Tick`, which needs no save
 * because changes are stored as they happen.
 */
#include "standin/game/player.h"

#include "shared/commands/strategy/cheat_commands.h"
#include "shared/commands/strategy/initialize_command.h"
#include "shared/commands/strategy/migration_commands.h"
#include "shared/commands/strategy/season_commands.h"
#include "shared/commands/strategy/training_commands.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/campaign.h"
#include "shared/data/strategy/leagues.h"
#include "shared/data/strategy/playcards.h"
#include "shared/events/events.h"
#include "shared/world/snapshot.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex::standin {
namespace {

/// How often the players who have gone are unloaded.
constexpr auto SweepPeriod = TimeSpan::FromSeconds(1);
/// The most worlds that are kept for players whose sessions have no connection. A world costs tens of kilobytes, and
/// accounts are free.
constexpr std::size_t MostAbsentWorlds = 256;

/// The fighter that skipping the tutorial gives, to be upgraded at once.
constexpr std::string_view TutorialSkipPlaycard = "Ivan";

using api::NotificationMessageType;

// An empty snapshot stands for an account without a stored world. The new world is saved before it
// is returned, so the constructor loads a new account's world and an old one's in the same way.
std::string LoadOrCreateWorld(const Realm& realm, const std::string& accountId) {
    auto snapshot = realm.Storage.World(accountId);
    if (snapshot.empty()) {
        HostedWorld world(realm.Services, HostedWorld::Empty(realm.GameData, GameWorld::TYPE_STRATEGY));
        world.Execute(Share(strategy::InitializeCommand()), TimeSpan::Zero);
        snapshot = world.Snapshot();
        realm.Storage.SaveWorld(accountId, snapshot);
    }
    return snapshot;
}

std::int32_t Counted(const PlayerHelper& player, std::string_view trackerId) {
    return static_cast<std::int32_t>(player.GetPlayer().Trackers.GetValueOrDefault(trackerId));
}

std::int32_t Victories(const PlayerHelper& player) { return Counted(player, "VictoryTracker"); }
std::int32_t Defeats(const PlayerHelper& player) { return Counted(player, "DefeatTracker"); }

// The row that `Commit` stores beside the world while the player has a season. `CloseSeason` later
// looks for the player's place among these rows.
api::ProfileRatingInfo StandingOf(const std::string& accountId, const PlayerHelper& player) {
    return {.AccountId = accountId,
            .Level = player.Level(),
            .Value = player.Score(),
            .Wins = Victories(player),
            .Defeats = Defeats(player),
            .League = player.League(),
            .Season = player.Season()};
}

}  // namespace

// The world is loaded with the member `AccountId`, as the parameter has been moved from by then.
// This relies on `AccountId` being declared before `world_`.
Player::Player(Realm& realm, std::string accountId)
    : AccountId(std::move(accountId)), realm_(realm), world_(realm.Services, LoadOrCreateWorld(realm, AccountId)) {
    // Any difference in version, not only an older one, starts the migration. It goes through
    // `Execute`, so the migrated world is stored before anyone gets to use this player.
    if (world_.World().GameDataVersion() != realm.GameData.Version) Execute(Share(MigrateToNewVersionCommand()));
}

api::ProfileInfo Player::Profile() const {
    const auto& player = Helpers().Player;
    const auto& items = Helpers().Items;
    api::ProfileInfo profile{.Id = AccountId,
                             .Name = realm_.Storage.Name(AccountId),
                             .Level = player.Level(),
                             .LevelProgress = player.LevelProgress(),
                             .Score = player.Score(),
                             .Money = player.Money(),
                             .RealMoney = player.RealMoney(),
                             .Victories = Victories(player),
                             .Defeats = Defeats(player),
                             .Achievements = player.AchievementCompletionDates(),
                             .FollowingProfileIds = HashSet<std::string>(),
                             .FollowerProfileIds = HashSet<std::string>(),
                             .AppliedToClanIds = HashSet<std::string>(),
                             .UnlockedPlaycardTemplateIds = HashSet<std::string>(),
                             .ShowcaseCars = std::vector<CarComponent>(),
                             .ShowcasePlaycards = std::vector<strategy::PlaycardComponent>(),
                             .League = player.League(),
                             .Season = player.Season()};
    // The premium time is counted in ticks from the player's creation, not as a date of its own.
    // Zero or less leaves the expiration date unset.
    if (const auto premiumEnd = player.GetPlayer().PremiumExpirationTime; premiumEnd > 0) {
        profile.PremiumExpirationDate = player.GetPlayer().CreationDate.AddTicks(premiumEnd);
    }
    for (const auto& entity : items.ListPlaycards()) {
        const auto& playcard = items.GetPlaycard(entity);
        profile.UnlockedPlaycardTemplateIds->Add(playcard.TemplateId);
        if (PlaycardsFilter::IsInSquad(entity)) profile.ShowcasePlaycards->push_back(playcard);
    }
    for (const auto& entity : items.ListCars()) {
        if (items.GetCar(entity).IsInSquad) profile.ShowcaseCars->push_back(items.GetCar(entity));
    }
    return profile;
}

// Checks against the world as it is now without running anything, so the answer holds only until
// the next change. A condition that throws an `Exception` counts as a refusal.
bool Player::CanExecute(const Command& command) const {
    try {
        return command.CheckCondition(world_.Services());
    } catch (const Exception&) {
        return false;
    }
}

// If the command throws, `Commit` is never reached, so `alsoStore` does not run either.
void Player::Execute(const Shared<Command>& command, const std::function<void()>& alsoStore) {
    RunOrRepair(command);
    Commit(alsoStore);
}

// The world is repaired before the exception goes on, so the caller can handle the failure and
// keep using this player. Nothing has been stored or published at this point.
ExecutionResult Player::RunOrRepair(const Shared<Command>& command) {
    try {
        return world_.Execute(command, Now());
    } catch (const Exception&) {
        world_.Repair();
        throw;
    }
}

// Commands are taken in order, and the first failure ends the loop. If the third of five is
// refused, the first two are stored and published, the client is sent the whole state, the last
// two are dropped, and the exception goes on to the caller.
void Player::Accept(Session& session, std::span<const api::player_room::GameWorldUpdateRequest> updates) {
    // Kept from before the loop, so that the season is looked at again only when these commands
    // have changed the score.
    const std::int32_t score = Helpers().Player.Score();
    try {
        for (const auto& request : updates) {
            const auto update = Claimed(request);
            // This comes before the world takes the command, so a forbidden one never touches it.
            // The count below comes after, so it holds accepted commands only.
            RequireAllowed(*update.Command);
            world_.Accept(update, Now());
            ++realm_.Traffic.CommandsTaken[std::string(update.Command->GetTable().Name())];
        }
        Commit();
    } catch (const std::exception&) {
        // The commit must come before `SendState`, which rolls the world back to its checkpoint
        // and would otherwise discard the commands accepted so far.
        Commit();
        SendState(session);
        throw;
    }
    // Score that the player's own commands brought, from a reward or a cheat, may reach another league.
    if (Helpers().Player.Score() != score) UpdateSeason();
}

// Changes that are not yet committed are lost here, so callers commit first or have just loaded
// the world.
void Player::SendState(Session& session) {
    // Loading renumbers a world's entities and may reorder its groups, so ours is loaded from what the client loads.
    world_.RollBack();
    // From here on the session also receives the updates that `Commit` publishes, which go only to
    // following seats.
    session.Rooms[RoomId] = Session::Seat::Following;
    // The game time sent is never behind the world's own: with the clock at 98 seconds and the
    // world at 100, the client gets 100.
    session.SendEvent(RoomId,
                      api::player_room::GameWorldStateEvent{.GameWorld = SerializableGameWorld(world_.World()),
                                                            .GameTime = std::max(Now(), world_.World().Time.Span()),
                                                            .IsCheatsEnabled = realm_.Cheats});
}

// A finished season is closed first, so that the league is then chosen for the current one.
// `Helpers()` is called anew at each step because a command may replace the world.
void Player::UpdateSeason() {
    if (Helpers().Leagues.GetPlayerSeasonStatus(Clock::UtcNow()) == PlayerSeasonStatus::Finished) CloseSeason();

    const auto* season = realm_.GameData.FindCurrentSeason();
    const auto* league = season ? Helpers().Leagues.FindLeagueForScore(*season) : nullptr;
    // Stops when no season is running, when no league fits the score, or when the player is
    // already in the right league.
    if (!league || league->Id == Helpers().Player.League()) return;
    const auto change = Share(ChangeSeasonAndLeagueCommand(season->Id));
    // A change that the world does not allow now is skipped without an error; a later call tries
    // again.
    if (!CanExecute(*change)) return;
    // A gang that has never been in a league starts in one: that is no change to announce, unless its entry brings a
    // reward.
    const bool isStart = IsNullOrEmpty(Helpers().Player.League()) && IsNullOrEmpty(Helpers().Player.BestLeagueId());
    // `isStart` has to be read before this runs, because the command changes the league that it
    // looks at. A first entry without a reward is stored silently, while one with a reward, or any
    // later move, is announced.
    ExecuteAndNotify<PlayerLeagueChangedEvent>(
        change, NotificationMessageType::LeagueChanged, [isStart](const PlayerLeagueChangedEvent& changed) {
            return !isStart || (changed.FirstEntryReward && !changed.FirstEntryReward->empty());
        });
}

// A player who never got a league has no place to be ranked by, so the season is canceled instead
// of finished. The ids are copies, since the command changes the world they come from.
void Player::CloseSeason() {
    const auto seasonId = OrEmpty(Helpers().Player.Season());
    const auto leagueId = OrEmpty(Helpers().Player.League());
    if (leagueId.empty()) {
        return ExecuteAndNotify<PlayerSeasonCanceledEvent>(Share(CancelSeasonCommand(seasonId)),
                                                           NotificationMessageType::SeasonCanceled);
    }
    // The whole table is read without a limit, because the place is counted from its top.
    const auto table = realm_.Storage.Standings(seasonId, leagueId, SIZE_MAX);
    const auto row = std::ranges::find(table, AccountId, &api::ProfileRatingInfo::AccountId);
    // Places start at one: the first row gives 1 and the fifth gives 5. An account that is not in
    // a table of ten rows gets 11, one past the last.
    const auto place = static_cast<std::int32_t>(row - table.begin()) + 1;
    ExecuteAndNotify<PlayerSeasonFinishedEvent>(Share(FinishSeasonCommand(seasonId, leagueId, place)),
                                                NotificationMessageType::SeasonFinished);
}

/// The notification carries the command's own event.
template <class Event>
void Player::ExecuteAndNotify(const Shared<Command>& command, NotificationMessageType type,
                              const std::function<bool(const Event&)>& isNews) {
    // The list is a copy that outlives the command's result, so `event` can still be used inside
    // the commit below.
    const auto events = RunOrRepair(command).Context->Events;
    const auto event = std::ranges::find_if(events, [](const AnyRecord& raised) { return raised.Is<Event>(); });
    // Without the event, or when it is no news, the change is still stored and published; only the
    // notification is left out.
    if (event == events.end() || (isNews && !isNews(event->template Get<Event>()))) return Commit();

    api::PlayerNotificationAddedEvent added;
    // The notification is stored in the same transaction as the world. It is published only after
    // that, so a failed store announces nothing.
    Commit([&] { added.message = realm_.Storage.AddNotification(AccountId, type, *event); });
    realm_.Sessions.Publish(AccountId, RoomId, added, Session::Seat::Following);
}

// Game time is the time since the player was created, not the time of day: five minutes after
// creation it is five minutes. This matches the zero at which a new world is initialized.
TimeSpan Player::Now() const { return Clock::UtcNow() - Helpers().Player.GetPlayer().CreationDate; }

// Skipping the tutorial completes its missions and gives the fighter that its last step upgrades, with two cheat
// commands that any client may send for that, and only while the tutorial runs.
bool Player::IsTutorialSkip(const Command& command) const {
    const auto& helpers = Helpers();
    if (helpers.Player.IsTutorialCompleted()) return false;
    if (const auto* complete = dynamic_cast<const CompleteCampaignMissionCheatCommand*>(&command)) {
        const CampaignMission* mission = nullptr;
        return complete->CampaignMissionId &&
               realm_.GameData.TryGetCampaignMission(*complete->CampaignMissionId, mission) &&
               realm_.GameData.TutorialSettings().TutorialCampaignMissions.Contains(*mission);
    }
    if (const auto* gift = dynamic_cast<const AddItemCheatCommand*>(&command)) {
        // Only a gift of exactly one card of this fighter qualifies.
        if (gift->ItemTemplateId != TutorialSkipPlaycard || gift->Count != 1) return false;
        // One card of the fighter at its first level, while it lacks the cards for the upgrade that ends the skip.
        for (const auto& playcard : helpers.Items.ListPlaycards()) {
            const auto& item = helpers.Items.GetItem(playcard);
            if (item.TemplateId != TutorialSkipPlaycard) continue;
            const auto& level = helpers.Items.GetPlaycard(playcard).Level;
            const auto* upgrade = realm_.GameData.FindPlaycardLevelTemplate(level);
            // The first entry of this fighter decides. If the upgrade takes 10 cards, a quantity
            // of 10 still passes and 11 does not, which limits how often the gift can be repeated.
            return level == 1 && upgrade && item.Quantity <= upgrade->PlaycardsForUpgrade;
        }
        // A player without the fighter gets no gift, as the skip only adds to a card that is
        // already there.
        return false;
    }
    return false;
}

// A client may send strategy commands that are not server-side ones; a server-side command is
// refused even with cheats on. Cheats need the realm's setting or a running tutorial skip.
void Player::RequireAllowed(const Command& command) const {
    const auto& type = command.GetTable();
    // A free boost is a cheat by its field and not by its type, so the type check alone would let
    // it through.
    const auto* boost = dynamic_cast<const BoostProcessCommand*>(&command);
    const bool isCheat = type.IsA(strategy::CheatCommand::Table()) || (boost && boost->IsFree);
    const bool isPlayers = type.IsA(StrategyCommand::Table()) && !type.IsA(strategy::ServerSideCommand::Table());
    if (!isPlayers || (isCheat && !realm_.Cheats && !IsTutorialSkip(command)))
        throw RefusalException(fmt::format("A client may not send {}.", type.Name()));
}

// Stores first, then moves the checkpoint, then publishes. Followers therefore never see a change
// that storage does not hold.
void Player::Commit(const std::function<void()>& alsoStore) {
    const auto updates = world_.Updates();
    // Without updates nothing is stored, and `alsoStore` is not called.
    if (updates.empty()) return;
    try {
        auto snapshot = world_.Snapshot();
        // The world, its standing and the caller's addition are stored together or not at all. A
        // player without a season has no standing to store.
        realm_.Storage.Transact([&] {
            realm_.Storage.SaveWorld(AccountId, snapshot);
            const auto& player = Helpers().Player;
            if (!IsNullOrEmpty(player.Season())) realm_.Storage.SaveStanding(StandingOf(AccountId, player));
            if (alsoStore) alsoStore();
        });
        world_.SetCheckpoint(std::move(snapshot));
    } catch (const std::exception&) {
        // Storage has kept nothing, so the world in memory goes back to the last stored state
        // before the caller hears of the failure.
        world_.RollBack();
        throw;
    }
    for (const auto& update : updates) {
        realm_.Sessions.Publish(AccountId, RoomId, Announcement<api::player_room::GameWorldUpdateEvent>(update),
                                Session::Seat::Following);
    }
}

Player& Players::Get(const std::string& accountId) {
    if (const auto found = loaded_.find(accountId); found != loaded_.end()) return found->second.World;
    // Map entries do not move when others are added, so references to players loaded earlier stay
    // valid. If loading throws, no entry is left behind.
    auto& player = loaded_.try_emplace(accountId, realm_, accountId).first->second.World;
    for (const auto& session : realm_.Sessions.Of(accountId)) {
        const auto seat = session->Rooms.find(player.RoomId);
        if (seat != session->Rooms.end() && seat->second == Session::Seat::Following) player.SendState(*session);
    }
    return player;
}

// Players with no session in their room are unloaded at once. Those who have sessions but no live
// connection are only collected, and go when there are too many of them.
void Players::Tick() {
    if (sinceSweep_.Elapsed() < SweepPeriod) return;
    sinceSweep_.Restart();
    std::vector<decltype(loaded_)::iterator> absent;
    for (auto entry = loaded_.begin(); entry != loaded_.end();) {
        const auto& accountId = entry->first;
        const auto& roomId = entry->second.World.RoomId;
        if (!realm_.Sessions.IsInRoom(accountId, roomId)) {
            entry = loaded_.erase(entry);
            continue;
        }
        if (realm_.Sessions.IsLiveIn(accountId, roomId)) {
            // The stopwatch thus measures how long the player has been without a connection, to
            // within one sweep.
            entry->second.SinceLive.Restart();
        } else {
            absent.push_back(entry);
        }
        ++entry;
    }
    // A client back from a cut goes on with the world as it left it, unless a crowd of others has gone meanwhile.
    if (absent.size() <= MostAbsentWorlds) return;
    std::ranges::sort(absent, std::ranges::greater(),
                      [](const auto& entry) { return entry->second.SinceLive.Elapsed(); });
    // The longest absent come first, so with 300 absent the first 44 are unloaded and 256 stay.
    // Erasing one map entry leaves the iterators to the others valid.
    for (auto entry = absent.begin(); entry != absent.end() - MostAbsentWorlds; ++entry) loaded_.erase(*entry);
}

}  // namespace scorvex::standin
