/*
 * Forwards an entity's operations to the managers of its world, which hold its group, tags and
 * components; the entity itself keeps its slot, unique id, type bits and flags. Calls that name a
 * component class first turn it into the world's type number.
 */
#include "shared/world/store/entity.h"

#include <fmt/format.h>

#include "shared/world/store/entity_world.h"

namespace scorvex {

bool Entity::IsActive() const { return entityWorld_.EntityManager.IsActive(Id()); }

std::string_view Entity::Group() const { return entityWorld_.GroupManager.GetGroupOf(*this); }

void Entity::SetGroup(std::string_view group) { entityWorld_.GroupManager.Set(group, *this); }

std::string_view Entity::Tag() const { return entityWorld_.TagManager.GetTagOfEntity(*this); }

// Adds a tag without dropping earlier ones; it throws when the tag is empty or already registered,
// even to this entity.
void Entity::SetTag(std::string_view tag) { entityWorld_.TagManager.Register(tag, *this); }

Entity& Entity::AddComponent(const AnyComponent& component) {
    RequireNotNull(component, "component");
    entityWorld_.EntityManager.AddComponent(*this, GetTypeFor(component.GetTable()), component.Pointer());
    return *this;
}

// The reference points into the world's own table, so copy the pointer if it must outlast later
// changes to components of that type.
const std::shared_ptr<void>& Entity::GetComponent(ComponentType componentType) const {
    return entityWorld_.EntityManager.GetComponent(*this, componentType);
}

Entity& Entity::RemoveComponent(ComponentType componentType) {
    entityWorld_.EntityManager.RemoveComponent(*this, componentType);
    return *this;
}

std::vector<AnyComponent> Entity::Components() const { return entityWorld_.EntityManager.GetComponents(*this); }

void Entity::Delete() { entityWorld_.DeleteEntity(*this); }

void Entity::Refresh() { entityWorld_.RefreshEntity(*this); }

std::string Entity::ToString() const { return fmt::format("Entity{{{0}}}", Id()); }

ComponentType Entity::GetTypeFor(const RecordType& componentClass) const {
    return entityWorld_.ComponentTypeManager.GetTypeFor(componentClass);
}

}  // namespace scorvex
