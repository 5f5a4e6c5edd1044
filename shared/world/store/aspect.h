#pragma once

#include <cstdint>
#include <vector>

#include "shared/world/store/component.h"

namespace scorvex {

class Entity;

/// An aspect resolved against one world's component types.
class BakedAspect {
public:
    /// Whether the entity matches. An aspect that names no class matches nothing.
    bool Interests(const Entity& entity) const;

private:
    friend class Aspect;

    std::uint64_t oneTypesMap_ = 0;
    std::uint64_t excludeTypesMap_ = 0;
    std::uint64_t containsTypesMap_ = 0;
    std::uint64_t excludeOneTypesMap_ = 0;
};

/// A filter over component classes, such as `Aspect::All<PositionComponent>().GetOne<StuffComponent, NpcComponent>()`.
class Aspect {
public:
    template <class... Components>
    static Aspect All() {
        return Aspect().GetAll<Components...>();
    }

    template <class... Components>
    static Aspect One() {
        return Aspect().GetOne<Components...>();
    }

    template <class... Components>
    static Aspect Exclude() {
        return Aspect().GetExclude<Components...>();
    }

    /// The entity must have all of these.
    template <class... Components>
    Aspect& GetAll() {
        return Extend<Components...>(containsTypes_);
    }

    /// The entity must have at least one of these.
    template <class... Components>
    Aspect& GetOne() {
        return Extend<Components...>(oneTypes_);
    }

    /// The entity must not have all of these at once.
    template <class... Components>
    Aspect& GetExclude() {
        return Extend<Components...>(excludeTypes_);
    }

    /// The entity must have none of these.
    template <class... Components>
    Aspect& GetExcludeOne() {
        return Extend<Components...>(excludeOneTypes_);
    }

    /// Registers the classes with the world's types, and turns them into masks.
    BakedAspect Bake(ComponentTypeManager& componentTypes) const;

private:
    using Classes = std::vector<const RecordType*>;

    template <class... Components>
    Aspect& Extend(Classes& classes) {
        classes.insert(classes.end(), std::initializer_list<const RecordType*>{&Components::Table()...});
        return *this;
    }

    Classes oneTypes_;
    Classes excludeTypes_;
    Classes containsTypes_;
    Classes excludeOneTypes_;
};

}  // namespace scorvex
