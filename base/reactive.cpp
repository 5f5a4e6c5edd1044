#include "base/reactive.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace scorvex::detail {
namespace {

struct Entry {
    HandlerList::Handler Handle;
    std::atomic<bool> IsActive = true;
};

using Entries = std::vector<std::shared_ptr<Entry>>;

}  // namespace

/// The list is replaced rather than edited, so a delivery walks the list as it was without copying it.
struct HandlerList::State {
    std::shared_ptr<const Entries> Snapshot() {
        const std::scoped_lock lock(mutex_);
        return entries_;
    }

    /// Returns the list as it was. Handlers die with that, outside the lock: they may own subscriptions themselves.
    template <class Edit>
    std::shared_ptr<const Entries> Change(Edit edit) {
        const std::scoped_lock lock(mutex_);
        auto entries = entries_ ? *entries_ : Entries();
        edit(entries);
        return std::exchange(entries_, entries.empty() ? nullptr : std::make_shared<const Entries>(std::move(entries)));
    }

private:
    std::mutex mutex_;
    std::shared_ptr<const Entries> entries_;
};

HandlerList::HandlerList() : state_(std::make_shared<State>()) {}

HandlerList::~HandlerList() { Clear(); }

Subscription HandlerList::Add(Handler handler, const void* firstMessage) const {
    const auto entry = std::make_shared<Entry>();
    entry->Handle = std::move(handler);
    state_->Change([&](Entries& entries) { entries.push_back(entry); });

    Subscription subscription([weakState = std::weak_ptr(state_), weakEntry = std::weak_ptr(entry)] {
        const auto state = weakState.lock();
        const auto ended = weakEntry.lock();
        if (state && ended) {
            ended->IsActive = false;
            state->Change([&](Entries& entries) { std::erase(entries, ended); });
        }
    });
    if (firstMessage) {
        entry->Handle(firstMessage);
    }
    return subscription;
}

void HandlerList::Deliver(const void* message) const {
    // A handler may destroy this list, so nothing after the snapshot touches it.
    if (const auto entries = state_->Snapshot()) {
        for (const auto& entry : *entries) {
            if (entry->IsActive) {
                entry->Handle(message);
            }
        }
    }
}

void HandlerList::Clear() {
    state_->Change([](Entries& entries) {
        for (const auto& entry : std::exchange(entries, {})) {
            entry->IsActive = false;
        }
    });
}

bool HandlerList::empty() const { return !state_->Snapshot(); }

}  // namespace scorvex::detail
