#pragma once

#include <any>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "base/dictionary.h"
#include "shared/commands/command.h"
#include "shared/data/values/game_random.h"
#include "shared/events/event.h"
#include "shared/world/game_time.h"
#include "shared/world/service_provider.h"

namespace scorvex {

class GameWorld;
class ILog;

/// What one run of a command works with. It answers its own clock and generator, and hands every other service to the
/// world's provider.
class ExecutionContext final : public IServiceProvider {
public:
    ExecutionContext(Shared<scorvex::Command> command, const IServiceProvider& serviceProvider, GameTime time,
                     std::string toRevision);
    ExecutionContext(const ExecutionContext&) = delete;
    ExecutionContext& operator=(const ExecutionContext&) = delete;

    const scorvex::GameData& GameData() const { return Get<scorvex::GameData>(); }
    scorvex::GameWorld& GameWorld() const { return Get<scorvex::GameWorld>(); }
    /// The logger of the command's class.
    ILog& Log() const;
    /// Seeded from `ToRevision`, so the order of its draws is part of every command's behaviour.
    GameRandom& Random() const;

    void Raise(AnyOf<IEvent> event) { Events.push_back(std::move(event)); }

    /// The scratch value under `key`, which starts as `T()`. The reference lasts as long as the context.
    template <class T>
    T& Property(std::string_view key) {
        auto& property = Properties[key];
        if (!property.has_value()) property = std::make_shared<T>();
        return *std::any_cast<const std::shared_ptr<T>&>(property);
    }

    bool GetService(ServiceRequest& request) const override;

    const Shared<scorvex::Command> Command;
    mutable GameTime Time;  ///< Stands still while the command runs. Mutable only to be handed out as a service.
    const std::string FromRevision;
    const std::string ToRevision;
    /// In the order raised. Rules append while others read, so walk it by index.
    std::vector<AnyOf<IEvent>> Events;
    Dictionary<std::string, std::any> Properties;

private:
    const IServiceProvider& serviceProvider_;
    mutable std::optional<GameRandom> hashRandom_;
    mutable ILog* log_ = nullptr;
};

/// Reported before a run.
struct CommandExecutingArgs {
    CommandExecutingArgs(Shared<scorvex::Command> command, Shared<ExecutionContext> context);

    Shared<scorvex::Command> Command;
    Shared<ExecutionContext> Context;

    std::string ToString() const;
};

/// Reported after a run, however it ended.
struct CommandExecutedArgs {
    CommandExecutedArgs(Shared<scorvex::Command> command, Shared<ExecutionContext> context,
                        std::exception_ptr error = nullptr);

    Shared<scorvex::Command> Command;
    Shared<ExecutionContext> Context;
    std::exception_ptr Error;

    bool IsSuccessful() const { return !Error; }
    std::string ToString() const;
};

/// What a successful run gives its caller.
struct ExecutionResult {
    ExecutionResult(Shared<scorvex::Command> command, Shared<ExecutionContext> context, std::string fromRevision);

    Shared<scorvex::Command> Command;
    Shared<ExecutionContext> Context;
    std::string FromRevision;

    const std::string& ToRevision() const { return Context->ToRevision; }
    const Dictionary<std::string, std::any>& Properties() const { return Context->Properties; }
    std::string ToString() const;
};

}  // namespace scorvex
