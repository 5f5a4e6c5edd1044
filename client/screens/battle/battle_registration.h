#pragma once

namespace scorvex {

namespace engine {
class ComponentRegistry;
}
class UiStateTable;

/// The canvases and elements around a battle.
void RegisterBattleScreenComponents(engine::ComponentRegistry& registry);
/// The end of a battle and the way back: the result, its reward screens, the lost battle and its advice, the loading.
void RegisterBattleResultStates(UiStateTable& states);

}  // namespace scorvex
