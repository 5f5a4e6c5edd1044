/*
 * Keeps record classes by their wire name and uses them to choose classes while a parsed value is
 * stored in a typed object.
 */
#include "base/wire.h"

#include <fmt/format.h>

#include "base/failures.h"
#include "base/wire_walk.h"

namespace scorvex {

void WireTypes::Add(const RecordType& type) {
    // The table holds the address and no copy, so a type must outlive it. The second test accepts
    // the same object again.
    if (!types_.TryAdd(type.FullName(), &type) && types_.At(type.FullName()) != &type) {
        throw InvalidOperationException(fmt::format("Two classes have the wire name '{}'.", type.FullName()));
    }
}

const RecordType* WireTypes::Find(std::string_view name) const {
    // "A.B, M" looks up "A.B"; without a comma, find gives npos and the whole name is used.
    return types_.GetValueOrDefault(std::string(TrimView(name.substr(0, name.find(',')))));
}

void ReadWireValue(Ref target, const Value& parsed, const WireTypes* types, WireForm form) {
    const auto namedClass = [&](const ValueMap& members) -> const RecordType* {
        const auto* name = types ? members.Find(wire::TypeKey) : nullptr;
        if (!name) return nullptr;
        if (const auto* type = types->Find(name->Get<std::string>())) return type;
        throw InvalidCastException(fmt::format("The type '{:.200}' is unknown.", name->ToString()));
    };
    // The chooser runs inside this block, so its unknown-type failure is wrapped like the others,
    // with the original as the cause.
    try {
        if (form == WireForm::Lenient) {
            Assign(target, parsed, namedClass);
        } else {
            wire::AssignExactly(target, parsed, namedClass, {.TakesNames = form == WireForm::ExactJson});
        }
    } catch (const Exception& failure) {
        throw InvalidDataException(fmt::format("Unable to read '{}': {}", target.Type->TypeName(), failure.what()),
                                   std::current_exception());
    }
}

}  // namespace scorvex
