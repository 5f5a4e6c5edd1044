#pragma once

namespace scorvex {

namespace engine {
class ComponentRegistry;
}

/// The canvases and elements around a battle.
void RegisterBattleScreenComponents(engine::ComponentRegistry& registry);

}  // namespace scorvex
