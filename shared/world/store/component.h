#pragma once

#include <cstdint>
#include <vector>

#include "base/failures.h"
#include "base/record.h"

namespace scorvex {

/// Marks a component: a plain record of which an entity holds at most one. It is empty, so components stay aggregates.
struct IComponent {
    using Family = IComponent;
    static const RecordType& Table();
};

/// A component of any class. `Clone()` copies it through its table, collections and the records in them included.
using AnyComponent = AnyOf<IComponent>;

/// In a battle, marks the entity whose turn it is.
struct EnabledComponent : IComponent {
    static const RecordType& Table();
};

/// A component class as one world knows it.
struct ComponentType {
    std::size_t Id = 0;

    std::uint64_t Bit() const { return std::uint64_t{1} << Id; }
};

/// Numbers the component classes of one world in the order in which they are first mentioned, reads included. A
/// snapshot lists each entity's components in this order.
class ComponentTypeManager {
public:
    static constexpr std::size_t MAX_ID = 64;

    /// Registers the class on first sight.
    ComponentType GetTypeFor(const RecordType& componentClass);
    const RecordType& GetClassOf(ComponentType type) const { return *componentClasses_.at(type.Id); }

private:
    std::vector<const RecordType*> componentClasses_;
};

class EntityMissingComponentException : public Exception {
public:
    explicit EntityMissingComponentException(const RecordType& componentType, std::exception_ptr inner = nullptr);

    static std::string GetMessage(const RecordType& componentType);
};

}  // namespace scorvex
