#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/enums.h"
#include "base/shared.h"

// What the game needs of a store that sells for real money.
namespace scorvex {

class PlayerApi;

enum class InitializationFailureReason : std::int32_t { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
SCORVEX_ENUM(InitializationFailureReason, PurchasingUnavailable, NoProductsAvailable, AppNotKnown)

enum class PurchaseFailureReason : std::int32_t {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};
SCORVEX_ENUM(PurchaseFailureReason, PurchasingUnavailable, ExistingPurchasePending, ProductUnavailable,
             SignatureInvalid, UserCancelled, PaymentDeclined, DuplicateTransaction, Unknown)

/// A store keeps a pending purchase open, and delivers it again, until it is confirmed.
enum class PurchaseProcessingResult { Complete, Pending };

/// Something that can be bought again and again.
struct StoreProduct {
    std::string Id;
    /// In hundredths of the currency.
    std::int64_t Price = 0;
    std::string IsoCurrencyCode;
    bool IsAvailableToPurchase = true;
    /// Set in a product that has been bought.
    std::string Receipt;
};

/// A store answers through this, and never from inside the call that asked.
class IStoreListener {
public:
    virtual ~IStoreListener() = default;

    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    /// Null for a damaged record.
    virtual PurchaseProcessingResult ProcessPurchase(const StoreProduct* product) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) = 0;
};

class IStoreService {
public:
    virtual ~IStoreService() = default;

    /// The prices in the catalogue are the game's suggestions. The listener outlives the store.
    virtual void Initialize(std::vector<StoreProduct> catalogue, IStoreListener& listener) = 0;
    /// Null for a product that the store does not know.
    virtual const StoreProduct* FindProduct(const std::string& id) const = 0;
    /// `buyer` is the session of the account that is to get the goods.
    virtual void InitiatePurchase(const StoreProduct& product, const PlayerApi& buyer) = 0;
    virtual void ConfirmPendingPurchase(const StoreProduct& product) = 0;
    /// Delivers the purchases that are still open once more.
    virtual void RedeliverPendingPurchases() = 0;
};

}  // namespace scorvex
