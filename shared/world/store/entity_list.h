#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string_view>
#include <vector>

#include "shared/world/store/bag.h"
#include "shared/world/store/entity.h"

namespace scorvex {

using EntityPredicate = std::function<bool(const Entity&)>;

/// The entities of one group that are not queued for deletion and pass some predicates, in the group's order. It holds
/// no entities: each walk reads the world anew, and may create and delete entities as it goes.
class EntityList {
public:
    class Iterator {
    public:
        using value_type = Entity;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        explicit Iterator(const EntityList& list);

        Entity& operator*() const { return *group_->Get(position_); }
        Iterator& operator++();
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const { return position_ >= group_->Count(); }

    private:
        void SkipRejected();

        const EntityList* list_ = nullptr;
        const Bag<Entity*>* group_ = nullptr;
        std::size_t position_ = 0;
    };

    /// `group` is one of the constants of "entity_names.h".
    EntityList(const EntityWorld& world, std::string_view group) : world_(&world), group_(group) {}

    /// This list, narrowed by each predicate in turn.
    template <std::predicate<const Entity&>... Predicates>
    EntityList Where(Predicates... predicates) const {
        auto narrowed = *this;
        (narrowed.predicates_.emplace_back(std::move(predicates)), ...);
        return narrowed;
    }

    Iterator begin() const { return Iterator(*this); }
    std::default_sentinel_t end() const { return {}; }

    /// Null when the list is empty.
    Entity* FirstOrNull() const;
    /// Fails when the list is empty.
    Entity& First() const;
    bool Any() const { return FirstOrNull() != nullptr; }
    std::int32_t Count() const;
    std::vector<Entity*> ToVector() const;

private:
    bool Accepts(const Entity& entity) const;

    const EntityWorld* world_;
    std::string_view group_;
    std::vector<EntityPredicate> predicates_;
};

}  // namespace scorvex
