#pragma once

#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

#include "base/failures.h"

namespace scorvex {

/// A list, map or record that may be absent and that copies of its holder share. Using an absent one throws.
/// `==` tells whether two hold the very same object.
template <class T>
class Shared {
public:
    using element_type = T;

    Shared() = default;
    Shared(std::nullptr_t) {}

    /// Shares what `pointer` holds.
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Shared(std::shared_ptr<U> pointer) : pointer_(std::move(pointer)) {}

    template <class U>
        requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>)
    Shared(const Shared<U>& other) : pointer_(other.Pointer()) {}

    /// Holds a new object made from `value`.
    template <class U>
        requires std::is_same_v<std::remove_cvref_t<U>, std::remove_const_t<T>>
    Shared(U&& value) : pointer_(std::make_shared<std::remove_const_t<T>>(std::forward<U>(value))) {}

    explicit operator bool() const { return pointer_ != nullptr; }
    T& operator*() const { return Dereference(pointer_); }
    T* operator->() const { return &Dereference(pointer_); }

    /// Null when absent.
    T* get() const { return pointer_.get(); }
    const std::shared_ptr<T>& Pointer() const { return pointer_; }

    /// The object, made empty first when absent.
    T& Ensure() {
        if (!pointer_) pointer_ = std::make_shared<T>();
        return *pointer_;
    }

    bool operator==(const Shared& other) const = default;
    bool operator==(std::nullptr_t) const { return !pointer_; }

private:
    std::shared_ptr<T> pointer_;
};

template <class T>
using SharedList = Shared<std::vector<T>>;

}  // namespace scorvex
