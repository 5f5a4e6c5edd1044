/*
 * Works out what the battle grid shows for the current fighter and the pointer: zones, path, mouse
 * tile, ghost, marks on the figures and the scenery that fades in front of them.
 * `UpdateActionState` and `UpdateStateEachCell` read the pointer and put the cost of a previewed
 * move into `pointsLeft`; this must happen before `IndicationFor`, which judges by it whether the
 * armed ability can still be paid for. Zones are gathered as tile records through the view and
 * handed to the map together. The last impact zone and the faded scenery are remembered, so that a
 * later call can take back what an earlier one showed. Cover is worked out apart from the pointer,
 * from a stored picture of camera, figures and shapes.
 */
#include "client/battle/grid/grid_indication.h"

#include <algorithm>

#include "client/battle/entities/contracts.h"
#include "client/battle/entities/hud_layout.h"
#include "client/battle/grid/tile_3d.h"
#include "client/battle/presentations/ability_manager.h"
#include "client/battle/scene/map_3d.h"
#include "client/battle/scene/path_segment.h"
#include "client/battle/scene/static_object.h"
#include "client/battle/view/tactical_view.h"
#include "client/core/battle_assets.h"
#include "client/net/bus/battle_view_events.h"
#include "client/net/bus/message_broker.h"
#include "client/ui/resources/effect_display.h"
#include "client/ui/scene/geometry.h"
#include "engine/assets/assets.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "engine/world/camera.h"
#include "engine/world/physics.h"
#include "engine/world/shapes.h"
#include "engine/world/world.h"
#include "shared/commands/tactical/turn_commands.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/game_data.h"
#include "shared/world/tactical/battle_contexts.h"
#include "shared/world/tactical/battle_entity.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex {

using engine::Vec3;
using enum VisualTileType;

namespace {

// A flag made of several bits counts only when all of them are in the set.
bool Has(VisualTileType set, VisualTileType flag) { return (set & flag) == flag; }

IdentityType ProviderType(const Ability& ability) {
    return ability.ProvidedBy ? ability.ProvidedBy->Type : IdentityType::None;
}

bool IsStaticObstacle(CellState state) {
    return state == CellState::LargeStaticObstacle || state == CellState::SmallStaticObstacle;
}

// The callers here send 0 over a cell that a figure holds, the price of a walk that is possible,
// and -1 when there is no such walk.
void PublishCost(std::int32_t points) {
    MessageBroker::Ui.Publish(UiBattlePointsWillBeSpentByCountEvent{.pointsWillBeSpent = points});
}

/// The ability that the figure has armed, and its template; both absent without one.
struct Armed {
    Shared<Ability> ability;
    const AbilityTemplate* abilityTemplate = nullptr;
    explicit operator bool() const { return ability && abilityTemplate; }
};

// An ability whose template is not found still makes the result test false, so callers can use
// both fields after one test.
Armed ArmedOf(const IDynamicObject* figure) {
    const AbilityManager* manager = figure ? figure->abilities() : nullptr;
    if (!manager || !manager->Current()) return {};
    return {manager->Current(), manager->CurrentTemplate()};
}

}  // namespace

// Draws the zones of `obj`, or from `customPosition` if given, and returns the records. An enemy,
// a stunned figure or none at all gets no zones of its own, but the blast zones and the circles
// are still brought up to date. `showMovement` wins when both flags are set.
TileRecords GridIndication::UpdateGrid(const IDynamicObject* obj, bool showMovement, bool showAbility,
                                       std::optional<Vec3> customPosition, const Shared<Ability>& current) {
    const IServiceProvider* services = view_->WorldServices();
    // Returns before the map is touched, so without services the earlier drawing stays.
    if (!services) return {};
    TileRecords data;
    const DynamicObjectModel* model = obj ? obj->model() : nullptr;
    if (model && !model->IsEnemy && !(model->data && model->data->IsStunned())) {
        const Point startPosition = Vector3Extend::ToPoint(customPosition.value_or(obj->orthoPosition()));
        const GameData* gameData = view_->GameData();
        const auto abilities = model->data ? model->data->Abilities() : nullptr;
        const auto usable = [&](const Shared<Ability>& ability) {
            // Absent charges mean no limit: they become -1 and pass, whereas 0 means used up. The
            // points test takes the cost of a previewed move from `pointsLeft` into account.
            return ability->IsNotOnCooldown() && ability->Charges.value_or(-1) != 0 &&
                   model->HavePointsForApplyAbility(ability, pointsLeft) &&
                   TacticalGameInstanceExtend::CheckAbilityUsage(*services, model->Id, ability->TemplateId);
        };
        if (showMovement) {
            if (model->CanMove() && Has(ActiveVisualTileTypes, EdgeOfMovement)) view_->FillMoveRangeZone(*obj, data);
            if (abilities && gameData) {
                Shared<Ability> own;
                // Takes the first ability of the fighter's own that is not passive; later ones are
                // not drawn here.
                for (const Shared<Ability>& ability : *abilities) {
                    if (ProviderType(*ability) != IdentityType::Playcard) continue;
                    if (!gameData->GetAbilityTemplate(ability->TemplateId).IsPassive()) {
                        own = ability;
                        break;
                    }
                }
                if (own && Has(ActiveVisualTileTypes, InAbilityZone) && usable(own)) {
                    Merge(own, startPosition, InAbilityZone, data);
                }

                // `data` needs no test of its own: `abilities` is non-null only when it was read
                // from there.
                const char* attackId = model->data->RangedWeapon() ? "RangedAttack" : "MeleeAttack";
                Shared<Ability> attack;
                // Game data without the basic attack fails here, naming it.
                gameData->GetAbilityTemplate(attackId);
                for (const Shared<Ability>& ability : *abilities) {
                    if (ability->TemplateId == attackId) {
                        attack = ability;
                        break;
                    }
                }
                // A weapon without a magazine does not run out, so only a magazine with 0 shots
                // hides the attack's edge.
                const auto magazine = model->data->WeaponMagazine();
                if (attack && Has(ActiveVisualTileTypes, EdgeOfAttack) && usable(attack) &&
                    (!magazine || magazine->ShotsLeft != 0)) {
                    Merge(attack, startPosition, EdgeOfAttack, data);
                }
            }
            if (current && Has(ActiveVisualTileTypes, InUtilityItemZone) &&
                ProviderType(*current) == IdentityType::UtilityItem) {
                Merge(current, startPosition, InUtilityItemZone, data);
            }
        } else if (showAbility && current && Has(ActiveVisualTileTypes, InAbilityZone)) {
            // The zone of the armed ability replaces the impact zone of an earlier one, whose
            // frames and warnings must go first.
            HideLastImpactZone();
            // The provider picks the kind of tile: items and weapons have their own, and the rest,
            // including an ability without a provider, share the general one.
            const IdentityType provider = ProviderType(*current);
            const VisualTileType kind = provider == IdentityType::UtilityItem ? InUtilityItemZone
                                        : provider == IdentityType::Weapon    ? EdgeOfAttack
                                                                              : InAbilityZone;
            Merge(current, startPosition, kind, data);
        }
    }
    // Added whatever figure was given, since blasts do not depend on who is selected. It must come
    // before the records go to the map.
    UpdateExplosionStuffZone(data);
    if (Map3D* map = view_->mapGrid.Get()) map->UpdateGrid(data, true);
    UpdateTileUnderCharacters();
    return data;
}

// Clears the map and then draws again what holds without a selected ability: the blast zones and
// the circles under the figures.
void GridIndication::ResetGrid() {
    Map3D* map = view_->mapGrid.Get();
    if (map) map->ResetGrid(false);
    TileRecords data;
    UpdateExplosionStuffZone(data);
    if (map) map->UpdateGrid(data, true);
    UpdateTileUnderCharacters();
}

void GridIndication::UpdateTileUnderCharacters() {
    Map3D* map = view_->mapGrid.Get();
    if (!map) return;
    const IDynamicObject* playcard = currPlaycard.Get();
    const IDynamicObject* selected = selectedEntity.Get();
    for (const auto& entry : view_->allEntities) {
        const IDynamicObject* figure = entry.object.Get();
        const DynamicObjectModel* model = figure ? figure->model() : nullptr;
        if (!model || figure->IsDead()) continue;
        // A circle is for a figure that stands still, is seen and is active.
        bool circle = !figure->IsMoving() && figure->Visible() && !figure->IsInactive();
        // The player's current fighter also loses its circle once it has no actions left; other
        // figures are not tested for that.
        if (figure == playcard && !model->IsEnemy) circle = circle && model->HaveActions();
        const bool tile = figure == playcard || figure == selected;
        map->UpdateCircleUnderCharacter(
            entry.id, figure->orthoPosition(),
            model->IsEnemy ? GridPalette::COLOR_CHAR_ENEMY_TILE : GridPalette::COLOR_CHAR_ALLY_TILE, circle, tile, tile,
            false);
    }
}

Zone GridIndication::GetAbilityZone(const Ability& ability, Point startPosition) const {
    const IServiceProvider* services = view_->WorldServices();
    const auto* helpers = services ? services->Find<TacticalHelpers>() : nullptr;
    if (!helpers) return {};
    Zone points = helpers->Playcards.GetAbilityPointsFromZone(ability, startPosition);
    const AbilityTemplate* found = view_->GetAbilityTemplate(ability.TemplateId);
    // An ability on oneself often reaches no further than its own cell, which would tell the
    // player nothing. Its impact zone around that cell is shown instead; a zone of two or more
    // cells is kept.
    if (found && found->Type == AbilityType::Self && points.size() <= 1) {
        return view_->GetImpactZone(startPosition, startPosition, &ability);
    }
    return points;
}

void GridIndication::Merge(const Shared<Ability>& ability, Point startPosition, VisualTileType kind,
                           TileRecords& data) const {
    view_->FillEdgeOfAbility(GetAbilityZone(*ability, startPosition), kind, data);
}

void GridIndication::UpdateExplosionStuffZone(TileRecords& data) const {
    for (const auto& entry : view_->allEntities) {
        const IDynamicObject* stuff = entry.object.Get();
        const DynamicObjectModel* model = stuff ? stuff->model() : nullptr;
        // Stuff that is destroyed or not seen by the player is passed over, so its zone does not
        // give it away.
        if (!model || !model->data || !model->data->IsStuff() || stuff->IsDead() || !stuff->Visible()) continue;
        const auto abilities = model->data->Abilities();
        if (!abilities || abilities->empty()) continue;
        // The first ability, not the current one: a blast that goes off when the stuff is destroyed is a passive
        // ability of its own, which never becomes current; a trap's snap has no impact zone and draws nothing.
        const Shared<Ability>& blast = *abilities->begin();
        if (!blast->ImpactZoneId) continue;
        const Point at = Vector3Extend::ToPoint(stuff->orthoPosition());
        // The stuff is both the source and the aim of its blast, so the same cell is given twice.
        view_->FillAbilityZone(view_->GetImpactZone(at, at, blast.get()), EdgeOfStuff, data);
        // The player's own charge is marked only where the playcard could set it off.
        if (HUDLayout* hud = stuff->HUD()) {
            hud->ExplosionIconVisible(model->IsEnemy ||
                                      view_->CanUseCurrentAbility(currPlaycard.Get(), stuff, stuff->orthoPosition()));
        }
    }
}

// Moves the point back along the view until it lies in the plane through the eye. With the eye at
// the origin and forward (0, 0, 1), the point (2, 1, 5) becomes (2, 1, 0). `forward` must have
// length one for this to hold.
Vec3 GridIndication::ProjectToCameraPlane(const engine::Camera& camera, Vec3 point) {
    const Vec3 forward = camera.GetNode().Forward();
    const Vec3 eye = camera.GetNode().Position();
    return point - forward * engine::Dot(point - eye, forward);
}

// Gathers what the cover marks depend on besides the figures and shapes themselves. A change in
// one of these fields makes `CoverHolds` fail before the walk is begun.
GridIndication::CoverBasis GridIndication::CoverBasisNow(const engine::Camera& camera, const Map3D& map) const {
    return {.map = &map,
            .structure = engine::Scene::Current().StructureVersion(),
            .layer = engine::Layers::NameToLayer("World"),
            .side = 0.3f * map.Tiles.tileSize(),
            .eyeNode = &camera.GetNode(),
            .eye = camera.GetNode().WorldSerial()};
}

// Hands over first the figures and then the shapes, and stops as soon as a visitor returns false;
// the result tells whether the walk reached its end. Recording and comparing both go through here,
// so they meet the same things in the same order, which the comparison by index in `CoverHolds`
// relies on. A filter changed here changes both.
template <class Figure, class Shape>
bool GridIndication::WalkCover(int layer, Figure&& figure, Shape&& shape) const {
    for (const auto& entry : view_->allEntities) {
        const IDynamicObject* found = entry.object.Get();
        // A figure hidden from the player uncovers nothing, lest the faded scenery give away where it stands.
        if (!found || !found->GetNode().IsActive() || !found->Visible() || found->IsExplosiveStuff()) continue;
        if (!figure(found, found->GetNode().Position())) return false;
    }
    // Only what a ray can hit: a shape that is switched on, not a trigger, on the layer.
    for (const engine::Collider* collider : engine::WorldSystem::Current().Colliders()) {
        if (!collider->IsRunning() || collider->IsTrigger || collider->GetNode().Layer() != layer) continue;
        CoverShape found{.collider = collider, .placed = collider->GetNode().WorldSerial()};
        // A box is described by its own centre and size, and the node's serial in `placed` stands
        // for where it is, so its world bounds need not be worked out at each comparison.
        if (const auto* box = dynamic_cast<const engine::BoxCollider*>(collider)) {
            found.center = box->Center;
            found.size = box->Size;
        } else {
            // For other shapes the two fields hold the lowest and highest corner instead. They
            // serve the comparison only; `CastCoverRays` does not read them.
            const engine::Bounds bounds = collider->WorldBounds();
            found.center = bounds.Min;
            found.size = bounds.Max;
        }
        if (!shape(found)) return false;
    }
    return true;
}

// Each piece is compared as it is found, and the walk stops at the first that differs: at rest it finds none, and
// writes nothing.
bool GridIndication::CoverHolds(const CoverBasis& basis) const {
    if (basis != coverFrom_.basis) return false;
    // Without the layer no rays are cast and both lists were left empty, so an equal basis is
    // enough.
    if (basis.layer < 0) return true;
    std::size_t figures = 0;
    std::size_t shapes = 0;
    const bool same = WalkCover(
        basis.layer,
        [&](const IDynamicObject* figure, Vec3 at) {
            // The size is tested before the index moves on, so a figure beyond the recorded ones
            // ends the walk instead of reading past the list.
            return figures < coverFrom_.figures.size() && coverFrom_.figures[figures++] == std::pair{figure, at};
        },
        [&](const CoverShape& shape) {
            return shapes < coverFrom_.shapes.size() && coverFrom_.shapes[shapes++] == shape;
        });
    // The counts catch what has gone. With three figures recorded and the first two still there,
    // each comparison succeeds, but 2 is not 3.
    return same && figures == coverFrom_.figures.size() && shapes == coverFrom_.shapes.size();
}

// Fades the scenery that covers a figure and brings back the scenery that no longer does. The
// camera must be the one the player sees through, as the rays follow its direction.
void GridIndication::UpdateStaticObjects(const engine::Camera& camera) {
    Map3D* map = view_->mapGrid.Get();
    if (!map) return;
    // At rest what the marks would be worked out from is what they were, and they hold.
    const CoverBasis basis = CoverBasisNow(camera, *map);
    if (CoverHolds(basis)) return;
    // Made again in the same storage, which a walking figure needs every frame.
    coverFrom_.basis = basis;
    coverFrom_.figures.clear();
    coverFrom_.shapes.clear();
    if (basis.layer >= 0) {
        // Both visitors return true, so the walk runs to its end and the stored picture is
        // complete; `CastCoverRays` then works from that picture.
        WalkCover(
            basis.layer,
            [&](const IDynamicObject* figure, Vec3 at) {
                coverFrom_.figures.emplace_back(figure, at);
                return true;
            },
            [&](const CoverShape& shape) {
                coverFrom_.shapes.push_back(shape);
                return true;
            });
    }
    // Leaves `covering_` empty for the rays to fill, while the old list stays at hand for the
    // comparison afterwards.
    std::vector<engine::Handle<ChangeOpacity>> uncovered = std::exchange(covering_, {});
    if (coverFrom_.basis.layer >= 0) CastCoverRays(camera);
    for (const auto& fading : uncovered) {
        // Only scenery that is no longer covering is switched back, so a piece that covers a
        // figure before and after is not switched off and on. Without the layer no rays were cast,
        // and everything that had faded comes back.
        if (fading && std::ranges::find(covering_, fading) == covering_.end()) fading->SetOverlapByCharacter(false);
    }
}

void GridIndication::CastCoverRays(const engine::Camera& camera) {
    for (const auto& [figure, at] : coverFrom_.figures) {
        const float side = coverFrom_.basis.side;
        // Two points per figure, one on either side along the ground's diagonal. With tiles of
        // size 1 the side is 0.3, so a figure at (4, 0, 6) is tested at (4.3, 0, 5.7) and (3.7, 0,
        // 6.3).
        for (const Vec3 point : {at + Vec3{side, 0, -side}, at - Vec3{side, 0, -side}}) {
            // Starting in the camera's plane makes each ray run along the view direction, so the
            // rays of all figures are parallel.
            const Vec3 origin = ProjectToCameraPlane(camera, point);
            const Vec3 towards = point - origin;
            // A point in the plane itself gives no direction to normalize.
            if (towards.Length() < 1e-6f) continue;
            for (const engine::RaycastHit& hit :
                 engine::physics::RaycastAll({origin, towards.Normalized()}, 2000, 1u << coverFrom_.basis.layer, 2)) {
                engine::Node* node = hit.HitNode();
                // A shape without `ChangeOpacity` cannot fade and is passed over, though it still
                // takes up one of the two hits a ray may return.
                if (auto* fading = node ? node->GetComponent<ChangeOpacity>() : nullptr) {
                    fading->SetOverlapByCharacter(true);
                    // The same piece may be listed more than once when several rays meet it; the
                    // search in `UpdateStaticObjects` is not disturbed by that.
                    covering_.emplace_back(*fading);
                }
            }
        }
    }
}

// Shows the walk of `card` to `target` and returns its cost in points, or -1 when the walk is not
// possible; path and tile are then hidden.
std::int32_t GridIndication::PreviewMove(const IDynamicObject& card, Vec3 target) {
    // Reset first, so a refused preview does not leave the cost of an earlier one behind.
    pointsLeft = 0;
    const DynamicObjectModel* model = card.model();
    const IServiceProvider* services = view_->WorldServices();
    const auto path = view_->GetPath(card.orthoPosition(), target);
    MoveCommand command;
    // The 0 is only a filler for a missing model; the test below refuses that case before the
    // command is checked.
    command.StuffOrPlaycardId = model ? model->Id : 0;
    command.Position = Vector3Extend::ToPoint(target);
    if (!model || !services || !path || !command.GetCondition().CheckFast(*services)) {
        HideMouseTile();
        return -1;
    }
    // The path includes the cell the walk starts from, so 4 cells are 3 steps. A path of that cell
    // alone gives 0 steps and leaves the tile hidden.
    const auto steps = static_cast<std::int32_t>(path->size()) - 1;
    pointsLeft = model->HowManyPointsIsSpentOnTravel(steps);
    ShowPath(*path);
    ShowMouseTile(steps > 0, target);
    return pointsLeft;
}

// Draws the current fighter at the mouse tile's position, so a preview must have placed that tile
// before. Figures that are not characters, or whose movement is locked, get no ghost.
void GridIndication::DrawGhost(bool isMovement, bool previewed) {
    if (!isMovement || !previewed || !_selectedTile) return;
    const auto* card = dynamic_cast<const ICharacter*>(currPlaycard.Get());
    if (!card || card->IsLockMovement()) return;
    // The ghost faces as the body does, which may be turned differently from the fighter's node.
    const engine::Renderer* body = card->Renderer();
    const engine::Quat rotation = body ? body->GetNode().Rotation() : card->GetNode().Rotation();
    // Loaded at the first ghost and kept. If loading fails, the next call tries again, and the
    // ghost is drawn without this look meanwhile.
    if (!ghostMaterial) ghostMaterial = engine::Assets::Current().Load<engine::WorldMaterial>("Battle/Shared/Ghost");
    DrawGhost(card->GhostMesh(), _selectedTile->GetNode().Position(), rotation, engine::Vec3::One(),
              ghostMaterial ? &*ghostMaterial : nullptr);
}

void GridIndication::DrawGhost(const FigureSnapshot* mesh, Vec3 position, engine::Quat rotation, Vec3 scale,
                               const engine::WorldMaterial* look) {
    if (!mesh) return;
    // A piece's placement is relative to the figure: it is applied first, and then the whole
    // figure is moved to the cell. Swapping the factors would tear the pieces apart. A piece whose
    // renderer has gone since is left out.
    const engine::Mat4 placement = engine::Mat4::Compose(position, rotation, scale);
    for (const FigureSnapshot::Piece& piece : mesh->pieces)
        if (const engine::Renderer* renderer = piece.renderer.Get())
            renderer->DrawOnce(placement * piece.placement, look);
}

// Makes the line and the tile when they are first needed and again if they have been destroyed.
// True promises the line alone: the tile's template may fail to load, so its users test
// `_selectedTile` as well.
bool GridIndication::MakePointerPieces() {
    Map3D* map = view_->mapGrid.Get();
    if (!map || !map->gridHolder()) return false;
    if (!_lineOfPath) {
        engine::Node& node = engine::Node::Create("PathLine", map->gridHolder());
        auto& line = node.AddComponent<engine::LineRenderer>();
        // The points are in the grid holder's own space, which lets `ShowPath` pass map units
        // without converting them to the scene.
        line.UseWorldSpace = false;
        line.StartWidth = line.EndWidth = 0.08f;
        line.StartColor = line.EndColor = Map3D::COLOR_EDGEOFMOVENEMT;
        line.RenderQueue = MouseTile::RenderQueue;
        _lineOfPath = engine::Handle<engine::LineRenderer>(&line);
    }
    if (!_selectedTile) {
        if (const auto made = engine::Assets::Current().LoadTemplate("Battle/Shared/MouseTile")) {
            engine::Node& copy = engine::Instantiate(*made, map->gridHolder());
            // Switched off while the component is added, so that the tile has its size and colour
            // before it becomes active.
            copy.SetActive(false);
            MouseTile& tile = copy.AddComponent<MouseTile>();
            tile.size = map->Tiles.tileSize();
            tile.SetColor(GridPalette::COLOR_SELECTED_TILE);
            copy.SetActive(true);
            _selectedTile = engine::Handle<MouseTile>(&tile);
        }
    }
    return true;
}

void GridIndication::ShowPath(const std::vector<Point>& path) {
    if (!MakePointerPieces()) return;
    const Map3D& map = *view_->mapGrid;
    std::vector<Vec3> cells;
    cells.reserve(path.size());
    // Lifted by 0.02 so that the line does not lie in the same plane as the ground.
    for (const Point p : path) cells.push_back(map.Tiles.OrthoToUnit(Vector3Extend::From(p)) + Vec3{0, 0.02f, 0});
    auto& points = _lineOfPath->Points;
    points.clear();
    // A curve needs two cells. An empty path clears the line, and a single cell leaves one point,
    // which draws no stretch.
    if (cells.size() < 2) {
        points = cells;
        return;
    }
    // Five points of the curve for each control point; it passes through every cell's middle.
    const std::vector<Vec3> control = PathSegment::PathControlPointGenerator(cells);
    // Six control points give n = 30 and, with both ends counted, 31 points at the fractions 0,
    // 1/30 and so on up to 1. Control points must not be empty, or the fraction would divide by
    // zero.
    const int n = 5 * static_cast<int>(control.size());
    points.reserve(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        points.push_back(PathSegment::Interp(control, static_cast<float>(i) / static_cast<float>(n)));
    }
}

void GridIndication::HidePath() {
    if (_lineOfPath) _lineOfPath->Points.clear();
}

void GridIndication::ShowMouseTile(bool isVisible, Vec3 ortho) {
    Map3D* map = view_->mapGrid.Get();
    // A locked grid keeps the tile as it is. `_selectedTile` is tested after the pieces are made,
    // because that call may have created it.
    if (!map || map->IsLockGrid || !MakePointerPieces() || !_selectedTile) return;
    _selectedTile->IsVisible(isVisible && map->InMap(ortho));
    // Moved even while hidden, so that its position is right for `DrawGhost` and for when it is
    // shown again.
    _selectedTile->SetLocalPosition(map->Tiles.OrthoToUnit(ortho));
}

// The lock protects the tile alone; the path line is cleared in either case.
void GridIndication::HideMouseTile() {
    Map3D* map = view_->mapGrid.Get();
    if (_selectedTile && !(map && map->IsLockGrid)) _selectedTile->IsVisible(false);
    HidePath();
}

void GridIndication::ShowImpactZone(Zone points) {
    std::vector<VisualGridData> records;
    records.reserve(points.size());
    for (const Point p : points) records.emplace_back(Vector3Extend::From(p), LethalArea);
    // Remembered so that `HideLastImpactZone` can find the figures in these cells. The records had
    // to be made first, as the move empties `points`.
    _lastImpactZone = std::move(points);
    if (Map3D* map = view_->mapGrid.Get()) map->ShowImpactZone(records);
}

// Takes frames and warnings off the figures that stand in the remembered cells, then forgets the
// zone. Calling it without a remembered zone still empties the map's drawing.
void GridIndication::HideLastImpactZone() {
    if (_lastImpactZone) {
        for (const Point p : *_lastImpactZone) {
            const Vec3 at = Vector3Extend::From(p);
            for (const auto& entry : view_->allEntities) {
                IDynamicObject* figure = entry.object.Get();
                if (!figure || figure->orthoPosition() != at) continue;
                figure->HideFrame();
                if (HUDLayout* hud = figure->HUD()) hud->WarningIconVisible(false);
            }
        }
    }
    _lastImpactZone.reset();
    if (Map3D* map = view_->mapGrid.Get()) map->ShowImpactZone({});
}

// The model's position goes before that of the figure on screen, which can be between cells during
// a walk.
Point GridIndication::CellOf(const IDynamicObject& card) const {
    if (const DynamicObjectModel* model = card.model(); model && model->data) {
        if (const auto position = model->data->Position()) return position->ToPoint();
    }
    return Vector3Extend::ToPoint(card.orthoPosition());
}

// Takes the marks off every figure, not just those in the last zone, since the zone may have
// changed since they were set.
void GridIndication::UnHighlightEntities() {
    Map3D* map = view_->mapGrid.Get();
    for (const auto& entry : view_->allEntities) {
        IDynamicObject* entity = entry.object.Get();
        if (!entity) continue;
        MessageBroker::Ui.Publish(UiBattleUpdateShootMarksEvent{.dynamicObject = entry.object});
        entity->HideFrame();
        entity->SetSelected(false);
        if (HUDLayout* hud = entity->HUD()) {
            hud->SightIconVisible(false, SightIconType::Default);
            hud->WarningIconVisible(false);
        }
        if (map) map->UpdateCircleUnderCharacterInfo(entry.id, entity->orthoPosition(), false, false);
    }
}

// Marks the figures that the armed ability of `card` can take as targets. `zone` says where to
// look; a filled `impactZone` replaces it, while an empty or absent one leaves it in force.
// `ortho` is the cell the fighter is thought to act from or aim at.
void GridIndication::IndicationFor(const IDynamicObject* card, Vec3 ortho, const Zone& zone,
                                   const std::optional<Zone>& impactZone) {
    const Armed armed = ArmedOf(card);
    const DynamicObjectModel* model = card ? card->model() : nullptr;
    if (!armed || !model || !model->data) return;
    const bool inImpactOnly = impactZone && !impactZone->empty();
    const std::vector<IDynamicObject*> targets = view_->GetEntitiesInZone(inImpactOnly ? *impactZone : zone);
    // Includes the cost of the previewed move, so a walk that uses up the points turns the sights
    // off.
    const bool havePoints = model->HavePointsForApplyAbility(armed.ability, pointsLeft);
    // Old marks go before new ones are set; otherwise a figure that has dropped out of the zone
    // would keep its own.
    UnHighlightEntities();

    const GameData* gameData = view_->GameData();
    Map3D* map = view_->mapGrid.Get();
    const bool targeted = armed.abilityTemplate->Type == AbilityType::Targeted;
    const IDynamicObject* selected = selectedEntity.Get();
    const AbilityContext context(armed.ability, *armed.abilityTemplate, *model->data);
    // A disarmed or broken fighter reaches its foes but cannot fire at them.
    bool canFire = true;
    if (gameData && !model->IsEnemy) {
        const EffectStatus status = UiEffectsHelper::GetPrioritizedEffectStatus(*model->data, *gameData);
        // Either of the two effects is enough to forbid the shot. An enemy's card skips this and
        // counts as able to fire.
        canFire = (status & (EffectStatus::Disarmed | EffectStatus::Broken)) == EffectStatus::None;
    }
    for (IDynamicObject* figure : targets) {
        const DynamicObjectModel* theirs = figure->model();
        if (!figure->Visible() || figure->IsInactive() || figure->IsDead() || !theirs || !theirs->data) continue;
        if (!armed.abilityTemplate->CheckTarget(context, *theirs->data)) continue;
        HUDLayout* hud = figure->HUD();
        const Point cell = Vector3Extend::ToPoint(figure->orthoPosition());
        const auto showCircleInfo = [&] {
            if (map) {
                map->UpdateCircleUnderCharacterInfo(theirs->Id, Vector3Extend::From(cell),
                                                    figure->Visible() && !figure->IsMoving(), true);
            }
        };
        if (theirs->teamId != model->teamId) {
            // For the card of an enemy just the frame is shown; sights, shoot marks and circles
            // belong to the player's own shots.
            if (!model->IsEnemy) {
                const bool underDefense = view_->HaveObstacleInLine(Vector3Extend::ToPoint(ortho), cell, true);
                // A vantage away from both the card and the figure is taken as usable.
                bool canUse = card->orthoPosition() == ortho || figure->orthoPosition() == ortho
                                  ? view_->CanUseCurrentAbility(card, figure, ortho)
                                  : true;
                canUse = canUse && canFire;
                // Three things must agree: the ability can be used from here, the fighter is able
                // to fire, and the points suffice. Otherwise the foe keeps its frame but loses its
                // sight.
                const bool enough = canUse && havePoints;
                MessageBroker::Ui.Publish(UiBattleUpdateShootMarksEvent{
                    .dynamicObject = figure, .enoughPointsToShoot = enough, .isUnderDefense = underDefense});
                if (hud) {
                    // An ability that needs no chosen target puts a sight on each foe it reaches.
                    // A targeted one marks just the selected foe or those in the impact zone, and
                    // shows whether the foe is behind cover.
                    if (!targeted) {
                        hud->SightIconVisible(enough, SightIconType::Default);
                    } else if (figure == selected || (impactZone && impactZone->Contains(cell))) {
                        hud->SightIconVisible(enough,
                                              underDefense ? SightIconType::WithDefine : SightIconType::Default);
                    }
                }
                showCircleInfo();
            }
            figure->ShowFrame(COLOR_UNDERATTACK_ENEMY);
        } else {
            // Fighters of the card's own side get the same frame. Their sight depends on the
            // points alone, not on cover or on being disarmed.
            figure->ShowFrame(COLOR_UNDERATTACK_ENEMY);
            if (targeted) {
                if (figure == selected && hud) hud->SightIconVisible(havePoints, SightIconType::Default);
                showCircleInfo();
            } else if (hud) {
                hud->SightIconVisible(havePoints, SightIconType::Default);
            }
        }
    }
}

// Says what a press at the pointer, or at `pos` if given, would mean, and draws the matching
// preview on the way. The checks run from whose turn it is, over the armed ability, to movement,
// and the first that settles it returns.
ActionState GridIndication::UpdateActionState(std::optional<Vec3> pos, bool showindicationInMovementState,
                                              const PointerMode& mode) {
    pointsLeft = 0;
    if (!view_->IsMyStep()) return ActionState::None;
    const Map3D* map = view_->mapGrid.Get();
    const Vec3 pointer = map ? map->Tiles.ortho() : Vec3{};
    const Vec3 cpos = pos.value_or(pointer);
    if (!mode.isUpdateTouchPosition) {
        HideMouseTile();
        isDrawGhost = false;
        return ActionState::None;
    }
    const CellState state = view_->GetCellState(cpos);
    const IDynamicObject* card = currPlaycard.Get();
    const auto* character = dynamic_cast<const ICharacter*>(card);
    const DynamicObjectModel* model = card ? card->model() : nullptr;
    // Without a fighter that can act now, the pointer can still select a figure, so nothing but
    // the cell's state is reported.
    if (!model || (character && character->IsBusy())) {
        return state == CellState::SmallDynamicObstacle ? ActionState::Selected : ActionState::None;
    }
    const Point cell = Vector3Extend::ToPoint(cpos);
    // For an enemy the zone is taken from the pointer's cell, which shows whom it would reach from
    // there. The checks below still run afterwards and may mark the figures anew.
    if (model->IsEnemy) IndicationFor(card, cpos, view_->GetCurrentAbilityZone(card, cell), std::nullopt);

    const Point own = CellOf(*card);
    const Vec3 ownAt = Vector3Extend::From(own);
    const std::int32_t teamPoints = view_->GetActionPoints(model->teamId);
    const Zone zoneHere = view_->GetCurrentAbilityZone(card, own);
    const Armed armed = ArmedOf(card);
    if (mode.isAbilityState && armed) {
        switch (armed.abilityTemplate->Type) {
            case AbilityType::Ground: {
                if (!view_->CanUseCurrentAbility(card, nullptr, pointer)) return ActionState::None;
                // Outside the zone or on scenery the ability stays in its aiming state, but
                // nothing new is marked.
                if (IsStaticObstacle(state) || !zoneHere.Contains(cell)) return ActionState::Ground;
                Zone impact = view_->GetImpactZone(own, cell, armed.ability.get());
                // An ability without an impact zone still hits the cell itself, so this cell alone
                // is marked.
                if (impact.empty()) impact.Add(Vector3Extend::ToPoint(pointer));
                // Must come before `ShowImpactZone`, which takes `impact` over and leaves it
                // empty.
                IndicationFor(card, cpos, impact, std::nullopt);
                ShowImpactZone(std::move(impact));
                return ActionState::Ground;
            }
            case AbilityType::Targeted: {
                const IDynamicObject* target = mode.entityUnderPointer;
                ActionState result = ActionState::None;
                if (target) {
                    // A target that cannot be used ends here, before any mark is changed.
                    if (!view_->CanUseCurrentAbility(card, target, target->orthoPosition())) return ActionState::None;
                    result = ActionState::Target;
                }
                if (teamPoints <= 0) return result;
                Zone impact;
                if (target && armed.abilityTemplate->ImpactZone) {
                    impact = view_->GetImpactZone(own, cell, armed.ability.get());
                    ShowImpactZone(impact);
                }
                // Without a target `impact` is empty, and `IndicationFor` then marks everyone
                // within the ability's reach.
                IndicationFor(card, ownAt, zoneHere, impact);
                return result;
            }
            case AbilityType::Self: {
                Zone impact;
                if (armed.abilityTemplate->ImpactZone) impact = view_->GetImpactZone(own, own, armed.ability.get());
                IndicationFor(card, ownAt, zoneHere, impact);
                // There is nothing to pick for an ability on oneself, so the marks are drawn but
                // the pointer gets no action.
                return ActionState::None;
            }
            // Other types fall through to the movement checks below.
            default: break;
        }
    }

    const bool locked = character && character->IsLockMovement();
    // One of these is enough to rule out a walk. What remains is to select a figure or to show the
    // reach of the armed ability from where the fighter stands.
    if (state != CellState::Clear || !mode.isMovement || !model->CanMove() || card->IsMoving() || locked) {
        if (state == CellState::SmallDynamicObstacle) {
            PublishCost(0);
            return ActionState::Selected;
        }
        if (mode.isAbilityState && armed) {
            const Zone zone =
                armed.abilityTemplate->ImpactZone ? view_->GetImpactZone(own, own, armed.ability.get()) : zoneHere;
            IndicationFor(card, ownAt, zone, std::nullopt);
        }
        return ActionState::None;
    }

    const auto path = view_->GetPath(card->orthoPosition(), cpos);
    const std::int32_t steps = path ? static_cast<std::int32_t>(path->size()) - 1 : 0;
    if (path && view_->CheckCommand(TacticalViewBase::CreateMoveCommand(model->Id, cell))) {
        // Set before `IndicationFor`, so that the marks show what the fighter can still afford
        // after the walk.
        pointsLeft = model->HowManyPointsIsSpentOnTravel(steps);
        if (showindicationInMovementState) {
            // Both the zone and the vantage are those of the cell walked to, not of the fighter's
            // present one.
            IndicationFor(card, cpos, view_->GetCurrentAbilityZone(card, cell), std::nullopt);
        }
        ShowPath(*path);
        ShowMouseTile(steps > 0, cpos);
        isDrawGhost = true;
        PublishCost(pointsLeft);
        return ActionState::Move;
    }
    if (showindicationInMovementState) IndicationFor(card, ownAt, zoneHere, std::nullopt);
    // The walk was refused, so the marks above were drawn from the fighter's own cell, and -1
    // tells the display that there is no cost.
    PublishCost(-1);
    return ActionState::None;
}

// Refreshes the preview for the pointer's cell without reporting an action or publishing a cost,
// unlike `UpdateActionState`. In movement mode it handles the walk alone; otherwise it serves
// abilities aimed at the ground.
void GridIndication::UpdateStateEachCell(const PointerMode& mode) {
    const IDynamicObject* card = currPlaycard.Get();
    const DynamicObjectModel* model = card ? card->model() : nullptr;
    const Map3D* map = view_->mapGrid.Get();
    if (!model || !map) return;
    const Vec3 pointer = map->Tiles.ortho();
    const Point cell = Vector3Extend::ToPoint(pointer);
    const CellState state = view_->GetCellState(pointer);
    if (mode.isMovement) {
        const auto* character = dynamic_cast<const ICharacter*>(card);
        const bool locked = character && character->IsLockMovement();
        if (state != CellState::Clear || !model->CanMove() || card->IsMoving() || locked) return;
        const auto path = view_->GetPath(card->orthoPosition(), pointer);
        const std::int32_t steps = path ? static_cast<std::int32_t>(path->size()) - 1 : 0;
        const IServiceProvider* services = view_->WorldServices();
        // The quick condition of the command is asked here, where `UpdateActionState` goes through
        // the view's `CheckCommand`.
        if (path && services &&
            TacticalViewBase::CreateMoveCommand(model->Id, cell).GetCondition().CheckFast(*services)) {
            pointsLeft = model->HowManyPointsIsSpentOnTravel(steps);
            ShowPath(*path);
            ShowMouseTile(steps > 0, pointer);
            isDrawGhost = true;
        }
        return;
    }
    const Armed armed = ArmedOf(card);
    const Point own = CellOf(*card);
    // The cheap tests come first, and `armed` is tested before its template is read, which would
    // otherwise be null.
    if (IsStaticObstacle(state) || !armed || armed.abilityTemplate->Type != AbilityType::Ground ||
        !view_->CanUseCurrentAbility(card, nullptr, pointer) ||
        !view_->GetCurrentAbilityZone(card, own).Contains(cell)) {
        return;
    }
    Zone impact = view_->GetImpactZone(own, cell, armed.ability.get());
    if (impact.empty()) impact.Add(cell);
    // Marks first, then the zone, because the last call moves `impact` away.
    IndicationFor(card, pointer, impact, std::nullopt);
    ShowImpactZone(std::move(impact));
}

}  // namespace scorvex
