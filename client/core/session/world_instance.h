#pragma once

#include <memory>
#include <optional>

#include "base/date_time.h"
#include "base/shared.h"
#include "client/net/async/promise.h"
#include "engine/scene/component.h"
#include "shared/world/service_provider.h"

namespace scorvex {

class CommandProcessor;
class GameWorld;
class ILog;

/// A component that loads a world, runs its clock and answers its service lookups.
class WorldInstance : public engine::Component, public IServiceProvider {
public:
    /// Absent until the world is loaded.
    virtual Shared<scorvex::GameWorld> FindGameWorld() const = 0;
    virtual Shared<scorvex::CommandProcessor> FindCommandProcessor() const = 0;
    /// These fail instead.
    scorvex::GameWorld& GameWorld() const;
    scorvex::CommandProcessor& CommandProcessor() const;

    /// Whether `Loading` has ended without a failure.
    bool IsLoaded() const;

    /// The game data, the world with its clock and helpers, the command processor and the log manager.
    bool GetService(ServiceRequest& request) const override;

    /// The provider to build the world with. It asks this instance; once that is gone it still has the game data and
    /// the world that the instance last held, so whoever keeps that world can go on reading it.
    Shared<const IServiceProvider> WorldProvider() const;

    Shared<scorvex::GameData> GameData;
    std::optional<Promise<>> Loading;

protected:
    explicit WorldInstance(ILog& log);

    /// Adds the time since the last frame to the world's clock, and applies what commands have queued.
    void OnUpdate() override;
    void OnDestroyed() override;

    ILog& log_;
    DateTime lastUpdateTime_;

private:
    class LastingProvider;

    std::shared_ptr<LastingProvider> provider_;
};

}  // namespace scorvex
