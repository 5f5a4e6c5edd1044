/*
 * Walks a named group of an entity world lazily, skipping deleted entities and those that a
 * predicate rejects. Making an iterator fetches the group's bag and steps to the first match, and
 * later steps go on through the bag by index. Any, Count and ToVector each start a new walk, so
 * their answers can differ once the world has changed.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "shared/world/helper_base.h"
#include "shared/world/store/entity_world.h"

namespace scorvex {

/// The undeleted entities of a group that pass some tests, each seen as an `Item`: a `BattleEntity` or an `Entity&`.
/// An entity is tested only when the walk reaches it, so the walk sees what its own earlier steps have changed.
template <class Item>
class GroupList {
    using Plain = std::remove_reference_t<Item>;
    using Held = std::conditional_t<std::is_reference_v<Item>, std::reference_wrapper<Plain>, Item>;

public:
    using Predicate = std::function<bool(const Plain&)>;

    class Iterator {
    public:
        using value_type = Plain;
        using difference_type = std::ptrdiff_t;

        // Equals the end at once, and must not be advanced, since it has no bag to read.
        Iterator() = default;
        explicit Iterator(const GroupList& list)
            : list_(&list), entities_(&list.helper_->World().GroupManager.GetEntities(list.group_)) {
            // Takes the first step here, so that begin() already stands on a match or equals the
            // end.
            ++*this;
        }

        Item operator*() const { return *current_; }
        Iterator& operator++() {
            // The count is read again at each pass, so the walk follows a bag whose size changes
            // under it.
            while (next_ < entities_->Count()) {
                auto& entity = *entities_->Get(next_++);
                if (entity.IsDeleted()) continue;
                // The predicates take the wrapped item, so it is stored before the test. The next
                // emplace or the final reset discards a rejected one.
                current_.emplace(entity);
                if (list_->Accepts(*current_)) return *this;
            }
            current_.reset();
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const { return !current_; }

    private:
        // Borrowed: the list must outlive its iterators.
        const GroupList* list_ = nullptr;
        const Bag<Entity*>* entities_ = nullptr;
        std::size_t next_ = 0;
        // An optional cannot hold a reference, so an `Entity&` is kept in a reference_wrapper.
        std::optional<Held> current_;
    };

    GroupList(const HelperBase& helper, std::string_view group, std::vector<Predicate> predicates = {})
        : helper_(&helper), group_(group), predicates_(std::move(predicates)) {}

    Iterator begin() const { return Iterator(*this); }
    std::default_sentinel_t end() const { return {}; }

    GroupList Where(Predicate predicate) const {
        auto narrowed = *this;
        narrowed.predicates_.push_back(std::move(predicate));
        return narrowed;
    }

    bool Any() const { return begin() != end(); }
    std::size_t Count() const { return static_cast<std::size_t>(std::ranges::distance(begin(), end())); }

    /// The entities as they are now.
    std::vector<Held> ToVector() const {
        std::vector<Held> items;
        for (Item item : *this) items.push_back(item);
        return items;
    }

private:
    // Stops at the first rejection, in the order in which Where added the tests.
    bool Accepts(const Plain& item) const {
        return std::ranges::all_of(predicates_, [&](const Predicate& predicate) { return predicate(item); });
    }

    const HelperBase* helper_;
    // A view, not a copy: the characters of the name must outlive the list and its copies, as must
    // the helper.
    std::string_view group_;
    std::vector<Predicate> predicates_;
};

}  // namespace scorvex
