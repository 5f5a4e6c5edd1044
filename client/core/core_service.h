#pragma once

#include <functional>
#include <string>

#include "client/core/custom_state.h"
#include "client/core/game_actions.h"
#include "client/core/game_services.h"
#include "client/core/matchmaker_service.h"
#include "client/core/notifications.h"
#include "client/core/session/connection_service.h"
#include "client/core/ui_service.h"

namespace scorvex {

namespace engine {
class Node;
}

class GameDataLoader;
class GameInstance;
class ItemsCache;
struct CommandExecutedEvent;
struct ItemsChangedEvent;
struct PlaycardUpgradedEvent;

/// The one owner of the client's services, through which nearly every screen reaches the game. It also reacts to the
/// few events of the player's world that concern no screen in particular.
class CoreService final : public engine::Owner, public IServiceProvider {
public:
    CoreService(Shared<scorvex::GameSettings> gameSettings, scorvex::GameInstance& gameInstance, IUiLayer& uiLayer);
    ~CoreService() override;

    /// Fails before an account is loaded.
    const std::string& AccountId() const { return ConnectionService.AccountId(); }
    /// Fails before the game data is loaded.
    scorvex::GameData& GameData() const;
    /// The node that carries the game instances.
    engine::Node& GetNode() const;

    /// The watchdog calls this for each session that has come up.
    void OnGameInitialized();

    /// Calls back, perhaps later, with a name for a new player.
    void GetDefaultName(std::function<void(std::string)> callback);
    /// The Latin and Cyrillic letters and the digits of `name`, or the default name when it has none.
    static std::string CheckUserName(std::string_view name);
    /// Asks the server, and announces the name, in upper case, once it has agreed.
    void ChangeProfileName(std::string_view newName);

    /// Answers the services, the state machine, the helpers, the game data and the player's world. Asking for
    /// anything else is a failure.
    bool GetService(ServiceRequest& request) const override;

    scorvex::GameInstance& GameInstance;
    const Shared<scorvex::GameSettings> GameSettings;
    scorvex::UiService UiService;
    scorvex::ConnectionService ConnectionService;
    scorvex::StrategyGameService StrategyGameService;
    scorvex::TacticalGameService TacticalGameService;
    const Shared<scorvex::GameDataLoader> GameDataLoader;
    UiCustomState CustomState;
    Shared<scorvex::ItemsCache> ItemsCache;
    scorvex::Notifications Notifications;
    scorvex::MatchmakerService MatchmakerService;
    scorvex::GameActions GameActions;

private:
    void Subscribe();
    void StoreFirstStartValues();
    void OnItemsChangedEvent(const ItemsChangedEvent& event);
    void OnPlaycardUpgradedEvent(const PlaycardUpgradedEvent& event);
    void OnCommandExecutedEvent(const CommandExecutedEvent& event);

    ILog& log_;
};

}  // namespace scorvex
