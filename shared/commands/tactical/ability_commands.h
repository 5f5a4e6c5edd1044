#pragma once

#include <cstdint>
#include <string>

#include "shared/commands/tactical_command.h"
#include "shared/data/model/point.h"

// The three ways to use an active ability. None asks whose turn it is: only the team on turn has action points to pay
// with. A use that the applier then refuses changes nothing, and the command still counts as executed.
namespace scorvex {

/// An entity uses an ability on itself.
struct UseSelfAbilityCommand final : TacticalCommand {
    std::int32_t StuffOrPlaycardId = 0;
    std::string AbilityTemplateId;

    SCORVEX_COMMAND(UseSelfAbilityCommand, StuffOrPlaycardId, AbilityTemplateId)
    std::string ToString() const override;
};

/// An entity uses an ability on another.
struct UseTargetedAbilityCommand final : TacticalCommand {
    std::int32_t StuffOrPlaycardId = 0;
    std::string AbilityTemplateId;
    std::int32_t TargetStuffOrPlaycardId = 0;

    SCORVEX_COMMAND(UseTargetedAbilityCommand, StuffOrPlaycardId, AbilityTemplateId, TargetStuffOrPlaycardId)
    std::string ToString() const override;
};

/// An entity uses an ability on a cell.
struct UseGroundAbilityCommand final : TacticalCommand {
    std::int32_t StuffOrPlaycardId = 0;
    std::string AbilityTemplateId;
    Point TargetPosition;

    SCORVEX_COMMAND(UseGroundAbilityCommand, StuffOrPlaycardId, AbilityTemplateId, TargetPosition)
    std::string ToString() const override;
};

}  // namespace scorvex
