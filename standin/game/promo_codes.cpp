/*
 * Reads a YAML map of codes and their items once, at construction, and turns a code that a player
 * types into the command that grants its reward.
 */
#include "standin/game/promo_codes.h"

#include <yaml-cpp/yaml.h>

namespace scorvex::standin {
namespace {

/// A world remembers the codes that it has used letter for letter, so each has one spelling.
std::string Normalize(std::string_view code) { return ToUpper(TrimView(code)); }

// Each error carries the mark of the node at fault, from which the constructor takes the line
// number.
ItemsWithQuantity ReadReward(const YAML::Node& items, const GameData& gameData) {
    if (!items.IsMap()) throw YAML::Exception(items.Mark(), "a code needs a map of items");
    ItemsWithQuantity reward;
    for (const auto& item : items) {
        const auto id = item.first.as<std::string>();
        const auto count = item.second.as<std::int32_t>();
        if (!gameData.HasItemTemplate(id)) throw YAML::Exception(item.first.Mark(), "there is no item " + id);
        if (count < 1) throw YAML::Exception(item.second.Mark(), "a count must be positive");
        reward[id] = count;
    }
    return reward;
}

}  // namespace

PromoCodes::PromoCodes(const std::filesystem::path& file, const GameData& gameData) {
    if (file.empty()) return;
    try {
        for (const auto& entry : YAML::LoadFile(file)) {
            // Codes that differ only in case or outer spaces share one key, and the later entry
            // replaces the earlier.
            rewards_[Normalize(entry.first.as<std::string>())] = ReadReward(entry.second, gameData);
        }
    } catch (const YAML::Exception& failure) {
        throw InvalidDataException(fmt::format("{}:{}: {}", file.string(), failure.mark.line + 1, failure.msg));
    }
}

std::optional<ActivatePromoCodeCommand> PromoCodes::Redeem(std::string_view typed) const {
    const auto found = rewards_.find(Normalize(typed));
    if (found == rewards_.end()) return std::nullopt;
    // Passes on the stored spelling, not the typed one: " gift " becomes "GIFT".
    return ActivatePromoCodeCommand(found->first, found->second);
}

}  // namespace scorvex::standin
