/*
 * Gives the small float types their descriptions, each built once on first use, and resolves the
 * field names that content uses.
 */
#include "engine/scene/fields.h"

#include "base/text.h"

namespace scorvex {

// The count of names also sets how many floats TreeCopier copies, so it must match the struct.
const TypeInfo& TypeTraits<engine::Vec2>::Info() {
    static const engine::VectorInfo info("Vec2", {"x", "y"});
    return info;
}

const TypeInfo& TypeTraits<engine::Vec3>::Info() {
    static const engine::VectorInfo info("Vec3", {"x", "y", "z"});
    return info;
}

const TypeInfo& TypeTraits<engine::Color>::Info() {
    static const engine::VectorInfo info("Color", {"r", "g", "b", "a"});
    return info;
}

const TypeInfo& TypeTraits<engine::Insets>::Info() {
    static const engine::VectorInfo info("Insets", {"left", "top", "right", "bottom"});
    return info;
}

std::string_view engine::PlainName(const FieldInfo& field) {
    return field.Name.ends_with('_') ? field.Name.substr(0, field.Name.size() - 1) : field.Name;
}

const FieldInfo* engine::FindField(const RecordType& table, std::string_view name) {
    for (const FieldInfo& field : table.Fields()) {
        // Both 'Fill' and 'fill' find a field fill_; the first match in table order wins.
        if (EqualsIgnoreCase(PlainName(field), name)) return &field;
    }
    return nullptr;
}

}  // namespace scorvex
