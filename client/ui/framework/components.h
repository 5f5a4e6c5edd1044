#pragma once

namespace scorvex {

namespace engine {
class ComponentRegistry;
}

/// Lets layouts name the components of the framework and the popups.
void RegisterFrameworkComponents(engine::ComponentRegistry& registry);

}  // namespace scorvex
