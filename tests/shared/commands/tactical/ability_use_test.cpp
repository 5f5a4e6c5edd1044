/*
 * Runs abilities through the battle's commands, and in places through the applier directly, to pin
 * down the rules that abilities share: payment, random draws, weapon effects, cooldown groups,
 * blocking statuses, passives and refusals. The fixture gives each test a fresh battle with a hero
 * and a foe on opposing teams. A test adjusts their components, runs a command, then compares the
 * events of that last command and the state left behind. The expected numbers follow from the
 * shared rules text.
 */
#include <gmock/gmock.h>

#include "shared/commands/tactical/abilities/ability_applier.h"
#include "shared/commands/tactical/ability_commands.h"
#include "shared/commands/tactical/common.h"
#include "shared/commands/tactical/effects/effects.h"
#include "shared/events/events.h"
#include "tests/shared/commands/tactical/ability_rules.h"

namespace scorvex::test {
namespace {

using namespace tactical;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

// The members are built in the order they stand, so the battle has to come before the fighters it
// spawns. Spawn order also fixes the ids: the hero is 1 and the foe 2, and some tests write these
// numbers out in commands and messages.
struct AbilityUseTest : testing::Test {
    Battle battle{AbilityData(), "Arena"};
    BattleEntity hero = battle.Spawn({.At = {1, 1},
                                      .Abilities = {"Brace", "Crouch", "Fumble", "Garbled", "Grenade", "Jab", "Lunge"},
                                      .RangedWeapon = "Revolver"});
    BattleEntity foe = battle.Spawn({.Team = TeamId::Team2, .At = {4, 1}});

    // Both fighters are already spawned when the constructor body runs, so the battle starts with
    // them in it.
    AbilityUseTest() { battle.Start(); }
    void Shoot() { battle.Run(UseTargetedAbilityCommand(hero.Id(), "RangedAttack", foe.Id())); }
};

TEST_F(AbilityUseTest, ACriticalHitRaisesItsEventsInOrder) {
    // A chance of 1 makes the critical strike certain, whatever number is drawn.
    hero.RangedWeapon()->CriticalStrikeChance = 1;
    Shoot();
    // The full sequence is compared, so an added, lost or moved event fails the test. The cost is
    // paid before the first effect, and the raised damage modifier is withdrawn before the use is
    // reported as over.
    EXPECT_THAT(battle.EventNames(),
                ElementsAre("AbilityIsUsed", "ActionPointsChanged",                                   //
                            "EffectIsAdded", "EntityWeaponMagazineShotsChanged", "EffectIsApplied",   //
                            "ShotCriticalStrikeTarget", "ShotHitTarget",                              //
                            "EffectIsAdded", "EntityWeaponDamageModifierChanged", "EffectIsApplied",  //
                            "EffectIsAdded", "EntityHitPointsChanged", "EffectIsApplied",             //
                            "EntityWeaponDamageModifierChanged", "EffectIsWithdrawed", "AbilityHasBeenUsed"));
    // The critical strike doubles the shot: 100 - 2 * 20 = 60.
    EXPECT_EQ(Hp(foe), 60);
    EXPECT_EQ(foe.Health()->HitCount, 1);
    EXPECT_EQ(hero.RangedWeapon()->DamageModifier, 1);
    EXPECT_EQ(battle.ActionPoints(TeamId::Team1), 3);
    // The event names the weapon as the parent of the ability, because the revolver grants
    // RangedAttack.
    EXPECT_EQ(battle.Events<ShotHitTargetEvent>().at(0).Ability->Parent, hero.RangedWeapon()->GetIdentity());
}

TEST_F(AbilityUseTest, AnAttackDrawsForAccuracyThenForACriticalStrikeThenForEachWeaponEffect) {
    battle.Do([&](ExecutionContext& context) {
        Effects::AddWeaponEffect(hero, battle.Data().GetWeaponEffectTemplate("Rage"), hero.Identity(), context);
        // A copy of the generator in its present state, which predicts the coming draws without
        // using them up. It is taken after the weapon effect is added, so that only draws made by
        // the attack count.
        auto twin = context.Random();
        AbilityApplier::CreateAndCheckThenApply(hero.GetAbility("RangedAttack"),
                                                battle.Data().GetAbilityTemplate("RangedAttack"), hero, foe, foe.Cell(),
                                                nullptr, context);
        const auto hit =
            std::ranges::find_if(context.Events, [](const auto& e) { return e.template Is<ShotHitTargetEvent>(); });
        // The assertion leaves only this lambda, but that is enough to keep the iterator from
        // being dereferenced at the end.
        ASSERT_NE(hit, context.Events.end());
        EXPECT_EQ(hit->As<ShotHitTargetEvent>()->AccuracyChallenge, static_cast<float>(twin.NextDouble()));
        // One draw for the critical strike and one for Rage, which is drawn for although it
        // applies on a miss and this shot hits. If the attack drew more or fewer numbers, the
        // final comparison would be out of step.
        twin.Next();
        twin.Next();
        EXPECT_EQ(context.Random().Next(), twin.Next());
    });
}

TEST_F(AbilityUseTest, WeaponEffectsFireOnTheirOccasionWhileTheyLast) {
    battle.Do([&](ExecutionContext& context) {
        for (const auto* id : {"Barb", "Dud", "Splash", "Rage"}) {
            Effects::AddWeaponEffect(hero, battle.Data().GetWeaponEffectTemplate(id), hero.Identity(), context);
        }
    });
    Shoot();
    // The shot takes 20, Barb 10 and Splash 12, which leaves 58. Dud adds nothing.
    EXPECT_EQ(Hp(foe), 100 - 20 - 10 - 12);
    // Barb had a single charge and is gone; the other three remain.
    EXPECT_EQ(hero.RangedWeapon()->WeaponEffects.size(), 3u);
    Shoot();
    // Only the shot counts this time, 58 - 20 = 38, since Splash is still on its cooldown of 2.
    EXPECT_EQ(Hp(foe), 38);
    EXPECT_EQ(Ticks(hero), 0);

    // Evasion above the weapon's accuracy of 1 forces a miss, the occasion on which Rage applies.
    foe.Defense()->Evasion = 1.5f;
    Shoot();
    EXPECT_THAT(battle.EventNames(), Contains("ShotMissTarget"));
    EXPECT_EQ(Hp(foe), 38);
    EXPECT_EQ(Ticks(hero), 1);
    EXPECT_EQ(std::pair(hero.RangedWeapon()->AttacksCount, hero.RangedWeapon()->HitsCount), std::pair(3, 2));
}

TEST_F(AbilityUseTest, AnAttackGrantedByAModificationUsesTheWeaponAboveIt) {
    // The modification's parent is the weapon, so the weapon is found one step further up than for
    // an ability it grants itself. Two shots of 20 then leave 60.
    const Identity modification("Scope", "Scope", IdentityType::WeaponModification, hero.RangedWeapon()->GetIdentity());
    hero.Abilities()->Add(Ability(battle.Data().GetAbilityTemplate("DoublePunch"), modification));
    battle.Run(UseTargetedAbilityCommand(hero.Id(), "DoublePunch", foe.Id()));
    EXPECT_EQ(Hp(foe), 60);
}

TEST(AttackTest, TheWeaponAndCoverDecideWhatEachOnTheLineLoses) {
    const struct {
        const char* Weapon;
        const char* Row;
        std::vector<int> Losses;
    } cases[] = {
        {"Revolver", "..........", {0, 20, 0, 0}}, {"Shotgun", "..........", {20, 10, 5, 0}},
        {"Rifle", "..........", {20, 20, 20, 20}}, {"Revolver", "....+.....", {0, 10, 0, 0}},
        {"Rifle", "....+.....", {20, 10, 10, 10}},
    };
    // Losses are listed from the nearest foe to the farthest, and the shot is aimed at the second.
    // The revolver hurts only its target, the shotgun halves from foe to foe (20, 10, 5), and the
    // rifle hurts all four in full. Cover at x = 4 halves the damage behind it, so the rifle still
    // takes 20 from the foe at x = 3.
    for (const auto& [weapon, row, expected] : cases) {
        std::string grid;
        for (int y = 0; y < 10; ++y) grid += std::string(y == 4 ? row : "..........") + "\n";
        Battle battle(AbilityRules, grid);
        const auto hero = battle.Spawn({.At = {1, 4}, .RangedWeapon = weapon});
        std::vector<BattleEntity> foes;
        // Spawned from far to near but inserted at the front, so the vector runs x = 3, 5, 6, 7
        // while the ids run the other way.
        for (const int x : {7, 6, 5, 3}) foes.insert(foes.begin(), battle.Spawn({.Team = TeamId::Team2, .At = {x, 4}}));
        battle.Start();

        battle.Run(UseTargetedAbilityCommand(hero.Id(), "RangedAttack", foes[1].Id()));
        std::vector<int> losses;
        for (const auto& foe : foes) losses.push_back(100 - Hp(foe));
        EXPECT_EQ(losses, expected) << weapon << " " << row;
    }
}

TEST_F(AbilityUseTest, AFailedRollIsPaidInFull) {
    battle.Run(UseSelfAbilityCommand(hero.Id(), "Fumble"));
    EXPECT_THAT(battle.EventNames(), ElementsAre("AbilityIsUsed", "ActionPointsChanged", "AbilityRollFailed",
                                                 "AbilityChargeIsUsed", "AbilityIsOnCooldown", "AbilityHasBeenUsed"));
    // With a chance of 0 the roll cannot succeed, yet 2 of the 4 action points, the only charge
    // and the cooldown are all spent.
    EXPECT_FALSE(battle.Events<AbilityHasBeenUsedEvent>().at(0).Successfull);
    EXPECT_EQ(battle.ActionPoints(TeamId::Team1), 2);
    EXPECT_EQ(hero.GetAbility("Fumble")->Charges, 0);
}

TEST_F(AbilityUseTest, AGroupRestsTogetherEachForItsOwnTime) {
    battle.Run(UseSelfAbilityCommand(hero.Id(), "Brace"));
    // Brace and Crouch share the group Stances, and each gets the cooldown from its own template.
    // Fumble is outside the group and stays ready.
    EXPECT_EQ(hero.GetAbility("Brace")->Cooldown, 2);
    EXPECT_EQ(hero.GetAbility("Crouch")->Cooldown, 3);
    EXPECT_EQ(hero.GetAbility("Fumble")->Cooldown, 0);
}

TEST_F(AbilityUseTest, ABrokenFormulaCostsOnlyItsOwnEffect) {
    battle.Run(UseSelfAbilityCommand(hero.Id(), "Garbled"));
    EXPECT_THAT(battle.Errors(), Contains("Failed to apply ability's 'Garbled' effect '900' to entity with id '1'."));
    // Effect 900 stands before the tick in the list, so its failure must not end the loop over the
    // effects.
    EXPECT_EQ(Ticks(hero), 1);
}

TEST_F(AbilityUseTest, AnImpactGoesInTheOrderOfTheCellsAndSparesTheHidden) {
    const auto hidden = battle.Spawn({.Team = TeamId::Team2, .At = {3, 3}});
    const auto ally = battle.Spawn({.At = {2, 2}});
    hidden.Effects()->Status = EffectStatus::Hidden;
    // The zone reaches one cell around [3;2], which takes in the ally, the foe and the hidden one
    // but not the hero at [1;1].
    battle.Run(UseGroundAbilityCommand(hero.Id(), "Grenade", Point{3, 2}));
    std::vector<IdentityRef> hit;
    for (const auto& event : battle.Events<EntityHitPointsChangedEvent>()) hit.push_back(event.Entity);
    // The ally was spawned last but is hit first, as its column 2 comes before the foe's column 4.
    EXPECT_THAT(hit, ElementsAre(ally.Identity(), foe.Identity()));
}

TEST_F(AbilityUseTest, StatusesBlockTheirKindsOfAbility) {
    using enum EffectStatus;
    const std::pair<const char*, EffectStatus> blockedBy[] = {{"RangedAttack", Stunned | Taunted | Hidden | Disarmed},
                                                              {"Jab", Stunned | Taunted | Hidden | Silenced},
                                                              {"Lunge", Broken | Hidden}};
    for (const auto& [id, expected] : blockedBy) {
        const AbilityContext use(hero.GetAbility(id), battle.Data().GetAbilityTemplate(id), hero);
        auto blocking = None;
        // Each status is tried alone, up to and including Placeholder, and those that block are
        // gathered. Comparing the whole set also catches a status that blocks without being
        // expected to.
        for (auto bit = 1u; bit <= static_cast<unsigned>(Placeholder); bit *= 2) {
            hero.Effects()->Status = EffectStatus{bit};
            if (!AbilityApplier::CheckConditions(use, battle.Services)) blocking = blocking | EffectStatus{bit};
        }
        EXPECT_EQ(blocking, expected) << id;
    }
}

TEST_F(AbilityUseTest, APassiveFiresOnceACommandAndNotWithoutItsTarget) {
    foe.Abilities()->Add(Ability(battle.Data().GetAbilityTemplate("Thorns"), foe.Identity()));
    hero.Abilities()->Add(Ability(battle.Data().GetAbilityTemplate("DoublePunch"), hero.Identity()));
    battle.Run(UseTargetedAbilityCommand(hero.Id(), "DoublePunch", foe.Id()));
    // DoublePunch wounds the foe twice within one command, but Thorns answers once. The next
    // command lets it answer again.
    EXPECT_EQ(Ticks(foe), 1);
    Shoot();
    EXPECT_EQ(Ticks(foe), 2);

    // Lunge is triggered by a move but needs a target, and this event brings none, so nothing is
    // raised at all.
    battle.Do([&](ExecutionContext& context) { Common::Trigger(hero, EntityEvents::NewMoveEvent(1), context); });
    EXPECT_THAT(battle.EventNames(), IsEmpty());
}

TEST_F(AbilityUseTest, TheCommandsNameWhatTheyRefuse) {
    // The unknown template is the only refusal reported, although the entity id 9 does not exist
    // either. Contains is used further down where other refusals may stand beside the one of
    // interest.
    EXPECT_THAT(battle.Refusals(UseSelfAbilityCommand(9, "Nothing")), ElementsAre("!AbilityTemplateExists(Nothing)"));
    EXPECT_THAT(battle.Refusals(UseSelfAbilityCommand(1, "Grenade")), ElementsAre("!AbilityTypeIs(Grenade, Self)"));
    EXPECT_THAT(battle.Refusals(UseTargetedAbilityCommand(1, "Lunge", 2)),
                Contains("!AbilityTypeIsNotTriggered(Lunge)"));
    EXPECT_THAT(battle.Refusals(UseTargetedAbilityCommand(2, "RangedAttack", 1)),
                ElementsAre("!AbilityCanBeUsed(2, RangedAttack)"));
    EXPECT_THAT(battle.Refusals(UseGroundAbilityCommand(1, "Grenade", Point{9, 9})),
                ElementsAre("!AbilityTargetPointIsValid(1, Grenade, [9;9])"));
    foe.Effects()->Status = EffectStatus::Invisible;
    EXPECT_THAT(battle.Refusals(UseTargetedAbilityCommand(1, "Jab", 2)),
                Contains("!EntityHasNoStatusEffect(2, Invisible, Hidden)"));
}

}  // namespace
}  // namespace scorvex::test
