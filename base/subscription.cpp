/*
 * Empties each holder before its callback runs, so a callback that re-enters finds nothing left to
 * end.
 */
#include "base/subscription.h"

namespace scorvex {

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    // The old subscription ends on return, once the new one is in place. Moving onto itself
    // changes nothing.
    const Subscription displaced(std::exchange(end_, std::exchange(other.end_, nullptr)));
    return *this;
}

void Subscription::Dispose() {
    if (const auto end = std::exchange(end_, nullptr)) {
        end();
    }
}

void SubscriptionBag::Clear() {
    for (auto& subscription : std::exchange(subscriptions_, {})) {
        subscription.Dispose();
    }
}

}  // namespace scorvex
