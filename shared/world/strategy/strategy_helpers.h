#pragma once

#include "shared/world/service_provider.h"

namespace scorvex {

/// The helpers through which rules read and change a player's world. They reach one another through the provider.
class StrategyHelpers final : public IServiceProvider {
public:
    explicit StrategyHelpers(const IServiceProvider& serviceProvider);

    /// Passes the question on to the provider.
    bool GetService(ServiceRequest& request) const override { return serviceProvider_.GetService(request); }

    /// Offers the set and what it holds, on behalf of the world's provider.
    bool OfferHelpers(ServiceRequest& request);

private:
    const IServiceProvider& serviceProvider_;
};

}  // namespace scorvex
