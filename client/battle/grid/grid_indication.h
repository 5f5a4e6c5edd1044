#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "client/battle/grid/visual_grid.h"
#include "engine/assets/asset.h"
#include "engine/core/handle.h"
#include "engine/math/transform.h"
#include "engine/math/vector.h"
#include "shared/data/formulas/zone_constructor.h"
#include "shared/world/tactical/ability.h"

namespace scorvex::engine {
class Camera;
class LineRenderer;
struct WorldMaterial;
}  // namespace scorvex::engine

namespace scorvex {

class IDynamicObject;
class MouseTile;
struct FigureSnapshot;
class TacticalViewBase;

/// What the battle grid shows for one fighter: its move range, the outlines of its own ability, of its basic attack
/// and of an armed utility item, the route of a previewed move with the tile under the pointer, and the area that an
/// aimed ability would hit. The battle view owns one and calls it when the playcard, the mode or the pointer changes;
/// it reads the tactical world through the view's queries, draws on the view's map and changes no game state.
class GridIndication {
public:
    static constexpr VisualTileType DefaultTileTypes = VisualTileType::InAbilityZone | VisualTileType::EdgeOfMovement |
                                                       VisualTileType::InUtilityItemZone | VisualTileType::EdgeOfAttack;

    explicit GridIndication(TacticalViewBase& view) : view_(&view) {}

    /// The zone kinds that `UpdateGrid` may draw.
    VisualTileType ActiveVisualTileTypes = DefaultTileTypes;
    /// The action points that the previewed move would spend; 0 while none is previewed.
    std::int32_t pointsLeft = 0;
    /// The figure on turn and the chosen target, which the view keeps up to date; they stand on tiles.
    engine::Handle<IDynamicObject> currPlaycard;
    engine::Handle<IDynamicObject> selectedEntity;

    /// Replaces the drawn zones by those of `obj`: with `showMovement` its move range and the outlines of its own
    /// ability, its basic attack and an armed utility item; otherwise with `showAbility` the outline of `current`.
    /// `customPosition` shows them as from another cell. An enemy's or a stunned figure shows none. Answers what it
    /// handed the map (the map keeps its picture while its grid is locked). Nothing happens without a tactical world.
    TileRecords UpdateGrid(const IDynamicObject* obj, bool showMovement, bool showAbility,
                           std::optional<engine::Vec3> customPosition = {}, const Shared<Ability>& current = {});
    /// No figure's zones.
    void ResetGrid();
    /// The cells that the ability can be aimed at from the cell; a self ability aimed nowhere covers its impact.
    Zone GetAbilityZone(const Ability& ability, Point startPosition) const;

    /// The ring under every living figure, red under an enemy's; the playcard's only while it can still act. The
    /// playcard and the target stand on animated tiles.
    void UpdateTileUnderCharacters();

    /// Marks the scenery on the "World" layer that covers a figure on the camera's picture, so that it fades this
    /// frame: two rays along the view through each figure, a little either side of it. Run every frame.
    void UpdateStaticObjects(const engine::Camera& camera) const;
    /// The foot of `point` on the plane through the camera across its view.
    static engine::Vec3 ProjectToCameraPlane(const engine::Camera& camera, engine::Vec3 point);

    /// Shows the route of `card` to `target` with the tile under it, and answers what the move would cost; -1, with
    /// nothing shown, when there is no route or the rules refuse the move.
    std::int32_t PreviewMove(const IDynamicObject& card, engine::Vec3 target);
    /// A smooth line through the cells' middles.
    void ShowPath(const std::vector<Point>& path);
    void HidePath();
    /// The tile shows at `ortho` only inside the map; a locked grid keeps it as it is.
    void ShowMouseTile(bool isVisible, engine::Vec3 ortho);
    void HideMouseTile();
    /// The cells as lethal area, remembered until `HideLastImpactZone`.
    void ShowImpactZone(Zone points);
    void HideLastImpactZone();

    /// How the ghost of a move looks; the shipped ghost's look when none is given.
    engine::AssetRef<engine::WorldMaterial> ghostMaterial;
    /// Draws the playcard's ghost at the mouse tile for this frame: in move mode while a move is previewed
    /// (`isDrawGhost`) and the playcard's movement is not locked. Run every frame.
    void DrawGhost(bool isMovement, bool isDrawGhost);
    /// Draws the pieces of `mesh` once, as if the figure stood there; nothing without a mesh.
    static void DrawGhost(const FigureSnapshot* mesh, engine::Vec3 position, engine::Quat rotation, engine::Vec3 scale,
                          const engine::WorldMaterial* look);

    const std::optional<Zone>& lastImpactZone() const { return _lastImpactZone; }
    engine::LineRenderer* lineOfPath() const { return _lineOfPath.Get(); }
    MouseTile* selectedTile() const { return _selectedTile.Get(); }

private:
    void Merge(const Shared<Ability>& ability, Point startPosition, VisualTileType kind, TileRecords& data) const;
    void UpdateExplosionStuffZone(TileRecords& data) const;
    /// The line and the tile, made on the map's grid on first use; false without a map.
    bool MakePointerPieces();

    TacticalViewBase* view_;
    std::optional<Zone> _lastImpactZone;
    engine::Handle<engine::LineRenderer> _lineOfPath;
    engine::Handle<MouseTile> _selectedTile;
};

}  // namespace scorvex
