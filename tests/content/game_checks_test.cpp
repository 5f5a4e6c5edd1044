/*
 * Runs the game-data checks over the shipped source, once untouched and then once per table entry
 * with a small broken file added. An entry's YAML changes or adds records; MistakesWith compiles
 * it together with the shipped files, reads the result back as game data and gathers what the
 * checks report. The parameterised test then wants exactly one mistake, at the expected line of
 * the added file and with the expected words. A new entry must therefore break one rule only, and
 * a mistake in the shipped source itself would upset the table's cases too.
 */
#include "tools/content/data/checks/game_checks.h"

#include <gmock/gmock.h>

#include "shared/data/format/data_format.h"
#include "shared/world/world_formulas.h"
#include "tests/support/world/shipped_content.h"

namespace scorvex {
namespace {

using namespace content;
using testing::ElementsAre;
using testing::HasSubstr;

/// What the checks say about the game with one more file, which may also change fields of its records.
std::vector<std::string> MistakesWith(std::string yaml) {
    // A local copy, so the broken file added to it does not carry over into the next case.
    auto files = test::ShippedSource();
    files.push_back({"broken.yaml", std::move(yaml)});
    // AllowOverrides is what lets an entry name a record that the shipped files already define and
    // change a single field of it.
    const auto compiled = CompileSource(files, {.FormulaTypes = &WorldFormulaTypes(), .AllowOverrides = true});
    const auto gameData = ReadGameData(compiled.ToJson(), DataFormat::Json);

    Mistakes mistakes;
    // All the checks run for each case, not just the one it is about, so a broken file that trips
    // a second rule is noticed.
    for (const auto& check : GameChecks()) check(*gameData, compiled.Positions, mistakes);
    std::vector<std::string> lines;
    for (const auto& mistake : mistakes) lines.push_back(mistake.ToString());
    return lines;
}

// The counterpart of the table below: with the same checks, the unmodified source gets through
// BuildGameData, and the result must equal the shipped JSON.
TEST(GameChecks, TheShippedSourcePacks) {
    EXPECT_EQ(BuildGameData(test::ShippedSource(), {&WorldFormulaTypes(), GameChecks()}), test::ShippedGameDataJson());
}

// One case of the table. Name becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores. Message need only be a part of the reported text.
struct BrokenSource {
    std::string Name;
    std::string Yaml;
    int Line;
    std::string Message;
};

/// Line 4 holds the effect.
std::string WithEffect(std::string_view fields) {
    // Doubled braces are literal in fmt, so the last group puts the fields between one pair:
    // "Duration: 2" becomes Effects: {Duration: 2}. The defaults on the first line fill in the
    // time, method and value, which leaves the case to break only by what it names.
    return fmt::format(
        "Defaults: {{EffectTemplate: {{ApplicationTime: Instant, ApplicationMethod: Addition, Value: 1}}}}\n"
        "AbilityTemplate:\n- Id: ShieldWall\n  Effects: {{{}}}",
        fields);
}

/// A grid of 8 by 8 on line 3, with that second and third row.
std::string WithRows(std::string_view second, std::string_view third) {
    // The two rows are quoted because an unquoted one that begins with # would be a YAML comment.
    // Cells are reported as column and row, both from 0: the # in "......#." is (6, 1). A third
    // row of "########" cuts rows 0 and 1 off from the rest, and the first cell beyond it is (0,
    // 3).
    return fmt::format(
        "Location:\n- Id: Yard\n  Grid: [........, '{}', '{}', ........, ........, ........, ........, "
        "........]\n  AmbientSound: Ship_map",
        second, third);
}

// An entry that names a shipped Id leans on the other fields of that record being valid:
// RootedPlaycard changes only the Speed of Ivan. In BackwardRange, 9..5 gives a minimum of 9 and a
// maximum of 5; in ItemTwice, 5 Money and 6 Money are the same item despite their amounts.
const BrokenSource BrokenSources[] = {
    {"FrozenFirstTurn", "BattleSettings:\n  FirstTurnSpeedMultiplier: 0", 2, "FirstTurnSpeedMultiplier"},
    {"WrongType", "AbilityTemplate:\n- Id: Bribe\n  Type: Self", 3, "as a Targeted ability"},
    {"LostTrigger", "AbilityTemplate:\n- Id: Fugitives\n  Trigger: None", 3, "to have a trigger"},
    {"FreeAbility", "AbilityTemplate:\n- {Id: Spam, Type: Self, ChanceOfSuccess: 1}", 2, "for ever"},
    {"NoChance", "AbilityTemplate:\n- {Id: Dud, Type: Self, Cooldown: 1}", 2, "always fails"},
    {"NoReach", "AbilityTemplate:\n- {Id: Poke, Type: Targeted, ChanceOfSuccess: 1, UseCost: 1}", 2, "UseZone"},
    {"ImpactNowhere", WithEffect("Subject: Impact"), 4, "ImpactZone"},
    {"NoMethod", WithEffect("ApplicationMethod: None"), 4, "ApplicationMethod"},
    {"StatusWithoutDuration", WithEffect("Status: Stunned"), 4, "with a Duration"},
    {"UncountedDuration", WithEffect("Duration: 2"), 4, "DurationUnits"},
    {"ActionPoints", WithEffect("Attribute: ActionPoints"), 4, "belong to the team"},
    {"OwnerEffectOnTarget",
     "ItemBonusTemplate:\n- OwnerEffects:\n    Value: 1\n    Subject: Target\n    ApplicationTime: Instant\n"
     "    ApplicationMethod: Set",
     4, "Subject Self"},
    {"SolidMine", "StuffTemplate:\n- Id: PersonnelMine\n  Size: SmallObject", 3, "step on"},
    {"DudMine", "StuffTemplate:\n- Id: Springtrap\n  Abilities: []", 3, "SpringtrapSlamming"},
    {"RootedPlaycard", "PlaycardTemplate:\n- Id: Ivan\n  Speed: 0", 3, "cannot move"},
    {"GunWithoutMagazine", "WeaponTemplate:\n- Id: IvanRifle\n  MagazineSize: 0", 3, "MagazineSize"},
    {"DerivedAttack", "WeaponTemplate:\n- Id: IvanRifle\n  GrantedAbilities: CripplingShot", 3, "AttackAbilities"},
    {"LevelGap", "WeaponLevelTemplate:\n- {Id: 40, DamageMultiplierBonusPerLevel: 1}", 2, "without gaps"},
    {"TribeColour", "PlaycardSkinSet:\n- Id: RustDogs\n  UiColor: orange", 3, "hexadecimal"},
    {"TribeBonusLine", "PlaycardSkinSet:\n- Id: RustDogs\n  EffectInfos: Armour$1/2", 3, "two/three/four"},
    {"TribeWithoutItsLooks", "PlaycardSkinSet:\n- Id: RustDogs\n  Skins: SheriffDesertSkin", 3,
     "default skin of Dozozura"},
    {"BorrowedWeapon",
     "BotSetupTemplate:\n- Id: Bot\n  Car: Van\n  Enemies: {Playcard: Moth, Level: 1, Weapon: IvanRifle}", 4,
     "cannot equip"},
    {"BlockedSpawn", WithRows("......#.", "........"), 3, "(6, 1)"},
    {"SplitGround", WithRows("........", "########"), 3, "(0, 3) is walled off"},
    {"NoStuffZone", "CampaignMission:\n- Id: TutorialMission1\n  MaxStuffItems: 2", 3, "StuffSpawnPoint"},
    {"EnemyTooHigh",
     "CampaignMission:\n- Id: Mission01_1\n  Enemies:\n"
     "  - {Playcard: Ivan, RangedWeapon: IvanRifle, RollChance: 1, Quantity: 1, EnemyLevel: 99}",
     4, "level 99"},
    {"WellSpeltMap", "MultiplayerMap:\n- {Id: MultiplayerQuay, Map: Quay}", 2, "'Mutiplayer'"},

    {"OpenStartingCase", "Global:\n  StartingItems:\n  - 5 Money\n  - GoldCase", 4, "open case"},
    {"ItemTwice", "InAppPurchase:\n- Id: GoldBar\n  Items:\n  - 5 Money\n  - 6 Money", 5, "twice"},
    {"BackwardRange", "Achievement:\n- Id: Wins5\n  Reward: 9..5 Money", 3, "above QuantityMax"},
    {"EquipmentSlot",
     "CaseTemplate:\n- Id: GoldCase\n  DropSlotsLevel1:\n"
     "  - {Type: PlaycardEquipment, QuantityMin: 1, QuantityMax: 1, Chance: 1}",
     4, "cannot be rolled"},
    {"EmptyCaseLevel", "CaseTemplate:\n- Id: GoldCase\n  DropSlotsLevel7: []", 3, "DropSlotsLevel7"},
    {"EmptySector", "RouletteBet:\n- Id: Tiny\n  Cost: Money\n  Sectors:\n  - {Type: Money, QuantityMax: 5, Chance: 1}",
     5, "at least 1"},
    {"StoredCaseOnSale", "ShopLot:\n- Id: EventCase1\n  Item: StarCase", 3, "only open cases"},
    {"StarCaseForCash", "CaseSettings:\n  StarCaseCost: 5 Money", 2, "'Star'"},
    {"OfferWithoutCondition", "SpecialOffer:\n- {Id: Sale, Duration: 1h, SpecialOfferPurchase: {Cost: Money}}", 2,
     "ActivationCondition"},
    {"RaidRewardForNowhere", "RaidReward:\n- Id: Lost\n  TimeToComplete: 1h", 2, "names its district"},
    {"TrackerWithoutHandler", "Tracker:\n- Id: Idle", 2, "EventHandler"},
    {"ForcedBattleTooLate", "MatchmakingSettings:\n  ForcedBotBattles: 1, 32", 2, "1 to 31"},
    {"OldVersion", "Global:\n  GameDataVersion: 1.0.0", 2, "converts every world anew"},
    {"RussianFirst", "ProjectSettings:\n  PrimaryLanguage: ru-RU", 2, "PrimaryLanguage"},
    {"NoLanguages", "ProjectSettings:\n  Languages: ~", 2, "Without Languages"},
    {"TrainingElsewhere", "TrainingSettings:\n  Platforms: ios", 2, "no training is offered"},
    {"TutorialElsewhere", "TutorialSettings:\n  Platforms: ios", 2, "the tutorial is skipped"},
    {"TutorialSkipsAMission", "TutorialSettings:\n  TutorialCampaignMissions: TutorialMission3", 2,
     "'TutorialMission1' and then"},
    {"TutorialNeedsANewcomer", "CampaignMission:\n- Id: TutorialMission3\n  RequiredPlaycards: [Ivan, President]", 3,
     "'President' is not in the StartingSquad"},
    {"TutorialTooHigh", "CampaignMission:\n- Id: TutorialMission1\n  RequiredGangLevel: 5", 3, "gang level 4 here"},
    {"TutorialNeedsACar", "CampaignMission:\n- Id: TutorialMission3\n  RequiredCar: Pickup", 3, "starting car"},
    {"LostPlaceholder", "LocalizationString:\n- Id: TournamentRatingPos\n  Text: {de-DE: Platz}", 3, "{value}"},
};

// Has no state of its own; it only gives TEST_P a BrokenSource as its parameter.
class BrokenGameSource : public testing::TestWithParam<BrokenSource> {};

TEST_P(BrokenGameSource, IsBlamedAtItsLine) {
    const auto& broken = GetParam();
    EXPECT_THAT(MistakesWith(broken.Yaml),
                ElementsAre(AllOf(testing::StartsWith(fmt::format("broken.yaml:{}: ", broken.Line)),
                                  HasSubstr(broken.Message))));
}

// With the empty prefix and the name from the table, a failure reads
// BrokenGameSource.IsBlamedAtItsLine/SplitGround instead of ending in an index.
INSTANTIATE_TEST_SUITE_P(, BrokenGameSource, testing::ValuesIn(BrokenSources),
                         [](const auto& each) { return each.param.Name; });

}  // namespace
}  // namespace scorvex
