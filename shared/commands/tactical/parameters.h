#pragma once

#include <string>
#include <string_view>

#include "base/failures.h"
#include "base/text.h"

namespace scorvex::tactical {

/// Refuses a command that lacks a parameter, before any of its conditions is tested.
inline void RequireParameter(const Text& value, std::string_view name) {
    if (!value) throw InvalidOperationException(std::string(name) + " parameter is not set.");
}

}  // namespace scorvex::tactical
