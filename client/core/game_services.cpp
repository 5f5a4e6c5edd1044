/*
 * Gives the client its access to the worlds of the current session, one service for the player's
 * city and one for a battle. Subscribe ties each to the connection, which hands over a game
 * instance; that supplies the command processor, the world and the provider, and a later world
 * event replaces the first two. Commands must pass the tutorial's rule or their own condition
 * before they reach the processor. Requests for services go to the instance, or to the kept world
 * when there is none, and then, with limits for a battle, to the core service.
 */
#include "client/core/game_services.h"

#include "client/core/accounts/account_info.h"
#include "client/core/core_service.h"
#include "client/core/session/strategy_game_instance.h"
#include "client/core/session/tactical_game_instance.h"
#include "client/core/session/tutorial_tactical_game_instance.h"
#include "client/core/ui_layer.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/world_events.h"
#include "client/net/logging/game_log.h"
#include "client/net/rooms/player_room_client.h"
#include "engine/tasks/waits.h"
#include "shared/ai/referee.h"
#include "shared/commands/command_processor.h"
#include "shared/commands/strategy/daily_quest_commands.h"
#include "shared/commands/strategy/player_commands.h"
#include "shared/commands/strategy/tournament_commands.h"
#include "shared/commands/tactical/ability_commands.h"
#include "shared/commands/tactical/turn_commands.h"
#include "shared/events/mission_events.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

constexpr TimeSpan RewardRequestTimeout = TimeSpan::FromSeconds(5);

template <class Service>
ILog& LoggerOf() {
    return GameLogManager::Default().GetLogger<Service>(LogGroup::GameInstances);
}

template <class WorldStateEvent, class Channel>
void FollowWorldReloads(GameServiceBase& service, Channel& channel) {
    channel.template Receive<WorldStateEvent>().Subscribe(service, [&service](const WorldStateEvent& event) {
        // The processor and the world are replaced together, since a processor left from the old
        // world would not fit the new one. The instance itself stays.
        service.CommandProcessor = event.CommandProcessor;
        service.GameWorld = event.GameWorld;
    });
}

template <class... Events>
void CheckStartedMissionsOn(StrategyGameService& service) {
    // The event's content is ignored because the check reads the world itself. The fold below
    // makes one subscription for each event type listed.
    const auto check = [&service](const auto&) { service.CheckStartedMissions(); };
    (MessageBroker::Strategy.Receive<Events>().Subscribe(service, check), ...);
}

}  // namespace

ConnectionService& GameServiceBase::ConnectionService() const { return CoreService.ConnectionService; }
const GameData& GameServiceBase::GameData() const { return CoreService.GameData(); }
bool GameServiceBase::IsSynced() const { return ConnectionService().IsSynced(); }

void GameServiceBase::TakeInstance(WorldInstance& instance) {
    instance_ = instance;
    worldProvider_ = instance.WorldProvider();
    CommandProcessor = instance.FindCommandProcessor();
    GameWorld = instance.FindGameWorld();
    log_.Info("GameWorld is Changed, Revision:" + instance.GameWorld().Revision());
}

bool GameServiceBase::OfferWorldServices(ServiceRequest& request) const {
    // With an instance its answer is final, even a refusal. The kept world and processor serve
    // only when there is none, and each of them may be null.
    if (instance_) return instance_->GetService(request);
    return (GameWorld && GameWorld->OfferServices(request)) || (CommandProcessor && request.Offer(*CommandProcessor)) ||
           request.Offer<ILogManager>(GameLogManager::Default());
}

bool GameServiceBase::CheckCommand(const Command& command) const {
    if (!TakesCommands()) return false;
    if (gameActionRule_) {
        // While a rule is in force it decides alone, and the command's own condition is not asked
        // here. A command without an action is refused, and so is EndTurnCommand when the rule
        // begins with "MoveCommand".
        const auto* action = CoreService.GameActions.FindActionByCommand(command);
        return action && action->CheckRule(*gameActionRule_);
    }
    return instance_ && command.CheckCondition(*instance_);
}

std::optional<ExecutionResult> GameServiceBase::TryExecuteCommand(Shared<Command> command) {
    const auto processor = CommandProcessor;  // a failing command has it replaced
    const bool isOpen = ConnectionService().IsConnected() && processor && !processor->IsDisposed() && instance_;
    // An empty result means that the command was not run at all, whether the session was closed or
    // the check refused it.
    if (!isOpen || !CheckCommand(*command)) return std::nullopt;
    return processor->Execute(std::move(command));
}

engine::Task<ExecutionResult> GameServiceBase::ExecuteCommandAsync(Shared<Command> command, bool executeEvenDeSync) {
    while (true) {
        co_await engine::WaitUntil([this] { return ConnectionService().IsConnected(); });
        // Checked again on every pass, because a repeat may meet a rebuilt world in which the
        // command no longer applies. The caller then gets the exception instead of a result.
        if (!command->CheckCondition(*instance_)) {
            throw InvalidOperationException("The command must pass requirements check before being executed");
        }
        const auto processor = CommandProcessor;
        auto result = processor->Execute(command);
        if (executeEvenDeSync) ConnectionService().Sync();

        co_await engine::WaitUntil([this] { return IsSynced(); });
        // Without executeEvenDeSync the command is run once, and its result is returned as soon as
        // the session is in sync, with no look at whether its revision survived.
        if (!executeEvenDeSync) co_return result;

        // A rebuilt session is in step with the server before this service has been given its world.
        co_await engine::WaitUntil([this] { return ConnectionService().IsConnected() && IsSynced(); });
        // If the revision is known, the command is part of the world now in use. If not, it was
        // lost when the session was rebuilt, and the loop runs the same command again.
        if (IsInRevisionChain(result.ToRevision())) co_return result;
    }
}

bool GameServiceBase::IsInRevisionChain(const std::string& revision) const {
    const auto* strategy = dynamic_cast<const StrategyGameInstance*>(instance_.Get());
    // The city's journal also knows revisions that later commands have already moved past. A
    // battle is compared by its current revision alone, so there a later command would hide an
    // earlier one.
    return (strategy && strategy->CommandProcessor().Journal().Revisions().Contains(revision)) ||
           GameWorld->Revision() == revision;
}

StrategyGameService::StrategyGameService(scorvex::CoreService& service)
    : GameService(service, LoggerOf<StrategyGameService>()) {}

void StrategyGameService::Subscribe() {
    ConnectionService().OnStrategyInstanceUpdated.Connect(
        *this, [this](StrategyGameInstance& instance) { SetServiceProvider(instance); });
    FollowWorldReloads<StrategyGameWorldStateEvent>(*this, MessageBroker::Strategy);
    CheckStartedMissionsOn<api::PlayerNotificationAddedEvent, BattleCompletedEvent, MultiplayerMatchCanceledEvent,
                           CampaignMissionCanceledEvent>(*this);
}

void StrategyGameService::SetServiceProvider(StrategyGameInstance& serviceProvider) {
    TakeInstance(serviceProvider);
    // The room is dereferenced on the next line, so an instance must have its Player before it is
    // handed over.
    playerRoom_ = serviceProvider.Player;
    IsCheatsEnabled = playerRoom_->IsCheatsEnabled;
    PlayerApiService.UpdateServiceProvider(serviceProvider);
    ProfileInfo = serviceProvider.ProfileInfo;
    AccountInfo = serviceProvider.AccountInfo;
}

StrategyGameInstance* StrategyGameService::ServiceProvider() const {
    // The cast holds because instance_ is filled here through SetServiceProvider, which takes this
    // type. A missing instance comes out as null, and callers test for that.
    return static_cast<StrategyGameInstance*>(instance_.Get());
}

ServerApi& StrategyGameService::ServerApi() const { return *ConnectionService().ServerApi; }

Promise<> StrategyGameService::Sync() {
    auto* instance = ServiceProvider();
    // Without an instance there is nothing to send, and the fulfilled promise keeps a waiting
    // caller from hanging.
    return instance ? instance->Sync().LogErrors() : Promise<>::Fulfilled();
}

void StrategyGameService::SaveAccount() {
    // Between two game instances the account kept is the last one's, which is not to be written again.
    if (ServiceProvider() && AccountInfo) AccountInfo->Save();
}

void StrategyGameService::CatchUp() {
    auto* instance = ServiceProvider();
    if (instance && instance->Player && ConnectionService().IsConnected()) instance->Player->CatchUp();
}

void StrategyGameService::LookForStartedMissions() {
    if (auto* instance = ServiceProvider()) instance->LookForStartedMissions();
}

bool StrategyGameService::CheckStartedMissions() {
    const bool isConnected = ConnectionService().IsConnected();
    log_.DebugFormat("CheckStartedMissions :{0}", isConnected ? "Possible" : "Impossible");
    if (!isConnected) return false;

    const bool anyStartedMission = GameWorld->Strategy().Battle.Find() != nullptr;
    // The check also moves the UI to the waiting state, which is why the event subscriptions can
    // ignore its answer.
    if (anyStartedMission) CoreService.UiService.Layer.MoveToUiWaitBattleState();
    log_.DebugFormat("CheckStartedMissions anyStartedMission: {0}", anyStartedMission);
    return anyStartedMission;
}

Promise<api::BattleRoomResponse> StrategyGameService::StartCampaignMission(const std::string& campaignMissionId,
                                                                           std::vector<std::int32_t> playcardItemIds,
                                                                           std::int32_t carItemId) {
    return playerRoom_->StartCampaignMission(campaignMissionId, std::move(playcardItemIds), carItemId);
}

Promise<api::PendingRewardsResponse> StrategyGameService::RequestPendingRewards() {
    return playerRoom_->RequestPendingRewards(RewardRequestTimeout);
}

Promise<api::SuccessResponse> StrategyGameService::ClaimReward(const Text& pendingRewardId) {
    return playerRoom_->ClaimReward(pendingRewardId, RewardRequestTimeout);
}

bool StrategyGameService::TryConvertPremium() {
    const auto days = GameWorld->Strategy().Items.GetQuantity(std::string_view(ItemIds::Premium1Day));
    // All one-day items are turned in with one command: a quantity of 3 activates three days, and
    // 0 sends nothing.
    return days >= 1 && TryExecute(ActivatePremiumCommand(days));
}

bool StrategyGameService::TryConvertTournamentPass() { return TryExecute(ActivateTournamentPassCommand()).has_value(); }

bool StrategyGameService::TryRefreshDailyQuests() { return TryExecute(RefreshDailyQuestsCommand()).has_value(); }

bool StrategyGameService::GetService(ServiceRequest& request) const {
    return OfferWorldServices(request) || CoreService.GetService(request);
}

UseSelfAbilityCommand TacticalCommands::GetUseSelfAbilityCommand(std::int32_t stuffOrPlaycardId,
                                                                 std::string abilityTemplateId) {
    return UseSelfAbilityCommand(stuffOrPlaycardId, std::move(abilityTemplateId));
}

SurrenderCommand TacticalCommands::GetSurrenderCommand(TeamId team) { return SurrenderCommand(team, {}); }

TacticalGameService::TacticalGameService(scorvex::CoreService& service)
    : GameService(service, LoggerOf<TacticalGameService>()) {}

void TacticalGameService::Subscribe() {
    ConnectionService().OnTacticalInstanceUpdated.Connect(
        *this, [this](TacticalGameInstance& instance) { SetServiceProvider(instance); });
    // A new battle starts over as Loading with its own event data; SetServiceProvider later
    // changes only the state to Connected and keeps that data.
    MessageBroker::Tactical.Receive<api::BattleInitializationEvent>().Subscribe(
        *this, [this](const api::BattleInitializationEvent& event) { BattleInfo = {BattleState::Loading, event}; });
    FollowWorldReloads<TacticalGameWorldStateEvent>(*this, MessageBroker::Tactical);
}

void TacticalGameService::SetServiceProvider(TacticalGameInstance& serviceProvider) {
    TakeInstance(serviceProvider);
    BattleInfo.BattleState = BattleState::Connected;
    IsCheatsEnabled = serviceProvider.IsCheatsEnabled();
    PlayerTeam = serviceProvider.PlayerTeam;
}

TacticalGameInstance* TacticalGameService::ServiceProvider() const {
    return static_cast<TacticalGameInstance*>(instance_.Get());
}

bool TacticalGameService::TakesCommands() const {
    // The tutorial's own referee ends its battles at once, and no server waits for their commands.
    const auto* battle = ServiceProvider();
    // Read from left to right: the referee is asked only about a battle that is not the tutorial's
    // and has a world. Commands are refused once that battle is decided. A missing instance passes
    // here, but TryExecuteCommand still stops it.
    return !battle || dynamic_cast<const TutorialTacticalGameInstance*>(battle) || !GameWorld ||
           !Referee::IsDecided(GameWorld->Tactical());
}

bool TacticalGameService::GetService(ServiceRequest& request) const {
    if (OfferWorldServices(request)) return true;
    // The core would answer with the player's own world.
    return !instance_ && !request.Wants<scorvex::GameWorld>() && CoreService.GetService(request);
}

}  // namespace scorvex
