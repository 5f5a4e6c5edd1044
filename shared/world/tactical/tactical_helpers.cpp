#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex {

TacticalHelpers::TacticalHelpers(const IServiceProvider& serviceProvider) : serviceProvider_(serviceProvider) {}

bool TacticalHelpers::OfferHelpers(ServiceRequest& request) { return request.Offer(*this); }

}  // namespace scorvex
