/*
 * Turns a request to buy a lot into a store purchase and returns the outcome to the callback of
 * that request. Purchases keeps one callback per product id and passes the request to
 * MobilePurchases, which checks the session and the catalogue before it calls the store. The store
 * answers through the listener methods; these lead to a success or error signal, and
 * Purchases::Answer hands the result to the waiting callback. SetStrategyGameInstance has to run
 * before buying, since it supplies the session and registers the catalogue. Both classes use
 * GetProductId, so the ids in the catalogue, signals and callbacks match.
 */
#include "client/core/services/store/purchases.h"

#include "client/core/accounts/social_api.h"
#include "client/core/services/store/local_store.h"
#include "client/core/session/strategy_game_instance.h"
#include "client/net/logging/game_log.h"
#include "client/net/session/player_api.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tasks/waits.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/purchases.h"

namespace scorvex {
namespace {

/// The currency of a lot's approximate cost.
constexpr const char* CatalogueCurrency = "USD";

Text ProductIdIn(SocialService service, const InAppPurchase& lot) {
    switch (service) {
        case SocialService::vk: return lot.VKItemId;
        case SocialService::fb: return lot.FBProductId;
        case SocialService::ok: return lot.OKProductCode;
        case SocialService::googlePlay: return lot.GoogleProductId;
        case SocialService::gameCenter: return lot.AppleProductId;
        case SocialService::qo: return lot.QuorinProductId;
        default: return std::nullopt;
    }
}

/// With at most two decimals, and no trailing zeros.
std::string PriceText(std::int64_t hundredths) {
    // The zeros go first and then the point, which keeps the first trim out of the whole units:
    // 450 gives "4.50" and then "4.5", while 1000 gives "10.00", "10." and then "10".
    return TrimEnd(TrimEnd(fmt::format("{}.{:02}", hundredths / 100, hundredths % 100), "0"), ".");
}

std::string DescribeRefusal(PurchaseFailureReason reason) {
    if (reason == PurchaseFailureReason::UserCancelled) return {};
    const bool isKnown = reason >= PurchaseFailureReason{} && reason <= PurchaseFailureReason::Unknown;
    return isKnown ? Format("Error: {0}", reason) : "Billing Unavailable.";
}

}  // namespace

// A lot that names no product for this store goes by its own id: as "", every such lot would be one product to the
// store, and the purchase of one would answer the callback of another.
std::string UiExtensions::GetProductId(const InAppPurchase& lot) {
    const auto id = ProductIdIn(SocialAPI::Instance().CurrentService(), lot);
    return IsNullOrEmpty(id) ? lot.Id : *id;
}

// The platform.

MobilePurchases::MobilePurchases(std::unique_ptr<IStoreService> store)
    : log_(GameLogManager::Default().GetLogger<MobilePurchases>(LogGroup::Purchases)), store_(std::move(store)) {}

void MobilePurchases::SetStrategyGameInstance(StrategyGameInstance& instance) {
    // Renewed on each call, even when the catalogue is already registered, because a rebuilt game
    // instance can bring another session.
    playerApi_ = instance.FindPlayerApi().Pointer();
    if (IsInitialized) return;

    std::vector<StoreProduct> catalogue;
    for (const auto& lot : instance.GameData->GetInAppPurchases(false)) {
        // Prices are in hundredths, so a cost of 5 is stored as 500. The cost is widened to 64
        // bits before the multiplication.
        catalogue.push_back({.Id = UiExtensions::GetProductId(lot),
                             .Price = std::int64_t{lot.ApproximateCost} * 100,
                             .IsoCurrencyCode = CatalogueCurrency});
    }
    store_->Initialize(std::move(catalogue), *this);
}

void MobilePurchases::OnInitializeFailed(InitializationFailureReason reason) {
    initializeError_ = reason;
    // While this is false, the next SetStrategyGameInstance registers the catalogue again.
    IsInitialized = false;
    log_.ErrorFormat("{0}", reason);
}

const char* MobilePurchases::GetInitializeError() const {
    switch (initializeError_) {
        case InitializationFailureReason::PurchasingUnavailable: return "In-App Purchases disabled in device settings.";
        case InitializationFailureReason::NoProductsAvailable: return "No products available for purchase.";
        default: return "The store reported the app as unknown.";
    }
}

void MobilePurchases::BuyProduct(const InAppPurchase& lot) {
    const auto id = UiExtensions::GetProductId(lot);
    // The lock keeps the session alive until InitiatePurchase has returned; it yields null once
    // the session is gone.
    const auto session = playerApi_.lock();
    if (!session || session->IsDisposed() || !session->IsActive() || session->IsAuthTokenExpired()) {
        return Refuse(id, "playerApi is invalid", "Please relogin");
    }
    if (!IsInitialized) return Refuse(id, GetInitializeError(), GetInitializeError());
    // No signal is raised here: Purchases::BuyProduct has seen that the store was busy and answers
    // the request itself.
    if (purchaseInProgress_) return;

    const auto* product = store_->FindProduct(id);
    if (!product || !product->IsAvailableToPurchase) {
        const std::string message = "Not purchasing product, either is not found or is not available for purchase";
        return Refuse(id, "BuyProductID: FAIL. " + message, message);
    }
    purchaseInProgress_ = true;
    log_.Debug("InitiatePurchase");
    store_->InitiatePurchase(*product, *session);
}

void MobilePurchases::Refuse(const std::string& id, const std::string& logLine, const std::string& message) {
    log_.Error(logLine);
    OnPurchaseError.Raise(id, message);
}

void MobilePurchases::OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) {
    // A failure that arrives with no purchase in progress carries an empty message, just like a
    // cancelled one.
    const auto message = purchaseInProgress_ ? DescribeRefusal(reason) : "";
    engine::RunGuarded("A purchase's callback", [&] { OnPurchaseError.Raise(product.Id, message); });
    purchaseInProgress_ = false;
    log_.ErrorFormat("Purchase Failed = {0}", reason);
}

// Pending keeps the purchase open in the store until Confirm closes it a frame later. A record
// without a receipt cannot be matched for confirmation, so it is reported as an error and closed
// with Complete. A null record is logged without a signal, as it has no id to report.
PurchaseProcessingResult MobilePurchases::ProcessPurchase(const StoreProduct* product) {
    if (product && !product->Receipt.empty()) {
        Confirm(*product).Forget();
        return PurchaseProcessingResult::Pending;
    }
    const std::string message = "Product information is corrupted";
    log_.Error(message);
    if (product) engine::RunGuarded("A purchase's callback", [&] { OnPurchaseError.Raise(product->Id, message); });
    purchaseInProgress_ = false;
    return PurchaseProcessingResult::Complete;
}

// Takes the product by value, since the object behind the store's pointer may be gone by the next
// frame.
engine::Task<> MobilePurchases::Confirm(StoreProduct product) {
    co_await engine::NextFrame();
    store_->ConfirmPendingPurchase(product);
    log_.Debug("ConfirmPendingPurchase " + product.Id);
    engine::RunGuarded("A purchase's callback", [&] { OnPurchaseSuccess.Raise(product.Id); });
    // Cleared after the callback, so a purchase requested from inside it still finds the store
    // busy and is answered with Ignored.
    purchaseInProgress_ = false;
}

void MobilePurchases::ProcessLostPurchases() {
    if (IsInitialized) store_->RedeliverPendingPurchases();
}

const StoreProduct* MobilePurchases::ProductOf(const InAppPurchase& lot) const {
    if (IsInitialized) return store_->FindProduct(UiExtensions::GetProductId(lot));
    log_.Error("storeController is Null");
    return nullptr;
}

std::string MobilePurchases::GetValue(const InAppPurchase& lot) const {
    const auto* product = ProductOf(lot);
    return product ? PriceText(product->Price) : "";
}

std::string MobilePurchases::GetCurrency(const InAppPurchase& lot) const {
    const auto* product = ProductOf(lot);
    return product ? product->IsoCurrencyCode : "";
}

std::string MobilePurchases::GetPrice(const InAppPurchase& lot) const {
    const auto* product = ProductOf(lot);
    return product ? PriceText(product->Price) + " " + product->IsoCurrencyCode : "";
}

// The router.

Purchases& Purchases::Instance() { return engine::Engine::Current().Service<Purchases>(); }

Purchases::Purchases() : Purchases(std::make_unique<MobilePurchases>(std::make_unique<LocalStore>())) {}

Purchases::Purchases(std::unique_ptr<IPurchasePlatform> platform)
    : log_(GameLogManager::Default().GetLogger<Purchases>(LogGroup::Purchases)), store_(std::move(platform)) {
    store_->OnPurchaseSuccess.Connect(*this, [this](const std::string& id) {
        log_.Debug("OnPurchaseSuccess " + id);
        Answer(id, true, "");
    });
    store_->OnPurchaseError.Connect(*this, [this](const std::string& id, const std::string& message) {
        log_.Error("OnPurchasesFaild " + id + " " + message);
        Answer(id, false, message);
    });
}

void Purchases::BuyProduct(const InAppPurchase& lot, Callback callback) {
    const auto id = UiExtensions::GetProductId(lot);
    log_.Debug("BuyProductById " + id);

    // A second request for the product that is being bought takes over that purchase; any other is dropped.
    const bool isBusy = store_->IsPurchaseInProgress();
    // Both values must be read before the lines below: the next one adds the key, and BuyProduct
    // may make the store busy.
    const bool takesOver = callbacks_.Contains(id);
    // Registered before the store is asked, because a refusal raises its signal inside that call.
    const auto replaced = std::exchange(callbacks_[id], std::move(callback));
    store_->BuyProduct(lot);
    if (replaced) replaced(id, false, Ignored);
    // With A in progress, a request for B is passed over by the store and answered here, while a
    // second request for A keeps its new callback for the outcome. If the store has already
    // refused the request, its entry is gone and Answer does nothing.
    if (isBusy && !takesOver) Answer(id, false, Ignored);
}

void Purchases::SetStrategyGameInstance(StrategyGameInstance& strategyGameInstance) {
    store_->SetStrategyGameInstance(strategyGameInstance);
}

void Purchases::Answer(const std::string& id, bool isSuccess, const std::string& error) {
    // A redelivered purchase can arrive when no request is waiting for it.
    if (!callbacks_.Contains(id)) return;
    // Taken out of the table before the call, so that an entry the callback makes for the same
    // product is not removed afterwards.
    const auto callback = std::move(callbacks_.At(id));
    callbacks_.Remove(id);
    if (callback) callback(id, isSuccess, error);
}

}  // namespace scorvex
