#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "client/battle/grid/visual_grid.h"
#include "engine/assets/asset.h"
#include "engine/core/handle.h"
#include "engine/math/color.h"
#include "engine/math/transform.h"
#include "engine/math/vector.h"
#include "shared/data/formulas/zone_constructor.h"
#include "shared/world/tactical/ability.h"

namespace scorvex::engine {
class Camera;
class Collider;
class LineRenderer;
class Node;
struct WorldMaterial;
}  // namespace scorvex::engine

namespace scorvex {

class AbilityManager;
class ChangeOpacity;
class IDynamicObject;
class Map3D;
class MouseTile;
struct FigureSnapshot;
class TacticalViewBase;

/// What a tap on a cell would do: move the playcard along the previewed route, use the armed ability on the target
/// or on a ground cell, or pick the figure standing there.
enum class ActionState : std::int32_t { None = 0, Move = 1, Target = 2, Ground = 3, Selected = 4 };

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
    /// A move is previewed, so the playcard's ghost stands at the mouse tile.
    bool isDrawGhost = false;

    /// The frame round every figure that the armed ability would reach, allies included.
    static constexpr engine::Color COLOR_UNDERATTACK_ENEMY{1, 0, 0, 1};

    /// What the view is doing with the pointer when the cell under it is judged.
    struct PointerMode {
        bool isMovement = true;
        bool isAbilityState = false;
        /// Set in the frame of a tap on the grid and when an ability is armed; clear, nothing is previewed.
        bool isUpdateTouchPosition = false;
        const IDynamicObject* entityUnderPointer = nullptr;
    };

    /// Judges the cell at `pos` (or under the pointer) for the playcard and shows what a tap there would do: the
    /// route, the mouse tile and the ghost of a move, the impact zone of an aimed ability, the figures it would
    /// reach. Tells the battle screen the move's cost (-1 for none, 0 over a figure). Nothing out of the player's turn.
    ActionState UpdateActionState(std::optional<engine::Vec3> pos, bool showindicationInMovementState,
                                  const PointerMode& mode);
    /// The same judgement of the pointer's cell without an answer and without telling the battle screen.
    void UpdateStateEachCell(const PointerMode& mode);
    /// Frames the figures that the card's current ability would reach from `ortho`, among those standing in
    /// `impactZone` when it holds any, else in `zone`: their shoot marks, sight icons and circles say whether the
    /// card can pay and fire.
    void IndicationFor(const IDynamicObject* card, engine::Vec3 ortho, const Zone& zone,
                       const std::optional<Zone>& impactZone);
    /// Takes every figure's frame, selection, sight and warning icons, shoot marks and circle info down.
    void UnHighlightEntities();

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

    /// Marks the scenery on the "World" layer that covers a figure on the camera's picture, so that it fades, and
    /// unmarks what no longer does: two rays along the view through each figure, a little either side of it. Run every
    /// frame; the rays are cast again only when the camera, a figure, the scenery's shapes or the scene's structure
    /// have changed.
    void UpdateStaticObjects(const engine::Camera& camera);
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
    /// Takes the lethal area down, and the frames and warnings of the figures that stood in it.
    void HideLastImpactZone();

    /// How the ghost of a move looks; the shipped ghost's look when none is given.
    engine::AssetRef<engine::WorldMaterial> ghostMaterial;
    /// Draws the playcard's ghost at the mouse tile for this frame: in move mode while a move is previewed
    /// (`previewed`) and the playcard's movement is not locked. Run every frame.
    void DrawGhost(bool isMovement, bool previewed);
    /// Draws the pieces of `mesh` once, as if the figure stood there; nothing without a mesh.
    static void DrawGhost(const FigureSnapshot* mesh, engine::Vec3 position, engine::Quat rotation, engine::Vec3 scale,
                          const engine::WorldMaterial* look);

    const std::optional<Zone>& lastImpactZone() const { return _lastImpactZone; }
    engine::LineRenderer* lineOfPath() const { return _lineOfPath.Get(); }
    MouseTile* selectedTile() const { return _selectedTile.Get(); }

private:
    /// The playcard's cell in the tactical world, or under its figure while the world has none.
    Point CellOf(const IDynamicObject& card) const;
    void Merge(const Shared<Ability>& ability, Point startPosition, VisualTileType kind, TileRecords& data) const;
    void UpdateExplosionStuffZone(TileRecords& data) const;
    /// The line and the tile, made on the map's grid on first use; false without a map.
    bool MakePointerPieces();

    /// A shape that the rays over the figures could hit, as it was when they were cast.
    struct CoverShape {
        const engine::Collider* collider = nullptr;
        /// The serial of its node's place in the world, which stays while the place does.
        std::uint32_t placed = 0;
        engine::Vec3 center;
        engine::Vec3 size;
        bool operator==(const CoverShape&) const = default;
    };
    /// The camera, the map and the layer that the scenery's marks were worked out from.
    struct CoverBasis {
        const Map3D* map = nullptr;
        std::uint64_t structure = 0;
        int layer = -1;
        float side = 0;
        /// The camera's node, and the serial of its place in the world.
        const engine::Node* eyeNode = nullptr;
        std::uint32_t eye = 0;
        bool operator==(const CoverBasis&) const = default;
    };
    /// What the scenery's marks were worked out from, and the scenery that they covered the figures with.
    struct SceneryCover {
        CoverBasis basis;
        std::vector<std::pair<const IDynamicObject*, engine::Vec3>> figures;
        std::vector<CoverShape> shapes;
    };
    CoverBasis CoverBasisNow(const engine::Camera& camera, const Map3D& map) const;
    /// Hands each figure and each shape that the marks would be worked out from now, in order, to `figure` and
    /// `shape`, until one of them answers false; answers whether none did.
    template <class Figure, class Shape>
    bool WalkCover(int layer, Figure&& figure, Shape&& shape) const;
    /// Whether the marks hold: what they would be worked out from now is what they were worked out from.
    bool CoverHolds(const CoverBasis& basis) const;
    /// Marks the scenery that the rays over the figures of `coverFrom_` meet, and lists it in `covering_`.
    void CastCoverRays(const engine::Camera& camera);

    TacticalViewBase* view_;
    SceneryCover coverFrom_;
    std::vector<engine::Handle<ChangeOpacity>> covering_;
    std::optional<Zone> _lastImpactZone;
    engine::Handle<engine::LineRenderer> _lineOfPath;
    engine::Handle<MouseTile> _selectedTile;
};

}  // namespace scorvex
