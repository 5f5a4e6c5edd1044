/*
 * Picks a playcard's weapon, tests whether an ability is ready and builds the command that uses
 * it, without running that command. The type in the template selects the command class, and the
 * target must already hold what that class needs.
 */
#include "shared/ai/ability_helper.h"

#include "shared/commands/tactical/ability_commands.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/game_data.h"

namespace scorvex::ai::AbilityHelper {
namespace {

template <class Kind>
const Kind& TargetAs(const AbilityTarget& target) {
    if (const auto* found = std::get_if<Kind>(&target)) return *found;
    throw InvalidCastException("The ability cannot be aimed at a target of that kind.");
}

}  // namespace

const tactical::WeaponComponent* GetWeapon(const BattleEntity& playcard) {
    // The result is a plain pointer that does not keep the weapon alive, so it should not be
    // stored.
    if (const auto ranged = playcard.RangedWeapon()) return ranged.get();
    return playcard.MeleeWeapon().get();
}

bool CanUseAbility(const Ability& ability) { return ability.IsNotOnCooldown() && ability.HasCharges(); }

std::int32_t SafeEvalCost(const AbilityTemplate& abilityTemplate, const AbilityContext& context) {
    // An empty formula is not invoked; the cost is then 0.
    return abilityTemplate.UseCost ? abilityTemplate.UseCost.Invoke(context) : 0;
}

Shared<Command> CreateUseCommand(const AbilityTemplate& abilityTemplate, const BattleEntity& castor,
                                 const AbilityTarget& target) {
    const auto& id = abilityTemplate.Id;
    switch (abilityTemplate.Type) {
        case AbilityType::Self: return std::make_shared<UseSelfAbilityCommand>(castor.Id(), id);
        case AbilityType::Targeted:
            return std::make_shared<UseTargetedAbilityCommand>(castor.Id(), id, TargetAs<BattleEntity>(target).Id());
        // Every type but `Self` and `Targeted` ends up here and needs a `Point`. The default
        // target holds nothing, so it suits `Self` alone and throws for the others.
        default: return std::make_shared<UseGroundAbilityCommand>(castor.Id(), id, TargetAs<Point>(target));
    }
}

Shared<Command> CreateUseCommand(const Ability& ability, const GameData& gameData, const BattleEntity& castor,
                                 const AbilityTarget& target) {
    return CreateUseCommand(gameData.GetAbilityTemplate(ability.TemplateId), castor, target);
}

}  // namespace scorvex::ai::AbilityHelper
