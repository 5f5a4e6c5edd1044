#pragma once

#include <memory>

#include "shared/world/game_world.h"

namespace scorvex {

struct SerializableGameWorld;

/// Owns a world and is its provider: it answers the world, its clock and its helpers, then what was added to it (the
/// game data and the log manager, unless the parent has them), then whatever the parent answers.
class WorldServices : public ServiceContainer {
public:
    using ServiceContainer::ServiceContainer;
    WorldServices(const WorldServices&) = delete;
    WorldServices& operator=(const WorldServices&) = delete;

    /// Each replaces the world; after a failure the old one stays.
    GameWorld& Create(const GameWorldInfo& setup);
    GameWorld& Load(const SerializableGameWorld& snapshot);

    /// Fails while there is no world.
    GameWorld& World() const { return Get<GameWorld>(); }

    bool GetService(ServiceRequest& request) const override;

private:
    std::unique_ptr<GameWorld> world_;
};

}  // namespace scorvex
