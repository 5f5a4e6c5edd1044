/*
 * Declares the two registration calls, with forward declarations for their parameters.
 */
#pragma once

namespace scorvex {

namespace engine {
class ComponentRegistry;
}
class UiStateTable;

void RegisterRewardStates(UiStateTable& states);
void RegisterRewardComponents(engine::ComponentRegistry& registry);

}  // namespace scorvex
