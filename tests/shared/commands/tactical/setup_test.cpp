/*
 * Checks how a tactical battle comes into being: teams are made, stuff is scattered, playcards are
 * spawned with gear and bonuses, and the game is started. Tests based on the fixture begin with a
 * battle already initialized from Gear and only add their own commands. A command runs through the
 * battle, after which the test reads the entities it left, or the events, errors and refusals it
 * produced. Events belong to the last command run, so they have to be read before the next one.
 * Playcard ids follow the order of spawning, which is why expectations can name 1, 2 and 3.
 */
#include <gmock/gmock.h>

#include "base/wire.h"
#include "shared/commands/tactical/playcards.h"
#include "shared/events/events.h"
#include "shared/world/snapshot.h"
#include "shared/world/strategy/strategy_entities.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "tests/support/world/battle_fixture.h"
#include "tests/support/world/failure_text.h"

namespace scorvex {
namespace {

using enum TeamId;
using test::FailureText;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using Ids = std::vector<std::string>;

// Expectations below are worked out from these numbers, so a change here moves them: the 50 hit
// points with the three level multipliers, the quarter in Vest, the 2 in Scope, the 1.125 for
// weapons of level 4. The lower-case ids aim and amulet matter too: by plain character codes they
// would sort after Slash and Boots, so they show that the lists are ordered without regard to
// case.
constexpr auto Gear = R"(
Defaults:
  EffectTemplate: {ApplicationTime: Instant, ApplicationMethod: Addition}
BattleSettings: {CommonAbilities: Breathe, DefaultMeleeWeapon: Knife, DefaultPistolWeapon: Pistol}
AbilityTemplate:
  - {Id: Breathe}
  - {Id: Slash, InheritZones: MeleeWeapon}
  - {Id: aim}
WeaponEffectTemplate: {Id: Sparks}
WeaponTemplate: {Id: Syringe, Type: Pistol, DamageHitPoints: -10}
WeaponModificationTemplate:
  - {Id: Plain}
  - {Id: Scope, Bonuses: {OwnerEffects: {Attribute: RangedMaximalWeaponAttackRange, Value: 2}}}
ArmorItemTemplate:
  - {Id: Vest, Bonuses: {OwnerEffects: {Attribute: MaxArmorPoints, Value: context.Target.Health.MaxHitPoints / 4},
                         WeaponEffects: Sparks}}
  - {Id: Torn, Bonuses: {OwnerEffects: {Id: 70, Attribute: MaxArmorPoints, Value: context.Source.Id}}}
  - {Id: Cursed, Bonuses: {OwnerEffects: {Attribute: HitPoints, Subject: Target, Value: 1}}}
UtilityItemTemplate: {Id: Pebble}
PlaycardEquipment: [{Id: Boots}, {Id: amulet}]
TalentTemplate: {Id: Tough, GrantedAbilities: {Id: Endure}}
CarTemplate: {Id: Van, Bonuses: [{Id: Speeding}]}
PlaycardSkinTemplate: [{Id: Suit, IsDefault: true}]
PlaycardTemplate:
  - {Id: Boss, HitPoints: 50, Speed: 3, WeaponSpecialization: Pistol, Skins: Suit, Abilities: [Slash, aim, Slash]}
PlaycardSkinSet:
  - {Id: Suits, Skins: Suit, TwoSkinBonuses: {Id: Pair}, FourSkinBonuses: {Id: Crowd}}
  - {Id: Brawlers, Playcards: Fighter, TwoSkinBonuses: {Id: Brawl}}
PlaycardLevelTemplate:
  - {HitpointBonusMultiplier: 1.1}
  - {HitpointBonusMultiplier: 1.2}
  - {HitpointBonusMultiplier: 1.3}
WeaponLevelTemplate: {Id: 4, DamageMultiplierBonusPerLevel: 1.125}
NPCTemplate: {Id: Guard, Playcard: Boss, RangedWeapon: Pistol}
CampaignMission:
  Id: Heist
  Map: Arena
  EnemiesMax: 4
  EnemiesLevel: 4
  Enemies: {Id: 12, RollChance: 1, Quantity: 9, Playcard: Boss, RangedWeapon: Pistol, MeleeWeapon: Knife}
)";

class SetupTest : public testing::Test {
protected:
    // Returns a new command each time, so a test may spoil its copy and call Hero again for an
    // unchanged one. Two unchanged copies cannot both be run in one battle, because both ask for
    // cell 1;1.
    SpawnPlaycardCommand Hero() const { return test::Fighter{.At = {1, 1}}.ToCommand(battle.Data()); }

    test::Battle battle{Gear};
};

TEST_F(SetupTest, InitializeMakesTheTeamsOnceAndRefusesBadParameters) {
    using tactical::InitializeCommand;
    // No test command has run yet: these events come from building the battle in the fixture.
    EXPECT_THAT(battle.EventNames(), ElementsAre("TeamIsCreated", "TeamIsCreated", "TeamIsCreated"));
    EXPECT_EQ(battle.Helpers().Teams.List({TeamsFilter::IsAiControlled}).Count(), 2);
    EXPECT_EQ(battle.TeamOnTurn(), Neutral);

    // Each case mends the parameter that the one before it failed on, so the next check is
    // reached. The last has valid parameters and fails only because the fixture's battle is
    // already initialized.
    const std::pair<InitializeCommand, const char*> cases[] = {
        {InitializeCommand({}, 0, 0, Team2, Team1), "MapId parameter is not set."},
        {InitializeCommand("Arena", 0, 0, Team2, Team1), "NumberOfTeams parameter has invalid value 0."},
        {InitializeCommand("Arena", 0, 2, Team2, Team1), "WorldLevel parameter has invalid value 0."},
        {InitializeCommand("Arena", 1, 2, Team2, Team1), "Initialize should be called as first user command."},
    };
    for (const auto& [command, message] : cases) EXPECT_EQ(FailureText([&] { battle.Run(command); }), message);

    // More teams than are named are made under their numbers.
    EXPECT_NO_THROW(InitializeCommand("Arena", 1, 3, Team2, Team1).GetCondition());
}

TEST(Initialize, ScattersObjectsZoneByZoneOnClearCellsUpToTheLimit) {
    // Four of the five zones are spawn points; the CapturePoint at 2;0 must stay empty. Cell 1;0
    // is blocked, and of the square round 0;3 only 0;3 itself is clear and inside the map, so a
    // draw within a zone has no real choice. Three crates are asked for, but MaxStuffItems allows
    // two.
    const auto data = test::Battle::LoadData(R"(
StuffTemplate: {Id: Crate, HitPoints: 1, Size: SmallObject}
MultiplayerMap: {Id: Arena, MaxStuffItems: 2, Stuff: {Stuff: Crate, RollChance: 1, Quantity: 3}}
Location:
  Id: Arena
  Zones:
    - {Kind: StuffSpawnPoint, ZoneGenerator: shape.Dot()}
    - {Kind: StuffSpawnPoint, ZoneGenerator: shape.Dot(), CenterX: 1}
    - {Kind: CapturePoint, ZoneGenerator: shape.Dot(), CenterX: 2}
    - {Kind: StuffSpawnPoint, ZoneGenerator: shape.Dot(), CenterX: 3}
    - {Kind: StuffSpawnPoint, ZoneGenerator: 'shape.Square(0, 1)', CenterY: 3}
)",
                                             ".#..\n....\n##..\n.#..");
    // Cell 0;0 is clear as well, yet no seed puts a crate there: the order of the zones decides
    // which are used, not the random draw.
    for (int seed = 0; seed < 20; ++seed) {
        const test::Battle battle(*data, "Arena", seed);
        std::vector<Point> cells;
        for (const auto& spawned : battle.Events<StuffIsSpawnedEvent>()) cells.push_back(spawned.Position);
        EXPECT_THAT(cells, UnorderedElementsAre(Point{3, 0}, Point{0, 3})) << "seed " << seed;
    }
}

TEST(Initialize, FailsWhenItsRoundReachesASpawnZoneWithoutCells) {
    // The map is entirely open, so the failure comes from the zone alone: without a ZoneGenerator
    // it has no cells to draw from. It is not passed over, and the whole construction of the
    // battle throws, so the data must give a spawn zone a shape.
    const auto data = test::Battle::LoadData(R"(
StuffTemplate: {Id: Crate, HitPoints: 1, Size: SmallObject}
MultiplayerMap: {Id: Arena, MaxStuffItems: 1, Stuff: {Stuff: Crate, RollChance: 1, Quantity: 1}}
Location:
  Id: Arena
  Zones: [{Kind: StuffSpawnPoint}]
)",
                                             "....\n....\n....\n....");
    EXPECT_EQ(FailureText([&] { test::Battle(*data, "Arena", 0); }),
              "The argument is out of the range of valid values.");
}

TEST_F(SetupTest, APlaycardIsBuiltWithItsAbilitiesWeaponsAndBonusesInOrder) {
    auto command = Hero();
    command.PlaycardAbilityTemplateIds = Ids{"Slash", "RangedAttack"};
    command.TalentTemplateIds = Ids{"Tough"};
    command.RangedAccuracyBonus = 0.25f;
    command.RangedWeaponModificationTemplateIds = Ids{"Plain", "Scope"};
    command.MeleeWeaponTemplateId = "Knife";
    command.UtilityItemTemplateId = "Pebble";
    command.ArmorItemTemplateId = "Vest";
    command.EquippedItemTemplateIds = Ids{"Boots"};
    const auto hero = battle.Spawn(command);

    auto names = battle.EventNames();
    // Drops the other events whose names start with E but keeps those starting with Equip, so that
    // the order of equipping can be compared alone.
    std::erase_if(names, [](const auto& name) { return name.starts_with("E") && !name.starts_with("Equip"); });
    // WeaponEffectIsAdded appears twice because the Vest's Sparks go on both weapons. That needs
    // the weapons to be equipped before the armour's bonuses are applied.
    EXPECT_THAT(names, ElementsAre("GridCellStateChanged", "PlaycardIsSpawned", "WeaponIsEquiped", "WeaponIsEquiped",
                                   "WeaponEffectIsAdded", "WeaponEffectIsAdded", "ArmorItemIsEquiped",
                                   "EquipmentBonusesAppled"));
    // The list joins three sources: Breathe from CommonAbilities, Endure from the talent, and the
    // two the command names. It comes out sorted, not in the order of the command.
    EXPECT_THAT(*battle.Events<PlaycardIsSpawnedEvent>()[0].AbilityTemplateIds,
                ElementsAre("Breathe", "Endure", "RangedAttack", "Slash"));
    // Plain carries no bonuses and is left out of the event, although the command lists it.
    EXPECT_THAT(*battle.Events<WeaponIsEquipedEvent>()[0].WeaponModificationIds, ElementsAre("Scope"));
    EXPECT_EQ(hero.GetAbility("Endure")->ProvidedBy.ToString(), "Talent[Tough] => Playcard[Fighter #1] => Team[Team1]");
    EXPECT_EQ(hero.GetAbility("RangedAttack")->ProvidedBy, hero.Identity()) << "the first grant stands";
    // The command does not name MeleeAttack, so the knife is its first provider, whereas
    // RangedAttack was already granted by the playcard when the ranged weapon came.
    EXPECT_EQ(hero.GetAbility("MeleeAttack")->ProvidedBy, hero.MeleeWeapon()->GetIdentity());
    EXPECT_TRUE(hero.GetAbility("Slash")->HasCharges());
    EXPECT_EQ(hero.RangedWeapon()->Accuracy, 1.25f);
    // Scope adds 2 to a range of 5.
    EXPECT_EQ(hero.RangedWeapon()->MaximalAttackRange, 7);
    EXPECT_EQ(hero.WeaponMagazine()->ShotsLeft, 6);
    // The Vest's formula takes a quarter of the wearer's maximum: 100 / 4 = 25.
    EXPECT_EQ(hero.Armor()->MaxArmorPoints, 25);
    EXPECT_EQ(hero.Playcard()->UtilityItemTemplateId, "Pebble");
}

TEST_F(SetupTest, AHealingWeaponKeepsItsSignAndAbilitiesOfAMissingWeaponGetNoCharges) {
    // Slash inherits its zones from the melee weapon, and this playcard has none. The ability is
    // still granted, but with 0 charges, unlike the hero with a knife above.
    const auto medic = battle.Spawn({.At = {1, 1}, .Abilities = {"Slash"}, .RangedWeapon = "Syringe"});
    EXPECT_EQ(medic.RangedWeapon()->Damage, -10);
    // Syringe sets no accuracy in its template, and the weapon ends up with 0.01, not 0.
    EXPECT_EQ(medic.RangedWeapon()->Accuracy, 0.01f);
    EXPECT_FALSE(medic.WeaponMagazine());
    EXPECT_EQ(medic.GetAbility("Slash")->Charges, 0);

    // Completing a playcard looks the weapon's template up again by id, so an unknown id fails
    // there and the message names it.
    medic.RangedWeapon()->TemplateId = "Lost";
    EXPECT_THAT(
        FailureText([&] { battle.Do([&](auto& context) { tactical::Playcards::CompletePlaycard(medic, context); }); }),
        testing::HasSubstr("Lost"));
}

TEST_F(SetupTest, BadPlaycardsAreRefusedAndBadBonusesReported) {
    auto command = Hero();
    // Speed is invalid too, but the message speaks of the critical strike bonus: the first bad
    // parameter found ends the check.
    command.Speed = -1;
    command.RangedCriticalStrikeChanceBonus = -0.1f;
    EXPECT_EQ(FailureText([&] { battle.Run(command); }),
              "RangedCriticalStrikeChanceBonus parameter has negative value -0.1.");

    command = Hero();
    command.Position = {10, 0};
    command.AmmoItemTemplateId = "Vest";
    // Unlike parameter checks, conditions are all evaluated, so both refusals are listed. Vest
    // exists, but as armour, and an id counts only among templates of its own kind.
    EXPECT_THAT(battle.Refusals(command),
                ElementsAre("!GridCellState([10;0], Clear)", "!AmmoItemTemplateExists(Vest)"));

    command = Hero();
    command.ArmorItemTemplateId = "Torn";
    battle.Run(command);
    // A bonus whose value cannot be worked out is logged and skipped: the command does not throw
    // and the playcard with id 1 stays on the field.
    EXPECT_EQ(battle.Errors().back(), "Failed to apply item's 'Torn' effect '70' to entity with id '1'.");

    // The playcard with the Torn armour now stands on 1;1, so the next one needs another cell, or
    // it would be refused before its armour is looked at.
    command.Position = {2, 2};
    command.ArmorItemTemplateId = "Cursed";
    // A bonus with the wrong subject is an error in the template and throws, where the failed
    // value above was only logged.
    EXPECT_EQ(FailureText([&] { battle.Run(command); }),
              "Invalid value 'Target' of EffectSubject enumeration for ItemBonusTemplate(Cursed). Only Self effects "
              "are available.");
}

TEST_F(SetupTest, APlayersPlaycardBecomesACommandAtItsLevel) {
    WorldServices city;
    city.Add(battle.Data());
    auto& world = city.Create({.WorldType = GameWorld::TYPE_STRATEGY});
    const auto addItem = [&](std::int32_t id, const char* templateId) -> Entity& {
        return EntityWorldUtils::CreateItem(world.World, id, battle.Data().GetItemTemplate(templateId), 1);
    };
    // The playcard lives in a strategy world of its own; only the command made from it crosses
    // into the battle. Both worlds read the same game data, so template ids mean the same in each.
    addItem(5, "Boss").AddComponent(strategy::PlaycardComponent{
        .Id = 5, .TemplateId = "Boss", .Speed = 3, .Level = 4, .EquippedItems = {"Boots", "amulet"}});
    addItem(6, "Knife").AddComponent(strategy::WeaponComponent{.TemplateId = "Knife", .Level = 1});

    const auto unarmed = SpawnPlaycardCommand::Create(world.Strategy(), 5, Team1, {1, 1});
    // Level 4 applies all three multipliers in turn: 50 x 1.1 = 55, x 1.2 = 66, x 1.3 = 85.8, and
    // rounding comes last, giving 86.
    EXPECT_EQ(unarmed.MaxHitPoints, 86) << "55, 66, 85.8";
    EXPECT_EQ(unarmed.SkinTemplateId, "Suit");
    // With no weapon equipped, the playcard gets the default for its WeaponSpecialization, at 0
    // damage.
    EXPECT_EQ(unarmed.RangedWeaponTemplateId, "Pistol");
    EXPECT_EQ(unarmed.RangedDamage, 0);
    // The second Slash in the Boss template is merged with the first.
    EXPECT_THAT(*unarmed.PlaycardAbilityTemplateIds, ElementsAre("aim", "Slash"));
    EXPECT_THAT(*unarmed.EquippedItemTemplateIds, ElementsAre("amulet", "Boots"));

    // One equipped weapon, even a melee one, is enough to keep the default pistol away, as the
    // last expectation shows. The item with id 6 must already be in the strategy world.
    world.Strategy().Items.GetPlaycard(5).MeleeWeaponItemId = 6;
    const auto boss = battle.Spawn(SpawnPlaycardCommand::Create(world.Strategy(), 5, Team1, {1, 1}));
    // ExternalId keeps the id of the strategy item, which ties the battle's playcard back to it.
    EXPECT_EQ(boss.Playcard()->ExternalId, 5);
    EXPECT_EQ(boss.MeleeWeapon()->Damage, 34);
    EXPECT_FALSE(boss.RangedWeapon());
}

TEST_F(SetupTest, AMissionsEnemiesComeAtItsLevelUpToItsLimitAndEarnTheirSetBonus) {
    // The mission asks for 9 enemies and EnemiesMax cuts them to 4. That is also what earns the
    // four-skin bonus, as all of them wear the Suit.
    battle.Run(SpawnNpcPlayerCommand(Team2, "Heist"));

    const auto enemies = battle.Helpers().Playcards.List(Team2).ToVector();
    ASSERT_EQ(enemies.size(), 4u);
    const auto& last = enemies.back();
    EXPECT_EQ(last.Cell(), (Point{4, 8}));
    EXPECT_EQ(last.Health()->HitPoints, 86);
    // At level 4 the damage is 20 x 1.125 = 22.5, and a half goes to the even neighbour, 22.
    EXPECT_EQ(last.RangedWeapon()->Damage, 22) << "22.5, to even";
    EXPECT_LT(last.MeleeWeapon()->Id, last.RangedWeapon()->Id);
    EXPECT_EQ(last.Entity().RequireComponent<NpcComponent>().TemplateId, "12");
    // The larger bonus replaces the smaller: a set of four gives Crowd and not Pair as well. The
    // four grant events are therefore one Crowd for each enemy; Breathe comes with the spawn and
    // raises none.
    EXPECT_TRUE(last.HasAbility("Breathe") && last.HasAbility("Crowd") && !last.HasAbility("Pair"));
    EXPECT_EQ(battle.Events<AbilityIsGrantedEvent>().size(), 4u);
}

TEST_F(SetupTest, CarsAndSkinSetsGrantTheirAbilitiesOnceToThoseTheyConcern) {
    const auto fighter = battle.Spawn({.At = {1, 1}, .Abilities = {"Speeding"}});
    const auto boss = battle.Spawn({.At = {2, 1}, .Template = "Boss"});
    battle.Spawn({.Team = Team2, .At = {3, 1}});
    // Reads only the grants of the command just run, so an empty result means that this command
    // gave nobody anything.
    const auto receivers = [&](auto command) {
        battle.Run(command);
        std::vector<IdentityRef> targets;
        for (const auto& granted : battle.Events<AbilityIsGrantedEvent>()) targets.push_back(granted.Target);
        return targets;
    };

    // The fighter was spawned with Speeding and the third playcard is on the other team, which
    // leaves the boss. Once he has it too, a repeat grants nothing.
    EXPECT_THAT(receivers(ApplyCarBonusCommand(Team1, "Van")), ElementsAre(boss.Identity()));
    EXPECT_THAT(receivers(ApplyCarBonusCommand(Team1, "Van")), IsEmpty());
    // A size of 3 does not fall back to the two-skin bonus, while 5 still earns the four-skin one.
    EXPECT_THAT(receivers(ApplySkinSetBonusCommand(Team1, "Suits", 3)), IsEmpty());
    EXPECT_THAT(receivers(ApplySkinSetBonusCommand(Team1, "Suits", 5)), ElementsAre(boss.Identity()));
    // Brawlers selects by playcard template where Suits selects by skin, so here the fighter is
    // the one concerned.
    EXPECT_THAT(receivers(ApplySkinSetBonusCommand(Team1, "Brawlers", 2)), ElementsAre(fighter.Identity()));
    EXPECT_EQ(FailureText([&] { battle.Run(ApplySkinSetBonusCommand(Team1, "Suits", 1)); }),
              "PlaycardSkinSetSize should be more than 1.");
}

TEST_F(SetupTest, ATestersNpcJoinsTheTurnOrderAndCanBeTakenOver) {
    battle.Spawn(Hero());
    battle.Spawn({.Team = Team2, .At = {8, 8}});
    battle.Start();

    // An npc spawned after the start gets its place at the end of the existing order. Guard names
    // only a ranged weapon, so the knife comes from DefaultMeleeWeapon.
    battle.Run(SpawnNpcCommand(Team1, {5, 5}, "Guard"));
    EXPECT_THAT(battle.Mission().PlaycardsTurnOrder, ElementsAre(1, 2, 3));
    EXPECT_EQ(battle.Get(3).MeleeWeapon()->TemplateId, "Knife");
    EXPECT_EQ(battle.Get(3).GetWeaponDamage(), 0);

    // The command is a toggle: the npc arrives under ai control, the first run removes it and the
    // second restores it.
    battle.Run(SwitchAiCommand(3));
    EXPECT_FALSE(battle.Get(3).Ai());
    battle.Run(SwitchAiCommand(3));
    EXPECT_TRUE(battle.Get(3).Ai());
}

TEST(StartGame, WalksTheTeamsToTheirLinesAndSlowsTheFirstTurn) {
    test::Battle battle("BattleSettings: {FirstTurnSpeedMultiplier: 0.5}");
    const auto thug = battle.Spawn({.Team = Team2, .At = {9, 9}});
    // Playcards on one side alone are not enough to start.
    EXPECT_THAT(battle.Refusals(StartGameCommand()), ElementsAre("!PlaycardsAreSpawned()"));
    const auto first = battle.Spawn({.At = {0, 0}});
    const auto second = battle.Spawn({.At = {1, 0}});

    battle.Run(StartGameCommand());

    // Which of the two gets which cell is left open, hence the comparison without order.
    EXPECT_THAT((std::vector{first.Cell(), second.Cell()}), UnorderedElementsAre(Point{8, 1}, Point{6, 1}));
    EXPECT_EQ(thug.Cell(), (Point{1, 8}));
    // The thug has the lowest id but comes last, because the team that moves first leads the
    // order.
    EXPECT_THAT(battle.Mission().PlaycardsTurnOrder, ElementsAre(2, 3, 1));
    // The walk to the start line does not count as a move in the turn.
    EXPECT_TRUE(first.HasTurn() && !first.HasMovedInThisTurn() && !thug.HasTurn());
    EXPECT_EQ(battle.ActionPoints(Team1), 4);
    EXPECT_THAT(battle.Refusals(StartGameCommand()), ElementsAre("!GameIsNotStarted()"));

    // 4 x 0.5 = 2. The slowdown covers each team's own first turn: after the change of turn the
    // first team is back at 4 and the thug drops to 2.
    EXPECT_EQ(first.Movement()->Speed, 2);
    battle.EndTurn();
    EXPECT_EQ(first.Movement()->Speed, 4);
    EXPECT_EQ(thug.Movement()->Speed, 2);
}

TEST_F(SetupTest, CommandsReplayedFromTheirBytesGiveTheSameBattle) {
    WireTypes types;
    // The bytes are read back as the base type Command, so the concrete types must be registered
    // before the first one is decoded.
    RegisterTacticalCommands(types);
    test::Battle replica(battle.Data(), "Arena");
    const auto play = [&](auto command) {
        // The bytes are taken before the command runs, so the replica receives it as it was
        // issued.
        const auto bytes = ToMessagePack(command);
        battle.Run(command);
        replica.Processor().Execute(FromMessagePack<Shared<Command>>(bytes, &types));
        return command.ToString();
    };

    EXPECT_THAT(play(Hero()), testing::StartsWith("SpawnPlaycard, Team: Team1, Playcard Template Id: Fighter, Range"));
    EXPECT_EQ(play(SpawnNpcPlayerCommand(Team2, "Heist")), "SpawnNpcPlayer");
    EXPECT_EQ(play(StartGameCommand()), "StartGame.");
    EXPECT_EQ(play(MoveCommand(1, {8, 3})), "Move, Playcard Id: 1, Position: [8;3].");
    // An absent duration prints as nothing between its label and the comma.
    EXPECT_EQ(play(ApplyStatusEffectCommand(2, EffectStatus::Stunned, {}, EntityEvent::EndOfTurn)),
              "ApplyStatusEffect, Playcard Id: 2, Status: Stunned, Duration: , Duration Units: EndOfTurn.");
    EXPECT_EQ(play(EndTurnCommand(Team1)), "EndTurn, Team: Team1.");

    // Whole worlds are compared as bytes, so a difference in any serialized state, such as a
    // random draw, fails the test even if no single expectation covers it.
    EXPECT_EQ(ToMessagePack(SerializableGameWorld(replica.World())),
              ToMessagePack(SerializableGameWorld(battle.World())));
}

}  // namespace
}  // namespace scorvex
