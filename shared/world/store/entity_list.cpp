/*
 * Walks one group's live bag, skipping entities that are queued for deletion or fail a predicate;
 * the other queries are built on that walk.
 */
#include "shared/world/store/entity_list.h"

#include <algorithm>

#include "shared/world/store/entity_world.h"

namespace scorvex {

EntityList::Iterator::Iterator(const EntityList& list)
    : list_(&list), group_(&list.world_->GroupManager.GetEntities(list.group_)) {
    SkipRejected();
}

EntityList::Iterator& EntityList::Iterator::operator++() {
    ++position_;
    SkipRejected();
    return *this;
}

// Deleting an entity during a walk leaves it in the bag, so positions hold until the world's
// update takes it out.
void EntityList::Iterator::SkipRejected() {
    while (position_ < group_->Count() && !list_->Accepts(**this)) ++position_;
}

bool EntityList::Accepts(const Entity& entity) const {
    // The deletion flag is tested first, so predicates never see a queued entity. Without
    // predicates all_of is true.
    return !entity.IsDeleted() && std::ranges::all_of(predicates_, [&](const auto& passes) { return passes(entity); });
}

// Stops at the first match, whereas Count and ToVector test the whole group.
Entity* EntityList::FirstOrNull() const {
    const auto first = begin();
    return first == end() ? nullptr : &*first;
}

Entity& EntityList::First() const {
    if (auto* first = FirstOrNull()) return *first;
    throw InvalidOperationException("Sequence contains no elements");
}

std::int32_t EntityList::Count() const { return static_cast<std::int32_t>(std::ranges::distance(begin(), end())); }

std::vector<Entity*> EntityList::ToVector() const {
    std::vector<Entity*> entities;
    for (auto& entity : *this) entities.push_back(&entity);
    return entities;
}

}  // namespace scorvex
