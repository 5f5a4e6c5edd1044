/*
 * Carries out an ability in combat: it charges for the use, rolls for success, finds who is hit,
 * adds the effects and starts the cooldowns. BeforeApply and AfterApply frame the use with costs,
 * triggers and events, while Apply, which differs between targeted and ground abilities, does the
 * work in between. Each effect template names a subject (self, target or impact), and AddEffects
 * passes on only those of the subject asked for, so the same effect list can be run through once
 * for each. Weapon effects take the same route through the functions that receive their context as
 * an argument.
 */
#include "shared/commands/tactical/abilities/ability_applier.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "base/numerics.h"
#include "shared/commands/execution_context.h"
#include "shared/commands/tactical/common.h"
#include "shared/commands/tactical/effects/effects.h"
#include "shared/commands/tactical/teams.h"
#include "shared/data/game_data.h"
#include "shared/events/ability_events.h"
#include "shared/world/game_world.h"
#include "shared/world/store/entity_world.h"
#include "shared/world/tactical/move_graph.h"

namespace scorvex {

using namespace tactical;

namespace {

/// Adds the effects of one subject to `receiver`. One whose formula fails is logged and left out.
void AddEffects(const AbilityContext& abilityContext, const BattleEntity& receiver,
                const ReadOnlyList<EffectTemplate>& effects, EffectSubject subject, const IdentityRef& source,
                ExecutionContext& context, const std::function<float(float)>& scale = {}) {
    const auto& ability = *abilityContext.Ability;
    for (const auto& effect : effects) {
        if (effect.Subject != subject) continue;
        // The formula is evaluated afresh for each receiver, so one effect can give different
        // values to different entities. The scale, if there is one, is applied to the result.
        // Without a given source the ability itself counts as the source.
        float value = 0;
        if (effect.Value.TryInvoke({abilityContext.Source, receiver, &abilityContext}, value, &context.Log())) {
            Effects::AddEffect(receiver, effect, scale ? scale(value) : value, source ? source : ability.GetIdentity(),
                               context);
        } else {
            context.Log().ErrorFormat("Failed to apply ability's '{0}' effect '{1}' to entity with id '{2}'.",
                                      ability.TemplateId, effect.Id, receiver.Id());
        }
    }
}

/// Those in sight of `center` within a zone that points away from the caster. The hidden are out of reach.
std::vector<BattleEntity> FindInZone(const BattleEntity& caster, Point center, const ZoneGenerator& zone,
                                     ZoneLayer layer, const ExecutionContext& context) {
    const auto cells = zone(center, Point::AngleBetween(center, caster.Cell()));
    const auto visible = context.Get<MoveGraph>().TraceVisibleCells(center, cells, layer);

    std::vector<BattleEntity> found;
    // Looks at everything that has a position, the caster included. The result follows the order
    // of the entity manager, so callers to whom the order matters sort it.
    for (auto* entity : context.GameWorld().World.EntityManager.GetEntities(Aspect::All<PositionComponent>())) {
        const Point cell = entity->RequireComponent<PositionComponent>();
        // Both tests are needed: the zone gives the shape, and the trace drops those of its cells
        // that cannot be seen from the center.
        if (!cells.Contains(cell) || !visible.Contains(cell)) continue;
        if (BattleEntity candidate(*entity); !candidate.IsHidden()) found.push_back(std::move(candidate));
    }
    return found;
}

void StartCooldown(Ability& ability, const AbilityTemplate& abilityTemplate, ExecutionContext& context) {
    // No cooldown, zero or a negative one leaves the ability as it is: a cooldown already running
    // is not reset, and no event is raised.
    if (abilityTemplate.Cooldown.value_or(0) < 1) return;
    ability.Cooldown = *abilityTemplate.Cooldown;
    context.Raise(AbilityIsOnCooldownEvent{
        .Ability = ability.GetIdentity(), .AbilityTemplateId = ability.TemplateId, .Cooldown = ability.Cooldown});
}

/// Draws before it looks at the occasion, so every ready effect of a weapon costs one number on each occasion.
bool RollForWeaponEffect(const WeaponEffectTemplate& effect, const EffectContext& effectContext,
                         WeaponEffectApplicationTime occasion, const ExecutionContext& context) {
    // With a chance of 0.3, a draw of 0.25 passes and one of 0.45 fails.
    if (context.Random().NextDouble() > static_cast<double>(effect.ChanceOfOccurence)) return false;
    if (!HasAnyFlag(effect.ApplicationTime, occasion)) return false;
    // The condition works as a veto: the effect is held back when it evaluates to true. An effect
    // without a condition is not held back.
    const bool isSuppressed =
        effect.ApplicationCondition && effect.ApplicationCondition.InvokeSafe(effectContext, false, &context.Log());
    return !isSuppressed;
}

// Lets a constructor check its target before reading the cell, which has to happen inside the
// initializer list.
const BattleEntity& RequireTarget(const BattleEntityRef& target) {
    RequireNotNull(target, "target");
    return *target;
}

}  // namespace

void AbilityApplier::ApplyEffectsOnCaster(const AbilityContext& abilityContext, const EffectTemplates& effects,
                                          const IdentityRef& source, ExecutionContext& context) {
    AddEffects(abilityContext, abilityContext.Source, effects, EffectSubject::Self, source, context);
}

void AbilityApplier::ApplyEffectsOnTarget(const AbilityContext& abilityContext, const BattleEntity& target,
                                          const EffectTemplates& effects, const IdentityRef& source,
                                          ExecutionContext& context) {
    AddEffects(abilityContext, target, effects, EffectSubject::Target, source, context);
}

// Receivers are put in order of position first, so that the effects land in an order that does not
// depend on how entities are stored. The filter is asked right before each receiver's turn, when
// those before it have already been affected; an empty filter accepts everyone found.
void AbilityApplier::ApplyEffectsOnImpactZone(const AbilityContext& abilityContext, Point center,
                                              const EffectTemplates& effects, const ZoneGenerator& impactZone,
                                              ZoneLayer layer, const IdentityRef& source,
                                              const TargetFilter& targetFilter, ExecutionContext& context) {
    auto receivers = FindInZone(abilityContext.Source, center, impactZone, layer, context);
    SortByPosition(receivers);
    for (const auto& receiver : receivers) {
        if (targetFilter && !targetFilter(receiver)) continue;
        AddEffects(abilityContext, receiver, effects, EffectSubject::Impact, source, context);
    }
}

void AbilityApplier::ApplyWeaponEffects(const AbilityContext& abilityContext, const EffectContext& effectContext,
                                        WeaponComponent& weapon, WeaponEffectApplicationTime applicationTime,
                                        ExecutionContext& context) {
    const auto& gameData = context.GameData();
    gameData.GetWeaponTemplate(weapon.TemplateId);  // fails for a weapon that the data does not know

    // Walks a copy of the list, because spent entries are erased from the weapon's own list along
    // the way. The copy refers to the same entries, so changes to charges and cooldowns still
    // reach the weapon.
    for (const auto entries = weapon.WeaponEffects; const auto& entry : entries) {
        // Entries that are cooling down or out of charges are passed over before the roll and so
        // use up no random number.
        if (entry->Cooldown > 0 || !entry->GetHasChages()) continue;
        const auto& effect = gameData.GetWeaponEffectTemplate(entry->TemplateId);
        if (!RollForWeaponEffect(effect, effectContext, applicationTime, context)) continue;

        ApplyEffectsOnCaster(abilityContext, effect.Effects, entry->ProvidedBy, context);
        ApplyEffectsOnTarget(abilityContext, *effectContext.Target, effect.Effects, entry->ProvidedBy, context);
        // A zone in the effect's template wins over one named by the entry, and only the
        // template's zone brings its own layer. With neither, the effect reaches just the caster
        // and the target.
        if (effect.ImpactZone || entry->ImpactZoneId) {
            const auto& zone = effect.ImpactZone ? *effect.ImpactZone : gameData.GetEffectZone(*entry->ImpactZoneId);
            const auto layer = effect.ImpactZone ? effect.ImpactZoneLayer : ZoneLayer::Impact;
            ApplyEffectsOnImpactZone(abilityContext, effectContext.Target->Cell(), effect.Effects,
                                     zone.GetCachedZoneGenerator(), layer, entry->ProvidedBy, nullptr, context);
        }

        // Entries without a charge count are not used up. With a count, 3 becomes 2 and the entry
        // stays, while 1 becomes 0 and it leaves the weapon. This line is reached only if the roll
        // succeeded, so a failed roll costs no charge and starts no cooldown.
        if (entry->Charges && --*entry->Charges <= 0) std::erase(weapon.WeaponEffects, entry);
        entry->Cooldown = effect.Cooldown;
    }
}

// The caster's cell is noted at construction, so later steps can still refer to where the ability
// was used from even if the caster moves meanwhile.
AbilityApplier::AbilityApplier(const AbilityContext& abilityContext, BattleEntityRef target, Point targetPosition)
    : abilityContext_(abilityContext),
      target_(std::move(target)),
      casterPosition_(abilityContext.Source.Cell()),
      targetPosition_(targetPosition) {}

// Announces the use, then stops the caster's overwatch unless the ability is passive, then takes
// the cost, and only then fires the trigger. The roll for success belongs to Apply, and nothing in
// this class gives the points back when it fails.
void AbilityApplier::BeforeApply(ExecutionContext& context) {
    const auto& abilityTemplate = AbilityTemplate();
    context.Raise(AbilityIsUsedEvent{.Ability = AbilityIdentity(),
                                     .Target = TargetIdentity(),
                                     .AbilityTemplateId = abilityTemplate.Id,
                                     .SourcePosition = casterPosition_,
                                     .TargetPosition = targetPosition_});
    if (!abilityTemplate.IsPassive()) Common::StopOverwatch(Source(), AbilityIdentity(), context);
    if (abilityTemplate.UseCost) {
        // The sign of the formula does not matter: 2 and -2 both take two points. They come from
        // the whole side's points, not from the caster alone.
        const float cost = std::abs(static_cast<float>(abilityTemplate.UseCost.Invoke(abilityContext_)));
        Teams::ModifyActionPoints(Source().Side(), -cost, context, Source().Identity(), abilityTemplate.Id);
    }
    Common::Trigger(Source(), EntityEvents::NewBeforeAbilityUseEvent(target_, targetPosition_), context);
}

// Charges, use count and cooldowns change whether or not the ability succeeded; the flag only goes
// into the final event.
void AbilityApplier::AfterApply(ExecutionContext& context, bool successful) {
    auto& ability = Ability();
    if (ability.Charges) {
        // The count is lowered while the event is built, so the event shows what is left: a use at
        // 3 charges reports 2.
        context.Raise(AbilityChargeIsUsedEvent{
            .Ability = AbilityIdentity(), .AbilityTemplateId = ability.TemplateId, .ChargesLeft = --*ability.Charges});
    }
    ability.UseCount = WrappingAdd(ability.UseCount, 1);
    StartCooldowns(context);

    const auto& id = AbilityTemplate().Id;
    Common::Trigger(Source(), EntityEvents::NewAbilityUseEvent(target_, targetPosition_, id), context);
    context.Raise(AbilityHasBeenUsedEvent{.Ability = AbilityIdentity(),
                                          .Target = TargetIdentity(),
                                          .AbilityTemplateId = id,
                                          .SourcePosition = Source().Cell(),
                                          .TargetPosition = targetPosition_,
                                          .Successfull = successful});
}

// An ability without a group cools down alone. Otherwise the caster's abilities of the same group
// all start cooling down, each for the time in its own template: if two share a group with
// cooldowns of 2 and 4, using either sets 2 on the first and 4 on the second.
void AbilityApplier::StartCooldowns(ExecutionContext& context) const {
    const auto& group = AbilityTemplate().Group;
    if (IsNullOrEmpty(group)) return StartCooldown(Ability(), AbilityTemplate(), context);

    for (const auto& ability : *Source().Abilities()) {
        const auto& abilityTemplate = context.GameData().GetAbilityTemplate(ability->TemplateId);
        if (abilityTemplate.Group == group) StartCooldown(*ability, abilityTemplate, context);
    }
}

// An ability aimed at the ground has no target entity, so its events name the world instead.
IdentityRef AbilityApplier::TargetIdentity() const { return target_ ? target_->Identity() : Identity::World(); }

bool AbilityApplier::RollForSuccess(ExecutionContext& context) const {
    const auto chance = static_cast<double>(AbilityTemplate().ChanceOfSuccess);
    // A certain success returns before the draw, so it leaves the random sequence untouched. Below
    // 1, a chance of 0.7 succeeds on a draw of 0.7 or less.
    if (chance >= 1 || context.Random().NextDouble() <= chance) return true;

    context.Raise(AbilityRollFailedEvent{.Ability = AbilityIdentity(),
                                         .Target = TargetIdentity(),
                                         .AbilityTemplateId = AbilityTemplate().Id,
                                         .SourcePosition = casterPosition_,
                                         .TargetPosition = targetPosition_});
    return false;
}

bool AbilityApplier::CheckTarget(const BattleEntity& candidate) const {
    return AbilityTemplate().CheckTarget(abilityContext_, candidate);
}

void AbilityApplier::ApplySelfEffects(ExecutionContext& context) const {
    ApplyEffectsOnCaster(abilityContext_, AbilityTemplate().AllEffects(), AbilityIdentity(), context);
}

void AbilityApplier::ApplyTargetEffects(ExecutionContext& context) const {
    // Without a target entity there is nobody to receive these effects, and the call does nothing.
    if (!target_) return;
    ApplyEffectsOnTarget(abilityContext_, *target_, AbilityTemplate().AllEffects(), AbilityIdentity(), context);
}

void AbilityApplier::ApplyImpactEffects(ExecutionContext& context) const {
    const auto* zone = Ability().GetImpactZone(context.GameData());
    // An ability without an impact zone has no impact effects to spread, even if its template
    // lists some.
    if (!zone) return;
    const auto isAccepted = [this](const BattleEntity& candidate) { return CheckTarget(candidate); };
    ApplyEffectsOnImpactZone(abilityContext_, targetPosition_, AbilityTemplate().AllEffects(), *zone,
                             Ability().ImpactZoneLayer, AbilityIdentity(), isAccepted, context);
}

// Adds the impact effects to one given entity without looking at the zone or checking the target;
// both are left to the caller. The scale lets the caller change each value for this entity.
void AbilityApplier::ApplyImpactEffectsToTarget(const BattleEntity& target, ExecutionContext& context,
                                                const std::function<float(float)>& scale) const {
    AddEffects(abilityContext_, target, AbilityTemplate().AllEffects(), EffectSubject::Impact, AbilityIdentity(),
               context, scale);
}

void AbilityApplier::ApplyInstantEffect(const BattleEntity& subject, EffectAttribute attribute,
                                        EffectApplicationMethod method, float value, ExecutionContext& context) const {
    Effects::AddEffect(subject, MakeInstantEffect(attribute, method, value, AbilityIdentity()), context);
}

// Builds an effect that comes from no template; fields not set here keep their defaults.
Effect AbilityApplier::MakeInstantEffect(EffectAttribute attribute, EffectApplicationMethod method, float value,
                                         IdentityRef source) {
    Effect effect;
    effect.Source = std::move(source);
    effect.Attribute = attribute;
    effect.ApplicationTime = EffectApplicationTime::Instant;
    effect.ApplicationMethod = method;
    effect.Value = value;
    return effect;
}

bool AbilityApplier::HasImpactZone(const ExecutionContext& context) const {
    return Ability().GetImpactZone(context.GameData()) != nullptr;
}

bool AbilityApplier::HasImpactEffects() const {
    return AbilityTemplate().AllEffects().Exists(
        [](const EffectTemplate& effect) { return effect.Subject == EffectSubject::Impact; });
}

std::vector<BattleEntity> AbilityApplier::GetEntitiesInZone(const ZoneGenerator* zone, ZoneLayer layer,
                                                            const ExecutionContext& context) const {
    if (!zone) return {};
    return FindInZone(Source(), targetPosition_, *zone, layer, context);
}

std::vector<BattleEntity> AbilityApplier::GetImpactTargets(const ExecutionContext& context) const {
    const auto* zone = Ability().GetImpactZone(context.GameData());
    auto targets = GetEntitiesInZone(zone, AbilityTemplate().ImpactZoneLayer, context);
    // The zone search knows only cells, sight and hiding, so the ability's own rules about whom it
    // may hit are applied afterwards. The order is still that of the search; GetTargets gives the
    // sorted list.
    std::erase_if(targets, [this](const BattleEntity& candidate) { return !CheckTarget(candidate); });
    return targets;
}

std::vector<BattleEntity> AbilityApplier::GetTargets(const ExecutionContext& context) const {
    auto targets = GetImpactTargets(context);
    SortByPosition(targets);
    return targets;
}

void AbilityApplier::SortByPosition(std::vector<BattleEntity>& entities) {
    // The sort is stable, so entities that compare as equal keep the order in which they were
    // found.
    std::ranges::stable_sort(
        entities, [](const BattleEntity& a, const BattleEntity& b) { return BattleEntity::OrderByPosition(a, b) < 0; });
}

// Compares squared distances, which give the same order without a root: an offset of (3, 4) counts
// as 25 and comes before (0, 6) with 36. Distance is measured from the cell noted at construction.
void AbilityApplier::SortByDistanceFromCaster(std::vector<BattleEntity>& entities) const {
    std::ranges::stable_sort(entities, {}, [this](const BattleEntity& entity) {
        return (entity.Cell() - casterPosition_).GetSqrMagnitude();
    });
}

// Takes the impact center from the target's cell now, so effects that move the target later do not
// move the zone. A missing target fails here, before anything is applied.
TargetedAbilityApplier::TargetedAbilityApplier(const AbilityContext& abilityContext, const BattleEntityRef& target)
    : AbilityApplier(abilityContext, target, RequireTarget(target).Cell()) {}

// A failed roll ends the ability with no effect on anyone, the caster included. After a success, a
// target that also stands in the zone can receive both its target effects and the impact effects.
bool TargetedAbilityApplier::Apply(ExecutionContext& context) {
    if (!RollForSuccess(context)) return false;
    ApplySelfEffects(context);
    ApplyTargetEffects(context);
    ApplyImpactEffects(context);
    return true;
}

// Like the targeted form but without the target step, so effects meant for a target are not
// applied even if the template has some.
bool GroundAbilityApplier::Apply(ExecutionContext& context) {
    if (!RollForSuccess(context)) return false;
    ApplySelfEffects(context);
    ApplyImpactEffects(context);
    return true;
}

}  // namespace scorvex
