#pragma once

namespace scorvex {

namespace expression {
class TypeRegistry;
}

/// Lets formulas read a player's world: the two requirement contexts, and the showcases of a profile.
void RegisterStrategyFormulaTypes(expression::TypeRegistry& types);

}  // namespace scorvex
