#pragma once

#include "base/value.h"

namespace scorvex::DeviceInformation {

/// What a device tells of itself when it registers. Absent, with the failure logged, when something cannot be read.
Shared<ValueMap> GatherDeviceInformation();

}  // namespace scorvex::DeviceInformation
