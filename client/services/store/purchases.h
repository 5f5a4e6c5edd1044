#pragma once

#include "engine/core/owner.h"

namespace scorvex {

class StrategyGameInstance;

/// Routes purchases between the store and the game server.
class Purchases final : public engine::Owner {
public:
    static Purchases& Instance();

    void SetStrategyGameInstance(StrategyGameInstance& strategyGameInstance);
    /// Has the store go through the purchases that were left unconfirmed.
    void ProcessLostPurchases();
};

}  // namespace scorvex
