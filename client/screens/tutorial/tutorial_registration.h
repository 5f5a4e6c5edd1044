#pragma once

namespace scorvex {

namespace engine {
class ComponentRegistry;
}

/// The components that the tutorial adds to the screens.
void RegisterTutorialComponents(engine::ComponentRegistry& registry);

}  // namespace scorvex
