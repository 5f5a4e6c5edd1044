#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/owner.h"

namespace scorvex {

/// An event that any thread may connect to and disconnect from, also while it is being raised; none of two
/// connections at once is lost. It is raised on the main thread, and its listeners end with their owners, as those of
/// `engine::Signal` do. A raise calls the listeners that were connected when it began and have not been disconnected
/// since; a listener may connect, disconnect or destroy the signal.
template <class... Arguments>
class ConcurrentSignal {
public:
    ConcurrentSignal() = default;
    ConcurrentSignal(const ConcurrentSignal&) = delete;
    ConcurrentSignal& operator=(const ConcurrentSignal&) = delete;
    ~ConcurrentSignal() {
        Clear();
        *lives_ = false;
    }

    void Connect(const engine::Owner& owner, std::function<void(Arguments...)> callback) {
        auto listener = std::make_shared<Listener>(owner.GetLifetime(), std::move(callback));
        const std::scoped_lock lock(mutex_);
        auto listeners = std::make_shared<List>(*listeners_);
        listeners->push_back(std::move(listener));
        listeners_ = std::move(listeners);
    }

    /// Removes every listener of `owner`.
    void Disconnect(const engine::Owner& owner) {
        RemoveWhere([&](const Listener& listener) { return listener.Life == owner.GetLifetime(); });
    }

    void Clear() {
        RemoveWhere([](const Listener&) { return true; });
    }

    bool HasListeners() const {
        const auto listeners = Snapshot();
        for (const auto& listener : *listeners) {
            if (listener->IsCalled()) return true;
        }
        return false;
    }

    void Raise(Arguments... arguments) const {
        const auto listeners = Snapshot();
        const auto lives = lives_;
        bool hasEnded = false;
        for (const auto& listener : *listeners) {
            if (!*lives) return;
            if (listener->IsCalled()) {
                listener->Call(arguments...);
            } else {
                hasEnded = true;
            }
        }
        // Owners end on the main thread, where the signal is raised, so only here is it safe to ask after them.
        if (hasEnded && *lives) {
            const_cast<ConcurrentSignal&>(*this).RemoveWhere(
                [](const Listener& listener) { return !listener.Life.IsAlive(); });
        }
    }

private:
    struct Listener {
        Listener(engine::Lifetime life, std::function<void(Arguments...)> call) : Life(life), Call(std::move(call)) {}

        bool IsCalled() const { return IsConnected.load(std::memory_order_acquire) && Life.IsAlive(); }

        const engine::Lifetime Life;
        const std::function<void(Arguments...)> Call;
        std::atomic<bool> IsConnected = true;
    };
    using List = std::vector<std::shared_ptr<Listener>>;

    std::shared_ptr<const List> Snapshot() const {
        const std::scoped_lock lock(mutex_);
        return listeners_;
    }

    /// The list is replaced, never changed in place, so that a raise can walk the one it took.
    template <class Predicate>
    void RemoveWhere(Predicate predicate) {
        const std::scoped_lock lock(mutex_);
        auto listeners = std::make_shared<List>();
        for (const auto& listener : *listeners_) {
            if (predicate(*listener)) {
                listener->IsConnected.store(false, std::memory_order_release);
            } else {
                listeners->push_back(listener);
            }
        }
        listeners_ = std::move(listeners);
    }

    mutable std::mutex mutex_;
    std::shared_ptr<const List> listeners_ = std::make_shared<const List>();
    /// Read by a raise that a listener may have ended by destroying the signal.
    std::shared_ptr<std::atomic<bool>> lives_ = std::make_shared<std::atomic<bool>>(true);
};

}  // namespace scorvex
