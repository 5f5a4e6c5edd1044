/*
 * Tests the loaded level tables, playcards, weapons, skin sets and bots, and reports a broken rule
 * through `Inspection::Expect`, which notes the mistake and hands the tested condition back. The
 * level tables go first, because the highest playcard level found there bounds the enemy levels of
 * the bots. The remaining checks share nothing but the `Inspection` and use no result of each
 * other. They carry on after a finding, so that one run lists many mistakes, and skip ahead only
 * where later tests would build on what just failed.
 */
#include <fmt/ranges.h>

#include "base/text.h"
#include "shared/data/battle/battle_records.h"
#include "shared/data/strategy/strategy_records.h"
#include "tools/content/data/checks/battle_checks.h"

namespace scorvex::content {
namespace {

// The message in `CheckBot` spells this number out, so the two have to change together.
constexpr std::size_t SquadSize = 4;

/// Answers the number of rows, which is the highest level.
template <class Row>
std::int32_t CheckSteps(const Inspection& in) {
    // Counts along with the rows in their stored order: ids 1, 2, 4 fail at the third row, where 3
    // is due. The break keeps one gap from being reported again for every row after it. An empty
    // table gives 0.
    std::int32_t level = 0;
    for (const auto& row : in.Data.GetDocuments<Row>()) {
        if (!in.Expect(row.Id == ++level, row, "Id", "Levels run from 1 without gaps.")) break;
    }
    return level;
}

/// Answers the highest level of a playcard.
std::int32_t CheckLevels(const Inspection& in) {
    // Only the height of the playcard table is kept; the other two tables are just tested for
    // gaps.
    const auto topLevel = CheckSteps<PlaycardLevelTemplate>(in);
    CheckSteps<WeaponLevelTemplate>(in);
    CheckSteps<TalentTrainingTemplate>(in);

    for (const auto& row : in.Data.GetDocuments<PlaycardLevelTemplate>()) {
        in.Expect(row.HitpointBonusMultiplier > 0, row, "HitpointBonusMultiplier",
                  "A HitpointBonusMultiplier of 0 leaves no hit points.");
        // Comparing two conditions catches both mistakes at once. With a top level of 3, a 0 at
        // level 2 fails as true against false, and a 5 at level 3 fails as false against true.
        in.Expect((row.PlaycardsForUpgrade == 0) == (row.Id == topLevel), row, "PlaycardsForUpgrade",
                  "PlaycardsForUpgrade is 0 at the last level, and only there.");
        // The weapon table has to reach at least as high as the playcard table; weapon levels
        // beyond it are accepted. No single field is at fault, so the record takes the blame.
        in.Expect(in.Data.HasWeaponLevelTemplate(row.Id), row, {},
                  "Weapons deal no damage at a level without a WeaponLevelTemplate.");
    }
    for (const auto& row : in.Data.GetDocuments<WeaponLevelTemplate>()) {
        in.Expect(row.DamageMultiplierBonusPerLevel > 0, row, "DamageMultiplierBonusPerLevel",
                  "DamageMultiplierBonusPerLevel is the whole multiplier, so 0 means no damage.");
    }
    return topLevel;
}

void CheckPlaycard(const Inspection& in, const PlaycardTemplate& playcard) {
    in.Expect(playcard.HitPoints >= 1, playcard, "HitPoints", "A playcard needs at least 1 hit point.");
    in.Expect(playcard.Speed >= 1, playcard, "Speed", "A playcard cannot move with a Speed below 1.");
    in.Expect(playcard.Evasion >= 0, playcard, "Evasion", "Evasion cannot be negative.");
    in.Expect(playcard.Class != PlaycardClass::None, playcard, "Class", "Bots cannot play a card without a Class.");
    in.Expect(!playcard.Weapons.empty(), playcard, "Weapons", "A playcard without Weapons deals no damage.");
}

void CheckWeapon(const Inspection& in, const WeaponTemplate& weapon) {
    in.Expect(weapon.DamageHitPoints > 0, weapon, "DamageHitPoints", "A weapon needs DamageHitPoints.");
    in.Expect(weapon.AttackCost > 0, weapon, "AttackCost", "A weapon needs an AttackCost.");
    in.Expect(weapon.Accuracy > 0, weapon, "Accuracy", "A weapon needs an Accuracy.");
    // A negative minimum counts as 0, so the maximum has to be positive in any case: -1 and 0
    // fail, 2 and 3 pass.
    in.Expect(weapon.MaximalAttackRange > std::max(weapon.MinimalAttackRange, 0), weapon, "MaximalAttackRange",
              "A weapon reaches only what is beyond its MinimalAttackRange and within its MaximalAttackRange.");
    in.Expect(weapon.IsMelee() || weapon.MagazineSize > 0, weapon, "MagazineSize", "A gun needs a MagazineSize.");

    for (const auto& settings : in.Data.GetDocuments<BattleSettings>()) {
        // The double negation reads as "not every granted ability is outside AttackAbilities", so
        // one ability inside is enough. A weapon that grants nothing fails, as there is no ability
        // to find.
        const bool canAttack = !weapon.GrantedAbilities.TrueForAll(
            [&](const AbilityTemplate& ability) { return !settings.AttackAbilities.Contains(ability); });
        in.Expect(canAttack, weapon, "GrantedAbilities", "A weapon has to grant one of the AttackAbilities itself.");
    }
}

bool IsColour(std::string_view text) {
    // Both prefixes are optional and are removed in this order, so the length test sees digits
    // alone. "#FFAA00" leaves 6 digits and passes, while "#FFF" leaves 3 and fails.
    if (text.starts_with('#')) text.remove_prefix(1);
    if (text.starts_with("0x")) text.remove_prefix(2);
    return (text.size() == 6 || text.size() == 8) && text.find_first_not_of("0123456789abcdefABCDEF") == text.npos;
}

void CheckTribe(const Inspection& in, const PlaycardSkinSet& tribe) {
    in.Expect(IsColour(OrEmpty(tribe.UiColor)), tribe, "UiColor", "A UiColor has 6 or 8 hexadecimal digits.");
    // The set folds repeated labels together, while the split below counts the entries as written.
    // Two entries with the same label give 1 against 2 and fail. A trailing semicolon does no
    // harm, because empty entries are not counted.
    std::set<std::string> labels;
    for (const auto& info : tribe.GetEffectInfos()) labels.insert(info.Label);
    in.Expect(labels.size() == Split(OrEmpty(tribe.EffectInfos), ';', SplitOptions::RemoveEmptyEntries).size(), tribe,
              "EffectInfos", "EffectInfos is 'label$two/three/four;...', with each label once.");
    // Collects the ids first, so that a set with several gaps gets one mistake naming all of them.
    // A playcard without a default skin is passed over here.
    std::vector<std::string> unnamed;
    for (const auto& playcard : tribe.Playcards) {
        const auto* look = playcard.Skins.Find(&PlaycardSkinTemplate::IsDefault);
        if (look && !tribe.Skins.Contains(*look)) unnamed.push_back(playcard.Id);
    }
    in.Expect(unnamed.empty(), tribe, "Skins",
              fmt::format("Skins lack the default skin of {}: the screens would show no gang, and battles count "
                          "only the wearers of Skins.",
                          fmt::join(unnamed, ", ")));
}

void CheckBot(const Inspection& in, const BotSetupTemplate& bot, std::int32_t topLevel) {
    in.Expect(bool(bot.Car), bot, "Car", "No battle starts without a Car.");
    in.Expect(!bot.Enemies.empty() && bot.Enemies.size() <= SquadSize, bot, "Enemies", "A bot has 1 to 4 Enemies.");

    // Holds addresses, so two enemies clash when they refer to the same playcard record, whatever
    // their levels and weapons are.
    std::set<const PlaycardTemplate*> playcards;
    for (const auto& enemy : bot.Enemies) {
        in.Expect(enemy.Level >= 1 && enemy.Level <= topLevel, enemy, "Level", "There is no such playcard level.");
        // The tests below dereference both links, so an enemy that lacks either is left after this
        // one mistake.
        if (!in.Expect(enemy.Playcard && enemy.Weapon, enemy, {}, "An enemy needs a Playcard and a Weapon.")) continue;
        in.Expect(playcards.insert(enemy.Playcard.Get()).second, enemy, "Playcard", "A squad holds a playcard once.");
        const auto& weapon = *enemy.Weapon;
        // The weapon type has to match in both cases. Beyond that, a weapon marked `IsPvp` suits
        // any playcard of that specialization, while any other has to be listed in the playcard's
        // own Weapons.
        in.Expect(weapon.Type == enemy.Playcard->WeaponSpecialization &&
                      (weapon.IsPvp || enemy.Playcard->Weapons.Contains(weapon)),
                  enemy, "Weapon", "This playcard cannot equip that weapon.");
    }
}

}  // namespace

void CheckFighters(const Inspection& in) {
    // Has to run before the bots are tested. If the playcard level table is empty this is 0, and
    // then no enemy level can pass the range test in `CheckBot`.
    const auto topLevel = CheckLevels(in);
    for (const auto& playcard : in.Data.GetDocuments<PlaycardTemplate>()) CheckPlaycard(in, playcard);
    for (const auto& weapon : in.Data.GetDocuments<WeaponTemplate>()) CheckWeapon(in, weapon);
    for (const auto& tribe : in.Data.GetDocuments<PlaycardSkinSet>()) CheckTribe(in, tribe);
    for (const auto& bot : in.Data.GetDocuments<BotSetupTemplate>()) CheckBot(in, bot, topLevel);
    for (const auto& modification : in.Data.GetDocuments<WeaponModificationTemplate>()) {
        in.Expect(modification.Rarity > 0, modification, "Rarity", "Rarity is a weight, and has to be above 0.");
    }
}

}  // namespace scorvex::content
