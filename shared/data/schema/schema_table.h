#pragma once

// How a schema is stated. Reading, patching, lookups, equality, the text form and access from formulas all follow
// from one table, in which each field gives its name and its kind through its C++ member:
//
//     schemas.Add<CaseSettings>({
//         Required<&CaseSettings::Id>(),
//         Required<&CaseSettings::StarCaseCost>(),
//         Optional<&CaseSettings::StarCase>("A label, where the name split into words will not do"),
//         Computed<&CaseSettings::SomeMemberFunction>(),
//     });

#include <bit>
#include <optional>
#include <string_view>
#include <type_traits>

#include "base/date_time.h"
#include "base/time_span.h"
#include "expression/type_registry.h"
#include "shared/data/formulas/formula.h"
#include "shared/data/schema/schema.h"

namespace scorvex {

void RegisterBattleSchemas(SchemaSet& schemas);
void RegisterStrategySchemas(SchemaSet& schemas);

namespace detail {

/// The name of the member that `Member` points to, cut from the compiler's own "... [Member = &Record::Name]".
template <auto Member>
consteval std::string_view MemberName() {
    const std::string_view signature = __PRETTY_FUNCTION__;
    const std::size_t start = signature.rfind(':') + 1;
    return signature.substr(start, signature.size() - 1 - start);
}

template <class T>
struct WithoutOptional : std::type_identity<T> {};
template <class T>
struct WithoutOptional<std::optional<T>> : std::type_identity<T> {};

template <class T>
FieldKind KindOf() {
    if constexpr (std::is_same_v<T, std::string>) {
        return FieldKind::Text;
    } else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int16_t>) {
        return FieldKind::Integer;
    } else if constexpr (std::is_same_v<T, float>) {
        return FieldKind::Number;
    } else if constexpr (std::is_same_v<T, bool>) {
        return FieldKind::Logical;
    } else if constexpr (std::is_same_v<T, TimeSpan>) {
        return FieldKind::Time;
    } else if constexpr (std::is_same_v<T, DateTime>) {
        return FieldKind::Date;
    } else if constexpr (std::is_enum_v<T>) {
        return DescribeEnum(T{}).IsFlags ? FieldKind::Flags : FieldKind::PickList;
    } else if constexpr (std::is_same_v<T, LocalizedString>) {
        return FieldKind::LocalizedText;
    } else if constexpr (std::is_base_of_v<FormulaBase, T>) {
        return FieldKind::Formula;
    } else {
        return T::Kind;
    }
}

const TypeInfo& DescribeFormula();
SchemaMember MakeField(SchemaField field, std::string_view label);

template <class T>
SchemaMember FieldOfType(std::string_view name, std::size_t offset, bool isRequired, std::string_view label) {
    SchemaField field{.Name = name, .IsRequired = isRequired, .Offset = offset};
    field.Kind = KindOf<typename WithoutOptional<T>::type>();
    if constexpr (requires { typename T::Record; }) field.Target = SchemaIndexOf<typename T::Record>;
    if constexpr (std::is_base_of_v<FormulaBase, T>) {
        field.Type = DescribeFormula;
    } else {
        field.Type = TypeOf<T>;
    }
    return MakeField(std::move(field), label);
}

template <class Record, class T>
SchemaMember FieldAt(T Record::* member, std::string_view name, bool isRequired, std::string_view label) {
    // A pointer to a data member is its offset.
    return FieldOfType<T>(name, std::bit_cast<std::size_t>(member), isRequired, label);
}

template <auto Member, class Record, class Result>
SchemaMember ComputedAt(Result (Record::*)() const) {
    return {.ExposeComputed = [](expression::TypeRegistry& types) {
        types.Add<Record>().Property(MemberName<Member>(), Member);
    }};
}

}  // namespace detail

/// A field for which the data may not write null.
template <auto Member>
SchemaMember Required(std::string_view label = {}) {
    return detail::FieldAt(Member, detail::MemberName<Member>(), true, label);
}

/// A field for which null means the default.
template <auto Member>
SchemaMember Optional(std::string_view label = {}) {
    return detail::FieldAt(Member, detail::MemberName<Member>(), false, label);
}

/// A member function without parameters, which formulas read like a field.
template <auto Member>
SchemaMember Computed() {
    return detail::ComputedAt<Member>(Member);
}

}  // namespace scorvex
