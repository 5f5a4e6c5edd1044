#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "shared/world/store/aspect.h"
#include "shared/world/store/bag.h"
#include "shared/world/store/entity.h"

namespace scorvex {

/// Makes, recycles and removes the entities of one world, and keeps their components.
class EntityManager {
public:
    /// The most removed entities kept for reuse.
    static constexpr std::size_t RemovedEntitiesRetention = 100;

    explicit EntityManager(EntityWorld& entityWorld) : entityWorld_(entityWorld) {}

    /// A live entity: the one removed last when one waits for reuse. Without a unique id it gets a random one.
    Entity& Create(std::optional<std::int64_t> uniqueId = std::nullopt);

    bool IsActive(std::int32_t entityId) const;
    /// The live entities by id, with gaps.
    const Bag<Entity*>& ActiveEntities() const { return activeEntities_; }

    /// The matching entities by ascending id, including those queued for deletion.
    Bag<Entity*> GetEntities(const Aspect& aspect) const;
    Bag<Entity*> GetEntities(const BakedAspect& aspect) const;

    void AddComponent(Entity& entity, ComponentType componentType, std::shared_ptr<void> component);
    /// Null where the entity has none of that type.
    const std::shared_ptr<void>& GetComponent(const Entity& entity, ComponentType componentType) const;
    void RemoveComponent(Entity& entity, ComponentType componentType);
    std::vector<AnyComponent> GetComponents(const Entity& entity) const;

private:
    friend class EntityWorld;

    void Remove(Entity& entity);
    void RemoveComponentsOfEntity(Entity& entity);

    EntityWorld& entityWorld_;
    std::vector<std::unique_ptr<Entity>> entities_;  // every entity ever made, so that no reference dangles
    Bag<Entity*> activeEntities_;
    Bag<Entity*> removedAndAvailable_;
    std::array<Bag<std::shared_ptr<void>>, ComponentTypeManager::MAX_ID> componentsByType_;
};

/// Keeps entities in named groups, one group an entity.
class GroupManager {
public:
    /// Moves the entity to the end of the group, also when it is in that group already.
    void Set(std::string_view group, Entity& entity);
    void Remove(Entity& entity);
    /// Empty for an entity without a group.
    std::string_view GetGroupOf(const Entity& entity) const;
    /// The group's live list, in the order of joining, except that the last entity takes a removed one's place.
    const Bag<Entity*>& GetEntities(std::string_view group) const;

private:
    using Groups = std::map<std::string, Bag<Entity*>, std::less<>>;

    Groups entitiesByGroup_;
    Bag<Groups::value_type*> groupByEntity_;
};

/// Names single entities.
class TagManager {
public:
    /// Fails when the tag is taken.
    void Register(std::string_view tag, Entity& entity);
    /// The live entity with that tag, or null.
    Entity* GetEntity(std::string_view tag);
    /// Empty for an entity without a tag.
    std::string_view GetTagOfEntity(const Entity& entity) const;
    void Unregister(const Entity& entity);
    void Unregister(std::string_view tag);

private:
    std::map<std::string, Entity*, std::less<>> entityByTag_;
};

/// The entity-component store of one world. Everything takes effect at once, except deleting an entity, which waits
/// for `Update` so that a rule may delete entities while it walks them.
class EntityWorld {
public:
    EntityWorld() = default;
    EntityWorld(const EntityWorld&) = delete;
    EntityWorld& operator=(const EntityWorld&) = delete;

    Entity& CreateEntity(std::optional<std::int64_t> entityUniqueId = std::nullopt);
    Entity& CreateEntity(std::string_view group, std::optional<std::int64_t> entityUniqueId = std::nullopt);

    /// Where an entity is filed; either name may be empty.
    struct Filing {
        std::string_view Group;
        std::string_view Tag;
    };

    /// Creates an entity, files it, adds the components in order and refreshes it.
    Entity& Assemble(Filing filing, const std::vector<AnyComponent>& components);

    /// Does nothing for an entity that is already queued or removed.
    void DeleteEntity(Entity& entity);
    void RefreshEntity(Entity& entity);

    /// `Update(deltaTicks)` with the time since the last update, or since the world was made, by the device's clock.
    void Update();
    /// Removes the deleted entities, the last queued first, and empties the refresh queue.
    void Update(std::int64_t deltaTicks);
    /// The ticks handed to the last update.
    std::int64_t Delta() const { return delta_; }

    scorvex::ComponentTypeManager ComponentTypeManager;
    scorvex::EntityManager EntityManager{*this};
    scorvex::GroupManager GroupManager;
    scorvex::TagManager TagManager;

private:
    Bag<Entity*> deleted_;
    Bag<Entity*> refreshed_;
    std::int64_t delta_ = 0;
    DateTime dateTime_ = Clock::UtcNow();
};

/// Reads the components of one class without looking the class up each time.
template <class T>
class ComponentMapper {
public:
    explicit ComponentMapper(EntityWorld& entityWorld)
        : entityManager_(&entityWorld.EntityManager),
          componentType_(entityWorld.ComponentTypeManager.GetTypeFor(T::Table())) {}

    /// The entity's component, or null.
    T* Get(const Entity& entity) const {
        return static_cast<T*>(entityManager_->GetComponent(entity, componentType_).get());
    }

private:
    const EntityManager* entityManager_;
    ComponentType componentType_;
};

}  // namespace scorvex
