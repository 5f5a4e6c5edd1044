#pragma once

#include "client/core/platform.h"
#include "engine/device/device.h"

namespace scorvex::ConnectionStatusChecker {

/// Whether the device is on any network at all.
inline bool CheckInternetAvailability() {
    return Platform::IsEditor || engine::Device::GetReachability() != engine::Reachability::None;
}

}  // namespace scorvex::ConnectionStatusChecker
