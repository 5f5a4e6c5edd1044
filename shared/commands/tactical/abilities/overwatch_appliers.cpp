/*
 * Finds the attack that the user's weapon grants and hands it to Common::StartOverwatch as the one
 * the watch will fire. Two of the appliers start a watch from their own ability; the renewer looks
 * for an interruption among the context's events and then starts the weapon's overwatch ability
 * again. The lookups share one choice of weapon, so the attack and the overwatch ability belong
 * together.
 */
#include "shared/commands/tactical/abilities/overwatch_appliers.h"

#include <algorithm>

#include "shared/commands/execution_context.h"
#include "shared/commands/tactical/common.h"
#include "shared/data/accessors/templates_by_id.h"
#include "shared/data/battle/battle_settings.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/weapons.h"
#include "shared/events/battlefield_events.h"

namespace scorvex {

using namespace tactical;

namespace {

// A melee weapon counts only when there is no ranged one; null when the watcher has neither.
Shared<WeaponComponent> WatchWeaponOf(const BattleEntity& watcher) {
    if (auto ranged = watcher.RangedWeapon()) return ranged;
    return watcher.MeleeWeapon();
}

/// The first attack that a weapon grants, which is what a watch fires; null when it grants none.
const AbilityTemplate* FindAttackAbility(const WeaponTemplate& weaponTemplate, const GameData& gameData) {
    for (const auto& granted : weaponTemplate.GrantedAbilities) {
        if (gameData.BattleSettings().AttackAbilities.Contains(granted)) return &granted;
    }
    return nullptr;
}

const AbilityTemplate* FindAttackAbility(const BattleEntity& watcher, const GameData& gameData) {
    const auto weapon = WatchWeaponOf(watcher);
    return weapon ? FindAttackAbility(gameData.GetWeaponTemplate(weapon->TemplateId), gameData) : nullptr;
}

/// The overwatch ability that the watcher's weapon gave it.
Shared<Ability> FindOverwatchAbility(const BattleEntity& watcher, const GameData& gameData) {
    // The weapon is used unchecked below, so call this only after FindAttackAbility has found an
    // attack for the same watcher, which proves that there is a weapon.
    const auto weapon = WatchWeaponOf(watcher);
    for (const auto& ability : *watcher.Abilities()) {
        if (ability->ProvidedBy == weapon->GetIdentity() &&
            gameData.BattleSettings().OvewatchAbilities.Contains(gameData.GetAbilityTemplate(ability->TemplateId))) {
            return ability;
        }
    }
    return nullptr;
}

bool WasInterrupted(const BattleEntity& watcher, const ExecutionContext& context) {
    return std::ranges::any_of(context.Events, [&](const AnyOf<IEvent>& event) {
        const auto interruption = event.As<EntityOverwatchInterruptedEvent>();
        return interruption && interruption->Entity == watcher.Identity();
    });
}

}  // namespace

bool OverwatchAbilityApplier::Apply(ExecutionContext& context) {
    // These go on before the weapon is looked at, so they stay even when the lack of an attack
    // makes the result false.
    ApplySelfEffects(context);
    const auto& gameData = context.GameData();
    const auto weapon = WatchWeaponOf(Source());
    const auto* weaponTemplate = weapon ? gameData.FindWeaponTemplate(weapon->TemplateId) : nullptr;
    const auto* attack = weaponTemplate ? FindAttackAbility(*weaponTemplate, gameData) : nullptr;
    if (!attack) return false;

    Common::StartOverwatch(abilityContext_.Ability, Source(), attack->Id, context);
    if (const auto movement = Source().Movement()) movement->MadeMoveInThisTurn = true;
    // A cooldown that is already running is left alone: 0 becomes 1, but 3 stays 3 and is not cut
    // short.
    if (const auto held = Source().GetAbility(attack->Id); held && held->IsNotOnCooldown()) held->Cooldown = 1;
    return TargetedAbilityApplier::Apply(context);
}

bool DonutsOverwatchAbilityApplier::Apply(ExecutionContext& context) {
    const auto* attack = FindAttackAbility(Source(), context.GameData());
    if (!attack) return false;
    Common::StartOverwatch(abilityContext_.Ability, Source(), attack->Id, context);
    return TargetedAbilityApplier::Apply(context);
}

bool DonutsOverwatchRenewerAbilityApplier::Apply(ExecutionContext& context) {
    const auto& gameData = context.GameData();
    // The base Apply comes last, so its effects go on only when the other three conditions hold.
    if (Source().HasTurn() || !Source().HasActiveEffectsFromAbility(gameData.Abilities().DonutsOverwatch().Id) ||
        !WasInterrupted(Source(), context) || !TargetedAbilityApplier::Apply(context)) {
        return false;
    }

    const auto* attack = FindAttackAbility(Source(), gameData);
    const auto overwatch = attack ? FindOverwatchAbility(Source(), gameData) : nullptr;
    if (!overwatch) return false;
    // Starts the weapon's ability, not abilityContext_.Ability, which here is the renewer itself.
    Common::StartOverwatch(overwatch, Source(), attack->Id, context);
    return true;
}

}  // namespace scorvex
