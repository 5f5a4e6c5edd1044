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
    ~SignalBase();

    /// Removes every listener of `owner`.
    void Disconnect(const Owner& owner);
    void Clear();
    bool HasListeners() const;

protected:
    struct Listener {
        Lifetime Life;
    };

    /// A raise under way, which the signal links to for as long as it lasts, the innermost first. While any is under
    /// way, listeners that end stay in the list, so that each raise can walk it by index without a copy; the
    /// outermost raise takes them out as it ends, and keeps the listeners of a signal destroyed meanwhile until then.
    class Raising {
    public:
        explicit Raising(const SignalBase& signal);
        Raising(const Raising&) = delete;
        Raising& operator=(const Raising&) = delete;
        ~Raising();

        /// False once a listener has destroyed the signal.
        bool SignalLives() const { return signal_ != nullptr; }

    private:
        friend class SignalBase;

        const SignalBase* signal_;
        Raising* outer_;
        std::vector<std::shared_ptr<Listener>> orphaned_;
    };

    void Add(const Owner& owner, std::shared_ptr<Listener> listener);

    /// Tidied by the raise that ends last, which may come through a const reference.
    mutable std::vector<std::shared_ptr<Listener>> listeners_;

private:
    /// Takes the listeners that have ended out of the list, unless a raise is walking it.
    void Sweep() const;

    mutable Raising* raising_ = nullptr;
};

/// An event whose listeners end with their owners. While it is raised, a listener may connect (and waits for the
/// next time), disconnect, or destroy the signal. A listener's failure reaches whoever raised it.
template <class... Arguments>
class Signal : public SignalBase {
public:
    void Connect(const Owner& owner, std::function<void(Arguments...)> callback) {
        Add(owner, std::make_shared<Callback>(Listener{}, std::move(callback)));
    }

    /// Calls the listeners that were connected when it began, and allocates nothing.
    void Raise(Arguments... arguments) const {
        const Raising raising(*this);
        for (std::size_t i = 0, count = listeners_.size(); i < count && raising.SignalLives(); ++i) {
            const Listener& listener = *listeners_[i];
            if (listener.Life.IsAlive()) static_cast<const Callback&>(listener).Call(arguments...);
        }
    }

private:
    struct Callback : Listener {
        std::function<void(Arguments...)> Call;
    };
};

}  // namespace scorvex::engine
