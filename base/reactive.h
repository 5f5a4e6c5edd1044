#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "base/failures.h"
#include "base/subscription.h"

// Delivery is synchronous and in the order of subscription. During a delivery anything goes: a handler that is added
// misses it, a handler that is removed is not called, and destroying the source ends it. A failure in a handler
// leaves the publishing call, and later handlers miss that delivery.
namespace scorvex {

namespace detail {

/// The handlers of one source, with the message type erased. Adding and removing are safe from any thread.
class HandlerList {
public:
    using Handler = std::function<void(const void* message)>;

    HandlerList();
    HandlerList(const HandlerList&) = delete;
    HandlerList& operator=(const HandlerList&) = delete;
    ~HandlerList();

    /// With `firstMessage` the new handler is called with it at once.
    Subscription Add(Handler handler, const void* firstMessage = nullptr) const;
    void Deliver(const void* message) const;
    void Clear();
    bool empty() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

template <class T>
struct HandlerOf {
    using Type = std::function<void(const T&)>;
};

template <>
struct HandlerOf<void> {
    using Type = std::function<void()>;
};

template <class T>
HandlerList::Handler EraseHandler(typename HandlerOf<T>::Type handler) {
    RequireNotNull(handler, "handler");
    return [handler = std::move(handler)]([[maybe_unused]] const void* message) {
        if constexpr (std::is_void_v<T>) {
            handler();
        } else {
            handler(*static_cast<const T*>(message));
        }
    };
}

}  // namespace detail

/// A stream of messages as its listeners see it. `Observable<>` carries no value.
template <class T = void>
class Observable {
public:
    using Handler = typename detail::HandlerOf<T>::Type;

    Subscription Subscribe(Handler handler) const { return handlers_.Add(detail::EraseHandler<T>(std::move(handler))); }

    bool HasSubscribers() const { return !handlers_.empty(); }

protected:
    Observable() = default;
    ~Observable() = default;

    detail::HandlerList handlers_;
};

/// A stream of messages as its owner sees it.
template <class T = void>
class Subject : public Observable<T> {
public:
    void Publish(const T& message) { this->handlers_.Deliver(std::addressof(message)); }
    /// Ends every subscription.
    void Clear() { this->handlers_.Clear(); }
};

template <>
class Subject<void> : public Observable<void> {
public:
    void Publish() { handlers_.Deliver(nullptr); }
    void Clear() { handlers_.Clear(); }
};

/// Something the player asks for, such as a tap on a button: a view executes it and its owner subscribes.
template <class T = void>
class ReactiveCommand : public Observable<T> {
public:
    /// Takes a copy, since a handler may well change what the argument was read from.
    void Execute(T argument) { this->handlers_.Deliver(std::addressof(argument)); }
};

template <>
class ReactiveCommand<void> : public Observable<void> {
public:
    void Execute() { handlers_.Deliver(nullptr); }
};

/// A value that tells its subscribers when it changes. Hand out a const reference to let others watch but not write.
template <class T>
class ReactiveProperty {
public:
    using Handler = std::function<void(const T&)>;

    ReactiveProperty() = default;
    explicit ReactiveProperty(T value) : value_(std::move(value)) {}
    virtual ~ReactiveProperty() = default;

    const T& Value() const { return value_; }

    /// Stores and notifies, unless the value equals the current one. A type without `==` always counts as changed.
    void Set(T value) {
        if (!IsCurrent(value)) {
            SetForced(std::move(value));
        }
    }

    /// Stores and notifies, changed or not.
    void SetForced(T value) {
        SetValue(value);
        handlers_.Deliver(std::addressof(value));
    }

    /// Stores without telling anybody: `SetValue` runs, the subscribers hear nothing.
    void SetSilently(T value) { SetValue(value); }

    /// Calls the handler with the current value at once, and then with every notification.
    Subscription Subscribe(Handler handler) const {
        const T current = value_;
        return handlers_.Add(detail::EraseHandler<T>(std::move(handler)), std::addressof(current));
    }

    /// Leaves out the current value.
    Subscription SubscribeToChanges(Handler handler) const {
        return handlers_.Add(detail::EraseHandler<T>(std::move(handler)));
    }

protected:
    /// The store step of `Set`, `SetForced` and `SetSilently`.
    virtual void SetValue(const T& value) { value_ = value; }

private:
    bool IsCurrent(const T& value) const {
        if constexpr (std::is_floating_point_v<T>) {
            return value == value_ || (value != value && value_ != value_);  // or NaN would notify for ever
        } else if constexpr (requires { value == value_; }) {
            return value == value_;
        } else {
            return false;
        }
    }

    T value_{};
    detail::HandlerList handlers_;
};

/// Calls `handler(a, b)` with the latest notified values of two properties: once now, and whenever either notifies.
template <class A, class B, class Handler>
Subscription CombineLatest(const ReactiveProperty<A>& first, const ReactiveProperty<B>& second, Handler handler) {
    struct Latest {
        A First;
        B Second;
        Handler Handle;

        void Notify() { Handle(A(First), B(Second)); }
    };
    const auto latest = std::make_shared<Latest>(Latest{first.Value(), second.Value(), std::move(handler)});
    const auto both = std::make_shared<SubscriptionBag>();
    *both += first.SubscribeToChanges([latest](const A& value) {
        latest->First = value;
        latest->Notify();
    });
    *both += second.Subscribe([latest](const B& value) {
        latest->Second = value;
        latest->Notify();
    });
    return Subscription([both] { both->Clear(); });
}

}  // namespace scorvex
