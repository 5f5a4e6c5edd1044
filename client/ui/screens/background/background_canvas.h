#pragma once

#include "client/ui/framework/ui_canvas.h"

namespace scorvex {

/// The city behind the screens.
class UiBackgroundCanvas final : public UiCanvas {};

}  // namespace scorvex
