#include "client/battle/grid/grid_indication.h"

#include "client/battle/entities/contracts.h"
#include "client/battle/grid/tile_3d.h"
#include "client/battle/scene/map_3d.h"
#include "client/battle/scene/static_object.h"
#include "client/battle/view/tactical_view.h"
#include "client/core/battle_assets.h"
#include "client/ui/scene/geometry.h"
#include "engine/assets/assets.h"
#include "engine/scene/layers.h"
#include "engine/world/camera.h"
#include "engine/world/physics.h"
#include "engine/world/shapes.h"
#include "shared/commands/tactical/turn_commands.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/game_data.h"
#include "shared/world/tactical/battle_entity.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex {

using engine::Vec3;
using enum VisualTileType;

namespace {

bool Has(VisualTileType set, VisualTileType flag) { return (set & flag) == flag; }

IdentityType ProviderType(const Ability& ability) {
    return ability.ProvidedBy ? ability.ProvidedBy->Type : IdentityType::None;
}

/// A point of the curve through four control points, at `t` between the middle two.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) * 0.5f;
}

}  // namespace

TileRecords GridIndication::UpdateGrid(const IDynamicObject* obj, bool showMovement, bool showAbility,
                                       std::optional<Vec3> customPosition, const Shared<Ability>& current) {
    const IServiceProvider* services = view_->WorldServices();
    if (!services) return {};
    TileRecords data;
    const DynamicObjectModel* model = obj ? obj->model() : nullptr;
    if (model && !model->IsEnemy && !(model->data && model->data->IsStunned())) {
        const Point startPosition = Vector3Extend::ToPoint(customPosition.value_or(obj->orthoPosition()));
        const GameData* gameData = view_->GameData();
        const auto abilities = model->data ? model->data->Abilities() : nullptr;
        const auto usable = [&](const Shared<Ability>& ability) {
            return ability->IsNotOnCooldown() && ability->Charges.value_or(-1) != 0 &&
                   model->HavePointsForApplyAbility(ability, pointsLeft) &&
                   TacticalGameInstanceExtend::CheckAbilityUsage(*services, model->Id, ability->TemplateId);
        };
        if (showMovement) {
            if (model->CanMove() && Has(ActiveVisualTileTypes, EdgeOfMovement)) view_->FillMoveRangeZone(*obj, data);
            if (abilities && gameData) {
                Shared<Ability> own;
                for (const Shared<Ability>& ability : *abilities) {
                    if (ProviderType(*ability) != IdentityType::Playcard) continue;
                    const AbilityTemplate* found = gameData->FindAbilityTemplate(ability->TemplateId);
                    if (found && !found->IsPassive()) {
                        own = ability;
                        break;
                    }
                }
                if (own && Has(ActiveVisualTileTypes, InAbilityZone) && usable(own)) {
                    Merge(own, startPosition, InAbilityZone, data);
                }

                const char* attackId = model->data->RangedWeapon() ? "RangedAttack" : "MeleeAttack";
                Shared<Ability> attack;
                if (gameData->FindAbilityTemplate(attackId)) {
                    for (const Shared<Ability>& ability : *abilities) {
                        if (ability->TemplateId == attackId) {
                            attack = ability;
                            break;
                        }
                    }
                }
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
            HideLastImpactZone();
            const IdentityType provider = ProviderType(*current);
            const VisualTileType kind = provider == IdentityType::UtilityItem ? InUtilityItemZone
                                        : provider == IdentityType::Weapon    ? EdgeOfAttack
                                                                              : InAbilityZone;
            Merge(current, startPosition, kind, data);
        }
    }
    UpdateExplosionStuffZone(data);
    if (Map3D* map = view_->mapGrid.Get()) map->UpdateGrid(data, true);
    UpdateTileUnderCharacters();
    return data;
}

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
        bool circle = true;
        if (figure == playcard && !model->IsEnemy) circle = model->HaveActions();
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
    const GameData* gameData = view_->GameData();
    const AbilityTemplate* found = gameData ? gameData->FindAbilityTemplate(ability.TemplateId) : nullptr;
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
        if (!model || !model->data || !model->data->IsStuff() || stuff->IsDead()) continue;
        const auto abilities = model->data->Abilities();
        if (!abilities || abilities->empty()) continue;
        const Shared<Ability>& blast = *abilities->begin();
        if (!blast->ImpactZoneId) continue;
        const Point at = Vector3Extend::ToPoint(stuff->orthoPosition());
        view_->FillAbilityZone(view_->GetImpactZone(at, at, blast.get()), EdgeOfStuff, data);
    }
}

Vec3 GridIndication::ProjectToCameraPlane(const engine::Camera& camera, Vec3 point) {
    const Vec3 forward = camera.GetNode().Forward();
    const Vec3 eye = camera.GetNode().Position();
    return point - forward * engine::Dot(point - eye, forward);
}

void GridIndication::UpdateStaticObjects(const engine::Camera& camera) const {
    Map3D* map = view_->mapGrid.Get();
    if (!map) return;
    map->ObjectInWorldUnoverlapByCharacter();
    const int layer = engine::Layers::NameToLayer("World");
    if (layer < 0) return;
    const float side = 0.3f * map->Tiles.tileSize();
    for (const auto& entry : view_->allEntities) {
        const IDynamicObject* figure = entry.object.Get();
        if (!figure || !figure->GetNode().IsActive()) continue;
        if (const DynamicObjectModel* model = figure->model(); model && model->data && model->data->IsStuff()) continue;
        const Vec3 at = figure->GetNode().Position();
        for (const Vec3 point : {at + Vec3{side, 0, -side}, at - Vec3{side, 0, -side}}) {
            const Vec3 origin = ProjectToCameraPlane(camera, point);
            const Vec3 towards = point - origin;
            if (towards.Length() < 1e-6f) continue;
            for (const engine::RaycastHit& hit :
                 engine::physics::RaycastAll({origin, towards.Normalized()}, 2000, 1u << layer, 2)) {
                engine::Node* node = hit.HitNode();
                if (auto* fading = node ? node->GetComponent<ChangeOpacity>() : nullptr) {
                    fading->IsHaveOverlapByCharacter = true;
                }
            }
        }
    }
}

std::int32_t GridIndication::PreviewMove(const IDynamicObject& card, Vec3 target) {
    pointsLeft = 0;
    const DynamicObjectModel* model = card.model();
    const IServiceProvider* services = view_->WorldServices();
    const auto path = view_->GetPath(card.orthoPosition(), target);
    MoveCommand command;
    command.StuffOrPlaycardId = model ? model->Id : 0;
    command.Position = Vector3Extend::ToPoint(target);
    if (!model || !services || !path || !command.GetCondition().CheckFast(*services)) {
        HideMouseTile();
        return -1;
    }
    const auto steps = static_cast<std::int32_t>(path->size()) - 1;
    pointsLeft = model->HowManyPointsIsSpentOnTravel(steps);
    ShowPath(*path);
    ShowMouseTile(steps > 0, target);
    return pointsLeft;
}

void GridIndication::DrawGhost(bool isMovement, bool isDrawGhost) {
    if (!isMovement || !isDrawGhost || !_selectedTile) return;
    const auto* card = dynamic_cast<const ICharacter*>(currPlaycard.Get());
    if (!card || card->IsLockMovement()) return;
    const engine::Renderer* body = card->Renderer();
    const engine::Quat rotation = body ? body->GetNode().Rotation() : card->GetNode().Rotation();
    if (!ghostMaterial) ghostMaterial = engine::Assets::Current().Load<engine::WorldMaterial>("Battle/Shared/Ghost");
    DrawGhost(card->GhostMesh(), _selectedTile->GetNode().Position(), rotation, engine::Vec3::One(),
              ghostMaterial ? &*ghostMaterial : nullptr);
}

void GridIndication::DrawGhost(const FigureSnapshot* mesh, Vec3 position, engine::Quat rotation, Vec3 scale,
                               const engine::WorldMaterial* look) {
    if (!mesh) return;
    const engine::Mat4 placement = engine::Mat4::Compose(position, rotation, scale);
    for (const FigureSnapshot::Piece& piece : mesh->pieces)
        if (const engine::Renderer* renderer = piece.renderer.Get())
            renderer->DrawOnce(placement * piece.placement, look);
}

bool GridIndication::MakePointerPieces() {
    Map3D* map = view_->mapGrid.Get();
    if (!map || !map->gridHolder()) return false;
    if (!_lineOfPath) {
        engine::Node& node = engine::Node::Create("PathLine", map->gridHolder());
        auto& line = node.AddComponent<engine::LineRenderer>();
        line.UseWorldSpace = false;
        line.StartWidth = line.EndWidth = 0.08f;
        line.StartColor = line.EndColor = Map3D::COLOR_EDGEOFMOVENEMT;
        line.RenderQueue = MouseTile::RenderQueue;
        _lineOfPath = engine::Handle<engine::LineRenderer>(&line);
    }
    if (!_selectedTile) {
        if (const auto made = engine::Assets::Current().LoadTemplate("Battle/Shared/MouseTile")) {
            engine::Node& copy = engine::Instantiate(*made, map->gridHolder());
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
    std::vector<Vec3> control;
    control.reserve(path.size());
    for (const Point p : path) control.push_back(map.Tiles.OrthoToUnit(Vector3Extend::From(p)) + Vec3{0, 0.02f, 0});
    auto& points = _lineOfPath->Points;
    points.clear();
    if (control.size() < 2) {
        points = control;
        return;
    }
    // Five points for each control point, the curve passing through every cell's middle.
    const int n = 5 * static_cast<int>(control.size());
    const float segments = static_cast<float>(control.size() - 1);
    for (int i = 0; i <= n; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(n) * segments;
        const std::size_t k = std::min(static_cast<std::size_t>(u), control.size() - 2);
        const float t = u - static_cast<float>(k);
        const Vec3 p0 = control[k == 0 ? 0 : k - 1];
        const Vec3 p3 = control[std::min(k + 2, control.size() - 1)];
        points.push_back(CatmullRom(p0, control[k], control[k + 1], p3, t));
    }
}

void GridIndication::HidePath() {
    if (_lineOfPath) _lineOfPath->Points.clear();
}

void GridIndication::ShowMouseTile(bool isVisible, Vec3 ortho) {
    Map3D* map = view_->mapGrid.Get();
    if (!map || map->IsLockGrid || !MakePointerPieces() || !_selectedTile) return;
    _selectedTile->IsVisible(isVisible && map->InMap(ortho));
    _selectedTile->SetLocalPosition(map->Tiles.OrthoToUnit(ortho));
}

void GridIndication::HideMouseTile() {
    Map3D* map = view_->mapGrid.Get();
    if (_selectedTile && !(map && map->IsLockGrid)) _selectedTile->IsVisible(false);
    HidePath();
}

void GridIndication::ShowImpactZone(Zone points) {
    std::vector<VisualGridData> records;
    records.reserve(points.size());
    for (const Point p : points) records.emplace_back(Vector3Extend::From(p), LethalArea);
    _lastImpactZone = std::move(points);
    if (Map3D* map = view_->mapGrid.Get()) map->ShowImpactZone(records);
}

void GridIndication::HideLastImpactZone() {
    _lastImpactZone.reset();
    if (Map3D* map = view_->mapGrid.Get()) map->ShowImpactZone({});
}

}  // namespace scorvex
