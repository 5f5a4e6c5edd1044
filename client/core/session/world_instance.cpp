/*
 * Gives each kind of world instance its service lookup, its clock and its behaviour after
 * destruction. Derived classes say through FindGameWorld and FindCommandProcessor what they
 * currently hold; the getters here throw when there is nothing, while GetService passes on to the
 * next source.
 */
#include "client/core/session/world_instance.h"

#include "base/clock.h"
#include "client/net/logging/game_log.h"
#include "shared/commands/command_processor.h"
#include "shared/data/game_data.h"
#include "shared/world/game_world.h"

namespace scorvex {

// Shared separately from the instance, so it can go on answering after the instance is gone. While
// the handle is valid it forwards to the instance's own override; afterwards it uses what
// OnDestroyed left, and no longer offers a processor.
class WorldInstance::LastingProvider final : public engine::Owner, public IServiceProvider {
public:
    bool GetService(ServiceRequest& request) const override {
        if (Instance) return Instance->GetService(request);
        if (GameData && request.Offer(*GameData)) return true;
        if (const auto world = World.lock(); world && world->OfferServices(request)) return true;
        return request.Offer<ILogManager>(GameLogManager::Default());
    }

    engine::Handle<WorldInstance> Instance;
    Shared<scorvex::GameData> GameData;
    /// The instance's world, for as long as someone else keeps it.
    std::weak_ptr<scorvex::GameWorld> World;
};

WorldInstance::WorldInstance(ILog& log)
    : log_(log), lastUpdateTime_(Clock::UtcNow()), provider_(std::make_shared<LastingProvider>()) {
    provider_->Instance = this;
}

Shared<const IServiceProvider> WorldInstance::WorldProvider() const { return provider_; }

GameWorld& WorldInstance::GameWorld() const {
    if (const auto world = FindGameWorld()) return *world;
    throw InvalidOperationException("GameWorld is not ready or disposed.");
}

CommandProcessor& WorldInstance::CommandProcessor() const {
    if (const auto processor = FindCommandProcessor()) return *processor;
    throw InvalidOperationException("CommandProcessor is not ready or disposed.");
}

// Loading that ended with errors counts as not loaded, so OnUpdate never advances such a world.
bool WorldInstance::IsLoaded() const { return Loading && Loading->IsCompleted() && !Loading->HasErrors(); }

bool WorldInstance::GetService(ServiceRequest& request) const {
    if (GameData && request.Offer(*GameData)) return true;
    if (const auto world = FindGameWorld(); world && world->OfferServices(request)) return true;
    if (const auto processor = FindCommandProcessor(); processor && request.Offer(*processor)) return true;
    return request.Offer<ILogManager>(GameLogManager::Default());
}

void WorldInstance::OnUpdate() {
    const auto world = FindGameWorld();
    if (!IsLoaded() || !world) return;
    try {
        const auto now = Clock::UtcNow();
        const auto elapsed = now - std::exchange(lastUpdateTime_, now);
        // If the system clock is set back, the world's time stands still: readings of 100, 95 and
        // 97 seconds add nothing and then 2.
        if (elapsed.Ticks > 0) world->Time.SetSpan(world->Time.Span() + elapsed);
        world->World.Update();
    } catch (const std::exception& failure) {
        log_.Error("Failed to update the world.", failure);
    }
}

// Fills the provider here, while the virtual FindGameWorld still reaches the derived class's
// world.
void WorldInstance::OnDestroyed() {
    log_.InfoFormat("{0} has been destroyed. instanceId: {1}", TypeName(), GetLifetime().Hash());
    provider_->GameData = GameData;
    // The battle's view may still show the world for a while, and its helpers find the world through here.
    provider_->World = FindGameWorld().Pointer();
}

}  // namespace scorvex
