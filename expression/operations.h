#pragma once

#include "expression/syntax.h"
#include "expression/type.h"

// The arithmetic of formulas. Operands are present, and of the kind that the operation was asked for.

namespace scorvex::expression {

using UnaryOperation = Slot (*)(Slot operand);
using BinaryOperation = Slot (*)(Slot left, Slot right);

/// For a kind from `Int32` to `Double`. Null when that kind of number has no such operator.
UnaryOperation FindUnaryOperation(NodeKind operation, Kind operand, bool isChecked);
BinaryOperation FindBinaryOperation(NodeKind operation, Kind operands, bool isChecked);

/// Between any two kinds of number.
UnaryOperation FindNumberConversion(Kind from, Kind to, bool isChecked);

/// Whether an integer kind has room for `value`.
bool Fits(Kind kind, std::int64_t value);

/// Whether a number of one kind may stand where the other is wanted.
bool Widens(Kind from, Kind to);

}  // namespace scorvex::expression
