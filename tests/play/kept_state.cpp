/*
 * Boils the player's world down to sorted text, stores it as holding.txt beside a leg's kept
 * state, and compares it with the same file in the checkout. The other kept files are not
 * compared. A change to the text's wording makes every held copy differ until it is renewed.
 */
#include "tests/play/kept_state.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "shared/data/strategy/campaign.h"
#include "shared/world/strategy/strategy_components.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "standin/storage/database.h"
#include "tests/support/base/paths.h"
#include "tests/support/client/game.h"

namespace scorvex::test {
namespace {

// A file that cannot be opened reads as empty text, so a missing holding.txt shows as a mismatch.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

std::filesystem::path CheckedInState(std::string_view name) {
    return SourcePath("tests/play/kept/" + std::string(name));
}

std::string WhatThePlayerHolds(const StrategyHelpers& world) {
    // Sorted as text, whatever order the world lists things in; equal lines, such as two fighters
    // of one template and level, become one.
    std::set<std::string> lines;
    lines.insert(fmt::format("gang level {}", world.Player.GangLevel()));
    for (const CampaignMission* mission : world.Campaigns.GetCompletedMissions())
        lines.insert("mission " + mission->Id);
    // Summed by template first: stacks of 3 and 4 give one line with 7.
    std::map<std::string, std::int32_t> items;
    for (const auto& item : world.Items.List()) {
        const ItemComponent& held = world.Items.GetItem(item);
        if (item.HasComponent<strategy::PlaycardComponent>()) {
            lines.insert(fmt::format("fighter {} at level {}", held.TemplateId, world.Items.GetPlaycard(item).Level));
        } else {
            items[held.TemplateId] += held.Quantity;
        }
    }
    for (const auto& [item, quantity] : items) lines.insert(fmt::format("item {} {}", item, quantity));
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

void KeepForTheNextLeg(Game& game, std::string_view name, const StrategyHelpers& world,
                       const std::function<void(const std::filesystem::path& kept)>& alsoKeep) {
    // Read before the quit, so that nothing below needs the world of a stopped game.
    const std::string holding = WhatThePlayerHolds(world);
    game.Quit();
    game.Keep(name);
    const std::filesystem::path kept = Game::KeptFolder(name);
    std::ofstream(kept / "holding.txt") << holding;
    if (alsoKeep) alsoKeep(kept);
    const std::filesystem::path checkedIn = CheckedInState(name);
    if (std::getenv("SCORVEX_RENEW_KEPT")) {
        // Cleared first, as the copy fails on files that already exist and would leave behind
        // those no longer kept.
        std::filesystem::remove_all(checkedIn);
        std::filesystem::copy(kept, checkedIn, std::filesystem::copy_options::recursive);
        return;
    }
    EXPECT_EQ(ReadText(checkedIn / "holding.txt"), holding)
        << "The state that the next leg goes on from, " << checkedIn.string()
        << ", is not what this leg leaves: renew it by tools/renew-kept-roads.";
}

void SpoilStoredBattles(const Game& game) {
    standin::Database(game.ServerOptions.DataFolder / "standin.sqlite", "")
        .Execute("DELETE FROM battle_updates WHERE number = 1");
}

}  // namespace scorvex::test
