#pragma once

#include "base/text.h"
#include "shared/commands/execution_context.h"
#include "shared/world/identity.h"
#include "shared/world/team_id.h"

/// The rules of a whole team.
namespace scorvex::tactical::Teams {

/// Adds `value`, rounded half to even, and answers the change made. Points stop at 0 but have no upper limit.
float ModifyActionPoints(TeamId team, float value, ExecutionContext& context, const IdentityRef& source = nullptr,
                         const Text& abilityTemplateId = {});

/// Marks the team as defeated and nothing more. False when it was defeated already.
bool Surrender(TeamId team, ExecutionContext& context);

}  // namespace scorvex::tactical::Teams
