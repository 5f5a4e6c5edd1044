/*
 * Reaches the current world through the provider on each call, and refuses an entity of the wrong
 * group before its component is read.
 */
#include "shared/world/helper_base.h"

#include <fmt/format.h>

#include "shared/world/game_world.h"

namespace scorvex {

EntityNotInGroupArgumentException::EntityNotInGroupArgumentException(std::string_view group, std::string_view paramName)
    : ArgumentException(fmt::format("Entity doesn't belong to required group '{0}'", group), std::string(paramName)) {}

// Throws when no provider in the chain offers a world.
EntityWorld& HelperBase::World() const { return Services().Get<GameWorld>().World; }

void HelperBase::RequireGroup(const Entity& entity, std::string_view group, std::string_view paramName) {
    if (entity.Group() != group) throw EntityNotInGroupArgumentException(group, paramName);
}

}  // namespace scorvex
