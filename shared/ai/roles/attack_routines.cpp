/*
 * Decides how a bot's playcard attacks, and holds the helpers that the other routines share for
 * looking up abilities, working out costs and estimating damage. An attack goes through
 * `DoAttackToEnemy`, which tries a stimulant, a grenade, the special abilities and finally the
 * weapon, and returns the first that succeeds. The estimates all start from `DamagePerHit`, which
 * halves the damage over cover and has no value when the weapon cannot be used. Abilities that a
 * playcard chooses to use are looked up through `GetAbility`, so a result that is not null has
 * passed the rules of the battle.
 */
#include <cmath>

#include "base/numerics.h"
#include "shared/ai/playcard_helper.h"
#include "shared/ai/roles/routines.h"
#include "shared/ai/selection.h"
#include "shared/commands/tactical/checks.h"
#include "shared/commands/tactical/turn_commands.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/battle/effects.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/playcards.h"
#include "shared/world/tactical/battle_contexts.h"

namespace scorvex::ai::TacticalAlgoritm {
namespace {

using enum TacticalResult;

/// Tried in this order, after a grenade and before the weapon.
constexpr std::string_view AttackAbilities[] = {
    "BlindingStrike",   "AtGunpoint",     "KnockoutPunch",    "CripplingShot", "DisarmingShot",
    "DoublePunch",      "IceCream",       "OpenFracture",     "PrimingCharge", "SeverePoisoning",
    "SustainedFire",    "EmbossedDetail", "DetonatingBullet", "BloodLotus",    "CuttingWings",
    "WrathoftheCartel", "PoisonDart",     "PoisonBullet",     "BaneActive",
};

// Only for entities with health, which is read without a test.
std::int32_t HitPoints(const BattleEntity& entity) { return entity.Health()->HitPoints; }

// A weapon without a magazine reads as 0, just like an empty one. The attack routines therefore
// ask whether the playcard is melee before they demand a reload.
std::int32_t ShotsLeft(const BattleEntity& playcard) {
    const auto magazine = playcard.WeaponMagazine();
    return magazine ? magazine->ShotsLeft : 0;
}

std::int32_t CostOfWeapon(const BattleEntity& playcard) {
    return Dereference(AbilityHelper::GetWeapon(playcard)).UseCost;
}

// A check that gives no answer counts as a refusal.
bool IsAllowed(const Context& context, const Ability& ability) {
    return tactical::Check::AbilityCanBeUsed(context.Tactical, context.Self.Id(), ability.TemplateId).value_or(false);
}

/// None for a weapon that deals no damage: the hits it needs, hit points divided by nothing, have no number.
std::optional<float> DamagePerHit(const Context& context, const BattleEntity& playcard, const BattleEntity& enemy) {
    const auto damage = static_cast<float>(playcard.GetWeaponDamage());
    // The points are those of the playcard passed in, which need not be the one whose turn the
    // context describes.
    if (damage <= 0 || !PlaycardHelper::CanUseWeapon(playcard, context.GetActivity(playcard)->ActionPoints))
        return std::nullopt;
    return IsLineBlocked(context, playcard, enemy) ? damage * 0.5f : damage;
}

template <class Real>
std::int32_t PointsToDeal(Real need, Real damage, const BattleEntity& playcard) {
    // Rounds the hits up: a need of 50 at a damage of 20 gives 2.5, plus 1 for the remainder, cut
    // to 3; a need of 40 gives exactly 2. At a weapon cost of 2 that makes 6 and 4 points. The
    // damage must be above 0, which `DamagePerHit` ensures.
    const auto hits = TruncateToInt(need / damage + (std::fmod(need, damage) > 0 ? 1 : 0));
    return WrappingMultiply(CostOfWeapon(playcard), hits);
}

/// Whether this turn's attacks would take four fifths of its hit points, or leave it a fifth of its maximum.
bool CanBeBroughtLow(Context& context, const BattleEntity& enemy) {
    const auto damage = GetTotalDamageAfterAttack(context, context.Self, enemy);
    // Either test is enough. An enemy with 55 of 100 hit points facing a damage of 40 fails the
    // first, which asks for 44, but passes the second, as the 15 left are within a fifth of the
    // maximum. Whether the enemy is in range is not tested here.
    return damage && (HitPoints(enemy) * 0.8 <= *damage ||
                      enemy.Health()->MaxHitPoints * 0.2 >= static_cast<float>(HitPoints(enemy)) - *damage);
}

/// Uses an ability on the first of its targets that is an enemy and suits.
template <class Test>
ActionResultInfo UseOnEnemy(Context& context, const Shared<Ability>& ability, Test suits) {
    const auto targets = context.Tactical.Playcards.GetAbilityTargets(context.Self, ability);
    for (const auto& target : targets) {
        // The ability's targets may include others than enemies, so the side is tested before the
        // caller's condition.
        if (context.IsEnemy(target) && suits(target)) return {Use(context, *ability, target)};
    }
    return {AbilityTargetNotFound, "AbilityTragets: (" + Join(",", targets, &BattleEntity::TemplateId) + ")"};
}

// A null `enemyTarget` means that any enemy among the targets will do.
ActionResultInfo UseOnEnemy(Context& context, const Shared<Ability>& ability, const BattleEntity* enemyTarget) {
    return UseOnEnemy(context, ability,
                      [&](const BattleEntity& target) { return !enemyTarget || target == *enemyTarget; });
}

ActionResultInfo DoUseStimulant(Context& context, const BattleEntity& enemyForAttack) {
    static const Goals ClassesForUseStimulant{PlaycardClass::Housebreaker, PlaycardClass::Tank};
    if (!IsEnemyInGoals(context.GameData, enemyForAttack, ClassesForUseStimulant)) return AbilityNotFound;

    const auto stimulant = GetAbility(context, "ItemStimulant");
    if (!stimulant) return AbilityNotChecks;
    // The stimulant must leave enough for one attack: with a weapon cost of 3 and a stimulant cost
    // of 2, at least 5 points are needed. The sum is made in 64 bits so that it cannot overflow.
    if (context.ActionPoints() < std::int64_t{context.WeaponCost()} + GetCost(context, stimulant))
        return AbilityNotFound;
    return {Use(context, *stimulant, context.Self)};
}

/// The cheapest cell to reach from which nothing stands in the line to the enemy.
std::optional<Point> FindClearShot(const Context& context, Point enemy, std::int32_t spare) {
    std::optional<Point> best;
    std::int32_t lowestCost = 0;
    for (const Point cell : context.GetMovePointsWithRange(spare)) {
        if (!context.IsVisibility(cell, enemy, ZoneLayer::Movement)) continue;
        // Cells without a known cost are skipped. `lowestCost` means nothing until `best` is set,
        // hence the order of the tests; on a tie the earlier cell stays.
        if (const auto cost = context.GetMovieCost(context.Self, cell); cost && (!best || *cost < lowestCost)) {
            best = cell;
            lowestCost = *cost;
        }
    }
    return best;
}

/// Puts a move before a shot over cover when the team has a point to spare. `pointsLine` runs up to the obstacle.
ActionResultInfo DoMoveToFullDamageZone(Context& context, const BattleEntity& enemyForAttack, ActionResultInfo attack,
                                        const std::vector<Point>& pointsLine) {
    // An attack that failed counts as nothing to spare, so it is handed back with its own reason.
    const auto spare = attack.IsSuccess() ? context.ActionPoints() - context.WeaponCost() : 0;
    if (spare <= 0) return attack;

    const auto cell =
        std::ssize(pointsLine) < spare ? pointsLine.back() : FindClearShot(context, enemyForAttack.Cell(), spare);
    // With no better cell, or when the playcard already stands on it, the shot is fired from here.
    if (!cell || context.IsMyPoint(*cell)) return attack;
    // The move is put before the attack that was already prepared, so the shot is taken from the
    // new cell.
    return {MoveTo(context, *cell), attack.Commands.front()};
}

// `shots` is the highest number left in the magazine at which a reload is still wanted.
ActionResultInfo ReloadAt(Context& context, std::int32_t shots) {
    if (ShotsLeft(context.Self) > shots) return WeaponIsLoaded;
    // With `RightMoment` and too few points for another shot, no reload is proposed, and no points
    // are spent on one.
    if (context.Self.HasAbility("RightMoment") && context.ActionPoints() < context.WeaponCost())
        return WeaponAutoReloaded;
    return DoExecuteSelfAbility(context, "Reload");
}

}  // namespace

// Entities that are no playcards, such as barrels, have no playcard template and belong to no
// class, so the answer is no.
bool IsEnemyInGoals(const GameData& gameData, const BattleEntity& enemy, const Goals& goals) {
    const auto* playcard = gameData.FindPlaycardTemplate(enemy.TemplateId());
    return playcard && std::ranges::count(goals, playcard->Class) > 0;
}

// Expects the id of a playcard template; the overload above is the one for entities that may be
// something else.
bool IsEnemyInGoals(const GameData& gameData, std::string_view templateId, const Goals& goals) {
    return std::ranges::count(goals, gameData.GetPlaycardTemplate(templateId).Class) > 0;
}

// The selector owns its copy of the classes, so it may outlive the caller's list. The enemies are
// read only when it is called, from the context it is given then.
EnemySelector GetEnemiesForGoal(Goals goals) {
    return [goals = std::move(goals)](Context& context) {
        return Where(context.Enemies(),
                     [&](const auto& enemy) { return IsEnemyInGoals(context.GameData, enemy, goals); });
    };
}

BattleEntities AllEnemies(Context& context) { return context.Enemies(); }

BattleEntities GetEnemyInAttackZone(Context& context, const Goals& goals) {
    return Where(context.Enemies(), [&](const BattleEntity& enemy) {
        return IsEnemyInGoals(context.GameData, enemy, goals) && context.IsAttackedPoint(enemy.Cell());
    });
}

// Counts in attacks and not in points: a value of 2 with a weapon cost of 3 reserves 6 points. The
// enemy plays no part.
Reserve GetPointsForAttack(std::int32_t value) {
    return [value](Context& context, const BattleEntity&) { return WrappingMultiply(value, context.WeaponCost()); };
}

bool IsLineBlocked(const Context& context, const BattleEntity& playcard, const BattleEntity& enemy) {
    const auto blocker =
        context.MoveGraph.TracePointVisibilityBresenham(playcard.Cell(), enemy.Cell(), nullptr, ZoneLayer::Movement);
    // The trace names the cell that stops the line. If that is the enemy's own cell, nothing
    // stands in between.
    return blocker && *blocker != enemy.Cell();
}

// Cover shows in the price: 50 hit points at a damage of 20 and a cost of 2 take 3 hits and 6
// points, but behind cover 5 hits and 10 points. No value means that the playcard cannot hurt the
// enemy now, which is not the same as a price of 0.
std::optional<std::int32_t> GetPointsForKilledPlaycard(Context& context, const BattleEntity& playcard,
                                                       const BattleEntity& enemy) {
    const auto damage = DamagePerHit(context, playcard, enemy);
    if (!damage) return std::nullopt;
    return PointsToDeal<float>(static_cast<float>(HitPoints(enemy)), *damage, playcard);
}

std::optional<float> GetTotalDamageAfterAttack(Context& context, const BattleEntity& playcard,
                                               const BattleEntity& enemy) {
    const auto damage = DamagePerHit(context, playcard, enemy);
    // A weapon that costs nothing would deal endless damage over the turn, and every enemy would seem brought low.
    if (!damage || CostOfWeapon(playcard) <= 0) return std::nullopt;
    // Attacks are not rounded to whole ones: 5 points at a cost of 2 make 2.5 attacks, which at a
    // damage of 20 come to 50.
    return *damage * static_cast<float>(context.GetActivity(playcard)->ActionPoints) /
           static_cast<float>(CostOfWeapon(playcard));
}

std::optional<std::int32_t> GetMinimalPointsForKilled(Context& context, const BattleEntity& enemy) {
    const auto damage = DamagePerHit(context, context.Self, enemy);
    if (!damage) return std::nullopt;
    return PointsToDeal<double>(std::min(HitPoints(enemy) * 0.8, enemy.Health()->MaxHitPoints * 0.2), *damage,
                                context.Self);
}

std::optional<BattleEntity> GetEnemyForKilledInAttackZone(Context& context) {
    const auto candidates = Where(context.Enemies(), [&](const BattleEntity& enemy) {
        const auto cost = GetPointsForKilledPlaycard(context, context.Self, enemy);
        return (cost && *cost <= context.ActionPoints() && context.IsAttackedPoint(enemy.Cell())) ||
               CanBeBroughtLow(context, enemy);
    });
    if (candidates.empty()) return std::nullopt;
    // Of several candidates, the one with the fewest hit points is attacked.
    return *FastMin(candidates, HitPoints);
}

BattleEntities GetPotentiallyEnemiesForKill(Context& context) {
    return Where(context.Enemies(), [&](const BattleEntity& enemy) {
        const auto cost = GetPointsForKilledPlaycard(context, context.Self, enemy);
        // The kill must cost less than all the points, so that at least one is left over, for a
        // move for instance. `GetEnemyForKilledInAttackZone` also accepts a kill that takes them
        // all.
        return (cost && *cost < context.ActionPoints()) || CanBeBroughtLow(context, enemy);
    });
}

// Keeps those that cannot be attacked from the present cell, for which the playcard would have to
// move first.
BattleEntities GetEnemiesForKill(Context& context) {
    return Where(GetPotentiallyEnemiesForKill(context),
                 [&](const auto& enemy) { return !context.IsAttackedPoint(enemy.Cell()); });
}

// The playcard must have the ability, the ability must be ready, and the rules must allow its use
// now. Null covers all three failures, so callers cannot tell them apart. The order matters, as
// the later tests dereference the ability.
Shared<Ability> GetAbility(const Context& context, std::string_view abilityTemplateId) {
    auto ability = context.Self.GetAbility(abilityTemplateId);
    return ability && AbilityHelper::CanUseAbility(*ability) && IsAllowed(context, *ability) ? ability : nullptr;
}

// The grenade is preferred; the cocktail is looked up only when the grenade cannot be used.
Shared<Ability> GetGroundAbility(const Context& context) {
    auto grenade = GetAbility(context, "ItemGrenadeF1");
    return grenade ? grenade : GetAbility(context, "ItemMolotovCocktail");
}

// The cost is evaluated for this ability on this playcard, not read as a fixed number. The ability
// must not be null.
std::int32_t GetCost(const Context& context, const Shared<Ability>& ability) {
    const auto& model = context.GameData.GetAbilityTemplate(ability->TemplateId);
    return AbilityHelper::SafeEvalCost(model, AbilityContext(ability, model, context.Self));
}

// Only builds the command; nothing happens in the battle until somebody runs it.
Shared<Command> Use(const Context& context, const Ability& ability, const AbilityTarget& target) {
    return AbilityHelper::CreateUseCommand(ability, context.GameData, context.Self, target);
}

Shared<Command> MoveTo(const Context& context, Point cell) {
    return std::make_shared<MoveCommand>(context.Self.Id(), cell);
}

ActionResultInfo DoExecuteSelfAbility(Context& context, std::string_view abilityTemplateId) {
    const auto ability = GetAbility(context, abilityTemplateId);
    // Routines that want to report `AbilityNotFound` instead look the ability up themselves before
    // they call this.
    if (!ability) return AbilityNotChecks;
    return {Use(context, *ability, context.Self)};
}

// Follows the chain of base abilities, starting with the weapon's own, until it meets
// `RangedAttack` or runs out.
bool IsRangedAttackAbility(const GameData& gameData, const Ability& weaponAbility) {
    const auto* model = &gameData.GetAbilityTemplate(weaponAbility.TemplateId);
    while (model && model->Id != "RangedAttack") model = model->BaseAbility.Get();
    return model != nullptr;
}

std::optional<Point> FindBlastCell(Context& context, const AbilityTemplate& weapon, const Zone& candidates, int least,
                                   int enough) {
    const auto& blast = weapon.ImpactZone->GetCachedZoneGenerator();
    std::optional<Point> best;
    // Starting one below `least` makes a single comparison do both jobs: with `least` at 2, the
    // first cell needs 2 enemies, and a later one must beat the best so far. On a tie the earlier
    // cell stays.
    std::ptrdiff_t mostEnemies = least - 1;
    for (const Point cell : candidates) {
        const Zone zone = blast(cell, 0);
        const auto isHit = [&](const BattleEntity& entity) { return zone.Contains(entity.Cell()); };
        const auto enemies = std::ranges::count_if(context.Enemies(), isHit);
        // One friend in the blast rules a cell out, however many enemies it would hit.
        if (enemies <= mostEnemies || std::ranges::any_of(context.Friends(), isHit)) continue;
        best = cell;
        mostEnemies = enemies;
        // Hitting `enough` enemies ends the search, which spares building a zone for each
        // remaining cell.
        if (enemies >= enough) break;
    }
    return best;
}

ActionResultInfo DoFinishingOffAttackAction(Context& context) {
    const auto enemy = GetEnemyForKilledInAttackZone(context);
    return enemy ? DoAttackToEnemy(context, *enemy) : EnemyNotFound;
}

ActionResultInfo DoSimpleAttackAction(Context& context, const Goals& goals) {
    const auto enemies = GetEnemyInAttackZone(context, goals);
    // All enemies in the list are already in range and of a wanted class, so only hit points
    // decide.
    return enemies.empty() ? AbilityTargetNotFound : DoAttackToEnemy(context, *FastMin(enemies, HitPoints));
}

ActionResultInfo DoAttackToEnemy(Context& context, const BattleEntity& enemyForAttack) {
    // Each call proposes one step. After a stimulant the attack itself is left to a later call,
    // and the points for it were checked beforehand.
    if (auto result = DoUseStimulant(context, enemyForAttack); result.IsSuccess()) return result;
    // The grenade picks its own cell and may hit a group that `enemyForAttack` is not part of.
    if (auto result = AbilityGrenadeAttackTo(context); result.IsSuccess()) return result;
    for (const auto abilityId : AttackAbilities) {
        if (auto result = AbilityAttackTo(context, &enemyForAttack, abilityId); result.IsSuccess()) return result;
    }

    auto attack = WeaponAttackTo(context, &enemyForAttack);
    // Melee playcards are left out, since stepping into a free line of fire is of use only to a
    // shooter.
    if (!PlaycardHelper::IsMeleePlaycard(context.Self) && IsLineBlocked(context, context.Self, enemyForAttack)) {
        // Traces the same line again, this time to collect its cells for the move.
        Zone line;
        context.MoveGraph.TracePointVisibilityBresenham(context.Self.Cell(), enemyForAttack.Cell(), &line,
                                                        ZoneLayer::Movement);
        return DoMoveToFullDamageZone(context, enemyForAttack, std::move(attack), line.ToVector());
    }
    // Without cover in between, the reason of a failed weapon attack is replaced by a general one;
    // in the branch above it is passed on.
    return attack.IsSuccess() ? attack : AttackMethodNotFound;
}

ActionResultInfo AbilityAttackTo(Context& context, const BattleEntity* enemyTarget,
                                 std::string_view abilityTemplateId) {
    const auto ability = GetAbility(context, abilityTemplateId);
    return ability ? UseOnEnemy(context, ability, enemyTarget) : AbilityNotFound;
}

ActionResultInfo WeaponAttackTo(Context& context, const BattleEntity* enemyTarget) {
    const auto ability = AbilityHelper::GetWeaponAbility(context.Self, context.GameData);
    if (!ability) return WeaponAbilityNotFound;
    // An empty magazine is reported before the rules are asked, so that the caller learns that a
    // reload would help.
    if (!PlaycardHelper::IsMeleePlaycard(context.Self) && ShotsLeft(context.Self) == 0) return ReloadWeaponRequred;
    if (!IsAllowed(context, *ability)) return WeaponAbilityNotUse;
    return UseOnEnemy(context, ability, enemyTarget);
}

ActionResultInfo AbilityGrenadeAttackTo(Context& context) {
    const auto ability = GetGroundAbility(context);
    if (!ability) return AbilityNotFound;
    if (context.ActionPoints() < GetCost(context, ability)) return TargetPointForAbilityNotFound;

    // A throw must hit at least two enemies, and the search stops at the first cell that hits
    // three.
    const auto cell = FindBlastCell(context, context.GameData.GetAbilityTemplate(ability->TemplateId),
                                    context.Tactical.Playcards.GetAbilityUsePoints(*ability, context.Self), 2, 3);
    if (!cell) return TargetPointForAbilityNotFound;
    return {Use(context, *ability, *cell)};
}

ActionResultInfo DoBarrelAttackAction(Context& context) {
    if (context.Barrels().empty()) return TargetNotFound;
    if (PlaycardHelper::IsMeleePlaycard(context.Self)) return PlayerIsMelee;
    if (ShotsLeft(context.Self) == 0) return ReloadWeaponRequred;

    for (const auto& barrel : context.Barrels()) {
        const auto explosion = barrel.GetAbility("BarrelExplosion");
        // The barrel has to be able to explode and has to stand where the playcard can attack.
        if (!explosion || !context.GetPoints(AiActionPointSet::AttackPoints).Contains(barrel.Cell())) continue;

        const auto victims = context.Tactical.Playcards.GetAbilityImpactTargets(barrel, explosion);
        // The explosion must hit at least two enemies and may hit one friend. The first barrel
        // that meets both is taken, without comparing it with the rest.
        if (std::ranges::count_if(victims, [&](const auto& victim) { return context.IsEnemy(victim); }) < 2) continue;
        if (std::ranges::count_if(victims, [&](const auto& victim) { return context.IsFriend(victim); }) > 1) continue;

        // The special charge is preferred to an ordinary attack, but the routine works without it.
        const auto charge = GetAbility(context, "PrimingCharge");
        return {
            Use(context, *(charge ? charge : AbilityHelper::GetWeaponAbility(context.Self, context.GameData)), barrel)};
    }
    return BarrelNotFound;
}

ActionResultInfo DoStunGunAttackAction(Context& context, const Goals& playcardClasses) {
    const auto taser = GetAbility(context, "ItemTaser");
    if (!taser) return AbilityNotFound;
    // The first enemy of a wanted class among the taser's targets is taken, whatever its health.
    return UseOnEnemy(context, taser,
                      [&](const auto& target) { return IsEnemyInGoals(context.GameData, target, playcardClasses); });
}

ActionResultInfo DoDelayedAttack(Context& context) {
    if (!GetAbility(context, "DelayedAttack")) return AbilityNotFound;
    // The ability is used on the playcard itself, so enemies in the attack zone serve only as the
    // condition.
    return context.GetEnemiesForAttackZone().empty() ? AbilityTargetNotFound
                                                     : DoExecuteSelfAbility(context, "DelayedAttack");
}

// Reloads with one shot left as well as with none.
ActionResultInfo ReloadWeapon(Context& context) { return ReloadAt(context, 1); }

// Reloads only an empty magazine, so a playcard with one shot left is told that its weapon is
// loaded.
ActionResultInfo ForceReloadWeapon(Context& context) { return ReloadAt(context, 0); }

}  // namespace scorvex::ai::TacticalAlgoritm
