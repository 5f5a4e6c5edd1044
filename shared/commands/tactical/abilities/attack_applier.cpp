/*
 * Carries a weapon attack from its announcement to its closing events. `BeforeApply` stores the
 * attack line, the targets, the weapon and the attack's identity in members, and everything later
 * reads them, so it has to run before `Apply`. `OnAttack` rolls one shot and spreads it over one
 * or more targets by weapon type; each target then compares that shot with its own evasion and
 * goes down the hit or the miss path. The variants at the end change who is attacked, how often,
 * or what surrounds the attack, and reuse the same hit and miss handling.
 */
#include "shared/commands/tactical/abilities/attack_applier.h"

#include <algorithm>
#include <cmath>
#include <ranges>

#include "base/numerics.h"
#include "shared/commands/execution_context.h"
#include "shared/commands/tactical/common.h"
#include "shared/commands/tactical/effects/effects.h"
#include "shared/data/accessors/templates_by_id.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/weapons.h"
#include "shared/events/ability_events.h"
#include "shared/events/battlefield_events.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex {

using namespace tactical;

namespace {

constexpr float CoverFactor = 0.5f;
/// Shotguns and machine guns reach this many targets, and weaken from each to the next.
constexpr std::size_t SpreadTargets = 3;
constexpr float SpreadFalloff = 0.5f;
constexpr int MaxSustainedShots = 50;
constexpr std::int32_t MaxBarrageTargets = 4;
constexpr float SuicideKeptShare = 0.1f;

// A critical modifier of 1.5 becomes 0.75 behind cover. A negative modifier ends up as 0, so it
// cannot turn damage into its opposite.
float WithCover(float damageModifier, bool isSheltered) {
    return std::max(0.0f, isSheltered ? damageModifier * CoverFactor : damageModifier);
}

EffectAttribute DamageModifierOf(bool isMelee) {
    return isMelee ? EffectAttribute::MeleeWeaponDamageModifier : EffectAttribute::RangedWeaponDamageModifier;
}

}  // namespace

void AttackAbilityApplier::BeforeApply(ExecutionContext& context) {
    TargetedAbilityApplier::BeforeApply(context);
    Common::Trigger(Source(), EntityEvents::NewBeforeAttackEvent(target_), context);

    // The order matters from here on: `FillAbilityTargets` searches `attackLine_`, and the
    // identity takes the chosen weapon as its parent. Hits, misses and effects are all reported
    // under that identity, which is how they can be traced to the weapon as well as to the
    // ability.
    Point shooterPosition;
    attackLine_ = context.Get<PlaycardsHelper>().GetAttackLine(Ability(), Source(), targetPosition_, shooterPosition);
    FillAbilityTargets(context, targets_);
    ChooseWeapon(context.GameData());
    const auto& id = Ability().TemplateId;
    attackIdentity_ = Identity(id, id, IdentityType::Ability, weapon_ ? weapon_->GetIdentity() : nullptr);
}

// A failed roll skips `OnAttack` altogether, including the self effects inside it.
bool AttackAbilityApplier::Apply(ExecutionContext& context) { return RollForSuccess(context) && OnAttack(context); }

// The three steps have a fixed order: the attack event comes before the base spends the charge and
// starts the cooldown, and the after-attack event comes when both are done. Both events are sent
// for failed attacks too.
void AttackAbilityApplier::AfterApply(ExecutionContext& context, bool successful) {
    Common::Trigger(Source(), EntityEvents::NewAttackEvent(target_), context);
    TargetedAbilityApplier::AfterApply(context, successful);
    Common::Trigger(Source(), EntityEvents::NewAfterAttackEvent(target_), context);
}

void AttackAbilityApplier::FillAbilityTargets(const ExecutionContext& context,
                                              std::vector<BattleEntity>& abilityTargets) const {
    for (const auto& playcard : context.Get<PlaycardsHelper>().List()) {
        const bool isInLine = std::ranges::find(attackLine_, playcard.Cell()) != attackLine_.end();
        if (isInLine && playcard != Source() && CheckTarget(playcard) && !playcard.IsHidden() &&
            !playcard.IsInvisible()) {
            abilityTargets.push_back(playcard);
        }
    }
    SortByDistanceFromCaster(abilityTargets);
    // The chosen target belongs to the list even if the filter above dropped it, for example
    // because it is hidden or off the line. It is added after sorting and then stands last,
    // whatever its distance.
    if (std::ranges::find(abilityTargets, Target()) == abilityTargets.end()) abilityTargets.push_back(Target());
}

void AttackAbilityApplier::ChooseWeapon(const GameData& gameData) {
    // The weapon may stand further up the chain, above a modification or an effect.
    const auto& provider = Ability().ProvidedBy;
    // The template found in the chain only decides between the melee and the ranged slot; the
    // weapon itself comes from what the caster holds now. That slot can be empty, so `weapon_` may
    // be null while `weaponTemplate_` is set. The reverse does not happen here, which is why later
    // code tests `weapon_` alone.
    if (const auto weapon = provider ? provider->FirstOrDefault(IdentityType::Weapon) : nullptr) {
        weaponTemplate_ = &gameData.GetWeaponTemplate(weapon->TemplateId);
        if (weaponTemplate_->IsMelee()) {
            weapon_ = Source().MeleeWeapon();
        } else {
            weapon_ = Source().RangedWeapon();
        }
        return;
    }

    // Without a weapon in the chain, the ability's descent picks the slot. An ability descending
    // from neither attack gets no weapon from here.
    if (AbilityTemplate().IsEqualsOrDescendantOf(gameData.Abilities().RangedAttack())) {
        weapon_ = Source().RangedWeapon();
    } else if (AbilityTemplate().IsEqualsOrDescendantOf(gameData.Abilities().MeleeAttack())) {
        weapon_ = Source().MeleeWeapon();
    }
    if (weapon_) weaponTemplate_ = &gameData.GetWeaponTemplate(weapon_->TemplateId);
}

bool AttackAbilityApplier::OnAttack(ExecutionContext& context) {
    // The caster receives these before the weapon is tested, so an attack without a weapon fails
    // but still has them applied.
    ApplySelfEffects(context);
    if (!weapon_) return false;

    const auto shot = RollShot(Target(), targetPosition_, context);
    switch (weaponTemplate_->Type) {
        case WeaponType::MachineGun:
        // An unsheltered shot with modifier 1 reaches three targets with 1, 0.5 and 0.25. If the
        // second stands in cover, they get 1, 0.25 and 0.125.
        case WeaponType::Shotgun: AttackAlong(SpreadTargets, SpreadFalloff, shot, context); return !targets_.empty();
        // Everyone on the line is attacked at undiminished strength, except that cover still
        // halves the damage from the first sheltered target onwards.
        case WeaponType::SniperRifle: AttackAlong(targets_.size(), 1, shot, context); return !targets_.empty();
        default:
            // Other weapons strike the chosen target alone, whoever else is in `targets_`.
            const bool isSheltered = shot.ShelterCells.Contains(Target().Cell());
            OnAttackOnTarget(Target(), WithCover(shot.DamageModifier, isSheltered), shot, context);
            return true;
    }
}

// Attacks one entity with a shot of its own, ignoring the weapon type's spread. Calling it for
// several targets therefore repeats the self effects and rolls accuracy and critical strike anew
// for each.
void AttackAbilityApplier::AttackTarget(ExecutionContext& context, const BattleEntity& target) {
    ApplySelfEffects(context);
    if (!weapon_) return;

    const auto shot = RollShot(target, target.Cell(), context);
    OnAttackOnTarget(target, WithCover(shot.DamageModifier, shot.ShelterCells.Contains(target.Cell())), shot, context);
}

AttackAbilityApplier::Shot AttackAbilityApplier::RollShot(const BattleEntity& target, Point targetCell,
                                                          ExecutionContext& context) const {
    Shot shot{.Accuracy = weapon_->Accuracy};
    // Both numbers are drawn on every shot, accuracy first, even if the weapon has no critical
    // chance. Swapping or skipping a draw would shift all later results from the same random
    // source.
    shot.AccuracyChallenge = static_cast<float>(context.Random().NextDouble());
    const auto criticalRoll = static_cast<float>(context.Random().NextDouble());

    shot.IsCriticalStrike = weapon_->CriticalStrikeChance > criticalRoll;
    if (shot.IsCriticalStrike) {
        shot.DamageModifier = weapon_->CriticalStrikeDamageMultiplier;
        // This is raised before anyone has compared the accuracy, so a shot can be announced as
        // critical and still miss.
        context.Raise(ShotCriticalStrikeTargetEvent{.Ability = attackIdentity_,
                                                    .Target = target.Identity(),
                                                    .AbilityTemplateId = Ability().TemplateId,
                                                    .SourcePosition = casterPosition_,
                                                    .TargetPosition = targetCell,
                                                    .WeaponCriticalStrikeChance = weapon_->CriticalStrikeChance,
                                                    .RolledCriticalStrikeChance = criticalRoll});
    }
    shot.ShelterCells = context.Get<PlaycardsHelper>().GetAbilityShelterPoint(Ability(), Source());
    return shot;
}

void AttackAbilityApplier::AttackAlong(std::size_t maxTargets, float falloff, const Shot& shot,
                                       ExecutionContext& context) {
    float damageModifier = shot.DamageModifier;
    bool isSheltered = false;  // cover in front of one target is in front of all behind it
    for (const auto& target : targets_ | std::views::take(maxTargets)) {
        isSheltered = isSheltered || shot.ShelterCells.Contains(target.Cell());
        // Cover goes into the value passed on and not into `damageModifier`. Otherwise the halving
        // would pile up from one sheltered target to the next, on top of the falloff.
        OnAttackOnTarget(target, WithCover(damageModifier, isSheltered), shot, context);
        damageModifier *= falloff;
    }
}

void AttackAbilityApplier::OnAttackOnTarget(const BattleEntity& target, float damageModifier, const Shot& shot,
                                            ExecutionContext& context) {
    const float evasion = Effects::GetAttribute(target, EffectAttribute::Evasion);
    // With accuracy 0.8 and evasion 0.25 the effective accuracy is 0.6: a challenge of 0.5 hits
    // and 0.7 misses. All targets of a shot face the same challenge, so one shot can miss an
    // evasive target and hit the next.
    const float effectiveAccuracy = (1 - evasion) * shot.Accuracy;
    // Fills the fields that the hit and miss events share. The event comes in by value and goes
    // out again, so fields set by the caller, such as `IsCriticalStrike`, survive.
    const auto describe = [&]<class Event>(Event event) {
        event.Ability = attackIdentity_;
        event.Target = target.Identity();
        event.AbilityTemplateId = Ability().TemplateId;
        event.SourcePosition = casterPosition_;
        event.TargetPosition = target.Cell();
        event.WeaponAccuracy = shot.Accuracy;
        event.WeaponEffectiveAccuracy = effectiveAccuracy;
        event.AccuracyChallenge = shot.AccuracyChallenge;
        return event;
    };

    if (shot.AccuracyChallenge > effectiveAccuracy) {
        context.Raise(describe(ShotMissTargetEvent{}));
        return OnMissTarget(target, context);
    }

    context.Raise(describe(ShotHitTargetEvent{.IsCriticalStrike = shot.IsCriticalStrike}));
    // The modifier is not handed to `OnHitTarget` but placed on the attacker as an effect, so it
    // must be there before the ability's effects are applied. A modifier of exactly 1 would change
    // nothing and is left out.
    if (damageModifier != 1) {
        auto multiplier = MakeInstantEffect(DamageModifierOf(weaponTemplate_->IsMelee()),
                                            EffectApplicationMethod::Multiplication, damageModifier, attackIdentity_);
        multiplier.Duration = 1;
        multiplier.DurationUnits = EntityEvent::AttackHit;  // so it ends with this very hit
        Effects::AddEffect(Source(), std::move(multiplier), context);
    }
    OnHitTarget(target, shot.IsCriticalStrike, context);
}

// Runs the hit in a fixed order: the ability's effects between the two events on the target, then
// weapon effects, then the impact zone, and the attacker's hit event last. That last event ends
// the temporary damage multiplier, so sending it sooner would take the multiplier away from the
// steps that follow.
void AttackAbilityApplier::OnHitTarget(const BattleEntity& target, bool isCriticalStrike, ExecutionContext& context) {
    const EffectContext effectContext(Source(), target, &abilityContext_);
    const auto& effects = AbilityTemplate().AllEffects();
    weapon_->IncrementAttackCount(true);

    Common::Trigger(target, EntityEvents::NewBeforeGotHitEvent(Source()), context);
    ApplyEffectsOnTarget(abilityContext_, target, effects, attackIdentity_, context);
    Common::Trigger(target, EntityEvents::NewGotHitEvent(Source()), context);

    ApplyWeaponEffects(abilityContext_, effectContext, *weapon_, WeaponEffectApplicationTime::Hit, context);
    if (isCriticalStrike) {
        ApplyWeaponEffects(abilityContext_, effectContext, *weapon_, WeaponEffectApplicationTime::CriticalStrike,
                           context);
    }
    if (const auto* zone = Ability().GetImpactZone(context.GameData())) {
        // The target has already received these effects above and would get them twice.
        const auto isBystander = [&](const BattleEntity& other) { return other != target; };
        ApplyEffectsOnImpactZone(abilityContext_, targetPosition_, effects, *zone, Ability().ImpactZoneLayer,
                                 attackIdentity_, isBystander, context);
    }

    if (const auto health = target.Health()) health->HitCount = WrappingAdd(health->HitCount, 1);
    Common::Trigger(Source(), EntityEvents::NewAttackHitEvent(target_), context);
}

// None of the ability's own effects are applied on a miss, only the weapon effects meant for one.
// The attacker's miss event also ends effects that last until the next miss.
void AttackAbilityApplier::OnMissTarget(const BattleEntity& target, ExecutionContext& context) {
    weapon_->IncrementAttackCount(false);
    Common::Trigger(target, EntityEvents::NewGotMissedEvent(Source()), context);
    ApplyWeaponEffects(abilityContext_, {Source(), target, &abilityContext_}, *weapon_,
                       WeaponEffectApplicationTime::Miss, context);
    Common::Trigger(Source(), EntityEvents::NewAttackMissEvent(target_), context);
}

bool DoubleAttackAbilityApplier::Apply(ExecutionContext& context) {
    if (!RollForSuccess(context)) return false;
    // Both results are stored before they are combined; joining the calls directly with `||` would
    // skip the second attack whenever the first succeeded. The success roll is shared, but each
    // attack rolls its own shot.
    const bool first = OnAttack(context);
    const bool second = OnAttack(context);
    return first || second;
}

bool SustainedFireAbilityApplier::Apply(ExecutionContext& context) {
    if (!RollForSuccess(context)) return false;
    bool hasAttacked = false;
    // The conditions are asked again before every shot, because the previous one may have changed
    // them. The cap ends the loop if they never stop holding, and if they fail at once the ability
    // counts as not having taken place.
    for (int shots = 0; CheckConditions(abilityContext_, context) && shots < MaxSustainedShots && Target().IsAlive();
         ++shots) {
        if (OnAttack(context)) hasAttacked = true;
    }
    return hasAttacked;
}

void HolyBulletAbilityApplier::AfterApply(ExecutionContext& context, bool successful) {
    const auto isDeath = [](const AnyOf<IEvent>& event) { return event.Is<EntityHasDiedEvent>(); };
    // Any death among the command's events is enough, not just that of the target.
    if (successful && std::ranges::any_of(context.Events, isDeath) && HasImpactEffects()) {
        const auto wholeMap = ZoneConstructor::Default.Global();
        auto receivers = GetEntitiesInZone(&wholeMap, ZoneLayer::Air, context);
        // The receivers are settled before the first effect lands, so effects on one cannot change
        // whether another qualifies. All this precedes the base call, and so the attack's closing
        // events.
        std::erase_if(receivers, [this](const BattleEntity& candidate) { return !CheckTarget(candidate); });
        for (const auto& receiver : receivers) ApplyImpactEffectsToTarget(receiver, context);
    }
    AttackAbilityApplier::AfterApply(context, successful);
}

// Collects living entities within the ability's reach from the caster's present cell, instead of
// along the attack line. The list is neither sorted by distance nor topped up with the chosen
// target, so it keeps the order of `List` and may be empty.
void BarrageAbilityApplier::FillAbilityTargets(const ExecutionContext& context,
                                               std::vector<BattleEntity>& abilityTargets) const {
    const auto& playcards = context.Get<PlaycardsHelper>();
    const auto usePoints = playcards.GetAbilityPointsFromZone(Ability(), Source().Cell());
    const AbilityContext untriggered(abilityContext_.Ability, AbilityTemplate(), Source());
    for (const auto& playcard : playcards.List()) {
        if (usePoints.Contains(playcard.Cell()) && playcard.IsAlive() &&
            AbilityTemplate().CheckTarget(untriggered, playcard)) {
            abilityTargets.push_back(playcard);
        }
    }
}

bool BarrageAbilityApplier::Apply(ExecutionContext& context) {
    const auto magazine = Source().WeaponMagazine();
    // The count is fixed before the first attack. With 6 shots left and 5 targets, four are
    // attacked; with 2 left, only the first two. No magazine means no shots, and the ability
    // fails.
    const auto shots = Clamp(magazine ? magazine->ShotsLeft : 0, 0, MaxBarrageTargets);
    for (const auto& target : targets_ | std::views::take(shots)) AttackTarget(context, target);
    return shots > 0 && !targets_.empty();
}

bool SuicideAttacksAbilityApplier::Apply(ExecutionContext& context) {
    if (!RollForSuccess(context)) return false;
    const auto health = Source().Health();
    if (!health || health->HitPoints <= 0) return false;

    // Copied first, because the effect below overwrites the health from which the sacrifice is
    // worked out.
    const auto hitPoints = health->HitPoints;
    // From 80 hit points 8 are kept and 72 sacrificed; with a weapon damage of 24 the modifier
    // becomes 3. At least 1 is kept, so the caster survives this step, and a caster with 1 hit
    // point still counts as sacrificing 1.
    const auto kept = std::max(RoundToInt(static_cast<float>(hitPoints) * SuicideKeptShare), 1);
    ApplyInstantEffect(Source(), EffectAttribute::HitPoints, EffectApplicationMethod::Set, static_cast<float>(kept),
                       context);

    const auto sacrifice = static_cast<float>(std::max(hitPoints - kept, 1));
    // Taking the magnitude, and at least 1, keeps the division below from failing on zero or
    // flipping the sign.
    const float weaponDamage = std::max(std::abs(static_cast<float>(Source().GetWeaponDamage())), 1.0f);
    auto modifier = MakeInstantEffect(DamageModifierOf(!Source().RangedWeapon()), EffectApplicationMethod::Set,
                                      sacrifice / weaponDamage, AbilityIdentity());
    modifier.Duration = 1;
    // Either outcome ends the modifier, so a miss does not carry it into a later attack.
    modifier.DurationUnits = EntityEvent::AttackMiss | EntityEvent::AttackHit;
    Effects::AddEffect(Source(), std::move(modifier), context);
    return AttackAbilityApplier::Apply(context);
}

}  // namespace scorvex
