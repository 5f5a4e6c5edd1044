#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/owner.h"

namespace scorvex::engine {

/// The part of a signal that does not depend on its arguments.
class SignalBase {
public:
    SignalBase() = default;
    SignalBase(const SignalBase&) = delete;
    SignalBase& operator=(const SignalBase&) = delete;
    ~SignalBase() { Clear(); }

    /// Removes every listener of `owner`.
    void Disconnect(const Owner& owner);
    void Clear();
    bool HasListeners() const;

protected:
    struct Listener {
        Lifetime Life;
    };

    void Add(const Owner& owner, std::shared_ptr<Listener> listener);

    std::vector<std::shared_ptr<Listener>> listeners_;
};

/// An event whose listeners end with their owners. While it is raised, a listener may connect (and waits for the
/// next time), disconnect, or destroy the signal. A listener's failure reaches whoever raised it.
template <class... Arguments>
class Signal : public SignalBase {
public:
    void Connect(const Owner& owner, std::function<void(Arguments...)> callback) {
        Add(owner, std::make_shared<Callback>(Listener{}, std::move(callback)));
    }

    void Raise(Arguments... arguments) const {
        const auto snapshot = listeners_;
        for (const auto& listener : snapshot) {
            if (listener->Life.IsAlive()) static_cast<const Callback&>(*listener).Call(arguments...);
        }
    }

private:
    struct Callback : Listener {
        std::function<void(Arguments...)> Call;
    };
};

}  // namespace scorvex::engine
