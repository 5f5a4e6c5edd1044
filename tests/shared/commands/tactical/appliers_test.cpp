/*
 * Tests each ability applier by what distinguishes it from the others. A table row names an
 * ability, the applier expected for it and a check, which receives a fresh scene whose hero holds
 * that ability. The check uses the ability through the scene's helpers and compares positions, hit
 * points, ticks or events. After it, the parameterised test looks for logged errors and compares
 * the grid's obstacles with the entities that occupy cells. A last test compares the appliers in
 * the table with the list the applier class reports, so a new applier needs a row.
 */
#include <algorithm>
#include <set>

#include <gmock/gmock.h>

#include "shared/commands/tactical/abilities/ability_applier.h"
#include "shared/commands/tactical/ability_commands.h"
#include "shared/commands/tactical/common.h"
#include "shared/commands/tactical/effects/effects.h"
#include "shared/events/events.h"
#include "tests/shared/commands/tactical/ability_rules.h"
#include "tests/support/world/failure_text.h"

namespace scorvex::test {
namespace {

using enum EffectAttribute;
using testing::ElementsAre;

/// The hero holds the ability under test. In its row stand two foes; the ally is two cells down.
struct Scene : Battle {
    // The base battle and then all members, the four fighters included, are ready before the body
    // runs, so the battle starts with everyone present. The ability is handed over after the
    // start.
    explicit Scene(std::string abilityId, int seed = 0)
        : Battle(AbilityData(), "Arena", seed), Id(std::move(abilityId)) {
        Start();
        Give(Hero, Id);
    }

    std::string Id;
    // The foes stand 3 and 4 cells away and the ally 2. Many expected cells and losses in the
    // table depend on these distances.
    BattleEntity Hero = Spawn({.At = {4, 4}, .RangedWeapon = "Revolver"});
    BattleEntity Ally = Spawn({.At = {4, 6}, .Abilities = {"Brace", "Crouch", "Jab", "Thorns"}});
    BattleEntity Foe = Spawn({.Team = TeamId::Team2, .At = {7, 4}});
    BattleEntity Far = Spawn({.Team = TeamId::Team2, .At = {8, 4}});

    // Without an argument it uses the ability under test; a name is for helper abilities such as
    // Watch or Haste.
    void Use(const std::string& id = "") { Run(UseSelfAbilityCommand(Hero.Id(), id.empty() ? Id : id)); }
    void UseOn(const BattleEntity& target) { Run(UseTargetedAbilityCommand(Hero.Id(), Id, target.Id())); }
    void UseAt(Point cell) { Run(UseGroundAbilityCommand(Hero.Id(), Id, cell)); }
    void Give(const BattleEntity& entity, const std::string& id) {
        // The entity itself becomes the parent, not its weapon. The type is written with its
        // namespace because the enumerators of EffectAttribute are also visible here by their bare
        // names.
        entity.Abilities()->Add(scorvex::Ability(Data().GetAbilityTemplate(id), entity.Identity()));
    }
    void Add(const BattleEntity& subject, const Effect& effect) {
        Do([&](ExecutionContext& context) { tactical::Effects::AddEffect(subject, effect, context); });
    }
    // None is the attribute here, so the effect only carries the status. Nine moves outlast any
    // check.
    void Root(const BattleEntity& entity) { Add(entity, Lasting(Change(None, 0), 9, EffectStatus::Rooted)); }
    // Dealt as an effect with the foe as its source, so passives that wait for damage fire and
    // know whom to answer.
    void FoeHurtsHero() { Add(Hero, Change(HitPoints, -7, Foe.Identity())); }

    // Reads the last finished use of the latest command, so at least one ability must have been
    // used in it.
    bool Succeeded() const { return Events<AbilityHasBeenUsedEvent>().back().Successfull; }
    // The order is hero, ally, foe, far foe, and all start at 100. AnnaFlameActive, for example,
    // expects 96 and 97 at the end: its blast of 12 is shared out over the distances 3 and 4.
    std::vector<int> Hps() const { return {Hp(Hero), Hp(Ally), Hp(Foe), Hp(Far)}; }
    bool IsWatching() const { return Hero.Entity().HasComponent<OverwatchComponent>(); }

    /// Gives the foe five effects, uses the ability, and names those that are left.
    std::string Cleanse() {
        // The sources differ on purpose: the hero is hostile to the foe, the far foe is its
        // friend, and the world belongs to neither. CallOldSpirits removes p, s and w, Dispell
        // only p and s, and MassDispell p, s and b.
        const std::pair<char, Effect> effects[] = {
            {'p', Lasting(Change(None, 0, Hero.Identity()), 9, EffectStatus::Poisoned)},
            {'s', Lasting(Change(Speed, -1, Hero.Identity()), 9)},
            {'b', Lasting(Change(Evasion, 0.5f, Far.Identity()), 9)},
            {'i', Lasting(Change(None, 0, Far.Identity()), 9, EffectStatus::Invisible)},
            {'w', Lasting(Change(None, 0), 9, EffectStatus::Stunned)}};
        // Each pair is copied, so the mark can be written into the effect's template id although
        // the array is const.
        for (auto [mark, effect] : effects) {
            effect.TemplateId = mark;
            Add(Foe, effect);
        }
        Use();
        std::string left;
        for (const auto& effect : Foe.Effects()->Active) {
            // Effects without a mark are passed over. The rest keep the order in which they were
            // added, so the result can be compared as plain text.
            if (effect->TemplateId != 0) left += static_cast<char>(effect->TemplateId);
        }
        return left;
    }

    /// Puts all the ally's abilities on cooldown, uses the ability on it, and lists those that are ready.
    std::vector<std::string> Refresh() {
        // Every ability gets a cooldown, even one whose template has none, so whatever is ready
        // afterwards was refreshed by the use.
        for (const auto& ability : *Ally.Abilities()) ability->Cooldown = 2;
        UseOn(Ally);
        std::vector<std::string> ready;
        for (const auto& ability : *Ally.Abilities()) {
            if (ability->IsNotOnCooldown()) ready.push_back(ability->TemplateId);
        }
        return ready;
    }
};

void ExpectSwap(Scene& s) {
    s.UseOn(s.Foe);
    EXPECT_EQ(std::pair(s.Hero.Cell(), s.Foe.Cell()), std::pair(Point(7, 4), Point(4, 4)));
    s.Root(s.Foe);
    // The foe is rooted, so nobody changes places, but the second use still applies the effects
    // and brings the ticks to 2.
    s.UseOn(s.Foe);
    EXPECT_EQ(s.Hero.Cell(), Point(7, 4));
    EXPECT_EQ(Ticks(s.Hero), 2);
}

void ExpectTrap(Scene& s) {
    // A mine in the chosen cell does not prevent the placing: it dies and the new object takes its
    // place. This one was not summoned by the hero, which is why a single summon is expected
    // below.
    const auto old = s.SpawnStuff("PersonnelMine", {6, 4});
    s.UseAt({6, 4});
    EXPECT_TRUE(old.IsDead());
    EXPECT_EQ(Ticks(s.Hero), 2);
    EXPECT_EQ(s.Hero.Domination()->Summons.size(), 1u);
    // The foe can only move in its own team's turn. Stepping onto the cell sets off the summoned
    // object, whose hurt takes 10.
    s.EndTurn();
    s.Run(MoveCommand(s.Foe.Id(), Point(6, 4)));
    EXPECT_EQ(Hp(s.Foe), 90);
}

void ExpectFlight(Scene& s) {
    // This wound comes from the world, so there is nobody to run from and the hero stays.
    s.Add(s.Hero, Change(HitPoints, -1));
    EXPECT_EQ(s.Hero.Cell(), Point(4, 4));
    s.FoeHurtsHero();
    EXPECT_NE(s.Hero.Cell(), Point(4, 4));
    // The exact cell is left open. It must only be no nearer to the foes, who stand at x = 7 and
    // 8.
    EXPECT_LE(s.Hero.Cell().X, 4);
    EXPECT_EQ(Ticks(s.Hero), 2);
}

// Check is a plain function pointer, so the lambdas in the table capture nothing and work on the
// scene they are given.
struct Row {
    const char* AbilityId;
    const char* Applier;  // without "AbilityApplier"
    void (*Check)(Scene& s);
};

// clang-format off
const Row Rows[] = {
    {"Brace", "Self", [](Scene& s) { s.Use(); EXPECT_EQ(Ticks(s.Hero), 1); }},
    {"Jab", "Targeted", [](Scene& s) { s.UseOn(s.Far); EXPECT_THAT(s.Hps(), ElementsAre(100, 100, 100, 90)); }},
    {"Grenade", "Ground", [](Scene& s) { s.UseAt({5, 5}); EXPECT_THAT(s.Hps(), ElementsAre(88, 88, 100, 100)); }},
    {"RangedAttack", "Attack", [](Scene& s) { s.UseOn(s.Foe); EXPECT_THAT(s.Hps(), ElementsAre(100, 100, 80, 100)); }},

    {"DoublePunch", "DoubleAttack", [](Scene& s) { s.UseOn(s.Foe); EXPECT_EQ(Hp(s.Foe), 60); }},
    {"SustainedFire", "SustainedFire", [](Scene& s) {
        s.UseOn(s.Foe);  // until it dies
        // Five shots of 20 kill the foe, which leaves one of the six in the magazine.
        EXPECT_EQ(s.Hero.WeaponMagazine()->ShotsLeft, 1);
        s.Hero.WeaponMagazine()->ShotsLeft = 2;
        s.UseOn(s.Far);  // until the magazine is empty
        EXPECT_EQ(Hp(s.Far), 60);
        // With 99 shots and no damage, neither death nor an empty magazine ends the fire, so the
        // cap of 50 shots has to.
        s.Hero.WeaponMagazine()->Capacity = s.Hero.WeaponMagazine()->ShotsLeft = 99;
        s.Hero.RangedWeapon()->Damage = 0;
        s.UseOn(s.Far);
        EXPECT_EQ(s.Events<ShotHitTargetEvent>().size(), 50u);
    }},
    {"HolyBullet", "HolyBullet", [](Scene& s) {
        // At 40 hit points the first shot leaves 20 and the second kills. The blast reaches the
        // far foe only with the kill, hence 100 and then 88.
        s.Foe.Health()->HitPoints = 40;
        s.UseOn(s.Foe);
        EXPECT_EQ(Hp(s.Far), 100);
        s.UseOn(s.Foe);
        EXPECT_THAT(s.Hps(), ElementsAre(100, 100, 0, 88));
    }},
    {"Barrage", "Barrage", [](Scene& s) {
        // The first use spends one shot on each foe. The second has one left, which goes to the
        // nearer, so the losses are 40 and 20.
        s.Hero.WeaponMagazine()->ShotsLeft = 3;
        s.Use();
        s.Use();
        EXPECT_THAT(s.Hps(), ElementsAre(100, 100, 60, 80));
    }},
    {"C400", "C400", [](Scene& s) {
        s.Use();
        EXPECT_TRUE(s.Succeeded());
        // Without a magazine the same use ends as unsuccessful.
        s.Hero.Entity().RemoveComponent<WeaponMagazineComponent>();
        s.Use();
        EXPECT_FALSE(s.Succeeded());
    }},
    {"SuicideAttacks", "SuicideAttacks", [](Scene& s) {
        // The hero gives up 23 of its 25 hit points, and the shot takes 23 instead of 20. The
        // damage modifier must be back at 1 afterwards, compared with a tolerance because it is a
        // float.
        s.Hero.Health()->HitPoints = 25;
        s.UseOn(s.Foe);
        EXPECT_THAT(s.Hps(), ElementsAre(2, 100, 77, 100));
        EXPECT_FLOAT_EQ(s.Hero.RangedWeapon()->DamageModifier, 1);
    }},

    {"Watch", "Overwatch", [](Scene& s) {
        s.Use();
        // Going on watch costs the hero its turn and puts its attack on cooldown; the
        // DonutsOverwatch row expects neither.
        EXPECT_TRUE(s.IsWatching() && s.Hero.HasMovedInThisTurn());
        EXPECT_EQ(s.Hero.GetAbility("RangedAttack")->Cooldown, 1);
        EXPECT_EQ(Ticks(s.Hero), 2);
    }},
    {"DonutsOverwatch", "DonutsOverwatch", [](Scene& s) {
        s.Use();
        EXPECT_TRUE(s.IsWatching() && !s.Hero.HasMovedInThisTurn());
        EXPECT_EQ(s.Hero.GetAbility("RangedAttack")->Cooldown, 0);
    }},
    {"DonutsOverwatchRenewer", "DonutsOverwatchRenewer", [](Scene& s) {
        s.Give(s.Hero, "DonutsOverwatch");
        s.Use("DonutsOverwatch");
        s.EndTurn();
        // The foe's move draws the hero's shot, which takes 20. The passive then renews the watch,
        // so the hero is still watching afterwards.
        s.Run(MoveCommand(s.Foe.Id(), Point(7, 2)));
        EXPECT_EQ(Hp(s.Foe), 80);
        EXPECT_TRUE(s.IsWatching());
    }},

    {"ItemPlaceMine", "PlacePersonnelMine", ExpectTrap},
    {"ItemPlaceTrap", "PlaceSpringtrap", ExpectTrap},
    {"PlantC4", "PlantC4", [](Scene& s) {
        s.UseAt({5, 5});
        const auto charge = s.Get(s.Events<EntitySummonSpawnedEvent>().at(0).SummonId);
        EXPECT_TRUE(charge.Side() == TeamId::Team1 && !charge.Overwatch());
        // Goes straight to the applier with a cell already taken by the first charge, to reach its
        // own error and not a refusal by the command.
        EXPECT_EQ(FailureText([&] { s.Do([&](ExecutionContext& context) {
            AbilityApplier::CreateAndCheckThenApply(s.Hero.GetAbility(s.Id), s.Data().GetAbilityTemplate(s.Id), s.Hero,
                                                    nullptr, {5, 5}, nullptr, context);
        }); }), "Unable to spawn C4Charge at [5;5] because cell is not clear.");
    }},
    {"DetonateC4", "DetonateC4", [](Scene& s) {
        // With no charge planted there is nothing to set off, so the use fails.
        s.Use();
        EXPECT_FALSE(s.Succeeded());
        // A mine lies between two charges. Only the charges may die, and the mine must remain
        // among the hero's summons.
        for (const auto& [id, x] : {std::pair("PlantC4", 1), {"ItemPlaceMine", 2}, {"PlantC4", 3}}) {
            s.Give(s.Hero, id);
            s.Run(UseGroundAbilityCommand(s.Hero.Id(), id, Point(x, 1)));
        }
        s.Use();
        EXPECT_EQ(s.Events<EntityHasDiedEvent>().size(), 2u);
        EXPECT_TRUE(s.Hero.HasSummon("PersonnelMine") && !s.Hero.HasSummon("C4Charge"));
    }},

    // Poison and slowness from the hero, a boost and invisibility from a friend, a stun from the world.
    {"CallOldSpirits", "CallOldSpirits", [](Scene& s) { EXPECT_EQ(s.Cleanse(), "bi"); }},
    {"Dispell", "Dispell", [](Scene& s) { EXPECT_EQ(s.Cleanse(), "biw"); }},
    {"MassDispell", "MassDispell", [](Scene& s) { EXPECT_EQ(s.Cleanse(), "iw"); }},
    {"DecreaseEffectDuration", "DecreaseEffectDuration", [](Scene& s) {
        s.Give(s.Hero, "Haste");
        s.Use("Haste");
        const auto haste = s.Hero.Effects()->Active.back();
        s.EndTurn();
        // The end of the turn takes one from the duration of 3 and the passive another, which
        // leaves 1.
        EXPECT_EQ(haste->Duration, 1);
    }},
    {"Valdoro_passive_remover", "ValdoroPassiveRemover", [](Scene& s) {
        // Three ticks are gathered, two from Valdoro_passive and one from Haste. The remover takes
        // both of the former and leaves the latter.
        for (const auto* id : {"Valdoro_passive", "Valdoro_passive", "Haste"}) {
            s.Give(s.Hero, id);
            s.Use(id);
        }
        s.Use();
        EXPECT_EQ(Ticks(s.Hero), 1);
    }},

    {"Main", "Main", [](Scene& s) { s.Use(); EXPECT_EQ(Hp(s.Foe) + Hp(s.Far), 190); }},
    {"ArmorUp", "ArmorUp", [](Scene& s) { s.Use(); EXPECT_EQ(std::ranges::count(s.Hps(), 90), 2); }},
    {"RandomImmobility", "RandomImmobility", [](Scene& s) { s.Use(); EXPECT_THAT(s.Hps(), ElementsAre(100, 100, 90, 90)); }},
    {"AnnaFlameActive", "DecreaseImpactWithDistance", [](Scene& s) { s.Use(); EXPECT_THAT(s.Hps(), ElementsAre(100, 100, 96, 97)); }},
    {"MessengerRayActive", "DecreaseImpactWithDistance", [](Scene& s) {
        s.Use();  // without impact effects
        EXPECT_TRUE(Ticks(s.Hero) == 1 && !s.Succeeded());
    }},

    {"Castling", "Castling", ExpectSwap},
    {"Swap", "Swap", ExpectSwap},
    {"Teleport", "Teleport", [](Scene& s) {
        // The foe's cell is occupied, so the use fails and the hero stays.
        s.UseAt(s.Foe.Cell());
        EXPECT_FALSE(s.Succeeded());
        s.UseAt({9, 4});  // its target effect has nobody to go to
        EXPECT_EQ(s.Hero.Cell(), Point(9, 4));
        EXPECT_THAT(s.Hps(), ElementsAre(100, 100, 100, 100));
        s.Root(s.Hero);
        s.UseAt({9, 5});
        // A rooted hero does not move, yet the use succeeds and applies its effects. The ticks
        // come from the two successful uses.
        EXPECT_TRUE(s.Succeeded() && s.Hero.Cell() == Point(9, 4) && Ticks(s.Hero) == 2);
    }},
    {"Escape", "Escape", [](Scene& s) {
        const auto chaser = s.Spawn({.Team = TeamId::Team2, .At = {3, 4}});
        // The blast strikes around the cell the hero leaves: the chaser next to it loses 12, while
        // the hero is already home and unhurt.
        const auto home = s.Helpers().Grid.GetStartingPoint(TeamId::Team1);
        s.Use();
        EXPECT_EQ(s.Hero.Cell(), home);
        EXPECT_EQ(std::pair(Hp(s.Hero), Hp(chaser)), std::pair(100, 88));
    }},
    {"Fugitives", "Fugitives", ExpectFlight},
    {"TacticalRetreat", "Fugitives", ExpectFlight},
    {"PawsAndClaws", "PawsAndClaws", [](Scene& s) {
        s.UseOn(s.Foe);
        EXPECT_EQ(std::pair(s.Hero.Cell(), Hp(s.Foe)), std::pair(Point(6, 4), 90));
        // Rooted, the hero does not strike again, even though the foe is now in the next cell.
        s.Root(s.Hero);
        s.UseOn(s.Foe);
        EXPECT_EQ(Hp(s.Foe), 90);
    }},
    {"SavageRush", "SavageRush", [](Scene& s) {
        s.UseOn(s.Foe);
        EXPECT_EQ(std::pair(s.Hero.Cell(), Hp(s.Foe)), std::pair(Point(6, 4), 80));
        // Unlike PawsAndClaws, a rooted hero still attacks a foe in the next cell, which goes from
        // 80 to 60. The far foe, two cells away, cannot be reached and keeps its 100.
        s.Root(s.Hero);
        s.UseOn(s.Foe);
        s.UseOn(s.Far);
        EXPECT_THAT(s.Hps(), ElementsAre(100, 100, 60, 100));
    }},
    {"MoveToAllyDamageUp", "MoveToAllyDamageUp", [](Scene& s) {
        s.UseOn(s.Ally);
        // The hero stops in the cell before the ally. The tick goes to the hero and the hurt to
        // the ally.
        EXPECT_EQ(std::tuple(s.Hero.Cell(), Ticks(s.Hero), Hp(s.Ally)), std::tuple(Point(4, 5), 1, 90));
    }},
    {"CaptureChain", "CaptureChain", [](Scene& s) {
        s.UseOn(s.Foe);
        // The foe is pulled along the row until it stands next to the hero. From there it cannot
        // come closer, so the second use fails.
        EXPECT_EQ(s.Foe.Cell(), Point(5, 4));
        s.UseOn(s.Foe);
        EXPECT_FALSE(s.Succeeded());
    }},
    {"RoundKick", "RoundKick", [](Scene& s) {
        s.Use();  // the nearer foe is kicked while the other still stands behind it
        EXPECT_THAT(s.Hps(), ElementsAre(100, 100, 88, 88));
        EXPECT_EQ(std::pair(s.Foe.Cell(), s.Far.Cell()), std::pair(Point(7, 4), Point(9, 4)));
        // The far foe stands at the edge of the grid and cannot go further. The cell it left is
        // free, so this time the nearer foe moves.
        s.Use();
        EXPECT_EQ(std::pair(s.Foe.Cell(), s.Far.Cell()), std::pair(Point(8, 4), Point(9, 4)));
    }},

    {"CarteBlanche", "CarteBlanche", [](Scene& s) {
        s.Run(MoveCommand(s.Ally.Id(), Point(4, 7)));
        s.UseOn(s.Ally);
        EXPECT_FALSE(s.Ally.HasMovedInThisTurn());
        // A charge is a thing and no fighter, but using the ability on it must still pass without
        // an error.
        s.UseOn(s.SpawnStuff("C4Charge", {3, 3}));
        EXPECT_EQ(Ticks(s.Hero), 1);
    }},
    {"UnlimitedMove", "UnlimitedMove", [](Scene& s) {
        s.Run(MoveCommand(s.Ally.Id(), Point(4, 7)));
        s.UseOn(s.Ally);
        EXPECT_FALSE(s.Ally.HasMovedInThisTurn());
    }},
    {"UnlimitedMovePassive", "UnlimitedMovePassive", [](Scene& s) {
        s.Run(MoveCommand(s.Hero.Id(), Point(4, 3)));
        EXPECT_FALSE(s.Hero.HasMovedInThisTurn());
    }},
    {"UnlimitedAttack", "UnlimitedAttack", [](Scene& s) { EXPECT_THAT(s.Refresh(), ElementsAre("RangedAttack")); }},
    {"UnlimitedAttackPassive", "UnlimitedAttackPassive", [](Scene& s) {
        s.Use("Watch");
        // Reads the cooldown that Watch has set and clears it in one step, so the attack below is
        // allowed. Watch accounts for two of the three ticks, as in its own row, and the passive
        // adds one for the attack.
        EXPECT_EQ(std::exchange(s.Hero.GetAbility("RangedAttack")->Cooldown, 0), 1);
        s.Run(UseTargetedAbilityCommand(s.Hero.Id(), "RangedAttack", s.Foe.Id()));
        EXPECT_EQ(Ticks(s.Hero), 3);
    }},
    {"RefreshCooldown", "RefreshCooldown", [](Scene& s) { EXPECT_THAT(s.Refresh(), ElementsAre("Brace", "Jab")); }},
    {"DeathRow", "DeathRow", [](Scene& s) { EXPECT_THAT(s.Refresh(), ElementsAre("Brace")); }},
    {"BagMolotov", "BagMolotov", [](Scene& s) {
        s.Give(s.Hero, "ItemMolotovCocktail");
        s.Use();
        // The one charge from the template becomes two.
        EXPECT_EQ(s.Hero.GetAbility("ItemMolotovCocktail")->Charges, 2);
    }},

    {"RussianRoulette", "RussianRoulette", [](Scene& s) {
        std::set<std::pair<int, int>> outcomes;
        // Each seed plays its own scene, and the one passed in lends only its ability id. The set
        // keeps distinct results, so twelve rounds must yield both outcomes, one death each, and
        // no third.
        for (int seed = 0; seed < 12; ++seed) {
            Scene round(s.Id, seed);
            round.UseOn(round.Foe);
            outcomes.emplace(Hp(round.Hero), Hp(round.Foe));
        }
        EXPECT_THAT(outcomes, ElementsAre(std::pair(0, 100), std::pair(100, 0)));
    }},
    {"SwapHp", "SwapHp", [](Scene& s) {
        // The hero is brought to 93 first, as swapping two equal values would prove nothing.
        s.FoeHurtsHero();
        s.UseOn(s.Foe);
        EXPECT_THAT(s.Hps(), ElementsAre(100, 100, 93, 100));
    }},
    {"ReflectDamageTargetPassive", "ReflectDamageTargetPassive", [](Scene& s) {
        s.FoeHurtsHero();
        // The hero loses 7 and the foe three times as much: 100 - 21 = 79.
        EXPECT_THAT(s.Hps(), ElementsAre(93, 100, 79, 100));
    }},

    {"LastWord", "LastWord", [](Scene& s) {
        s.Give(s.Hero, "Blast");
        s.Give(s.Hero, "Brace");
        // The blow kills the hero, and its last word is Blast, which takes 12 from each foe. Brace
        // is listed in the settings as well but stays unused.
        s.Add(s.Hero, Change(HitPoints, -100));
        EXPECT_THAT(s.Hps(), ElementsAre(0, 100, 88, 88));
        EXPECT_EQ(s.Hero.GetAbility("Brace")->UseCount, 0);
    }},
    {"Bribe", "Bribe", [](Scene& s) {
        s.UseOn(s.Foe);
        // The bribed foe shoots its own teammate for 20 and is on its old side again afterwards.
        EXPECT_THAT(s.Hps(), ElementsAre(100, 100, 100, 80));
        EXPECT_EQ(s.Get(s.Foe.Id()).Side(), TeamId::Team2);
    }},
    {"BribeItselfApplication", "BribeItselfApplication", [](Scene& s) {
        s.Use();  // its own team does not pay for the shot
        EXPECT_THAT(s.Hps(), ElementsAre(100, 80, 100, 100));
        EXPECT_EQ(s.ActionPoints(TeamId::Team1), 4);
    }},
};
// clang-format on

std::string ApplierOf(const Row& row) {
    // Asks the applier class which applier it picks for the template, so the table's text is
    // checked against the real choice.
    return AbilityApplier::GetApplierName(AbilityData().GetAbilityTemplate(row.AbilityId), true, AbilityData());
}

struct ApplierTest : testing::TestWithParam<std::size_t> {};

TEST_P(ApplierTest, DoesWhatSetsItApart) {
    const auto& row = Rows[GetParam()];
    // The table leaves out the common ending, and a name without that ending is accepted too.
    EXPECT_THAT(ApplierOf(row), testing::AnyOf(row.Applier + std::string("AbilityApplier"), row.Applier));

    Scene scene(row.AbilityId);
    row.Check(scene);
    // A formula that fails is logged and skipped, so without this line a check could pass with an
    // effect missing.
    EXPECT_THAT(scene.Errors(), testing::IsEmpty());

    // Whoever moved or died, the obstacles are exactly where the living stand.
    std::vector<Point> obstacles, occupied;
    for (int index = 0; index < 100; ++index) {
        // The arena has ten columns and ten rows, so index 47, for example, is the cell [7;4].
        if (const Point cell{index % 10, index / 10}; scene.Graph().IsDynamicObstacle(cell)) obstacles.push_back(cell);
    }
    for (const auto& entity : tactical::Common::ListEntities(scene.Services)) {
        if (tactical::Common::OccupiesCell(entity, scene.Data())) occupied.push_back(entity.Cell());
    }
    // The order is free but the number is not: two entities in one cell would list it twice and
    // fail the comparison.
    EXPECT_THAT(obstacles, testing::UnorderedElementsAreArray(occupied));
}

// The upper end is left out of the range, so it covers exactly the rows and grows with the table.
// The ability id becomes the test's name, so it must be unique and consist of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(, ApplierTest, testing::Range<std::size_t>(0, std::size(Rows)),
                         [](const auto& info) { return Rows[info.param].AbilityId; });

TEST(ApplierTableTest, HasARowForEveryApplier) {
    std::set<std::string> tested;
    // Rows that share an applier, such as Fugitives and TacticalRetreat, count once in the set.
    // The comparison fails both for an applier without a row and for a row whose applier is not
    // listed.
    for (const auto& row : Rows) tested.insert(ApplierOf(row));
    EXPECT_THAT(tested, testing::UnorderedElementsAreArray(AbilityApplier::GetApplierNames()));
}

}  // namespace
}  // namespace scorvex::test
