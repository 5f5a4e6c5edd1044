/*
 * Turns the parameters of a battle into entities: the mission with its grid, the teams, the
 * playcards and the placed objects. Each factory first gathers a complete list of components and
 * then hands it to `Assemble` in one call, so refused arguments are caught before the world
 * changes. Playcards and placed objects share `CreateFighter`, which holds their range checks. The
 * mission gets a tag, the others a group, and the battle's helpers find them again by these.
 */
#include "shared/world/tactical/tactical_entities.h"

#include <algorithm>

#include "shared/data/battle/maps.h"
#include "shared/world/store/entity_world.h"

namespace scorvex::EntityWorldUtils {
namespace {

// The maximum for every team made here, whichever its side and whoever controls it.
constexpr std::int32_t TeamActionPoints = 4;

/// A playcard or a placed object, which differ only in their first component and in that objects do not move.
Entity& CreateFighter(EntityWorld& world, std::string_view group, AnyComponent kind, Point position, TeamId team,
                      std::int32_t maxHp, std::int32_t hp, float evasion, float speed, AbilitySet abilities) {
    // A fighter cannot start dead, as both values must be at least 1. Speed and evasion may be 0.
    if (maxHp < 1) throw ArgumentOutOfRangeException("maxHp");
    if (hp < 1) throw ArgumentOutOfRangeException("hp");
    if (speed < 0) throw ArgumentOutOfRangeException("speed");
    if (evasion < 0) throw ArgumentOutOfRangeException("evasion");

    // Surplus hit points are cut to the maximum: `hp` 15 with `maxHp` 10 starts at 10.
    std::vector<AnyComponent> components{std::move(kind),
                                         PositionComponent{.X = position.X, .Y = position.Y},
                                         TeamComponent{.Id = team},
                                         EffectsComponent{},
                                         HealthComponent{.MaxHitPoints = maxHp, .HitPoints = std::min(hp, maxHp)},
                                         AbilitiesComponent{.All = std::move(abilities)}};
    // At speed 0 the component is left out altogether, so code that reads it must allow for its
    // absence.
    if (speed > 0) components.emplace_back(MovementComponent{.Speed = speed});
    components.emplace_back(DefenceComponent{.Evasion = evasion});
    return world.Assemble({.Group = group}, components);
}

}  // namespace

Entity& CreateMission(EntityWorld& world, const Map& map, TeamId roundEndingTeam, std::int32_t worldLevel) {
    GridComponent grid;
    grid.Width = map.Location->Width;
    grid.Height = map.Location->Height;
    grid.Cells = map.Location->DecodeGrid();  // before the entity is made, so that a bad grid leaves nothing behind
    tactical::MissionComponent mission{.MapId = map.Id, .WorldLevel = worldLevel, .RoundEndingTeam = roundEndingTeam};
    return world.Assemble({.Tag = Tags::GRID}, {std::move(grid), std::move(mission)});
}

Entity& CreateTeam(EntityWorld& world, TeamId team, bool hasTurn, bool isNpcTeam) {
    std::vector<AnyComponent> components{TeamComponent{.Id = team},
                                         ActivityComponent{.MaxActionPoints = TeamActionPoints}};
    // `TeamsFilter` reads both flags as the mere presence of a component: `EnabledComponent` for
    // the turn, `AiComponent` for computer control.
    if (hasTurn) components.emplace_back(EnabledComponent{});
    if (isNpcTeam) components.emplace_back(AiComponent{.PreferedActions = AiActionTags::Neutral});
    return world.Assemble({.Group = Groups::TEAM}, components);
}

Entity& CreatePlaycard(EntityWorld& world, const Shared<tactical::PlaycardComponent>& playcardComponent, Point position,
                       TeamId team, std::int32_t maxHp, std::int32_t hp, float evasion, float speed,
                       std::int32_t /*actionPoints*/, AbilitySet abilities) {
    RequireNotNull(playcardComponent, "playcardComponent");
    return CreateFighter(world, Groups::PLAYCARD, playcardComponent.Pointer(), position, team, maxHp, hp, evasion,
                         speed, std::move(abilities));
}

Entity& CreateStuff(EntityWorld& world, const Shared<StuffComponent>& stuffComponent, Point position, TeamId team,
                    std::int32_t maxHp, std::int32_t hp, float evasion, std::int32_t /*actionPoints*/,
                    AbilitySet abilities) {
    RequireNotNull(stuffComponent, "stuffComponent");
    // The 0 is the speed, which keeps a placed object from getting a `MovementComponent`.
    return CreateFighter(world, Groups::STUFF, stuffComponent.Pointer(), position, team, maxHp, hp, evasion, 0,
                         std::move(abilities));
}

}  // namespace scorvex::EntityWorldUtils
