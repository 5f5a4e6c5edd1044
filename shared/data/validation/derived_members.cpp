// What the container works out from its records.

#include <fmt/format.h>

#include "base/clock.h"
#include "base/failures.h"
#include "base/text.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/global_settings.h"
#include "shared/data/strategy/leagues.h"
#include "shared/data/validation/validation.h"

namespace scorvex {
namespace {

// Puts the change number in the fourth place of the stated version: "1.4.2" with change number 57
// becomes 1.4.2.57. A fourth number already in the text is overwritten.
Version MakeDataVersion(const Text& statedVersion, std::int32_t changeNumber) {
    RequireNotNull(statedVersion, "input");
    auto version = Version::Parse(*statedVersion);
    // A version text of only two numbers leaves `Build` negative.
    if (version.Build < 0) {
        throw ArgumentOutOfRangeException("build",
                                          fmt::format("GameDataVersion '{}' needs three numbers.", *statedVersion));
    }
    if (changeNumber < 0) {
        throw ArgumentOutOfRangeException("revision", fmt::format("ChangeNumber {} is negative.", changeNumber));
    }
    version.Revision = changeNumber;
    return version;
}

}  // namespace

void GameData::OnInitialize() {
    Version = MakeDataVersion(Global().GameDataVersion, changeNumber_);
    // Validation throws on the first broken rule, so `PlaycardWeapons` is set only from data that
    // passed.
    PlaycardWeapons = ValidateGameData(*this);
}

const Season* GameData::FindCurrentSeason() const {
    // The clock is read once, when the lambda is made, so all seasons are compared with the same
    // moment.
    return GetSeasons().Find([now = Clock::UtcNow()](const Season& season) { return season.InTimeRange(now); });
}

const ReadOnlyList<AbilityTemplate>& GameData::GetMultiplayerMapAbilities(TextKey mapId) const {
    const MultiplayerMap* map = FindMultiplayerMap(mapId);
    // An unknown map and a map without abilities both give an empty list, so callers need no null
    // check.
    return map != nullptr && !map->Abilities.empty() ? map->Abilities : ReadOnlyList<AbilityTemplate>::Empty();
}

}  // namespace scorvex
