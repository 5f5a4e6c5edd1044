#pragma once

#include <memory>
#include <utility>

#include "base/subscription.h"
#include "engine/core/owner.h"

namespace scorvex {

/// Subscriptions of a battle screen that end with the battle view they were made for, or sooner: when their holder
/// starts over for another entry, or ends.
class BattleViewSubscriptions {
public:
    BattleViewSubscriptions() = default;
    BattleViewSubscriptions(const BattleViewSubscriptions&) = delete;
    BattleViewSubscriptions& operator=(const BattleViewSubscriptions&) = delete;
    ~BattleViewSubscriptions() { bag_->Clear(); }

    /// Ends what is held; what is added from now on ends with `view` too (none: with this holder alone).
    void StartOver(const engine::Owner* view) {
        bag_->Clear();
        bag_ = std::make_shared<SubscriptionBag>();
        if (view) view->Keep(std::shared_ptr<void>(nullptr, [bag = bag_](void*) { bag->Clear(); }));
    }

    void operator+=(Subscription subscription) { *bag_ += std::move(subscription); }
    void Clear() { bag_->Clear(); }
    bool empty() const { return bag_->empty(); }

private:
    // Shared with the view, which may outlive the holder, or the holder it.
    std::shared_ptr<SubscriptionBag> bag_ = std::make_shared<SubscriptionBag>();
};

}  // namespace scorvex
