#pragma once

#include <filesystem>
#include <map>

#include "shared/commands/strategy/shop_commands.h"
#include "shared/data/game_data.h"
#include "shared/data/values/items_with_quantity.h"

namespace scorvex::standin {

/// The codes that the server honours, and what each gives.
class PromoCodes {
public:
    /// An empty path gives no codes. A mistake in the file is an `InvalidDataException` that names its line.
    PromoCodes(const std::filesystem::path& file, const GameData& gameData);

    /// The command for a code as a player has typed it; nothing for an unknown one.
    std::optional<ActivatePromoCodeCommand> Redeem(std::string_view typed) const;

private:
    std::map<std::string, ItemsWithQuantity> rewards_;
};

}  // namespace scorvex::standin
