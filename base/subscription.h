#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace scorvex {

/// Keeps a subscription going, and ends it when destroyed. It may outlive what it subscribes to.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    /// `end` runs at most once, and must not throw.
    explicit Subscription(std::function<void()> end) : end_(std::move(end)) {}
    Subscription(Subscription&& other) noexcept : end_(std::exchange(other.end_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept;
    ~Subscription() { Dispose(); }

    /// Whether the token still has something to end.
    explicit operator bool() const { return static_cast<bool>(end_); }

    void Dispose();
    /// Lets the subscription run for as long as its source lives. Only for handlers that cannot outlive their owner.
    void Detach() { end_ = nullptr; }

private:
    std::function<void()> end_;
};

/// The subscriptions of one owner, which end together.
class SubscriptionBag {
public:
    SubscriptionBag() = default;
    SubscriptionBag(SubscriptionBag&&) noexcept = default;
    SubscriptionBag& operator=(SubscriptionBag&&) noexcept = default;
    ~SubscriptionBag() { Clear(); }

    void Add(Subscription subscription) { subscriptions_.push_back(std::move(subscription)); }
    void operator+=(Subscription subscription) { Add(std::move(subscription)); }

    /// Ends them in the order in which they were added. The bag can be filled again.
    void Clear();

    std::size_t size() const { return subscriptions_.size(); }
    bool empty() const { return subscriptions_.empty(); }

private:
    std::vector<Subscription> subscriptions_;
};

}  // namespace scorvex
