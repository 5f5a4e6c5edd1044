#pragma once

#include <functional>

#include "engine/scene/component.h"

// Calls that a component makes later. They are its routines, so they stop when its node is switched off.
namespace scorvex::ComponentExtend {

/// Calls at once when `frame` is below 1.
engine::Task<> WaitFrame(engine::Component& component, std::function<void()> func, int frame = 1);
/// Counts scaled time, and never calls at once.
engine::Task<> WaitTime(engine::Component& component, std::function<void()> func, float seconds);
/// Calls as soon as `exp` is true, which may be at once.
engine::Task<> WaitWhile(engine::Component& component, std::function<bool()> exp, std::function<void()> func);

}  // namespace scorvex::ComponentExtend
