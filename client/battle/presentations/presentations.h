#pragma once

namespace scorvex::engine {
class ComponentRegistry;
}

namespace scorvex {

/// Makes every ability presentation known to the templates of the abilities, which name its class.
void RegisterPresentations(engine::ComponentRegistry& registry);

}  // namespace scorvex
