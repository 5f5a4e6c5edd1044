#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/text.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/battle/battle_enums.h"
#include "shared/data/battle/presentation.h"
#include "shared/data/battle/stuff.h"
#include "shared/data/formulas/formula_types.h"
#include "shared/data/model/document.h"
#include "shared/data/model/point.h"

namespace scorvex {

enum class CellState : std::int32_t;
struct CarTemplate;
struct ItemTemplate;
struct PlaycardSkinSet;
struct PlaycardTemplate;

/// An area of a location: a shape placed at a centre cell and turned to a direction.
struct LocationZone final : Document {
    std::string Id;
    LocationZoneKind Kind{};
    LocationZoneZoneGeneratorExpression ZoneGenerator;
    std::int32_t CenterX = 0;
    std::int32_t CenterY = 0;
    float Direction = 0;  ///< Radians.

    /// The cells in the order in which the shape yields them. A zone without a formula has none.
    std::vector<Point> Cells() const;
};

/// The terrain of a battle.
struct Location final : Document {
    std::string Id;  ///< Also the name of the battle scene.
    Text Grid;       ///< Two hexadecimal digits per cell, column by column.
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    ReadOnlyList<LocationZone> Zones;
    DocumentReference<SoundEventAmbient> AmbientSound;

    /// The states of the cells, indexed [y][x]. Throws when the text, the size and the states do not fit together.
    std::vector<std::vector<CellState>> DecodeGrid() const;
};

/// A road asset.
struct RoadType final : Document {
    std::string Id;
    Text Path;
};

/// A battle map. It stands inside a campaign mission or a multiplayer map and shares its owner's id.
struct Map final : Document {
    std::string Id;
    DocumentReference<scorvex::Location> Location;
    DocumentReference<scorvex::RoadType> RoadType;
};

/// A map for battles between players.
struct MultiplayerMap final : Document {
    std::string Id;
    LocalizedString Title;
    ReadOnlyList<StuffRollTemplate> Stuff;
    std::int32_t MaxStuffItems = 0;
    Embedded<scorvex::Map> Map;
    ReadOnlyList<AbilityTemplate> Abilities;  ///< Given to every playcard spawned on this map.
};

/// A rival gang of the city. The player holds it by owning an item with the gang's id.
struct LocationGang final : Document {
    std::string Id;
    DocumentReference<CarTemplate> GangCar;
    ReferenceList<PlaycardTemplate> Gang;
    Embedded<ItemTemplate> GangItem;
    DocumentReference<PlaycardSkinSet> LinkiedDefaultTribe;  ///< Lends the gang its icon and colour.
};

/// A district of the city map.
struct LocationMap final : Document {
    std::string Id;  ///< Also names the district's background picture.
    LocalizedString Title;
    DocumentReference<LocationGang> RaidRequiredGang;  ///< Must be held before the district can be raided.
};

}  // namespace scorvex
