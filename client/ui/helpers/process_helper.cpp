/*
 * Keeps a list of the world's process components and answers from it by id, type or playcard.
 * Starts, boosts, finishes, cancellations, a reloaded world and the end of the UI's start-up all
 * lead to the same full rebuild, so no event has to be matched to a single entry. Whether a
 * process has started or finished is worked out at each call from the world's time, and needs no
 * event. The raid lookup passes the list by and walks the world.
 */
#include "client/ui/helpers/process_helper.h"

#include <algorithm>

#include "client/net/bus/session_events.h"
#include "client/net/bus/world_events.h"
#include "shared/data/values/dictionary_extensions.h"
#include "shared/events/process_events.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {

ProcessHelper::ProcessHelper(scorvex::UiService& uiService) : UiHelper(uiService) {
    const auto update = [this](const auto&) { UpdateProcesses(); };
    MessageBroker::Strategy.Receive<ProcessStartedEvent>().Subscribe(*this, update);
    MessageBroker::Strategy.Receive<ProcessBoostedEvent>().Subscribe(*this, update);
    MessageBroker::Strategy.Receive<ProcessFinishedEvent>().Subscribe(*this, update);
    MessageBroker::Strategy.Receive<ProcessCancelledEvent>().Subscribe(*this, update);
    // A reloaded world comes without process events; the list must not go on answering from the old one.
    MessageBroker::Strategy.Receive<StrategyGameWorldStateEvent>().Subscribe(*this, update);
    MessageBroker::Ui.Receive<UiGameInitializedEvent>().Subscribe(*this, update);
}

ProcessesHelper& ProcessHelper::Processes() const { return GameWorld().Strategy().Processes; }

void ProcessHelper::UpdateProcesses() {
    currentActiveProcesses_.clear();
    for (const Entity& process : Processes().List()) {
        currentActiveProcesses_.push_back(process.GetComponent<ProcessComponent>());
    }
}

// The pointer is borrowed from the list, so use it at once and don't keep it: the next rebuild
// drops the list's hold on the component.
const ProcessComponent* ProcessHelper::Find(std::int32_t processId) const {
    const auto found =
        std::ranges::find(currentActiveProcesses_, processId, [](const auto& process) { return process->Id; });
    // An id of 0 or below means "no process" and gives null, whatever the search has found.
    return processId > 0 && found != currentActiveProcesses_.end() ? found->get() : nullptr;
}

bool ProcessHelper::ProcessIsFinished(std::int32_t processId) const {
    const auto* process = Find(processId);
    return process && process->IsFinished(GameWorld().Time);
}

bool ProcessHelper::ProcessIsStarted(std::int32_t processId) const {
    const auto* process = Find(processId);
    return process && process->IsStarted(GameWorld().Time);
}

bool ProcessHelper::HaveAnyAllProcessOfType(ProcessType processType) const {
    return std::ranges::any_of(currentActiveProcesses_, [&](const auto& process) {
        return process->Type == processType && process->IsFinished(GameWorld().Time);
    });
}

std::vector<Shared<ProcessComponent>> ProcessHelper::GetPlaycardEquipmentProcesses(std::int32_t playcardItemId) const {
    std::vector<Shared<ProcessComponent>> found;
    for (const auto& process : currentActiveProcesses_) {
        if (process->Type != ProcessType::PlaycardEquipping || !process->IsStarted(GameWorld().Time)) continue;
        // With id 7, a process must have 7 among its involved items; with 0, the first test
        // already passes and each started equipping process is taken.
        if (playcardItemId < 1 || process->InvolvedItemIds.Contains(playcardItemId)) found.push_back(process);
    }
    return found;
}

bool ProcessHelper::HavePlaycardEquipmentProcess(std::int32_t playcardItemId) const {
    // The lower bound has to be tested here, because the list method reads an id below 1 as "every
    // playcard": 0 would answer true as soon as one card was being equipped.
    return playcardItemId >= 1 && !GetPlaycardEquipmentProcesses(playcardItemId).empty();
}

Shared<ProcessComponent> ProcessHelper::GetRaidOnLocation(std::string_view locationId, ProcessType processType,
                                                          bool onlyFinished) const {
    for (const Entity& entity : Processes().List(processType)) {
        const auto process = entity.GetComponent<ProcessComponent>();
        // Without `onlyFinished`, a raid still on its way counts as well.
        if (onlyFinished && !process->IsFinished(GameWorld().Time)) continue;
        const auto location =
            GetAndCastValueOrDefault<std::string>(process->Parameters, EntityWorldUtils::ProcessParams::LOCATION_ID);
        if (location == locationId) return process;
    }
    return nullptr;
}

}  // namespace scorvex
