/*
 * Tests an entity's type bits against four masks, which Bake builds from an aspect's class lists
 * with one world's type numbers, so a baked aspect fits entities of that world only.
 */
#include "shared/world/store/aspect.h"

#include "shared/world/store/entity.h"

namespace scorvex {

bool BakedAspect::Interests(const Entity& entity) const {
    const auto hasAny = [&](std::uint64_t mask) { return (entity.TypeBits() & mask) != 0; };
    const auto hasAll = [&](std::uint64_t mask) { return (entity.TypeBits() & mask) == mask; };

    if ((oneTypesMap_ | excludeTypesMap_ | containsTypesMap_ | excludeOneTypesMap_) == 0) return false;
    if (oneTypesMap_ != 0 && !hasAny(oneTypesMap_)) return false;
    // hasAll is true for an empty mask, so without the zero test an aspect lacking this list would
    // reject everything. With mask 0b110, an entity with bits 0b010 passes and one with 0b111 is
    // refused.
    if (excludeTypesMap_ != 0 && hasAll(excludeTypesMap_)) return false;
    return hasAll(containsTypesMap_) && !hasAny(excludeOneTypesMap_);
}

BakedAspect Aspect::Bake(ComponentTypeManager& componentTypes) const {
    const auto maskOf = [&](const Classes& classes) {
        std::uint64_t mask = 0;
        for (const auto* componentClass : classes) mask |= componentTypes.GetTypeFor(*componentClass).Bit();
        return mask;
    };
    BakedAspect baked;
    baked.oneTypesMap_ = maskOf(oneTypes_);
    baked.excludeTypesMap_ = maskOf(excludeTypes_);
    baked.containsTypesMap_ = maskOf(containsTypes_);
    baked.excludeOneTypesMap_ = maskOf(excludeOneTypes_);
    return baked;
}

}  // namespace scorvex
