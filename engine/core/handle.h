#pragma once

#include <concepts>
#include <functional>

#include "engine/core/owner.h"

namespace scorvex::engine {

/// The part of a handle that is the same for every type.
class AnyHandle {
public:
    explicit operator bool() const { return lifetime_.IsAlive(); }
    Owner* GetOwner() const { return lifetime_.GetOwner(); }
    const Lifetime& GetLifetime() const { return lifetime_; }

    /// Handles are equal when they were made for the same object, which keeps them usable as keys after its end.
    friend bool operator==(const AnyHandle& a, const AnyHandle& b) { return a.lifetime_ == b.lifetime_; }

protected:
    [[noreturn]] static void FailAbsent();

    Lifetime lifetime_;
};

/// A reference to a node, a component or another owner that reads as absent once its target is destroyed.
/// `T` may be incomplete, or an interface that the target implements. Using an absent handle throws.
template <class T>
class Handle : public AnyHandle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}

    template <class U>
        requires std::convertible_to<U*, T*>
    Handle(U* target) : target_(target) {
        if constexpr (std::derived_from<U, Owner>) {
            if (target) lifetime_ = target->GetLifetime();
        } else if (const auto* owner = dynamic_cast<const Owner*>(target)) {
            lifetime_ = owner->GetLifetime();
        }
    }

    template <class U>
        requires(!std::derived_from<U, AnyHandle> && std::convertible_to<U*, T*>)
    Handle(U& target) : Handle(&target) {}

    template <class U>
        requires std::convertible_to<U*, T*>
    Handle(const Handle<U>& other) : target_(other.Get()) {
        lifetime_ = other.GetLifetime();
    }

    /// The target, or null when there is none any more.
    T* Get() const { return lifetime_.IsAlive() ? target_ : nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        if (!lifetime_.IsAlive()) FailAbsent();
        return *target_;
    }

    bool operator==(const T* other) const { return Get() == other; }

private:
    T* target_ = nullptr;
};

/// A component field that a template may leave unbound. A plain `Handle` field must be bound.
template <class T>
class OptionalHandle : public Handle<T> {
public:
    using Handle<T>::Handle;
    OptionalHandle(const Handle<T>& other) : Handle<T>(other) {}
};

/// Wraps a callback so that it does nothing once `owner` has ended.
template <class Callback>
auto WhileAlive(const Owner& owner, Callback callback) {
    return [lifetime = owner.GetLifetime(), callback = std::move(callback)](auto&&... arguments) {
        if (lifetime.IsAlive()) callback(std::forward<decltype(arguments)>(arguments)...);
    };
}

}  // namespace scorvex::engine

template <class T>
struct std::hash<scorvex::engine::Handle<T>> {
    std::size_t operator()(const scorvex::engine::Handle<T>& handle) const { return handle.GetLifetime().Hash(); }
};
