#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/record.h"
#include "expression/bound_expression.h"
#include "expression/type_registry.h"

namespace scorvex::expression::test {

enum class Side : std::int8_t { Neutral, Red, Blue };
SCORVEX_ENUM(Side, Neutral, Red, Blue)

enum class Status : std::uint16_t { None = 0, Burning = 1, Frozen = 2, Stunned = 4 };
SCORVEX_FLAGS(Status, None, Burning, Frozen, Stunned)

/// Reached through its record table.
struct Weapon {
    std::string Id;
    std::int32_t Damage = 0;
    std::optional<std::int32_t> Charges;
    Shared<Weapon> Spare;
    std::vector<std::string> Tags;
    Dictionary<std::string, std::int64_t> Cost;

    static const RecordType& Table();
};

/// Reached through registered members.
class Fighter {
public:
    Fighter();

    std::int32_t Health = 40;
    float Accuracy = 0.1f;
    test::Side Side = Side::Red;
    test::Status Status = Status::Burning | Status::Stunned;
    Weapon Gun;
    const Fighter* Target = nullptr;
};

const TypeRegistry& SampleTypes();

/// Binds over one parameter, `me`, which is also `this`.
BoundExpression BindSample(const Value& tree, const Type* result = nullptr);

/// "type: value", or the name of the failure that evaluating ends in.
std::string Outcome(const Value& tree);

}  // namespace scorvex::expression::test
