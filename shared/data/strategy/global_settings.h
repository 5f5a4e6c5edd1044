#pragma once

#include <cstdint>
#include <string>

#include "base/text.h"
#include "shared/data/formulas/formula_types.h"
#include "shared/data/model/document.h"
#include "shared/data/strategy/rewards.h"

namespace scorvex {

struct SquadTemplate;

/// The version of the game data, what a new account starts with, and rules that belong to no one feature.
struct Global final : Document {
    std::int32_t Id = 0;
    Text GameDataVersion;  ///< major.minor.build.
    Embedded<SquadTemplate> StartingSquad;
    ReadOnlyList<Reward> StartingItems;
    GlobalBoostCostFormulaExpression BoostCostFormula;  ///< The real-money price of finishing a process at once.
    std::int32_t TalentTransmutationCount = 0;
};

/// The step of the player from level `Id` to the next; the experience is spent, not accumulated.
struct LevelTemplate final : Document {
    std::int32_t Id = 0;
    std::int32_t ExperienceForNextLevel = 0;
};

/// The project's name and the languages that the game data holds.
struct ProjectSettings final : Document {
    std::string Id;
    Text Name;
    Text PrimaryLanguage;
    Text Languages;  ///< Ids separated by any of ";,| "
    Text Copyright;
};

/// Switches with which the game data turns client features on or off.
struct GameFunctionalToggles final : Document {
    std::int32_t Id = 0;
    bool LocalNotificationsToggle = false;
    bool SkinReceivedPopUpToggle = false;
};

}  // namespace scorvex
