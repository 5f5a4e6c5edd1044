#include "shared/ai/reach_memory.h"

#include "shared/data/battle/abilities.h"
#include "shared/data/game_data.h"

namespace scorvex::ai {
namespace {

/// The cells that a zone's ability can be aimed at from a position, as an earlier answer found them. They rest on
/// nothing but the zone, the position, the layer and the grid's cells as that layer sees them.
struct AimedCells {
    ZoneGenerator Shape;
    Point Position;
    ZoneLayer Layer{};
    std::vector<std::uint8_t> Grid;
    Zone Cells;
};

/// Enough for the zones of both teams' fighters over a few turns.
constexpr std::size_t KeptAimedCells = 64;

}  // namespace

ReachMemory::ReachMemory(const TacticalHelpers& tactical) : tactical_(tactical), graph_(tactical.Get<MoveGraph>()) {}

Zone ReachMemory::UsePointsFromPosition(const Ability& ability, Point position) {
    const auto type = tactical_.Get<GameData>().GetAbilityTemplate(ability.TemplateId).Type;
    if (type != AbilityType::Targeted && type != AbilityType::Ground)
        return tactical_.Playcards.GetAbilityUsePointsFromPosition(ability, position);
    const auto* shape = tactical_.Playcards.FindUseZone(ability);
    if (!shape) return {};

    // Kept for the thread, since every fighter of both teams asks it again on each of its turns.
    thread_local std::vector<AimedCells> kept;
    thread_local std::size_t next = 0;
    const auto* grid = GridAsSeenOn(ability.UseZoneLayer);
    if (!grid) return tactical_.Playcards.VisiblePartOf(shape, position, 0, ability.UseZoneLayer);
    for (const auto& known : kept) {
        if (known.Position == position && known.Layer == ability.UseZoneLayer && known.Shape == *shape &&
            known.Grid == *grid) {
            return known.Cells;
        }
    }
    auto cells = SeenCells(*shape, position, ability.UseZoneLayer);
    AimedCells found{*shape, position, ability.UseZoneLayer, *grid, cells};
    if (kept.size() < KeptAimedCells) {
        kept.push_back(std::move(found));
    } else {
        kept[next] = std::move(found);
        next = (next + 1) % KeptAimedCells;
    }
    return cells;
}

// The cells of `PlaycardsHelper::VisiblePartOf`, in its order, for a caller that only reads them: a cell of the zone is
// seen exactly when its own line from the position is free, so no cell needs the lines to the others.
Zone ReachMemory::SeenCells(const ZoneGenerator& shape, Point position, ZoneLayer layer) const {
    const Point start = graph_.Clamp(position);
    const auto drawn = shape(position, 0);
    Zone seen;
    seen.reserve(drawn.size());
    for (const Point cell : drawn) {
        if (graph_.IsOutOfBounds(cell) || graph_.IsLargeStaticObstacle(cell)) continue;
        if (layer == ZoneLayer::Air || graph_.CheckVisibility(start, cell, layer)) seen.Add(cell);
    }
    return seen;
}

// A fighter stands on a small dynamic obstacle, which blocks only movement: elsewhere its cell reads as clear, so that
// fighters walking about leave the answers of the other layers as they were.
const std::vector<std::uint8_t>* ReachMemory::GridAsSeenOn(ZoneLayer layer) {
    auto& grid = grids_[layer];
    if (grid.empty()) {
        const auto width = graph_.Width();
        const auto height = graph_.Height();
        if (width > UINT8_MAX || height > UINT8_MAX) return nullptr;
        grid.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) + 2);
        grid.push_back(static_cast<std::uint8_t>(width));
        grid.push_back(static_cast<std::uint8_t>(height));
        for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < width; ++x) {
                auto state = static_cast<std::int32_t>(graph_.GetState({x, y}));
                if (state == static_cast<std::int32_t>(CellState::SmallDynamicObstacle) && layer != ZoneLayer::Movement)
                    state = static_cast<std::int32_t>(CellState::Clear);
                if (state < 0 || state > UINT8_MAX) {
                    grid.clear();
                    return nullptr;
                }
                grid.push_back(static_cast<std::uint8_t>(state));
            }
        }
    }
    return &grid;
}

}  // namespace scorvex::ai
