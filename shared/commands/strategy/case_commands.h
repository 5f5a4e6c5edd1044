#pragma once

#include <cstdint>

#include "shared/commands/strategy_command.h"

namespace scorvex {

/// Starts the timed opening of one case of a stack.
struct StartCaseOpenCommand final : StrategyCommand {
    std::int32_t CaseItemId = 0;

    SCORVEX_COMMAND(StartCaseOpenCommand, CaseItemId)
    std::string ToString() const override;
};

/// Collects the loot of a case whose opening has ended. A daily case stays, to be opened again.
struct FinishCaseOpenCommand final : StrategyCommand {
    std::int32_t CaseOpenProcessId = 0;

    SCORVEX_COMMAND(FinishCaseOpenCommand, CaseOpenProcessId)
    std::string ToString() const override;
};

/// Opens a case at once, for the boost price of its whole opening time.
struct OpenCaseCommand final : StrategyCommand {
    std::int32_t CaseItemId = 0;

    SCORVEX_COMMAND(OpenCaseCommand, CaseItemId)
    std::string ToString() const override;
};

/// Buys the star case with stars and opens it, which starts its cooldown.
struct GetStarCaseCommand final : StrategyCommand {
    SCORVEX_COMMAND(GetStarCaseCommand)
    std::string ToString() const override;
};

}  // namespace scorvex
