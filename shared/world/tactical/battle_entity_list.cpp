/*
 * Gives a lazy, filtered walk over an entity list. The iterator holds the current entity and moves
 * on past those that fail a predicate, so each count or copy runs the tests afresh.
 */
#include "shared/world/tactical/battle_entity_list.h"

#include <algorithm>

namespace scorvex {

BattleEntityList::Iterator::Iterator(const BattleEntityList& list) : list_(&list), position_(list.entities_.begin()) {
    SkipRejected();
}

BattleEntityList::Iterator& BattleEntityList::Iterator::operator++() {
    ++position_;
    SkipRejected();
    return *this;
}

// Tests the current position first, so operator++ must advance before calling it. Without
// predicates all entities pass. The reset at the end makes the iterator equal to the sentinel.
void BattleEntityList::Iterator::SkipRejected() {
    for (; position_ != std::default_sentinel; ++position_) {
        const auto& entity = current_.emplace(*position_);
        if (std::ranges::all_of(list_->predicates_, [&](const Predicate& accepts) { return accepts(entity); })) return;
    }
    current_.reset();
}

BattleEntityList BattleEntityList::Where(Predicate predicate) const {
    auto narrowed = *this;
    narrowed.predicates_.push_back(std::move(predicate));
    return narrowed;
}

std::size_t BattleEntityList::Count() const { return static_cast<std::size_t>(std::ranges::distance(begin(), end())); }

std::vector<BattleEntity> BattleEntityList::ToVector() const {
    std::vector<BattleEntity> entities;
    for (auto entity : *this) entities.push_back(std::move(entity));
    return entities;
}

}  // namespace scorvex
