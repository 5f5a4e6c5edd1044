// The commands that put playcards on the grid and grant their bonuses.

#include <algorithm>
#include <optional>
#include <span>

#include <fmt/format.h>

#include "shared/commands/tactical/checks.h"
#include "shared/commands/tactical/parameters.h"
#include "shared/commands/tactical/playcards.h"
#include "shared/commands/tactical/setup_commands.h"
#include "shared/data/battle/battle_settings.h"
#include "shared/data/battle/bots.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/campaign.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/training.h"
#include "shared/data/strategy/weapons.h"
#include "shared/data/values/magic_bag.h"
#include "shared/events/battlefield_events.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex {

using namespace tactical;
using namespace tactical::Check;

namespace {

/// An absent list counts as empty.
std::span<const std::string> Each(const SharedList<std::string>& ids) {
    // The span only refers to the list, so the list must outlive it.
    return ids ? std::span<const std::string>(*ids) : std::span<const std::string>();
}

// The shape of a GameData getter that takes an id and answers a reference. It lets the two LookUp
// functions below serve every kind of template, with `Record` deduced from the getter that is
// passed.
template <class Record>
using Lookup = const Record& (GameData::*)(TextKey) const;

/// Null without an id.
template <class Record>
const Record* LookUp(const GameData& gameData, Lookup<Record> get, const Text& id) {
    // Null means only that no id was given. An id that is set goes to the getter, which answers a
    // reference and so has no null for an unknown one.
    return id ? &(gameData.*get)(id) : nullptr;
}

// Keeps the order and the repeats of the ids. The pointers lead into the game data and own
// nothing.
template <class Record>
std::vector<const Record*> LookUp(const GameData& gameData, Lookup<Record> get, const SharedList<std::string>& ids) {
    std::vector<const Record*> records;
    for (const auto& id : Each(ids)) records.push_back(&(gameData.*get)(id));
    return records;
}

// Stores the addresses of the elements, so `more` must outlive the collected list. Repeats are not
// filtered here; granting the abilities takes care of them.
void Append(std::vector<const AbilityTemplate*>& abilities, const ReadOnlyList<AbilityTemplate>& more) {
    for (const auto& ability : more) abilities.push_back(&ability);
}

// Zero passes, since for several parameters it is a normal value, such as no bonus.
template <class Number>
void RequireNotNegative(Number value, std::string_view name) {
    if (value < 0) {
        throw InvalidOperationException(fmt::format("{0} parameter has negative value {1}.", name, TextOf(value)));
    }
}

// Adds the check `Exists` only for an id that is set, so an optional parameter that is left out
// can't fail the command.
template <auto Exists>
void AddIfSet(RequirementsBlock& block, const Text& id) {
    if (id) block.Add<Exists>(OnCheckFailure::Continue, id);
}

// Adds one check per id; an absent or empty list adds none.
template <auto Exists>
void AddEach(RequirementsBlock& block, const SharedList<std::string>& ids) {
    for (const auto& id : Each(ids)) block.Add<Exists>(OnCheckFailure::Continue, id);
}

// A weapon ready to be equipped. The template is not null, because LookUpWeapon answers nothing at
// all when there is no weapon.
struct CarriedWeapon {
    const WeaponTemplate* Template;
    Playcards::WeaponSetup Setup;
};

/// `bonuses` holds what is added to the template's accuracy and critical chance, and the whole damage.
std::optional<CarriedWeapon> LookUpWeapon(const GameData& gameData, const Text& templateId,
                                          const SharedList<std::string>& modificationIds,
                                          Playcards::WeaponSetup bonuses) {
    const auto* weapon = LookUp(gameData, &GameData::GetWeaponTemplate, templateId);
    // Looked up before the test for a weapon, so the modification ids are resolved even when no
    // weapon is carried.
    bonuses.Modifications = LookUp(gameData, &GameData::GetWeaponModificationTemplate, modificationIds);
    if (!weapon) return std::nullopt;
    // With a template accuracy of 0.75 and a bonus of 0.1 the weapon gets 0.85. The damage is left
    // as it came, because the command already carries the final figure.
    bonuses.Accuracy += weapon->Accuracy;
    bonuses.CriticalStrikeChance += weapon->CriticalStrikeChance;
    return CarriedWeapon{weapon, std::move(bonuses)};
}

// Builds one enemy from a roll through the same steps as a player's playcard, but takes the
// numbers from the templates and the level, and ends with InitializeNpc, which also completes the
// playcard.
void SpawnEnemy(const EnemyRollTemplate& roll, std::int32_t level, TeamId team, ExecutionContext& context) {
    const auto& gameData = context.GameData();
    auto setup = Playcards::DescribeNpc(*roll.Playcard, roll.Abilities);
    // DescribeNpc has filled in the values of level 1, so the level and the hit points are
    // replaced together. Action points, speed and evasion stay as the template has them.
    setup.Level = level;
    setup.MaxHitPoints = Playcards::GetMaxHitPoints(*roll.Playcard, level, gameData);
    // Added behind the enemy's own abilities; one that is in both lists is granted once.
    Append(setup.Abilities, gameData.BattleSettings().CommonAbilities);
    setup.Position = context.Get<GridHelper>().GetSpawnPoint(team);
    setup.Team = team;

    const auto enemy = Playcards::CreatePlaycard(*roll.Playcard, setup, context);
    // Both weapons come before the items, so that the weapon effects of the items reach them.
    for (const auto* weapon : {roll.MeleeWeapon.Get(), roll.RangedWeapon.Get()}) {
        if (!weapon) continue;
        // The damage is 0 when the game data has no weapon level for the enemy's level.
        const auto damage = Playcards::GetWeaponDamage(*weapon, level, gameData);
        Playcards::EquipWeapon(enemy, *weapon, Playcards::DescribeWeapon(*weapon, damage), context);
    }
    Playcards::EquipUtilityItems(enemy, roll.UtilityItem.Get(), context);
    Playcards::EquipAmmoItem(enemy, roll.AmmoItem.Get(), context);
    Playcards::EquipArmorItem(enemy, roll.ArmorItem.Get(), context);
    // The roll's id, written as text, becomes the template id of the NPC component.
    Playcards::InitializeNpc(enemy, std::to_string(roll.Id), context);
    context.Raise(NpcIsSpawnedEvent{.PlaycardId = enemy.Id(),
                                    .PlaycardTemplateId = enemy.TemplateId(),
                                    .NpcTemplateId = roll.Playcard->Id,
                                    .Team = team});
}

// Counts playcards, not different skins: two playcards in the same skin of the set count as 2.
// Playcards without a skin are passed over, and ids are compared without regard to case.
std::int32_t CountWearers(const PlaycardSkinSet& set, const std::vector<BattleEntity>& playcards) {
    std::int32_t count = 0;
    for (const auto& playcard : playcards) {
        const auto worn = playcard.Playcard()->SkinTemplateId;
        if (IsNullOrEmpty(worn)) continue;
        for (const auto& skin : set.Skins) count += EqualsIgnoreCase(skin.Id, *worn) ? 1 : 0;
    }
    return count;
}

bool WearsSkinOf(const PlaycardSkinSet& set, const BattleEntity& playcard, const GameData& gameData) {
    const auto worn = playcard.Playcard()->SkinTemplateId;
    // The test for an empty id comes first, so the game data is not asked for a skin that the
    // playcard does not have.
    return !IsNullOrEmpty(worn) && set.Skins.Contains(gameData.GetPlaycardSkinTemplate(worn));
}

// Sorting by id makes the order of the grants, and so of their events, independent of the order in
// which the helper lists the team.
std::vector<BattleEntity> ListById(TeamId team, const IServiceProvider& services) {
    auto playcards = services.Get<PlaycardsHelper>().List(team).ToVector();
    std::ranges::stable_sort(playcards, {}, &BattleEntity::Id);
    return playcards;
}

}  // namespace

SCORVEX_TACTICAL_COMMAND(SpawnPlaycardCommand)

RequirementsBlock SpawnPlaycardCommand::GetCondition() const {
    // Parameters that make no sense by themselves throw here. The block built further down holds
    // the conditions that depend on the battle and the game data.
    RequireParameter(PlaycardTemplateId, "PlaycardTemplateId");
    RequireNotNegative(RangedAccuracyBonus, "RangedAccuracyBonus");
    RequireNotNegative(RangedCriticalStrikeChanceBonus, "RangedCriticalStrikeChanceBonus");
    RequireNotNegative(MeleeAccuracyBonus, "MeleeAccuracyBonus");
    RequireNotNegative(MeleeCriticalStrikeChanceBonus, "MeleeCriticalStrikeChanceBonus");
    RequireNotNegative(MeleeDamage, "MeleeDamage");
    RequireNotNegative(RangedDamage, "RangedDamage");
    RequireNotNegative(Evasion, "Evasion");
    RequireNotNegative(ActionPoints, "ActionPoints");
    RequireNotNegative(Speed, "Speed");
    // 0 is let through on purpose, since Commit then takes the template's hit points.
    RequireNotNegative(MaxHitPoints, "MaxHitPoints");
    // Levels start at 1, so 0, the value of an unset field, is refused as well.
    if (Level < 1) {
        throw InvalidOperationException(fmt::format("{0} parameter has negative or zero value {1}.", "Level", Level));
    }

    RequirementsBlock block;
    // The cell must be clear because creating the playcard marks it as an obstacle. A second spawn
    // on the same cell fails this check.
    block.Add<TeamIsExists>(Continue, Team)
        .Add<GridCellState>(Continue, Position, CellState::Clear)
        .Add<PlaycardTemplateExists>(Continue, PlaycardTemplateId);
    // Weapons and items are optional, so just the ids that are set are checked.
    AddIfSet<WeaponTemplateExists>(block, RangedWeaponTemplateId);
    AddIfSet<WeaponTemplateExists>(block, MeleeWeaponTemplateId);
    AddIfSet<UtilityItemTemplateExists>(block, UtilityItemTemplateId);
    AddIfSet<AmmoItemTemplateExists>(block, AmmoItemTemplateId);
    AddIfSet<ArmorItemTemplateExists>(block, ArmorItemTemplateId);
    AddEach<AbilityTemplateExists>(block, PlaycardAbilityTemplateIds);
    AddEach<WeaponModificationTemplateExists>(block, RangedWeaponModificationTemplateIds);
    AddEach<PlaycardEquipmentTemplateExists>(block, EquippedItemTemplateIds);
    return block;
}

// Resolves ids to records, gathers the abilities, then creates, equips and completes the playcard.
void SpawnPlaycardCommand::Commit(ExecutionContext& context) {
    // Everything is looked up first, so that an unknown id leaves no half-built playcard.
    const auto& gameData = context.GameData();
    const auto& playcardTemplate = gameData.GetPlaycardTemplate(PlaycardTemplateId);
    auto abilities = LookUp(gameData, &GameData::GetAbilityTemplate, PlaycardAbilityTemplateIds);
    // The order here is the order of equipping: ranged, then melee. An entry stays empty when the
    // command names no such weapon.
    const std::optional<CarriedWeapon> weapons[] = {
        LookUpWeapon(gameData, RangedWeaponTemplateId, RangedWeaponModificationTemplateIds,
                     {.Accuracy = RangedAccuracyBonus,
                      .CriticalStrikeChance = RangedCriticalStrikeChanceBonus,
                      .Damage = RangedDamage}),
        LookUpWeapon(gameData, MeleeWeaponTemplateId, MeleeWeaponModificationTemplateIds,
                     {.Accuracy = MeleeAccuracyBonus,
                      .CriticalStrikeChance = MeleeCriticalStrikeChanceBonus,
                      .Damage = MeleeDamage})};
    const auto* utility = LookUp(gameData, &GameData::GetUtilityItemTemplate, UtilityItemTemplateId);
    const auto* ammo = LookUp(gameData, &GameData::GetAmmoItemTemplate, AmmoItemTemplateId);
    const auto* armor = LookUp(gameData, &GameData::GetArmorItemTemplate, ArmorItemTemplateId);
    const auto talents = LookUp(gameData, &GameData::GetTalentTemplate, TalentTemplateIds);
    const auto equipment = LookUp(gameData, &GameData::GetPlaycardEquipment, EquippedItemTemplateIds);

    // Four sources are put in one list: the command's own abilities, the common ones, those of the
    // talents and those of the map. The same ability may come from several of them, and
    // CreatePlaycard grants it once.
    Append(abilities, gameData.BattleSettings().CommonAbilities);
    for (const auto* talent : talents) Append(abilities, talent->GrantedAbilities);
    Append(abilities, gameData.GetMultiplayerMapAbilities(context.Get<GridHelper>().GetMission().MapId));

    // The skin is null when no id is set or none is found, and CreatePlaycard requires one. A
    // MaxHitPoints of 0 gives the template's value, while 1 or more is taken as it is.
    const Playcards::PlaycardSetup setup{
        .ExternalId = PlaycardExternalId,
        .Skin = SkinTemplateId ? gameData.FindPlaycardSkinTemplate(SkinTemplateId) : nullptr,
        .Level = Level,
        .MaxHitPoints = MaxHitPoints >= 1 ? MaxHitPoints : playcardTemplate.HitPoints,
        .ActionPoints = ActionPoints,
        .Speed = Speed,
        .Evasion = Evasion,
        .Abilities = std::move(abilities),
        .Position = Position,
        .Team = Team};
    const auto playcard = Playcards::CreatePlaycard(playcardTemplate, setup, context);
    // Weapons go first, because the weapon effects of the items and equipment below reach only
    // weapons already held.
    for (const auto& weapon : weapons) {
        if (weapon) Playcards::EquipWeapon(playcard, *weapon->Template, weapon->Setup, context);
    }
    Playcards::EquipUtilityItems(playcard, utility, context);
    Playcards::EquipAmmoItem(playcard, ammo, context);
    Playcards::EquipArmorItem(playcard, armor, context);
    // Without equipment the call is left out, so the component's list stays as the creation made
    // it instead of becoming an empty list.
    if (!equipment.empty()) Playcards::EquipEquipment(playcard, equipment, context);
    // Must stay last: it takes the charges from abilities whose kind of weapon is missing,
    // including abilities that the items have just granted.
    Playcards::CompletePlaycard(playcard, context);
}

// Unset ids appear as empty text and absent lists as nothing, so a command with few parameters can
// be printed too.
std::string SpawnPlaycardCommand::ToString() const {
    return fmt::format(
        "{}, Team: {}, Playcard Template Id: {}, Range Weapon Template Id: {}, "
        "Range Weapon Modification Template Ids: {}, Melee Weapon Template Id: {}, Utility Item Template Id: {}, "
        "Ammo Item Template Id: {}, Armor Item Template Id: {}, Playcard Ability Template Ids: {}",
        ShortName(), EnumName(Team), OrEmpty(PlaycardTemplateId), OrEmpty(RangedWeaponTemplateId),
        Join("|", Each(RangedWeaponModificationTemplateIds)), OrEmpty(MeleeWeaponTemplateId),
        OrEmpty(UtilityItemTemplateId), OrEmpty(AmmoItemTemplateId), OrEmpty(ArmorItemTemplateId),
        Join("|", Each(PlaycardAbilityTemplateIds)));
}

SCORVEX_TACTICAL_COMMAND(SpawnNpcPlayerCommand)

RequirementsBlock SpawnNpcPlayerCommand::GetCondition() const {
    RequireParameter(CampaignMissionId, "CampaignMissionId");
    return RequirementsBlock().Add<CampaignMissionIsExists>(Continue, CampaignMissionId);
}

// Draws rolls from the mission until its maximum is reached or the bag is empty, so a mission may
// end up with fewer enemies than the maximum.
void SpawnNpcPlayerCommand::Commit(ExecutionContext& context) {
    const auto& mission = context.GameData().GetCampaignMission(CampaignMissionId);
    // The bag holds pointers to the mission's rolls, with RollChance as the weight of each.
    auto bag = ToMagicBagOfPointers(mission.Enemies, &EnemyRollTemplate::RollChance);
    for (auto remaining = mission.EnemiesMax; remaining > 0 && !bag.IsEmpty();) {
        const auto& roll = *bag.Pull(context.Random());
        // The roll's own level wins when it is above 0, then the mission's, and the result is at
        // least 1. A roll with 0 in a mission of level 4 gives 4; with 0 in both it gives 1.
        const auto level = std::max(1, roll.EnemyLevel > 0 ? roll.EnemyLevel : mission.EnemiesLevel);
        // `remaining` goes down with each copy, which is why the outer loop has no step. With a
        // maximum of 5 and two rolls of quantity 3, the first spawns 3 and the second is cut to 2.
        for (std::int32_t copy = 0; copy < roll.Quantity && remaining > 0; ++copy, --remaining) {
            SpawnEnemy(roll, level, Team, context);
        }
    }
    // Runs once all the enemies stand, because the size of a set is counted over the whole team.
    ApplySkinSetBonus(context);
}

// Counts the wearers of each skin set in the team, finds the bonuses for that number, and grants
// them to the wearers alone. The list of playcards is taken once, as granting abilities changes
// neither the team nor the skins.
void SpawnNpcPlayerCommand::ApplySkinSetBonus(ExecutionContext& context) const {
    const auto& gameData = context.GameData();
    const auto playcards = context.Get<PlaycardsHelper>().List(Team).ToVector();
    for (const auto& set : gameData.GetPlaycardSkinSets()) {
        const auto* bonuses = set.FindBonuses(CountWearers(set, playcards));
        // A number of wearers may have no bonuses, and then the set is passed over.
        if (!bonuses || bonuses->empty()) continue;
        for (const auto& playcard : playcards) {
            if (!WearsSkinOf(set, playcard, gameData)) continue;
            // When two sets grant the same ability to a playcard, the set that comes first in the
            // game data stays its source.
            Playcards::GrantBonusAbilities(playcard, IdentityType::SkinSet, set.Id, *bonuses, context);
        }
    }
}

SCORVEX_TACTICAL_COMMAND(ApplyCarBonusCommand)

RequirementsBlock ApplyCarBonusCommand::GetCondition() const {
    return RequirementsBlock().Add<TeamIsExists>(Continue, Team).Add<CarTemplateIsExists>(Continue, CarTemplateId);
}

// Reaches the playcards that the team has at this moment; one spawned later gets nothing from it.
void ApplyCarBonusCommand::Commit(ExecutionContext& context) {
    const auto& car = context.GameData().GetCarTemplate(CarTemplateId);
    for (const auto& playcard : ListById(Team, context)) {
        Playcards::GrantBonusAbilities(playcard, IdentityType::Car, car.Id, car.Bonuses, context);
    }
}

std::string ApplyCarBonusCommand::ToString() const {
    return fmt::format("{0}, Team: {1}, Car Template Id: {2}.", ShortName(), EnumName(Team), OrEmpty(CarTemplateId));
}

SCORVEX_TACTICAL_COMMAND(ApplySkinSetBonusCommand)

RequirementsBlock ApplySkinSetBonusCommand::GetCondition() const {
    // A single playcard does not make a set, so sizes below 2 throw before any condition is
    // tested.
    if (PlaycardSkinSetSize < 2) throw InvalidOperationException("PlaycardSkinSetSize should be more than 1.");
    return RequirementsBlock()
        .Add<TeamIsExists>(Continue, Team)
        .Add<PlaycardSkinSetIsExists>(Continue, PlaycardSkinSetId);
}

void ApplySkinSetBonusCommand::Commit(ExecutionContext& context) {
    const auto& gameData = context.GameData();
    const auto& set = gameData.GetPlaycardSkinSet(PlaycardSkinSetId);
    // The size comes from the command and is not counted again, so the bonuses follow the issuer's
    // number even if the team has changed since.
    const auto& bonuses = Dereference(set.FindBonuses(PlaycardSkinSetSize));
    if (bonuses.empty()) return;
    for (const auto& playcard : ListById(Team, context)) {
        // A playcard belongs to the set through its own template or through the skin that it
        // wears; either is enough. The enemies' bonus in ApplySkinSetBonus goes by the skin alone.
        const bool isMember = set.Playcards.Contains(gameData.GetPlaycardTemplate(playcard.TemplateId())) ||
                              WearsSkinOf(set, playcard, gameData);
        if (isMember) Playcards::GrantBonusAbilities(playcard, IdentityType::SkinSet, set.Id, bonuses, context);
    }
}

std::string ApplySkinSetBonusCommand::ToString() const {
    return fmt::format("{0}, Team: {1}, Skin Set Id: {2}, Set Size: {3}.", ShortName(), EnumName(Team),
                       OrEmpty(PlaycardSkinSetId), PlaycardSkinSetSize);
}

}  // namespace scorvex
