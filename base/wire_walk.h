#pragma once

#include <algorithm>

#include "base/failures.h"
#include "base/wire.h"

// What the two wire syntaxes share. Only their source files include this.

namespace scorvex::wire {

inline constexpr std::string_view TypeKey = "_type";
inline constexpr std::string_view ModuleSuffix = ", Vantrel.Scorvex";

/// How a peer's message is held to its syntax.
struct Exactness {
    /// Whether an enumeration may be given by a member's name, as JSON may; MessagePack gives only its number.
    bool TakesNames = false;
};

/// `Assign`, with integers, enumerations and durations taken only in the forms that the syntax writes: never rounded
/// from a fraction, nor read from the text of a number.
void AssignExactly(Ref target, const Value& value, RecordClassChooser chooseClass, Exactness exactness);

[[noreturn]] inline void FailValueCount() { throw InvalidDataException("The message holds too many values."); }

inline void CheckDepth(int depth) {
    if (depth > MaxWireDepth) throw InvalidDataException("The message nests too deeply.");
}

/// Tells `syntax` the values of an object in wire order.
template <class Syntax>
void Write(Syntax& syntax, ConstRef object, int depth = 0) {
    if (!object) return syntax.Null();

    const TypeInfo& type = *object.Type;
    switch (type.Kind) {
        case TypeKind::Bool: return syntax.Bool(object.Cast<bool>());
        case TypeKind::Integer:
        case TypeKind::Enum: {
            const auto& integer = type.As<IntegerInfo>();
            const auto number = integer.Read(object.Address);
            const bool isBeyondSigned = number < 0 && !integer.IsSigned && !integer.Names;
            return isBeyondSigned ? syntax.Unsigned(static_cast<std::uint64_t>(number)) : syntax.Integer(number);
        }
        case TypeKind::Float: return syntax.Float(object.Cast<float>());
        case TypeKind::Double: return syntax.Float(object.Cast<double>());
        case TypeKind::String: return syntax.String(object.Cast<std::string>());
        case TypeKind::Bytes: return syntax.Bytes(object.Cast<std::vector<std::uint8_t>>());
        case TypeKind::TimeSpan: return syntax.Integer(object.Cast<TimeSpan>().Ticks);
        case TypeKind::DateTime: return syntax.Date(object.Cast<DateTime>());
        case TypeKind::Textual: return syntax.String(TextOf(object));
        case TypeKind::Nullable: return Write(syntax, type.As<NullableInfo>().Peek(object.Address), depth);
        case TypeKind::Untyped: return Write(syntax, object.Cast<Value>().View(), depth);
        case TypeKind::List: {
            const auto& list = type.As<ListInfo>();
            CheckDepth(depth + 1);
            syntax.BeginList(list.Count(object.Address));
            list.ForEach(object.Address, [&](ConstRef element) { Write(syntax, element, depth + 1); });
            return syntax.EndList();
        }
        case TypeKind::Map: {
            const auto& map = type.As<MapInfo>();
            CheckDepth(depth + 1);
            syntax.BeginMap(map.Count(object.Address));
            map.ForEach(object.Address, [&](ConstRef key, ConstRef value) {
                syntax.Key(key);
                Write(syntax, value, depth + 1);
            });
            return syntax.EndMap();
        }
        case TypeKind::Record: {
            const auto& table = type.As<RecordType>();
            CheckDepth(depth + 1);
            std::size_t entries = 1;
            for (const auto& field : table.Fields()) entries += !field.WireKey.empty();
            syntax.BeginMap(entries);
            syntax.Key(TypeKey);
            syntax.String(table.FullName(), ModuleSuffix);
            for (const auto& field : table.Fields()) {
                if (field.WireKey.empty()) continue;
                syntax.Key(field.WireKey);
                Write(syntax, field.In(object.Address), depth + 1);
            }
            return syntax.EndMap();
        }
        case TypeKind::Opaque: throw NotSupportedException("A '" + type.TypeName() + "' has no wire form.");
    }
}

/// A number that was read, in the narrowest kind that holds it.
inline Value Narrowest(std::int64_t number) {
    return std::in_range<std::int32_t>(number) ? Value(static_cast<std::int32_t>(number)) : Value(number);
}

inline Value Narrowest(std::uint64_t number) {
    return std::in_range<std::int64_t>(number) ? Narrowest(static_cast<std::int64_t>(number)) : Value(number);
}

}  // namespace scorvex::wire
