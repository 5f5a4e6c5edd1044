#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <vector>

#include "shared/world/store/entity_list.h"
#include "shared/world/tactical/battle_entity.h"

namespace scorvex {

/// An `EntityList` seen as battle entities. One is tested only when the walk reaches it, so the walk sees what its own
/// earlier steps have changed.
class BattleEntityList {
public:
    using Predicate = std::function<bool(const BattleEntity&)>;

    class Iterator {
    public:
        using value_type = BattleEntity;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        explicit Iterator(const BattleEntityList& list);

        BattleEntity operator*() const { return *current_; }
        Iterator& operator++();
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const { return !current_; }

    private:
        void SkipRejected();

        const BattleEntityList* list_ = nullptr;
        EntityList::Iterator position_;
        std::optional<BattleEntity> current_;
    };

    BattleEntityList(EntityList entities, std::vector<Predicate> predicates)
        : entities_(std::move(entities)), predicates_(std::move(predicates)) {}

    Iterator begin() const { return Iterator(*this); }
    std::default_sentinel_t end() const { return {}; }

    BattleEntityList Where(Predicate predicate) const;
    bool Any() const { return begin() != end(); }
    std::size_t Count() const;
    /// The entities as they are now.
    std::vector<BattleEntity> ToVector() const;

private:
    EntityList entities_;
    std::vector<Predicate> predicates_;
};

}  // namespace scorvex
