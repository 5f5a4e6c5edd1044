/*
 * Numbers component classes within one world by their position in the list of classes met so far,
 * and words the error for a component that an entity lacks.
 */
#include "shared/world/store/component.h"

#include <algorithm>

#include <fmt/format.h>

#include "shared/world/wire_namespaces.h"

namespace scorvex {

SCORVEX_TABLE(IComponent, .ComparedByIdentity())
SCORVEX_WIRE_RECORD(wire_namespace::TacticalComponents, EnabledComponent)

ComponentType ComponentTypeManager::GetTypeFor(const RecordType& componentClass) {
    // A world knows some twenty classes: scanning that many pointers beats hashing one.
    const auto known = std::ranges::find(componentClasses_, &componentClass);
    // For an unknown class the search stops at the end of the list, so this is already the next
    // free id: with three classes known, the new one gets 3. It is computed before push_back,
    // which may invalidate the iterator.
    const ComponentType type{static_cast<std::size_t>(known - componentClasses_.begin())};
    if (known != componentClasses_.end()) return type;
    // Ids run from 0 to 63, one for each bit of a 64-bit mask.
    if (type.Id == MAX_ID) {
        throw InvalidOperationException(fmt::format(
            "Unable to register new component type because the maximum number of components({0}) is reached.", MAX_ID));
    }
    componentClasses_.push_back(&componentClass);
    return type;
}

EntityMissingComponentException::EntityMissingComponentException(const RecordType& componentType,
                                                                 std::exception_ptr inner)
    : Exception(GetMessage(componentType), std::move(inner)) {}

std::string EntityMissingComponentException::GetMessage(const RecordType& componentType) {
    return fmt::format("Entity missing required component of type '{0}'.", componentType.FullName());
}

}  // namespace scorvex
