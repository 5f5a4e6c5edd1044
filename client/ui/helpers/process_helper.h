#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "client/core/ui_helper.h"
#include "shared/world/strategy/strategy_components.h"

namespace scorvex {

class ProcessesHelper;

/// Answers questions about the player's timed processes. It sees a process change at once, but one that comes or goes
/// only with its event, a frame after the command, or with `UpdateProcesses`.
class ProcessHelper final : public UiHelper {
public:
    explicit ProcessHelper(scorvex::UiService& uiService);

    ProcessesHelper& Processes() const;
    void UpdateProcesses();
    void AfterAllLoaded() { UpdateProcesses(); }

    // Both are false for an unknown process.
    bool ProcessIsFinished(std::int32_t processId) const;
    bool ProcessIsStarted(std::int32_t processId) const;
    /// Whether one of that type has finished, and waits to be collected.
    bool HaveAnyAllProcessOfType(ProcessType processType) const;

    /// Those that have started; for an id below 1, those of every playcard.
    std::vector<Shared<ProcessComponent>> GetPlaycardEquipmentProcesses(std::int32_t playcardItemId) const;
    bool HavePlaycardEquipmentProcess(std::int32_t playcardItemId) const;
    /// The first, or none. This one reads the world itself.
    Shared<ProcessComponent> GetRaidOnLocation(std::string_view locationId, ProcessType processType,
                                               bool onlyFinished) const;

private:
    const ProcessComponent* Find(std::int32_t processId) const;

    std::vector<Shared<ProcessComponent>> currentActiveProcesses_;
};

}  // namespace scorvex
