/*
 * Keeps a signal's list of listeners valid while their callbacks change it or destroy the signal.
 * Disconnecting blanks a listener's lifetime, and Sweep erases such entries once no raise is
 * walking the list; the outermost Raising does this as it ends.
 */
#include "engine/core/signal.h"

#include <algorithm>
#include <utility>

namespace scorvex::engine {

SignalBase::Raising::Raising(const SignalBase& signal)
    : signal_(&signal), outer_(std::exchange(signal.raising_, this)) {}

SignalBase::Raising::~Raising() {
    if (!signal_) return;
    signal_->raising_ = outer_;
    if (!outer_) signal_->Sweep();
}

SignalBase::~SignalBase() {
    Clear();
    if (!raising_) return;
    // The listeners being called must outlive their calls, so the outermost raise keeps them.
    Raising* outermost = raising_;
    // Each raise under way must learn that the signal is gone, or its destructor would write to
    // freed memory. The last one reached is the outermost, which outlives the others.
    for (Raising* raising = raising_; raising; raising = raising->outer_) {
        raising->signal_ = nullptr;
        outermost = raising;
    }
    outermost->orphaned_ = std::move(listeners_);
}

void SignalBase::Disconnect(const Owner& owner) {
    for (const auto& listener : listeners_) {
        if (listener->Life == owner.GetLifetime()) listener->Life = {};
    }
    Sweep();
}

void SignalBase::Clear() {
    for (const auto& listener : listeners_) listener->Life = {};
    Sweep();
}

bool SignalBase::HasListeners() const {
    return std::ranges::any_of(listeners_, [](const auto& listener) { return listener->Life.IsAlive(); });
}

void SignalBase::Add(const Owner& owner, std::shared_ptr<Listener> listener) {
    // Sweeping here keeps the list from growing when owners come and go but the signal is never
    // raised.
    Sweep();
    listener->Life = owner.GetLifetime();
    listeners_.push_back(std::move(listener));
}

void SignalBase::Sweep() const {
    if (!raising_) std::erase_if(listeners_, [](const auto& listener) { return !listener->Life.IsAlive(); });
}

}  // namespace scorvex::engine
