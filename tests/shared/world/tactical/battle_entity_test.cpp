/*
 * Checks the `BattleEntity` handle over world entities: how it remembers components, answers when
 * some are missing, is found through identities and is sorted, and then how formulas and
 * `TargetPointInfo` use such handles. Each test sets up its own `Battle` and spawns into it. Ids
 * count up from 1 in spawn order, across playcards and stuff alike, and lookups such as
 * `battle.Get(2)` rely on that.
 */
#include "shared/world/tactical/battle_entity.h"

#include <gmock/gmock.h>

#include "shared/data/battle/abilities.h"
#include "shared/world/tactical/battle_contexts.h"
#include "tests/support/world/battle_fixture.h"
#include "tests/support/world/failure_text.h"

namespace scorvex {
namespace {

using enum TeamId;
using testing::ElementsAre;

constexpr auto Crate = "StuffTemplate: {Id: Crate, HitPoints: 5}";

TEST(BattleEntity, KeepsItsComponentsUntilItOrACopyIsRefreshed) {
    test::Battle battle;
    const auto hero = battle.Spawn({.At = {1, 1}});
    const auto copy = hero;
    // This first read fixes the health that the handle remembers, so it has to come before the
    // replacement below. A missing component is not remembered: armour added later is seen at
    // once.
    ASSERT_EQ(hero.Health()->HitPoints, 100);
    ASSERT_FALSE(hero.Armor());

    hero.Entity().AddComponent(HealthComponent{.HitPoints = 7}).AddComponent(ArmorComponent{});
    EXPECT_TRUE(hero.Armor());
    EXPECT_EQ(hero.Health()->HitPoints, 100);
    EXPECT_EQ(battle.Get(1).Health()->HitPoints, 7);
    // Refreshing the copy also updates `hero`, so copies share what they remember, while a handle
    // from `battle.Get` had already read the new value.
    copy.Refresh();
    EXPECT_EQ(hero.Health()->HitPoints, 7);

    EXPECT_TRUE(BattleEntity::Find(1, battle.Services) == BattleEntityRef(hero));
    EXPECT_TRUE(BattleEntity::Find(2, battle.Services) != hero);
}

TEST(BattleEntity, AnswersFromWhateverComponentsItHas) {
    test::Battle battle(Crate);
    const auto hero = battle.Spawn({.At = {1, 1}, .HitPoints = 40, .MeleeWeapon = "Knife"});
    hero.Entity().AddComponent(ArmorComponent{.ArmorPoints = 10});
    auto& reduction = hero.Defense()->DamageReductions[static_cast<std::int32_t>(EffectAttribute::DamageReduction)];
    reduction = 0.5f;
    // Hit points and armour are divided by the share of damage let through: (40 + 10) / (1 - 0.5)
    // = 100. At a reduction of 1 that share is zero, and the entity counts as invulnerable.
    EXPECT_EQ(hero.GetEffectiveHp(), 100);
    EXPECT_FALSE(hero.IsInvulnerable());
    reduction = 1;
    EXPECT_TRUE(hero.IsInvulnerable());

    hero.RangedWeapon()->DamageModifier = 1.5f;
    EXPECT_EQ(hero.GetFullWeaponDamage(), 30);
    hero.Effects()->Status = EffectStatus::Rooted;
    EXPECT_TRUE(hero.CanAct() && !hero.CanMove());

    // Health is removed before the handle is made. An entity without it counts as alive and cannot
    // be hurt.
    const BattleEntity rock(battle.SpawnStuff("Crate", {2, 2}).Entity().RemoveComponent<HealthComponent>());
    EXPECT_TRUE(rock.IsAlive() && rock.IsInvulnerable());
    EXPECT_TRUE(hero.IsHostileTowards(nullptr) && !rock.IsHostileTowards(nullptr));

    const BattleEntity nothing(battle.World().World.CreateEntity());
    EXPECT_EQ(test::FailureText([&] { nothing.Id(); }), "Entity doesn't has 'Playcard.Id' or 'Stuff.Id'.");
}

TEST(BattleEntity, IsFoundByAChainAndSortsByTeamThenId) {
    test::Battle battle(Crate);
    const auto thug = battle.Spawn({.Team = Team2, .At = {1, 1}});
    const auto hero = battle.Spawn({.At = {2, 1}});
    const auto crate = battle.SpawnStuff("Crate", {3, 1});
    const auto friendly = battle.SpawnStuff("Crate", {0, 0}, Team1);
    const BattleEntity stray(battle.SpawnStuff("Crate", {4, 1}).Entity().RemoveComponent<TeamComponent>());

    EXPECT_TRUE(BattleEntity::Find(hero.GetAbility("RangedAttack")->GetIdentity(), battle.Services) == hero);
    // No entity has id 99, so the search moves on to the parent identity, the crate. The ability
    // above leads to its fighter in the same way, through the identities that provide it.
    const IdentityRef gone = Identity(99, "Fighter", IdentityType::Playcard, crate.Identity());
    EXPECT_TRUE(BattleEntity::Find(gone, battle.Services) == crate);
    EXPECT_FALSE(BattleEntity::Find(Identity::World(), battle.Services));

    std::vector all{friendly, thug, hero, crate, stray};
    // The comparison returns a signed number, and `< 0` turns it into the strict order that
    // sorting requires. The entity without a team comes first despite having the highest id, 5;
    // within Team1 the ids 2 and 4 decide.
    std::ranges::sort(all, [](const auto& a, const auto& b) { return BattleEntity::OrderByTeam(a, b) < 0; });
    EXPECT_THAT(all, ElementsAre(stray, crate, hero, friendly, thug));
}

TEST(BattleFormulas, ReadEntitiesTheirComponentsAndEvents) {
    // All of these must hold in the one scene set up below. They are loaded as target selectors,
    // so renaming a member that formulas use breaks this test.
    const char* truths[] = {
        "context.Source.Team.Id == TeamId.Team1 && context.Source.IsHostileTowards(target)",
        "context.Source.RangedWeapon.Damage == 20 && context.Source.MeleeWeapon == null",
        "context.Source.GetAbility(\"RangedAttack\").HasCharges() && context.Source.Abilities.Count == 1",
        "context.Ability.ProvidedBy.FirstOrDefault(IdentityType.Weapon).TemplateId == \"Pistol\"",
        "context.AbilityTemplate.Id == this.Id",
        "Point.Distance(target.Position.ToPoint(), context.Source.Position.ToPoint()) == 3",
        "(target.StatusEffects & EffectStatus.Burning) == EffectStatus.None && target.Effects.Active.Count == 0",
        "context.Event.Type == EntityEvent.GotHpDamage && context.Event.GotHpDamage.LostHp == 4",
        "context.Event.Target == target && context.Event.GotHpDamage.Attacker.IsPlaycard && target != context.Source",
        "context.Event.Kill == null && !target.HasAbility(context.Event.GotHpDamage.DamageAbilityTemplateId)",
    };
    std::string yaml = "AbilityTemplate:\n";
    for (std::size_t i = 0; i < std::size(truths); ++i) {
        // Single YAML quotes leave the double quotes inside the expressions alone, and doubled
        // braces are literal braces to `fmt::format`.
        yaml += fmt::format("  - {{Id: Truth{}, TargetSelector: '{}'}}\n", i, truths[i]);
    }
    test::Battle battle(yaml);
    const auto hero = battle.Spawn({.At = {1, 1}});
    const auto thug = battle.Spawn({.Team = Team2, .At = {4, 1}});
    // Fighter 2 is both target and attacker, through handles other than `thug`, so the equality
    // formulas must compare the entity and not the handle.
    const auto event = EntityEvents::NewGotHpDamageEvent(battle.Get(2), 4, 4, {}, battle.Get(2));

    for (std::size_t i = 0; i < std::size(truths); ++i) {
        const auto& ability = battle.Data().GetAbilityTemplate(fmt::format("Truth{}", i));
        // The ability and the template are passed separately: `context.Ability` is the ranged
        // attack, while `context.AbilityTemplate` is the Truth record being evaluated.
        const AbilityContext context(hero.GetAbility("RangedAttack"), ability, hero, &event);
        EXPECT_TRUE(ability.TargetSelector.Invoke(context, thug)) << truths[i];
    }
    EXPECT_THAT(event.ToString(), testing::HasSubstr("Attacker: Playcard[Fighter #2] => Team[Team2], LostHp: 4"));
}

TEST(TargetPointInfo, CountsOnlyTheLivingButFindsFriendsAmongTheDead) {
    test::Battle battle(Crate);
    const auto corpse = battle.Spawn({.At = {3, 4}});
    corpse.Health()->HitPoints = 0;
    const TargetPointInfo cell({3, 4}, CellState::SmallStaticObstacle,
                               {corpse, battle.SpawnStuff("Crate", {3, 4}, Team2)});

    // The dead fighter does not count as a playcard in the cell, yet it makes the friendly check
    // for Team1 true. Naming Crate rules it out, and the crate itself belongs to Team2.
    EXPECT_TRUE(cell.HasStuffInCell() && !cell.HasPlaycardsInCell());
    EXPECT_TRUE(cell.HasFriendlyStuffInCell(Team1) && !cell.HasFriendlyStuffInCell(Team1, "Crate"));
    EXPECT_TRUE(cell.HasFriendlyStuffInCell(Team2, "Crate"));
    EXPECT_EQ(cell.ToString(), "[[3;4]] SmallStaticObstacle");
}

}  // namespace
}  // namespace scorvex
