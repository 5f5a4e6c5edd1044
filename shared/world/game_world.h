#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/dictionary.h"
#include "base/text.h"
#include "base/version.h"
#include "shared/world/game_time.h"
#include "shared/world/service_provider.h"
#include "shared/world/store/entity_world.h"

namespace scorvex {

class GameWorld;
class StrategyHelpers;
class TacticalHelpers;
struct CommandExecutedArgs;

/// The header of a world, as it travels in a snapshot and as a local world is set up.
struct GameWorldInfo {
    Text GameWorldId;
    std::optional<Version> GameDataVersion;
    Text Revision;
    std::int64_t GameTime = 0;  ///< In ticks.
    Text WorldType;

    static GameWorldInfo Of(const GameWorld& gameWorld);

    std::string ToString() const;
    static const RecordType& Table();
};

/// A player's world or one battle: an entity store with its revision, its clock and the helpers of its type.
class GameWorld {
public:
    static constexpr const char* TYPE_STRATEGY = "Strategy";
    static constexpr const char* TYPE_TACTICAL = "Tactical";

    /// The provider must outlive the world, and answer the game data and whatever `OfferServices` offers.
    GameWorld(const IServiceProvider& serviceProvider, const GameWorldInfo& setup,
              std::unique_ptr<EntityWorld> world = std::make_unique<EntityWorld>());
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;
    ~GameWorld();

    /// Each fails in a world of the other type.
    StrategyHelpers& Strategy() const;
    TacticalHelpers& Tactical() const;

    /// The game-data version that the world was last migrated to.
    const std::optional<Version>& GameDataVersion() const { return gameDataVersion_; }
    /// The to-revision of the last command; empty for a world that came without one and has run none.
    const std::string& Revision() const { return OrEmpty(revision_); }

    /// The owner calls this after each command that succeeded. It is defined with the commands.
    void OnCommandExecuted(const CommandExecutedArgs& args);

    /// Offers the world, its clock and its helpers, on behalf of the world's provider.
    bool OfferServices(ServiceRequest& request);

    std::string ToString() const;

    const Text Id;
    /// Always one of the two types: a world of any other fails to be made.
    const std::string WorldType;
    EntityWorld& World;
    GameTime Time;  ///< Advanced by the world's owner.
    /// Values that belong to the world but never travel in a snapshot.
    Dictionary<std::string, std::any> NonSerializableProperties;

private:
    friend struct GameWorldInfo;

    std::unique_ptr<EntityWorld> store_;
    std::optional<Version> gameDataVersion_;
    Text revision_;
    std::unique_ptr<StrategyHelpers> strategyHelpers_;
    std::unique_ptr<TacticalHelpers> tacticalHelpers_;
};

}  // namespace scorvex
