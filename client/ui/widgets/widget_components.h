#pragma once

namespace scorvex {

namespace engine {
class ComponentRegistry;
}

/// Lets layouts name the widgets of this folder.
void RegisterWidgetComponents(engine::ComponentRegistry& registry);

}  // namespace scorvex
