#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shared/data/game_data.h"

// A small game data in a few lines of the designers' YAML (docs/content.md):
//
//     const auto gameData = test::LoadGameData(R"(
//         ItemTemplate: [Money]
//         CarTemplate: [{Id: Van, Item: {DisplayName: Old van}}]
//         ShopLot: [{Id: VanLot, Item: Van, Cost: 100 Money}]
//     )");
//
// A minimal `Global` and `ProjectSettings` (primary language en-US) are supplied. A later text may repeat a top-level
// record of an earlier one to replace some of its fields, so a test can bend a shared base. A mistake throws, naming
// the text by its place among the arguments, and the line.
namespace scorvex::test {

/// The JSON document that `LoadGameData` loads. Only `options.FormulaTypes` matters.
std::string CompileGameData(const std::vector<std::string>& yamlTexts, const GameDataOptions& options = {});

/// Set `options.FormulaTypes` for formulas over types of higher layers, and `options.Validate` to false for data
/// that does not keep the rules of a whole game.
std::unique_ptr<GameData> LoadGameData(const GameDataOptions& options, const std::vector<std::string>& yamlTexts);

template <std::convertible_to<std::string_view>... Texts>
std::unique_ptr<GameData> LoadGameData(const GameDataOptions& options, const Texts&... yamlTexts) {
    return LoadGameData(options, std::vector<std::string>{std::string(yamlTexts)...});
}

template <std::convertible_to<std::string_view>... Texts>
std::unique_ptr<GameData> LoadGameData(const Texts&... yamlTexts) {
    return LoadGameData(GameDataOptions{}, yamlTexts...);
}

}  // namespace scorvex::test
