#pragma once

namespace scorvex {

namespace engine {
class ComponentRegistry;
}
class UiStateTable;

/// The city's hub: its states, and the components that its layouts name.
void RegisterHubStates(UiStateTable& states);
void RegisterHubComponents(engine::ComponentRegistry& registry);

}  // namespace scorvex
