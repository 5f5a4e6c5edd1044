/*
 * Builds the types that formulas see out of the descriptions in record tables, and turns described
 * values into slots. A description is looked up by its address and given a `Type` only when it has
 * none; a record goes on to its fields, so one request can add a whole graph of types. The types
 * refer to each other by pointer, which works because the deque that owns them does not move its
 * elements as it grows. The constructor has to set up the built-in kinds before anything else,
 * since scalars lead back to them.
 */
#include "expression/type_registry.h"

#include <algorithm>

#include "base/date_time.h"
#include "base/failures.h"
#include "base/record.h"
#include "expression/built_ins.h"

namespace scorvex::expression {
namespace {

// In the order of `Kind`.
constexpr std::string_view BuiltInNames[] = {"bool", "char",  "sbyte", "byte",   "short",  "ushort", "int", "uint",
                                             "long", "ulong", "float", "double", "string", "object", "null"};

// The state of a member that `ReadDescribedField` serves. An offset and a pointer just fill the
// room that `Member::State` has.
struct DescribedField {
    std::size_t Offset;
    const TypeInfo* Info;
};

Slot ReadDescribedField(const Member& member, const Slot* arguments, Scratch&) {
    const auto& field = member.GetState<DescribedField>();
    return ToSlot(ConstRef{field.Info, static_cast<const std::byte*>(arguments[0].Object()) + field.Offset});
}

/// The fields that rules read most are read without a look at their description.
const FieldAccess* DirectAccess(const TypeInfo& info) {
    // Descriptions are matched by address, not by content. A type that is not listed gives null,
    // and `DescribeRecord` then falls back on `ReadDescribedField`.
    const std::pair<const TypeInfo*, const FieldAccess*> known[] = {
        {&TypeOf<std::int32_t>(), &AccessTo<std::int32_t>},
        {&TypeOf<bool>(), &AccessTo<bool>},
        {&TypeOf<float>(), &AccessTo<float>},
        {&TypeOf<std::string>(), &AccessTo<std::string>},
    };
    const auto* found = std::ranges::find(known, &info, [](const auto& entry) { return entry.first; });
    return found == std::end(known) ? nullptr : found->second;
}

/// The content of a holder as its declared type, although it may be of a derived one.
ConstRef ContentOf(const NullableInfo& holder, const void* address) {
    const ConstRef content = holder.Peek(address);
    const TypeInfo& declared = holder.Content();
    // An empty holder, an exact match and anything but a record need no change of address.
    if (!content || content.Type == &declared || declared.Kind != TypeKind::Record) {
        return {&declared, content.Address};
    }
    // Members add the offsets of the declared record to the address, so a derived object must
    // first be turned into its declared base. Without that, a base that does not lie at the start
    // would be read at the wrong place.
    auto* record = const_cast<void*>(content.Address);
    return {&declared, content.Type->As<RecordType>().Upcast(record, declared.As<RecordType>())};
}

std::string DescribedText(const Type& type, const void* object) { return TextOf(ConstRef{type.Info, object}); }

bool DescribedEquals(const Type& type, const void* a, const void* b) { return type.Info->OwnEquals(a, b); }

void WalkDescribedList(const Type& type, const void* list, Scratch&, Type::Visitor visit) {
    bool goesOn = true;
    // The callback returns nothing and so cannot break off `ForEach`. Once `visit` answers false,
    // `goesOn` stays false and the remaining elements are passed over without being converted.
    type.Info->As<ListInfo>().ForEach(list, [&](ConstRef element) { goesOn = goesOn && visit({}, ToSlot(element)); });
}

void WalkDescribedMap(const Type& type, const void* map, Scratch&, Type::Visitor visit) {
    bool goesOn = true;
    type.Info->As<MapInfo>().ForEach(
        map, [&](ConstRef key, ConstRef value) { goesOn = goesOn && visit(ToSlot(key), ToSlot(value)); });
}

template <class Info>
std::size_t CountDescribed(const Type& type, const void* collection) {
    return type.Info->As<Info>().Count(collection);
}

}  // namespace

Slot ToSlot(ConstRef object) {
    if (!object) {
        return {};
    }
    switch (object.Type->Kind) {
        case TypeKind::Bool: return ToSlot(object.Cast<bool>());
        case TypeKind::Integer:
        case TypeKind::Enum: return Slot::OfInteger(object.Type->As<IntegerInfo>().Read(object.Address));
        case TypeKind::Float: return ToSlot(object.Cast<float>());
        case TypeKind::Double: return ToSlot(object.Cast<double>());
        case TypeKind::String: return ToSlot(object.Cast<std::string>());
        // Recursion strips the holder: what comes out is the slot of the content, or an absent one
        // for an empty holder.
        case TypeKind::Nullable: return ToSlot(ContentOf(object.Type->As<NullableInfo>(), object.Address));
        default: return Slot::OfObject(object.Address);
    }
}

// Appends a member whose `Call` is still null; the caller must set that, and the state that it
// reads.
Member& detail::NewMember(Type& owner, std::string_view name, bool isStatic, const Type& result,
                          std::initializer_list<const Type*> parameters,
                          std::initializer_list<std::string_view> names) {
    Member& member = owner.Members.emplace_back();
    member.Name = name;
    member.IsStatic = isStatic;
    member.Result = &result;
    const auto* parameterName = names.begin();
    for (const Type* parameter : parameters) {
        // Names may be fewer than parameters. Two parameters with the names {"cell"} become "cell"
        // and an empty name.
        member.Parameters.push_back({parameter, std::string(parameterName != names.end() ? *parameterName++ : "")});
    }
    return member;
}

void detail::RefuseAbsent(const Parameter& parameter) { throw ArgumentNullException(parameter.Name); }

TypeRegistry::TypeRegistry() {
    for (std::size_t index = 0; index < builtIn_.size(); ++index) {
        const auto kind = static_cast<Kind>(index);
        // The index serves as the `Kind`, so this array, `BuiltInNames` and the enumeration must
        // keep one order.
        Type& type = *(builtIn_[index] = &types_.emplace_back());
        type.Is = kind;
        type.Name = BuiltInNames[index];
        // Text and `object` have room for null already, so only the kinds up to `Double` get an
        // optional twin. `type` stays valid although `AddOptional` appends to the same deque.
        if (kind <= Kind::Double) {
            AddOptional(type);
        }
        // The type of `null` gets no alias, so this loop does not make it a name that a formula
        // can use.
        if (kind != Kind::Null) {
            AddAlias(type.Name, type);
        }
    }
    RegisterBuiltIns(*this);
}

Type& TypeRegistry::Publish(Type& type, std::string_view name) {
    // Built-in kinds keep their own name and merely gain an alias. A class described before it was
    // published loses its placeholder name here.
    if (type.Is > Kind::Null) {
        type.Name = name;
    }
    AddAlias(name, type);
    return type;
}

void TypeRegistry::AddAlias(std::string_view name, const Type& type) { byName_.TryAdd(std::string(name), &type); }

void TypeRegistry::AddNamespace(std::string_view root) { namespaces_.emplace_back(root); }

void TypeRegistry::AddField(Type& owner, std::string_view name, std::size_t offset, FieldAccess access) {
    Member& member = detail::NewMember(owner, name, false, access.Describe(*this), {}, {});
    // `AccessTo` reads the state back as a `std::size_t`, so exactly that type must be stored.
    member.SetState(offset);
    member.Call = access.Read;
}

const Type* TypeRegistry::Find(std::string_view name) const {
    const Type* type = byName_.GetValueOrDefault(name);
    // Published names win. An enumeration that was only met on the way, as the type of a field for
    // instance, is still found by its own name.
    return type ? type : enumerations_.GetValueOrDefault(name);
}

bool TypeRegistry::IsNamespace(std::string_view root) const {
    return std::ranges::find(namespaces_, root) != namespaces_.end();
}

Type& TypeRegistry::Describe(const TypeInfo& info) {
    if (Type* known = Known(&info)) {
        return *known;
    }
    switch (info.Kind) {
        case TypeKind::Bool: return BuiltIn(Kind::Bool);
        case TypeKind::Integer: return Integer(info.As<IntegerInfo>().Size, info.As<IntegerInfo>().IsSigned);
        case TypeKind::Enum: return DescribeEnumeration(info.As<IntegerInfo>());
        case TypeKind::Float: return BuiltIn(Kind::Float);
        case TypeKind::Double: return BuiltIn(Kind::Double);
        case TypeKind::String: return BuiltIn(Kind::Text);
        case TypeKind::TimeSpan: return Describe<TimeSpan>();
        case TypeKind::DateTime: return Describe<DateTime>();
        case TypeKind::Nullable: return OrNull(Describe(info.As<NullableInfo>().Content()));
        case TypeKind::List:
        case TypeKind::Map: return DescribeCollection(info);
        case TypeKind::Record: return DescribeRecord(info.As<RecordType>());
        default: return DescribeOpaque(info);
    }
}

Type* TypeRegistry::Known(const void* key) {
    const auto found = byKey_.find(key);
    return found == byKey_.end() ? nullptr : found->second;
}

// `key` is the address of a description, of a `key_` variable or, for an optional, of the plain
// type.
Type& TypeRegistry::Create(const void* key, Kind kind, std::string name) {
    Type& type = types_.emplace_back();
    type.Is = kind;
    type.Name = name.empty() ? "an unregistered class" : std::move(name);
    // Entered before the caller fills the type in. A record with a list of its own kind finds this
    // entry when it comes round again, instead of being described without end.
    byKey_[key] = &type;
    return type;
}

Type& TypeRegistry::Integer(std::size_t size, bool isSigned) {
    // From Int8 on, the kinds come in pairs of one size.
    const int pair = std::countr_zero(size);
    // `size` must be 1, 2, 4 or 8. For 4 the pair is 2, which gives `Int8` + 4, or `Int32`, and
    // one more for `UInt32`.
    return BuiltIn(static_cast<Kind>(static_cast<int>(Kind::Int8) + 2 * pair + (isSigned ? 0 : 1)));
}

// A nullable int becomes "int?", while a nullable string stays a string. The lookup finds the twin
// because `AddOptional` sets the pointer and the key together.
Type& TypeRegistry::OrNull(Type& type) { return type.Optional ? *Known(&type) : type; }

void TypeRegistry::AddOptional(Type& type) {
    Type& optional = Create(&type, Kind::Optional, type.Name + "?");
    optional.Element = &type;
    type.Optional = &optional;
}

Type& TypeRegistry::DescribeEnumeration(const IntegerInfo& info) {
    Type& type = Create(&info, Kind::Enum, std::string(info.Names->Name()));
    type.Element = &Integer(info.Size, info.IsSigned);
    type.EnumNames = info.Names;
    AddOptional(type);
    // A formula that meets values of an enumeration must be able to name them.
    enumerations_.TryAdd(type.Name, &type);
    return type;
}

// Also the first step for records and collections, which need `Info` set for their operations and
// their key entered before they describe what they contain.
Type& TypeRegistry::DescribeOpaque(const TypeInfo& info) {
    Type& type = Create(&info, Kind::Class, info.TypeName());
    type.Info = &info;
    type.ToText = DescribedText;
    type.Equals = info.OwnEquals ? DescribedEquals : nullptr;
    return type;
}

Type& TypeRegistry::DescribeRecord(const RecordType& record) {
    Type& type = DescribeOpaque(record);
    for (const FieldInfo& field : record.Fields()) {
        if (const FieldAccess* access = DirectAccess(field.Type())) {
            AddField(type, field.Name, field.Offset, *access);
        } else {
            // `Describe` may recurse through further records. As an argument it is finished before
            // `NewMember` appends, so the fields keep their order.
            Member& member = detail::NewMember(type, field.Name, false, Describe(field.Type()), {}, {});
            member.SetState(DescribedField{field.Offset, &field.Type()});
            member.Call = ReadDescribedField;
        }
    }
    return type;
}

Type& TypeRegistry::DescribeCollection(const TypeInfo& info) {
    Type& type = DescribeOpaque(info);
    if (info.Kind == TypeKind::List) {
        // The kind is set before the elements are described, since their types may lead back to
        // this one.
        type.Is = Kind::List;
        type.Element = &Describe(info.As<ListInfo>().Element());
        type.Count = CountDescribed<ListInfo>;
        type.Walk = WalkDescribedList;
    } else {
        type.Is = Kind::Map;
        type.Key = &Describe(info.As<MapInfo>().Key());
        type.Element = &Describe(info.As<MapInfo>().Mapped());
        type.Count = CountDescribed<MapInfo>;
        type.Walk = WalkDescribedMap;
    }
    return type;
}

}  // namespace scorvex::expression
