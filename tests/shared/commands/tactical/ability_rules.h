/*
 * Keeps one small set of game rules as text, loads it, and gives the tests short ways to build
 * effects and to read what they did. Anchors in the text carry the shared keys, and an entry's own
 * keys win over the merged ones, so Fumble is a plain self ability with its own chance, cost,
 * charge and cooldown. Change makes an effect and Lasting gives one a duration; Hp and Ticks read
 * the entity afterwards. The tests' expected numbers come from this text, such as 20 for a shot,
 * 10 for hurt and 12 for blast, so changing a value here shifts them.
 */
#pragma once

#include <string>
#include <string_view>

#include "tests/support/world/battle_fixture.h"

namespace scorvex::test {

/// Every ability that has an applier of its own, each in its simplest form, and a few plain ones. `tick` adds 1 to the
/// caster's speed of 4, which tells how often the effects were applied.
inline constexpr std::string_view AbilityRules = R"yaml(
Defaults:
  AbilityTemplate: {ChanceOfSuccess: 1, UseZoneLayer: Air, ImpactZoneLayer: Air}
  EffectTemplate: {ApplicationTime: Instant, ApplicationMethod: Addition}
  WeaponTemplate: {DamageHitPoints: 20, AttackCost: 1, Accuracy: 1, MaximalAttackRange: 8, MagazineSize: 6,
                   GrantedAbilities: [RangedAttack, Watch]}
Anchors:
  - &tick {Subject: Self, Attribute: Speed, Value: 1}
  - &hurt {Subject: Target, Attribute: HitPoints, Value: -10}
  - &blast {Subject: Impact, Attribute: HitPoints, Value: -12}
  - &self {Type: Self, Effects: [*tick]}
  - &aimed {Type: Targeted, UseZone: Wide, Effects: [*tick]}
  - &ground {Type: Ground, UseZone: Wide, Effects: [*tick]}
  - &shot {Type: Targeted, BaseAbility: RangedAttack, InheritZones: RangedWeapon}
  - &enemies target.IsAlive && context.Source.IsHostileTowards(target)
  - &area {Type: Self, ImpactZone: Wide, TargetSelector: *enemies}
BattleSettings: {OvewatchAbilities: [Watch], LastWordAbilities: [Blast, Brace]}
EffectZone:
  - {Id: Wide, ZoneGenerator: "shape.Square(0, 5)"}
  - {Id: Near, ZoneGenerator: "shape.Square(0, 1)"}
WeaponTemplate:
  - {Id: Revolver, Type: Pistol}
  - {Id: Shotgun, Type: Shotgun}
  - {Id: Rifle, Type: SniperRifle}
PlaycardTemplate: {Id: Fighter, Abilities: [Brace, Jab, Thorns]}
StuffTemplate:
  - {Id: PersonnelMine, HitPoints: 1, Abilities: PersonnelMineExplosion}
  - {Id: Springtrap, HitPoints: 1, Abilities: SpringtrapSlamming}
  - {Id: C4Charge, HitPoints: 1, Size: SmallObject}
WeaponEffectTemplate:
  - {Id: Barb, ChanceOfOccurence: 1, ApplicationTime: Hit, Charges: 1, Effects: [*hurt]}
  - {Id: Splash, ChanceOfOccurence: 1, ApplicationTime: Hit, Cooldown: 2, ImpactZone: Near, Effects: [*blast]}
  - {Id: Dud, ChanceOfOccurence: 1, ApplicationTime: Hit, ApplicationCondition: "true", Effects: [*hurt]}
  - {Id: Rage, ChanceOfOccurence: 1, ApplicationTime: Miss, Effects: [*tick]}
AbilityTemplate:
  - Id: RangedAttack
    UseZoneLayer: Attack
    UseCondition: context.Source.WeaponMagazine.ShotsLeft > 0
    Effects:
      - {Subject: Self, Attribute: ShotsInMagazine, Value: -1}
      - {Subject: Target, Attribute: HitPointsPassingArmorPoints, Value: -context.Source.GetFullWeaponDamage()}
  - {<<: *self, Id: Watch}
  - {<<: *self, Id: Brace, UseCost: 1, Cooldown: 2, Group: Stances}
  - {<<: *self, Id: Crouch, Cooldown: 3, Group: Stances}
  - {<<: *self, Id: Fumble, ChanceOfSuccess: 0, UseCost: -2, Charges: 1, Cooldown: 1}
  - {<<: *self, Id: Garbled, Effects: [{Id: 900, Attribute: Speed, Value: context.Source.Armor.ArmorPoints}, *tick]}
  - {<<: *self, Id: Thorns, Trigger: GotHpDamage}
  - {<<: *aimed, Id: Jab, Effects: [*hurt]}
  - {<<: *aimed, Id: Lunge, Trigger: Move}
  - {<<: *ground, Id: Grenade, ImpactZone: Near, Effects: [*blast]}
  - {<<: *area, Id: Blast, Effects: [*blast]}
  - {<<: *self, Id: ItemMolotovCocktail, Charges: 1}
  - {Id: Valdoro_passive, Type: Self, Effects: [{<<: *tick, Duration: 5}]}
  - {Id: Haste, Type: Self, Effects: [{<<: *tick, Duration: 3, DurationUnits: EndOfTurn}]}
  - {Id: Teach, Effects: [{Id: 901, Attribute: Ability, AbilityGranting: Brace, Duration: 1, DurationUnits: Move}]}
  - {<<: *aimed, Id: PersonnelMineExplosion, TargetSelector: *enemies, Effects: [*hurt]}
  - {<<: *aimed, Id: SpringtrapSlamming, TargetSelector: *enemies, Effects: [*hurt]}

  - {<<: *shot, Id: DoublePunch}
  - {<<: *shot, Id: SustainedFire}
  - {<<: *shot, Id: HolyBullet, Effects: [*blast]}
  - {<<: *shot, Id: SavageRush}
  - {<<: *shot, Id: SuicideAttacks}
  - {Id: Barrage, Type: Self, BaseAbility: RangedAttack, UseZone: Wide}
  - {Id: C400, Type: Self, UseZone: Wide, TargetSelector: *enemies}
  - {<<: *self, Id: LastWord, Trigger: GotHpDamage}
  - {<<: *self, Id: BagMolotov}
  - {<<: *aimed, Id: CaptureChain}
  - {<<: *area, Id: RoundKick, Effects: [*blast]}
  - {<<: *ground, Id: ItemPlaceMine}
  - {<<: *ground, Id: ItemPlaceTrap}
  - {<<: *ground, Id: PlantC4}
  - {<<: *self, Id: DetonateC4}
  - {<<: *self, Id: Fugitives, Trigger: GotHpDamage}
  - {<<: *self, Id: TacticalRetreat, Trigger: GotHpDamage}
  - {<<: *aimed, Id: Castling}
  - {<<: *aimed, Id: Swap}
  - {<<: *aimed, Id: DeathRow}
  - {<<: *area, Id: CallOldSpirits}
  - {<<: *area, Id: Dispell}
  - {<<: *area, Id: MassDispell}
  - {Id: DecreaseEffectDuration, Type: Self, Trigger: EndOfTurn}
  - {Id: Valdoro_passive_remover, Type: Self}
  - {<<: *area, Id: AnnaFlameActive, Effects: [*blast]}
  - {<<: *area, Id: MessengerRayActive, Effects: [*tick]}
  - {<<: *aimed, Id: Bribe}
  - {<<: *self, Id: BribeItselfApplication}
  - {Id: DonutsOverwatch, Type: Self, Effects: [{<<: *tick, Duration: 5}]}
  - {<<: *self, Id: DonutsOverwatchRenewer, Trigger: AfterAttack}
  - {<<: *area, Id: Main, Effects: [*hurt]}
  - {<<: *area, Id: ArmorUp, TargetSelector: "true", Effects: [*hurt]}
  - {<<: *area, Id: RandomImmobility, Effects: [*hurt]}
  - {<<: *aimed, Id: RussianRoulette}
  - {<<: *aimed, Id: CarteBlanche}
  - {<<: *aimed, Id: PawsAndClaws, Effects: [*hurt]}
  - {<<: *self, Id: Escape, ImpactZone: Near, Effects: [*blast]}
  - {<<: *aimed, Id: RefreshCooldown}
  - {<<: *ground, Id: Teleport, Effects: [*tick, *hurt]}
  - {<<: *aimed, Id: MoveToAllyDamageUp, Effects: [*tick, *hurt]}
  - {<<: *aimed, Id: SwapHp}
  - {<<: *aimed, Id: ReflectDamageTargetPassive, Trigger: GotHpDamage}
  - {<<: *aimed, Id: UnlimitedAttack}
  - {<<: *self, Id: UnlimitedAttackPassive, Trigger: AbilityUse}
  - {<<: *aimed, Id: UnlimitedMove}
  - {<<: *self, Id: UnlimitedMovePassive, Trigger: Move}
)yaml";

// The rules are parsed on the first call and shared by later callers, which spares each test the
// parsing. The data is const, so a test sets up its case by altering its own entities and not the
// rules. A battle can also be built from the text itself, as AttackTest does for its own grids.
inline const GameData& AbilityData() {
    // A local static is initialised once, even if several threads arrive together, and stays in
    // place until the program exits. The reference returned below can therefore be held by any
    // battle that a test creates as a local.
    static const auto data = Battle::LoadData(AbilityRules);
    return *data;
}

/// An instant addition that the world causes.
inline Effect Change(EffectAttribute attribute, float value, IdentityRef source = Identity::World()) {
    // Fields not set below keep the defaults of Effect, duration and status among them. With the
    // attribute None and the value 0 the effect changes no number, which makes it a plain carrier
    // for a status added by Lasting.
    Effect effect;
    // The source affects the outcome: the flight tests expect a hero to run from a foe's wound but
    // not from one dealt by the world.
    effect.Source = std::move(source);
    effect.Attribute = attribute;
    effect.ApplicationTime = EffectApplicationTime::Instant;
    // With Addition the value is a signed step and not a new level, so a HitPoints value of -7
    // takes a fighter from 100 to 93.
    effect.ApplicationMethod = EffectApplicationMethod::Addition;
    effect.Value = value;
    return effect;
}

/// The same effect for as many moves of its subject.
inline Effect Lasting(Effect effect, std::int32_t moves, EffectStatus status = EffectStatus::None) {
    // The parameter is a copy, so the caller's effect stays as it was. Attribute, value and source
    // are kept: a Speed change of -1 with 9 moves slows the subject by 1 for nine moves.
    effect.Duration = moves;
    // Counted in moves, unlike Haste in the rules, which counts ends of turns. Tests pass 9 where
    // the effect has to outlast all they do.
    effect.DurationUnits = EntityEvent::Move;
    effect.Status = status;
    return effect;
}

// The entity must have a health component. Fighters spawned by the tests start at 100 and read 0
// once dead.
inline std::int32_t Hp(const BattleEntity& entity) { return entity.Health()->HitPoints; }

/// How often a `tick` has been applied to the entity.
inline float Ticks(const BattleEntity& entity) { return entity.Movement()->Speed - 4; }

}  // namespace scorvex::test
