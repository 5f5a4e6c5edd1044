#pragma once

namespace scorvex {

namespace expression {
class TypeRegistry;
}

/// What formulas know besides the game data's records and the world: the zone shapes, `Point`, `CellState`, the bots'
/// view of a profile, and the names of the formula classes.
void RegisterFormulaTypes(expression::TypeRegistry& types);

}  // namespace scorvex
