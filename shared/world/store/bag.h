#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

#include "base/failures.h"

namespace scorvex {

/// The entity store's list: indexed by position, possibly with gaps, and safe to append to while it is walked.
template <class T>
class Bag {
public:
    /// Walks by position and reads the bag's length at every step, so it visits what is appended meanwhile.
    class Iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        explicit Iterator(const Bag& bag) : bag_(&bag) {}

        T operator*() const { return bag_->Get(position_); }
        Iterator& operator++() {
            ++position_;
            return *this;
        }
        Iterator operator++(int) { return std::exchange(*this, ++Iterator(*this)); }
        bool operator==(const Iterator&) const = default;
        bool operator==(std::default_sentinel_t) const { return position_ >= bag_->Count(); }

    private:
        const Bag* bag_ = nullptr;
        std::size_t position_ = 0;
    };

    /// The store makes its bags with room for 16 or 64 elements.
    explicit Bag(std::size_t capacity = 16) : capacity_(capacity) {}

    /// The positions that can be read; writing beyond them grows it.
    std::size_t Capacity() const { return capacity_; }
    /// One past the highest position written, which is not the number of filled positions.
    std::size_t Count() const { return elements_.size(); }
    bool IsEmpty() const { return elements_.empty(); }

    /// The element at a position below the capacity; an empty one where nothing was written.
    const T& Get(std::size_t index) const {
        static const T empty{};
        if (index >= capacity_) throw ArgumentOutOfRangeException("index");
        return index < elements_.size() ? elements_[index] : empty;
    }
    const T& operator[](std::size_t index) const { return Get(index); }

    /// Grows the capacity to twice the index where it is not below it. Writing an empty element never lowers `Count`.
    void Set(std::size_t index, T element) {
        if (index >= capacity_) capacity_ = std::max(index * 2, index + 1);
        if (index >= elements_.size()) elements_.resize(index + 1);
        elements_[index] = std::move(element);
    }

    /// Grows a full bag by half its capacity, plus one.
    void Add(T element) {
        if (elements_.size() == capacity_) capacity_ = capacity_ * 3 / 2 + 1;
        elements_.push_back(std::move(element));
    }

    /// Removes the last occurrence of an element; the bag's last element takes its place.
    bool Remove(const T& element) {
        for (auto index = elements_.size(); index-- > 0;) {
            if (elements_[index] != element) continue;
            std::swap(elements_[index], elements_.back());
            elements_.pop_back();
            return true;
        }
        return false;
    }

    T RemoveLast() {
        if (elements_.empty()) return T{};
        T last = std::move(elements_.back());
        elements_.pop_back();
        return last;
    }

    void Clear() { elements_.clear(); }

    Iterator begin() const { return Iterator(*this); }
    std::default_sentinel_t end() const { return {}; }

private:
    std::size_t capacity_;
    std::vector<T> elements_;
};

}  // namespace scorvex
