/*
 * Gives a bot's playcard its special abilities, one routine to an ability. A routine weighs the
 * playcard's health, action points and surroundings, gets the ability through `GetAbility`, picks
 * a target or a cell, and answers with commands or with the reason for doing nothing. The small
 * selection helpers at the top return an empty choice when nothing suits, and `UseOn` turns that
 * into a reason. The routines share one `Context`, and a few of them change it: `DoSuicideAttack`
 * shortens its list of enemies in the attack zone, and `DoPrankster` drops its ratings.
 */
#include <limits>

#include "base/numerics.h"
#include "shared/ai/playcard_helper.h"
#include "shared/ai/roles/routines.h"
#include "shared/ai/selection.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/battle/battle_settings.h"
#include "shared/data/battle/effects.h"
#include "shared/data/game_data.h"
#include "shared/world/tactical/battle_contexts.h"

namespace scorvex::ai::TacticalAlgoritm {
namespace {

using enum TacticalResult;
using Choice = std::optional<BattleEntity>;

// Doubles as "no limit" for `FindBlastCell`. Twice or three times this value does not fit 32 bits,
// so sums that multiply hit points widen them to 64 bits first.
constexpr auto Countless = std::numeric_limits<std::int32_t>::max();

// The fallback decides where an entity without health lands: `Countless` puts it last in a search
// for the weakest, 0 puts it last in a search for the toughest, and 1 keeps a ratio from dividing
// by zero.
std::int32_t HitPointsOr(const BattleEntity& entity, std::int32_t fallback) {
    return entity.Health() ? entity.Health()->HitPoints : fallback;
}

/// What has no health ranks last among the weak.
std::int32_t HitPoints(const BattleEntity& entity) { return HitPointsOr(entity, Countless); }

/// A float, widened: exactly 30% is just above 0.3.
double HpRatio(const BattleEntity& entity) { return entity.GetHitPointsToMaxHitPointsRatio(); }

/// The hit points above a share of the maximum; negative below it.
double HpAbove(const BattleEntity& entity, double share) {
    // The entity must have health, since it is read without a test. The sum is done in doubles
    // from whole numbers, so 30 of 100 at a share of 0.3 gives 0 and passes a `<= 0` test, while
    // `HpRatio` would put the same playcard just above 0.3. Swapping one helper for the other
    // moves the threshold.
    return entity.Health()->HitPoints - entity.Health()->MaxHitPoints * share;
}

float DistanceTo(const Context& context, const BattleEntity& entity) {
    return Point::Distance(context.Self.Cell(), entity.Cell());
}

// Among several that pass, the order of the list decides, so this suits a yes-or-no test and not a
// ranking.
template <class Test>
Choice First(const BattleEntities& candidates, Test passes) {
    const auto found = std::ranges::find_if(candidates, passes);
    return found == candidates.end() ? std::nullopt : Choice(*found);
}

// The empty list is answered first because the result of `FastMin` is dereferenced at once.
template <class Key>
Choice Least(const BattleEntities& candidates, Key key) {
    return candidates.empty() ? std::nullopt : Choice(*FastMin(candidates, key));
}

template <class Key>
Choice Most(const BattleEntities& candidates, Key key) {
    return candidates.empty() ? std::nullopt : Choice(*FastMax(candidates, key));
}

// The targets are not narrowed to one side here. A routine that cares about the side tests it
// itself, as `DoAbilityCapureChain` does.
BattleEntities TargetsOf(const Context& context, const Shared<Ability>& ability) {
    return context.Tactical.Playcards.GetAbilityTargets(context.Self, ability);
}

ActionResultInfo UseOn(const Context& context, const Ability& ability, const Choice& target,
                       TacticalResult otherwise = AbilityTargetNotFound) {
    if (!target) return otherwise;
    // The braces matter: they build the list of commands, and an answer made from a list is a
    // success.
    return {Use(context, ability, *target)};
}

/// Uses an ability on whichever of its targets `choose` picks.
template <class Choose>
ActionResultInfo UseOnChosen(const Context& context, std::string_view abilityId, Choose choose,
                             TacticalResult otherwise = AbilityTargetNotFound) {
    // The ability comes first, so `choose` does not run for a playcard that lacks it or may not
    // use it now.
    const auto ability = GetAbility(context, abilityId);
    return ability ? UseOn(context, *ability, choose(TargetsOf(context, ability)), otherwise) : AbilityNotFound;
}

/// Uses an ability that hits everyone around, when it hits enough of the enemies that `suffer` and at most one friend.
template <class Test>
ActionResultInfo BlastAround(Context& context, std::string_view abilityId, int leastEnemies, Test suffers) {
    const auto ability = GetAbility(context, abilityId);
    if (!ability) return TargetPointForAbilityNotFound;

    // The zone is laid around the playcard's own cell, which is why the playcard has to be left
    // out when friends are counted.
    const Zone zone = Dereference(ability->GetImpactZone(context.GameData))(context.Self.Cell(), 0);
    const auto isFriendHit = [&](const BattleEntity& ally) {
        return ally != context.Self && zone.Contains(ally.Cell());
    };
    const auto isEnemyHit = [&](const BattleEntity& enemy) { return zone.Contains(enemy.Cell()) && suffers(enemy); };
    // Friends are counted before enemies: with two friends in the zone the blast is refused,
    // however many enemies stand there too.
    if (std::ranges::count_if(context.Friends(), isFriendHit) > 1) return FriendlyFireIsNotApplicable;
    if (std::ranges::count_if(context.Enemies(), isEnemyHit) < leastEnemies) return TargetPointForAbilityNotFound;
    return {Use(context, *ability)};
}

// Takes the first cell in the zone's order and not the cheapest to reach. A distance of 0 passes
// as well as 1.
std::optional<Point> FindCellBeside(const Zone& cells, const BattleEntity& entity) {
    for (const Point cell : cells) {
        if (Point::Distance(cell, entity.Cell()) <= 1) return cell;
    }
    return std::nullopt;
}

}  // namespace

ActionResultInfo DoOverwatch(Context&) { return AbilityNotFound; }

ActionResultInfo C4ExplosionAction(Context& context) {
    return GetAbility(context, "C4Explosion") ? NotImplemented : AbilityNotFound;
}

ActionResultInfo DoEvasion(Context& context) { return DoExecuteSelfAbility(context, "Evasion"); }

// Only tests the cell the playcard stands on; it does not look for a safer one to move to.
ActionResultInfo DoDonutsOverwatch(Context& context) {
    return IsOwnCellSafe(context) ? DoExecuteSelfAbility(context, "DonutsOverwatch") : SafePointNotFound;
}

// Works from 30% of health downwards, that share included, and names the playcard itself as the
// target.
ActionResultInfo DoSmokoAction(Context& context) {
    return HpAbove(context.Self, 0.3) <= 0 ? DoExecuteSelfAbility(context, "Smoko") : AbilityNotApplicable;
}

ActionResultInfo DoSmoko(Context& context) {
    const auto ability = GetAbility(context, "Smoko");
    if (!ability) return AbilityNotFound;
    // The limit is higher than in `DoSmokoAction` and not included: 39 of 100 goes on, 40 of 100
    // is refused.
    if (HpRatio(context.Self) >= 0.4) return AbilityNotApplicable;
    return {Use(context, *ability)};
}

ActionResultInfo DoAbilityCartBlance(Context& context) {
    if (context.Friends().size() <= 1) return AbilityTargetNotFound;
    const auto ability = GetAbility(context, "CarteBlanche");
    if (!ability) return AbilityNotFound;

    // The ability is meant for somebody else, so the playcard is taken out before the friend with
    // the highest weapon damage is picked.
    const auto others = Where(context.Friends(), [&](const BattleEntity& ally) { return ally != context.Self; });
    return UseOn(context, *ability, Most(others, &BattleEntity::GetWeaponDamage), AbilityNotFound);
}

// One enemy in the zone is enough, but those that have the ability themselves do not count towards
// it.
ActionResultInfo DoAbilityInsecticide(Context& context) {
    return BlastAround(context, "Insecticide", 1, [](const auto& enemy) { return !enemy.HasAbility("Insecticide"); });
}

// Runs through the targets twice: a class from `otherGoals` is considered only when no target has
// one from `goals`, even if it stands earlier in the list.
ActionResultInfo DoAbilityCapureChain(Context& context, const Goals& goals, const Goals& otherGoals) {
    return UseOnChosen(context, "CaptureChain", [&](const BattleEntities& targets) {
        const auto firstOf = [&](const Goals& classes) {
            return First(targets, [&](const BattleEntity& target) {
                return context.Self.IsHostileTowards(target) && IsEnemyInGoals(context.GameData, target, classes);
            });
        };
        const auto goal = firstOf(goals);
        return goal ? goal : firstOf(otherGoals);
    });
}

/// Gives up a dying friend for the sake of the wounded ones.
ActionResultInfo DoVendigo(Context& context) {
    // Exactly half health still goes on here, while `DoCannibal` refuses it.
    if (HpAbove(context.Self, 0.5) > 0) return AbilityNotApplicable;
    const auto ability = GetAbility(context, "Wendigo");
    if (!ability) return AbilityNotFound;

    const auto& model = context.GameData.GetAbilityTemplate(ability->TemplateId);
    // What is left for walking once the ability is paid: 5 points and a cost of 2 leave 3. The
    // cost counts as 0 if it cannot be worked out. With 0 to spare the routine goes on but finds
    // no victim, as no distance is below 0.
    const auto spare =
        context.ActionPoints() - model.UseCost.InvokeSafe(AbilityContext(ability, model, context.Self), 0);
    if (spare < 0) return AbilityNotAD;

    // The victim is nearer than the points to spare, so there is always a point for the move.
    const auto victim = First(context.Friends(), [&](const BattleEntity& ally) {
        // A victim has at most 30% of its health. With 3 points to spare, a friend at distance 2
        // qualifies and one at distance 3 does not.
        return ally != context.Self && HpAbove(ally, 0.3) <= 0 && DistanceTo(context, ally) < static_cast<float>(spare);
    });
    // At least two friends other than the victim must be at 70% or less. The acting playcard is
    // not excluded: at half health or less it counts as one of them whenever the list of friends
    // holds it.
    const auto wouldBeHealed = [&](const BattleEntity& ally) { return ally != victim && HpAbove(ally, 0.7) <= 0; };
    if (!victim || std::ranges::count_if(context.Friends(), wouldBeHealed) < 2) return AbilityTargetNotFound;

    const auto cell = FindCellBeside(context.GetMovePointsWithRange(spare), *victim);
    if (!cell) return AbilityTargetNotFound;
    // The move has to come first, because the ability is used from the cell beside the victim.
    return {MoveTo(context, *cell), Use(context, *ability, *victim)};
}

ActionResultInfo DoCannibal(Context& context) {
    if (HpAbove(context.Self, 0.5) >= 0) return AbilityNotChecks;
    // Takes the first target with at least 70% of its health left, so a badly wounded one is
    // passed over.
    return UseOnChosen(context, "Cannibalism", [](const BattleEntities& targets) {
        return First(targets, [](const BattleEntity& target) { return HpAbove(target, 0.7) >= 0; });
    });
}

ActionResultInfo DoSuicideAttack(Context& context) {
    const auto ability = GetAbility(context, "SuicideAttacks");
    if (!ability) return AbilityNotFound;

    const auto ownHitPoints = HitPointsOr(context.Self, 0);
    // The blast is worth the playcard's hit points less a tenth: 40 hit points make a blast of 36.
    const auto blast = ownHitPoints - RoundToInt(ownHitPoints / 10.0);
    auto& inRange = context.GetEnemiesForAttackZone();  // the later routines of this turn see the shortened list
    // Drops the enemies that the blast would not kill. Cover doubles what is needed: against a
    // blast of 36, an enemy with 18 hit points behind cover stays in the list and one with 19
    // goes. An enemy without health counts as `Countless`, hence the 64 bits.
    std::erase_if(inRange, [&](const BattleEntity& enemy) {
        return blast < std::int64_t{HitPoints(enemy)} * (IsLineBlocked(context, context.Self, enemy) ? 2 : 1);
    });

    // The target is the toughest enemy that the blast can kill. If one hit of the weapon has
    // enough damage for that one, it has enough for the others in the list too, and the playcard
    // is not given up.
    const auto target = Most(inRange, HitPoints);
    if (target && context.Self.GetWeaponDamage() >= HitPoints(*target)) return AbilityTargetNotFound;
    return UseOn(context, *ability, target);
}

ActionResultInfo DoBarrage(Context& context) {
    if (!GetAbility(context, "Barrage")) return AbilityNotFound;
    // Two enemies must already be in the attack zone; the ability is then used on the playcard
    // itself.
    return context.GetEnemiesForAttackZone().size() >= 2 ? DoExecuteSelfAbility(context, "Barrage")
                                                         : AbilityTargetNotFound;
}

ActionResultInfo DoCombatSupport(Context& context) {
    // Support goes to a friend with at least half its health that can attack some enemy from where
    // it stands. Among several, the highest weapon damage wins.
    const auto isInTheFight = [&](const BattleEntity& ally) {
        const auto isInItsRange = [&](const BattleEntity& enemy) {
            return context.IsAttackedPoint(ally, enemy.Cell());
        };
        return HpRatio(ally) >= 0.5 && std::ranges::any_of(context.Enemies(), isInItsRange);
    };
    return UseOnChosen(context, "CombatSupport", [&](const BattleEntities& targets) {
        return Most(Where(targets, isInTheFight), &BattleEntity::GetWeaponDamage);
    });
}

ActionResultInfo DoPrankster(Context& context) {
    const auto ability = GetAbility(context, "Prankster");
    if (!ability) return AbilityNotFound;

    const auto spare = context.ActionPoints() - GetCost(context, ability);
    // A target that can be reached from here saves the move, so this is tried before any search
    // for a cell. The ratings are dropped in both branches that answer with commands, and kept
    // when the routine refuses.
    if (const auto targets = TargetsOf(context, ability); !targets.empty()) {
        context.ForgetRatings();
        return {Use(context, *ability, targets.front())};
    }

    // The rounded distance is only a cheap first filter: 3.4 passes with 3 points to spare.
    // Whether the enemy can be reached is settled below by the move zone. Negative points to spare
    // leave the list empty.
    const auto near =
        Where(context.Enemies(), [&](const auto& enemy) { return RoundToInt(DistanceTo(context, enemy)) <= spare; });
    if (near.empty()) return MoreTargetsNeededForAbility;

    const Zone cells = context.GetMovePointsWithRange(spare);
    for (const auto& enemy : near) {
        const auto cell = cells.Contains(enemy.Cell()) ? FindCellBeside(cells, enemy) : std::nullopt;
        // `Point::Zero` is treated like no cell at all, and the next enemy is tried.
        if (!cell || *cell == Point::Zero) continue;
        context.ForgetRatings();
        return {MoveTo(context, *cell), Use(context, *ability, enemy)};
    }
    return AbilityNotApplicable;
}

ActionResultInfo DoSelfImmolation(Context& context) {
    if (HpRatio(context.Self) < 0.5) return None;
    auto ability = GetAbility(context, "SelfImmolation");
    // The second ability stands in only when the first is missing or cannot be used now.
    if (!ability) ability = GetAbility(context, "JimCoal_active");
    if (!ability) return AbilityNotFound;

    // Rounding makes the limit lie at about three and a half cells: 3.4 counts as 3 and is near,
    // 3.6 counts as 4 and is not.
    const auto isNear = [&](const BattleEntity& enemy) { return RoundToInt(DistanceTo(context, enemy)) < 4; };
    if (std::ranges::none_of(context.Enemies(), isNear)) return MoreTargetsNeededForAbility;
    return {Use(context, *ability)};
}

ActionResultInfo DoShieldWall(Context& context) {
    // The ratio is a widened float, so exactly 30% is already too healthy; 29 of 100 goes on.
    if (HpRatio(context.Self) > 0.3) return None;
    const auto ability = GetAbility(context, "ShieldWall");
    if (!ability) return AbilityNotFound;
    // The wall is kept for a playcard in danger: on a safe cell the ability is not spent.
    if (IsOwnCellSafe(context)) return PositionIsSafe;
    return {Use(context, *ability)};
}

ActionResultInfo DoCastling(Context& context) {
    return UseOnChosen(context, "Castling", [](const BattleEntities& targets) {
        // The first target below 30% is taken, not the weakest, and exactly 30% does not qualify.
        return First(targets, [](const BattleEntity& target) { return HpRatio(target) < 0.3; });
    });
}

ActionResultInfo DoBombardmentAttack(Context& context) {
    const auto ability = GetAbility(context, "Bombardment");
    if (!ability) return AbilityNotFound;
    // An enemy that can be attacked from here takes precedence, and the bombardment is left alone.
    if (!context.GetEnemiesForAttackZone().empty()) return EnemyForAttackFound;

    const auto& model = context.GameData.GetAbilityTemplate(ability->TemplateId);
    // Only cells around enemies are worth trying, so the candidates are each enemy's cell and the
    // impact zone laid around it. The zone is a set, so overlaps between neighbours cost nothing
    // extra.
    Zone candidates;
    for (const auto& enemy : context.Enemies()) {
        candidates.Add(enemy.Cell());
        candidates.UnionWith(model.ImpactZone->GetCachedZoneGenerator()(enemy.Cell(), 0));
    }
    // One enemy is enough, and `Countless` keeps the search from stopping early, so the cell that
    // hits the most enemies wins. `FindBlastCell` rejects cells that would hit a friend.
    const auto cell = FindBlastCell(context, model, candidates, 1, Countless);
    if (!cell) return TargetPointForAbilityNotFound;
    return {Use(context, *ability, *cell)};
}

ActionResultInfo DoHolyBulletAttack(Context& context) {
    const auto weakest = [](const BattleEntities& targets) { return Least(targets, HitPoints); };
    return UseOnChosen(context, "HolyBullet", weakest, TargetPointForAbilityNotFound);
}

ActionResultInfo DoPrayer(Context& context) {
    return UseOnChosen(context, "Prayer", [](const BattleEntities& targets) {
        // Those below half are ranked by hit points and not by share: 15 of 40 is chosen before 20
        // of 100.
        return Least(Where(targets, [](const BattleEntity& target) { return HpRatio(target) < 0.5; }), HitPoints);
    });
}

ActionResultInfo DoSkullcrusher(Context& context) {
    return UseOnChosen(context, "Skullcrusher", [](const BattleEntities& targets) {
        // Ranked by maximum and not by current hit points: a target with 50 of 50 is chosen before
        // one with 10 of 100.
        return Least(targets,
                     [](const auto& target) { return target.Health() ? target.Health()->MaxHitPoints : Countless; });
    });
}

ActionResultInfo DoMessengerRayActive(Context& context) {
    // Health is tested before the ratio is read. Because of the widened float, exactly 20% is
    // refused.
    if (!context.Self.Health() || HpRatio(context.Self) > 0.2) return AbilityNotApplicable;
    return BlastAround(context, "MessengerRayActive", 2, [](const auto&) { return true; });
}

/// A gamble, for an enemy too tough for the weapon.
ActionResultInfo DoRussianRoulette(Context& context) {
    const auto ability = GetAbility(context, "RussianRoulette");
    if (!ability) return AbilityNotFound;
    if (context.ActionPoints() < GetCost(context, ability)) return TargetPointForAbilityNotFound;

    // Tough means more than three hits of the weapon: with a damage of 10, 31 hit points qualify
    // and 30 do not. An enemy without health passes too, as `Countless`.
    const auto tough = Where(context.Enemies(), [&](const BattleEntity& enemy) {
        return context.IsAttackedPoint(enemy.Cell()) &&
               HitPoints(enemy) > std::int64_t{3} * context.Self.GetWeaponDamage();
    });
    const auto isHeavy = [&](const BattleEntity& enemy) {
        return IsEnemyInGoals(context.GameData, enemy, {PlaycardClass::Tank, PlaycardClass::Solder});
    };
    // True when the playcard has less than 30% of the enemy's hit points: 20 against 80 is 0.25
    // and qualifies.
    const auto outlastsUs = [&](const BattleEntity& enemy) {
        return static_cast<float>(HitPointsOr(context.Self, 1)) / static_cast<float>(HitPointsOr(enemy, 1)) < 0.3;
    };
    const auto heavy = Where(tough, isHeavy);
    const auto health = [](const BattleEntity& enemy) { return HitPointsOr(enemy, 0); };
    // Tanks and soldiers come first; the comparison with the playcard's own health matters only
    // when none of them is tough. Within the group the highest hit points win.
    return UseOn(context, *ability, Most(heavy.empty() ? Where(tough, outlastsUs) : heavy, health));
}

ActionResultInfo DoSavageRush(Context& context, const Goals& goals) {
    // Either one critical hit would kill the target, or its class is wanted. With a damage of 20
    // and a multiplier of 1.5, the first holds up to 30 hit points.
    const auto isWorthIt = [&](const BattleEntity& target) {
        const float critical = context.GameData.BattleSettings().CriticalStrikeDamageMultiplier *
                               static_cast<float>(context.Self.GetWeaponDamage());
        return target.IsPlaycard() &&
               (static_cast<float>(HitPoints(target)) <= critical || IsEnemyInGoals(context.GameData, target, goals));
    };
    return UseOnChosen(context, "SavageRush", [&](const BattleEntities& targets) { return First(targets, isWorthIt); });
}

/// A bribed playcard shoots whoever is nearest, which had better be one of its own. The bribe goes to that shooter, as
/// the list bot's does: bribing its victim would only turn a playcard that nobody chose.
ActionResultInfo DoBribe(Context& context) {
    // Sides are seen from the bot: `enemy` is a comrade of the shooter, `ally` is one of ours.
    // Melee playcards are left out.
    const auto wouldShootItsOwn = [&](const BattleEntity& shooter) {
        if (!shooter.IsPlaycard() || PlaycardHelper::IsMeleePlaycard(shooter)) return false;
        const auto distance = [&](const BattleEntity& entity) {
            return Point::Distance(shooter.Cell(), entity.Cell());
        };
        const auto isInRange = [&](const BattleEntity& entity) {
            return entity != shooter && context.IsAttackedPoint(shooter, entity.Cell());
        };
        const auto enemy = Least(Where(context.Enemies(), isInRange), distance);
        const auto ally = Least(Where(context.Friends(), isInRange), distance);
        // A tie is refused: with both at distance 3 it is open whom the shooter would pick. If
        // none of ours is in its range, any comrade in range will do.
        return enemy && (!ally || distance(*enemy) < distance(*ally));
    };
    return UseOnChosen(context, "Bribe",
                       [&](const BattleEntities& targets) { return First(targets, wouldShootItsOwn); });
}

ActionResultInfo DoAnnaFlameActive(Context& context) {
    const auto ability = GetAbility(context, "AnnaFlameActive");
    if (!ability) return AbilityNotFound;
    // Counts whatever the impact targets hold, without a test of side, and wants at least two.
    if (context.Tactical.Playcards.GetAbilityImpactTargets(context.Self, ability).size() < 2)
        return AbilityTargetNotFound;
    return {Use(context, *ability)};
}

}  // namespace scorvex::ai::TacticalAlgoritm
