/*
 * Builds the tactics of the playcard classes as ordered lists of actions and hands them out by
 * class. Small factories such as Attack, AttackPosition and Approach turn goals into routines,
 * while When and Gated wrap a routine in a condition. Attacks and moves are tied together by the
 * context's UseMoveAction flag: Gated moves need it set, Open sets it and Close clears it. Within
 * a group the order is the priority, since the first action that succeeds restarts the pass. Roles
 * are returned by value and copied, so the routines hold copies of goals and selectors, not
 * references to the role.
 */
#include "shared/ai/roles/roles.h"

#include <map>

#include "shared/ai/playcard_helper.h"
#include "shared/ai/selection.h"

namespace scorvex::ai {
namespace {

using namespace TacticalAlgoritm;
using enum TacticalResult;
using enum BaseTactial::GroupId;
using Class = PlaycardClass;
using Condition = bool (*)(Context& context);

constexpr auto Ranges = UpdateTarget::AttackPoints | UpdateTarget::MovePoints;
// Lets a Gated move follow, typically after an attack. An action without an AfterStep leaves the
// gate as it finds it.
constexpr AfterStep Open{.UseMoveAction = true};
// Shuts the gate until an action with Open succeeds, and refreshes both sets of cells, which
// depend on where the playcard stands.
constexpr AfterStep Close{.UseMoveAction = false, .Refresh = Ranges};
// Shuts the gate but leaves the sets of cells as they are.
constexpr AfterStep CloseOnly{.UseMoveAction = false};

// Descriptions that several roles share. They label the actions and decide nothing.
constexpr auto AttackGoal = "Атака целевых объектов";
constexpr auto AttackOther = "Атака нецелевых объектов";
constexpr auto AttackAnyone = "Атака любых объектов рядом";
constexpr auto EngageGoal = "Перемещение для атаки целевого объекта(1)";
constexpr auto EngageOther = "Перемещение для атаки нецелевого объекта(1)";
constexpr auto ApproachGoal = "Перемещение к целевому объекту без атаки";
constexpr auto ApproachOther = "Перемещение к нецелевому объекту без атаки";
constexpr auto TakeSafePosition = "Перемещение в безопасную позицию для атаки";
constexpr auto TakeFiringCell = "Боец перемещается в клетку для атаки";
constexpr auto KeepWatch = "Боец активирует овервотч";
constexpr auto Evade = "Боец активирует осторожность";
constexpr auto Reload = "Перезарядка оружия";

// Conditions.

bool IsAlone(Context& context) { return context.Friends().size() == 1; }
// It is enough that either side is down to one: one against five counts, and so does five against
// one.
bool IsLastStand(Context& context) { return IsAlone(context) || context.Enemies().size() == 1; }
bool IsReckless(Context& context) { return IsLastStand(context) || context.AggressiveMode; }
bool IsExposed(Context& context) { return !IsOwnCellSafe(context); }

// Whole-number division, so a maximum of 7 gives 3.
std::int32_t HalfOfMaxPoints(Context& context) { return context.GetActivity(context.Self)->MaxActionPoints / 2; }

// Worked out from the attack cells held in the context, so it is as fresh as their last refresh.
float WeaponReach(Context& context) {
    return PlaycardHelper::GetWeaponDistance(context.Self, context.GetPoints(AiActionPointSet::AttackPoints));
}

// The shapes that the roles' actions are made of.

Routine When(Condition holds, Routine routine, TacticalResult otherwise = None) {
    return [=](Context& context) { return holds(context) ? routine(context) : otherwise; };
}

// The flag is read when the action is tried, not when the role is built, so one role serves many
// turns.
Routine Gated(Routine move) {
    return When([](Context& context) { return context.UseMoveAction; }, std::move(move), PersonAlreadyMove);
}

Routine Attack(Goals goals) {
    return [=](Context& context) { return DoSimpleAttackAction(context, goals); };
}

// The view is captured, not the text, so the id must outlive the role. String literals do.
Routine AttackWith(std::string_view abilityId) {
    return [=](Context& context) { return AbilityAttackTo(context, nullptr, abilityId); };
}

Routine Taser(Goals classes = {Class::Tank, Class::Housebreaker, Class::Killer, Class::Scout}) {
    return [=](Context& context) { return DoStunGunAttackAction(context, classes); };
}

// The selector is built once with the role and picks its enemies anew on each run. By default the
// reserve is that of one attack and no cell is dropped.
Routine AttackPosition(const Goals& goals, Reserve reserve = GetPointsForAttack(1), CellFilter dropsCell = nullptr) {
    return [=, enemies = GetEnemiesForGoal(goals)](Context& context) {
        return DoMoveToAttackPosition(context, enemies, reserve, dropsCell);
    };
}

/// To the least exposed cell from which a main goal can be hit, or else another one.
Routine FiringCell(const BaseTactial& role) {
    return [main = GetEnemiesForGoal(role.MainGoals), other = GetEnemiesForGoal(role.OtherGoals)](Context& context) {
        const auto result = DoMoveToAttackPosition_Sniper(context, main, GetPointsForAttack(1));
        // The other goals get their turn after any failure with the main ones, be it no target or
        // no cell. A retreat from a main goal that is too near counts as success and ends the
        // search.
        return result.IsSuccess() ? result : DoMoveToAttackPosition_Sniper(context, other, GetPointsForAttack(1));
    };
}

Routine Approach(EnemySelector enemies) {
    return [=](Context& context) { return DoMoveToEnemy(context, enemies); };
}

Routine Approach(const Goals& goals) { return Approach(GetEnemiesForGoal(goals)); }

Routine SafeApproach(EnemySelector enemies) {
    return [=](Context& context) { return DoMoveToEnemySafe(context, enemies); };
}

Routine SafeApproach(const Goals& goals) { return SafeApproach(GetEnemiesForGoal(goals)); }

/// Only once no main goal is left.
Routine SafeApproachToOthers(const BaseTactial& role) {
    // Unlike FiringCell, this does not fall back when a move against a main goal fails: as long as
    // one main goal exists, the others are not approached.
    return [main = GetEnemiesForGoal(role.MainGoals), approach = SafeApproach(role.OtherGoals)](Context& context) {
        return main(context).empty() ? approach(context) : FoundPrimaryTarget;
    };
}

// The scout's own routines.

ActionResultInfo ReloadWhenHalfEmpty(Context& context) {
    const auto magazine = context.Self.WeaponMagazine();
    // With a capacity of 5 the half is 2, so 3 shots left refuse the reload and 2 allow it.
    // Without a magazine the ability is tried anyway.
    if (magazine && magazine->ShotsLeft > magazine->Capacity / 2) return WeaponNotRequiredReloaded;
    return DoExecuteSelfAbility(context, "Reload");
}

/// A scout throws care to the wind when it is the last of its team and unhurt.
Routine AsSingleWarrior(Routine charge) {
    return [=](Context& context) -> ActionResultInfo {
        // Aggressive mode skips both tests below, so a wounded scout with friends charges too.
        if (context.AggressiveMode) return charge(context);
        if (!IsAlone(context)) return PersonIsNotOne;
        return context.Self.Health()->HitPoints < context.Self.Health()->MaxHitPoints ? HealthIsNotFull
                                                                                      : charge(context);
    };
}

// The killer's.

ActionResultInfo DoRoundKickAction(Context& context) {
    const std::string id = "RoundKick";
    if (!context.Self.HasAbility(id))
        return {AbilityNotFound, "Ability " + id + " not found " + context.Self.TemplateId()};
    // The kick needs at least two enemies that can be hit from the playcard's own cell.
    if (context.GetEnemyAtAttackRange(context.Self.Cell()).size() < 2) return MoreTargetsNeededForAbility;
    return DoExecuteSelfAbility(context, id);
}

// The sniper's.

bool IsSniperDuel(Context& context) {
    // The size has to be tested before front(), which is undefined on an empty list.
    return IsAlone(context) && context.Enemies().size() == 1 &&
           IsEnemyInGoals(context.GameData, context.Enemies().front(), {Class::Sniper});
}

// Looks at the move and the weapon before anything is spent, and so stands in for the gate in the
// sniper's target group.
bool CanReposition(Context& context) {
    return IsSniperDuel(context) && context.Self.CanMove() && !context.HasMovedInThisTurn() &&
           PlaycardHelper::CanUseWeapon(context.Self, context.ActionPoints());
}

ActionResultInfo SniperWeaponReload(Context& context) {
    const auto magazine = context.Self.WeaponMagazine();
    // With a capacity of 5, an empty magazine is reloaded anywhere, 3 shots left are topped up on
    // a safe cell only, and a full one is left alone. A weapon without a magazine goes straight to
    // ReloadWeapon.
    const bool isWanted =
        !magazine || magazine->ShotsLeft == 0 || (magazine->ShotsLeft < magazine->Capacity && IsOwnCellSafe(context));
    return isWanted ? ReloadWeapon(context) : AbilityNotApplicable;
}

ActionResultInfo DoSafeSniperOverwatch(Context& context) {
    // The points must match the weapon's cost exactly: with a cost of 4, having 5 points is
    // refused as well, which leaves them to the actions further down.
    if (context.ActionPoints() != context.WeaponCost()) return AbilityNotAD;
    return IsOwnCellSafe(context) ? DoOverwatch(context) : SafePointNotFound;
}

/// Lies in wait for an enemy that is within reach but out of sight.
ActionResultInfo DoSniperWaitTarget(Context& context) {
    const Point here = context.Self.Cell();
    // The reach is computed once, when the lambda is made, and not again for each enemy.
    const auto isLurking = [&, reach = WeaponReach(context)](const BattleEntity& enemy) {
        return Point::Distance(here, enemy.Cell()) < reach &&
               !context.IsVisibility(here, enemy.Cell(), ZoneLayer::Attack);
    };
    if (std::ranges::none_of(context.Enemies(), isLurking)) return TargetNotFound;
    const auto watch = DoOverwatch(context);
    // If an enemy lurks but the watch cannot be set, the whole turn ends here, so that no later
    // action walks the sniper out of its cell.
    return watch.IsSuccess() ? watch : StopActions;
}

/// Moves against the nearest goal, unless that is within reach already.
Routine AgainstNearest(const BaseTactial& role,
                       ActionResultInfo (*move)(Context& context, const EnemySelector& enemy)) {
    return [=, main = GetEnemiesForGoal(role.MainGoals),
            other = GetEnemiesForGoal(role.OtherGoals)](Context& context) -> ActionResultInfo {
        auto enemies = main(context);
        // The other goals are looked at only when there is no main goal at all; the nearest is
        // then sought within that one list.
        if (enemies.empty()) enemies = other(context);
        const auto distance = [&](const BattleEntity& enemy) {
            return Point::Distance(context.Self.Cell(), enemy.Cell());
        };
        const auto* nearest = FastMin(enemies, distance);
        // FastMin gives null for an empty list, so that is tested before the distance. An enemy
        // exactly at the reach still leads to a move.
        if (!nearest || distance(*nearest) < WeaponReach(context)) return EnemyForAttackNotFound;
        // The selector hands the move a single enemy. It refers to the local `enemies` through
        // `nearest`, which is sound because `move` calls it before this routine returns.
        return move(context, [&](Context&) { return BattleEntities{*nearest}; });
    };
}

}  // namespace

// clang-format off

BaseTactial TacticalHousebreaker() {
    // The weapon goes to main goals first, then the taser, then anyone else. Attacks open the gate
    // and moves shut it, so attacks and gated moves can alternate within a turn.
    BaseTactial role({Class::Killer, Class::Scout, Class::Sniper, Class::Solder});
    const auto& main = role.MainGoals;
    const auto& other = role.OtherGoals;
    // Defined once because both guarded groups use the same two moves; AddToGroup takes a copy for
    // each.
    const TacticalAction engageGoal{"DoMoveToAttackPosition({main})", EngageGoal, Gated(AttackPosition(main)), Close};
    const TacticalAction engageOther{"DoMoveToAttackPosition({other})", EngageOther, Gated(AttackPosition(other)), Close};

    role.AddToGroup(TargetForAttack, {
        {"DoSimpleAttackAction({main})", AttackGoal, Attack(main), Open},
        {"DoTaserAttack({main})", "Атака целевых объектов тазером", AttackWith("ItemTaser"), Open},
        {"DoSimpleAttackAction({other})", AttackAnyone, Attack(other), Open},
        engageGoal,
        engageOther,
    });
    // Cells to attack from are preferred to a plain approach, for which DoMoveToEnemy wants a cell
    // that uses up nearly all the points.
    role.AddToGroup(NonTargetForAttack, {
        engageGoal,
        engageOther,
        {"DoMoveToEnemy({main})", ApproachGoal, Gated(Approach(main)), Close},
        {"DoMoveToEnemy({other})", ApproachOther, Gated(Approach(other)), Close},
    });
    return role;
}

BaseTactial TacticalScout() {
    BaseTactial role({Class::Sniper, Class::Killer, Class::Solder});
    const auto& main = role.MainGoals;
    const auto& other = role.OtherGoals;

    // These have no AfterStep, so a success leaves both the gate and the sets of cells unchanged.
    // The group has no guard and is tried first on each pass.
    role.AddToGroup(FirstCommon, {
        {"ForceReloadWeapon()", "ForceReloadWeapon", ForceReloadWeapon},
        {"DoBombardmentAttack()", "Бомбардировка", DoBombardmentAttack},
        {"HolyBullet", "Sanador HolyBullet", DoHolyBulletAttack},
        {"LuckyVick", "LuckyVick Русская рулетка", DoRussianRoulette},
        {"Peso", "Peso Bribe", DoBribe},
        {"DoDelayedAttack", "Roland Концентрация", DoDelayedAttack},
    });
    // The move comes last, so it is tried when neither attack succeeds. It is not Gated itself,
    // but it shuts the gate for the moves that are.
    role.AddToGroup(TargetForAttack, {
        {"DoSimpleAttackAction({main})", AttackGoal, Attack(main), Open},
        {"DoSimpleAttackAction({other})", AttackOther, Attack(other), Open},
        {"DoSafePositionAndAttack()", TakeSafePosition, DoSafePositionAndAttack, CloseOnly},
    });
    // Reloading and careful approaches come before the riskier moves. Overwatch asks for a safe
    // cell and evasion for an exposed one, so at most one of the two fits a given position. The
    // single-warrior moves pass by the gate and leave it as it was; they only refresh the ranges.
    role.AddToGroup(NonTargetForAttack, {
        {"Prayer", "FatherChurch Prayer", DoPrayer},
        {"DoSpecialReloadWeapon_1", "Перезарядка оружия, если < 50% боезапас",
            When(IsOwnCellSafe, ReloadWhenHalfEmpty, SafePointNotFound)},
        {"DoMoveToEnemySafe_1({main})", ApproachGoal, Gated(SafeApproach(main)), Close},
        {"DoMoveToEnemySafe_2({other})", ApproachOther, Gated(SafeApproachToOthers(role)), Close},
        {"Pigzby", "Pigzby DonutsOverwatch", DoDonutsOverwatch},
        {"DoOverwatch (овервотч)", KeepWatch, When(IsOwnCellSafe, DoOverwatch, SafePointNotFound)},
        {"DoSingleWarior_MoveAT({main})", EngageGoal, AsSingleWarrior(AttackPosition(main)), {.Refresh = Ranges}},
        {"DoSingleWarriorMoveToEnemy({main})", ApproachGoal, AsSingleWarrior(Approach(main)), {.Refresh = Ranges}},
        {"DoEvasion (осторожность)", Evade, When(IsExposed, DoEvasion, SafePointNotFound)},
        {"DoMoveToAttackPosition_2({main})", EngageGoal,
            Gated(AttackPosition(main, GetPointsForAttack(1), IsSafeRow)), Close},
        {"DoMoveToAttackPosition_3({other})", EngageOther, Gated(AttackPosition(other)), Close},
    });
    role.AddToGroup(LastCommon, {
        {"DoReloadWeapon()", Reload, ReloadWeapon},
    });
    return role;
}

BaseTactial TacticalTank() {
    BaseTactial role({Class::Tank, Class::Sniper, Class::Solder});
    const auto& main = role.MainGoals;
    const auto& other = role.OtherGoals;
    // Capturing the references by value copies the lists themselves, so the routine does not
    // depend on the local `role`.
    const auto pullIn = [=](Context& context) { return DoAbilityCapureChain(context, main, other); };

    // Tried before any attack or move on each pass, whether or not an enemy is in the attack zone.
    role.AddToGroup(FirstCommon, {
        {"DoCartBlance()", "Установка карт-бланша", DoAbilityCartBlance},
        {"DoInsectecide()", "Выполнение абилки Инсектицид, если есть хотя бы 1 боец врага", DoAbilityInsecticide},
        {"ForceReloadWeapon()", "ForceReloadWeapon", ForceReloadWeapon},
    });
    role.AddToGroup(TargetForAttack, {
        {"DoSimpleAttackAction({main})", AttackGoal, Attack(main), Open},
        {"DoSimpleAttackAction({other})", AttackAnyone, Attack(other), Open},
    });
    // The chain goes first and refreshes only the attack cells, so that an enemy it brings into
    // reach can open the target group on the next pass. All the moves after it share one gate:
    // when one succeeds, the rest are shut out until an attack opens it again.
    role.AddToGroup(NonTargetForAttack, {
        {"DoCapureChain({main})", "Выполнение абилки притягивание цепью, если есть хотя бы 1 боец врага",
            pullIn, {.Refresh = UpdateTarget::AttackPoints}},
        {"DoMoveToAttackPosition({main})", EngageGoal, Gated(AttackPosition(main)), Close},
        {"DoMoveToAttackPosition({other})", EngageOther, Gated(AttackPosition(other)), Close},
        {"DoMoveToEnemy({main})", ApproachGoal, Gated(Approach(main)), Close},
        {"DoMoveToEnemy({other})", ApproachOther, Gated(Approach(other)), Close},
        {"DoMoveToEnemySafe_3({other})", "Перемещение", Gated(SafeApproach(main)), Close},
        {"DoMoveToEnemySafe_3({other})", "Перемещение", Gated(SafeApproachToOthers(role)), Close},
        {"DoMoveToSafeRow_5()", "Перемещение", Gated(DoMoveToSafeRow), Close},
    });
    role.AddToGroup(LastCommon, {
        {"DoReloadWeapon()", ApproachOther, ReloadWeapon},
    });
    return role;
}

BaseTactial TacticalKiller() {
    BaseTactial role({Class::Sniper, Class::Solder});
    const auto& main = role.MainGoals;
    // Unlike OtherGoals, this list also holds None, because EnumValues returns every value of the
    // enum.
    const Goals everyone = EnumValues<Class>();
    const auto rush = [=](Context& context) { return DoSavageRush(context, main); };
    // Holds at exactly half: with a maximum of 8 that means 4 points, not 3 or 5.
    const auto hasHalfLeft = [](Context& context) { return context.ActionPoints() == HalfOfMaxPoints(context); };
    // Half is both kept back and set as the limit of the route. With 8 of 8 points, a gap of up to
    // 4 passes and the move may cost at most 4.
    const auto keepHalf = [](Context& context, const BattleEntity&) { return HalfOfMaxPoints(context); };
    // A reserve of 0 lets the gap take all the points, and DoMoveToAttackPosition reads it as no
    // limit on the cost of the route.
    const auto charge = AttackPosition(everyone, [](Context&, const BattleEntity&) { return 0; });

    role.AddToGroup(FirstCommon, {
        {"MessengerRay", "MessengerRay Последняя мука", DoMessengerRayActive},
        {"ElPerro", "ElPerro SavageRush", rush},
        {"DoSkullcrusher", "Bruno Череполом", DoSkullcrusher},
        {"DoSmoko", "Bruno Перекур", DoSmoko},
    });
    // Only the kick opens the gate; the other attacks leave it as it is. A reckless killer strikes
    // at any class before it looks for its main goals.
    role.AddToGroup(TargetForAttack, {
        {"DoRoundKick", "Атака размашистым ударом", DoRoundKickAction, Open},
        {"DoSimpleAttackAction_SingleWarrior_1()", AttackGoal, When(IsReckless, Attack(everyone))},
        {"DoSimpleAttackAction({main})", AttackGoal, Attack(main)},
        {"DoTaserAttackAction()", AttackGoal, Taser()},
        {"DoSimpleAttackAction({other})", AttackAnyone, Attack(role.OtherGoals)},
    });
    // Abilities come before movement, and evasion and overwatch are left for when no move
    // succeeds. The charges are not Gated, so they may follow a move that shut the gate.
    role.AddToGroup(NonTargetForAttack, {
        {"DoTaserAttackAction()", AttackGoal, Taser()},
        {"DoSmoko", "Бруно курит", DoSmokoAction},
        {"DoVendigo", "Применяем вендиго для всех", DoVendigo},
        {"DoCannibal()", "Активация каннибализма", DoCannibal},
        {"Gutting", "Мясник Потрошение", AttackWith("Gutting")},
        {"Dinner", "MingMing Dinner", AttackWith("Dinner")},
        {"DoMoveToAttackPosition_1({main})", EngageGoal,
            Gated(When(hasHalfLeft, AttackPosition(main, GetPointsForAttack(1), IsSafeRow))), Close},
        {"DoMoveToAttackPosition_2({other})", EngageGoal, Gated(AttackPosition(main, keepHalf)), Close},
        {"DoSingleWarrior_1({other})", EngageGoal, When(IsLastStand, charge), Close},
        {"DoSingleWarrior_2({other})", EngageGoal, charge, Close},
        {"DoSingleWarrior_Move_1({other})", EngageGoal, Gated(When(IsReckless, Approach(AllEnemies))), Close},
        {"DoMoveToEnemySafe_3({main})", ApproachGoal, Gated(SafeApproach(main)), Close},
        {"DoMoveToEnemySafe_4({other})", ApproachOther, Gated(SafeApproachToOthers(role)), Close},
        {"DoEvasion (осторожность)", Evade, DoEvasion},
        {"DoOverwatch (овервотч)", KeepWatch, DoOverwatch},
    });
    return role;
}

BaseTactial TacticalSolder() {
    BaseTactial role({Class::Scout, Class::Killer, Class::Tank, Class::Solder});
    const auto& main = role.MainGoals;
    const auto& other = role.OtherGoals;

    // Special abilities take precedence over shooting. The prankster action is the one here that
    // refreshes the context: enemies as well as both sets of cells.
    role.AddToGroup(FirstCommon, {
        {"ForceReloadWeapon()", "ForceReloadWeapon", ForceReloadWeapon},
        {"DoSuicideAttack()", "Самоубийственная атака", DoSuicideAttack},
        {"DoSelfImmolation()", "Самосжигаемся", DoSelfImmolation},
        {"DoBarrage()", "Заградительный огонь", DoBarrage},
        {"DoCastling()", "Рокировка", DoCastling},
        {"DoPrankster()", "Подвешиваем шарик к бойцу", DoPrankster, {.Refresh = UpdateTarget::Enemies | Ranges}},
        {"DoShieldWall()", "Глухая оборона", DoShieldWall},
    });
    // An attack on a main goal leaves the gate as it is, while one on another class opens it.
    role.AddToGroup(TargetForAttack, {
        {"DoSimpleAttackAction({main})", AttackGoal, Attack(main)},
        {"DoSimpleAttackAction({other})", AttackAnyone, Attack(other), Open},
        {"DoTaserAttackAction()", AttackGoal, Taser(Goals())},
    });
    // FiringCell appears twice. An exposed soldier may use it even with the gate shut, whereas on
    // a safe cell it has to wait for an open gate and comes last.
    role.AddToGroup(NonTargetForAttack, {
        {"DoCombatSupport()", "Боевая поддержка", DoCombatSupport},
        {"DoMoveToSafePositionAndAttack()", TakeSafePosition, Gated(DoSafePositionAndAttack), Close},
        {"DoAttackAction_2", TakeFiringCell, When(IsExposed, FiringCell(role), PositionIsSafe), Close},
        {"DoMoveToEnemy()", ApproachGoal, Gated(SafeApproach(AllEnemies)), Close},
        {"DoSingleWarior({main})", EngageGoal, When(IsAlone, AttackPosition(main)), Close},
        {"DoSingleWarior({other})", EngageGoal, When(IsAlone, AttackPosition(other)), Close},
        {"DoAttackAction_3", TakeFiringCell, Gated(When(IsOwnCellSafe, FiringCell(role), PositionIsSafe)), Close},
    });
    // In a team of more than two, DoAction reaches this group only if the playcard has not yet
    // acted. Overwatch is preferred to evasion, and reloading is the last resort.
    role.AddToGroup(LastCommon, {
        {"DoOverwatch (овервотч)", KeepWatch, DoOverwatch},
        {"DoEvasion (осторожность)", Evade, DoEvasion},
        {"DoReloadWeapon()", ApproachOther, ReloadWeapon},
    });
    return role;
}

BaseTactial TacticalSniper() {
    BaseTactial role({Class::Solder, Class::Killer, Class::Scout, Class::Tank, Class::Housebreaker});
    const auto& main = role.MainGoals;
    constexpr auto Reposition = "Перемещение для атаки целевого объекта(1) (когда рядом есть нецелевой)";
    // Has to stay without captures: AgainstNearest takes a plain function pointer, to which only
    // such a lambda converts.
    const auto engage = [](Context& context, const EnemySelector& enemy) {
        return DoMoveToAttackPosition_Sniper(context, enemy, GetPointsForAttack(1));
    };

    role.AddToGroup(FirstCommon, {
        {"DoTaserAttackAction()", AttackGoal, Taser()},
    });
    // In a duel with another sniper, one that cannot shoot first tries a new firing cell and then
    // sets a watch. Repositioning needs no gate, because CanReposition tests for an earlier move
    // itself.
    role.AddToGroup(TargetForAttack, {
        {"DoSimpleAttackAction({main})", AttackGoal, Attack(main)},
        {"DoSimpleAttackAction({other})", AttackOther, Attack(role.OtherGoals)},
        {"DoMoveToAttackPosition({main})", Reposition, When(CanReposition, AttackPosition(main)), Close},
        {"DoOverwatch_1()", Reposition, When(IsSniperDuel, DoOverwatch)},
    });
    // The reload comes first because no enemy is in the attack zone. After that, actions that hold
    // or improve the cell precede those that advance, and the open approach towards any enemy is
    // the last move. The final overwatch has no condition and takes what is left.
    role.AddToGroup(NonTargetForAttack, {
        {"DoReloadWeapon()", Reload, SniperWeaponReload},
        {"DoС4Action()", "Размещение C4", C4ExplosionAction},
        {"DoAttackAction_2", TakeFiringCell, When(IsExposed, FiringCell(role), PositionIsSafe), Close},
        {"DoMoveToSafePositionAndAttack()", TakeSafePosition, Gated(DoSafePositionAndAttack), Close},
        {"DoSafeSniperOverwatch()", TakeSafePosition, DoSafeSniperOverwatch},
        {"DoWaitTarget()", "Ожидание цели", When(IsOwnCellSafe, DoSniperWaitTarget, SafePointNotFound)},
        {"DoMoveToEnemySafe_1()", "Двигаемся к противнику по безопасным клеткам",
            Gated(AgainstNearest(role, DoMoveToEnemySafe)), Close},
        {"DoMoveToSafeRow_1", "Боец перемещается в безопасную клетку (Атака по ней равна 0)",
            Gated(DoMoveToSafeRow), Close},
        {"DoAttackAction_1", TakeFiringCell, When(IsExposed, AgainstNearest(role, engage), PositionIsSafe), Close},
        {"DoMoveToEnemy_1({main})", EngageGoal, Gated(Approach(AllEnemies)), Close},
        {"DoOverwatch()", Reposition, DoOverwatch},
    });
    // Having no guard, this group offers the reload even with an enemy in the zone and a weapon
    // that cannot be used, when both guarded groups are closed.
    role.AddToGroup(LastCommon, {
        {"DoReloadWeapon()", Reload, SniperWeaponReload},
        {"DoEvasion_1 (осторожность)", Evade, When(IsExposed, DoEvasion, PositionIsSafe)},
    });
    return role;
}

// clang-format on

BaseTactial TacticalFake() {
    BaseTactial role;
    role.AddToGroup(FirstCommon, {{"DoOverwatch (овервотч)", KeepWatch, DoOverwatch}});
    role.AddToGroup(TargetForAttack,
                    {{"DoSimpleAttackAction_SingleWarrior_1()", AttackGoal, Attack(EnumValues<Class>())}});
    return role;
}

// The roles are built on the first call and kept until the program ends, so the pointer stays
// valid and is shared by all playcards of the class. None gets a housebreaker's tactics. A class
// that is not in the map gives null, which the caller has to test.
BaseTactial* TacticalHelper::GetTactical(PlaycardClass className) {
    static std::map<Class, BaseTactial> Tacticals{
        {Class::None, TacticalHousebreaker()}, {Class::Housebreaker, TacticalHousebreaker()},
        {Class::Scout, TacticalScout()},       {Class::Tank, TacticalTank()},
        {Class::Killer, TacticalKiller()},     {Class::Solder, TacticalSolder()},
        {Class::Sniper, TacticalSniper()},
    };
    const auto found = Tacticals.find(className);
    return found == Tacticals.end() ? nullptr : &found->second;
}

}  // namespace scorvex::ai
