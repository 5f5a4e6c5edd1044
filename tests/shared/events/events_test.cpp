/*
 * Pins down how event records print, compare, hash and travel over the wire. Most cases hold the
 * record in the type-erased Event wrapper, so ToString, == and GetHashCode are reached without
 * naming the concrete class. The tables pair an input with its exact expected result, and the wire
 * test sends one record through MessagePack and back. The expected strings are exact, so
 * reordering or renaming a field in a record breaks them.
 */
#include "shared/events/events.h"

#include <cmath>

#include <gtest/gtest.h>

#include "base/wire.h"

namespace scorvex {
namespace {

using Event = AnyOf<IEvent>;

TEST(Events, TextFormListsEveryFieldInOrder) {
    // The rows cover the forms that are easy to confuse. An unset list prints <null>, an empty
    // list prints nothing, and an unset item map prints nothing either. Flags print in an order of
    // their own: Rooted | Stunned comes out as "Stunned, Rooted". A value without a name falls
    // back to its number, as ProcessType: 0 does, and a third is cut to seven digits.
    const std::pair<Event, std::string_view> cases[] = {
        {ProcessBoostedEvent{{}, 7, ProcessType::CaseOpen, 100, 200, 150, 50, std::vector{3, 4}, false},
         "ProcessBoostedEvent, ProcessId: 7, ProcessType: CaseOpen, ProcessStartTime: 100, ProcessEndTime: 200, "
         "CurrentTime: 150, ReducedTime: 50, InvolvedItemIds: 3, 4, IsFree: False"},
        {ProcessStartedEvent{},
         "ProcessStartedEvent, ProcessId: 0, ProcessType: 0, ProcessStartTime: 0, ProcessEndTime: 0, "
         "InvolvedItemIds: <null>"},
        {ItemsUnlockedEvent{.ItemTemplateIds = std::vector<std::string>{}}, "ItemsUnlockedEvent, ItemTemplateIds: "},
        {EntityStatusEffectsChangedEvent{.ChangeSource = Identity::World(),
                                         .StatusEffect = EffectStatus::Rooted | EffectStatus::Stunned},
         "EntityStatusEffectsChangedEvent, Entity: , ChangeSource: None[World], OriginalStatusEffect: None, "
         "StatusEffect: Stunned, Rooted"},
        {EntityHasMovedEvent{.NewPosition = {3, 3}, .Path = std::vector<Point>{{2, 3}, {3, 3}}},
         "EntityHasMovedEvent, Entity: , Mover: , OldPosition: [0;0], NewPosition: [3;3], Path: [2;3], [3;3], "
         "MovementType: Walk"},
        {CaseWasOpenedEvent{.Content = ItemsWithQuantity{{"Money", 5}, {"Star", 1}}},
         "CaseWasOpenedEvent, CaseTemplateId: , Content: ( Money: 5, Star: 1 )"},
        {CaseWasOpenedEvent{.CaseTemplateId = "Gold"}, "CaseWasOpenedEvent, CaseTemplateId: Gold, Content: "},
        {AchievementProgressChangedEvent{.Progress = 1.0f / 3},
         "AchievementProgressChangedEvent, AchievementId: , Progress: 0.3333333, CounterValue: 0, CountToComplete: 0"},
        {WeaponEffectIsAddedEvent{},
         "WeaponEffectIsAddedEvent, Weapon: , WeaponEffectTemplateId: , ApplicationTime: Never, Charges: "},
        {WeaponShopRefreshEvent{.CircleTimeLeft = TimeSpan::FromMinutes(90)},
         "WeaponShopRefreshEvent, CircleTimeLeft: 01:30:00"},
    };
    for (const auto& [event, text] : cases) EXPECT_EQ(event.ToString(), text);
}

TEST(Events, CompareByValueButListsAndItemMapsByIdentity) {
    // Copying this handle shares one map, while *loot below makes a new map with the same
    // contents. The tests need both to tell identity from value.
    const Shared<ItemsWithQuantity> loot = ItemsWithQuantity{{"Money", 5}};
    const SharedList<std::string> ids = std::vector<std::string>{"Uzi"};
    // Builds a new Identity on each call, so the equal pair below can match by value alone.
    const auto gun = [] { return Identity("7", "pistol", IdentityType::Weapon, Identity::World()); };

    // Floats follow value equality rather than the IEEE operator: NAN equals NAN, and -0.0f equals
    // 0. Their hashes must agree too, or equal events would land in different hash buckets.
    const std::pair<Event, Event> equal[] = {
        {RaidCompletedEvent{.Reward = loot}, RaidCompletedEvent{.Reward = loot}},
        {ItemsUnlockedEvent{.ItemTemplateIds = ids}, ItemsUnlockedEvent{.ItemTemplateIds = ids}},
        {WeaponIsEquipedEvent{.Weapon = gun()}, WeaponIsEquipedEvent{.Weapon = gun()}},
        {EffectIsAddedEvent{.Value = NAN}, EffectIsAddedEvent{.Value = NAN}},
        {EffectIsAddedEvent{.Value = -0.0f}, EffectIsAddedEvent{}},
    };
    for (const auto& [a, b] : equal) {
        EXPECT_TRUE(a == b) << a.ToString();
        EXPECT_EQ(a.GetHashCode(), b.GetHashCode()) << a.ToString();
    }

    // These pairs differ in one respect: a copied collection, another identity, another class with
    // the same field, empty text against unset text, or zero charges against unset charges.
    const std::pair<Event, Event> unequal[] = {
        {RaidCompletedEvent{.Reward = loot}, RaidCompletedEvent{.Reward = *loot}},
        {ItemsUnlockedEvent{.ItemTemplateIds = ids}, ItemsUnlockedEvent{.ItemTemplateIds = *ids}},
        {WeaponIsEquipedEvent{.Weapon = gun()}, WeaponIsEquipedEvent{.Weapon = Identity::World()}},
        {CarAddedEvent{.CarTemplateId = "Van"}, CarAddedToSquadEvent{.CarTemplateId = "Van"}},
        {CarAddedEvent{.CarTemplateId = ""}, CarAddedEvent{}},
        {WeaponEffectIsAddedEvent{.Charges = 0}, WeaponEffectIsAddedEvent{}},
    };
    for (const auto& [a, b] : unequal) EXPECT_FALSE(a == b) << a.ToString();
}

TEST(Events, AMultiplayerMatchIsKnownByTheMisspeltPrefixOfItsMap) {
    // The prefix is matched without regard to case. The correctly spelt name fails on its extra
    // letter, and an unset MapId gives false instead of throwing.
    EXPECT_TRUE(BattleCompletedEvent{.MapId = "MUTIPLAYER_3"}.IsMultiplayerMatch());
    EXPECT_FALSE(BattleCompletedEvent{.MapId = "Multiplayer3"}.IsMultiplayerMatch());
    EXPECT_FALSE(BattleCompletedEvent{}.IsMultiplayerMatch());
}

TEST(Events, ASeasonNotificationSurvivesTheWire) {
    const PlayerSeasonFinishedEvent sent{.SeasonId = "Spring", .Place = 2, .Reward = ItemsWithQuantity{{"Money", 9}}};
    const auto received = FromMessagePack<PlayerSeasonFinishedEvent>(ToMessagePack(sent));
    // Text is compared instead of the records, because Reward comes back as a new map and item
    // maps are equal by identity.
    EXPECT_EQ(TextOf(received), TextOf(sent));
    // An unset text prints the same as an empty one, so the comparison above could not show that
    // LeagueId stayed unset.
    EXPECT_FALSE(received.LeagueId);
}

}  // namespace
}  // namespace scorvex
