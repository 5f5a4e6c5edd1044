/*
 * Filters the effects on a battle entity down to what the interface shows, along two separate
 * paths. `GetEffects` takes only effects without a status and keeps one for each cause; the
 * combined list and the raised or lowered state are built on it. `GetStatusEffects` takes only
 * effects with a status and asks the game data whether the ability behind them may be seen; the
 * single prioritized status is picked from its result. Both paths skip effects that are not
 * applied or have been withdrawn, and neither changes the entity.
 */
#include "client/ui/resources/effect_display.h"

#include "client/net/logging/game_log.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/game_data.h"
#include "shared/world/tactical/battle_entity.h"
#include "shared/world/tactical/tactical_components.h"

namespace scorvex::UiEffectsHelper {
namespace {

bool IsInForce(const Effect& effect) { return effect.IsApplied && !effect.IsWithdrawed; }

// Both the attribute and the cause can rule an effect out: a change of `HitPoints` is dropped
// whatever caused it, and an overwatch cause is dropped whatever it changes.
bool IsWorthShowing(const Effect& effect, const Identity& cause) {
    using enum EffectAttribute;
    constexpr EffectAttribute plain[] = {HitPoints, HitPointsPassingArmorPoints, ArmorPoints, ShotsInMagazine, None};
    return std::ranges::count(plain, effect.Attribute) == 0 && cause.TemplateId != "MeleeOverwatch" &&
           cause.TemplateId != "RangedOverwatch";
}

}  // namespace

std::vector<CausedEffect> GetEffects(const BattleEntity& info, IdentityType identityType, bool getAll) {
    const auto effects = info.Effects();
    std::vector<CausedEffect> shown;
    // `Applied` is walked before `Active`, so when one cause has effects in both, the one from
    // `Applied` is kept.
    for (const auto* list : {&effects->Applied, &effects->Active}) {
        for (const auto& effect : *list) {
            if (!effect->Source || !IsInForce(*effect) || effect->Status != EffectStatus::None) continue;
            const auto cause = effect->Source->LastOrDefault(identityType);
            if (!cause || !(getAll || IsWorthShowing(*effect, *cause))) continue;
            // Compares the identities themselves, not the references to them, so equal causes held
            // in separate objects count as one.
            if (std::ranges::none_of(shown, [&](const auto& earlier) { return *earlier.Cause == *cause; })) {
                shown.push_back({cause, effect});
            }
        }
    }
    return shown;
}

std::vector<Shared<Effect>> GetCombinedEffecsOnCharacter(const BattleEntity& info, IdentityType identityType) {
    std::vector<Shared<Effect>> effects;
    for (const auto& caused : GetEffects(info, identityType, false)) effects.push_back(caused.Effect);
    return effects;
}

// Sees one effect for each ability, the first, so a later effect of the same ability does not
// count. Two abilities with +3 and -1 give `Compound`; a value of zero counts for neither side.
EffectsState GetCharacterEffectsState(const BattleEntity& info) {
    bool isRaised = false;
    bool isLowered = false;
    for (const auto& effect : GetCombinedEffecsOnCharacter(info, IdentityType::Ability)) {
        isRaised |= effect->AppliedValue > 0;
        isLowered |= effect->AppliedValue < 0;
    }
    if (isLowered) return isRaised ? EffectsState::Compound : EffectsState::Negative;
    return isRaised ? EffectsState::Positive : EffectsState::None;
}

std::vector<EffectStatus> GetStatusEffects(const BattleEntity& info, const GameData& gameData) {
    const auto effects = info.Effects();
    if (!effects) {
        GameLogManager::Default()
            .GetLogger("UiEffectsHelper", LogGroup::TacticalView)
            .Error("GetStatusEffects failed with NullReferenceException");
        return {};
    }

    std::vector<EffectStatus> statuses;
    const AbilityTemplate* consulted = nullptr;  // an effect that no ability caused goes by the one before it
    for (const auto& effect : effects->Active) {
        if (effect->Status == EffectStatus::None || !IsInForce(*effect)) continue;
        if (effect->Source && effect->Source->Type == IdentityType::Ability) {
            const auto* ability = gameData.FindAbilityTemplate(OrEmpty(effect->Source->TemplateId));
            // An unknown ability drops only its own effect; `consulted` keeps the last template
            // that was found.
            if (!ability) continue;
            consulted = ability;
        }
        // Until an ability has been found nothing is shown, so a status without an ability at the
        // head of the list is left out.
        const bool isShown =
            consulted && consulted->DescriptionVisibility == AbilityTemplateDescriptionVisibility::Show;
        if (isShown && std::ranges::count(statuses, effect->Status) == 0) statuses.push_back(effect->Status);
    }
    return statuses;
}

EffectStatus GetPrioritizedEffectStatus(const BattleEntity& info, const GameData& gameData) {
    using enum EffectStatus;
    // The search returns the earliest entry of this array that the entity has, so the order here
    // decides and the order of the effects does not: Burning and Stunned together give Stunned. A
    // status that is not listed here can never be the result.
    constexpr EffectStatus byPriority[] = {Hidden,   Invulnerable, Stunned,  Frozen,   Rooted,  Taunted,  Disarmed,
                                           Silenced, Broken,       Bleeding, Poisoned, Burning, Invisible};
    const auto* first = std::ranges::find_first_of(byPriority, GetStatusEffects(info, gameData));
    return first == std::end(byPriority) ? None : *first;
}

}  // namespace scorvex::UiEffectsHelper
