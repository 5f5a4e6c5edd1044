#include "base/type_info.h"

#include <bit>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "base/failures.h"
#include "base/guid.h"
#include "base/number_text.h"
#include "base/record.h"
#include "base/value.h"
#include "base/version.h"

namespace scorvex {
namespace {

using ByteList = std::vector<std::uint8_t>;

template <class T>
bool SameAs(ConstRef a, ConstRef b) {
    return a.Cast<T>() == b.Cast<T>();
}

template <class T>
bool SameNumber(ConstRef a, ConstRef b) {
    return SameAs<T>(a, b) || (std::isnan(a.Cast<T>()) && std::isnan(b.Cast<T>()));
}

bool SameElements(const ListInfo& type, const void* a, const void* b) {
    if (type.Count(a) != type.Count(b)) return false;
    std::vector<ConstRef> others;
    type.ForEach(b, [&](ConstRef element) { others.push_back(element); });
    bool same = true;
    std::size_t index = 0;
    type.ForEach(a, [&](ConstRef element) { same = same && ValuesEqual(element, others[index++]); });
    return same;
}

bool SameEntries(const MapInfo& type, const void* a, const void* b) {
    if (type.Count(a) != type.Count(b)) return false;
    std::size_t matches = 0;
    type.ForEach(a, [&](ConstRef key, ConstRef value) {
        type.ForEach(b, [&](ConstRef otherKey, ConstRef otherValue) {
            if (ValuesEqual(key, otherKey) && ValuesEqual(value, otherValue)) ++matches;
        });
    });
    return matches == type.Count(a);
}

bool IsKnownByIdentity(const NullableInfo& holder, ConstRef content) {
    return holder.IsShared && content && (content.Type->Kind == TypeKind::List || content.Type->Kind == TypeKind::Map);
}

std::int32_t Fold(std::uint64_t bits) { return static_cast<std::int32_t>(bits ^ (bits >> 32)); }

std::int32_t IdentityHash(const void* address) { return Fold(reinterpret_cast<std::uintptr_t>(address)); }

std::int32_t TextHash(std::string_view text) { return Fold(std::hash<std::string_view>()(text)); }

template <class Bits, class T>
std::int32_t NumberHash(T number) {
    if (number == 0) return 0;
    return Fold(std::bit_cast<Bits>(std::isnan(number) ? std::numeric_limits<T>::quiet_NaN() : number));
}

void CopyContent(const NullableInfo& type, void* target, const void* source) {
    const ConstRef content = type.Peek(source);
    if (!content) {
        type.Reset(target);
    } else if (type.IsPolymorphic) {
        const auto copy = content.Type->As<RecordType>().Create();
        DeepCopy(copy.View(), content);
        type.Adopt(target, copy);
    } else {
        DeepCopy(type.Emplace(target), content);
    }
}

template <class T>
void CopyAs(Ref target, ConstRef source) {
    target.Cast<T>() = source.Cast<T>();
}

}  // namespace

#define SCORVEX_DEFINE_TYPE(T, ...)           \
    const TypeInfo& TypeTraits<T>::Info() {   \
        static const auto info = __VA_ARGS__; \
        return info;                          \
    }

SCORVEX_DEFINE_TYPE(bool, TypeInfo(TypeKind::Bool, "Boolean"))
SCORVEX_DEFINE_TYPE(float, TypeInfo(TypeKind::Float, "Single"))
SCORVEX_DEFINE_TYPE(double, TypeInfo(TypeKind::Double, "Double"))
SCORVEX_DEFINE_TYPE(std::string, TypeInfo(TypeKind::String, "String"))
SCORVEX_DEFINE_TYPE(ByteList, TypeInfo(TypeKind::Bytes, "Bytes"))
SCORVEX_DEFINE_TYPE(TimeSpan, TypeInfo(TypeKind::TimeSpan, "TimeSpan"))
SCORVEX_DEFINE_TYPE(DateTime, TypeInfo(TypeKind::DateTime, "DateTime"))
SCORVEX_DEFINE_TYPE(Version, TextualInfo::Of<Version>("Version"))
SCORVEX_DEFINE_TYPE(Guid, TextualInfo::Of<Guid>("Guid"))
SCORVEX_DEFINE_TYPE(Value, TypeInfo(TypeKind::Untyped, "Object"))

void TypeInfo::RefuseChange() const {
    throw NotSupportedException(fmt::format("A value of type '{}' cannot be changed this way.", TypeName()));
}

IntegerInfo::IntegerInfo(int size, bool isSigned, const EnumInfo* names)
    : TypeInfo(names ? TypeKind::Enum : TypeKind::Integer,
               names ? std::string(names->Name()) : fmt::format("{}Int{}", isSigned ? "" : "U", size * 8)),
      Size(size),
      IsSigned(isSigned),
      Names(names) {}

static_assert(std::endian::native == std::endian::little, "a narrow integer is taken as the start of a wide one");

std::int64_t IntegerInfo::Read(const void* object) const {
    const auto load = [&]<class Signed>(Signed number) -> std::int64_t {
        std::memcpy(&number, object, sizeof number);
        if (IsSigned) return number;
        return static_cast<std::int64_t>(static_cast<std::make_unsigned_t<Signed>>(number));
    };
    switch (Size) {
        case 1: return load(std::int8_t{});
        case 2: return load(std::int16_t{});
        case 4: return load(std::int32_t{});
        default: return load(std::int64_t{});
    }
}

void IntegerInfo::Write(void* object, std::int64_t number) const { std::memcpy(object, &number, Size); }

bool IntegerInfo::Fits(std::int64_t number) const { return Read(&number) == number; }

std::string NullableInfo::TypeName() const { return Content().TypeName() + (IsShared ? "" : "?"); }

std::string ListInfo::TypeName() const { return fmt::format("List<{}>", Element().TypeName()); }

std::string MapInfo::TypeName() const {
    return fmt::format("Dictionary<{}, {}>", Key().TypeName(), Mapped().TypeName());
}

bool ValuesEqual(ConstRef a, ConstRef b) {
    if (!a || !b) return !a && !b;
    if (a.Type != b.Type) return false;
    if (a.Address == b.Address) return true;

    const TypeInfo& type = *a.Type;
    if (type.OwnEquals) return type.OwnEquals(a.Address, b.Address);
    switch (type.Kind) {
        case TypeKind::Bool: return SameAs<bool>(a, b);
        case TypeKind::Integer:
        case TypeKind::Enum: return std::memcmp(a.Address, b.Address, type.As<IntegerInfo>().Size) == 0;
        case TypeKind::Float: return SameNumber<float>(a, b);
        case TypeKind::Double: return SameNumber<double>(a, b);
        case TypeKind::String: return SameAs<std::string>(a, b);
        case TypeKind::Bytes: return SameAs<ByteList>(a, b);
        case TypeKind::TimeSpan: return SameAs<TimeSpan>(a, b);
        case TypeKind::DateTime: return a.Cast<DateTime>().Ticks == b.Cast<DateTime>().Ticks;
        case TypeKind::Textual: return TextOf(a) == TextOf(b);
        case TypeKind::Nullable: {
            const auto& holder = type.As<NullableInfo>();
            const ConstRef first = holder.Peek(a.Address);
            const ConstRef second = holder.Peek(b.Address);
            return IsKnownByIdentity(holder, first) ? first.Address == second.Address : ValuesEqual(first, second);
        }
        case TypeKind::List: return SameElements(type.As<ListInfo>(), a.Address, b.Address);
        case TypeKind::Map: return SameEntries(type.As<MapInfo>(), a.Address, b.Address);
        case TypeKind::Record: {
            const auto& table = type.As<RecordType>();
            return !table.IsComparedByIdentity() && table.FieldsEqual(a.Address, b.Address);
        }
        case TypeKind::Untyped: return SameAs<Value>(a, b);
        case TypeKind::Opaque: break;
    }
    return false;
}

std::int32_t HashOf(ConstRef object) {
    if (!object) return 0;

    const TypeInfo& type = *object.Type;
    if (type.OwnHash) return type.OwnHash(object.Address);
    std::uint32_t sum = 0;
    const auto add = [&](ConstRef part) { sum += static_cast<std::uint32_t>(HashOf(part)); };
    switch (type.Kind) {
        case TypeKind::Bool: return object.Cast<bool>() ? 1 : 0;
        case TypeKind::Integer:
        case TypeKind::Enum: {
            const auto& integer = type.As<IntegerInfo>();
            const auto number = integer.Read(object.Address);
            return integer.Size == 8 ? Fold(number) : static_cast<std::int32_t>(number);
        }
        case TypeKind::Float: return NumberHash<std::uint32_t>(object.Cast<float>());
        case TypeKind::Double: return NumberHash<std::uint64_t>(object.Cast<double>());
        case TypeKind::String: return TextHash(object.Cast<std::string>());
        case TypeKind::Bytes:
        case TypeKind::Textual: return TextHash(TextOf(object));
        case TypeKind::TimeSpan: return Fold(object.Cast<TimeSpan>().Ticks);
        case TypeKind::DateTime: return Fold(object.Cast<DateTime>().Ticks);
        case TypeKind::Nullable: {
            const auto& holder = type.As<NullableInfo>();
            const ConstRef content = holder.Peek(object.Address);
            return IsKnownByIdentity(holder, content) ? IdentityHash(content.Address) : HashOf(content);
        }
        case TypeKind::List: type.As<ListInfo>().ForEach(object.Address, add); break;
        case TypeKind::Map:
            type.As<MapInfo>().ForEach(object.Address, [&](ConstRef key, ConstRef value) { add(key), add(value); });
            break;
        case TypeKind::Record: {
            const auto& table = type.As<RecordType>();
            return table.IsComparedByIdentity() ? IdentityHash(object.Address) : table.FieldsHash(object.Address);
        }
        case TypeKind::Untyped: return HashOf(object.Cast<Value>().View());
        case TypeKind::Opaque: return IdentityHash(object.Address);
    }
    return static_cast<std::int32_t>(sum);
}

std::string TextOf(ConstRef object) {
    if (!object) return {};

    const TypeInfo& type = *object.Type;
    if (type.OwnText) return type.OwnText(object.Address);
    std::vector<std::string> parts;
    switch (type.Kind) {
        case TypeKind::Bool: return BooleanText(object.Cast<bool>());
        case TypeKind::Integer:
        case TypeKind::Enum: {
            const auto& integer = type.As<IntegerInfo>();
            const auto number = integer.Read(object.Address);
            if (integer.Names) return integer.Names->ToString(number);
            return integer.IsSigned ? NumberText(number) : NumberText(static_cast<std::uint64_t>(number));
        }
        case TypeKind::Float: return NumberText(object.Cast<float>());
        case TypeKind::Double: return NumberText(object.Cast<double>());
        case TypeKind::String: return object.Cast<std::string>();
        case TypeKind::Bytes: return fmt::format("{} bytes", object.Cast<ByteList>().size());
        case TypeKind::TimeSpan: return object.Cast<TimeSpan>().ToString();
        case TypeKind::DateTime: return object.Cast<DateTime>().ToString();
        case TypeKind::Nullable: return TextOf(type.As<NullableInfo>().Peek(object.Address));
        case TypeKind::List:
            type.As<ListInfo>().ForEach(object.Address, [&](ConstRef element) { parts.push_back(TextOf(element)); });
            break;
        case TypeKind::Map:
            type.As<MapInfo>().ForEach(object.Address, [&](ConstRef key, ConstRef value) {
                parts.push_back(fmt::format("{}: {}", TextOf(key), TextOf(value)));
            });
            break;
        case TypeKind::Record: return type.As<RecordType>().FieldsText(object.Address);
        case TypeKind::Untyped: return TextOf(object.Cast<Value>().View());
        case TypeKind::Textual:
        case TypeKind::Opaque: return type.TypeName();
    }
    return fmt::format("{}", fmt::join(parts, ", "));
}

void DeepCopy(Ref target, ConstRef source) {
    const TypeInfo& type = *source.Type;
    if (target.Type != &type) {
        throw InvalidCastException(
            fmt::format("Unable to copy a '{}' into a '{}'.", type.TypeName(), target.Type->TypeName()));
    }
    if (target.Address == source.Address) return;

    switch (type.Kind) {
        case TypeKind::Bool: return CopyAs<bool>(target, source);
        case TypeKind::Integer:
        case TypeKind::Enum:
            return type.As<IntegerInfo>().Write(target.Address, type.As<IntegerInfo>().Read(source.Address));
        case TypeKind::Float: return CopyAs<float>(target, source);
        case TypeKind::Double: return CopyAs<double>(target, source);
        case TypeKind::String: return CopyAs<std::string>(target, source);
        case TypeKind::Bytes: return CopyAs<ByteList>(target, source);
        case TypeKind::TimeSpan: return CopyAs<TimeSpan>(target, source);
        case TypeKind::DateTime: return CopyAs<DateTime>(target, source);
        case TypeKind::Textual: return type.As<TextualInfo>().Parse(target.Address, TextOf(source));
        case TypeKind::Nullable: return CopyContent(type.As<NullableInfo>(), target.Address, source.Address);
        case TypeKind::List: {
            const auto& list = type.As<ListInfo>();
            list.Clear(target.Address);
            return list.ForEach(source.Address, [&](ConstRef element) {
                list.Append(target.Address, [&](Ref copy) { DeepCopy(copy, element); });
            });
        }
        case TypeKind::Map: {
            const auto& map = type.As<MapInfo>();
            map.Clear(target.Address);
            return map.ForEach(source.Address, [&](ConstRef key, ConstRef value) {
                map.Insert(target.Address, [&](Ref keyCopy, Ref valueCopy) {
                    DeepCopy(keyCopy, key);
                    DeepCopy(valueCopy, value);
                });
            });
        }
        case TypeKind::Record:
            for (const auto& field : type.As<RecordType>().Fields()) {
                DeepCopy(field.In(target.Address), field.In(source.Address));
            }
            return;
        case TypeKind::Untyped: target.Cast<Value>() = source.Cast<Value>().Clone(); return;
        case TypeKind::Opaque: throw NotSupportedException(fmt::format("Unable to copy a '{}'.", type.TypeName()));
    }
}

}  // namespace scorvex
