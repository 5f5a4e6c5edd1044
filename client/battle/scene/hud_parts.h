#pragma once

#include <string_view>

#include "engine/scene/node.h"

namespace scorvex {

/// The component of that kind on the part at `path` below the node; none when either is missing.
template <typename T>
T* Below(engine::Node& node, std::string_view path) {
    engine::Node* part = node.FindChild(path);
    return part ? part->GetComponent<T>() : nullptr;
}

}  // namespace scorvex
