#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "shared/ai/reach_memory.h"
#include "shared/commands/tactical/turn_commands.h"
#include "shared/world/tactical/move_graph.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex::ai {

using BattleEntities = std::vector<BattleEntity>;

enum class AiActionPointSet {
    AttackPoints,
    EnemyAttackPoints,
    FarFromEnemy,
    NearEnemyPoints,
    NearFriendsPoints,
    NearCoverEdgePoints,
    NearCoverPoints,
    MovePoints,
};

enum class UpdateTarget { None = 0, Enemies = 1, Friends = 2, AttackPoints = 4, MovePoints = 8 };
SCORVEX_FLAGS(UpdateTarget, None, Enemies, Friends, AttackPoints, MovePoints)

class AiDecisionContext;

/// A cell that the acting playcard might walk to.
struct MovePointRating {
    Point Position;
    /// The damage that the enemies could deal there.
    float TotalDamageRank = 0;
    mutable std::optional<std::int8_t> FreePoint;

    /// The team's points after walking there; -1 when one move does not reach it.
    std::int8_t GetFreePoint(const AiDecisionContext& context) const;
};

/// Two cells in either order.
struct PointTuple {
    PointTuple(Point a, Point b) : StartPoint(std::min(a, b)), EndPoint(std::max(a, b)) {}
    bool operator==(const PointTuple&) const = default;

    struct Hash {
        std::size_t operator()(const PointTuple& pair) const {
            return std::hash<Point>()(pair.StartPoint) * 397 ^ std::hash<Point>()(pair.EndPoint);
        }
    };

    Point StartPoint;
    Point EndPoint;
};

/// The battle as one playcard sees it while it acts. Each answer is worked out once and then kept, stale or not,
/// until `UpdateContext` drops it. Ratings, move costs and action points are read afresh once a command has run.
class AiDecisionContext {
public:
    AiDecisionContext(const TacticalHelpers& tactical, BattleEntity aiControlled);

    /// Living playcards. `Self` is among the friends, and an explosive barrel is neither friend nor enemy.
    const BattleEntities& Enemies() { return Sides().Enemies; }
    const BattleEntities& Friends() { return Sides().Friends; }
    const BattleEntities& Barrels() { return Sides().Barrels; }
    bool IsEnemy(const BattleEntity& entity);
    bool IsFriend(const BattleEntity& entity);

    /// Whom `Self` can attack from where it stands. A change to the list stays.
    BattleEntities& GetEnemiesForAttackZone();
    /// The enemies that are within its weapon's reach now, and would be in its weapon's ring from `point`.
    const BattleEntities& GetEnemyAtAttackRange(Point point);
    bool IsEnemyAtAttackRange(Point point) { return !GetEnemyAtAttackRange(point).empty(); }

    const Zone& GetPoints(AiActionPointSet pointSet);
    /// The cells that a fighter can attack from where it stands, or from elsewhere.
    const Zone& EnsureGetAttackPoints(const BattleEntity& entity);
    Zone EnsureGetAttackPoints(const BattleEntity& entity, Point position);
    /// Whether `EnsureGetAttackPoints(entity, position)` holds `target`.
    bool CanAttackPointFrom(const BattleEntity& entity, Point position, Point target);
    /// The cells of one move, or none when `costs` pays for no move.
    Zone GetMovePointsWithRange(std::int32_t costs) const;

    /// The ratings of all move cells, as they were when first asked for. A rating is a value that the decision holds,
    /// not a slot of a fixed pool of reused records, so no number of ratings runs a decision out of room.
    const std::vector<MovePointRating>& RateMovePoints();
    MovePointRating RatePoint(Point point);
    void ForgetRatings() { ratings_.reset(); }

    float GetWeaponDistance(const BattleEntity& entity);
    /// The action points that a walk takes; absent when it is more than one move.
    std::optional<std::int32_t> GetMovieCost(const BattleEntity& moving, Point position) const;
    std::optional<std::int32_t> GetMovieCost(const BattleEntity& moving, const std::optional<Route>& path) const;
    /// Of the command's walk. Throws when its mover is gone.
    std::optional<std::int32_t> GetMovieCost(const MoveCommand& moveCommand) const;
    /// The route may run in either direction.
    const std::optional<Route>& GetMovementRoute(Point source, Point destination);

    Shared<ActivityComponent> GetActivity(const BattleEntity& entity) const;
    /// Of the acting playcard's team.
    std::int32_t ActionPoints() const;
    /// Of the acting playcard's weapon. Throws without one.
    std::int32_t WeaponCost() const;

    bool IsAttackedPoint(Point position) { return IsAttackedPoint(Self, position); }
    bool IsAttackedPoint(const BattleEntity& entity, Point position);
    bool IsVisibility(Point a, Point b, ZoneLayer layer) const { return MoveGraph.CheckVisibility(a, b, layer); }
    /// Only a static obstacle hides a person.
    bool IsVisibilityPerson(Point source, Point destination) const;
    bool InEnemySight(Point point);
    bool InEnemyAttackRange(Point point) { return GetPoints(AiActionPointSet::EnemyAttackPoints).Contains(point); }
    bool IsNearEdgeOfObstacle(Point point) { return GetPoints(AiActionPointSet::NearCoverEdgePoints).Contains(point); }
    bool IsFarFromEnemy(Point point) { return GetPoints(AiActionPointSet::FarFromEnemy).Contains(point); }
    bool IsNearEnemy(Point point) { return GetPoints(AiActionPointSet::NearEnemyPoints).Contains(point); }
    bool IsMyPoint(Point point) const { return point == Self.Cell(); }
    bool CanMoveToPosition(Point position) const;
    bool HasMovedInThisTurn() const { return Self.HasMovedInThisTurn(); }
    /// The state of the first side neighbour that is not clear. `coord` becomes the last one looked at.
    CellState GetObstacleAroudPoint(Point point, Point& coord) const;

    void UpdateContext(UpdateTarget targets);
    /// A command has changed the world: what was read from it as it stood is read again.
    void OnCommandRun();

    const TacticalHelpers& Tactical;
    const scorvex::GameData& GameData;
    const scorvex::MoveGraph& MoveGraph;
    const BattleEntity Self;
    bool AggressiveMode = false;
    /// The actions that the playcard has carried out.
    std::int32_t ActionCount = 0;
    /// A move closes this gate on most further moves, and some attacks open it again. It lasts one playcard's turn: a
    /// role object serves every battle, and one battle's moves must not close the gate in another.
    bool UseMoveAction = true;

private:
    struct SideLists {
        BattleEntities Friends;
        BattleEntities Enemies;
        BattleEntities Barrels;
    };

    /// What an enemy's threat to a cell is made of, as the world stands.
    struct EnemyThreat {
        bool CanAct = false;
        std::int32_t Damage = 0;
        std::int32_t MaxPoints = 0;
        std::int32_t Cost = 0;
        const Zone* Reach = nullptr;
        std::optional<float> WeaponDistance;
    };

    const SideLists& Sides();
    Zone FindPoints(AiActionPointSet pointSet);
    Zone RankByEnemyDistance(AiActionPointSet end);
    /// Of the enemy at that place in `Enemies()`.
    EnemyThreat& ThreatOf(std::size_t enemyIndex);
    float ThreatFrom(const BattleEntity& enemy, EnemyThreat& threat, Point point);
    std::optional<std::size_t> CellIndex(Point point) const;
    void ForgetThreats();
    std::optional<SideLists> sides_;
    std::optional<BattleEntities> enemiesForAttack_;
    std::optional<std::vector<MovePointRating>> ratings_;
    std::unordered_map<AiActionPointSet, Zone> pointSets_;
    std::unordered_map<Point, BattleEntities> enemyAttackRange_;
    std::unordered_map<BattleEntity, Zone> entityAttackPoint_;
    std::unordered_map<BattleEntity, float> enemyWeaponDistance_;
    std::unordered_map<PointTuple, std::optional<Route>, PointTuple::Hash> moveRouteCache_;

    // Read from the world as it stands, until a command runs or `UpdateContext` drops the lists that they rest on.
    std::vector<std::optional<EnemyThreat>> threats_;
    std::vector<float> cellRanks_;
    std::vector<std::uint8_t> isCellRanked_;
    mutable std::unordered_map<std::int64_t, std::optional<std::int32_t>> moveCosts_;
    mutable std::optional<std::int32_t> actionPoints_;
    ReachMemory reach_;
};

}  // namespace scorvex::ai
