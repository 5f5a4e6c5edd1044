/*
 * Declares the bank's two registration functions, with their parameter types only forward
 * declared.
 */
#pragma once

namespace scorvex {

namespace engine {
class ComponentRegistry;
}
class UiStateTable;

void RegisterBankStates(UiStateTable& states);
void RegisterBankComponents(engine::ComponentRegistry& registry);

}  // namespace scorvex
