#pragma once

namespace scorvex::engine {

class ComponentRegistry;

/// Lets templates name the elements of the user interface.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace scorvex::engine
