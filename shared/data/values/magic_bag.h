#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/failures.h"

namespace scorvex {

class GameRandom;

/// The weights of a `MagicBag` and the arithmetic of its draws, which client and server must do alike.
class ChanceTable {
public:
    std::int32_t Count() const { return static_cast<std::int32_t>(chances_.size()); }
    bool IsEmpty() const { return chances_.empty(); }

    /// A position picked by weight with one sample, or -1 (and no sample) when the bag is empty.
    std::int32_t RollIndex(GameRandom& random) const;
    /// The positions that win a roll of their own; one sample each.
    std::vector<std::int32_t> RollEachIndex(GameRandom& random) const;

protected:
    static void CheckChance(double chance);
    void AddChance(double chance, double chanceMax);
    double AverageChance() const;

    std::vector<double> chances_;
    double sumOfChances_ = 0;
    double maxChance_ = 0;
};

/// Items with weights, drawn from with a command's generator. Drawing from an empty bag answers `T{}`.
template <class T>
class MagicBag : public ChanceTable {
public:
    explicit MagicBag(std::size_t capacity = 0) {
        items_.reserve(capacity);
        chances_.reserve(capacity);
    }

    void Add(T item, double chance = 1, double chanceMax = 1) {
        AddChance(chance, chanceMax);
        items_.push_back(std::move(item));
    }

    /// Adds an item that is as likely as the average of those already in the bag.
    void AddWithAverageChance(T item) { Add(std::move(item), AverageChance()); }

    template <class Range>
    void AddRange(double chance, const Range& items) {
        CheckChance(chance);
        for (const auto& item : items) Add(item, chance);
    }

    void Clear() {
        items_.clear();
        chances_.clear();
        sumOfChances_ = 0;
        maxChance_ = 1;
    }

    bool Remove(const T& item) {
        const auto index = static_cast<std::size_t>(std::find(begin(), end(), item) - begin());
        if (index == items_.size()) return false;
        sumOfChances_ -= chances_[index];
        Erase(index, 1);
        return true;
    }

    /// Removes the items that the predicate accepts and answers their number.
    template <class Predicate>
    std::int32_t RemoveWhere(Predicate predicate) {
        const auto countBefore = Count();
        for (std::size_t i = 0; i < items_.size();) {
            if (!predicate(std::as_const(items_[i]))) {
                ++i;
                continue;
            }
            sumOfChances_ -= chances_[i];
            Erase(i, 1);
        }
        return countBefore - Count();
    }

    bool Contains(const T& item) const { return std::find(begin(), end(), item) != end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    /// Copies as many items as fit into the array from `arrayIndex` on.
    void CopyTo(std::span<T> array, std::int32_t arrayIndex) const {
        if (arrayIndex < 0 || arrayIndex >= std::ssize(array)) throw ArgumentOutOfRangeException("arrayIndex");
        const auto target = array.subspan(static_cast<std::size_t>(arrayIndex));
        std::copy_n(begin(), std::min(items_.size(), target.size()), target.begin());
    }

    T Choose(GameRandom& random) const { return IsEmpty() ? T{} : items_[static_cast<std::size_t>(RollIndex(random))]; }

    /// Chooses an item and takes it out. Its weight stays in the sum and from then on favours the last item.
    T Pull(GameRandom& random) {
        if (IsEmpty()) return T{};
        const auto index = static_cast<std::size_t>(RollIndex(random));
        T item = std::move(items_[index]);
        Erase(index, 1);
        return item;
    }

    /// Rolls every item, and answers as many items from the front of the bag as won: the rolls decide how many, not
    /// which. The server grants rewards the same way.
    std::vector<T> ChooseFromAll(GameRandom& random) const {
        return std::vector<T>(begin(), begin() + std::ssize(RollEachIndex(random)));
    }

    std::vector<T> PullAll(GameRandom& random) {
        auto chosen = ChooseFromAll(random);
        Erase(0, chosen.size());
        return chosen;
    }

private:
    void Erase(std::size_t index, std::size_t count) {
        const auto first = static_cast<std::ptrdiff_t>(index);
        const auto last = static_cast<std::ptrdiff_t>(index + count);
        items_.erase(items_.begin() + first, items_.begin() + last);
        chances_.erase(chances_.begin() + first, chances_.begin() + last);
    }

    std::vector<T> items_;
};

/// A bag of copies of the elements, each weighted by `chanceSelector` (a function or a pointer to a member).
template <class Range, class Selector>
auto ToMagicBag(const Range& source, Selector chanceSelector) {
    MagicBag<std::remove_cvref_t<decltype(*source.begin())>> bag;
    for (const auto& element : source) bag.Add(element, static_cast<double>(std::invoke(chanceSelector, element)));
    return bag;
}

/// A bag of pointers to the elements, for lists of game-data records; an empty bag then answers null.
template <class Range, class Selector>
auto ToMagicBagOfPointers(const Range& source, Selector chanceSelector) {
    MagicBag<const std::remove_cvref_t<decltype(*source.begin())>*> bag;
    for (const auto& element : source) bag.Add(&element, static_cast<double>(std::invoke(chanceSelector, element)));
    return bag;
}

}  // namespace scorvex
