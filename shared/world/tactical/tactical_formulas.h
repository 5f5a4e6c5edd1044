#pragma once

namespace scorvex {

namespace expression {
class TypeRegistry;
}

/// Lets formulas read a battle: its entities, their components, what happens to them, and the three contexts.
void RegisterTacticalFormulaTypes(expression::TypeRegistry& types);

}  // namespace scorvex
