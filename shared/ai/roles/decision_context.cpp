/*
 * Answers questions about a battle for one acting playcard: who its enemies are, which cells it
 * can reach or attack, what a walk costs and how much damage a cell invites. Most answers are
 * worked out on first request and kept in member caches that build on each other: the side lists
 * feed the cell sets and attack zones, and those feed the threat ratings. The caches do not notice
 * changes in the world by themselves. After a command, `OnCommandRun` drops ratings by cell, move
 * costs and action points, while `UpdateContext` drops the lists and zones named by its flags.
 */
#include "shared/ai/roles/decision_context.h"

#include "base/composite_format.h"
#include "base/numerics.h"
#include "shared/ai/ability_helper.h"
#include "shared/ai/playcard_helper.h"
#include "shared/ai/selection.h"
#include "shared/commands/tactical/checks.h"
#include "shared/data/accessors/templates_by_id.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/weapons.h"

namespace scorvex::ai {
namespace {

using enum AiActionPointSet;

// How many cells each end of the distance ranking yields, at most.
constexpr std::size_t RankedCellCount = 30;

// `make` runs before the insertion, so it may itself add entries to the same map, as the cover
// sets do when they ask `GetPoints` for the set they build on. The returned reference survives
// later insertions, because an unordered map does not move its elements, but it dies when the
// entry is erased. If `make` throws, nothing is stored.
template <class Map, class Make>
const typename Map::mapped_type& Remembered(Map& map, const typename Map::key_type& key, Make make) {
    const auto found = map.find(key);
    return found != map.end() ? found->second : map.emplace(key, make()).first->second;
}

Zone Intersection(const Zone& cells, const Zone& others) {
    const auto common = Where(cells, [&](Point cell) { return others.Contains(cell); });
    return {common.begin(), common.end()};
}

}  // namespace

// The result stays in the rating and its later copies, so points spent afterwards do not show in
// it. With 4 action points and a walk that costs 1, it is 3.
std::int8_t MovePointRating::GetFreePoint(const AiDecisionContext& context) const {
    if (!FreePoint) {
        const auto cost = context.GetMovieCost(context.Self, Position);
        FreePoint = static_cast<std::int8_t>(cost ? context.ActionPoints() - *cost : -1);
    }
    return *FreePoint;
}

// `Tactical`, `GameData` and `MoveGraph` are held as references, so the helpers must outlive this
// context.
AiDecisionContext::AiDecisionContext(const TacticalHelpers& tactical, BattleEntity aiControlled)
    : Tactical(tactical),
      GameData(tactical.Get<scorvex::GameData>()),
      MoveGraph(tactical.Get<scorvex::MoveGraph>()),
      Self(std::move(aiControlled)),
      reach_(tactical) {}

const AiDecisionContext::SideLists& AiDecisionContext::Sides() {
    if (sides_) return *sides_;

    SideLists sides;
    for (const BattleEntity playcard : Tactical.Playcards.List({tactical::PlaycardsFilter::IsNotDead})) {
        // The barrel test comes first, so a barrel that has a team still stays out of both sides.
        // A playcard with neither the ability nor a team lands in no list.
        if (playcard.HasAbility(GameData.Abilities().BarrelExplosion().Id)) {
            sides.Barrels.push_back(playcard);
        } else if (playcard.Team()) {
            (playcard.Side() == Self.Side() ? sides.Friends : sides.Enemies).push_back(playcard);
        }
    }
    return sides_.emplace(std::move(sides));
}

bool AiDecisionContext::IsEnemy(const BattleEntity& entity) { return std::ranges::count(Enemies(), entity) > 0; }

bool AiDecisionContext::IsFriend(const BattleEntity& entity) { return std::ranges::count(Friends(), entity) > 0; }

BattleEntities& AiDecisionContext::GetEnemiesForAttackZone() {
    // Callers get the stored list itself, so their edits last until `UpdateContext` is told of
    // enemies or attack points.
    if (!enemiesForAttack_) {
        enemiesForAttack_ = Where(Enemies(), [&](const BattleEntity& enemy) { return IsAttackedPoint(enemy.Cell()); });
    }
    return *enemiesForAttack_;
}

const BattleEntities& AiDecisionContext::GetEnemyAtAttackRange(Point point) {
    return Remembered(enemyAttackRange_, point, [&] {
        const auto* weapon = AbilityHelper::GetWeapon(Self);
        const auto* model = weapon ? &GameData.GetWeaponTemplate(weapon->TemplateId) : nullptr;
        // Without a weapon the ring spans distances 0 to 1. It is centred on `point`, while the
        // distance test below measures from the cell where `Self` stands.
        const Zone ring = ZoneConstructor::Default.Circle(model ? model->MinimalAttackRange : 0,
                                                          model ? model->MaximalAttackRange : 1)(point, 0);
        return Where(Enemies(), [&](const BattleEntity& enemy) {
            return Point::Distance(Self.Cell(), enemy.Cell()) <= GetWeaponDistance(Self) && ring.Contains(enemy.Cell());
        });
    });
}

const Zone& AiDecisionContext::GetPoints(AiActionPointSet pointSet) {
    // This set lives with the other fighters' zones in `entityAttackPoint_`, so it is dropped
    // together with them. `FindPoints` has no case for it and would throw.
    if (pointSet == AttackPoints) return EnsureGetAttackPoints(Self);
    return Remembered(pointSets_, pointSet, [&] { return FindPoints(pointSet); });
}

Zone AiDecisionContext::FindPoints(AiActionPointSet pointSet) {
    Zone cells;
    switch (pointSet) {
        case MovePoints: return GetMovePointsWithRange(ActionPoints());
        case FarFromEnemy:
        case NearEnemyPoints: return RankByEnemyDistance(pointSet);
        case NearCoverPoints: return Intersection(MoveGraph.GetPointsNearStaticObstacles(), GetPoints(MovePoints));
        case NearCoverEdgePoints:
            return Intersection(GetPoints(NearCoverPoints), MoveGraph.GetPointsNearStaticObstacleEdges());
        case EnemyAttackPoints:
            for (const auto& enemy : Enemies()) cells.UnionWith(EnsureGetAttackPoints(enemy));
            return cells;
        case NearFriendsPoints:
            // `Self` counts among the friends, so the cells around it are included too.
            for (const auto& ally : Friends()) cells.UnionWith(MoveGraph.GetMovementRange(ally.Cell(), 1));
            return cells;
        default:
            throw ArgumentOutOfRangeException(
                "pointSet", Format("The argument is out of the range of valid values. Actual value was {0}.",
                                   static_cast<std::int32_t>(pointSet)));
    }
}

// Sorts the move cells by the sum of squared distances to the enemies, negated so that the
// farthest come first. Enemies 3 and 4 away give 9 + 16, a sort key of -25. With 50 cells, the far
// set takes places 0 to 29 and the near set 20 to 49, so the two can overlap; with 30 or fewer
// they are the same cells.
Zone AiDecisionContext::RankByEnemyDistance(AiActionPointSet end) {
    const auto farthestFirst = OrderBy(GetPoints(MovePoints), [&](Point cell) {
        float sum = 0;
        for (const auto& enemy : Enemies()) sum += (cell - enemy.Cell()).GetSqrMagnitude();
        return -sum;
    });
    const std::span all(farthestFirst);
    const auto count = std::min(all.size(), RankedCellCount);
    const auto cells = end == FarFromEnemy ? all.first(count) : all.last(count);
    return {cells.begin(), cells.end()};
}

const Zone& AiDecisionContext::EnsureGetAttackPoints(const BattleEntity& entity) {
    return Remembered(entityAttackPoint_, entity, [&] { return EnsureGetAttackPoints(entity, entity.Cell()); });
}

Zone AiDecisionContext::EnsureGetAttackPoints(const BattleEntity& entity, Point position) {
    // The remembered zone holds only for the cell where the entity stands. When the one-argument
    // overload calls in, its entry does not exist yet, so the zone is computed below instead of
    // being looked up.
    if (position == entity.Cell() && entityAttackPoint_.contains(entity)) return entityAttackPoint_.at(entity);
    const auto ability = AbilityHelper::GetWeaponAbility(entity, GameData);
    RequireNotNull(ability, "ability");
    return reach_.UsePointsFromPosition(*ability, position);
}

bool AiDecisionContext::CanAttackPointFrom(const BattleEntity& entity, Point position, Point target) {
    // Uses the whole zone if it is already known; otherwise only the one target is tested, which
    // spares building a zone for a single answer.
    if (position == entity.Cell() && entityAttackPoint_.contains(entity))
        return entityAttackPoint_.at(entity).Contains(target);
    const auto ability = AbilityHelper::GetWeaponAbility(entity, GameData);
    RequireNotNull(ability, "ability");
    return Tactical.Playcards.CanAimFromPosition(*ability, position, target);
}

Zone AiDecisionContext::GetMovePointsWithRange(std::int32_t costs) const {
    if (!Self.Movement()) return {};
    // Only whether `costs` is positive matters: 5 points ask for the same single-move range as 1
    // point.
    Zone cells = MoveGraph.GetMovementRange(Self.Cell(), Self.Movement()->GetMoveRange(costs > 0 ? 1 : 0));
    cells.Remove(Self.Cell());
    return cells;
}

// This list outlives both `OnCommandRun` and `UpdateContext`; only `ForgetRatings` drops it.
// `RatePoint` is the way to a rating that follows the current threats.
const std::vector<MovePointRating>& AiDecisionContext::RateMovePoints() {
    if (ratings_) return *ratings_;
    std::vector<MovePointRating> ratings;
    for (const Point cell : GetPoints(MovePoints)) ratings.push_back(RatePoint(cell));
    return ratings_.emplace(std::move(ratings));
}

MovePointRating AiDecisionContext::RatePoint(Point point) {
    const auto& enemies = Enemies();
    // An empty `isCellRanked_` marks that the threats were forgotten. `threats_` could not serve
    // as the mark, since it is also empty when there are no enemies. Its slots run parallel to
    // `Enemies()`, so that list must not change while they are in use.
    if (isCellRanked_.empty()) {
        threats_.assign(enemies.size(), std::nullopt);
        const auto cells = static_cast<std::size_t>(MoveGraph.Width()) * static_cast<std::size_t>(MoveGraph.Height());
        cellRanks_.assign(cells, 0);
        isCellRanked_.assign(cells, 0);
    }
    // A point outside the grid has no index: it is still rated, but its rank is not kept.
    const auto index = CellIndex(point);
    if (index && isCellRanked_[*index]) return {point, cellRanks_[*index]};

    MovePointRating rating{point};
    for (std::size_t enemy = 0; enemy < enemies.size(); ++enemy) {
        auto& threat = ThreatOf(enemy);
        // The check also guards `Reach`, which stays null for an enemy that cannot act.
        if (threat.CanAct) rating.TotalDamageRank += ThreatFrom(enemies[enemy], threat, point);
    }
    if (index) {
        cellRanks_[*index] = rating.TotalDamageRank;
        isCellRanked_[*index] = 1;
    }
    return rating;
}

std::optional<std::size_t> AiDecisionContext::CellIndex(Point point) const {
    if (!MoveGraph.IsInBounds(point)) return std::nullopt;
    // Cells are numbered row by row: on a grid 10 wide, X 3 and Y 2 give 23.
    return static_cast<std::size_t>(point.Y) * static_cast<std::size_t>(MoveGraph.Width()) +
           static_cast<std::size_t>(point.X);
}

/// Each part is read when a cell first needs it, in the order in which a cell's rating reads it.
AiDecisionContext::EnemyThreat& AiDecisionContext::ThreatOf(std::size_t enemyIndex) {
    auto& threat = threats_[enemyIndex];
    if (!threat) {
        const auto& enemy = Enemies()[enemyIndex];
        EnemyThreat read{.CanAct = enemy.CanAct()};
        if (read.CanAct) {
            read.Damage = enemy.GetWeaponDamage();
            read.MaxPoints = GetActivity(enemy)->MaxActionPoints;
            read.Cost = Dereference(AbilityHelper::GetWeapon(enemy)).UseCost;
            // Points into `entityAttackPoint_`. Later insertions leave the zone in place, but
            // clearing that map would leave the pointer dangling, so the threats have to be
            // forgotten first.
            read.Reach = &EnsureGetAttackPoints(enemy);
        }
        threat = read;
    }
    return *threat;
}

/// What an enemy could deal on a cell in its next turn. The divisions are meant to be whole.
float AiDecisionContext::ThreatFrom(const BattleEntity& enemy, EnemyThreat& threat, Point point) {
    const auto damage = threat.Damage;
    const auto maxPoints = threat.MaxPoints;
    const auto cost = threat.Cost;
    // Half of one hit, and only if the attack layer leaves the line open: damage 5 gives 2.5, a
    // closed line gives 0.
    const auto damageThroughCover = [&] {
        return IsVisibility(enemy.Cell(), point, ZoneLayer::Attack) ? static_cast<float>(damage * 0.5) : 0;
    };

    if (threat.Reach->Contains(point)) {
        if (!IsVisibilityPerson(enemy.Cell(), point)) return damageThroughCover();
        // Multiplying before dividing keeps part of a leftover point: damage 10, 3 points and cost
        // 2 give 30 / 2 = 15. Outside the reach the division comes first, and the same enemy
        // counts 3 / 2 = 1 attack, or 10.
        return static_cast<float>(CheckedDivide(WrappingMultiply(damage, maxPoints), cost));
    }

    const auto attacks = static_cast<float>(CheckedDivide(maxPoints, cost));
    // Read only for a cell outside the reach, then kept with the threat.
    if (!threat.WeaponDistance) threat.WeaponDistance = GetWeaponDistance(enemy);
    // The gap between the cell's distance and the weapon's distance, in either direction, stands
    // for the steps needed. With 4 points, cost 2, damage 10 and weapon distance 6, a cell 8 away
    // needs 2 steps, which leaves enough for an attack, and rates 10 * 2 = 20 in plain view. At 9
    // away, 3 steps exceed 4 - 2 and the threat is 0.
    const auto steps = std::abs(RoundToInt(Point::Distance(enemy.Cell(), point) - *threat.WeaponDistance));
    if (steps > maxPoints - cost || steps >= maxPoints) return 0;
    return (IsVisibilityPerson(enemy.Cell(), point) ? static_cast<float>(damage) : damageThroughCover()) * attacks;
}

// The three go together, because `RatePoint` looks only at `isCellRanked_` before it sizes them
// all again.
void AiDecisionContext::ForgetThreats() {
    threats_.clear();
    cellRanks_.clear();
    isCellRanked_.clear();
}

float AiDecisionContext::GetWeaponDistance(const BattleEntity& entity) {
    return Remembered(enemyWeaponDistance_, entity,
                      [&] { return PlaycardHelper::GetWeaponDistance(entity, EnsureGetAttackPoints(entity)); });
}

std::optional<std::int32_t> AiDecisionContext::GetMovieCost(const BattleEntity& moving, Point position) const {
    // Packs the id above bit 32, X into bits 16 to 31 and Y into the low 16. The masks stop a
    // negative coordinate from spilling its sign bits into the other fields. The mover's own cell
    // is not part of the key, so the costs must be dropped once it has walked.
    const auto key =
        (std::int64_t{moving.Id()} << 32) | (std::int64_t{position.X & 0xffff} << 16) | (position.Y & 0xffff);
    const auto known = moveCosts_.find(key);
    // An absent cost is remembered as well, so an unreachable cell is not routed again.
    if (known != moveCosts_.end()) return known->second;
    const auto cost = GetMovieCost(moving, MoveGraph.GetMovementRoute(moving.Cell(), position));
    moveCosts_.emplace(key, cost);
    return cost;
}

std::optional<std::int32_t> AiDecisionContext::GetMovieCost(const BattleEntity& moving,
                                                            const std::optional<Route>& path) const {
    if (!path || path->empty()) return std::nullopt;
    // The route includes its starting cell, so 6 cells are 5 steps and a route of one cell costs
    // 0.
    const auto steps = std::ssize(*path) - 1;
    const auto activity = GetActivity(moving);
    const auto movement = moving.Movement();
    if (steps > movement->GetMoveRange(activity && activity->ActionPoints > 0 ? 1 : 0)) return std::nullopt;
    // Part of a point counts as a whole one: 5 steps at speed 4 are 1.25, so 2 points. The floor
    // of 0.1 keeps a speed of zero from dividing by zero.
    return CeilToInt(static_cast<float>(steps) / std::max(0.1f, movement->Speed));
}

std::optional<std::int32_t> AiDecisionContext::GetMovieCost(const MoveCommand& moveCommand) const {
    const auto moving = BattleEntity::Find(moveCommand.StuffOrPlaycardId, Tactical);
    return GetMovieCost(*moving, moveCommand.Position);
}

const std::optional<Route>& AiDecisionContext::GetMovementRoute(Point source, Point destination) {
    // The key sorts its two points, so a request for the way back gets the route stored for the
    // way there, in the order in which it was first asked for.
    return Remembered(moveRouteCache_, {source, destination},
                      [&] { return MoveGraph.GetMovementRoute(source, destination); });
}

Shared<ActivityComponent> AiDecisionContext::GetActivity(const BattleEntity& entity) const {
    return BattleEntity::FindTeamActivity(entity, Tactical);
}

std::int32_t AiDecisionContext::ActionPoints() const {
    if (!actionPoints_) {
        const auto activity = GetActivity(Self);
        // A team without an activity counts as having 0 points. The value is kept until
        // `OnCommandRun`.
        actionPoints_ = activity ? activity->ActionPoints : 0;
    }
    return *actionPoints_;
}

std::int32_t AiDecisionContext::WeaponCost() const { return Dereference(AbilityHelper::GetWeapon(Self)).UseCost; }

bool AiDecisionContext::IsAttackedPoint(const BattleEntity& entity, Point position) {
    return Point::Distance(entity.Cell(), position) <= GetWeaponDistance(entity) &&
           EnsureGetAttackPoints(entity).Contains(position);
}

bool AiDecisionContext::IsVisibilityPerson(Point source, Point destination) const {
    const auto blocker = MoveGraph.TracePointVisibilityBresenham(source, destination, nullptr, ZoneLayer::Movement);
    // Sight is open if the trace meets nothing, stops at the destination itself, or stops at
    // something other than a static obstacle. A destination that is itself an obstacle therefore
    // counts as visible.
    return !blocker || *blocker == destination || !MoveGraph.IsStaticObstacle(MoveGraph.Clamp(*blocker));
}

bool AiDecisionContext::InEnemySight(Point point) {
    return std::ranges::any_of(Enemies(),
                               [&](const auto& enemy) { return IsVisibility(enemy.Cell(), point, ZoneLayer::Attack); });
}

bool AiDecisionContext::CanMoveToPosition(Point position) const {
    // A check that yields no answer counts as a refusal.
    return tactical::Check::EntityCanMoveIntoCell(Tactical, Self.Id(), position).value_or(false);
}

CellState AiDecisionContext::GetObstacleAroudPoint(Point point, Point& coord) const {
    for (const Point side : {Point{1, 0}, Point{-1, 0}, Point{0, 1}, Point{0, -1}}) {
        // Written before the state is tested, so after a `Clear` result `coord` holds the
        // neighbour at Y - 1 and not an obstacle.
        coord = point + side;
        if (const auto state = MoveGraph.GetState(coord); state != CellState::Clear) return state;
    }
    return CellState::Clear;
}

// Leaves the side lists, cell sets and attack zones alone; a command that changes those also needs
// `UpdateContext`.
void AiDecisionContext::OnCommandRun() {
    ForgetThreats();
    reach_.OnCommandRun();
    moveCosts_.clear();
    actionPoints_.reset();
}

void AiDecisionContext::UpdateContext(UpdateTarget targets) {
    // Has to come before the caches below are dropped: the threats are indexed by the enemy list
    // and point into `entityAttackPoint_`.
    if (targets != UpdateTarget::None) ForgetThreats();
    if (HasAnyFlag(targets, UpdateTarget::Enemies | UpdateTarget::Friends)) {
        // Friends and enemies are gathered in one pass, so a change to either drops both. The two
        // distance rankings go along because they are measured from the enemies.
        sides_.reset();
        pointSets_.erase(FarFromEnemy);
        pointSets_.erase(NearEnemyPoints);
    }
    if (HasAnyFlag(targets, UpdateTarget::Enemies | UpdateTarget::AttackPoints)) {
        enemiesForAttack_.reset();
        entityAttackPoint_.clear();
    }
    if (HasFlag(targets, UpdateTarget::Enemies)) {
        pointSets_.erase(EnemyAttackPoints);
        enemyAttackRange_.clear();
        enemyWeaponDistance_.clear();
    }
    if (HasFlag(targets, UpdateTarget::Friends)) pointSets_.erase(NearFriendsPoints);
    if (HasFlag(targets, UpdateTarget::MovePoints)) pointSets_.erase(MovePoints);
}

}  // namespace scorvex::ai
