/*
 * Sells the catalogue given to Initialize by asking the game server to grant the goods, and
 * reports to one listener. InitiatePurchase sends the request and Settle waits for the reply, then
 * either reports a failure or records the purchase as pending and delivers it. A pending purchase
 * stays open until it is confirmed by its receipt. Initialize must come first, because it sets the
 * listener.
 */
#include "client/core/services/store/local_store.h"

#include <algorithm>

#include "base/encoding.h"
#include "base/guid.h"
#include "client/net/logging/game_log.h"
#include "client/net/rest/api_reply.h"
#include "client/net/rest/server_api.h"
#include "client/net/session/player_api.h"
#include "engine/tasks/waits.h"

namespace scorvex {

void LocalStore::Initialize(std::vector<StoreProduct> catalogue, IStoreListener& listener) {
    products_ = std::move(catalogue);
    listener_ = &listener;
    Open().Forget();
}

engine::Task<> LocalStore::Open() {
    // Waiting a frame lets Initialize return before the listener hears the result.
    co_await engine::NextFrame();
    if (products_.empty()) {
        listener_->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);
    } else {
        listener_->OnInitialized();
    }
}

// The pointer leads into products_, so the next Initialize invalidates it.
const StoreProduct* LocalStore::FindProduct(const std::string& id) const {
    const auto found = std::ranges::find(products_, id, &StoreProduct::Id);
    return found == products_.end() ? nullptr : &*found;
}

void LocalStore::InitiatePurchase(const StoreProduct& product, const PlayerApi& buyer) {
    auto bought = product;
    // The receipt is both the transaction id sent to the server and the key in pending_, so two
    // purchases of one product stay distinct.
    bought.Receipt = Guid::NewGuid().ToString("N");
    const auto path =
        fmt::format("api/store/purchase?productId={}&transactionId={}", EscapeUriData(bought.Id), bought.Receipt);
    const HttpHeaders headers{{"X-Auth-Token", buyer.AuthToken}, {"Accept", "application/x-msgpack"}};
    Settle(bought, HttpClient(buyer.Server->BaseAddress).UploadAsStream(path, {}, headers)).Forget();
}

engine::Task<> LocalStore::Settle(StoreProduct bought, Promise<ResponseStream> grant) {
    co_await engine::NextFrame();
    co_await grant.IgnoreFault();

    // A reply without Success keeps this reason; an exception while reading the reply replaces it.
    auto refusal = std::optional(PurchaseFailureReason::DuplicateTransaction);
    try {
        if (ReadMsgPackResponse<api::SuccessResponse>(grant)->Success) refusal.reset();
    } catch (const Exception& failure) {
        GameLogManager::Default().GetLogger<LocalStore>(LogGroup::Purchases).Warn(failure.Message());
        refusal = PurchaseFailureReason::PurchasingUnavailable;
    }
    if (refusal) {
        listener_->OnPurchaseFailed(bought, *refusal);
    } else {
        // Recorded before delivery, because a listener that answers Complete has the entry erased
        // at once.
        pending_.push_back(bought);
        Deliver(bought);
    }
}

void LocalStore::Deliver(const StoreProduct& bought) {
    if (listener_->ProcessPurchase(&bought) == PurchaseProcessingResult::Complete) ConfirmPendingPurchase(bought);
}

void LocalStore::ConfirmPendingPurchase(const StoreProduct& product) {
    std::erase_if(pending_, [&](const auto& open) { return open.Receipt == product.Receipt; });
}

void LocalStore::RedeliverPendingPurchases() {
    engine::After(*this, 0, [this] {
        // A copy is walked because Deliver may erase from pending_.
        for (const auto& bought : std::vector(pending_)) Deliver(bought);
    });
}

}  // namespace scorvex
