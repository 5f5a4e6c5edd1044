/*
 * Checks the records that battles run on: settings, abilities, effects, zones, bonuses, stuff and
 * statuses. `CheckAbilities` drives it, first with the rules that start from the `BattleSettings`,
 * then with those that look at one record at a time. A rule is a condition passed to `Expect` with
 * the record, the field and the message it concerns. `Expect` also returns whether the condition
 * held, which lets a check stop before it uses something that is not there. Many conditions read
 * as "not this case, or the requirement holds".
 */
#include "base/text.h"
#include "shared/data/battle/battle_records.h"
#include "shared/data/strategy/strategy_records.h"
#include "tools/content/data/checks/battle_checks.h"

namespace scorvex::content {
namespace {

/// Abilities that the rules or the bots look up by id, and how they expect them to be used.
struct NamedAbilities {
    AbilityType Type;
    // Compared with `IsPassive()`; a mismatch is reported at the ability's `Trigger`.
    bool ArePassive;
    // Ids with exactly one space between them, since `CheckNamedAbilities` splits at the spaces
    // and looks up each piece.
    std::string_view Ids;
};

// Neighbouring literals join into one string, so a line that is followed by another has to end in
// a space. Without the one after `SavageRush`, the lookup would be for `SavageRushSuicideAttacks`.
// An ability that is expected with another type or trigger needs a row of its own kind.
constexpr NamedAbilities NamedAbilityTable[] = {
    {AbilityType::Targeted, false,
     "RangedAttack MeleeAttack DoublePunch SustainedFire CaptureChain Castling DeathRow Bribe SavageRush "
     "SuicideAttacks HolyBullet RussianRoulette CarteBlanche PawsAndClaws RefreshCooldown Swap MoveToAllyDamageUp "
     "SwapHp UnlimitedAttack UnlimitedMove PersonnelMineExplosion SpringtrapSlamming ItemTaser FirstAidEffect "
     "PrimingCharge Wendigo Cannibalism CombatSupport Prankster Prayer Skullcrusher BlindingStrike AtGunpoint "
     "KnockoutPunch CripplingShot DisarmingShot IceCream OpenFracture SeverePoisoning EmbossedDetail DetonatingBullet "
     "BloodLotus CuttingWings WrathoftheCartel PoisonDart PoisonBullet BaneActive Gutting Dinner GodsBlessingShield "
     "TracerAmmunition"},
    {AbilityType::Targeted, true, "ReflectDamageTargetPassive"},
    {AbilityType::Ground, false,
     "ItemPlaceMine ItemPlaceTrap PlantC4 Teleport Bombardment ItemGrenadeF1 ItemMolotovCocktail ItemFlamethrower "
     "ItemRPG"},
    {AbilityType::Self, false,
     "Reload RangedOverwatch MeleeOverwatch RoundKick DetonateC4 CallOldSpirits BribeItselfApplication DonutsOverwatch "
     "Main ArmorUp Dispell Escape MassDispell RandomImmobility Barrage C400 AnnaFlameActive MessengerRayActive "
     "ItemStimulant DelayedAttack Evasion Smoko Insecticide SelfImmolation JimCoal_active ShieldWall HandfulBullets "
     "Dodging DodgeBullet"},
    {AbilityType::Self, true,
     "LastWord Fugitives TacticalRetreat DecreaseEffectDuration UnlimitedAttackPassive UnlimitedMovePassive "
     "DonutsOverwatchRenewer BagMolotov Valdoro_passive Valdoro_passive_remover RightMoment C4Explosion "
     "BarrelExplosion"},
};

/// Objects that the rules place by id.
struct NamedStuff {
    std::string_view Id;
    // The ability that puts it on the map. If the object has a size, this ability must have a
    // `TargetPointSelector`.
    std::string_view PlacedBy;
    /// What it fires at whoever steps on it; empty for one that keeps no watch.
    std::string_view Attack;
};

// The abilities named here are in `NamedAbilityTable` too. `CheckNamedStuff` passes over one it
// cannot find without a word, and `CheckNamedAbilities` is what reports it, so a new name belongs
// in both tables.
constexpr NamedStuff NamedStuffTable[] = {
    {"PersonnelMine", "ItemPlaceMine", "PersonnelMineExplosion"},
    {"Springtrap", "ItemPlaceTrap", "SpringtrapSlamming"},
    {"C4Charge", "PlantC4", ""},
};

// Climbs from the ability through its `BaseAbility` links, and the ability itself counts. If C is
// based on B and B on `HolyBullet`, C matches on the third call. A search without a match ends at
// an ability that has no base, so the links must not form a ring.
bool DescendsFrom(const AbilityTemplate& ability, std::string_view baseId) {
    return ability.Id == baseId || (ability.BaseAbility && DescendsFrom(*ability.BaseAbility, baseId));
}

bool Affects(const AbilityTemplate& ability, EffectSubject subject) {
    return std::ranges::any_of(ability.GatherEffects(), [&](const auto* effect) { return effect->Subject == subject; });
}

void CheckSettings(const Inspection& in, const BattleSettings& settings) {
    // The name serves twice, as the field the failure is reported at and as a word in its message,
    // so it has to be spelt as the field is.
    const auto need = [&](bool isSet, std::string_view field) {
        in.Expect(isSet, settings, field, fmt::format("No battle works without {}.", field));
    };
    need(!settings.AttackAbilities.empty(), "AttackAbilities");
    need(!settings.OvewatchAbilities.empty(), "OvewatchAbilities");
    need(settings.TurnTime > TimeSpan(), "TurnTime");
    need(settings.FirstTurnSpeedMultiplier > 0, "FirstTurnSpeedMultiplier");
    need(settings.CriticalStrikeDamageMultiplier > 0, "CriticalStrikeDamageMultiplier");
    need(bool(settings.DefaultUnarmedWeapon), "DefaultUnarmedWeapon");
    need(bool(settings.DefaultPistolWeapon), "DefaultPistolWeapon");
    need(bool(settings.DefaultMachineGunWeapon), "DefaultMachineGunWeapon");
    need(bool(settings.DefaultShotgunWeapon), "DefaultShotgunWeapon");
    need(bool(settings.DefaultSniperWeapon), "DefaultSniperWeapon");
    need(bool(settings.DefaultMeleeWeapon), "DefaultMeleeWeapon");
    need(bool(settings.ScoreLossFormulaPvP), "ScoreLossFormulaPvP");
    need(bool(settings.ScoreGainFormulaPvP), "ScoreGainFormulaPvP");
    need(bool(settings.MultiplayerMoneyRewardFormula), "MultiplayerMoneyRewardFormula");
    need(bool(settings.PlaycardExperienceFormula), "PlaycardExperienceFormula");
}

void CheckNamedAbilities(const Inspection& in, const BattleSettings& settings) {
    for (const auto& [type, arePassive, ids] : NamedAbilityTable) {
        for (const auto& id : Split(ids, ' ')) {
            const auto* ability = in.Data.FindAbilityTemplate(id);
            // With no ability to point at, the failure is reported at the settings. The two rules
            // below read the ability, so a missing one has to be skipped here.
            if (!in.Expect(ability, settings, {}, fmt::format("The rules need an ability '{}'.", id))) continue;
            in.Expect(ability->Type == type, *ability, "Type",
                      fmt::format("The rules use '{}' as a {} ability.", id, EnumName(type)));
            // `DoublePunch` stands in a row with `ArePassive` false, so it fails here if it has a
            // trigger; `LastWord` stands in a passive row and fails if it has none.
            in.Expect(ability->IsPassive() == arePassive, *ability, "Trigger",
                      fmt::format("The rules expect '{}' to have {} trigger.", id, arePassive ? "a" : "no"));
        }
    }
}

void CheckNamedStuff(const Inspection& in, const BattleSettings& settings) {
    for (const auto& named : NamedStuffTable) {
        const auto* stuff = in.Data.FindStuffTemplate(named.Id);
        if (!in.Expect(stuff, settings, {}, fmt::format("The rules need the stuff '{}'.", named.Id))) continue;

        // The size decides two rules below: stuff with a size has to be placed on a clear cell,
        // and stuff that attacks whoever steps on it can have no size.
        const bool hasSize = stuff->Size != StuffTemplateSize::None;
        if (const auto* placing = in.Data.FindAbilityTemplate(named.PlacedBy)) {
            in.Expect(!hasSize || placing->TargetPointSelector, *placing, "TargetPointSelector",
                      "Stuff that has a size needs a TargetPointSelector that asks for a clear cell.");
        }
        const auto* attack = in.Data.FindAbilityTemplate(named.Attack);
        // The rest concerns stuff that fires at those who step on it, so `C4Charge`, which names
        // no attack, is done here.
        if (!attack) continue;
        in.Expect(stuff->Abilities.Contains(*attack), *stuff, "Abilities",
                  fmt::format("'{}' fires '{}', so it has to list it.", named.Id, named.Attack));
        in.Expect(!hasSize, *stuff, "Size", "Nobody can step on stuff that has a size.");
        // An unset `Warmup` counts as 0 and passes; a `Warmup` of 1 fails.
        in.Expect(attack->Warmup.value_or(0) == 0, *attack, "Warmup", "Stuff has no turns, so it never warms up.");
    }
}

void CheckAbility(const Inspection& in, const AbilityTemplate& ability) {
    in.Expect(ability.Type != AbilityType::None, ability, "Type", "An ability needs a Type.");
    in.Expect(ability.ChanceOfSuccess > 0, ability, "ChanceOfSuccess", "A ChanceOfSuccess of 0 always fails.");
    // Any one of the three limits is enough: a `Cooldown` of 1 passes without a `UseCost` or
    // `Charges`. Passive abilities are exempt.
    in.Expect(ability.IsPassive() || ability.UseCost || ability.Cooldown > 0 || ability.Charges, ability, "UseCost",
              "A bot would use this for ever: give it a UseCost, a Cooldown or Charges.");

    // Abilities of the type `Self` are not aimed, so they pass the rule on reach below without a
    // zone.
    const bool isAimed = ability.Type == AbilityType::Targeted || ability.Type == AbilityType::Ground;
    // Just these two slots stand in for a `UseZone`. An aimed ability that inherits its zones from
    // another slot still needs its own.
    const bool usesWeaponRange =
        ability.InheritZones == ItemSlot::RangedWeapon || ability.InheritZones == ItemSlot::MeleeWeapon;
    in.Expect(!isAimed || ability.UseZone || usesWeaponRange, ability, "UseZone",
              "An aimed ability reaches nothing without a UseZone or InheritZones.");
    // A holy bullet's impact covers the whole map.
    in.Expect(ability.ImpactZone || !Affects(ability, EffectSubject::Impact) || DescendsFrom(ability, "HolyBullet"),
              ability, "Effects", "Impact effects land nowhere without an ImpactZone.");
    // Looks at the effects that `GatherEffects` returns, and a single one with the Subject
    // `Target` is enough to fail.
    in.Expect(ability.Type != AbilityType::Ground || !Affects(ability, EffectSubject::Target), ability, "Effects",
              "A Ground ability has no target to put Target effects on.");
}

void CheckEffect(const Inspection& in, const EffectTemplate& effect) {
    // Asks whether a `Value` is set, not what it comes to, so an effect that changes nothing still
    // passes.
    in.Expect(bool(effect.Value), effect, "Value", "An effect needs a Value, if only 0.");
    in.Expect(effect.ApplicationMethod != EffectApplicationMethod::None, effect, "ApplicationMethod",
              "An effect needs an ApplicationMethod.");
    in.Expect(effect.ApplicationTime != EffectApplicationTime::Never, effect, "ApplicationTime",
              "An effect needs an ApplicationTime.");
    in.Expect(!effect.Duration || effect.DurationUnits != EntityEvent::None, effect, "Duration",
              "Nothing counts this Duration down without DurationUnits.");
    // An effect without a `Status` passes at once. One with a `Status` needs both other
    // conditions: with a `Duration` but another `ApplicationTime` than `Instant`, it fails.
    in.Expect(effect.Status == EffectStatus::None ||
                  (effect.Duration && effect.ApplicationTime == EffectApplicationTime::Instant),
              effect, "Status", "A Status belongs on an Instant effect with a Duration.");
    in.Expect(effect.Attribute != EffectAttribute::ActionPoints && effect.Attribute != EffectAttribute::MaxActionPoints,
              effect, "Attribute", "Action points belong to the team; no effect changes them.");
    // Compares two yes-or-no answers, so an effect passes with both or with neither and fails with
    // one alone.
    in.Expect((effect.Attribute == EffectAttribute::Ability) == bool(effect.AbilityGranting), effect, "Attribute",
              "The attribute Ability and AbilityGranting go together.");
}

}  // namespace

void CheckAbilities(const Inspection& in) {
    const auto& allSettings = in.Data.GetDocuments<BattleSettings>();
    // The failure goes to the global record, since there may be no `BattleSettings` to report it
    // at. The loop below then runs once for each one found: with none, the named abilities and
    // stuff are not looked for, and with two, a missing one is reported twice.
    in.Expect(allSettings.size() == 1, in.Data.Global(), {}, "The game needs exactly one BattleSettings.");
    for (const auto& settings : allSettings) {
        CheckSettings(in, settings);
        CheckNamedAbilities(in, settings);
        CheckNamedStuff(in, settings);
    }

    for (const auto& ability : in.Data.GetDocuments<AbilityTemplate>()) CheckAbility(in, ability);
    for (const auto& effect : in.Data.GetDocuments<EffectTemplate>()) CheckEffect(in, effect);
    for (const auto& zone : in.Data.GetDocuments<EffectZone>()) {
        in.Expect(bool(zone.ZoneGenerator), zone, "ZoneGenerator", "A zone needs a ZoneGenerator.");
    }
    for (const auto& effect : in.Data.GetDocuments<WeaponEffectTemplate>()) {
        in.Expect(effect.ChanceOfOccurence > 0 && effect.ApplicationTime != WeaponEffectApplicationTime::Never, effect,
                  "ChanceOfOccurence", "A weapon effect never fires without ChanceOfOccurence and ApplicationTime.");
    }
    for (const auto& bonus : in.Data.GetDocuments<ItemBonusTemplate>()) {
        // `OwnerEffects` are held to this rule on top of those in `CheckEffect`, which goes
        // through the effect templates as a whole and does not know which bonus lists them.
        for (const auto& effect : bonus.OwnerEffects) {
            in.Expect(effect.Subject == EffectSubject::Self, effect, "Subject", "OwnerEffects have the Subject Self.");
        }
    }
    for (const auto& stuff : in.Data.GetDocuments<StuffTemplate>()) {
        in.Expect(stuff.HitPoints >= 1, stuff, "HitPoints", "Stuff needs at least 1 hit point.");
        in.Expect(stuff.Evasion >= 0, stuff, "Evasion", "Evasion cannot be negative.");
    }
    for (const auto& status : in.Data.GetDocuments<StatusEffects>()) {
        // The id must parse as a name of the enum, so a new status needs its `EffectStatus` before
        // its record can pass.
        in.Expect(TryParseEnum<EffectStatus>(status.Id).has_value(), status, "Id",
                  "The screens find a status by the name of its EffectStatus.");
    }
}

}  // namespace scorvex::content
