#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "shared/commands/tactical_command.h"
#include "shared/data/model/point.h"
#include "shared/world/movement_type.h"
#include "shared/world/tactical/effect.h"
#include "shared/world/team_id.h"

// A tester's commands. The world is the cause of what they do.
namespace scorvex {

/// Adds a prepared effect to an entity.
struct ApplyEffectCommand final : tactical::CheatCommand {
    std::int32_t StuffOrPlaycardId = 0;
    Shared<scorvex::Effect> Effect;

    SCORVEX_COMMAND(ApplyEffectCommand, StuffOrPlaycardId, Effect)
    std::string ToString() const override;
};

/// Puts statuses on an entity.
struct ApplyStatusEffectCommand final : tactical::CheatCommand {
    std::int32_t StuffOrPlaycardId = 0;
    EffectStatus Status{};
    std::optional<std::int32_t> Duration;
    EntityEvent DurationUnits{};

    SCORVEX_COMMAND(ApplyStatusEffectCommand, StuffOrPlaycardId, Status, Duration, DurationUnits)
    std::string ToString() const override;
};

/// Moves an entity to any clear cell. A walk that finds no route becomes a teleport.
struct ForceMoveCommand final : tactical::CheatCommand {
    std::int32_t StuffOrPlaycardId = 0;
    Point NewPosition;
    scorvex::MovementType MovementType{};

    SCORVEX_COMMAND(ForceMoveCommand, StuffOrPlaycardId, NewPosition, MovementType)
    std::string ToString() const override;
};

/// Kills an entity.
struct KillCommand final : tactical::CheatCommand {
    std::int32_t StuffOrPlaycardId = 0;

    SCORVEX_COMMAND(KillCommand, StuffOrPlaycardId)
    std::string ToString() const override;
};

/// Adds a computer-controlled playcard, whose weapons do no damage, to a battle.
struct SpawnNpcCommand final : tactical::CheatCommand {
    TeamId Team{};
    Point Position;
    Text NpcTemplateId;

    SCORVEX_COMMAND(SpawnNpcCommand, Team, Position, NpcTemplateId)
    std::string ToString() const override;
};

/// Hands an entity to the computer, or takes it back.
struct SwitchAiCommand final : tactical::CheatCommand {
    std::int32_t StuffOrPlaycardId = 0;

    SCORVEX_COMMAND(SwitchAiCommand, StuffOrPlaycardId)
};

}  // namespace scorvex
