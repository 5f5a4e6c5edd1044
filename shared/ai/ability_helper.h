#pragma once

#include <functional>
#include <variant>

#include "shared/commands/command_processor.h"
#include "shared/commands/tactical/abilities/weapon_ability.h"

namespace scorvex {
class AbilityContext;
}

namespace scorvex::ai {

/// How a bot acts: whoever plays its team runs the command on the battle.
using CommandExecutor = std::function<ExecutionResult(const Shared<Command>& command)>;

/// What an ability is aimed at: nothing, an entity or a cell.
using AbilityTarget = std::variant<std::monostate, BattleEntity, Point>;

namespace AbilityHelper {

using scorvex::GetWeaponAbility;

/// The ranged weapon, or else the melee one, or null.
const tactical::WeaponComponent* GetWeapon(const BattleEntity& playcard);

/// It is off cooldown and has a charge.
bool CanUseAbility(const Ability& ability);

/// An ability without a cost formula is free.
std::int32_t SafeEvalCost(const AbilityTemplate& abilityTemplate, const AbilityContext& context);

/// Throws `InvalidCastException` when the target is not of the kind that the ability takes.
Shared<Command> CreateUseCommand(const AbilityTemplate& abilityTemplate, const BattleEntity& castor,
                                 const AbilityTarget& target = {});
Shared<Command> CreateUseCommand(const Ability& ability, const GameData& gameData, const BattleEntity& castor,
                                 const AbilityTarget& target = {});

}  // namespace AbilityHelper
}  // namespace scorvex::ai
