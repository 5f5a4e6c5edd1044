#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {

StrategyHelpers::StrategyHelpers(const IServiceProvider& serviceProvider) : serviceProvider_(serviceProvider) {}

bool StrategyHelpers::OfferHelpers(ServiceRequest& request) { return request.Offer(*this); }

}  // namespace scorvex
