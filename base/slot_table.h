#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace scorvex::detail {

/// How a table looks keys up. Plain text keys are looked up by view, which spares the caller a copy.
template <class Key, class Hash, class Equal>
struct KeyLookup {
    using Argument = const Key&;
    static std::size_t HashOf(Argument key) { return Hash{}(key); }
    static bool Same(const Key& stored, Argument key) { return Equal{}(stored, key); }
};

template <>
struct KeyLookup<std::string, std::hash<std::string>, std::equal_to<std::string>> {
    using Argument = std::string_view;
    static std::size_t HashOf(Argument key) { return std::hash<std::string_view>{}(key); }
    static bool Same(const std::string& stored, Argument key) { return stored == key; }
};

/// The hash table behind `Dictionary` and `HashSet`. Entries sit in numbered slots and are walked in slot order; a new
/// entry takes the most recently freed slot. The order never depends on hashes, so it is the same on every machine.
template <class Key, class Entry, class Lookup>
class SlotTable {
public:
    using KeyArgument = typename Lookup::Argument;

    /// Holds a slot number rather than an address, so it survives any change to the table.
    template <class Table, class Element>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = Element*;
        using reference = Element&;

        Iterator() = default;
        Iterator(Table* table, std::size_t slot) : table_(table), slot_(table->NextTaken(slot)) {}

        reference operator*() const { return *table_->slots_[slot_].Content; }
        pointer operator->() const { return &**this; }
        Iterator& operator++() {
            slot_ = table_->NextTaken(slot_ + 1);
            return *this;
        }
        Iterator operator++(int) {
            auto before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return slot_ == other.slot_; }

    private:
        Table* table_ = nullptr;
        std::size_t slot_ = None;
    };
    using MutableIterator = Iterator<SlotTable, Entry>;
    using ConstIterator = Iterator<const SlotTable, const Entry>;

    // Written out, because the defaulted forms would keep a type from holding a map of itself.
    SlotTable() noexcept {}  // NOLINT(modernize-use-equals-default)
    ~SlotTable() {}          // NOLINT(modernize-use-equals-default)

    SlotTable(const SlotTable& other) {
        Reserve(other.count_);
        for (const auto& slot : other.slots_) {
            if (slot.Content) {
                Insert(slot.Hash, *slot.Content);
            }
        }
    }
    SlotTable(SlotTable&& other) noexcept { Swap(other); }
    SlotTable& operator=(const SlotTable& other) { return *this = SlotTable(other); }
    SlotTable& operator=(SlotTable&& other) noexcept {
        SlotTable(std::move(other)).Swap(*this);
        return *this;
    }

    std::size_t size() const { return count_; }
    MutableIterator begin() { return {this, 0}; }
    MutableIterator end() { return {this, None}; }
    ConstIterator begin() const { return {this, 0}; }
    ConstIterator end() const { return {this, None}; }

    /// Room for `count` entries. An empty table also gets its buckets, so that it need not rehash on the way there.
    void Reserve(std::size_t count) {
        slots_.reserve(count);
        if (slots_.empty() && count > buckets_.size()) {
            buckets_.assign(std::bit_ceil(count), None);
        }
    }
    void Clear() { SlotTable().Swap(*this); }

    /// Spreads the bits, since the standard hash of a number or pointer is the value itself.
    static std::uint32_t HashOf(KeyArgument key) {
        return static_cast<std::uint32_t>((Lookup::HashOf(key) * 0x9E3779B97F4A7C15ULL) >> 32);
    }

    const Entry* Find(KeyArgument key, std::uint32_t hash) const {
        if (count_ == 0) {
            return nullptr;
        }
        for (auto index = buckets_[BucketOf(hash)]; index != None; index = slots_[index].Next) {
            if (Holds(slots_[index], key, hash)) {
                return &*slots_[index].Content;
            }
        }
        return nullptr;
    }
    Entry* Find(KeyArgument key, std::uint32_t hash) {
        return const_cast<Entry*>(std::as_const(*this).Find(key, hash));
    }

    /// The key must not be present.
    Entry& Insert(std::uint32_t hash, Entry entry) {
        if (count_ == buckets_.size()) {
            Rehash(std::max<std::size_t>(4, count_ * 2));
        }
        const auto index = TakeSlot();
        auto& slot = slots_[index];
        slot.Content.emplace(std::move(entry));
        slot.Hash = hash;
        slot.Next = std::exchange(buckets_[BucketOf(hash)], index);
        ++count_;
        return *slot.Content;
    }

    /// Hands the entry out, so that it is destroyed only once the table is whole again.
    std::optional<Entry> Extract(KeyArgument key) {
        if (count_ == 0) {
            return std::nullopt;
        }
        const auto hash = HashOf(key);
        for (auto* link = &buckets_[BucketOf(hash)]; *link != None; link = &slots_[*link].Next) {
            if (auto& slot = slots_[*link]; Holds(slot, key, hash)) {
                const auto index = std::exchange(*link, slot.Next);
                slot.Next = std::exchange(firstFree_, index);
                --count_;
                auto entry = std::move(slot.Content);
                slot.Content.reset();
                return entry;
            }
        }
        return std::nullopt;
    }

private:
    static constexpr std::uint32_t None = UINT32_MAX;

    struct Slot {
        std::optional<Entry> Content;
        std::uint32_t Hash = 0;
        std::uint32_t Next = None;  // in the bucket's chain, or in the chain of free slots
    };

    static bool Holds(const Slot& slot, KeyArgument key, std::uint32_t hash) {
        if constexpr (std::is_same_v<Key, Entry>) {
            return slot.Hash == hash && Lookup::Same(*slot.Content, key);
        } else {
            return slot.Hash == hash && Lookup::Same(slot.Content->first, key);
        }
    }

    std::size_t BucketOf(std::uint32_t hash) const { return hash & (buckets_.size() - 1); }

    std::size_t NextTaken(std::size_t slot) const {
        for (; slot < slots_.size(); ++slot) {
            if (slots_[slot].Content) {
                return slot;
            }
        }
        return None;
    }

    std::uint32_t TakeSlot() {
        if (firstFree_ != None) {
            return std::exchange(firstFree_, slots_[firstFree_].Next);
        }
        slots_.emplace_back();
        return static_cast<std::uint32_t>(slots_.size() - 1);
    }

    // Only called when every slot is taken.
    void Rehash(std::size_t bucketCount) {
        buckets_.assign(bucketCount, None);
        for (std::uint32_t index = 0; index < slots_.size(); ++index) {
            slots_[index].Next = std::exchange(buckets_[BucketOf(slots_[index].Hash)], index);
        }
    }

    void Swap(SlotTable& other) noexcept {
        slots_.swap(other.slots_);
        buckets_.swap(other.buckets_);
        std::swap(firstFree_, other.firstFree_);
        std::swap(count_, other.count_);
    }

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> buckets_;
    std::uint32_t firstFree_ = None;
    std::size_t count_ = 0;
};

}  // namespace scorvex::detail
