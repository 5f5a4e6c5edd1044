#pragma once

#include <string>

#include "base/class_name.h"
#include "base/record.h"
#include "engine/assets/asset_kind.h"
#include "engine/core/handle.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/scene/component.h"

/// The table of a component class, in its source file. The class declares `static const RecordType& Table();`, unless
/// it adds no fields to its base's.
///
///     SCORVEX_COMPONENT(HealthBar, Component, fill_, label_, FullColor)
///
/// Fields may be private. Besides the types that any record can hold, they may be vectors, colours, insets,
/// `Handle`, `OptionalHandle` and `AssetRef`, whose targets must be complete types here. Templates name a field
/// without regard to case or a trailing underscore. The first one is also set by the short form `HealthBar: value`.
#define SCORVEX_COMPONENT(T, Base, ...) SCORVEX_TABLE(T, .DerivedFrom<Self, Base>().With({SCORVEX_FIELDS(__VA_ARGS__)}))

namespace scorvex::engine {

/// Describes a type that is a few floats in a row.
class VectorInfo final : public TypeInfo {
public:
    VectorInfo(std::string name, std::vector<std::string_view> channels)
        : TypeInfo(TypeKind::Opaque, std::move(name)), Channels(std::move(channels)) {}

    std::vector<std::string_view> Channels;
};

/// Describes a `Handle` or an `OptionalHandle`.
class HandleInfo final : public TypeInfo {
public:
    template <class T>
    static HandleInfo Of(bool isOptional) {
        HandleInfo info(ClassName(typeid(T)));
        info.IsOptional = isOptional;
        info.TrySet = [](void* field, Owner* target) {
            T* const typed = dynamic_cast<T*>(target);
            *static_cast<Handle<T>*>(field) = typed;
            return typed != nullptr;
        };
        return info;
    }

    static Owner* Target(const void* field) { return static_cast<const AnyHandle*>(field)->GetOwner(); }

    /// Points the handle at `target`; one of the wrong type leaves it absent.
    bool (*TrySet)(void* field, Owner* target) = nullptr;
    bool IsOptional = false;

private:
    explicit HandleInfo(std::string name) : TypeInfo(TypeKind::Opaque, std::move(name)) {}
};

/// Describes an `AssetRef`.
class AssetInfo final : public TypeInfo {
public:
    AssetInfo(std::string name, const AssetKind& kind) : TypeInfo(TypeKind::Opaque, std::move(name)), Of(kind) {}

    const AssetKind& Of;
};

/// The field that a template or a clip means by `name`, or null.
const FieldInfo* FindField(const RecordType& table, std::string_view name);
/// A field's name without its trailing underscore.
std::string_view PlainName(const FieldInfo& field);

}  // namespace scorvex::engine

namespace scorvex {

SCORVEX_DECLARE_TYPE(engine::Vec2)
SCORVEX_DECLARE_TYPE(engine::Vec3)
SCORVEX_DECLARE_TYPE(engine::Color)
SCORVEX_DECLARE_TYPE(engine::Insets)

template <class T>
struct TypeTraits<engine::Handle<T>> {
    static const TypeInfo& Info() {
        static const auto info = engine::HandleInfo::Of<T>(false);
        return info;
    }
};

template <class T>
struct TypeTraits<engine::OptionalHandle<T>> {
    static const TypeInfo& Info() {
        static const auto info = engine::HandleInfo::Of<T>(true);
        return info;
    }
};

template <class T>
struct TypeTraits<engine::AssetRef<T>> {
    static const TypeInfo& Info() {
        static const engine::AssetInfo info(ClassName(typeid(T)), engine::AssetKindOf<T>());
        return info;
    }
};

}  // namespace scorvex
