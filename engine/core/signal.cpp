#include "engine/core/signal.h"

#include <algorithm>
#include <utility>

namespace scorvex::engine {

void SignalBase::Disconnect(const Owner& owner) {
    for (const auto& listener : listeners_) {
        if (listener->Life == owner.GetLifetime()) listener->Life = {};
    }
    std::erase_if(listeners_, [](const auto& listener) { return !listener->Life.IsAlive(); });
}

void SignalBase::Clear() {
    for (const auto& listener : std::exchange(listeners_, {})) listener->Life = {};
}

bool SignalBase::HasListeners() const {
    return std::ranges::any_of(listeners_, [](const auto& listener) { return listener->Life.IsAlive(); });
}

void SignalBase::Add(const Owner& owner, std::shared_ptr<Listener> listener) {
    std::erase_if(listeners_, [](const auto& entry) { return !entry->Life.IsAlive(); });
    listener->Life = owner.GetLifetime();
    listeners_.push_back(std::move(listener));
}

}  // namespace scorvex::engine
