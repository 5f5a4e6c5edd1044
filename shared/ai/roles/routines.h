#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "shared/ai/ability_helper.h"
#include "shared/ai/roles/action_result.h"
#include "shared/ai/roles/decision_context.h"
#include "shared/data/strategy/strategy_enums.h"

// What the roles are put together from. A routine looks at the battle and proposes commands, or says why it has none.
namespace scorvex::ai::TacticalAlgoritm {

using Context = AiDecisionContext;

/// Classes of enemies.
using Goals = std::vector<PlaycardClass>;
using EnemySelector = std::function<BattleEntities(Context& context)>;
/// The action points that a move must leave for attacking an enemy.
using Reserve = std::function<std::optional<std::int32_t>(Context& context, const BattleEntity& enemy)>;
using CellFilter = bool (*)(Context& context, const MovePointRating& rating);

// Targets and costs: attack_routines.cpp.

bool IsEnemyInGoals(const GameData& gameData, const BattleEntity& enemy, const Goals& goals);
/// Throws when the game data has no playcard of that id.
bool IsEnemyInGoals(const GameData& gameData, std::string_view templateId, const Goals& goals);
EnemySelector GetEnemiesForGoal(Goals goals);
BattleEntities AllEnemies(Context& context);
BattleEntities GetEnemyInAttackZone(Context& context, const Goals& goals);
/// The cost of so many uses of the weapon.
Reserve GetPointsForAttack(std::int32_t value);

/// Whether something that cannot be walked through stands before the enemy, which halves the damage.
bool IsLineBlocked(const Context& context, const BattleEntity& playcard, const BattleEntity& enemy);

// Each of these is absent when the playcard cannot use its weapon now, or the weapon does no harm.
std::optional<std::int32_t> GetPointsForKilledPlaycard(Context& context, const BattleEntity& playcard,
                                                       const BattleEntity& enemy);
std::optional<float> GetTotalDamageAfterAttack(Context& context, const BattleEntity& playcard,
                                               const BattleEntity& enemy);
/// The points for a telling blow: four fifths of the enemy's hit points, or a fifth of its maximum.
std::optional<std::int32_t> GetMinimalPointsForKilled(Context& context, const BattleEntity& enemy);

std::optional<BattleEntity> GetEnemyForKilledInAttackZone(Context& context);
BattleEntities GetPotentiallyEnemiesForKill(Context& context);
/// Those of them that are out of range, and so worth a move.
BattleEntities GetEnemiesForKill(Context& context);

// Abilities in general.

/// Absent unless the playcard can use it now.
Shared<Ability> GetAbility(const Context& context, std::string_view abilityTemplateId);
Shared<Ability> GetGroundAbility(const Context& context);
std::int32_t GetCost(const Context& context, const Shared<Ability>& ability);
Shared<Command> Use(const Context& context, const Ability& ability, const AbilityTarget& target = {});
Shared<Command> MoveTo(const Context& context, Point cell);
ActionResultInfo DoExecuteSelfAbility(Context& context, std::string_view abilityTemplateId);
bool IsRangedAttackAbility(const GameData& gameData, const Ability& weaponAbility);

/// The candidate whose blast hits the most enemies, at least `least`, and no friend. `enough` ends the search.
std::optional<Point> FindBlastCell(Context& context, const AbilityTemplate& weapon, const Zone& candidates, int least,
                                   int enough);

// Attacks.

ActionResultInfo DoFinishingOffAttackAction(Context& context);
/// Attacks the weakest of the goals in range.
ActionResultInfo DoSimpleAttackAction(Context& context, const Goals& goals);
/// Prefers a stimulant, then a grenade, then an ability, then the weapon.
ActionResultInfo DoAttackToEnemy(Context& context, const BattleEntity& enemyForAttack);
/// With no `enemyTarget`, any enemy will do.
ActionResultInfo AbilityAttackTo(Context& context, const BattleEntity* enemyTarget, std::string_view abilityTemplateId);
ActionResultInfo WeaponAttackTo(Context& context, const BattleEntity* enemyTarget);
ActionResultInfo AbilityGrenadeAttackTo(Context& context);
ActionResultInfo DoBarrelAttackAction(Context& context);
ActionResultInfo DoStunGunAttackAction(Context& context, const Goals& playcardClasses);
ActionResultInfo DoDelayedAttack(Context& context);
/// With at most one shot left.
ActionResultInfo ReloadWeapon(Context& context);
/// With none left.
ActionResultInfo ForceReloadWeapon(Context& context);

// Moves: move_routines.cpp.

/// The enemies could take at most a fifth of the playcard's maximum hit points there.
bool IsSafeRow(Context& context, const MovePointRating& rating);
bool IsOwnCellSafe(Context& context);

/// To a cell from which an enemy can be attacked, but to none that `dropsCell` names.
ActionResultInfo DoMoveToAttackPosition(Context& context, const EnemySelector& enemies, const Reserve& reserve,
                                        CellFilter dropsCell = nullptr);
/// The same, minding the danger first, and backing off from an enemy that is too close to be hit.
ActionResultInfo DoMoveToAttackPosition_Sniper(Context& context, const EnemySelector& enemies, const Reserve& reserve,
                                               CellFilter dropsCell = nullptr);
/// Spends the team's last points on coming closer.
ActionResultInfo DoMoveToEnemy(Context& context, const EnemySelector& enemies, CellFilter keepsCell = nullptr);
ActionResultInfo DoMoveToEnemySafe(Context& context, const EnemySelector& enemies);
ActionResultInfo DoMoveToSafeRow(Context& context);
ActionResultInfo DoSafePositionAndAttack(Context& context);
/// Whatever works: retreat, attack, or advance.
ActionResultInfo DoMoveToEvaquation(Context& context);

// Particular abilities: ability_routines.cpp.

/// These bots never keep watch nor set off a charge, so the two never act.
ActionResultInfo DoOverwatch(Context& context);
ActionResultInfo C4ExplosionAction(Context& context);

ActionResultInfo DoEvasion(Context& context);
ActionResultInfo DoDonutsOverwatch(Context& context);
ActionResultInfo DoSmokoAction(Context& context);
ActionResultInfo DoSmoko(Context& context);
ActionResultInfo DoAbilityCartBlance(Context& context);
ActionResultInfo DoAbilityInsecticide(Context& context);
ActionResultInfo DoAbilityCapureChain(Context& context, const Goals& goals, const Goals& otherGoals);
ActionResultInfo DoVendigo(Context& context);
ActionResultInfo DoCannibal(Context& context);
ActionResultInfo DoSuicideAttack(Context& context);
ActionResultInfo DoBarrage(Context& context);
ActionResultInfo DoCombatSupport(Context& context);
ActionResultInfo DoPrankster(Context& context);
ActionResultInfo DoSelfImmolation(Context& context);
ActionResultInfo DoShieldWall(Context& context);
ActionResultInfo DoCastling(Context& context);
ActionResultInfo DoBombardmentAttack(Context& context);
ActionResultInfo DoHolyBulletAttack(Context& context);
ActionResultInfo DoPrayer(Context& context);
ActionResultInfo DoSkullcrusher(Context& context);
ActionResultInfo DoMessengerRayActive(Context& context);
ActionResultInfo DoRussianRoulette(Context& context);
ActionResultInfo DoSavageRush(Context& context, const Goals& goals);
ActionResultInfo DoBribe(Context& context);
ActionResultInfo DoAnnaFlameActive(Context& context);

}  // namespace scorvex::ai::TacticalAlgoritm
