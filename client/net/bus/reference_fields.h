#pragma once

#include <fmt/format.h>

#include "base/record.h"
#include "engine/core/handle.h"

namespace scorvex::detail {

// What a field points to; null once an owner has ended.
inline const void* TargetOf(const void* pointer) { return pointer; }
inline const void* TargetOf(const engine::AnyHandle& handle) { return handle.GetOwner(); }
template <class T>
const void* TargetOf(const Shared<T>& shared) {
    return shared.get();
}

/// Describes a field that points to an object known only by its identity, whose class may be incomplete.
template <class Holder>
const TypeInfo& DescribeReference() {
    static constexpr auto target = [](const void* field) { return TargetOf(*static_cast<const Holder*>(field)); };
    static const TypeInfo info = [] {
        TypeInfo made(TypeKind::Opaque, "Reference");
        made.OwnText = [](const void* field) { return target(field) ? fmt::format("{}", target(field)) : ""; };
        made.OwnEquals = [](const void* a, const void* b) { return target(a) == target(b); };
        made.OwnHash = [](const void* field) {
            return static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(target(field)) / alignof(void*));
        };
        return made;
    }();
    return info;
}

}  // namespace scorvex::detail

/// Like `SCORVEX_FIELDS`, for such fields.
#define SCORVEX_REFERENCES(...) SCORVEX_FOR_EACH(SCORVEX_REFERENCE, __VA_ARGS__)
#define SCORVEX_REFERENCE(name) \
    (::scorvex::FieldInfo{#name, offsetof(Self, name), &::scorvex::detail::DescribeReference<decltype(Self::name)>})

/// The table of a record that has only such fields.
#define SCORVEX_RECORD_OF_REFERENCES(T, ...) SCORVEX_TABLE(T, .With({SCORVEX_REFERENCES(__VA_ARGS__)}))
