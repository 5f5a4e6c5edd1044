#pragma once

#include <cstdint>
#include <string>

#include "shared/data/battle/abilities.h"
#include "shared/data/battle/battle_enums.h"
#include "shared/data/battle/presentation.h"
#include "shared/data/model/document.h"

namespace scorvex {

struct PlaycardIconSet;

/// A kind of placed object that is not a playcard: a barrel, a mine, a trap, a charge.
struct StuffTemplate final : Document {
    std::string Id;
    DocumentReference<StuffPrefab> Prefab;
    DocumentReference<PlaycardIconSet> IconSet;
    std::int32_t HitPoints = 0;
    std::int32_t ActionPoints = 0;
    float Evasion = 0;
    ReferenceList<AbilityTemplate> Abilities;
    float Speed = 0;
    StuffTemplateSize Size{};
    LocalizedString UiDisplayName;
};

/// One weighted entry of the objects scattered at the start of a battle.
struct StuffRollTemplate final : Document {
    std::int32_t Id = 0;
    Text DisplayName;
    DocumentReference<StuffTemplate> Stuff;
    float RollChance = 0;
    std::int32_t Quantity = 0;  ///< The most objects that one draw of the entry places.
};

}  // namespace scorvex
