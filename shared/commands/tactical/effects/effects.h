#pragma once

#include <cstdint>

#include "shared/commands/tactical/effects/attributes.h"
#include "shared/world/tactical/battle_entity.h"

namespace scorvex {

class ExecutionContext;

// The life of an effect on one entity. Every change of a value, every status and every borrowed ability is an effect.
//
// Applying or withdrawing one fires triggers, which may add, withdraw and remove others. So an index into `Active` is
// good only until the next call, and effects are held by pointer across one.
namespace tactical::Effects {

/// Applies an instant effect at once, and keeps a lasting one in `Active`. Effects stack: none replaces another.
void AddEffect(const BattleEntity& subject, Shared<Effect> effect, ExecutionContext& context);
void AddEffect(const BattleEntity& subject, const EffectTemplate& effectTemplate, float value, IdentityRef source,
               ExecutionContext& context);

/// Gives each of the entity's weapons the effect, the melee weapon first.
void AddWeaponEffect(const BattleEntity& subject, const WeaponEffectTemplate& weaponEffectTemplate,
                     const IdentityRef& source, ExecutionContext& context);

/// Withdraws the effects that have run out, and applies the delayed ones that are due.
void ApplyPendingEffects(const BattleEntity& subject, ExecutionContext& context);

/// Ends the active effect at that index now, whatever is left of its duration.
void CancelEffect(const BattleEntity& subject, std::int32_t effectIndex, ExecutionContext& context,
                  const IdentityRef& source);

/// The change that the effect would make now, before any damage reduction.
float GetChange(const BattleEntity& subject, const Effect& effect);

// The single steps of the operations above.

void ApplyEffect(const BattleEntity& subject, Effect& effect, ExecutionContext& context);
/// Undoes exactly the change that applying made.
void WithdrawEffect(const BattleEntity& subject, Effect& effect, ExecutionContext& context,
                    const IdentityRef& sourceOverride = nullptr);
/// Takes that very effect out of `Active`, if it is still there, and keeps it in `Applied` when it changed anything.
void RemoveActiveEffect(EffectsComponent& effects, const Effect& effect);
/// Makes the status the union of the active effects' statuses again.
void UpdateStatusEffects(const BattleEntity& subject, ExecutionContext& context, EffectsComponent& effects,
                         const IdentityRef& source = nullptr);
void GrantAbility(const BattleEntity& subject, const Effect& effect, ExecutionContext& context);
void RemoveAbility(const BattleEntity& subject, const Effect& effect, ExecutionContext& context);

}  // namespace tactical::Effects
}  // namespace scorvex
