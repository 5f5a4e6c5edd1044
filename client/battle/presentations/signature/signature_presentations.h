#pragma once

namespace scorvex::engine {
class ComponentRegistry;
}

namespace scorvex {

/// The presentations of the one-off abilities, each a class and a line of this table.
void RegisterSignaturePresentations(engine::ComponentRegistry& registry);

}  // namespace scorvex
