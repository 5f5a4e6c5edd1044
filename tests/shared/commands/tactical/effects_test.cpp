/*
 * Checks how effects change a fighter's attributes, and how lasting and delayed effects are
 * stored, counted down and undone. Each step runs in its own battle call, and the event lists
 * looked at afterwards hold just the events of the latest call. Durations are counted by
 * triggering move events by hand, so no real movement is needed. The recurring risk is an effect
 * that ends another one, or itself, while the active list is being worked through.
 */
#include "shared/commands/tactical/effects/effects.h"

#include <gmock/gmock.h>

#include "shared/commands/tactical/common.h"
#include "shared/events/events.h"
#include "tests/shared/commands/tactical/ability_rules.h"
#include "tests/support/world/failure_text.h"

namespace scorvex::test {
namespace {

using namespace tactical;
using enum EffectAttribute;
using testing::ElementsAre;
using testing::IsEmpty;

// The members depend on each other in this order: hero is spawned into battle, and effects refers
// to the component owned by hero.
struct EffectsTest : testing::Test {
    Battle battle{AbilityData(), "Arena"};
    BattleEntity hero = battle.Spawn({.At = {1, 1}, .RangedWeapon = "Revolver", .MeleeWeapon = "Knife"});
    EffectsComponent& effects = *hero.Effects();

    void Add(const Effect& effect) {
        battle.Do([&](ExecutionContext& context) { Effects::AddEffect(hero, effect, context); });
    }
    // Triggers the move event without moving anyone, which takes one unit off the effects that
    // last for a number of moves.
    void CountMove() {
        battle.Do([&](ExecutionContext& context) { Common::Trigger(hero, EntityEvents::NewMoveEvent(1), context); });
    }
    float Get(EffectAttribute attribute) const { return Effects::GetAttribute(hero, attribute); }
    // An effect from template 901 that lends the ability Brace, with the hero as its own lender.
    Effect Teaching() const { return {battle.Data().GetEffectTemplate(901), 0, hero.Identity()}; }
};

TEST_F(EffectsTest, ArmourTakesDamageFirstAndDeathComesLast) {
    Add(Change(ArmorPoints, 3));
    // Armour absorbs 3 of the 12, so 9 reach the hit points: 100 - 9 = 91. The applied event still
    // reports the full -12.
    Add(Change(HitPointsPassingArmorPoints, -12));
    EXPECT_THAT(battle.EventNames(), ElementsAre("EffectIsAdded", "EntityArmorPointsChanged", "EntityLostArmor",
                                                 "EntityHitPointsChanged", "EffectIsApplied"));
    EXPECT_EQ(Hp(hero), 91);
    EXPECT_EQ(battle.Events<EffectIsAppliedEvent>().at(0).Value, -12);

    Add(Change(HitPoints, -500));
    EXPECT_THAT(battle.EventNames(), ElementsAre("EffectIsAdded", "EntityHitPointsChanged", "GridCellStateChanged",
                                                 "EntityHasDied", "EffectIsApplied"));
    // The record keeps what was asked apart from what happened: -500 was attempted, but only 91
    // hit points were there to lose.
    const auto record = battle.Events<EntityHitPointsChangedEvent>().at(0);
    EXPECT_EQ(std::tuple(record.OriginalHitPoints, record.HitPoints, record.AttemptedValue, record.Delta),
              std::tuple(91, 0, -500, -91));

    // Healing does not bring back the dead, so the hit points stay at 0.
    Add(Change(HitPoints, 50));
    EXPECT_EQ(Hp(hero), 0);
}

TEST_F(EffectsTest, ReductionsAddUpAndCountOnce) {
    Add(Change(DamageReduction, 0.25f));
    Add(Change(RangedDamageReduction, 0.5f));
    Add(Change(FireDamageReduction, 0.75f));
    // Returns the loss as a positive number. Index 0 is enough because the events belong to the
    // latest Add alone.
    const auto lossFrom = [&](const IdentityRef& source, EffectAttribute kind) {
        auto damage = Change(HitPoints, -10, source);
        damage.ValueReductionAttribute = kind;
        Add(damage);
        return -battle.Events<EffectIsAppliedEvent>().at(0).Value;
    };
    // The general 0.25 applies to a knife, leaving 7.5, which rounds to 8. Halves go to the even
    // neighbour, as the 2.5 of the next case becomes 2.
    EXPECT_EQ(lossFrom(hero.MeleeWeapon()->GetIdentity(), None), 8);
    EXPECT_EQ(lossFrom(hero.RangedWeapon()->GetIdentity(), None), 2);
    // The revolver already brings in the ranged reduction. Naming it again must not count it
    // twice, or 0.25 + 0.5 + 0.5 would leave no damage.
    EXPECT_EQ(lossFrom(hero.RangedWeapon()->GetIdentity(), RangedDamageReduction), 2);
    EXPECT_EQ(lossFrom(Identity::World(), DamageReduction), 8);
    // 0.25 + 0.75 makes a full reduction. Multiplying the remainders instead would let 10 * 0.75 *
    // 0.25, about 2, through.
    EXPECT_EQ(lossFrom(Identity::World(), FireDamageReduction), 0);
    // The five losses sum to 8 + 2 + 2 + 8 + 0 = 20.
    EXPECT_EQ(Hp(hero), 80);
}

TEST_F(EffectsTest, InvulnerabilityHoldsHitPointsButNotArmour) {
    Add(Change(HitPoints, -50));
    Add(Change(ArmorPoints, 5));
    Add(Lasting(Change(None, 0), 1, EffectStatus::Invulnerable));
    // The 5 armour points are used up, but the remaining 15 do not reach the hit points. The
    // healing below is held back by the same status, so 50 stays 50.
    Add(Change(HitPointsPassingArmorPoints, -20));
    Add(Change(HitPoints, 10));
    EXPECT_EQ(Hp(hero), 50);
    EXPECT_EQ(Get(ArmorPoints), 0);
}

TEST_F(EffectsTest, EachAttributeKeepsItsRoundingAndBounds) {
    using Values = std::vector<std::pair<EffectAttribute, float>>;
    // Changes are applied in order and then the expected values are read. Halves round to even:
    // -2.5, -3.5 and -0.5 take 2, 4 and 0, leaving 94. Armour is taken off before rounding: 7.5 -
    // 3 = 4.5 becomes 4, leaving 96. A new maximum keeps the filled share: 50 of 100 becomes 75 of
    // 150, and 3 shots of 6 become 4 of 8.
    const struct {
        Values Changes, Expected;
    } cases[] = {
        {{{HitPoints, -2.5f}, {HitPoints, -3.5f}, {HitPoints, -0.5f}}, {{HitPoints, 94}}},
        {{{HitPoints, -1}, {HitPoints, 1e30f}}, {{HitPoints, 100}}},
        {{{ArmorPoints, 3}, {HitPointsPassingArmorPoints, -7.5f}}, {{ArmorPoints, 0}, {HitPoints, 96}}},
        {{{HitPoints, -50}, {MaxHitPoints, 50}}, {{MaxHitPoints, 150}, {HitPoints, 75}}},
        {{{MaxHitPoints, -200}}, {{MaxHitPoints, 1}, {HitPoints, 1}}},
        {{{ArmorPoints, -5}}, {{MaxArmorPoints, 0}}},
        {{{ArmorPoints, 10}, {ArmorPoints, 4}}, {{MaxArmorPoints, 14}, {ArmorPoints, 14}}},
        {{{MaxArmorPoints, 10}, {MaxArmorPoints, -5}}, {{MaxArmorPoints, 5}, {ArmorPoints, 10}}},
        {{{MaxArmorPoints, 10}, {MaxArmorPoints, -15}}, {{MaxArmorPoints, 0}, {ArmorPoints, 0}}},
        {{{ShotsInMagazine, -3}, {MagazineCapacity, 2}}, {{MagazineCapacity, 8}, {ShotsInMagazine, 4}}},
        {{{ShotsInMagazine, -3}, {MagazineCapacity, -10}}, {{MagazineCapacity, 1}, {ShotsInMagazine, 0}}},
        {{{ShotsInMagazine, 3}}, {{ShotsInMagazine, 6}}},
        {{{Evasion, -0.1f}, {Evasion, -0.2004f}}, {{Evasion, -0.3f}}},
        {{{Speed, -9}}, {{Speed, 0}}},
        {{{RangedMaximalWeaponAttackRange, -0.4f}},
         {{RangedMaximalWeaponAttackRange, 7}, {MeleeMaximalWeaponAttackRange, 1}}},
        {{{MeleeWeaponAccuracy, -2}}, {{MeleeWeaponAccuracy, 0}, {RangedWeaponAccuracy, 1}}},
        {{{ActionPoints, 2}}, {{ActionPoints, 0}}},
    };
    for (const auto& [changes, expected] : cases) {
        SCOPED_TRACE(TextOf(changes[0].first) + " " + TextOf(changes.back().second));
        // A new battle for each row keeps the changes of one row from reaching the next.
        Battle fresh(AbilityData(), "Arena");
        const auto subject = fresh.Spawn({.RangedWeapon = "Revolver", .MeleeWeapon = "Knife"});
        fresh.Do([&](ExecutionContext& context) {
            for (const auto& [attribute, value] : changes) Effects::ModifyAttribute(subject, attribute, value, context);
        });
        for (const auto& [attribute, value] : expected) EXPECT_EQ(Effects::GetAttribute(subject, attribute), value);
    }
    // A number that matches no attribute must raise an error that names it, not be ignored.
    EXPECT_EQ(FailureText([&] { Add(Change(EffectAttribute{6}, 1)); }), "Unknown effect type '6'.");
}

TEST_F(EffectsTest, LastingEffectsStackAndUndoWhatTheyReallyDid) {
    // Speed is 4 and cannot fall below 0, so the effect really takes 4, not 9. Undoing it must
    // give back 4.
    Add(Lasting(Change(Speed, -9), 1, EffectStatus::Stunned));
    EXPECT_THAT(battle.EventNames(),
                ElementsAre("EffectIsAdded", "EntitySpeedChanged", "EffectIsApplied", "EntityStatusEffectsChanged"));
    Add(Lasting(Change(None, 0), 2, EffectStatus::Stunned));

    // Ends the first stun only. The second one still holds the status, so no status event is sent
    // until it ends as well.
    CountMove();
    EXPECT_THAT(battle.EventNames(), ElementsAre("EntitySpeedChanged", "EffectIsWithdrawed"));
    EXPECT_EQ(Get(Speed), 4);
    EXPECT_TRUE(hero.IsStunned());

    CountMove();
    EXPECT_THAT(battle.EventNames(), ElementsAre("EntityStatusEffectsChanged"));
    EXPECT_THAT(effects.Active, IsEmpty());
    EXPECT_EQ(effects.Applied.size(), 1u);
}

TEST_F(EffectsTest, ADelayedEffectIsWorkedOutWhenItFallsDue) {
    auto halving = Lasting(Change(HitPoints, 0.5f), 2);
    halving.ApplicationTime = EffectApplicationTime::Delayed;
    halving.ApplicationMethod = EffectApplicationMethod::Multiplication;
    Add(halving);
    CountMove();
    // Lands between adding the halving and its due time. Half of the current 80 is 40; a change
    // fixed at the start would have been -50 and left 30.
    Add(Change(HitPoints, -20));
    CountMove();
    EXPECT_EQ(Hp(hero), 40);
    EXPECT_THAT(effects.Active, IsEmpty());
}

TEST_F(EffectsTest, ALentAbilityIsRenewedByItsLenderAndLeavesWithIt) {
    Add(Teaching());
    // Marks the lent ability as used, so that the renewal can be seen: the old copy is withdrawn
    // before a new one is granted, and the new one starts with no cooldown.
    hero.GetAbility("Brace")->Cooldown = 2;
    Add(Teaching());
    EXPECT_THAT(battle.EventNames(), ElementsAre("EffectIsAdded", "AbilityIsWithdrawed", "EffectIsWithdrawed",
                                                 "AbilityIsGranted", "EffectIsApplied"));
    EXPECT_EQ(hero.GetAbility("Brace")->Cooldown, 0);
    CountMove();
    EXPECT_FALSE(hero.HasAbility("Brace"));
}

TEST_F(EffectsTest, ADelayedGrantThatCancelsItselfTakesNoOtherEffectAlong) {
    // The hero already has Brace from the same source, so the delayed grant runs into it when it
    // falls due.
    hero.Abilities()->Add(scorvex::Ability(battle.Data().GetAbilityTemplate("Brace"), hero.Identity()));
    auto delayed = Teaching();
    delayed.ApplicationTime = EffectApplicationTime::Delayed;
    Add(delayed);
    Add(Lasting(Change(Speed, 2), 5));

    CountMove();
    // The grant leaves the active list while that list is being processed. Removing by a stale
    // position would take the speed effect instead.
    ASSERT_EQ(effects.Active.size(), 1u);
    EXPECT_EQ(effects.Active[0]->Attribute, Speed);
    EXPECT_TRUE(hero.HasAbility("Brace"));
}

TEST_F(EffectsTest, AWithdrawalThatFiresTriggersHappensOnce) {
    Add(Change(HitPoints, -50));
    auto untilHurt = Lasting(Change(Speed, 2), 1);
    // This effect ends on damage, not on moves, so the count below reaches it only through the hit
    // points taken back.
    untilHurt.DurationUnits = EntityEvent::GotHpDamage;
    Add(untilHurt);
    Add(Lasting(Change(HitPoints, 10), 1));
    Add(Lasting(Change(Evasion, 0.5f), 5));

    CountMove();  // taking the 10 back is damage, which ends the first effect in the middle of ending the second
    EXPECT_EQ(Hp(hero), 50);
    // Two withdrawals, one for each ended effect. A third would mean that the nested trigger and
    // the outer loop had both ended the same one.
    EXPECT_EQ(battle.Events<EffectIsWithdrawedEvent>().size(), 2u);
    ASSERT_EQ(effects.Active.size(), 1u);
    EXPECT_EQ(effects.Active[0]->Attribute, Evasion);
}

}  // namespace
}  // namespace scorvex::test
