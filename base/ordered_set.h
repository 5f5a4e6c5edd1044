#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "base/failures.h"
#include "base/text.h"

namespace scorvex {

/// The order an `OrderedSet` uses unless told otherwise: `<`, and the fixed collation for text.
template <class T>
struct DefaultOrder : std::less<T> {};

template <>
struct DefaultOrder<std::string> : CollatedLess {};

/// A set that keeps its elements sorted; elements of which neither is less than the other count as the same.
/// It is a sorted array, so a change invalidates pointers and iterators: walk `ToVector()` to change it on the way.
template <class T, class Less = DefaultOrder<T>>
class OrderedSet {
public:
    using key_type = T;
    using value_type = T;
    using iterator = typename std::vector<T>::const_iterator;
    using const_iterator = iterator;

    OrderedSet() = default;
    OrderedSet(std::initializer_list<T> elements) { UnionWith(elements); }
    template <std::input_iterator Iterator>
    OrderedSet(Iterator first, Iterator last) {
        for (; first != last; ++first) {
            Add(*first);
        }
    }

    std::size_t size() const { return elements_.size(); }
    bool empty() const { return elements_.empty(); }
    void clear() { elements_.clear(); }
    iterator begin() const { return elements_.begin(); }
    iterator end() const { return elements_.end(); }
    auto rbegin() const { return elements_.rbegin(); }
    auto rend() const { return elements_.rend(); }

    /// The element at a position in the order; throws `ArgumentOutOfRangeException`.
    const T& At(std::size_t index) const {
        if (index >= size()) {
            throw ArgumentOutOfRangeException("index");
        }
        return elements_[index];
    }

    /// The stored element that counts as `element`, or null.
    const T* Find(const T& element) const {
        const auto place = PlaceOf(element);
        return IsAt(place, element) ? &*place : nullptr;
    }
    bool Contains(const T& element) const { return Find(element) != nullptr; }

    /// False, and no change, when the element is present.
    bool Add(T element) {
        const auto place = PlaceOf(element);
        if (IsAt(place, element)) {
            return false;
        }
        elements_.insert(place, std::move(element));
        return true;
    }

    bool Remove(const T& element) {
        const auto place = PlaceOf(element);
        if (!IsAt(place, element)) {
            return false;
        }
        elements_.erase(place);
        return true;
    }

    /// Removes the elements that `matches` accepts, and returns how many.
    template <class Predicate>
    std::size_t RemoveWhere(Predicate matches) {
        return std::erase_if(elements_, matches);
    }

    template <class Range>
    void UnionWith(const Range& elements) {
        for (const auto& element : elements) {
            Add(element);
        }
    }

    template <class Range>
    void ExceptWith(const Range& elements) {
        const OrderedSet unwanted(std::begin(elements), std::end(elements));
        RemoveWhere([&](const T& element) { return unwanted.Contains(element); });
    }

    std::vector<T> ToVector() const { return elements_; }

    bool operator==(const OrderedSet& other) const { return elements_ == other.elements_; }

private:
    iterator PlaceOf(const T& element) const { return std::lower_bound(begin(), end(), element, Less{}); }
    bool IsAt(iterator place, const T& element) const { return place != end() && !Less{}(element, *place); }

    std::vector<T> elements_;
};

}  // namespace scorvex
