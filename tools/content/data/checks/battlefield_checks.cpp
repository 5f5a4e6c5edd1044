/*
 * Checks the places where battles happen and the missions and maps that use them. `CheckLocation`
 * decodes a grid into `UnreachedCells`, tests zones and team positions on it, and then walks it to
 * find cells that are cut off. `CheckGround` holds the rules that missions and multiplayer maps
 * share, and `CheckBattlefields` applies these to the documents and adds the rules on gangs and
 * districts.
 */
#include "shared/data/battle/battle_records.h"
#include "shared/data/formulas/cell_state.h"
#include "shared/data/strategy/strategy_records.h"
#include "tools/content/data/checks/battle_checks.h"

namespace scorvex::content {
namespace {

/// The starting lines need this much room, and a global zone covers no more than that.
constexpr std::int32_t SmallestSide = 8;
constexpr std::int32_t LargestSide = 25;

/// The clear cells of a grid, less those that have been walked to.
class UnreachedCells {
public:
    explicit UnreachedCells(const Location& location) : cells_(location.DecodeGrid()) {}

    bool Contains(Point cell) const {
        // One side serves both axes, so the grid has to be square, which `CheckLocation` makes
        // sure of first. A cell outside the grid counts as not clear, and the bounds are tested
        // before the lookup, so callers may pass negative points.
        const auto side = std::ssize(cells_);
        return cell.X >= 0 && cell.X < side && cell.Y >= 0 && cell.Y < side &&
               cells_[cell.Y][cell.X] == CellState::Clear;
    }

    /// No step cuts a corner, so straight steps alone reach all that can be reached.
    void WalkFrom(Point cell) {
        if (!Contains(cell)) return;
        // Marked before the steps are taken, or two neighbours would call each other without end.
        // As a cell is marked once, a walk goes at most 25 * 25 = 625 calls deep.
        cells_[cell.Y][cell.X] = CellState::Unused;
        for (const auto step : {Point(1, 0), Point(-1, 0), Point(0, 1), Point(0, -1)}) WalkFrom(cell + step);
    }

    std::optional<Point> First() const {
        for (std::int32_t y = 0; y < std::ssize(cells_); ++y) {
            for (std::int32_t x = 0; x < std::ssize(cells_); ++x) {
                if (Contains({x, y})) return Point(x, y);
            }
        }
        return std::nullopt;
    }

private:
    std::vector<std::vector<CellState>> cells_;
};

void CheckLocation(const Inspection& in, const Location& location) {
    in.Expect(bool(location.AmbientSound), location, "AmbientSound", "A location needs an AmbientSound.");
    const auto side = location.Width;
    const bool fits = side == location.Height && side >= SmallestSide && side <= LargestSide;
    // The rest relies on a square grid of this size, so a misfit ends the check.
    if (!in.Expect(fits, location, "Grid", "A grid is a square of 8 to 25 cells a side.")) return;

    UnreachedCells cells(location);
    // Zones are tested before the walk, which takes away the clear cells it reaches.
    for (const auto& zone : location.Zones) {
        in.Expect(std::ranges::any_of(zone.Cells(), [&](Point cell) { return cells.Contains(cell); }), zone, {},
                  "This zone has no clear cell.");
    }

    // With a side of 8 these are (6, 1), (7, 1), (1, 6) and (0, 6), which just fit. With a side of
    // 7 the last would have an X of 3 - 4 = -1.
    const Point entries[] = {{side - 2, 1}, {side / 2 + 3, 1}, {1, side - 2}, {side / 2 - 4, side - 2}};
    for (const auto entry : entries) {
        const auto message = fmt::format("A team spawns or starts at ({}, {}): keep it clear.", entry.X, entry.Y);
        if (!in.Expect(cells.Contains(entry), location, "Grid", message)) return;
    }
    // One start is enough: another entry that cannot be reached from here is still clear
    // afterwards, so `First` finds it or a cell before it.
    cells.WalkFrom(entries[0]);
    if (const auto cell = cells.First()) {
        in.Expect(false, location, "Grid", fmt::format("The cell ({}, {}) is walled off.", cell->X, cell->Y));
    }
}

/// For a mission or a multiplayer map.
template <class Battle>
void CheckGround(const Inspection& in, const Battle& battle) {
    if (!in.Expect(battle.Map && battle.Map->Location, battle, "Map", "A battle needs a Map with a Location.")) return;
    // True for a location without zones as well, which then fails if the battle wants at least one
    // stuff item.
    const bool hasNoStuffZone = battle.Map->Location->Zones.TrueForAll(
        [](const LocationZone& zone) { return zone.Kind != LocationZoneKind::StuffSpawnPoint; });
    in.Expect(battle.MaxStuffItems < 1 || !hasNoStuffZone, battle, "MaxStuffItems",
              "The location has no StuffSpawnPoint zone to put stuff in.");
    for (const auto& roll : battle.Stuff) {
        in.Expect(roll.Stuff && roll.RollChance > 0, roll, "RollChance", "A roll needs Stuff and a RollChance.");
    }
}

void CheckMission(const Inspection& in, const CampaignMission& mission) {
    CheckGround(in, mission);
    in.Expect(bool(mission.Chapter), mission, "Chapter", "A mission needs a Chapter.");
    in.Expect(mission.EnemiesMax >= 1, mission, "EnemiesMax", "No enemy spawns without EnemiesMax.");
    for (const auto& roll : mission.Enemies) {
        in.Expect(roll.RollChance > 0 && roll.Quantity > 0, roll, "RollChance",
                  "A roll needs a RollChance and a Quantity.");
        // The roll's own level goes first, then the mission's, and the result is at least 1. An
        // `EnemyLevel` of 0 with an `EnemiesLevel` of 5 gives 5; if both are 0, it is 1.
        const auto level = std::max(roll.EnemyLevel > 0 ? roll.EnemyLevel : mission.EnemiesLevel, 1);
        in.Expect(in.Data.HasPlaycardLevelTemplate(level), roll, "EnemyLevel",
                  fmt::format("There is no playcard level {}.", level));
    }
}

}  // namespace

void CheckBattlefields(const Inspection& in) {
    for (const auto& location : in.Data.GetDocuments<Location>()) CheckLocation(in, location);
    for (const auto& mission : in.Data.GetDocuments<CampaignMission>()) CheckMission(in, mission);
    for (const auto& map : in.Data.GetDocuments<MultiplayerMap>()) {
        CheckGround(in, map);
        in.Expect(map.Id.starts_with("Mutiplayer"), map, "Id",
                  "The screens know a multiplayer map by an id that begins with 'Mutiplayer', spelt so.");
    }
    for (const auto& gang : in.Data.GetDocuments<LocationGang>()) {
        in.Expect(gang.GangItem && gang.GangItem->Id == gang.Id, gang, "GangItem", "A GangItem has its gang's id.");
    }
    for (const auto& district : in.Data.GetDocuments<LocationMap>()) {
        in.Expect(bool(district.RaidRequiredGang), district, {}, "A district needs a RaidRequiredGang.");
    }
}

}  // namespace scorvex::content
