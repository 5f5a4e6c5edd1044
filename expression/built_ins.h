#pragma once

namespace scorvex::expression {

class TypeRegistry;

/// The names and members of the numbers, texts and times, and `Math`. Every registry starts with them.
void RegisterBuiltIns(TypeRegistry& types);

}  // namespace scorvex::expression
