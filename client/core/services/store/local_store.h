#pragma once

#include "client/core/services/store/store_service.h"
#include "client/net/http/http_client.h"

namespace scorvex {

/// The store of this machine. It takes no money: it has the local game server grant the goods, and the purchase
/// succeeds when that server agrees.
class LocalStore final : public engine::Owner, public IStoreService {
public:
    void Initialize(std::vector<StoreProduct> catalogue, IStoreListener& listener) override;
    const StoreProduct* FindProduct(const std::string& id) const override;
    void InitiatePurchase(const StoreProduct& product, const PlayerApi& buyer) override;
    void ConfirmPendingPurchase(const StoreProduct& product) override;
    void RedeliverPendingPurchases() override;

private:
    engine::Task<> Open();
    engine::Task<> Settle(StoreProduct bought, Promise<ResponseStream> grant);
    void Deliver(const StoreProduct& bought);

    IStoreListener* listener_ = nullptr;
    std::vector<StoreProduct> products_;
    std::vector<StoreProduct> pending_;
};

}  // namespace scorvex
