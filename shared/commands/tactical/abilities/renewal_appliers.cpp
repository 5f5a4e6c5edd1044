/*
 * Gives back moves, cooldowns and charges by writing straight to the components and abilities of
 * the caster or the target. Each applier pairs such a write with the base Apply, and the order
 * matters: some renew only after Apply succeeds, while others renew first and then return what
 * Apply gives.
 */
#include "shared/commands/tactical/abilities/renewal_appliers.h"

#include "base/numerics.h"
#include "shared/commands/execution_context.h"
#include "shared/commands/tactical/abilities/weapon_ability.h"
#include "shared/data/accessors/templates_by_id.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/playcards.h"

namespace scorvex {
namespace {

void RenewMove(const BattleEntity& entity) {
    if (const auto movement = entity.Movement()) movement->MadeMoveInThisTurn = false;
}

/// False when the entity has no attack to renew.
bool RenewAttack(const BattleEntity& entity, const GameData& gameData) {
    const auto attack = GetWeaponAbility(entity, gameData);
    if (attack) attack->Cooldown = 0;
    return attack != nullptr;
}

// False for a null event and for one that is not an ability use.
bool IsUseOfPlainAttack(const EntityEvents* event, const GameData& gameData) {
    const auto* use = event ? event->AbilityUse() : nullptr;
    return use && (use->AbilityTemplateId == gameData.Abilities().RangedAttack().Id ||
                   use->AbilityTemplateId == gameData.Abilities().MeleeAttack().Id);
}

// Null for anything but a playcard, and for a playcard whose template is not found.
const PlaycardTemplate* FindPlaycardTemplate(const BattleEntity& entity, const GameData& gameData) {
    return entity.IsPlaycard() ? gameData.FindPlaycardTemplate(entity.Playcard()->TemplateId) : nullptr;
}

/// The entity's abilities on cooldown that its playcard template lists as active ones.
std::vector<Shared<Ability>> GetRestingAbilities(const BattleEntity& entity, const PlaycardTemplate& playcardTemplate) {
    std::vector<Shared<Ability>> resting;
    if (!entity.Abilities()) return resting;
    for (const auto& ability : *entity.Abilities()) {
        const auto isThatActive = [&](const AbilityTemplate& own) {
            return own.Id == ability->TemplateId && !own.IsPassive();
        };
        // An ability that the template does not list, or lists as passive, keeps its cooldown. The
        // result follows the order of the entity's own list, which decides what
        // DeathRowAbilityApplier picks.
        if (ability->IsOnCooldown() && playcardTemplate.Abilities.Exists(isThatActive)) resting.push_back(ability);
    }
    return resting;
}

}  // namespace

bool CarteBlancheAbilityApplier::Apply(ExecutionContext& context) {
    if (!RollForSuccess(context) || !Target().IsPlaycard() || !Target().Movement()) return false;
    // Comes before Apply, so the move stays renewed even if Apply returns false.
    RenewMove(Target());
    return TargetedAbilityApplier::Apply(context);
}

bool UnlimitedMoveAbilityApplier::Apply(ExecutionContext& context) {
    if (!TargetedAbilityApplier::Apply(context)) return false;
    RenewMove(Target());
    return true;
}

bool UnlimitedMovePassiveAbilityApplier::Apply(ExecutionContext& context) {
    if (!TargetedAbilityApplier::Apply(context)) return false;
    RenewMove(Source());
    return true;
}

// False also when the target has no weapon attack, though the effects are on by then.
bool UnlimitedAttackAbilityApplier::Apply(ExecutionContext& context) {
    return TargetedAbilityApplier::Apply(context) && RenewAttack(Target(), context.GameData());
}

bool UnlimitedAttackPassiveAbilityApplier::Apply(ExecutionContext& context) {
    // The event is tested first, so the use of another ability brings on no effects.
    return IsUseOfPlainAttack(abilityContext_.Event, context.GameData()) && TargetedAbilityApplier::Apply(context) &&
           RenewAttack(Source(), context.GameData());
}

bool RefreshCooldownAbilityApplier::Apply(ExecutionContext& context) {
    if (!RollForSuccess(context)) return false;
    // A target without a playcard template has nothing renewed but still goes on to Apply, unlike
    // in DeathRowAbilityApplier.
    if (const auto* playcardTemplate = FindPlaycardTemplate(Target(), context.GameData())) {
        for (const auto& ability : GetRestingAbilities(Target(), *playcardTemplate)) ability->Cooldown = 0;
    }
    return TargetedAbilityApplier::Apply(context);
}

bool DeathRowAbilityApplier::Apply(ExecutionContext& context) {
    if (!RollForSuccess(context)) return false;
    const auto* playcardTemplate = FindPlaycardTemplate(Target(), context.GameData());
    if (!playcardTemplate) return false;

    const auto resting = GetRestingAbilities(Target(), *playcardTemplate);
    // With cooldowns of 0, 2 and 3 in list order, the 2 is ended and the 3 stays. With none
    // resting, Apply still runs.
    if (!resting.empty()) resting.front()->Cooldown = 0;
    return TargetedAbilityApplier::Apply(context);
}

bool BagMolotovAbilityApplier::Apply(ExecutionContext& context) {
    if (!TargetedAbilityApplier::Apply(context)) return false;
    const auto molotov = Source().GetAbility(context.GameData().Abilities().ItemMolotovCocktail().Id);
    // Only a count that is set can grow: 0 becomes 1, while an unset one stays unset. At the top
    // of its range the sum wraps round.
    if (molotov && molotov->Charges) molotov->Charges = WrappingAdd(*molotov->Charges, 1);
    return true;
}

}  // namespace scorvex
