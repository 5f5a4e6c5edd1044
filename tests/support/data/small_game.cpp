/*
 * Expands a shorthand for JSON into a full document and constructs GameData from it.
 */
#include "tests/support/data/small_game.h"

#include <fmt/format.h>

#include "base/text.h"
#include "shared/data/format/data_format.h"

namespace scorvex {

std::unique_ptr<GameData> LoadSmallGame(std::string_view collections, std::string_view version, int changeNumber) {
    std::string json =
        fmt::format("{{'ChangeNumber': {}, 'Collections': {{'Global': [{{'GameDataVersion': '{}'}}], {}}}}}",
                    changeNumber, version, collections);
    // `[@A,@B]` becomes `[{'Id': 'A'},{'Id': 'B'}]`: a name runs to the next comma or closing
    // bracket. This comes before the quotes are swapped, as it writes single ones.
    for (auto at = json.find('@'); at != std::string::npos; at = json.find('@', at)) {
        const auto end = json.find_first_of(",]}", at);
        json.replace(at, end - at, fmt::format("{{'Id': '{}'}}", json.substr(at + 1, end - at - 1)));
    }
    return std::make_unique<GameData>(Replace(json, "'", "\""), DataFormat::Json);
}

}  // namespace scorvex
