/*
 * Describes the records of the tactical game to the schema set, field by field.
 * `RegisterBattleSchemas` is the entry point and passes one set through five helpers, each of
 * which adds a group of record types. A field is listed by member pointer as required, optional or
 * computed, and a string, where given, replaces the name taken from the member. A member added to
 * a record stays out of its schema until it is listed here, and renaming a member that has no
 * string changes the field's name.
 */
#include "shared/data/battle/battle_records.h"
#include "shared/data/model/icon.h"
#include "shared/data/schema/schema_table.h"
#include "shared/data/strategy/strategy_records.h"

namespace scorvex {
namespace {

// In this group a zone may be absent but its layer may not: an ability without an `ImpactZone`
// still has to state `ImpactZoneLayer`, and the same holds for a weapon effect.
void RegisterAbilities(SchemaSet& schemas) {
    // The use condition and both target selectors may be absent because the ability checks count a
    // missing one as agreement. `BaseAbility` is optional since a root has none. `ChanceOfSuccess`
    // is a plain float that starts at 0, so requiring it keeps a forgotten value from passing as
    // no chance at all. `AllEffects` is computed by the method that joins the base chain, while
    // `Effects` holds the record's own: for a base with two effects and a child with one, the
    // child has one in `Effects` and three in `AllEffects`.
    schemas.Add<AbilityTemplate>({
        Required<&AbilityTemplate::Id>(),
        Optional<&AbilityTemplate::Prefab>("Prefab Name"),
        Optional<&AbilityTemplate::BaseAbility>(),
        Optional<&AbilityTemplate::Group>(),
        Required<&AbilityTemplate::AbilityName>(),
        Optional<&AbilityTemplate::Icon>(),
        Optional<&AbilityTemplate::Description>(),
        Required<&AbilityTemplate::Type>(),
        Required<&AbilityTemplate::Trigger>(),
        Optional<&AbilityTemplate::Cooldown>(),
        Optional<&AbilityTemplate::Warmup>(),
        Optional<&AbilityTemplate::Charges>("Uses Per Mission"),
        Required<&AbilityTemplate::ChanceOfSuccess>(),
        Optional<&AbilityTemplate::UseCondition>(),
        Optional<&AbilityTemplate::UseCost>(),
        Optional<&AbilityTemplate::TargetSelector>(),
        Optional<&AbilityTemplate::TargetPointSelector>(),
        Optional<&AbilityTemplate::Effects>(),
        Optional<&AbilityTemplate::UseZone>(),
        Required<&AbilityTemplate::UseZoneLayer>(),
        Optional<&AbilityTemplate::ImpactZone>(),
        Required<&AbilityTemplate::ImpactZoneLayer>(),
        Required<&AbilityTemplate::InheritZones>(),
        Optional<&AbilityTemplate::Sound>(),
        Required<&AbilityTemplate::DescriptionVisibility>(),
        Required<&AbilityTemplate::Sounds>(),
        Computed<&AbilityTemplate::AllEffects>(),
    });
    // The chance is stored beside the reference and not in the ability, so one ability can appear
    // in several rolls with different chances.
    schemas.Add<AbilityRollTemplate>({
        Required<&AbilityRollTemplate::Id>(),
        Required<&AbilityRollTemplate::Ability>(),
        Required<&AbilityRollTemplate::RollChance>(),
    });
    // `Duration` may be left out, but its units may not. `DurationUnits` and `ApplicationMethod`
    // go by names that differ from their members, so look for the strings when tracing these
    // fields in the data.
    schemas.Add<EffectTemplate>({
        Required<&EffectTemplate::Id>(),
        Required<&EffectTemplate::Attribute>(),
        Required<&EffectTemplate::Status>(),
        Required<&EffectTemplate::Subject>(),
        Required<&EffectTemplate::DurationUnits>("Duration Unit"),
        Optional<&EffectTemplate::Duration>(),
        Required<&EffectTemplate::ApplicationTime>(),
        Required<&EffectTemplate::Value>(),
        Optional<&EffectTemplate::UIValue>("UIValue"),
        Required<&EffectTemplate::ApplicationMethod>("Value Application"),
        Required<&EffectTemplate::ValueReductionAttribute>(),
        Optional<&EffectTemplate::AbilityGranting>(),
    });
    schemas.Add<EffectZone>({
        Required<&EffectZone::Id>(),
        Required<&EffectZone::ZoneGenerator>("Shape"),
    });
    // Unlike an ability's, the cooldown must be given here, while `Charges` may still be absent.
    // `ChanceOfOccurence` has no string, so respelling the member would also change the field's
    // name.
    schemas.Add<WeaponEffectTemplate>({
        Required<&WeaponEffectTemplate::Id>(),
        Required<&WeaponEffectTemplate::ChanceOfOccurence>(),
        Required<&WeaponEffectTemplate::ApplicationTime>(),
        Optional<&WeaponEffectTemplate::ApplicationCondition>(),
        Optional<&WeaponEffectTemplate::Charges>(),
        Required<&WeaponEffectTemplate::Cooldown>(),
        Required<&WeaponEffectTemplate::Effects>(),
        Optional<&WeaponEffectTemplate::ImpactZone>("ImpactZone"),
        Required<&WeaponEffectTemplate::ImpactZoneLayer>(),
    });
    schemas.Add<StatusEffects>({
        Required<&StatusEffects::Id>(),
        Optional<&StatusEffects::Name>(),
        Optional<&StatusEffects::Description>(),
        Required<&StatusEffects::KindOfStatus>(),
        Required<&StatusEffects::Value>(),
    });
}

void RegisterSettings(SchemaSet& schemas) {
    // Only the common abilities and the match bonus reward may be missing. Each default weapon is
    // required, so none of them can be left unset for a weapon class. `OvewatchAbilities` takes
    // its name from the member exactly as spelled.
    schemas.Add<BattleSettings>({
        Required<&BattleSettings::Id>(),
        Optional<&BattleSettings::CommonAbilities>(),
        Required<&BattleSettings::AttackAbilities>(),
        Required<&BattleSettings::OvewatchAbilities>(),
        Required<&BattleSettings::LastWordAbilities>(),
        Required<&BattleSettings::TurnTime>(),
        Required<&BattleSettings::SkippedTurnsBeforeReducedTimer>(),
        Required<&BattleSettings::DisconnectedTurnTime>(),
        Required<&BattleSettings::SkippedTurnsBeforeSurrender>(),
        Required<&BattleSettings::FirstTurnSpeedMultiplier>(),
        Required<&BattleSettings::CriticalStrikeDamageMultiplier>(),
        Required<&BattleSettings::DefaultUnarmedWeapon>(),
        Required<&BattleSettings::DefaultPistolWeapon>(),
        Required<&BattleSettings::DefaultMachineGunWeapon>(),
        Required<&BattleSettings::DefaultShotgunWeapon>(),
        Required<&BattleSettings::DefaultSniperWeapon>(),
        Required<&BattleSettings::DefaultMeleeWeapon>(),
        Required<&BattleSettings::ScoreFormula>(),
        Required<&BattleSettings::ScoreLossFormulaPvP>("Score Loss Formula PvP"),
        Required<&BattleSettings::ScoreGainFormulaPvP>("Score Gain Formula PvP"),
        Required<&BattleSettings::MultiplayerMatchRewards>(),
        Required<&BattleSettings::MultiplayerMoneyRewardFormula>(),
        Optional<&BattleSettings::MultiplayerMatchBonusReward>(),
        Required<&BattleSettings::PlaycardExperienceFormula>(),
    });
    schemas.Add<UiBattleSettings>({
        Required<&UiBattleSettings::Id>(),
        Required<&UiBattleSettings::AutoSelectAvailableAction>(),
        Required<&UiBattleSettings::AutoSelectTargetForAction>(),
        Required<&UiBattleSettings::AutoSelectNextPlaycardIfCurrentIsUnAvailable>(),
    });
    schemas.Add<TutorialBattleHints>({
        Required<&TutorialBattleHints::Id>(),
        Required<&TutorialBattleHints::Message>(),
    });
}

void RegisterMapsAndStuff(SchemaSet& schemas) {
    // The prefab and icons may be missing, but the battle figures may not. `Abilities` is required
    // here, although a `MultiplayerMap` may omit its own.
    schemas.Add<StuffTemplate>({
        Required<&StuffTemplate::Id>(),
        Optional<&StuffTemplate::Prefab>("Prefab Name"),
        Optional<&StuffTemplate::IconSet>(),
        Required<&StuffTemplate::HitPoints>(),
        Required<&StuffTemplate::ActionPoints>(),
        Required<&StuffTemplate::Evasion>(),
        Required<&StuffTemplate::Abilities>(),
        Required<&StuffTemplate::Speed>(),
        Required<&StuffTemplate::Size>(),
        Required<&StuffTemplate::UiDisplayName>(),
    });
    schemas.Add<StuffRollTemplate>({
        Required<&StuffRollTemplate::Id>(),
        Required<&StuffRollTemplate::DisplayName>("DisplayName"),
        Required<&StuffRollTemplate::Stuff>(),
        Required<&StuffRollTemplate::RollChance>(),
        Required<&StuffRollTemplate::Quantity>(),
    });
    schemas.Add<Map>({
        Required<&Map::Id>(),
        Required<&Map::Location>(),
        Required<&Map::RoadType>(),
    });
    // A location without zones or ambient sound is valid, but one without a grid or either
    // dimension is not.
    schemas.Add<Location>({
        Required<&Location::Id>(),
        Required<&Location::Grid>(),
        Required<&Location::Width>(),
        Required<&Location::Height>(),
        Optional<&Location::Zones>(),
        Optional<&Location::AmbientSound>(),
    });
    // The shape is described apart from its placement: centre and direction are separate required
    // fields, so even a zone at the origin has to state both coordinates and its angle.
    schemas.Add<LocationZone>({
        Required<&LocationZone::Id>(),
        Required<&LocationZone::Kind>(),
        Required<&LocationZone::ZoneGenerator>("Shape"),
        Required<&LocationZone::CenterX>(),
        Required<&LocationZone::CenterY>(),
        Required<&LocationZone::Direction>("Direction Angle"),
    });
    // `MaxStuffItems` is required even when the map lists no `Stuff`.
    schemas.Add<MultiplayerMap>({
        Required<&MultiplayerMap::Id>(),
        Required<&MultiplayerMap::Title>(),
        Optional<&MultiplayerMap::Stuff>(),
        Required<&MultiplayerMap::MaxStuffItems>(),
        Required<&MultiplayerMap::Map>(),
        Optional<&MultiplayerMap::Abilities>(),
    });
    schemas.Add<RoadType>({
        Required<&RoadType::Id>(),
        Required<&RoadType::Path>(),
    });
    schemas.Add<LocationMap>({
        Required<&LocationMap::Id>(),
        Required<&LocationMap::Title>(),
        Required<&LocationMap::RaidRequiredGang>(),
    });
    // `LinkiedDefaultTribe` is named by its member alone, so a new spelling needs the same change
    // in the data or an explicit string.
    schemas.Add<LocationGang>({
        Required<&LocationGang::Id>(),
        Required<&LocationGang::GangCar>(),
        Required<&LocationGang::Gang>(),
        Required<&LocationGang::GangItem>(),
        Required<&LocationGang::LinkiedDefaultTribe>(),
    });
}

void RegisterBots(SchemaSet& schemas) {
    // Equipment and abilities may be absent, but both levels may not: an enemy with neither a
    // ranged nor a melee weapon still states its `WeaponLevel`. `Enemy_old` can be left out,
    // whereas `Playcard` cannot.
    schemas.Add<EnemyRollTemplate>({
        Required<&EnemyRollTemplate::Id>(),
        Required<&EnemyRollTemplate::DisplayName>("DisplayName"),
        Optional<&EnemyRollTemplate::Enemy_old>(),
        Required<&EnemyRollTemplate::RollChance>(),
        Required<&EnemyRollTemplate::Quantity>(),
        Required<&EnemyRollTemplate::Playcard>(),
        Optional<&EnemyRollTemplate::UtilityItem>(),
        Optional<&EnemyRollTemplate::RangedWeapon>(),
        Optional<&EnemyRollTemplate::MeleeWeapon>(),
        Optional<&EnemyRollTemplate::Abilities>(),
        Required<&EnemyRollTemplate::WeaponLevel>(),
        Required<&EnemyRollTemplate::EnemyLevel>(),
        Optional<&EnemyRollTemplate::ArmorItem>(),
        Optional<&EnemyRollTemplate::AmmoItem>(),
    });
    // `RangedWeapon` goes by "Range Weapon" here but takes its member's name in
    // `EnemyRollTemplate`, so the two records do not share a spelling.
    schemas.Add<NPCTemplate>({
        Required<&NPCTemplate::Id>(),
        Required<&NPCTemplate::Playcard>(),
        Optional<&NPCTemplate::UtilityItem>(),
        Optional<&NPCTemplate::RangedWeapon>("Range Weapon"),
        Optional<&NPCTemplate::MeleeWeapon>(),
        Optional<&NPCTemplate::Abilities>(),
        Required<&NPCTemplate::AiTags>("AI Tags"),
        Required<&NPCTemplate::WeaponLevel>(),
        Optional<&NPCTemplate::ArmorItem>(),
        Optional<&NPCTemplate::AmmoItem>(),
    });
    schemas.Add<BotSetupTemplate>({
        Required<&BotSetupTemplate::Id>(),
        Optional<&BotSetupTemplate::PlayerName>(),
        Required<&BotSetupTemplate::InitialRating>(),
        Required<&BotSetupTemplate::ProfileSelector>(),
        Required<&BotSetupTemplate::Car>(),
        Required<&BotSetupTemplate::Enemies>(),
    });
    // One required `Weapon` stands in place of the optional ranged and melee pair that
    // `EnemyRollTemplate` and `NPCTemplate` have.
    schemas.Add<BotEnemyTemplate>({
        Required<&BotEnemyTemplate::Id>(),
        Required<&BotEnemyTemplate::Playcard>(),
        Required<&BotEnemyTemplate::Level>(),
        Optional<&BotEnemyTemplate::Talents>(),
        Required<&BotEnemyTemplate::Weapon>(),
        Required<&BotEnemyTemplate::WeaponLevel>(),
        Optional<&BotEnemyTemplate::WeaponModifications>(),
        Optional<&BotEnemyTemplate::UtilityItem>(),
        Optional<&BotEnemyTemplate::ArmorItem>(),
        Optional<&BotEnemyTemplate::AmmoItem>(),
    });
    // Four separate required fields fix the squad at four playcards, so a squad of three cannot be
    // expressed.
    schemas.Add<SquadTemplate>({
        Required<&SquadTemplate::Id>(),
        Required<&SquadTemplate::Car>(),
        Required<&SquadTemplate::Playcard1>(),
        Required<&SquadTemplate::Playcard2>(),
        Required<&SquadTemplate::Playcard3>(),
        Required<&SquadTemplate::Playcard4>(),
    });
}

// The fold over the comma operator calls `Add` once for each type, from left to right. Each type
// must have `Id`, `Name` and `FullPath` members or the call does not compile, so a prefab with
// other fields needs a schema of its own.
template <class... Prefab>
void RegisterPrefabs(SchemaSet& schemas) {
    (schemas.Add<Prefab>(
         {Required<&Prefab::Id>(), Required<&Prefab::Name>("Prefab Name"), Required<&Prefab::FullPath>()}),
     ...);
}

template <class... Sound>
void RegisterSounds(SchemaSet& schemas) {
    (schemas.Add<Sound>({Required<&Sound::Id>(), Required<&Sound::Name>()}), ...);
}

void RegisterPresentation(SchemaSet& schemas) {
    // Has two paths in place of `FullPath`, so `RegisterPrefabs` cannot take it.
    schemas.Add<PlaycardSkinEffectPrefab>({
        Required<&PlaycardSkinEffectPrefab::Id>(),
        Required<&PlaycardSkinEffectPrefab::Name>(),
        Required<&PlaycardSkinEffectPrefab::BigPath>(),
        Required<&PlaycardSkinEffectPrefab::MediumPath>(),
    });
    schemas.Add<AbilityIconSet>({
        Required<&AbilityIconSet::Id>(),
        Required<&AbilityIconSet::Big>(),
    });
    // Stays outside `RegisterSounds` because its name is optional, while that template requires
    // one.
    schemas.Add<AnimationSoundEvent>({
        Required<&AnimationSoundEvent::Id>(),
        Optional<&AnimationSoundEvent::Name>(),
    });
    RegisterSounds<SoundEventAmbient, SoundEventAnimation, SoundEventWeaponShot>(schemas);
    RegisterPrefabs<PlaycardPrefab, WeaponPrefab, AbilityPrefab, StuffPrefab>(schemas);
}

}  // namespace

// Each helper only adds to the set and reads nothing back from it. A record type forgotten in its
// helper still compiles but gets no schema from here.
void RegisterBattleSchemas(SchemaSet& schemas) {
    RegisterAbilities(schemas);
    RegisterSettings(schemas);
    RegisterMapsAndStuff(schemas);
    RegisterBots(schemas);
    RegisterPresentation(schemas);
}

}  // namespace scorvex
