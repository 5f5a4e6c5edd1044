/*
 * Checks what follows from a kill and from passives that answer damage: freed cells, credit for
 * the weapon, lost summons, rescues and chain reactions. Damage fires a trigger, the trigger may
 * use an ability, and that ability may heal, hurt or cancel effects before the first blow is
 * finished. The tests therefore look at how often deaths and uses happen as much as at the final
 * state. Commands pass through their checks first, while direct calls to Common skip them.
 */
#include <gmock/gmock.h>

#include "shared/commands/tactical/common.h"
#include "shared/commands/tactical/effects/effects.h"
#include "shared/events/events.h"
#include "tests/support/world/battle_fixture.h"

namespace scorvex {
namespace {

using namespace tactical;
using enum TeamId;
using testing::ElementsAre;
using testing::IsEmpty;

// The passives share the trigger GotHpDamage, so damage they deal can set them off again. Mine has
// no Size and leaves its cell free, unlike Crate. Blast covers one cell around, which lets a
// Charge reach the next one in a row.
constexpr auto Game = R"(
Defaults:
  AbilityTemplate: {ChanceOfSuccess: 1}
  EffectTemplate: {ApplicationTime: Instant, ApplicationMethod: Addition}
EffectZone: {Id: Blast, ZoneGenerator: 'shape.Square(0, 1)'}
AbilityTemplate:
  - {Id: SecondWind, Type: Self, Trigger: GotHpDamage, Charges: 1, Effects: {Attribute: HitPoints, Value: 5}}
  - {Id: Bleed, Type: Self, Trigger: GotHpDamage, Effects: {Attribute: HitPoints, Value: -1}}
  - {Id: Cleanse, BaseAbility: CallOldSpirits, Type: Self, Trigger: GotHpDamage, ImpactZone: Blast}
  - Id: Explode
    Type: Self
    Trigger: GotHpDamage
    ImpactZone: Blast
    ImpactZoneLayer: Air
    Effects: {Attribute: HitPoints, Subject: Impact, Value: -1}
StuffTemplate:
  - {Id: Crate, HitPoints: 7, Size: LargeObject}
  - {Id: Mine, HitPoints: 1}
  - {Id: Charge, HitPoints: 1, Size: SmallObject, Abilities: Explode}
)";

// Takes 10 hit points at each end of turn, for the given number of turns.
Effect Poison(std::int32_t turns) {
    Effect poison;
    poison.Source = Identity::World();
    poison.Attribute = EffectAttribute::HitPoints;
    poison.Status = EffectStatus::Poisoned;
    poison.ApplicationTime = EffectApplicationTime::EveryDurationUnit;
    poison.ApplicationMethod = EffectApplicationMethod::Addition;
    poison.DurationUnits = EntityEvent::EndOfTurn;
    poison.Duration = turns;
    poison.Value = -10;
    return poison;
}

class KillsAndTriggersTest : public testing::Test {
protected:
    // Fires the end of turn for this one entity, without running a real turn change.
    void EndTurnOf(const BattleEntity& entity) {
        battle.Do([&](auto& context) { Common::Trigger(entity, EntityEvents::NewEndOfTurnEvent(1), context); });
    }

    test::Battle battle{Game};
};

TEST_F(KillsAndTriggersTest, AnObjectBlocksItsCellBySizeUntilItIsDestroyed) {
    const auto crate = battle.SpawnStuff("Crate", {3, 3});
    EXPECT_THAT(battle.EventNames(), ElementsAre("GridCellStateChanged", "StuffIsSpawned"));
    EXPECT_EQ(battle.Graph().GetState({3, 3}), CellState::LargeDynamicObstacle);

    // The mine shares the crate's cell but takes up no room, so its death sends no cell event and
    // the crate keeps blocking.
    battle.Run(KillCommand(battle.SpawnStuff("Mine", {3, 3}).Id()));
    EXPECT_THAT(battle.EventNames(), ElementsAre("EntityHitPointsChanged", "EntityHasDied"));

    battle.Run(KillCommand(crate.Id()));
    EXPECT_THAT(battle.EventNames(), ElementsAre("EntityHitPointsChanged", "GridCellStateChanged", "EntityHasDied"));
    EXPECT_EQ(battle.Events<EntityHitPointsChangedEvent>()[0].Delta, -7);
    // The route counts both ends, so 3 cells means a single step between them.
    EXPECT_EQ(battle.Graph().GetMovementRoute({2, 3}, {4, 3})->size(), 3u);

    // The command is refused by its check. Calling Kill directly skips that check and must do
    // nothing to an entity that is already dead.
    EXPECT_THAT(battle.Refusals(KillCommand(crate.Id())), ElementsAre("!EntityIsNotDead(1)"));
    battle.Do([&](auto& context) { Common::Kill(crate, nullptr, context); });
    EXPECT_THAT(battle.EventNames(), IsEmpty());
}

TEST_F(KillsAndTriggersTest, AKillCreditsTheWeaponAndFreesTheOwnersSummon) {
    const auto hero = battle.Spawn({.At = {0, 0}, .MeleeWeapon = "Knife"});
    const auto owner = battle.Spawn({.Team = Team2, .At = {5, 5}});
    const auto mine = battle.SpawnStuff("Mine", {1, 1}, Team2);
    // The link is kept on both sides: the owner lists its summons and the mine names its owner.
    // The entry 99 shows that only the dead summon is removed.
    owner.Entity().AddComponent(DominationComponent{.Summons = {{mine.Id(), "Mine"}, {99, "Mine"}}});
    mine.Entity().AddComponent(DominationComponent{.OwnerPlaycardOrStuffId = owner.Id()});
    // The source of the kill is the attack ability, from which the credit has to find its way to
    // the knife.
    const auto stab = hero.GetAbility("MeleeAttack")->GetIdentity();

    battle.Do([&](auto& context) { Common::Kill(mine, stab, context); });
    EXPECT_EQ(battle.Events<EntitySummonLostEvent>().at(0).Entity, owner.Identity());
    EXPECT_THAT(owner.Domination()->Summons, ElementsAre(SummonInfo{99, "Mine"}));

    battle.Do([&](auto& context) { Common::Kill(owner, stab, context); });
    // Both victims count as kills, but the mine is no playcard, so the playcard count is 1.
    EXPECT_EQ(hero.MeleeWeapon()->KillsCount, 2);
    EXPECT_EQ(hero.MeleeWeapon()->PlaycardKillsCount, 1);
    EXPECT_EQ(hero.RangedWeapon()->KillsCount, 0);
}

TEST_F(KillsAndTriggersTest, APassiveThatHealsSavesItsOwnerWhileItHasCharges) {
    const auto hero = battle.Spawn({.At = {0, 0}, .Abilities = {"SecondWind"}});

    battle.Run(KillCommand(hero.Id()));
    EXPECT_THAT(battle.Events<EntityHasDiedEvent>(), IsEmpty());
    // The last event joins the blow's own loss of 100 with the hit points left after the rescue,
    // which are 5.
    EXPECT_EQ(battle.Events<EntityHitPointsChangedEvent>().back().HitPoints, 5);
    EXPECT_EQ(battle.Events<EntityHitPointsChangedEvent>().back().Delta, -100);

    // The single charge is spent, so nothing heals the hero this time.
    battle.Run(KillCommand(hero.Id()));
    EXPECT_TRUE(hero.Health()->IsDead);
}

TEST_F(KillsAndTriggersTest, AnEntityFinishedInsideItsOwnLastTriggerDiesOnce) {
    // Bleed hurts its owner again in answer to the killing blow, so death could be reached from
    // the inner and the outer damage.
    const auto hero = battle.Spawn({.At = {0, 0}, .Abilities = {"Bleed"}});
    battle.Run(KillCommand(hero.Id()));
    EXPECT_EQ(battle.Events<EntityHasDiedEvent>().size(), 1u);
}

TEST_F(KillsAndTriggersTest, AChainOfPassivesIsCutAtTheSeventhTrigger) {
    // Ids follow the order of spawning: the charge at x = 0 is 1 and the last one is 10.
    for (std::int32_t x = 0; x < 10; ++x) battle.SpawnStuff("Charge", {x, 0});

    battle.Run(KillCommand(1));

    // Charges 1 to 6 explode, and the sixth explosion still kills number 7. Its own trigger would
    // be the seventh level, so it is cut and number 8 is never hit.
    EXPECT_EQ(battle.Events<AbilityIsUsedEvent>().size(), 6u);
    EXPECT_TRUE(battle.Get(7).IsDead());
    EXPECT_TRUE(battle.Get(8).IsAlive());
    EXPECT_THAT(battle.Errors(),
                testing::Contains("Trigger max recursion level 6 is reached. Probably it is an error in game data."));
}

TEST_F(KillsAndTriggersTest, ARepeatingEffectGivesOneDosePerUnitAndTheCommandKeepsItsOwnCopy) {
    const auto hero = battle.Spawn({.At = {0, 0}});
    const ApplyEffectCommand command(hero.Id(), Poison(2));
    battle.Run(command);

    // The poison counts ends of turn, so a move must neither hurt nor shorten it.
    battle.Do([&](auto& context) { Common::Trigger(hero, EntityEvents::NewMoveEvent(1), context); });
    EXPECT_EQ(hero.Health()->HitPoints, 100);
    // Two doses, then nothing: the third end of turn finds the effect gone.
    for (const auto expected : {90, 80, 80}) {
        EndTurnOf(hero);
        EXPECT_EQ(hero.Health()->HitPoints, expected);
    }
    EXPECT_THAT(hero.Effects()->Active, IsEmpty());
    // The countdown runs on a copy held by the battle, so the command can be kept or applied again
    // unchanged.
    EXPECT_EQ(command.Effect->Duration, 2);
}

TEST_F(KillsAndTriggersTest, ADoseThatGetsItsOwnEffectCancelledRemovesNoOther) {
    const auto hero = battle.Spawn({.At = {0, 0}, .Abilities = {"Cleanse"}});
    // With one turn left, the poison is due to end in the same pass in which its dose sets off
    // Cleanse. Ending it twice could remove its neighbour in the list.
    battle.Run(ApplyEffectCommand(hero.Id(), Poison(1)));
    battle.Run(ApplyStatusEffectCommand(hero.Id(), EffectStatus::Invisible, 3, EntityEvent::EndOfTurn));

    EndTurnOf(hero);

    ASSERT_EQ(battle.Events<AbilityIsUsedEvent>().size(), 1u);
    EXPECT_EQ(hero.StatusEffects(), EffectStatus::Invisible);
    ASSERT_EQ(hero.Effects()->Active.size(), 1u);
    // Invisibility went from 3 to 2, so it was counted exactly once despite the removal beside it.
    EXPECT_EQ(hero.Effects()->Active[0]->Duration, 2);
}

}  // namespace
}  // namespace scorvex
