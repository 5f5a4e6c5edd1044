#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/failures.h"
#include "shared/data/battle/battle_records.h"
#include "shared/data/format/data_format.h"
#include "shared/data/game_data.h"
#include "shared/data/model/icon.h"
#include "shared/data/model/localization_string.h"
#include "shared/data/strategy/strategy_records.h"

namespace scorvex::test {

/// Loads the JSON members of "Collections", and patches given likewise, without validation.
inline std::unique_ptr<GameData> LoadCollections(const std::string& collections,
                                                 std::vector<std::string> patches = {}) {
    const auto wrap = [](const std::string& members) { return R"({"Collections": {)" + members + "}}"; };
    for (auto& patch : patches) patch = wrap(patch);
    return std::make_unique<GameData>(wrap(collections), DataFormat::Json,
                                      GameDataOptions{.Patches = {patches.begin(), patches.end()}, .Validate = false});
}

/// The ids of the records, joined by blanks.
template <class Record>
std::string IdsOf(const ReadOnlyList<Record>& records) {
    return Join(" ", records, [](const Record& record) { return TextOf(record.Id); });
}

/// "Type: message" of what `action` throws.
template <class Action>
std::string FailureOf(Action action) {
    try {
        action();
    } catch (const Exception& failure) {
        return FailureTypeName(failure) + ": " + failure.Message();
    }
    return "no failure";
}

}  // namespace scorvex::test
