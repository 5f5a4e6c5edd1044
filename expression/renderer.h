#pragma once

#include <string>

#include "base/value.h"

namespace scorvex::expression {

/// A stored tree as source text, with every name as the tree spells it. Throws `ExpressionException` for a malformed
/// tree.
std::string Render(const Value& tree);

}  // namespace scorvex::expression
