#pragma once

#include <cstdint>

#include "shared/data/values/items_with_quantity.h"

namespace scorvex {
class Entity;
class ExecutionContext;
class IServiceProvider;
struct ProcessComponent;
}  // namespace scorvex

/// What the commands of all timed processes share.
namespace scorvex::strategy::Processes {

/// Raises `ProcessStartedEvent` and answers the entity's process.
const ProcessComponent& RaiseStarted(const Entity& processEntity, ExecutionContext& context);
/// Raises `ProcessFinishedEvent`. A deleted entity's process lasts until the world's next update.
void RaiseFinished(const ProcessComponent& process, ExecutionContext& context);

/// Fails unless exactly one item takes part.
std::int32_t SingleInvolvedItemId(const ProcessComponent& process);

/// The price of finishing the process now, with buffs.
ItemsWithQuantity GetBuffedBoostCost(const ProcessComponent& process, const IServiceProvider& services);

}  // namespace scorvex::strategy::Processes
