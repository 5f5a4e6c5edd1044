/*
 * Holds the steps that commands about timed processes have in common: announcing a start or a
 * finish, naming the one item involved, and pricing an early finish. The start is announced from
 * the entity, whose process is looked up and handed back, while the other functions take the
 * process itself. None of them changes the process, so creating and removing it stays with the
 * caller.
 */
#include "shared/commands/strategy/rules/processes.h"

#include "shared/commands/strategy/command_support.h"
#include "shared/events/process_events.h"

namespace scorvex::strategy::Processes {

const ProcessComponent& RaiseStarted(const Entity& processEntity, ExecutionContext& context) {
    const auto& process = context.Get<ProcessesHelper>().GetProcess(processEntity);
    context.Raise(ProcessStartedEvent{.ProcessId = process.Id,
                                      .ProcessType = process.Type,
                                      .ProcessStartTime = process.StartTime,
                                      .ProcessEndTime = process.EndTime,
                                      .InvolvedItemIds = process.InvolvedItemIds.ToVector()});
    return process;
}

void RaiseFinished(const ProcessComponent& process, ExecutionContext& context) {
    // `CurrentTime` goes out beside the planned end, so a listener can tell a process that was
    // finished early from one that ran its full time.
    context.Raise(ProcessFinishedEvent{.ProcessId = process.Id,
                                       .ProcessType = process.Type,
                                       .ProcessStartTime = process.StartTime,
                                       .ProcessEndTime = process.EndTime,
                                       .CurrentTime = context.Time.Ticks(),
                                       .InvolvedItemIds = process.InvolvedItemIds.ToVector()});
}

std::int32_t SingleInvolvedItemId(const ProcessComponent& process) {
    // The size is tested before the read, so an empty list ends in the error that names the
    // process, just as a list of two does.
    if (process.InvolvedItemIds.size() == 1) return process.InvolvedItemIds.At(0);
    throw InvalidOperationException(Format("Process {0} should involve exactly one item.", process.Id));
}

ItemsWithQuantity GetBuffedBoostCost(const ProcessComponent& process, const IServiceProvider& services) {
    auto cost = services.Get<ProcessesHelper>().GetBoostCost(process.Id);
    // Case opening is the one type with a buffed boost cost here; other types pay the helper's
    // cost unchanged.
    if (process.Type != ProcessType::CaseOpen) return cost;
    return services.Get<BuffHelper>().GetCaseOpenBoostCost(std::move(cost));
}

}  // namespace scorvex::strategy::Processes
