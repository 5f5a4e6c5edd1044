#pragma once

#include <optional>

#include "client/core/session/world_instance.h"
#include "client/net/async/coroutine.h"
#include "shared/world/team_id.h"

namespace scorvex {

class BattleRoomClient;
class StrategyGameInstance;

/// The battle that is running, on the node of the strategy instance. The tutorial's local battle derives from it and
/// supplies its own world and processor.
class TacticalGameInstance : public WorldInstance {
public:
    TacticalGameInstance();

    /// Loads the battle's world, finds the player's team, and announces the battle. Accepted once.
    Promise<> Load(Shared<BattleRoomClient> battleRoomClient);
    /// Called with each new session, for a battle that outlives sessions.
    virtual void UpdateParentServiceProvider(StrategyGameInstance& /*strategyGameInstance*/) {}

    bool IsCompleted() const { return IsLoaded(); }
    bool IsSpectator() const { return PlayerTeam == TeamId::Neutral; }
    bool IsCheatsEnabled() const;
    /// Absent before `Load`, and in a local battle.
    const Shared<BattleRoomClient>& BattleRoom() const { return battleRoom_; }

    Shared<scorvex::GameWorld> FindGameWorld() const override;
    Shared<scorvex::CommandProcessor> FindCommandProcessor() const override;
    /// What the battle does not hold is asked of the strategy instance.
    bool GetService(ServiceRequest& request) const override;

    TeamId PlayerTeam = TeamId::Neutral;
    /// Completes when the server has resolved the battle.
    std::optional<Promise<>> Resolution;

protected:
    /// Leaves the battle room.
    void OnDestroyed() override;

    engine::Handle<IServiceProvider> parentServiceProvider_;

private:
    Coroutine<> LoadAsync();

    Shared<BattleRoomClient> battleRoom_;
};

}  // namespace scorvex
