// The view's questions to the tactical world: who stands where, what a cell holds, where a unit may go and what a
// line of fire meets. None of them changes the world.
#include <algorithm>
#include <cmath>

#include "client/battle/entities/contracts.h"
#include "client/battle/grid/tile_math.h"
#include "client/battle/presentations/ability_manager.h"
#include "client/battle/scene/map_3d.h"
#include "client/battle/view/tactical_view.h"
#include "client/core/game_services.h"
#include "client/ui/scene/geometry.h"
#include "engine/scene/layers.h"
#include "engine/scene/node.h"
#include "engine/world/physics.h"
#include "shared/commands/tactical/ability_commands.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/formulas/zone_constructor.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/weapons.h"
#include "shared/world/game_world.h"
#include "shared/world/tactical/ability.h"
#include "shared/world/tactical/battle_contexts.h"
#include "shared/world/tactical/move_graph.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex {

namespace {

constexpr float PointerRayLength = 2000;
constexpr float NearEnemyInZoneLimit = 50;

bool IsStaticObstacle(CellState state) {
    return state == CellState::LargeStaticObstacle || state == CellState::SmallStaticObstacle;
}

// Low static cover blocks here as well; seeing over it from the cell next to it is left to
// `TracePointVisibility`.
bool BlocksSight(CellState state) { return IsStaticObstacle(state) || state == CellState::LargeDynamicObstacle; }

/// The entity's cell in the tactical world, if its model knows one.
std::optional<Point> WorldCell(const IDynamicObject& entity) {
    const auto* model = entity.model();
    if (!model || !model->data) return std::nullopt;
    const auto position = model->data->Position();
    if (!position) return std::nullopt;
    return position->ToPoint();
}

/// Adds the record, or merges it into the one of its cell: flags and sides together.
void Merge(TileRecords& tiles, Point p, VisualTileType type, const std::shared_ptr<CellBorders>& borders) {
    const engine::Vec3 position = Vector3Extend::From(p);
    const VisualGridData record(position, type, borders, {}, {});
    // One cell has at most one record under its key, so a second fill adds its flags to the first
    // instead of drawing a tile twice.
    if (VisualGridData* old = tiles.Find(CellKey::Of(record))) {
        old->type = old->type | type;
        old->borders = *old->borders | *borders;
        return;
    }
    tiles.Put(record);
}

/// A cell's four neighbours, each with the side of the cell that faces it and the neighbour's side that faces back.
struct Neighbour {
    Point cell;
    // Pointers to members let one loop handle all four sides: `(*borders).*n.side` picks the side
    // that belongs to the neighbour at hand.
    Border CellBorders::* side;
    Border CellBorders::* facing;
};

// `s` is 1, or -1 when the world is drawn inverted, which swaps the neighbours but not the sides.
// For the cell (4, 2) the Bottom side faces (5, 2) with 1 and (3, 2) with -1.
std::array<Neighbour, 4> NeighboursOf(Point p, int s) {
    return {{{{p.X + s, p.Y}, &CellBorders::Bottom, &CellBorders::Top},
             {{p.X - s, p.Y}, &CellBorders::Top, &CellBorders::Bottom},
             {{p.X, p.Y + s}, &CellBorders::Left, &CellBorders::Right},
             {{p.X, p.Y - s}, &CellBorders::Right, &CellBorders::Left}}};
}

}  // namespace

// The world queries below go through this virtual method and not through `tacticalGame_`, so an
// override redirects them all at once. `CheckCommand` alone asks a bound game service first.
const IServiceProvider* TacticalViewBase::WorldServices() const { return tacticalGame_; }

const scorvex::GameData* TacticalViewBase::GameData() const {
    const IServiceProvider* services = WorldServices();
    return services ? services->Find<scorvex::GameData>() : nullptr;
}

const AbilityTemplate* TacticalViewBase::GetAbilityTemplate(const std::string& id) const {
    const scorvex::GameData* gameData = GameData();
    return gameData ? &gameData->GetAbilityTemplate(id) : nullptr;
}

const WeaponModificationTemplate* TacticalViewBase::GetWeaponModificationTemplate(const std::string& id) const {
    const scorvex::GameData* gameData = GameData();
    return gameData ? &gameData->GetWeaponModificationTemplate(id) : nullptr;
}

scorvex::GameWorld* TacticalViewBase::GameWorld() const {
    const IServiceProvider* services = WorldServices();
    return services ? services->Find<scorvex::GameWorld>() : nullptr;
}

IDynamicObject* TacticalViewBase::GetEntityByOrthoPosition(engine::Vec3 ortho) const {
    for (const auto& entry : allEntities) {
        IDynamicObject* entity = entry.object.Get();
        if (entity && entity->orthoPosition() == ortho) return entity;
    }
    return nullptr;
}

// Searches the tactical world, not the scene, and then maps the card's id to its figure. The
// result is null when the card has no figure on screen yet or its object is not a character.
ICharacter* TacticalViewBase::GetPlaycardByPoint(Point point) const {
    const IServiceProvider* services = WorldServices();
    const auto* helpers = services && GameWorld() ? services->Find<TacticalHelpers>() : nullptr;
    if (!helpers) return nullptr;
    for (const BattleEntity& entity : helpers->Playcards.List()) {
        const auto position = entity.Position();
        const auto health = entity.Health();
        // A fallen card is skipped and the search goes on, so it cannot hide a living one on the
        // same cell. Cards without a position or health are skipped too.
        if (!position || position->ToPoint() != point || !health || health->HitPoints <= 0) continue;
        return dynamic_cast<ICharacter*>(GetEntityByID(entity.Playcard()->Id));
    }
    return nullptr;
}

IDynamicObject* TacticalViewBase::GetEntityByPointer(bool isEnemyOnly) const {
    const int layer = engine::Layers::NameToLayer("DynamicObjects");
    // Without the layer there is nothing to hit, and a negative number must not reach the shift
    // below.
    if (layer < 0) return nullptr;
    // Two hits are asked for so that, when only enemies count, one figure of the player's own side
    // does not end the search.
    const auto hits = engine::physics::RaycastAll(ray, PointerRayLength, 1u << layer, /*maxHits=*/2);
    for (const auto& hit : hits) {
        const engine::Node* node = hit.HitNode();
        if (!node) continue;
        // The box that is hit belongs to a child node; the figure's component sits on its parent.
        const engine::Node* parent = node->Parent();
        IDynamicObject* entity = parent ? parent->GetComponent<IDynamicObject>() : nullptr;
        // This ends the search in two cases: any figure will do, or the hit has no figure behind
        // it, which answers null. The next hit is tried only after a figure that is not an enemy.
        if (!entity || !isEnemyOnly) return entity;
        // Enemy here is the model's own flag, not a comparison with the team on turn as in
        // `IsEnemyForCurrentTeam`, so the answer does not change merely because `CurrentTeamID`
        // does.
        if (entity->model() && entity->model()->IsEnemy) return entity;
    }
    return nullptr;
}

std::vector<IDynamicObject*> TacticalViewBase::GetEntitiesInZone(const Zone& zone) const {
    std::vector<IDynamicObject*> found;
    for (const auto& entry : allEntities) {
        IDynamicObject* entity = entry.object.Get();
        if (entity && zone.Contains(Vector3Extend::ToPoint(entity->orthoPosition()))) found.push_back(entity);
    }
    return found;
}

// The world may be ahead of what is on show, so this can differ from `GetEntitiesInZone`: a figure
// still drawn on its old cell counts here by the cell it has in the world. One whose model has no
// entity or position is left out.
std::vector<IDynamicObject*> TacticalViewBase::GetAllEntitiesInImpactZone(const Zone& zone) const {
    std::vector<IDynamicObject*> found;
    for (const auto& entry : allEntities) {
        IDynamicObject* entity = entry.object.Get();
        if (!entity) continue;
        if (const auto cell = WorldCell(*entity); cell && zone.Contains(*cell)) found.push_back(entity);
    }
    return found;
}

bool TacticalViewBase::IsEnemyForCurrentTeam(const IDynamicObject& entity) const {
    // A figure without a model belongs to no team and is never an enemy.
    return entity.model() && entity.model()->teamId != CurrentTeamID;
}

ICharacter* TacticalViewBase::GetCurrentNearEnemy(engine::Vec3 ortho, float minDist) const {
    ICharacter* nearest = nullptr;
    float limit = minDist;
    for (const auto& entry : allEntities) {
        auto* character = dynamic_cast<ICharacter*>(entry.object.Get());
        if (!character || !IsEnemyForCurrentTeam(*character)) continue;
        // The limit shrinks to each accepted distance. With `minDist` 10 and distances 6, 8, 6 the
        // first 6 is taken, 8 is refused, and the second 6 replaces the first because equal
        // counts. A figure exactly at `minDist` is still found.
        if (const float distance = engine::Distance(character->orthoPosition(), ortho); distance <= limit) {
            nearest = character;
            limit = distance;
        }
    }
    return nearest;
}

ICharacter* TacticalViewBase::GetNearEnemy(const ICharacter* card, float minDist) const {
    if (!card || !card->model()) return nullptr;
    ICharacter* nearest = nullptr;
    float limit = minDist;
    for (const auto& entry : allEntities) {
        auto* character = dynamic_cast<ICharacter*>(entry.object.Get());
        if (!character || !character->model() || character->IsDead()) continue;
        // Compares with the card's team and not with the team on turn, so the question can be
        // asked for either side at any time. It also keeps the card from finding itself.
        if (character->model()->teamId == card->model()->teamId) continue;
        if (const float distance = engine::Distance(character->orthoPosition(), card->orthoPosition());
            distance <= limit) {
            nearest = character;
            limit = distance;
        }
    }
    return nearest;
}

IDynamicObject* TacticalViewBase::GetNearEnemyInZone(const ICharacter* card, const Zone& zone) const {
    if (!card) return nullptr;
    std::vector<ICharacter*> candidates;
    for (const auto& entry : allEntities) {
        auto* character = dynamic_cast<ICharacter*>(entry.object.Get());
        if (!character || !IsEnemyForCurrentTeam(*character)) continue;
        // Membership in the zone goes by the cell in the world, while the distance below goes by
        // the places in the scene.
        if (const auto cell = WorldCell(*character); cell && zone.Contains(*cell)) candidates.push_back(character);
    }
    IDynamicObject* nearest = nullptr;
    // The limit applies on top of the zone: when every candidate is farther away than this, the
    // answer is null.
    float limit = NearEnemyInZoneLimit;
    for (ICharacter* character : candidates) {
        if (const float distance = engine::Distance(character->orthoPosition(), card->orthoPosition());
            distance <= limit) {
            nearest = character;
            limit = distance;
        }
    }
    return nearest;
}

bool TacticalViewBase::InMap(std::int32_t x, std::int32_t y) const {
    // Before the map is made there is no grid, and every cell counts as outside.
    return gridData && x >= 0 && x < gridData->Width && y >= 0 && y < gridData->Height;
}

// With Width 20 and Height 30, an ortho x of 25 and z of 10 is the cell X 10, Y 25 and lies
// inside; x 10 and z 25 would be X 25 and lies outside.
bool TacticalViewBase::InMap(engine::Vec3 ortho) const {
    // The ortho x is a cell's Y and the ortho z its X: bounded so, a grid that is not square is read as it is laid out.
    return gridData && ortho.Z >= 0 && ortho.Z < static_cast<float>(gridData->Width) && ortho.X >= 0 &&
           ortho.X < static_cast<float>(gridData->Height);
}

CellState TacticalViewBase::GetCellState(Point point) const {
    if (!InMap(point.X, point.Y) || !gridData->Cells) return CellState::Unused;
    const CellGrid& cells = *gridData->Cells;
    // `InMap` has refused negative coordinates, which these casts would turn into huge indices.
    const auto row = static_cast<std::size_t>(point.Y);
    const auto column = static_cast<std::size_t>(point.X);
    // The grid's stated size and its rows are checked separately, so a missing or short row reads
    // as `Unused`. The row has to be tested first because the second test reads it.
    if (row >= cells.size() || column >= cells[row].size()) return CellState::Unused;
    return cells[row][column];
}

CellState TacticalViewBase::GetCellState(engine::Vec3 ortho) const {
    // The bounds are tested before the conversion to a cell, and the call below tests the
    // resulting cell once more.
    if (!InMap(ortho)) return CellState::Unused;
    return GetCellState(Vector3Extend::ToPoint(ortho));
}

std::optional<std::vector<Point>> TacticalViewBase::GetPath(engine::Vec3 start, engine::Vec3 end) const {
    const auto graph = gridData ? gridData->GetMoveGraph() : nullptr;
    if (!graph) return std::nullopt;
    return graph->GetMovementRoute(Vector3Extend::ToPoint(start), Vector3Extend::ToPoint(end));
}

std::vector<Point> TacticalViewBase::GetPath(Point start, Point end) const {
    const auto graph = gridData ? gridData->GetMoveGraph() : nullptr;
    if (!graph) return {};
    auto route = graph->GetMovementRoute(start, end);
    // No grid, no graph and no route all come out as an empty vector, which is what
    // `IsPathNotFound` relies on.
    return route ? std::move(*route) : std::vector<Point>{};
}

void TacticalViewBase::FillMoveRangeZone(const IDynamicObject& obj, TileRecords& tiles) const {
    const auto* model = obj.model();
    const auto graph = gridData ? gridData->GetMoveGraph() : nullptr;
    if (!model || !graph) return;
    const std::int32_t range = model->GetMoveRange();
    // For an enemy the inner radius comes from its movement component; without an entity or that
    // component it stays the model's range, as for the player's own figures.
    std::int32_t innerRadius = range;
    if (model->IsEnemy && model->data) {
        if (const auto movement = model->data->Movement()) innerRadius = movement->GetMoveRange(1);
    }
    const Point start = Vector3Extend::ToPoint(obj.orthoPosition());
    // A radius below 1 gives an empty zone, and then nothing is drawn at all, since each tile has
    // to be in `inner`.
    const Zone inner = innerRadius >= 1 ? graph->GetMovementRange(start, innerRadius) : Zone{};
    const Zone outer = range + 1 >= 1 ? graph->GetMovementRange(start, range + 1) : Zone{};
    const std::vector<Point> innerCells = inner.ToVector();
    const int s = mapGrid && mapGrid->Tiles.IsInverseWorld() ? -1 : 1;

    for (const Point p : outer) {
        // Tiles are drawn only where both zones meet. With a range of 4 the inner radius is 4 and
        // the outer 5; for an enemy the outer zone still follows the model's range, whatever the
        // inner radius is.
        if (!inner.Contains(p)) continue;
        auto borders = std::make_shared<CellBorders>(VisualTileType::Free);
        VisualTileType t = VisualTileType::Free;
        for (const Neighbour& n : NeighboursOf(p, s)) {
            const CellState c = GetCellState(n.cell);
            // This test comes before the edge test, so a skipped neighbour gets no edge even if it
            // is an obstacle or lies outside the zone.
            if (Map3D::IsSkip(start, n.cell, c, innerCells)) continue;
            // An obstacle gets an edge even when the zone contains its cell, so the outline also
            // runs around obstacles within the reach.
            if (Map3D::IsObstacle(c) || !inner.Contains(n.cell)) {
                Border& side = (*borders).*n.side;
                side.type = side.type | VisualTileType::EdgeOfMovement;
                t = VisualTileType::Free | VisualTileType::EdgeOfMovement;
            }
        }
        Merge(tiles, p, t, borders);
    }
}

void TacticalViewBase::FillAbilityZone(const Zone& zone, VisualTileType type, TileRecords& tiles) const {
    for (const Point p : zone) {
        // Only static obstacles are left out; a cell with a dynamic one is still marked.
        if (IsStaticObstacle(GetCellState(p))) continue;
        const VisualGridData record(Vector3Extend::From(p), type, std::make_shared<CellBorders>(type), {}, {});
        if (VisualGridData* old = tiles.Find(CellKey::Of(record))) {
            // A cell that is already drawn gains the flag but keeps its sides as they are, unlike
            // in `Merge`.
            old->type = old->type | type;
        } else {
            tiles.Put(record);
        }
    }
}

// Zones that are to give way to this outline have to be in `tiles` already, because only existing
// neighbours are changed. For the zone (4, 2), (5, 2) with `s` at 1, the cell (4, 2) gets three
// sides: its Bottom faces (5, 2), which is inside, and stays `Unused`.
void TacticalViewBase::FillEdgeOfAbility(const Zone& zone, VisualTileType typeZone, TileRecords& tiles) const {
    const int s = mapGrid && mapGrid->Tiles.IsInverseWorld() ? -1 : 1;
    for (const Point p : zone) {
        auto borders = std::make_shared<CellBorders>(VisualTileType::Unused);
        VisualTileType t = VisualTileType::Unused;
        for (const Neighbour& n : NeighboursOf(p, s)) {
            if (zone.Contains(n.cell)) continue;
            Border& side = (*borders).*n.side;
            side.type = side.type | typeZone;
            t = t | typeZone;
            // Built only to get the neighbour's key; it is never stored.
            const VisualGridData probe(Vector3Extend::From(n.cell), typeZone);
            if (VisualGridData* neighbour = tiles.Find(CellKey::Of(probe))) {
                // The records share their sides: give this one its own before changing it.
                auto own = std::make_shared<CellBorders>(*neighbour->borders);
                ((*own).*n.facing).type = VisualTileType::Unused;
                neighbour->borders = std::move(own);
            }
        }
        // A cell with all four neighbours inside is merged too, with `Unused` as its type and
        // sides.
        Merge(tiles, p, t, borders);
    }
}

Zone TacticalViewBase::GetShelterZone(const Ability& ability, const BattleEntity& entity) const {
    const IServiceProvider* services = WorldServices();
    const auto* helpers = services ? services->Find<TacticalHelpers>() : nullptr;
    // An empty zone may mean that the rules give no cells or that no world can be read; the caller
    // cannot tell which. The same holds for the next two methods.
    return helpers ? helpers->Playcards.GetAbilityShelterPoint(ability, entity) : Zone{};
}

Zone TacticalViewBase::GetShelterZone(const Ability& ability, Point position) const {
    const IServiceProvider* services = WorldServices();
    const auto* helpers = services ? services->Find<TacticalHelpers>() : nullptr;
    return helpers ? helpers->Playcards.GetAbilityShelterPoint(ability, position) : Zone{};
}

Zone TacticalViewBase::GetImpactZone(Point source, Point target, const Ability* ability) const {
    const IServiceProvider* services = WorldServices();
    const auto* helpers = services ? services->Find<TacticalHelpers>() : nullptr;
    if (!ability || !helpers) return {};
    return helpers->Playcards.GetAbilityImpactPoints(*ability, source, target);
}

std::vector<Point> TacticalViewBase::GetLineOfAttack(Point source, Point target, bool toEndZone) const {
    Point end = target;
    if (toEndZone) {
        // From (2, 3) to (5, 7) the difference is (3, 4), its unit direction (0.6, 0.8), and the
        // end moves on by about (60, 80). The line may therefore leave the map, where
        // `GetCellState` answers `Unused`.
        const engine::Vec3 direction = (Vector3Extend::From(target) - Vector3Extend::From(source)).Normalized();
        end = target + Vector3Extend::ToPoint(direction * 100.0f);
    }
    std::vector<Point> line = MoveGraph::GetLine(source, end);
    // Removed by value, so it does not matter where in the line the source stands.
    std::erase(line, source);
    return line;
}

bool TacticalViewBase::HaveObstacleInLine(Point start, Point target, bool checkIsClose) const {
    const std::vector<Point> line = GetLineOfAttack(start, target, false);
    // Without the source, a line of one cell means that the target is adjacent and nothing can
    // stand between.
    if (line.size() < 2) return false;
    // The front is the cell next to the shooter, and the last but one is the cell next to the
    // target. When two cells remain these are the same cell, so low cover there counts as the
    // shooter's own with `checkIsClose` and as the target's without it.
    const bool ownCover = checkIsClose && GetCellState(line.front()) == CellState::SmallStaticObstacle;
    return !ownCover && GetCellState(line[line.size() - 2]) == CellState::SmallStaticObstacle;
}

// Walks the cells in integer steps and appends to `visiblePoints`, which is not cleared first.
// When the sight is blocked the cells seen up to there stay in the list.
bool TacticalViewBase::TracePointVisibility(Point point1, Point point2, std::vector<Point>& visiblePoints) const {
    const std::int32_t dx = std::abs(point2.X - point1.X);
    const std::int32_t dy = std::abs(point2.Y - point1.Y);
    const std::int32_t sx = point1.X < point2.X ? 1 : -1;
    const std::int32_t sy = point1.Y < point2.Y ? 1 : -1;
    std::int32_t err = dx - dy;
    const auto step = [&](Point& cell) {
        // Both tests use the value from before the step, so one step can move in X and Y together.
        // From (0, 0) to (3, 1) `err` starts at 2 and the walk visits (1, 0), (2, 1) and (3, 1).
        const std::int32_t e = 2 * err;
        if (e >= -dy) {
            err -= dy;
            cell.X += sx;
        }
        if (e <= dx) {
            err += dx;
            cell.Y += sy;
        }
    };

    // The first step decides whether the viewer leans out from low cover; it must not move the walk.
    const std::int32_t startErr = err;
    Point first = point1;
    step(first);
    err = startErr;
    bool leaning = GetCellState(first) == CellState::SmallStaticObstacle;

    Point cell = point1;
    while (true) {
        const CellState state = GetCellState(cell);
        const bool isStart = cell == point1;
        // Leaning ends at the first cell that does not block. With the viewer, low cover, an open
        // cell and a wall in a row, the viewer's cell and the cover are not listed, the open cell
        // is, and the wall ends the walk with false.
        if (!BlocksSight(state) && !isStart) leaning = false;
        if (isStart) {
            if (!leaning) visiblePoints.push_back(cell);
        } else if (!leaning) {
            // The target cell is listed even if it blocks sight itself, so an obstacle can be seen
            // but not seen past.
            if (BlocksSight(state) && cell != point2) return false;
            visiblePoints.push_back(cell);
        }
        // Reaching the target while still leaning answers true as well, though the target is then
        // not listed.
        if (cell == point2) return true;
        step(cell);
    }
}

std::vector<IDynamicObject*> TacticalViewBase::GetPotentialTargetInAttackLine(const IDynamicObject& source,
                                                                              Point target) const {
    const AbilityManager* manager = source.abilities();
    const scorvex::GameData* gameData = GameData();
    const auto graph = gridData ? gridData->GetMoveGraph() : nullptr;
    const auto from = WorldCell(source);
    // `from` is set only if the source has a model with an entity, which is why both are read
    // without a check further down.
    if (!manager || !manager->Current() || !manager->CurrentTemplate() || !gameData || !graph || !from) return {};
    const Ability& ability = *manager->Current();
    const AbilityTemplate& abilityTemplate = *manager->CurrentTemplate();

    const Point d{target.X - from->X, target.Y - from->Y};
    const bool atSelf = d.X == 0 && d.Y == 0;
    // With X as the first argument the angle is 0 along growing Y and a quarter turn along growing
    // X: an offset of (0, 3) gives 0 and (3, 0) gives pi / 2.
    const float angle = atSelf ? 0 : std::atan2(static_cast<float>(d.X), static_cast<float>(d.Y));
    const ZoneGenerator* shape = ability.GetUseZone(*gameData);
    // Without a shape the zone is empty; the line is then trimmed to nothing and no target is
    // found.
    const Zone useZone = shape && *shape ? (*shape)(*from, angle) : Zone{};

    // Far enough to reach at least ten cells.
    std::vector<Point> line{*from};
    if (!atSelf) {
        const float length = std::sqrt(static_cast<float>(d.X * d.X + d.Y * d.Y));
        // An offset of (3, 4) has length 5, so `k` is 2 and the line runs to (6, 8), ten cells
        // away; from length 10 on `k` is 1. A target on the source's own cell would divide by zero
        // and never gets here.
        const auto k = static_cast<std::int32_t>(std::ceil(10 / length));
        line = MoveGraph::GetLine(*from, {from->X + d.X * k, from->Y + d.Y * k});
    }
    // The shooter's own low cover does not stop the shot; the line ends where the ability's reach does.
    while (!line.empty() && graph->GetState(line.front()) == CellState::SmallStaticObstacle) line.erase(line.begin());
    while (!line.empty() && !useZone.Contains(line.back())) line.pop_back();

    const AbilityContext context(manager->Current(), abilityTemplate, *source.model()->data);
    struct Candidate {
        IDynamicObject* entity;
        Point cell;
    };
    std::vector<Candidate> candidates;
    for (const auto& entry : allEntities) {
        IDynamicObject* entity = entry.object.Get();
        if (!entity || entity == &source || !entity->model() || !entity->model()->data) continue;
        const auto cell = WorldCell(*entity);
        // The line is trimmed only at its ends, so a cell in its middle may still lie outside the
        // use zone; both have to hold.
        if (!cell || std::ranges::find(line, *cell) == line.end() || !useZone.Contains(*cell)) continue;
        if (entity->model()->teamId == source.model()->teamId) continue;
        if (!abilityTemplate.CheckTarget(context, *entity->model()->data)) continue;
        candidates.push_back({entity, *cell});
    }
    // Squares keep the order of the distances and stay in whole numbers: an offset of (3, 4) gives
    // 25 and comes before (5, 1) with 26.
    const auto squared = [&](const Candidate& c) {
        const std::int64_t x = c.cell.X - from->X;
        const std::int64_t y = c.cell.Y - from->Y;
        return x * x + y * y;
    };
    // Stable, so equally near entities keep their arrival order and the cut to three gives the
    // same result each time.
    std::ranges::stable_sort(candidates, {}, squared);

    std::vector<IDynamicObject*> found;
    // A source that is not a character is treated as a sniper rifle and hits every candidate. A
    // character without a weapon gets `None`, which the switch handles by its default.
    const auto* character = dynamic_cast<const ICharacter*>(&source);
    const IWeapon* weapon = character ? character->Weapon() : nullptr;
    // Without a weapon object a character hits as a weapon of no kind does.
    const WeaponType type =
        !character ? WeaponType::SniperRifle
                   : (weapon ? gameData->GetWeaponTemplate(weapon->WeponTemplateId()).Type : WeaponType::None);
    for (const Candidate& c : candidates) {
        switch (type) {
            case WeaponType::MachineGun:
            case WeaponType::Shotgun:
                // The candidates are sorted by now, so these are the three nearest; with three in
                // front of it, the one on the target cell is not hit.
                if (found.size() < 3) found.push_back(c.entity);
                break;
            case WeaponType::SniperRifle: found.push_back(c.entity); break;
            default:
                if (c.cell == target) found.push_back(c.entity);
        }
    }
    return found;
}

ActionStatus TacticalViewBase::RotateToAttacker(ICharacter& target, const ICharacter& source) const {
    const TileMath plain;
    // Before the map scene exists the angle is taken with default tile settings, so the turn does
    // not depend on it.
    const TileMath& tiles = mapGrid ? mapGrid->Tiles : plain;
    const float side = tiles.GetSideAngle(target.orthoPosition(), source.orthoPosition(), TileMath::Forward);
    // The side angle is measured from the target to the source. An angle of 100 becomes 90, and
    // 120 becomes 135.
    target.RotateImmediately(TileMath::SnapNumber(side, 45));
    return ActionStatus::Next;
}

std::int32_t TacticalViewBase::GetActionPoints(TeamId id) const {
    const IServiceProvider* services = WorldServices();
    const auto* helpers = services && GameWorld() ? services->Find<TacticalHelpers>() : nullptr;
    if (!helpers) return 0;
    for (Entity& team : helpers->Teams.List()) {
        const auto component = team.GetComponent<TeamComponent>();
        // The first team with this id decides, and if it has no activity the answer is 0, the same
        // as for an unknown team.
        if (!component || component->Id != id) continue;
        const auto activity = team.GetComponent<ActivityComponent>();
        return activity ? activity->ActionPoints : 0;
    }
    return 0;
}

MoveCommand TacticalViewBase::CreateMoveCommand(std::int32_t id, Point position) { return MoveCommand(id, position); }

bool TacticalViewBase::CheckCommand(const TacticalCommand& command) const {
    // The service has the last word when there is one. The check below serves a view that gets its
    // world from an override of `WorldServices`; with neither, no command may run.
    if (tacticalGame_) return tacticalGame_->Check(command);
    const IServiceProvider* services = WorldServices();
    return services && command.GetCondition().CheckFast(*services);
}

Zone TacticalViewBase::GetCurrentAbilityZone(const IDynamicObject* obj, Point start) const {
    const AbilityManager* manager = obj ? obj->abilities() : nullptr;
    const IServiceProvider* services = WorldServices();
    const auto* helpers = services ? services->Find<TacticalHelpers>() : nullptr;
    if (!manager || !manager->Current() || !helpers) return {};
    // The zone is taken from `start` and not from the figure's own cell, so a caller can ask about
    // a cell that the entity has not moved to.
    return helpers->Playcards.GetAbilityPointsFromZone(*manager->Current(), start);
}

bool TacticalViewBase::CanUseCurrentAbility(const IDynamicObject* source, const IDynamicObject* target,
                                            engine::Vec3 targetOrtho) const {
    const AbilityManager* manager = source ? source->abilities() : nullptr;
    if (!manager || !manager->Current() || !manager->CurrentTemplate() || !source->model() || !WorldServices()) {
        return false;
    }
    const std::int32_t id = source->model()->Id;
    const std::string& ability = manager->Current()->TemplateId;
    // The ability's type decides which argument counts: a self ability ignores both the target and
    // the place, a targeted one ignores `targetOrtho`, and a ground one ignores `target`, which
    // may then be null.
    switch (manager->CurrentTemplate()->Type) {
        case AbilityType::Self: return CheckCommand(UseSelfAbilityCommand(id, ability));
        case AbilityType::Targeted:
            return target && target->model() &&
                   CheckCommand(UseTargetedAbilityCommand(id, ability, target->model()->Id));
        case AbilityType::Ground:
            return CheckCommand(UseGroundAbilityCommand(id, ability, Vector3Extend::ToPoint(targetOrtho)));
        // An ability of any other type is refused without a check.
        default: return false;
    }
}

}  // namespace scorvex
