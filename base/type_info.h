#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/enums.h"
#include "base/function_ref.h"
#include "base/shared.h"

// What code that walks a record needs to know of each field's type. There is one `TypeInfo` per C++ type, so their
// addresses compare. Numbers, texts, times, named enumerations, optionals, shared pointers, lists, sets, maps and
// records are known; any other type tells its own through `static const TypeInfo& DescribeType()`, or through a
// specialisation of `TypeTraits`.

namespace scorvex {

class AnyRecord;
class RecordType;
class TypeInfo;
class Value;
struct DateTime;
struct Guid;
struct TimeSpan;
struct Version;

/// An object of a type that is known only at run time. `Address` is null for an absent one.
struct ConstRef {
    const TypeInfo* Type = nullptr;
    const void* Address = nullptr;

    explicit operator bool() const { return Address != nullptr; }

    /// The object; the caller has checked its type.
    template <class T>
    const T& Cast() const {
        return *static_cast<const T*>(Address);
    }
};

/// The same, for writing.
struct Ref {
    const TypeInfo* Type = nullptr;
    void* Address = nullptr;

    explicit operator bool() const { return Address != nullptr; }
    operator ConstRef() const { return {Type, Address}; }

    template <class T>
    T& Cast() const {
        return *static_cast<T*>(Address);
    }
};

enum class TypeKind {
    Bool,
    Integer,  // IntegerInfo
    Enum,     // IntegerInfo
    Float,
    Double,
    String,
    Bytes,  // std::vector<std::uint8_t>
    TimeSpan,
    DateTime,
    Textual,   // TextualInfo
    Nullable,  // NullableInfo
    List,      // ListInfo
    Map,       // MapInfo
    Record,    // RecordType
    Untyped,   // Value
    Opaque,    // means something only to the layer that declares it
};

class TypeInfo {
public:
    explicit TypeInfo(TypeKind kind, std::string name = {}) : Kind(kind), name_(std::move(name)) {}
    virtual ~TypeInfo() = default;

    /// The short name, for messages.
    virtual std::string TypeName() const { return name_; }

    /// This as the class that its `Kind` names.
    template <class Info>
    const Info& As() const {
        return static_cast<const Info&>(*this);
    }

    /// Lets the type's own `ToString()`, and its `==` with `GetHashCode()`, stand for the general ones.
    template <class T>
    void AdoptOperationsOf() {
        if constexpr (requires(const T& object) { std::string(object.ToString()); }) {
            OwnText = [](const void* object) { return std::string(static_cast<const T*>(object)->ToString()); };
        }
        if constexpr (requires(const T& object) { object.GetHashCode(), object == object; }) {
            OwnEquals = [](const void* a, const void* b) {
                return *static_cast<const T*>(a) == *static_cast<const T*>(b);
            };
            OwnHash = [](const void* object) {
                return static_cast<std::int32_t>(static_cast<const T*>(object)->GetHashCode());
            };
        }
    }

    TypeKind Kind;
    std::string (*OwnText)(const void*) = nullptr;
    bool (*OwnEquals)(const void*, const void*) = nullptr;
    std::int32_t (*OwnHash)(const void*) = nullptr;

protected:
    /// What a read-only type answers to every change.
    [[noreturn]] void RefuseChange() const;

    std::string name_;
};

/// An integer or an enumeration. An unsigned 64-bit number is read and written as its bits.
class IntegerInfo final : public TypeInfo {
public:
    IntegerInfo(int size, bool isSigned, const EnumInfo* names);

    std::int64_t Read(const void* object) const;
    void Write(void* object, std::int64_t number) const;
    bool Fits(std::int64_t number) const;

    int Size;
    bool IsSigned;
    const EnumInfo* Names;
};

/// A value that travels as its text form, such as a version.
class TextualInfo final : public TypeInfo {
public:
    template <class T>
    static TextualInfo Of(std::string name) {
        TextualInfo info(std::move(name));
        info.AdoptOperationsOf<T>();
        info.Parse = [](void* object, std::string_view text) { *static_cast<T*>(object) = T::Parse(text); };
        return info;
    }

    void (*Parse)(void* object, std::string_view text) = nullptr;

private:
    explicit TextualInfo(std::string name) : TypeInfo(TypeKind::Textual, std::move(name)) {}
};

/// Something that holds one object or none.
class NullableInfo : public TypeInfo {
public:
    NullableInfo() : TypeInfo(TypeKind::Nullable) {}
    std::string TypeName() const override;

    /// The declared type of the content.
    virtual const TypeInfo& Content() const = 0;

    /// The content as its actual type, or nothing.
    virtual ConstRef Peek(const void* holder) const = 0;

    virtual void Reset(void* /*holder*/) const { RefuseChange(); }

    /// Puts in a new default content. Not for a holder that `IsPolymorphic`.
    virtual Ref Emplace(void* /*holder*/) const { RefuseChange(); }

    /// Shares `record`, whose class must fit the content. Only for a holder that `IsPolymorphic`.
    virtual void Adopt(void* /*holder*/, const AnyRecord& /*record*/) const { RefuseChange(); }

    /// Copies of the holder share the content, and a list or map in it compares by identity.
    bool IsShared = false;

    /// The content is a record of any class derived from the declared one.
    bool IsPolymorphic = false;
};

/// A list or a set.
class ListInfo : public TypeInfo {
public:
    ListInfo() : TypeInfo(TypeKind::List) {}
    std::string TypeName() const override;

    virtual const TypeInfo& Element() const = 0;
    virtual std::size_t Count(const void* list) const = 0;
    virtual void ForEach(const void* list, FunctionRef<void(ConstRef)> visit) const = 0;

    virtual void Clear(void* /*list*/) const { RefuseChange(); }

    /// Adds a default element after `fill` has had it.
    virtual void Append(void* /*list*/, FunctionRef<void(Ref)> /*fill*/) const { RefuseChange(); }
};

class MapInfo : public TypeInfo {
public:
    MapInfo() : TypeInfo(TypeKind::Map) {}
    std::string TypeName() const override;

    virtual const TypeInfo& Key() const = 0;
    virtual const TypeInfo& Mapped() const = 0;
    virtual std::size_t Count(const void* map) const = 0;
    virtual void ForEach(const void* map, FunctionRef<void(ConstRef key, ConstRef value)> visit) const = 0;

    virtual void Clear(void* /*map*/) const { RefuseChange(); }

    /// Sets a default key to a default value after `fill` has had both.
    virtual void Insert(void* /*map*/, FunctionRef<void(Ref key, Ref value)> /*fill*/) const { RefuseChange(); }
};

template <class T>
struct TypeTraits;

template <class T>
const TypeInfo& TypeOf() {
    return TypeTraits<std::remove_cv_t<T>>::Info();
}

template <class T>
concept HasTable = requires { T::Table(); };

/// A record of a class hierarchy, which can tell the table of its actual class.
template <class T>
concept PolymorphicRecord = std::is_polymorphic_v<T> && requires(const T& record) { record.GetTable(); };

template <class T>
ConstRef RefTo(const T& object) {
    if constexpr (PolymorphicRecord<T>) {
        return {&object.GetTable(), dynamic_cast<const void*>(&object)};
    } else {
        return {&TypeOf<T>(), &object};
    }
}

template <class T>
Ref MutableRefTo(T& object) {
    const ConstRef found = RefTo(object);
    return {found.Type, const_cast<void*>(found.Address)};
}

// The operations that every described type has.

/// Field by field. Not-a-number equals itself, a date's kind plays no part, and a shared list or map equals only
/// itself.
bool ValuesEqual(ConstRef a, ConstRef b);

/// A wrapping sum over the fields, in which a default value counts as 0. Agrees with `ValuesEqual`.
std::int32_t HashOf(ConstRef object);

/// The text form, for logs and messages.
std::string TextOf(ConstRef object);

/// Makes `target` a copy of `source`, of the same type, that shares nothing with it.
void DeepCopy(Ref target, ConstRef source);

template <class T>
bool ValuesEqual(const T& a, const T& b) {
    return ValuesEqual(RefTo(a), RefTo(b));
}

template <class T>
    requires(!std::is_same_v<T, Ref>)
std::int32_t HashOf(const T& object) {
    return HashOf(RefTo(object));
}

template <class T>
    requires(!std::is_same_v<T, Ref>)
std::string TextOf(const T& object) {
    return TextOf(RefTo(object));
}

namespace detail {

/// `record` as a pointer to its part of class `type`. Throws `InvalidCastException` when it has none.
std::shared_ptr<void> ShareAs(const AnyRecord& record, const TypeInfo& type);

template <class T>
class OptionalInfo final : public NullableInfo {
    using Holder = std::optional<T>;

public:
    const TypeInfo& Content() const override { return TypeOf<T>(); }
    ConstRef Peek(const void* holder) const override {
        const auto& content = *static_cast<const Holder*>(holder);
        return content ? RefTo(*content) : ConstRef{};
    }
    void Reset(void* holder) const override { static_cast<Holder*>(holder)->reset(); }
    Ref Emplace(void* holder) const override { return MutableRefTo(static_cast<Holder*>(holder)->emplace()); }
};

template <class Holder>
class PointerInfo final : public NullableInfo {
    using T = std::remove_const_t<typename Holder::element_type>;

public:
    PointerInfo() {
        IsShared = true;
        IsPolymorphic = PolymorphicRecord<T>;
    }
    const TypeInfo& Content() const override { return TypeOf<T>(); }
    ConstRef Peek(const void* holder) const override {
        const auto* content = static_cast<const Holder*>(holder)->get();
        return content ? RefTo(*content) : ConstRef{};
    }
    void Reset(void* holder) const override { *static_cast<Holder*>(holder) = nullptr; }
    Ref Emplace(void* holder) const override {
        if constexpr (std::is_default_constructible_v<T>) {
            const auto content = std::make_shared<T>();
            *static_cast<Holder*>(holder) = content;
            return MutableRefTo(*content);
        } else {
            RefuseChange();
        }
    }
    void Adopt(void* holder, const AnyRecord& record) const override {
        *static_cast<Holder*>(holder) = std::static_pointer_cast<T>(ShareAs(record, Content()));
    }
};

template <class List>
class ListInfoOf final : public ListInfo {
    using T = typename List::value_type;

public:
    ListInfoOf() { AdoptOperationsOf<List>(); }
    const TypeInfo& Element() const override { return TypeOf<T>(); }
    std::size_t Count(const void* list) const override { return static_cast<const List*>(list)->size(); }
    void ForEach(const void* list, FunctionRef<void(ConstRef)> visit) const override {
        static constexpr bool Booleans[] = {false, true};  // packed booleans have no address of their own
        for (const T& element : *static_cast<const List*>(list)) {
            if constexpr (std::is_same_v<T, bool>) {
                visit(RefTo(Booleans[element]));
            } else {
                visit(RefTo(element));
            }
        }
    }
    void Clear(void* list) const override { static_cast<List*>(list)->clear(); }
    void Append(void* list, FunctionRef<void(Ref)> fill) const override {
        T element{};
        fill(MutableRefTo(element));
        auto& target = *static_cast<List*>(list);
        if constexpr (requires { target.push_back(std::move(element)); }) {
            target.push_back(std::move(element));
        } else {
            target.Add(std::move(element));
        }
    }
};

template <class Map>
class MapInfoOf final : public MapInfo {
    using K = typename Map::key_type;
    using V = typename Map::mapped_type;

public:
    MapInfoOf() { AdoptOperationsOf<Map>(); }
    const TypeInfo& Key() const override { return TypeOf<K>(); }
    const TypeInfo& Mapped() const override { return TypeOf<V>(); }
    std::size_t Count(const void* map) const override { return static_cast<const Map*>(map)->size(); }
    void ForEach(const void* map, FunctionRef<void(ConstRef, ConstRef)> visit) const override {
        for (const auto& [key, value] : *static_cast<const Map*>(map)) visit(RefTo(key), RefTo(value));
    }
    void Clear(void* map) const override { static_cast<Map*>(map)->clear(); }
    void Insert(void* map, FunctionRef<void(Ref, Ref)> fill) const override {
        K key{};
        V value{};
        fill(MutableRefTo(key), MutableRefTo(value));
        (*static_cast<Map*>(map))[key] = std::move(value);
    }
};

template <class Info>
const TypeInfo& TheOne() {
    static const Info info;
    return info;
}

}  // namespace detail

template <class T>
struct TypeTraits {
    static const TypeInfo& Info() {
        if constexpr (std::is_enum_v<T>) {
            static_assert(NamedEnum<T>, "name the members with SCORVEX_ENUM or SCORVEX_FLAGS");
            static const IntegerInfo info(sizeof(T), std::is_signed_v<std::underlying_type_t<T>>, &DescribeEnum(T{}));
            return info;
        } else if constexpr (std::is_integral_v<T>) {
            static const IntegerInfo info(sizeof(T), std::is_signed_v<T>, nullptr);
            return info;
        } else if constexpr (requires { T::DescribeType(); }) {
            return T::DescribeType();
        } else if constexpr (HasTable<T>) {
            return T::Table();
        } else if constexpr (requires { typename T::mapped_type; }) {
            return detail::TheOne<detail::MapInfoOf<T>>();
        } else {
            static_assert(requires { typename T::value_type; }, "this type is incomplete or has no description");
            return detail::TheOne<detail::ListInfoOf<T>>();
        }
    }
};

template <class T>
struct TypeTraits<std::optional<T>> {
    static const TypeInfo& Info() { return detail::TheOne<detail::OptionalInfo<T>>(); }
};

template <class T>
struct TypeTraits<Shared<T>> {
    static const TypeInfo& Info() { return detail::TheOne<detail::PointerInfo<Shared<T>>>(); }
};

template <class T>
struct TypeTraits<std::shared_ptr<T>> {
    static const TypeInfo& Info() { return detail::TheOne<detail::PointerInfo<std::shared_ptr<T>>>(); }
};

/// Says that the description of a type is defined in some source file, as `TypeTraits<T>::Info()`.
#define SCORVEX_DECLARE_TYPE(...)      \
    template <>                        \
    struct TypeTraits<__VA_ARGS__> {   \
        static const TypeInfo& Info(); \
    };

SCORVEX_DECLARE_TYPE(bool)
SCORVEX_DECLARE_TYPE(float)
SCORVEX_DECLARE_TYPE(double)
SCORVEX_DECLARE_TYPE(std::string)
SCORVEX_DECLARE_TYPE(std::vector<std::uint8_t>)
SCORVEX_DECLARE_TYPE(TimeSpan)
SCORVEX_DECLARE_TYPE(DateTime)
SCORVEX_DECLARE_TYPE(Version)
SCORVEX_DECLARE_TYPE(Guid)
SCORVEX_DECLARE_TYPE(Value)

}  // namespace scorvex
