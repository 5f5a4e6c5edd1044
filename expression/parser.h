#pragma once

#include <string_view>

#include "base/value.h"

namespace scorvex::expression {

/// Turns the source text of a formula into its stored form: a tree of maps that holds nothing but texts, truth values,
/// 32-bit integers and null, so that every game-data syntax can carry it. Knows no types, so it checks no names.
/// Throws `ExpressionException` with the line and column of the fault.
Value Parse(std::string_view source);

}  // namespace scorvex::expression
