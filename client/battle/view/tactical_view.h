#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/shared.h"
#include "client/battle/grid/visual_grid.h"
#include "client/battle/view/event_queue_handler.h"
#include "client/ui/notices/connection_indicator.h"
#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "engine/world/camera.h"
#include "shared/commands/tactical/turn_commands.h"
#include "shared/data/formulas/cell_state.h"
#include "shared/data/formulas/zone_constructor.h"
#include "shared/data/model/point.h"
#include "shared/world/team_id.h"

namespace scorvex {

class Ability;
struct AbilityTemplate;
class BattleEntity;
class DeathAnimationController;
class GameData;
class GameWorld;
class ICharacter;
class IDynamicObject;
class IServiceProvider;
class IdlesAnimationManager;
class Map3D;
class MoveGraph;
class TacticalGameService;
struct GridComponent;
struct WeaponModificationTemplate;

/// Entity ids and the scene objects that show them, in the order of their arrival. Replacing an object keeps its
/// place; an id that comes back after its removal goes last. A destroyed object reads as absent.
class EntityRegistry {
public:
    struct Entry {
        std::int32_t id;
        engine::Handle<IDynamicObject> object;
    };

    /// Absent for an unknown id or a destroyed object.
    IDynamicObject* Find(std::int32_t id) const;
    bool Contains(std::int32_t id) const { return positions_.contains(id); }
    void Set(std::int32_t id, engine::Handle<IDynamicObject> object);
    bool Remove(std::int32_t id);
    void Clear();

    std::size_t Count() const { return entries_.size(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::int32_t, std::size_t> positions_;
};

/// The view state that every part of the battle view shares: the tactical game, the entities on screen, the
/// current team, and the battle's event queue.
class TacticalViewBase : public engine::Component, public IBattleLogReport {
public:
    static const RecordType& Table();

    /// The event queue's state goes into the report.
    void LogForReport() const override;

    static constexpr float DELAY_BEFORE_ENDOFTURN = 1.0f;
    static constexpr float DELAY_BEFORE_GAMEOVER = 2.0f;

    /// Binds the battle's game service before anything else runs.
    virtual void Init(TacticalGameService* service);

    TacticalGameService* tacticalGame() const { return tacticalGame_; }
    EventQueueHandler* EventsQueue() const { return eventsQueue_.get(); }

    /// Whether the team shown on turn is the player's.
    virtual bool IsMyStep() const;

    /// What the queries read the tactical world through: the game service, or null before `Init`.
    virtual const IServiceProvider* WorldServices() const;
    /// Null while no world can be read.
    const scorvex::GameData* GameData() const;
    scorvex::GameWorld* GameWorld() const;
    /// The ability's template, or null while no world can be read. An id that the game data lacks fails as its
    /// lookup does, naming the id.
    const AbilityTemplate* GetAbilityTemplate(const std::string& id) const;
    /// The same for a weapon modification.
    const WeaponModificationTemplate* GetWeaponModificationTemplate(const std::string& id) const;
    /// The battle runs in the game's own scene, never in a scene made to try it out.
    static constexpr bool IsDebugScene() { return false; }

    // Entities.

    IDynamicObject* GetEntityByID(std::int32_t id) const { return allEntities.Find(id); }
    /// The first entity, in arrival order, that stands exactly there.
    IDynamicObject* GetEntityByOrthoPosition(engine::Vec3 ortho) const;
    /// The living playcard on the cell, as a figure.
    ICharacter* GetPlaycardByPoint(Point point) const;
    /// The figure under the pointer's `ray`, or with `isEnemyOnly` the first enemy under it.
    IDynamicObject* GetEntityByPointer(bool isEnemyOnly) const;
    /// Those whose place in the scene is in the zone, in arrival order.
    std::vector<IDynamicObject*> GetEntitiesInZone(const Zone& zone) const;
    /// Those whose cell in the tactical world is in the zone, in arrival order.
    std::vector<IDynamicObject*> GetAllEntitiesInImpactZone(const Zone& zone) const;

    // Enemies. Of equally near ones the last in arrival order wins.

    /// Neutral entities are enemies of both teams.
    bool IsEnemyForCurrentTeam(const IDynamicObject& entity) const;
    /// The nearest enemy figure of the team on turn within `minDist`, dead or alive.
    ICharacter* GetCurrentNearEnemy(engine::Vec3 ortho, float minDist) const;
    /// The nearest living figure of another team than the card's, within `minDist`.
    ICharacter* GetNearEnemy(const ICharacter* card, float minDist) const;
    /// The nearest enemy of the team on turn that stands in the zone, within 50 of the card.
    IDynamicObject* GetNearEnemyInZone(const ICharacter* card, const Zone& zone) const;

    // Cells. X is bounded by the grid's width and Y by its height in both forms.

    bool InMap(std::int32_t x, std::int32_t y) const;
    bool InMap(engine::Vec3 ortho) const;
    /// `Unused` outside the map.
    CellState GetCellState(Point point) const;
    CellState GetCellState(engine::Vec3 ortho) const;

    /// The route between two cells, or none.
    std::optional<std::vector<Point>> GetPath(engine::Vec3 start, engine::Vec3 end) const;
    /// The route between two cells, empty when there is none.
    std::vector<Point> GetPath(Point start, Point end) const;
    bool IsPathNotFound(Point start, Point end) const { return GetPath(start, end).empty(); }

    // Tiles to draw.

    /// The cells that the entity can reach this turn, with an edge where the zone ends.
    void FillMoveRangeZone(const IDynamicObject& obj, TileRecords& tiles) const;
    /// The zone's cells but static obstacles, carrying `type`.
    void FillAbilityZone(const Zone& zone, VisualTileType type, TileRecords& tiles) const;
    /// The zone's outline in `typeZone`; neighbours already drawn lose the side that faces it.
    void FillEdgeOfAbility(const Zone& zone, VisualTileType typeZone, TileRecords& tiles) const;

    // Zones and lines.

    Zone GetShelterZone(const Ability& ability, const BattleEntity& entity) const;
    Zone GetShelterZone(const Ability& ability, Point position) const;
    Zone GetImpactZone(Point source, Point target, const Ability* ability) const;
    /// The cells from source to target without the source; with `toEndZone` it runs on far past the target.
    std::vector<Point> GetLineOfAttack(Point source, Point target, bool toEndZone) const;
    /// Whether the target stands behind low cover that is not the shooter's own.
    bool HaveObstacleInLine(Point start, Point target, bool checkIsClose) const;
    /// Adds the cells seen on the way from point1 to point2; true when point2 is reached.
    bool TracePointVisibility(Point point1, Point point2, std::vector<Point>& visiblePoints) const;
    /// The entities that a shot of the source's current ability toward the target cell may hit, nearest first: on
    /// the line of fire within the ability's reach, of another team and accepted by the ability; a machine gun or a
    /// shotgun hits the first three, a sniper rifle all, any other weapon only what stands on the target cell.
    std::vector<IDynamicObject*> GetPotentialTargetInAttackLine(const IDynamicObject& source, Point target) const;
    /// Turns the target at once to face the source, to the nearest eighth of a turn; a step that is done at once.
    ActionStatus RotateToAttacker(ICharacter& target, const ICharacter& source) const;

    // The current ability of an entity: the one its ability manager holds.

    /// The command that moves the entity to the cell.
    static MoveCommand CreateMoveCommand(std::int32_t id, Point position);
    /// Whether the command may run now: the game service's check, or the command's own conditions over the world.
    virtual bool CheckCommand(const TacticalCommand& command) const;
    /// The cells that the entity's current ability can be aimed at from `start`; none without one or without a world.
    Zone GetCurrentAbilityZone(const IDynamicObject* obj, Point start) const;
    /// Whether the rules let the source use its current ability now on the target (a targeted one) or on the cell (a
    /// ground one); the command is only checked, never run.
    bool CanUseCurrentAbility(const IDynamicObject* source, const IDynamicObject* target,
                              engine::Vec3 targetOrtho) const;

    /// The team's action points in the tactical world; 0 without one.
    std::int32_t GetActionPoints(TeamId id) const;
    bool HaveActionPoints(TeamId id) const { return GetActionPoints(id) > 0; }

    /// Every entity on screen, filled as they are spawned.
    EntityRegistry allEntities;
    /// The ids whose death has been shown.
    std::unordered_set<std::int32_t> allDeadEntities;

    /// A reload has replaced the world that the figures were read from: each figure, fallen ones included, takes its
    /// entity anew from the world that the view reads now, or keeps none when that world lacks it. The figures'
    /// numbers wait for the rebuild of the scene.
    void RebindFigures();

    /// The battle's grid and map scene, set when the map is made.
    Shared<GridComponent> gridData;
    engine::Handle<Map3D> mapGrid;
    /// The ray through the pointer, written on the frame it goes down.
    engine::Ray ray;

    /// The battle's special deaths and the idles of the fighters that stand about; absent until the scene has them.
    engine::Handle<DeathAnimationController> deathController;
    engine::Handle<IdlesAnimationManager> idlesManager;
    /// The light from behind the fighters, which rims each of them on the side it comes from: the way it shines, from
    /// behind the fighters and above them as the battle's camera sees them, and its colour.
    engine::Vec3 BacklightDirection{0.5f, -0.6f, -0.6f};
    engine::Color BacklightColor = engine::Color::White();
    /// Gives the world's drawing the back light as it is set now; the view does it once as it is made.
    void UpdateBackLightDirection() const;

    /// The bodies that fall limp are simulated while any of them asks for it: each switch on counts up, each switch
    /// off down, never below none, and the world's simulation runs exactly while the count is above none.
    bool IsPhysicEnabled() const { return physicUsers_ > 0; }
    void EnablePhysic(bool enabled);

    TeamId CurrentTeamID{};
    /// The number of the turn on show, as the world counts them: set when the view takes the world in after the battle
    /// has begun, and raised as it shows each end of turn. The world may be turns ahead of it.
    std::optional<std::int32_t> TurnOnShow;
    bool IsSinglePlay = false;
    /// The view may play events and take input.
    bool isReady = false;
    bool IsBusy = false;

protected:
    /// Makes the battle's one queue, anew.
    void MakeEventsQueue(bool subscribe);

private:
    TacticalGameService* tacticalGame_ = nullptr;
    /// The game service's world whose entities the figures hold. A reload frees the world that it replaces while the
    /// screens may still read the figures, so the view keeps it until `RebindFigures` has moved them on.
    Shared<const scorvex::GameWorld> shownWorld_;
    std::int32_t physicUsers_ = 0;
    std::unique_ptr<EventQueueHandler> eventsQueue_;
};

/// The battle scene controller, as its event queue sees it: for each kind of event that the battle plays, the
/// reaction that builds its sequence when its turn comes. Each answers a sequence bound to the wrapper (`GetActions`
/// of an empty factory, or `SetEvent`); a missing entity gives an empty one, never a failure.
class TacticalViewInstance : public TacticalViewBase {
public:
    static const RecordType& Table();

    // Turn flow.
    virtual SequencePtr NewRound(const WrapperPtr& e) = 0;
    virtual SequencePtr OnEndOfTurnEvent(const WrapperPtr& e) = 0;
    // Reactions to the world's events.
    virtual SequencePtr MoveEntity(const WrapperPtr& e) = 0;
    virtual SequencePtr OnDie(const WrapperPtr& e) = 0;
    virtual SequencePtr OnMissWepon(const WrapperPtr& e) = 0;
    virtual SequencePtr OnApplyAbility(const WrapperPtr& e) = 0;
    virtual SequencePtr OnEntityStatusEffectsChangedEvent(const WrapperPtr& e) = 0;
    virtual SequencePtr OnUpdateEntityWeaponMagazine(const WrapperPtr& e) = 0;
    virtual SequencePtr OnUpdateEntityArmor(const WrapperPtr& e) = 0;
    virtual SequencePtr OnUpdateEntityMaxArmor(const WrapperPtr& e) = 0;
    virtual SequencePtr OnHitPointsChanged(const WrapperPtr& e) = 0;
    virtual SequencePtr OnMaxHitPointsChanged(const WrapperPtr& e) = 0;
    virtual SequencePtr OnUpdateEntityActionPoints(const WrapperPtr& e) = 0;
    virtual SequencePtr OnOverwatchStarted(const WrapperPtr& e) = 0;
    virtual SequencePtr OnOverwatchInterrupted(const WrapperPtr& e) = 0;
    virtual SequencePtr OnOverwatchEnd(const WrapperPtr& e) = 0;
    virtual SequencePtr OnRotate(const WrapperPtr& e) = 0;
    virtual SequencePtr OnSpawnStuff(const WrapperPtr& e) = 0;
    /// Makes the scene object of the placed object of that id, unless it has one; a placing ability's moment.
    virtual void SpawnStuff(std::int32_t /*id*/) {}
    // The end of the battle.
    virtual SequencePtr OnTeamHasSurrendered(const WrapperPtr& e, bool immediatelly) = 0;
    virtual SequencePtr OnMissionComplete(const WrapperPtr& e) = 0;

    /// Builds the scene anew from the current tactical world; ends by `ExecuteAndClear` on the queue.
    virtual void OnInitializeWorld() = 0;
    /// Whether a tutorial battle is running.
    virtual bool IsTutorial() const = 0;

    /// This client's player has given up.
    bool isSurrender = false;
};

}  // namespace scorvex
