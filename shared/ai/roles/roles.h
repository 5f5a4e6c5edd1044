#pragma once

#include "shared/ai/roles/role_frame.h"

namespace scorvex::ai {

BaseTactial TacticalHousebreaker();
BaseTactial TacticalScout();
BaseTactial TacticalTank();
BaseTactial TacticalKiller();
BaseTactial TacticalSolder();
BaseTactial TacticalSniper();

/// The least of roles: it shoots at whoever is in range. No class plays it.
BaseTactial TacticalFake();

namespace TacticalHelper {

/// The role of a class; null for a value that is no class.
BaseTactial* GetTactical(PlaycardClass className);

}  // namespace TacticalHelper
}  // namespace scorvex::ai
