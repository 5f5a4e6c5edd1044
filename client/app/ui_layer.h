#pragma once

#include <memory>

#include "client/core/ui_layer.h"

namespace scorvex {

/// The game's screens and helpers, as the core sees them.
std::unique_ptr<IUiLayer> CreateUiLayer();

}  // namespace scorvex
