#pragma once

#include <cstdint>

#include "base/text.h"
#include "shared/commands/strategy_command.h"

// What takes a playcard time: training, learning a talent, putting on equipment. One command pays and starts a process;
// another collects the result once the process has ended.
namespace scorvex {

/// Sends a playcard to earn the copies that it lacks for its next level, for money or an advertisement.
struct StartTrainingCommand final : StrategyCommand {
    std::int32_t PlaycardItemId = 0;
    bool IsAdvertisement = false;

    SCORVEX_COMMAND(StartTrainingCommand, PlaycardItemId, IsAdvertisement)
    std::string ToString() const override;
};

/// Grants a training's copies, even beyond the playcard's cap.
struct CompleteTrainingCommand final : StrategyCommand {
    std::int32_t TrainingProcessId = 0;

    SCORVEX_COMMAND(CompleteTrainingCommand, TrainingProcessId)
    std::string ToString() const override;
};

/// Uses up a talent item. The playcard stays free meanwhile.
struct StartTalentTrainingCommand final : StrategyCommand {
    std::int32_t PlaycardItemId = 0;
    std::int32_t TalentItemId = 0;

    SCORVEX_COMMAND(StartTalentTrainingCommand, PlaycardItemId, TalentItemId)
    std::string ToString() const override;
};

struct FinishTalentTrainingCommand final : StrategyCommand {
    std::int32_t TalentTrainingProcessId = 0;

    SCORVEX_COMMAND(FinishTalentTrainingCommand, TalentTrainingProcessId)
    std::string ToString() const override;
};

/// Nothing is refunded.
struct ForgetTalentCommand final : StrategyCommand {
    std::int32_t PlaycardItemId = 0;
    Text TalentTemplateId;

    SCORVEX_COMMAND(ForgetTalentCommand, PlaycardItemId, TalentTemplateId)
    std::string ToString() const override;
};

/// Uses up an equipment item and at once destroys the piece that its slot held. A paid fitting needs no process.
struct StartPlaycardEquippingCommand final : StrategyCommand {
    std::int32_t PlaycardItemId = 0;
    std::int32_t EquipmentItemId = 0;
    bool IsPaid = false;

    SCORVEX_COMMAND(StartPlaycardEquippingCommand, PlaycardItemId, EquipmentItemId, IsPaid)
    std::string ToString() const override;
};

struct FinishPlaycardEquippingCommand final : StrategyCommand {
    std::int32_t PlaycardEquippingProcessId = 0;

    SCORVEX_COMMAND(FinishPlaycardEquippingCommand, PlaycardEquippingProcessId)
    std::string ToString() const override;
};

/// Makes a running process of any type end now; its own finishing command still has to follow.
struct BoostProcessCommand final : StrategyCommand {
    std::int32_t ProcessId = 0;
    bool IsFree = false;

    SCORVEX_COMMAND(BoostProcessCommand, ProcessId, IsFree)
    std::string ToString() const override;
};

}  // namespace scorvex
