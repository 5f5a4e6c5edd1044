#pragma once

namespace scorvex {

namespace expression {
class TypeRegistry;
}

/// Lets formulas name `GameData`, every record and the enumerations of their fields.
void RegisterGameDataTypes(expression::TypeRegistry& types);

/// Those and the formulas' own types: enough for every formula that does not look at a world.
const expression::TypeRegistry& DataLayerFormulaTypes();

}  // namespace scorvex
