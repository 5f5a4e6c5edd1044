#pragma once

#include "shared/world/world_formulas.h"
#include "tests/support/data/game_data_fixture.h"

namespace scorvex::test {

/// `LoadGameData` for data whose formulas look at a world. It is not validated, so a fragment will do.
template <std::convertible_to<std::string_view>... Texts>
std::unique_ptr<GameData> LoadWorldGameData(const Texts&... yamlTexts) {
    return LoadGameData({.FormulaTypes = &WorldFormulaTypes(), .Validate = false}, yamlTexts...);
}

}  // namespace scorvex::test
