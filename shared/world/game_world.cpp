/*
 * Ties an entity store to a revision, a clock and the helpers of one world type. The constructor
 * picks the helpers from the type text and rejects any other text, so the rest of the code can
 * count on exactly one helper pointer being set. The header taken from a world holds what the
 * constructor needs to set up another, except the entities.
 */
#include "shared/world/game_world.h"

#include <fmt/format.h>

#include "shared/world/strategy/strategy_helpers.h"
#include "shared/world/tactical/tactical_helpers.h"
#include "shared/world/wire_namespaces.h"

namespace scorvex {
namespace {

EntityWorld& RequireStore(const std::unique_ptr<EntityWorld>& world) {
    RequireNotNull(world, "world");
    return *world;
}

}  // namespace

SCORVEX_WIRE_RECORD(wire_namespace::World, GameWorldInfo, GameWorldId, GameDataVersion, Revision, GameTime, WorldType)

GameWorldInfo GameWorldInfo::Of(const GameWorld& gameWorld) {
    return {gameWorld.Id, gameWorld.GameDataVersion(), gameWorld.revision_, gameWorld.Time.Ticks(),
            gameWorld.WorldType};
}

std::string GameWorldInfo::ToString() const {
    return fmt::format("GameWorld, id: {0}, rev: {1}, time: {2}, v: {3}, type: {4}", OrEmpty(GameWorldId),
                       OrEmpty(Revision), GameTime, TextOf(GameDataVersion), OrEmpty(WorldType));
}

// Members are initialised in the order of the header, so `World` is bound while `world` still
// holds the store; the later move leaves the store at the same address. Declaring `store_` ahead
// of `World` would bind the reference through an emptied pointer.
GameWorld::GameWorld(const IServiceProvider& serviceProvider, const GameWorldInfo& setup,
                     std::unique_ptr<EntityWorld> world)
    : Id(setup.GameWorldId),
      WorldType(OrEmpty(setup.WorldType)),
      World(RequireStore(world)),
      store_(std::move(world)),
      gameDataVersion_(setup.GameDataVersion),
      revision_(setup.Revision) {
    if (WorldType == TYPE_STRATEGY) {
        strategyHelpers_ = std::make_unique<StrategyHelpers>(serviceProvider);
    } else if (WorldType == TYPE_TACTICAL) {
        tacticalHelpers_ = std::make_unique<TacticalHelpers>(serviceProvider);
    } else {
        throw ArgumentException("Invalid world type '" + WorldType + "'.");
    }
    // The clock stands at zero until the helpers are made. A negative tick count in the header
    // throws here.
    Time = GameTime(TimeSpan::FromTicks(setup.GameTime));
}

// Defined here because the header only declares the helper classes, and deleting them needs their
// full definitions.
GameWorld::~GameWorld() = default;

StrategyHelpers& GameWorld::Strategy() const {
    if (strategyHelpers_) return *strategyHelpers_;
    throw InvalidOperationException("Strategy helper is called while world type is " + WorldType + ".");
}

TacticalHelpers& GameWorld::Tactical() const {
    if (tacticalHelpers_) return *tacticalHelpers_;
    throw InvalidOperationException("Tactical helper is called while world type is " + WorldType + ".");
}

bool GameWorld::OfferServices(ServiceRequest& request) {
    if (request.Offer(*this) || request.Offer(Time)) return true;
    return strategyHelpers_ ? strategyHelpers_->OfferHelpers(request) : tacticalHelpers_->OfferHelpers(request);
}

std::string GameWorld::ToString() const {
    return fmt::format("GameWorld, id: {0}, rev: {1}, time: {2}, v: {3}", OrEmpty(Id), Revision(),
                       Time.Span().ToString(), TextOf(gameDataVersion_));
}

}  // namespace scorvex
