#pragma once

#include <span>
#include <string>

#include "engine/assets/bundle.h"

namespace scorvex::content {

/// The bytes of a bundle file. They depend on nothing but the entries: not on the time, the zone or the user.
std::string WriteZip(std::span<const engine::BundleEntry> entries);

}  // namespace scorvex::content
