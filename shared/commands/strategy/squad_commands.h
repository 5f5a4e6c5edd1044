#pragma once

#include <cstdint>

#include "shared/commands/strategy_command.h"
#include "shared/data/battle/battle_enums.h"

// Arranging the gang: who stands in the squad, what they wear, their levels and their car.
namespace scorvex {

/// Whoever stood at that number leaves the squad and hands in their supplies.
struct AddToSquadCommand final : StrategyCommand {
    std::int32_t PlaycardItemId = 0;
    std::int32_t SquadOrdinalNumber = 0;

    SCORVEX_COMMAND(AddToSquadCommand, PlaycardItemId, SquadOrdinalNumber)
    std::string ToString() const override;
};

/// Two members of the squad change places and keep all they wear.
struct SwapSquadNumbersCommand final : StrategyCommand {
    std::int32_t FirstPlaycardItemId = 0;
    std::int32_t SecondPlaycardItemId = 0;

    SCORVEX_COMMAND(SwapSquadNumbersCommand, FirstPlaycardItemId, SecondPlaycardItemId)
    std::string ToString() const override;
};

/// Puts one unit of an item on a playcard, in place of what the slot held.
struct EquipItemCommand final : StrategyCommand {
    std::int32_t ItemId = 0;
    ItemSlot Slot{};
    std::int32_t PlaycardItemId = 0;

    SCORVEX_COMMAND(EquipItemCommand, ItemId, Slot, PlaycardItemId)
    std::string ToString() const override;
};

struct UnequipItemCommand final : StrategyCommand {
    ItemSlot Slot{};
    std::int32_t PlaycardItemId = 0;

    SCORVEX_COMMAND(UnequipItemCommand, Slot, PlaycardItemId)
    std::string ToString() const override;
};

/// Raises a playcard by one level. A paid upgrade buys the copies that are missing.
struct UpgradePlaycardCommand final : StrategyCommand {
    std::int32_t PlaycardItemId = 0;
    bool IsPaid = false;

    SCORVEX_COMMAND(UpgradePlaycardCommand, PlaycardItemId, IsPaid)
    std::string ToString() const override;
};

/// Makes a car the squad's, in place of the one before.
struct SetCarToSquadCommand final : StrategyCommand {
    std::int32_t CarItemId = 0;

    SCORVEX_COMMAND(SetCarToSquadCommand, CarItemId)
    std::string ToString() const override;
};

}  // namespace scorvex
