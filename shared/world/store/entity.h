#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/shared.h"
#include "shared/world/store/component.h"

namespace scorvex {

class EntityWorld;

/// A bare identity whose state is its components. The object lives as long as its world, but once an update has
/// removed the entity, the same object may come back as another one.
///
/// A const entity still hands out changeable components, and asking for a class registers it with the world.
class Entity {
public:
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    /// The entity's slot in the store's tables; reused after its removal.
    std::int32_t Id() const { return static_cast<std::int32_t>(slot_); }
    std::int64_t UniqueId() const { return uniqueId_; }
    /// The bits of the component types that the entity holds.
    std::uint64_t TypeBits() const { return typeBits_; }

    /// True until an update removes the entity, so also while it is queued for deletion.
    bool IsActive() const;
    /// True while the entity is queued for deletion.
    bool IsDeleted() const { return isDeleted_; }
    bool IsRefreshed() const { return isRefreshed_; }

    /// Empty for an entity without a group.
    std::string_view Group() const;
    void SetGroup(std::string_view group);
    /// Empty for an entity without a tag.
    std::string_view Tag() const;
    void SetTag(std::string_view tag);

    /// Adds a component, in place of any of the same class.
    Entity& AddComponent(const AnyComponent& component);

    /// Adds this very component, which the caller goes on sharing.
    template <std::derived_from<IComponent> T>
    Entity& AddComponent(const Shared<T>& component) {
        return AddComponent(AnyComponent(component.Pointer()));
    }

    /// The component of exactly that class; absent when the entity has none.
    template <class T>
    Shared<T> GetComponent() const {
        return std::static_pointer_cast<T>(GetComponent(GetTypeFor(T::Table())));
    }

    /// The component of that class; fails with `EntityMissingComponentException` when the entity has none.
    template <class T>
    T& RequireComponent() const {
        auto* component = GetComponent(GetTypeFor(T::Table())).get();
        if (!component) throw EntityMissingComponentException(T::Table());
        return *static_cast<T*>(component);
    }

    template <class T>
    bool HasComponent() const {
        return (typeBits_ & GetTypeFor(T::Table()).Bit()) != 0;
    }

    template <class T>
    Entity& RemoveComponent() {
        return RemoveComponent(GetTypeFor(T::Table()));
    }

    const std::shared_ptr<void>& GetComponent(ComponentType componentType) const;
    Entity& RemoveComponent(ComponentType componentType);

    /// The components, in the order in which the world first met their classes.
    std::vector<AnyComponent> Components() const;

    /// Queues the entity for removal by the next update. Until then groups, tags and queries still answer it.
    void Delete();
    /// Queues the entity for refresh by the next update.
    void Refresh();

    std::string ToString() const;

private:
    friend class EntityManager;
    friend class EntityWorld;

    Entity(EntityWorld& entityWorld, std::size_t slot) : entityWorld_(entityWorld), slot_(slot) {}

    ComponentType GetTypeFor(const RecordType& componentClass) const;

    EntityWorld& entityWorld_;
    std::size_t slot_;
    std::int64_t uniqueId_ = 0;
    std::uint64_t typeBits_ = 0;
    bool isDeleted_ = false;
    bool isRefreshed_ = false;
};

}  // namespace scorvex
