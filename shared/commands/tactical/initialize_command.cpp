/*
 * Sets up a new battle: the mission for a map, its teams, and objects scattered over the map.
 * `GetCondition` checks the parameters, and `Commit` creates the mission, the teams and the
 * objects in that order. The objects come from a bag built from the map's rolls and go to cells
 * that `SpawnZones` draws at random, until the map's limit, the bag or the cells run out.
 */
#include <optional>

#include <fmt/format.h>

#include "shared/commands/tactical/checks.h"
#include "shared/commands/tactical/common.h"
#include "shared/commands/tactical/parameters.h"
#include "shared/commands/tactical/setup_commands.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/campaign.h"
#include "shared/data/values/magic_bag.h"
#include "shared/events/battlefield_events.h"
#include "shared/world/game_world.h"
#include "shared/world/tactical/move_graph.h"
#include "shared/world/tactical/tactical_entities.h"

namespace scorvex::tactical {
namespace {

void RequireValid(bool isValid, std::string_view name, std::int32_t value) {
    if (!isValid) throw InvalidOperationException(fmt::format("{0} parameter has invalid value {1}.", name, value));
}

/// What may be scattered over a map, and how many objects at most.
struct StuffSupply {
    // Null goes together with a `Limit` of 0, so the limit has to be tested before this is
    // followed.
    const ReadOnlyList<StuffRollTemplate>* Rolls = nullptr;
    std::int32_t Limit = 0;
};

StuffSupply FindStuffSupply(const Map& map, const GameData& gameData) {
    // A campaign mission wins over a multiplayer map with the same id, and a map that is neither
    // gets no objects.
    if (const auto* mission = gameData.FindCampaignMission(map.Id)) return {&mission->Stuff, mission->MaxStuffItems};
    if (const auto* arena = gameData.FindMultiplayerMap(map.Id)) return {&arena->Stuff, arena->MaxStuffItems};
    return {};
}

/// Hands out random cells from a location's spawn zones, zone after zone. A cell is drawn only once.
class SpawnZones {
public:
    SpawnZones(const Location& location, GameRandom& random) : random_(random) {
        for (const auto& zone : location.Zones) {
            if (zone.Kind != LocationZoneKind::StuffSpawnPoint) continue;
            zones_.push_back(zone.Cells());
        }
        cursor_ = DrawIndex(zones_.size());
    }

    bool IsEmpty() const { return zones_.empty(); }

    /// Absent when no clear cell is left. The origin is never used.
    std::optional<Point> TakeClearCell(const MoveGraph& graph) {
        while (!IsEmpty()) {
            const auto cell = TakeCell();
            // A rejected cell is used up as well, so the loop comes to an end. The cursor moves on
            // just after a success, so a blocked cell does not cost its zone the turn.
            if (!graph.IsClear(cell) || cell == Point::Zero) continue;
            ++cursor_;
            return cell;
        }
        return std::nullopt;
    }

private:
    std::ptrdiff_t DrawIndex(std::size_t count) { return random_.Next(0, static_cast<std::int32_t>(count)); }

    Point TakeCell() {
        // The cursor keeps growing and is wrapped here, since the number of zones shrinks as they
        // empty: 4 picks index 1 of three zones, but index 0 of two.
        const auto zone = zones_.begin() + cursor_ % std::ssize(zones_);
        // A zone without cells stays in the round until it is reached, and then fails the set-up.
        const auto index = DrawIndex(zone->size());
        if (index >= std::ssize(*zone)) throw ArgumentOutOfRangeException("index");
        const auto drawn = zone->begin() + index;
        const auto cell = *drawn;
        zone->erase(drawn);
        if (zone->empty()) zones_.erase(zone);
        return cell;
    }

    GameRandom& random_;
    std::vector<std::vector<Point>> zones_;
    std::ptrdiff_t cursor_ = 0;
};

}  // namespace

SCORVEX_TACTICAL_COMMAND(InitializeCommand)

RequirementsBlock InitializeCommand::GetCondition() const {
    RequireParameter(MapId, "MapId");
    // Bad numbers throw at once, whereas an unknown map is reported through the returned
    // requirements.
    RequireValid(NumberOfTeams >= 1, "NumberOfTeams", NumberOfTeams);
    RequireValid(WorldLevel >= 1, "WorldLevel", WorldLevel);
    return RequirementsBlock().Add<Check::MapIsExists>(Continue, MapId);
}

void InitializeCommand::Commit(ExecutionContext& context) {
    auto& gameWorld = context.GameWorld();
    // A revision that still ends with the world's own id is taken as the sign that no command has
    // run yet. Otherwise this throws before anything is created.
    if (!gameWorld.Id || !gameWorld.Revision().ends_with(*gameWorld.Id)) {
        throw InvalidOperationException("Initialize should be called as first user command.");
    }
    const auto& map = context.GameData().GetMap(MapId);
    EntityWorldUtils::CreateMission(gameWorld.World, map, FirstTurnTeam, WorldLevel);
    CreateTeams(context);
    SpawnStuff(map, context.Random(), context);
}

void InitializeCommand::CreateTeams(ExecutionContext& context) const {
    // The upper bound is inclusive: with `NumberOfTeams` at 2, this creates teams 0, 1 and 2.
    for (std::int32_t number = 0; number <= NumberOfTeams; ++number) {
        const auto team = static_cast<TeamId>(number);
        const bool isNpcTeam = team == TeamId::Neutral || team == NpcTeam;
        const auto& entity = EntityWorldUtils::CreateTeam(context.GameWorld().World, team, false, isNpcTeam);
        context.Raise(TeamIsCreatedEvent{.Team = team, .HasFirstTurn = entity.HasComponent<EnabledComponent>()});
    }
}

void InitializeCommand::SpawnStuff(const Map& map, GameRandom& random, ExecutionContext& context) const {
    auto [rolls, remaining] = FindStuffSupply(map, context.GameData());
    // This also covers a map without a supply, whose null `Rolls` would be dereferenced below.
    if (remaining < 1) return;

    const auto& graph = context.Get<MoveGraph>();
    auto bag = ToMagicBagOfPointers(*rolls, &StuffRollTemplate::RollChance);
    SpawnZones zones(*map.Location, random);
    while (remaining > 0 && !bag.IsEmpty() && !zones.IsEmpty()) {
        const auto& roll = *bag.Pull(random);
        // The limit may cut a roll short: with 5 objects left, two rolls of quantity 3 place 3 and
        // then 2.
        for (std::int32_t placed = 0; remaining > 0 && placed < roll.Quantity; ++placed, --remaining) {
            const auto cell = zones.TakeClearCell(graph);
            // Running out of cells is no error; the map then simply holds fewer objects than its
            // limit.
            if (!cell) return;
            Common::CreateStuff(*roll.Stuff, WorldLevel, *cell, TeamId::Neutral, context);
        }
    }
}

std::string InitializeCommand::ToString() const {
    return fmt::format("{}, Mission Template Id: {}, Number of Teams: {}, First Turn Team: {}.", ShortName(),
                       OrEmpty(MapId), NumberOfTeams, EnumName(FirstTurnTeam));
}

}  // namespace scorvex::tactical
