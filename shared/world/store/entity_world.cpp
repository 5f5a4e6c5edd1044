/*
 * Keeps a world's entities with their components, groups and tags, and applies deletions in
 * batches. Components lie in one bag per type, indexed by the entity's slot, and the entity's type
 * bits mirror which of those positions are filled. DeleteEntity and RefreshEntity mark and queue;
 * Update then strips a deleted entity of tags, group and components and may keep the object for
 * Create to hand out again. Because objects and slots are reused, anything that finds an entity by
 * pointer or slot must be cleared at removal.
 */
#include "shared/world/store/entity_world.h"

#include <bit>

#include "base/guid.h"

namespace scorvex {
namespace {

/// The first half of a random identifier; its version digit lands in the top bits, so it is never negative.
std::int64_t NewUniqueId() {
    const auto bytes = Guid::NewGuid().ToByteArray();
    std::uint64_t id = 0;
    // Byte 0 becomes the lowest eight bits and byte 7 the highest, shifted by 56. Each byte is
    // widened first, since a narrower type could not be shifted that far.
    for (std::size_t i = 0; i < sizeof id; ++i) id |= std::uint64_t{bytes[i]} << (i * 8);
    return static_cast<std::int64_t>(id);
}

/// The types whose bits are set, by ascending id.
std::vector<ComponentType> TypesIn(std::uint64_t bits) {
    std::vector<ComponentType> types;
    // Each step clears the lowest set bit: 0b1010 yields id 1, then 0b1000 yields id 3, then
    // nothing is left.
    for (; bits != 0; bits &= bits - 1) types.push_back({static_cast<std::size_t>(std::countr_zero(bits))});
    return types;
}

std::size_t SlotOf(const Entity& entity) { return static_cast<std::size_t>(entity.Id()); }

void RequireGroup(std::string_view group) {
    if (group.empty()) throw ArgumentException("Group must not be null or empty.", "group");
}

void RequireTag(std::string_view tag) {
    if (tag.empty()) throw ArgumentException("Tag must not be null or empty.", "tag");
}

}  // namespace

Entity& EntityManager::Create(std::optional<std::int64_t> uniqueId) {
    // Checked before an entity is taken, so that a refused id neither loses a kept entity nor uses up an id.
    if (uniqueId && *uniqueId < 0) throw ArgumentException("UniqueId must be at least 0.", "value");

    auto* entity = removedAndAvailable_.RemoveLast();
    if (entity) {
        RemoveComponentsOfEntity(*entity);  // whatever was added through a kept reference
    } else {
        // The slot equals the object's index in entities_. Each entity is allocated on its own, so
        // its address holds when the vector grows.
        entities_.push_back(std::unique_ptr<Entity>(new Entity(entityWorld_, entities_.size())));
        entity = entities_.back().get();
    }
    entity->uniqueId_ = uniqueId ? *uniqueId : NewUniqueId();
    activeEntities_.Set(entity->slot_, entity);
    return *entity;
}

bool EntityManager::IsActive(std::int32_t entityId) const {
    // The bag throws for an index at or beyond its capacity, and so for a negative id, which
    // becomes huge in the cast.
    return activeEntities_[static_cast<std::size_t>(entityId)] != nullptr;
}

Bag<Entity*> EntityManager::GetEntities(const Aspect& aspect) const {
    return GetEntities(aspect.Bake(entityWorld_.ComponentTypeManager));
}

Bag<Entity*> EntityManager::GetEntities(const BakedAspect& aspect) const {
    Bag<Entity*> matches;
    for (auto* entity : activeEntities_) {
        // Removed entities leave null gaps. Those queued for deletion are still active and are
        // matched too.
        if (entity && aspect.Interests(*entity)) matches.Add(entity);
    }
    return matches;
}

const std::shared_ptr<void>& EntityManager::GetComponent(const Entity& entity, ComponentType componentType) const {
    static const std::shared_ptr<void> none;
    const auto& components = componentsByType_[componentType.Id];
    // Each type's bag grows by its own writes, and reading past its capacity throws. With capacity
    // 16, an entity in slot 20 never had this component, so it gets the empty pointer.
    return entity.slot_ < components.Capacity() ? components[entity.slot_] : none;
}

// The bag and the type bit must change together, here and in RemoveComponent: GetComponents and
// RemoveComponentsOfEntity go by the bits alone.
void EntityManager::AddComponent(Entity& entity, ComponentType componentType, std::shared_ptr<void> component) {
    componentsByType_[componentType.Id].Set(entity.slot_, std::move(component));
    entity.typeBits_ |= componentType.Bit();
}

void EntityManager::RemoveComponent(Entity& entity, ComponentType componentType) {
    componentsByType_[componentType.Id].Set(entity.slot_, nullptr);
    entity.typeBits_ &= ~componentType.Bit();
}

std::vector<AnyComponent> EntityManager::GetComponents(const Entity& entity) const {
    std::vector<AnyComponent> components;
    for (const auto type : TypesIn(entity.typeBits_)) {
        // The stored pointer has lost its type, so the class is looked up again from the type
        // number.
        components.emplace_back(
            AnyRecord(GetComponent(entity, type), entityWorld_.ComponentTypeManager.GetClassOf(type)));
    }
    return components;
}

void EntityManager::Remove(Entity& entity) {
    activeEntities_.Set(entity.slot_, nullptr);
    RemoveComponentsOfEntity(entity);
    // Beyond the limit the object is not offered for reuse, but entities_ still owns it.
    if (removedAndAvailable_.Count() < RemovedEntitiesRetention) removedAndAvailable_.Add(&entity);
}

void EntityManager::RemoveComponentsOfEntity(Entity& entity) {
    for (const auto type : TypesIn(entity.typeBits_)) RemoveComponent(entity, type);
}

void GroupManager::Set(std::string_view group, Entity& entity) {
    RequireGroup(group);
    // Leaving the old group first keeps an entity in one bag at most. The name is checked before
    // that, so a refused one changes nothing. Setting the same group again moves the entity to the
    // end.
    Remove(entity);
    auto& entry = *entitiesByGroup_.try_emplace(std::string(group)).first;
    entry.second.Add(&entity);
    // The address of the map entry is kept, giving both name and bag without a search, so entries
    // must neither move nor be erased while entities point at them.
    groupByEntity_.Set(SlotOf(entity), &entry);
}

void GroupManager::Remove(Entity& entity) {
    if (SlotOf(entity) >= groupByEntity_.Capacity()) return;
    auto* entry = groupByEntity_[SlotOf(entity)];
    if (!entry) return;
    groupByEntity_.Set(SlotOf(entity), nullptr);
    // The last entity fills the gap, so the order changes: removing A from A, B, C leaves C, B.
    entry->second.Remove(&entity);
}

std::string_view GroupManager::GetGroupOf(const Entity& entity) const {
    if (SlotOf(entity) >= groupByEntity_.Capacity()) return {};
    const auto* entry = groupByEntity_[SlotOf(entity)];
    return entry ? std::string_view(entry->first) : std::string_view();
}

const Bag<Entity*>& GroupManager::GetEntities(std::string_view group) const {
    static const Bag<Entity*> emptyBag;
    RequireGroup(group);
    const auto entry = entitiesByGroup_.find(group);
    // A known group yields its live bag, which later changes show through; an unknown one yields a
    // shared bag that stays empty even if the group is created afterwards.
    return entry == entitiesByGroup_.end() ? emptyBag : entry->second;
}

void TagManager::Register(std::string_view tag, Entity& entity) {
    RequireTag(tag);
    if (!entityByTag_.emplace(tag, &entity).second) {
        throw ArgumentException("An item with the same key has already been added.");
    }
}

Entity* TagManager::GetEntity(std::string_view tag) {
    RequireTag(tag);
    const auto entry = entityByTag_.find(tag);
    if (entry == entityByTag_.end()) return nullptr;
    // An entity queued for deletion is still active and is returned; an entry whose entity is
    // inactive is dropped on the way.
    if (entry->second->IsActive()) return entry->second;
    entityByTag_.erase(entry);
    return nullptr;
}

// Scans all tags; an entity with several gets the first in the map's order.
std::string_view TagManager::GetTagOfEntity(const Entity& entity) const {
    for (const auto& [tag, tagged] : entityByTag_) {
        if (tagged == &entity) return tag;
    }
    return {};
}

// Every tag of the entity goes, since a tag left behind would name whatever entity reuses the object.
void TagManager::Unregister(const Entity& entity) {
    std::erase_if(entityByTag_, [&](const auto& entry) { return entry.second == &entity; });
}

void TagManager::Unregister(std::string_view tag) {
    RequireTag(tag);
    if (const auto entry = entityByTag_.find(tag); entry != entityByTag_.end()) entityByTag_.erase(entry);
}

Entity& EntityWorld::CreateEntity(std::optional<std::int64_t> entityUniqueId) {
    return EntityManager.Create(entityUniqueId);
}

Entity& EntityWorld::CreateEntity(std::string_view group, std::optional<std::int64_t> entityUniqueId) {
    auto& entity = CreateEntity(entityUniqueId);
    GroupManager.Set(group, entity);
    return entity;
}

Entity& EntityWorld::Assemble(Filing filing, const std::vector<AnyComponent>& components) {
    auto& entity = filing.Group.empty() ? CreateEntity() : CreateEntity(filing.Group);
    if (!filing.Tag.empty()) entity.SetTag(filing.Tag);
    // The components are stored as given, not cloned, and a later one replaces an earlier one of
    // the same class.
    for (const auto& component : components) entity.AddComponent(component);
    entity.Refresh();
    return entity;
}

void EntityWorld::DeleteEntity(Entity& entity) {
    // An entity may be queued once only. Removed twice, it could be kept for reuse twice, and two
    // Create calls would then return the same object.
    if (entity.isDeleted_ || !entity.IsActive()) return;
    entity.isDeleted_ = true;
    deleted_.Add(&entity);
}

void EntityWorld::RefreshEntity(Entity& entity) {
    if (!std::exchange(entity.isRefreshed_, true)) refreshed_.Add(&entity);
}

void EntityWorld::Update() {
    const auto now = Clock::UtcNow();
    const auto elapsed = now - std::exchange(dateTime_, now);
    Update(elapsed.Ticks);
}

void EntityWorld::Update(std::int64_t deltaTicks) {
    delta_ = deltaTicks;
    // The queue empties from its end, and so does the store of kept objects: with A then B
    // deleted, B is removed first, and the next Create takes A if both were kept.
    while (auto* entity = deleted_.RemoveLast()) {
        TagManager.Unregister(*entity);
        GroupManager.Remove(*entity);
        EntityManager.Remove(*entity);
        // Without this reset, the reused object would look deleted to entity lists and could not
        // be queued again.
        entity->isDeleted_ = false;
    }
    while (auto* entity = refreshed_.RemoveLast()) entity->isRefreshed_ = false;
}

}  // namespace scorvex
