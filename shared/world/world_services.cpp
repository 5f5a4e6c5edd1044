/*
 * Builds or loads the world it owns and answers service requests from it first.
 */
#include "shared/world/world_services.h"

#include "shared/world/snapshot.h"

namespace scorvex {

GameWorld& WorldServices::Create(const GameWorldInfo& setup) {
    // Until construction succeeds, `world_` keeps its old value, and requests made meanwhile are
    // answered from that.
    world_ = std::make_unique<GameWorld>(*this, setup);
    return *world_;
}

GameWorld& WorldServices::Load(const SerializableGameWorld& snapshot) {
    world_ = snapshot.ToGameWorld(*this);
    return *world_;
}

bool WorldServices::GetService(ServiceRequest& request) const {
    return (world_ && world_->OfferServices(request)) || ServiceContainer::GetService(request);
}

}  // namespace scorvex
