#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/dictionary.h"
#include "client/core/services/store/store_service.h"
#include "engine/core/signal.h"
#include "engine/tasks/task.h"

namespace scorvex {

class ILog;
class StrategyGameInstance;
struct InAppPurchase;

namespace UiExtensions {

/// What the store of the player's sign-in service calls a lot; the lot's own id when it has no other.
std::string GetProductId(const InAppPurchase& lot);

}  // namespace UiExtensions

/// Buys lots for real money on one kind of platform. The goods come with the server's world updates.
class IPurchasePlatform {
public:
    virtual ~IPurchasePlatform() = default;

    /// Raises one of the two signals, perhaps at once.
    virtual void BuyProduct(const InAppPurchase& lot) = 0;
    virtual void SetStrategyGameInstance(StrategyGameInstance& instance) = 0;
    virtual void ProcessLostPurchases() = 0;
    virtual bool IsPurchaseInProgress() const = 0;

    // Each is empty for a lot that the store does not know.
    virtual std::string GetPrice(const InAppPurchase& lot) const = 0;
    virtual std::string GetCurrency(const InAppPurchase& lot) const = 0;
    virtual std::string GetValue(const InAppPurchase& lot) const = 0;

    /// With the product id.
    using OnPurchaseSuccessEvent = engine::Signal<const std::string&>;
    /// With the product id and a message, which is empty when the player has cancelled.
    using OnPurchaseFiledEvent = engine::Signal<const std::string&, const std::string&>;

    OnPurchaseSuccessEvent OnPurchaseSuccess;
    OnPurchaseFiledEvent OnPurchaseError;
};

/// The platform of a device with a store: one purchase at a time, from a catalogue that is registered once.
class MobilePurchases final : public engine::Owner, public IPurchasePlatform, private IStoreListener {
public:
    explicit MobilePurchases(std::unique_ptr<IStoreService> store);

    void BuyProduct(const InAppPurchase& lot) override;
    void SetStrategyGameInstance(StrategyGameInstance& instance) override;
    void ProcessLostPurchases() override;
    bool IsPurchaseInProgress() const override { return purchaseInProgress_; }
    std::string GetPrice(const InAppPurchase& lot) const override;
    std::string GetCurrency(const InAppPurchase& lot) const override;
    std::string GetValue(const InAppPurchase& lot) const override;

    bool IsInitialized = false;

private:
    void OnInitialized() override { IsInitialized = true; }
    void OnInitializeFailed(InitializationFailureReason reason) override;
    PurchaseProcessingResult ProcessPurchase(const StoreProduct* product) override;
    void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) override;

    engine::Task<> Confirm(StoreProduct product);
    void Refuse(const std::string& id, const std::string& logLine, const std::string& message);
    const StoreProduct* ProductOf(const InAppPurchase& lot) const;
    const char* GetInitializeError() const;

    ILog& log_;
    std::unique_ptr<IStoreService> store_;
    /// The session belongs to its game instance.
    std::weak_ptr<PlayerApi> playerApi_;
    bool purchaseInProgress_ = false;
    InitializationFailureReason initializeError_{};
};

/// The engine service through which screens buy. Every request is answered exactly once.
class Purchases final : public engine::Owner {
public:
    using Callback = std::function<void(const std::string& productId, bool isSuccess, const std::string& error)>;

    /// The error of a request that was dropped because of another. There is nothing to tell the player.
    static constexpr const char* Ignored = "ignore";

    static Purchases& Instance();

    /// With the local store.
    Purchases();
    explicit Purchases(std::unique_ptr<IPurchasePlatform> platform);

    void BuyProduct(const InAppPurchase& lot, Callback callback);
    void SetStrategyGameInstance(StrategyGameInstance& strategyGameInstance);
    /// Has the store go through the purchases that were left unconfirmed.
    void ProcessLostPurchases() { store_->ProcessLostPurchases(); }

    /// Such as "4.99 USD", and its two halves.
    std::string GetPrice(const InAppPurchase& lot) const { return store_->GetPrice(lot); }
    std::string GetValue(const InAppPurchase& lot) const { return store_->GetValue(lot); }
    std::string GetCurrency(const InAppPurchase& lot) const { return store_->GetCurrency(lot); }

private:
    void Answer(const std::string& id, bool isSuccess, const std::string& error);

    ILog& log_;
    std::unique_ptr<IPurchasePlatform> store_;
    Dictionary<std::string, Callback> callbacks_;
};

}  // namespace scorvex
