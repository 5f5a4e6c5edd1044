#pragma once

#include <string_view>

#include "client/core/loading/installation.h"

namespace scorvex {

namespace engine {
class ComponentRegistry;
}

class UiStateTable;

/// Starts the client in the current engine, which has its `Device` by now. The rest happens as the engine steps.
void StartClient(Installation installation);

/// Replaces the scene with one from content/assets/Scenes.
void LoadScene(std::string_view name);

/// Every class that the game's content may name.
void RegisterComponents(engine::ComponentRegistry& registry);
/// Every screen that the game has. A move to one that is not here is refused.
UiStateTable RegisterStates();

}  // namespace scorvex
