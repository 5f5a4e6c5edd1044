#pragma once

#include "base/text.h"
#include "shared/commands/strategy_command.h"

// The accounts behind computer opponents. Neither command reports events; the server spells their parameter so.
namespace scorvex {

/// Gives a new account the playcards, equipment, rating and car of a bot set-up.
struct InitializeBotCommand final : strategy::CheatCommand {
    Text BotTemplateIdId;

    SCORVEX_COMMAND(InitializeBotCommand, BotTemplateIdId)
};

/// Refills the utility, ammunition and armour slots that a bot's battles have emptied.
struct RestoreUtilityItemBotCommand final : strategy::CheatCommand {
    Text BotTemplateIdId;

    SCORVEX_COMMAND(RestoreUtilityItemBotCommand, BotTemplateIdId)
};

}  // namespace scorvex
