#include "standin/game/battle.h"

#include "base/guid.h"
#include "base/wire.h"
#include "shared/ai/roles/team_ai.h"
#include "shared/commands/strategy/bot_commands.h"
#include "shared/commands/strategy/campaign_commands.h"
#include "shared/commands/strategy/initialize_command.h"
#include "shared/commands/strategy/multiplayer_commands.h"
#include "shared/commands/tactical/ability_commands.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/battle/battle_records.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/strategy_records.h"
#include "shared/server_api/message_registry.h"
#include "shared/world/snapshot.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "shared/world/tactical/tactical_helpers.h"
#include "standin/game/tournaments.h"

namespace scorvex::standin {
namespace {

constexpr auto ShortestLoadingTime = TimeSpan::FromMinutes(2);
/// A client spawns the battle once it has started, then keeps its loading screen up for 7 s more: the first turn's
/// time runs from the end of all that.
constexpr auto IntroTime = TimeSpan::FromSeconds(7 + 8);
/// The computer plays its turn at once, but a client takes up to about this long to show each command of it, and each
/// of the two changes of turn, to the computer and back (one of them with the new round's banner): the turn after it
/// runs from the end of that show. A player who acts sooner starts the clock then.
constexpr auto ShowingTime = TimeSpan::FromSeconds(6);
constexpr auto TurnChangeShowingTime = TimeSpan::FromSeconds(4);
/// A client ends its own turn on time. Only after this much more do we do it.
constexpr auto TurnGrace = TimeSpan::FromSeconds(3);
constexpr auto HeartbeatPeriod = TimeSpan::FromSeconds(1);
/// Steps of the server are a few milliseconds apart: a longer gap is a time in which it did not serve at all, as when
/// its process is held or the machine starves it.
constexpr auto StallAfter = TimeSpan::FromSeconds(2);
constexpr auto Afterglow = TimeSpan::FromMinutes(5);

constexpr const char* ComputerAccountId = "000000000000000000000000";

/// The id of the entity that a move or an ability is for.
template <class... Commands>
std::optional<std::int32_t> ActorOf(const Command& command) {
    std::optional<std::int32_t> id;
    const auto read = [&](const auto* match) {
        if (match) id = match->StuffOrPlaycardId;
    };
    (read(dynamic_cast<const Commands*>(&command)), ...);
    return id;
}

}  // namespace

Contender Contender::Of(const Player& player, const Lineup& lineup) {
    const auto profile = player.Profile();
    return {.AccountId = player.AccountId,
            .Name = OrEmpty(profile.Name),
            .Score = profile.Score,
            .Squad = BattleSquad::Of(player.Helpers(), lineup.PlaycardItemIds, lineup.CarItemId)};
}

/// A bot's world is made for each match and not kept, so it never runs out of anything.
Contender Contender::Of(const BotSetupTemplate& bot, const Realm& realm) {
    HostedWorld world(realm.Services, HostedWorld::Empty(realm.GameData, GameWorld::TYPE_STRATEGY));
    world.Execute(Share(strategy::InitializeCommand()), TimeSpan::Zero);
    world.Execute(Share(InitializeBotCommand(bot.Id)), TimeSpan::Zero);

    const auto& helpers = world.World().Strategy();
    const auto itemIdOf = [&](const EntityList& items) { return helpers.Items.GetItem(items.First()).Id; };
    std::vector<std::int32_t> playcardItemIds;
    for (const auto& enemy : bot.Enemies)
        playcardItemIds.push_back(itemIdOf(helpers.Items.ListPlaycards(enemy.Playcard->Id)));
    return {.AccountId = ComputerAccountId,
            .Name = OrEmpty(bot.PlayerName),
            .Score = helpers.Player.Score(),
            .Squad = BattleSquad::Of(helpers, playcardItemIds, itemIdOf(helpers.Items.ListCars(bot.Car->Id))),
            .IsComputer = true};
}

Contender Contender::Of(const CampaignMission& mission, const Realm& realm) {
    const bool hasName = realm.GameData.HasLocalizationString("DefaultGangName");
    return {.AccountId = ComputerAccountId,
            .Name = hasName ? realm.GameData.LocalizationStrings().DefaultGangName() : mission.Id,
            .Squad = {.CarTemplateId = mission.EnemyCar ? Text(mission.EnemyCar->Id) : std::nullopt},
            .IsComputer = true};
}

Battle::Battle(Realm& realm, Players& players, std::string roomId, std::string mapId,
               std::array<Contender, 2> contenders)
    : RoomId(std::move(roomId)),
      realm_(realm),
      players_(players),
      mapId_(std::move(mapId)),
      sides_{Side{std::move(contenders[0]), TeamId::Team1}, Side{std::move(contenders[1]), TeamId::Team2}},
      start_(HostedWorld::Empty(realm.GameData, GameWorld::TYPE_TACTICAL)),
      world_(realm.Services, start_),
      random_(Guid::NewGuid().Bytes) {
    SetUp();
    publishedCount_ = world_.Updates().size();
    initialization_ = {.MissionTemplateId = mapId_,
                       .Opponents = std::vector{Introduce(sides_[0]), Introduce(sides_[1])}};
    try {
        realm_.Storage.AddBattle(RoomId, ByteView(start_), ByteView(ToMessagePack(initialization_)));
        isKept_ = true;
    } catch (const std::exception& failure) {
        realm_.Log.Error(fmt::format("The battle on '{}' cannot be stored.", mapId_), failure);
    }
    start_.clear();
    Keep();
}

// The commands run as they ran, at their times, and the rules are deterministic: the world comes to the revision
// that each reached then, or the battle is not what it was.
Battle::Battle(Realm& realm, Players& players, KeptBattle kept)
    : RoomId(std::move(kept.RoomId)),
      realm_(realm),
      players_(players),
      world_(realm.Services, std::move(kept.Start)),
      random_(Guid::NewGuid().Bytes),
      initialization_(FromMessagePack<api::BattleInitializationEvent>(kept.Setup, &api::MessageTypes())) {
    if (world_.World().GameDataVersion() != realm_.GameData.Version)
        throw InvalidDataException("The game data has changed since the battle was stored.");
    mapId_ = OrEmpty(initialization_.MissionTemplateId);
    const auto& opponents = *initialization_.Opponents;
    if (opponents.size() != sides_.size()) throw InvalidDataException("The battle's set-up does not name two sides.");
    for (std::size_t i = 0; i < sides_.size(); ++i) {
        auto& side = sides_[i];
        const auto& opponent = opponents[i];
        side.AccountId = OrEmpty(opponent.AccountId);
        side.Name = OrEmpty(opponent.Name);
        side.Score = opponent.Score;
        side.Squad.CarTemplateId = opponent.CarTemplateId;
        side.IsComputer = side.AccountId == ComputerAccountId;
        side.Team = i == 0 ? TeamId::Team1 : TeamId::Team2;
        side.SkippedTurns = kept.Sides[i].SkippedTurns;
        side.HasActed = kept.Sides[i].HasActed;
    }
    for (const auto& bytes : kept.Updates) {
        const auto update = FromMessagePack<api::battle_room::GameWorldUpdateEvent>(bytes, &api::MessageTypes());
        if (!update.Command || update.FromRevision != world_.World().Revision())
            throw InvalidDataException("A stored update does not follow the one before it.");
        const auto result = world_.Execute(update.Command, update.Timestamp);
        if (result.ToRevision() != update.ToRevision)
            throw InvalidDataException("A stored command does not reach the revision that it reached.");
    }
    publishedCount_ = storedCount_ = world_.Updates().size();
    storedSides_ = kept.Sides;
    isKept_ = true;
    clock_.From = world_.World().Time.Span();
    Resume();
}

bool Battle::IsCampaign() const { return realm_.GameData.HasCampaignMission(mapId_); }

bool Battle::Includes(std::string_view accountId) const {
    return std::ranges::count(sides_, accountId, &Side::AccountId) > 0;
}

// A session need never leave a room, so a battle that waited for its sessions to leave could be kept for good, and a
// player could pile them up by starting and giving up one mission after another.
bool Battle::IsSpent() const {
    const auto isDone = [](const Side& side) { return side.IsComputer || side.HasMovedOn; };
    if (phase_ != Phase::Over) return phase_ == Phase::Cancelled;
    return clock_.Elapsed() > end_ + Afterglow || std::ranges::all_of(sides_, isDone);
}

void Battle::LetGo(std::string_view accountId) {
    for (auto& side : sides_) side.HasMovedOn = side.HasMovedOn || side.AccountId == accountId;
}

TimeSpan Battle::LoadingTime() const {
    const auto& settings = realm_.GameData.MatchmakingSettings();
    return std::max(ShortestLoadingTime, settings.BattleJoinTimeout + settings.BattleLoadTimeout);
}

Battle::Side& Battle::SideOf(std::string_view accountId) {
    if (!Includes(accountId)) throw RefusalException("The account has no part in this battle.");
    return *std::ranges::find(sides_, accountId, &Side::AccountId);
}

ai::CommandExecutor Battle::Executor() {
    return [this](const Shared<Command>& command) { return world_.Execute(command, clock_.Elapsed()); };
}

void Battle::SetUp() {
    const auto execute = Executor();
    const auto* mission = realm_.GameData.FindCampaignMission(mapId_);
    const auto& [first, second] = sides_;

    std::int32_t level = mission ? mission->EnemiesLevel : 0;
    if (!mission) {
        for (const auto& side : sides_) {
            for (const auto& playcard : side.Squad.Playcards) level = std::max(level, playcard.Level);
        }
    }
    const auto computerTeam = second.IsComputer ? second.Team : TeamId::Neutral;
    const auto firstTurnTeam = mission ? first.Team : random_.Choose(sides_).Team;
    execute(Share(
        tactical::InitializeCommand(mapId_, std::max(1, level), std::ssize(sides_), computerTeam, firstTurnTeam)));

    Referee::Deploy(Tactical(), first.Squad, first.Team, execute);
    if (mission) return Referee::DeployEnemies(*mission, second.Team, execute);
    Referee::Deploy(Tactical(), second.Squad, second.Team, execute);
    if (second.IsComputer) Referee::HandToComputer(Tactical(), second.Team, execute);
}

api::OpponentInfo Battle::Introduce(const Side& side) const {
    std::vector<api::SquadInfo> squad;
    for (const auto& entity : Tactical().Playcards.List(side.Team)) {
        const auto playcard = entity.Playcard();
        squad.push_back({.PlaycardTemplateId = playcard->TemplateId,
                         .SkinTemplateId = playcard->SkinTemplateId,
                         .Level = playcard->Level,
                         .UtilityTemplateId = playcard->UtilityItemTemplateId,
                         .AmmoTemplateId = playcard->AmmoItemTemplateId,
                         .ArmorTemplateId = playcard->ArmorItemTemplateId});
    }
    return {.AccountId = side.AccountId,
            .Name = side.Name,
            .Team = side.Team,
            .SquadInfo = std::move(squad),
            .CarTemplateId = side.Squad.CarTemplateId,
            .Score = side.Score};
}

bool Battle::IsAwaited() const {
    for (const auto& side : sides_) {
        if (side.IsComputer) continue;
        const auto& helpers = players_.Get(side.AccountId).Helpers();
        const auto* entity = helpers.Battle.Find();
        if (entity && helpers.Battle.GetBattle(*entity).BattleRoomId == RoomId) return true;
    }
    return false;
}

void Battle::SetReady(std::string_view accountId, bool isReady) { SideOf(accountId).IsReady = isReady; }

void Battle::SendState(Session& session, const api::battle_room::GameWorldStateRequest& request) {
    // The turn of a battle taken up again runs once its players are back in it, and have seen it load.
    auto& side = SideOf(session.AccountId);
    if (!side.IsBack) {
        side.IsBack = true;
        if (phase_ == Phase::Playing && std::ranges::all_of(sides_, &Side::IsBack))
            turnStart_ = std::min(turnStart_, clock_.Elapsed() + IntroTime);
    }
    const bool wasFollowing =
        std::exchange(session.Rooms[RoomId], Session::Seat::Following) == Session::Seat::Following;
    if (wasFollowing && request.LastKnownRevision == world_.World().Revision()) return;

    if (request.IsInitialization) session.SendEvent(RoomId, initialization_);
    session.SendEvent(RoomId, api::battle_room::GameWorldStateEvent{.GameWorld = SerializableGameWorld(world_.World()),
                                                                    .GameTime = clock_.Elapsed(),
                                                                    .IsCheatsEnabled = realm_.Cheats});
    if (resolution_ && !wasFollowing) session.SendEvent(RoomId, *resolution_);
}

void Battle::Accept(Session& session, const api::battle_room::GameWorldUpdateRequest& request) {
    auto& side = SideOf(session.AccountId);
    try {
        const auto update = Claimed(request);
        RequireAllowed(*update.Command, side.Team);
        world_.Accept(update, clock_.Elapsed());
    } catch (const std::exception&) {
        // A client that has run the command on the battle as it stands is now ahead of it, and needs it back, unless
        // the battle that it was sent for an earlier refusal is still on its way. Any other knows that it is out of
        // step.
        const bool isOnItsWay =
            side.Refusal.SessionId == session.Id && side.Refusal.MessageNumber > session.Outgoing.FirstMessageNumber();
        if (request.FromRevision == world_.World().Revision() && !isOnItsWay) {
            SendState(session, {});
            side.Refusal = {session.Id, session.Outgoing.LastMessageNumber()};
        }
        throw;
    }
    // The player can act, so the turn's time runs, however long the client was thought to need for the last one.
    if (Referee::TeamOnTurn(Tactical()) == side.Team) turnStart_ = std::min(turnStart_, clock_.Elapsed());
    side.HasActed = true;
    side.SkippedTurns = 0;
    Settle();
}

void Battle::RequireAllowed(const Command& command, TeamId team) const {
    if (phase_ != Phase::Playing) throw RefusalException("The battle is not being played.");
    if (realm_.Cheats && command.GetTable().IsA(tactical::CheatCommand::Table())) return;

    const auto* surrender = dynamic_cast<const SurrenderCommand*>(&command);
    if (surrender && surrender->Team == team && surrender->Reason == SurrenderReason::Leave) return;

    const auto* endTurn = dynamic_cast<const EndTurnCommand*>(&command);
    const auto actorId =
        ActorOf<MoveCommand, UseSelfAbilityCommand, UseTargetedAbilityCommand, UseGroundAbilityCommand>(command);
    const auto actor = actorId ? BattleEntity::Find(*actorId, world_.Services()) : BattleEntityRef();
    const bool isOwn = endTurn ? endTurn->Team == team : actor && actor->Side() == team;
    if (!isOwn)
        throw RefusalException(fmt::format("{} may not send this {}.", EnumName(team), command.GetTable().Name()));
    if (Referee::TeamOnTurn(Tactical()) != team) throw RefusalException("It is the other team's turn.");
}

void Battle::Tick() {
    try {
        ExcuseAStall();
        if (phase_ == Phase::Loading) AwaitPlayers();
        if (phase_ == Phase::Playing) PlayTurn();
        if (phase_ == Phase::Playing && clock_.Elapsed() >= nextHeartbeat_) SendHeartbeat();
    } catch (const std::exception& failure) {
        realm_.Log.Error(fmt::format("The battle on '{}' cannot go on.", mapId_), failure);
        Cancel();
    }
}

/// What of a stall of our own fell in a player's running turn is given back to it: nobody could act meanwhile, nor be
/// heard.
void Battle::ExcuseAStall() {
    const auto now = clock_.Elapsed();
    const auto last = std::exchange(lastTick_, now);
    if (!last || now - *last <= StallAfter || phase_ != Phase::Playing) return;
    if (SideOf(Referee::TeamOnTurn(Tactical())).IsComputer) return;
    if (const auto lost = now - std::max(*last, turnStart_); lost > TimeSpan::Zero) turnStart_ += lost;
}

/// When the time is up, one who is ready plays on against the empty chair.
void Battle::AwaitPlayers() {
    const auto isAwaited = [](const Side& side) { return !side.IsComputer && !side.IsReady; };
    if (std::ranges::any_of(sides_, isAwaited)) {
        if (clock_.Elapsed() < LoadingTime()) return;
        if (std::ranges::none_of(sides_, &Side::IsReady)) return Cancel();
    }
    Executor()(Share(StartGameCommand()));
    phase_ = Phase::Playing;
    OpenTurn(IntroTime);
    Settle();
}

void Battle::PlayTurn() {
    // A client's last command may have left something to settle that failed then; here a failure ends the battle.
    Settle();
    if (phase_ != Phase::Playing) return;
    // A battle taken up again may have been decided before its players were rewarded.
    if (const auto winner = Referee::FindWinner(Tactical())) return Finish(*winner);

    auto& side = SideOf(Referee::TeamOnTurn(Tactical()));
    if (side.IsComputer) {
        if (clock_.Elapsed() >= turnStart_) PlayForComputer(side.Team);
    } else if (turnLength_ > TimeSpan::Zero && clock_.Elapsed() >= turnStart_ + turnLength_ + TurnGrace) {
        SkipTurn(side);
    }
}

void Battle::PlayForComputer(TeamId team) {
    const auto countBefore = std::ssize(world_.Updates());
    ai::TeamAi::Play(Tactical(), team, Executor(), false, ai::AiTypes::Common, random_);
    world_.Repair();
    const auto played = std::ssize(world_.Updates()) - countBefore;

    Settle();
    if (phase_ != Phase::Playing) return;
    Executor()(Share(EndTurnCommand(team)));
    OpenTurn(TimeSpan::FromTicks(TurnChangeShowingTime.Ticks * 2 + ShowingTime.Ticks * played));
    Settle();
}

/// A turn in which the player did something and ran out of time is not missed: only one left untouched counts.
void Battle::SkipTurn(Side& side) {
    const auto limit = realm_.GameData.BattleSettings().SkippedTurnsBeforeSurrender;
    side.SkippedTurns = side.HasActed ? 0 : side.SkippedTurns + 1;
    const bool hasLeft = side.SkippedTurns >= limit && limit > 0;
    Executor()(hasLeft ? Share(SurrenderCommand(side.Team, SurrenderReason::Disconnected))
                       : Share(EndTurnCommand(side.Team)));
    Settle();
}

void Battle::OpenTurn(TimeSpan delay) {
    SideOf(Referee::TeamOnTurn(Tactical())).HasActed = false;
    TimeTurn(delay);
}

void Battle::TimeTurn(TimeSpan delay) {
    const auto& settings = realm_.GameData.BattleSettings();
    const auto& side = SideOf(Referee::TeamOnTurn(Tactical()));
    const auto skipped = side.SkippedTurns;
    const bool isReduced = skipped > 0 && skipped >= settings.SkippedTurnsBeforeReducedTimer &&
                           settings.DisconnectedTurnTime > TimeSpan::Zero;
    timedTurn_ = Tactical().Grid.GetMission().Turn;
    turnLength_ = isReduced ? settings.DisconnectedTurnTime : settings.TurnTime;
    nextHeartbeat_ = clock_.Elapsed();
    turnStart_ = nextHeartbeat_ + delay;
}

/// Draws the consequences of the commands that have run, and tells the players.
void Battle::Settle() {
    if (publishedCount_ == world_.Updates().size()) return;
    if (!Referee::FindWinner(Tactical())) Referee::SurrenderEliminatedTeams(Tactical(), Executor());
    PublishUpdates();
    if (const auto winner = Referee::FindWinner(Tactical())) return Finish(*winner);
    if (Tactical().Grid.GetMission().Turn != timedTurn_) OpenTurn(TimeSpan::Zero);
    Keep();
}

void Battle::Finish(TeamId winner) {
    const auto* surrender = dynamic_cast<const SurrenderCommand*>(world_.Updates().back().Command.get());
    resolution_ = {.WinningTeam = winner,
                   .VictoryType = Referee::VictoryTypeOf(surrender ? surrender->Reason : SurrenderReason::Eliminated)};
    phase_ = Phase::Over;
    end_ = clock_.Elapsed();
    Publish(*resolution_);
    Reward(sides_[0], sides_[1]);
    Reward(sides_[1], sides_[0]);
    Forget();
}

void Battle::Reward(const Side& side, const Side& opponent) {
    if (side.IsComputer) return;
    try {
        auto& player = players_.Get(side.AccountId);
        auto result = Referee::ResultFor(Tactical(), side.Team, resolution_->WinningTeam, resolution_->VictoryType);
        if (IsCampaign()) {
            player.Execute(Share(CompleteCampaignMissionCommand(std::move(result))));
        } else {
            // A match is how a gang that has come into a tournament's levels joins its group, and the match counts.
            EnterTournament(realm_, player);
            result.ScoreChange =
                Referee::ScoreChange(realm_.GameData, result.CompletionStatus, side.Score, opponent.Score);
            const std::int64_t gain = result.ScoreChange;
            player.Execute(Share(CompleteMultiplayerMatchCommand(std::move(result))),
                           [&] { ScoreInTournament(realm_, player, gain); });
        }
        player.UpdateSeason();
    } catch (const std::exception& failure) {
        realm_.Log.Error(fmt::format("The battle on '{}' cannot be completed for a player.", mapId_), failure);
        Recall(side);
    }
}

void Battle::Cancel() {
    phase_ = Phase::Cancelled;
    for (const auto& side : sides_) Recall(side);
    Forget();
    TurnOut();
}

/// Only its players may join its room.
void Battle::TurnOut() const {
    for (const auto& side : sides_) realm_.Sessions.Evict(side.AccountId, RoomId);
}

/// A squad that cannot be freed now is freed at its player's next login.
void Battle::Recall(const Side& side) {
    if (side.IsComputer) return;
    try {
        auto& player = players_.Get(side.AccountId);
        if (player.Helpers().Battle.Find()) player.Execute(Share(CancelBattleCommand()));
    } catch (const std::exception& failure) {
        realm_.Log.Error("A squad cannot be called back from its battle.", failure);
    }
}

void Battle::Publish(const AnyRecord& event) const {
    for (const auto& side : sides_) realm_.Sessions.Publish(side.AccountId, RoomId, event, Session::Seat::Following);
}

/// The time that the server was away is nobody's, so the turn that was running is timed anew, from the moment its
/// players are back and have seen the battle load, as at its start: a clock that had run down while the game was
/// closed would end the turn before its player could see it. Until then it waits, at most as long as a start does.
void Battle::Resume() {
    if (Referee::TeamOnTurn(Tactical()) == TeamId::Neutral) return;
    phase_ = Phase::Playing;
    if (Referee::FindWinner(Tactical())) return;
    for (auto& side : sides_) side.IsBack = side.IsComputer;
    TimeTurn(LoadingTime());
}

void Battle::Keep() {
    if (!isKept_) return;
    const auto& updates = world_.Updates();
    const std::array<KeptBattle::Side, 2> sides{
        {{sides_[0].SkippedTurns, sides_[0].HasActed}, {sides_[1].SkippedTurns, sides_[1].HasActed}}};
    if (storedCount_ == updates.size() && sides == storedSides_) return;
    std::vector<std::string> events;
    for (auto i = storedCount_; i < updates.size(); ++i)
        events.push_back(ToMessagePack(Announcement<api::battle_room::GameWorldUpdateEvent>(updates[i])));
    try {
        realm_.Storage.Transact([&] { realm_.Storage.KeepBattle(RoomId, storedCount_, events, sides); });
        storedCount_ = updates.size();
        storedSides_ = sides;
    } catch (const std::exception& failure) {
        realm_.Log.Error(fmt::format("The battle on '{}' cannot be stored, and goes on unkept.", mapId_), failure);
        isKept_ = false;
        Forget();
    }
}

void Battle::Forget() {
    try {
        realm_.Storage.Transact([&] { realm_.Storage.RemoveBattle(RoomId); });
    } catch (const std::exception& failure) {
        realm_.Log.Error(fmt::format("The battle on '{}' cannot be taken out of storage.", mapId_), failure);
    }
}

void Battle::PublishUpdates() {
    Keep();
    while (publishedCount_ < world_.Updates().size()) {
        Publish(Announcement<api::battle_room::GameWorldUpdateEvent>(world_.Updates()[publishedCount_++]));
    }
}

void Battle::SendHeartbeat() {
    const auto now = clock_.Elapsed();
    const auto left = std::min(turnLength_, turnStart_ + turnLength_ - now);
    nextHeartbeat_ = now + HeartbeatPeriod;
    Publish(api::BattleHeartbeatEvent{.WorldRevision = world_.World().Revision(),
                                      .GameTime = now,
                                      .ServerTime = Clock::UtcNow(),
                                      .TimeTillForcedEndOfTurn = std::max(TimeSpan::Zero, left + TurnGrace),
                                      .TimeTillEndOfTurn = std::max(TimeSpan::Zero, left)});
}

/// A battle that cannot be taken up again is left to the players' worlds, which still hold it: it counts as lost when
/// its player asks for its room.
void Battles::Restore() {
    std::vector<KeptBattle> kept;
    try {
        kept = realm_.Storage.KeptBattles();
    } catch (const std::exception& failure) {
        return realm_.Log.Error("The battles that were running cannot be read.", failure);
    }
    for (auto& stored : kept) {
        const auto roomId = stored.RoomId;
        try {
            auto [found, isNew] = battles_.try_emplace(roomId, realm_, players_, std::move(stored));
            if (found->second.IsAwaited()) continue;
            battles_.erase(found);
        } catch (const std::exception& failure) {
            realm_.Log.Error(fmt::format("The battle in room '{}' cannot be taken up again.", roomId), failure);
            battles_.erase(roomId);
        }
        try {
            realm_.Storage.Transact([&] { realm_.Storage.RemoveBattle(roomId); });
        } catch (const std::exception& failure) {
            realm_.Log.Error(fmt::format("The battle in room '{}' cannot be taken out of storage.", roomId), failure);
        }
    }
}

Battle& Battles::StartCampaignMission(const std::string& accountId, const std::string& missionId,
                                      const Lineup& lineup) {
    auto& player = players_.Get(accountId);
    const auto roomId = Guid::NewGuid().ToString("N");
    RecallStranded(player);
    player.Execute(Share(StartCampaignMissionCommand(missionId, roomId, lineup.PlaycardItemIds, lineup.CarItemId)));
    try {
        const auto& mission = realm_.GameData.GetCampaignMission(missionId);
        return Open(roomId, missionId, {Contender::Of(player, lineup), Contender::Of(mission, realm_)});
    } catch (const std::exception&) {
        RecallStranded(player);
        throw;
    }
}

Battle& Battles::StartMatch(const std::string& mapId, const std::map<std::string, Lineup>& lineups,
                            const BotSetupTemplate* bot) {
    const auto roomId = Guid::NewGuid().ToString("N");
    try {
        std::vector<Contender> contenders;
        for (const auto& [accountId, lineup] : lineups) {
            auto& player = players_.Get(accountId);
            player.Execute(
                Share(StartMultiplayerMatchCommand(mapId, roomId, lineup.PlaycardItemIds, lineup.CarItemId)));
            contenders.push_back(Contender::Of(player, lineup));
        }
        if (bot) contenders.push_back(Contender::Of(*bot, realm_));
        return Open(roomId, mapId, {contenders.at(0), contenders.at(1)});
    } catch (const std::exception&) {
        for (const auto& [accountId, lineup] : lineups) RecallStranded(players_.Get(accountId));
        throw;
    }
}

Battle& Battles::Open(const std::string& roomId, const std::string& mapId, std::array<Contender, 2> contenders) {
    ++realm_.Traffic.BattlesOpened;
    for (auto& [id, battle] : battles_) {
        for (const auto& contender : contenders) {
            if (!contender.IsComputer) battle.LetGo(contender.AccountId);
        }
    }
    return battles_.try_emplace(roomId, realm_, players_, roomId, mapId, std::move(contenders)).first->second;
}

Battle* Battles::Find(const std::string& roomId) {
    const auto found = battles_.find(roomId);
    return found == battles_.end() ? nullptr : &found->second;
}

Battle* Battles::FindRunningFor(std::string_view accountId) {
    for (auto& [roomId, battle] : battles_) {
        if (battle.IsRunning() && battle.Includes(accountId)) return &battle;
    }
    return nullptr;
}

void Battles::RecallStranded(Player& player) {
    if (player.Helpers().Battle.Find() && !FindRunningFor(player.AccountId))
        player.Execute(Share(CancelBattleCommand()));
}

bool Battles::ForfeitStranded(Player& player) {
    const auto& helpers = player.Helpers();
    const auto* entity = helpers.Battle.Find();
    if (!entity || FindRunningFor(player.AccountId)) return false;

    const auto& battle = helpers.Battle.GetBattle(*entity);
    BattleResult result{.MapId = battle.MapId,
                        .CompletionStatus = MissionCompletionStatus::Defeat,
                        .VictoryType = Referee::VictoryTypeOf(SurrenderReason::Disconnected)};
    for (const auto itemId : battle.PlaycardItemIds) {
        result.Playcards.Add({.ItemId = itemId, .TemplateId = helpers.Items.GetItem(itemId).TemplateId});
    }
    try {
        if (realm_.GameData.HasCampaignMission(battle.MapId)) {
            player.Execute(Share(CompleteCampaignMissionCommand(std::move(result))));
        } else {
            EnterTournament(realm_, player);
            // The opponent is gone with the battle, so the loss is weighed as against an equal.
            const auto score = player.Profile().Score;
            const std::int64_t change =
                Referee::ScoreChange(realm_.GameData, MissionCompletionStatus::Defeat, score, score);
            result.ScoreChange = static_cast<std::int32_t>(change);
            player.Execute(Share(CompleteMultiplayerMatchCommand(std::move(result))),
                           [&] { ScoreInTournament(realm_, player, change); });
        }
        player.UpdateSeason();
    } catch (const std::exception& failure) {
        realm_.Log.Error(fmt::format("The battle on '{}' that nobody plays cannot be counted as lost.", battle.MapId),
                         failure);
        RecallStranded(player);
    }
    return true;
}

void Battles::Tick() {
    for (auto& [roomId, battle] : battles_) battle.Tick();
    std::erase_if(battles_, [&](const auto& entry) {
        if (!entry.second.IsSpent()) return false;
        entry.second.TurnOut();
        return true;
    });
}

}  // namespace scorvex::standin
