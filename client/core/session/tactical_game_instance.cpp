/*
 * Runs a battle hosted in a battle room, as a world instance on the strategy instance's node. Load
 * keeps the room and starts LoadAsync, which waits for the strategy instance, takes its game data,
 * loads the world through the room and then finds the player's team among the opponents. World and
 * processor are read from the room at each call, so there are none until Load has been given a
 * room.
 */
#include "client/core/session/tactical_game_instance.h"

#include <algorithm>

#include "client/core/session/strategy_game_instance.h"
#include "client/net/bus/session_events.h"
#include "client/net/logging/game_log.h"
#include "client/net/rooms/battle_room_client.h"

namespace scorvex {
namespace {

// A null account id matches no one, so the count is 0 and this throws just as it does for a
// duplicate. Ids that differ only in letter case count as equal.
TeamId TeamOf(const Text& accountId, const std::vector<api::OpponentInfo>& opponents) {
    const auto isPlayer = [&](const api::OpponentInfo& opponent) {
        return accountId && opponent.AccountId && EqualsIgnoreCase(*opponent.AccountId, *accountId);
    };
    if (std::ranges::count_if(opponents, isPlayer) != 1) {
        throw InvalidOperationException("The battle must list the player exactly once among its opponents.");
    }
    return std::ranges::find_if(opponents, isPlayer)->Team;
}

}  // namespace

TacticalGameInstance::TacticalGameInstance()
    : WorldInstance(GameLogManager::Default().GetLogger<TacticalGameInstance>(LogGroup::GameInstances)) {}

Promise<> TacticalGameInstance::Load(Shared<BattleRoomClient> battleRoomClient) {
    if (battleRoom_) {
        throw InvalidOperationException(
            "BattleRoomClient is already set. Instance of TacticalGameInstance can't be re-used with another "
            "BattleRoomClient.");
    }
    RequireNotNull(battleRoomClient, "battleRoomClient");
    battleRoom_ = std::move(battleRoomClient);
    Loading = LoadAsync();
    Resolution = battleRoom_->Resolution;
    return *Loading;
}

Coroutine<> TacticalGameInstance::LoadAsync() {
    const engine::Handle<StrategyGameInstance> strategy = GetComponent<StrategyGameInstance>();
    if (!strategy) throw InvalidOperationException("There is no StrategyGameInstance on the battle's node.");
    log_.Debug("Waiting while strategy game complete loading.");
    if (strategy->Loading && !strategy->Loading->IsCompleted()) co_yield *strategy->Loading;

    parentServiceProvider_ = strategy;
    GameData = strategy->GameData;
    const auto accountId = strategy->AccountId();
    log_.Info("Load tactical game from battle room.");
    co_yield battleRoom_->LoadWorld(*WorldProvider());

    log_.Info("Waiting for opponent information.");
    while (!battleRoom_->Opponents()) co_yield NextPass;
    // PlayerTeam is Neutral until this line, so IsSpectator() answers true for everyone while the
    // battle loads.
    PlayerTeam = TeamOf(accountId, *battleRoom_->Opponents());
    log_.Info("Initializing services.");
    log_.Debug("Mission loading is complete.");
    // Published from inside the coroutine, so Loading has not completed yet and IsCompleted() is
    // still false for a handler that runs at once.
    MessageBroker::Ui.Publish(UiTacticalGameInitializedEvent{.TacticalGameInstance = this});
}

bool TacticalGameInstance::IsCheatsEnabled() const { return battleRoom_ && battleRoom_->IsCheatsEnabled; }

Shared<GameWorld> TacticalGameInstance::FindGameWorld() const { return battleRoom_ ? battleRoom_->GameWorld : nullptr; }

Shared<CommandProcessor> TacticalGameInstance::FindCommandProcessor() const {
    return battleRoom_ ? battleRoom_->CommandProcessor : nullptr;
}

bool TacticalGameInstance::GetService(ServiceRequest& request) const {
    // Until the battle has its own, these must fail rather than lead to the player's world.
    if (request.Wants<scorvex::GameWorld>()) return request.Offer(GameWorld());
    if (request.Wants<GameTime>()) return request.Offer(GameWorld().Time);
    if (request.Wants<scorvex::CommandProcessor>()) return request.Offer(CommandProcessor());
    // The strategy instance is asked last, so game data, world services and the logger come from
    // the battle whenever it can offer them.
    return WorldInstance::GetService(request) ||
           (parentServiceProvider_ && parentServiceProvider_->GetService(request));
}

// The base call reads the world through FindGameWorld, which goes through the room, so it has to
// come before the room is disposed.
void TacticalGameInstance::OnDestroyed() {
    WorldInstance::OnDestroyed();
    if (battleRoom_) battleRoom_->Dispose();
}

}  // namespace scorvex
