/*
 * Pins down how an entity store creates, deletes, reuses and filters entities, and how the bags
 * beneath it grow. Deletion is a two-step affair: Delete queues the entity, and the next Update
 * takes it out of its tag, its group and the component queries and makes it available for reuse.
 * Ids are handed out from 0 in a fresh world, so the tests name entities by id and compare whole
 * lists. The order in those lists is part of what is checked, because removal and reuse both
 * disturb it.
 */
#include <deque>

#include <gmock/gmock.h>

#include "shared/world/store/entity_world.h"
#include "shared/world/tactical/tactical_components.h"
#include "tests/support/base/manual_clock.h"
#include "tests/support/world/failure_text.h"

namespace scorvex {
namespace {

using test::FailureText;
using testing::ElementsAre;
using testing::IsEmpty;

// Keeps the order of the bag, so an ElementsAre on the result checks the order as well as the
// members.
std::vector<int> IdsOf(const Bag<Entity*>& entities) {
    std::vector<int> ids;
    for (const auto* entity : entities) ids.push_back(entity->Id());
    return ids;
}

// The pointers come back in order of creation. An index equals an id only when the world was fresh
// before the call, since later calls may receive reused entities.
std::vector<Entity*> CreateMany(EntityWorld& world, int count) {
    std::vector<Entity*> entities;
    while (std::ssize(entities) < count) entities.push_back(&world.CreateEntity("CROWD"));
    return entities;
}

TEST(EntityStore, DeletionWaitsForTheUpdate) {
    EntityWorld world;
    auto& entity = world.Assemble({"ITEM", "PLAYER"}, {HealthComponent{.HitPoints = 5}});
    const auto health = entity.GetComponent<HealthComponent>();
    // Until Update runs, a deleted entity is still active and can be found by tag, group and
    // component, so code that walks the store in the same cycle has to ask IsDeleted itself.
    entity.Delete();
    EXPECT_TRUE(entity.IsDeleted() && entity.IsActive() && entity.IsRefreshed());
    EXPECT_EQ(world.TagManager.GetEntity("PLAYER"), &entity);
    EXPECT_THAT(IdsOf(world.GroupManager.GetEntities("ITEM")), ElementsAre(0));
    EXPECT_THAT(IdsOf(world.EntityManager.GetEntities(Aspect::All<HealthComponent>())), ElementsAre(0));

    world.Update();
    EXPECT_FALSE(entity.IsDeleted() || entity.IsActive() || entity.IsRefreshed());
    EXPECT_EQ(world.TagManager.GetEntity("PLAYER"), nullptr);
    EXPECT_TRUE(world.GroupManager.GetEntities("ITEM").IsEmpty());
    EXPECT_EQ(health->HitPoints, 5);  // whoever holds a component keeps it
}

TEST(EntityStore, AReusedEntityStartsBlank) {
    EntityWorld world;
    auto& entity = world.Assemble({"ITEM", "PLAYER"}, {HealthComponent{}});
    const auto uniqueId = entity.UniqueId();
    entity.Delete();
    world.Update();
    // Writes to the entity after its removal. Reuse must therefore clear it when it is handed out
    // again, or this armour would turn up on the next owner.
    entity.AddComponent(ArmorComponent{});

    // The reused entity is the very same object, so a reference kept from before now means the new
    // entity. Comparing UniqueId is how the two can be told apart.
    EXPECT_EQ(&world.CreateEntity(), &entity);
    EXPECT_NE(entity.UniqueId(), uniqueId);
    EXPECT_GE(entity.UniqueId(), 0);
    EXPECT_THAT(entity.Components(), IsEmpty());
    EXPECT_FALSE(entity.GetComponent<ArmorComponent>());
    EXPECT_EQ(entity.Group(), "");
    EXPECT_EQ(entity.Tag(), "");
}

TEST(EntityStore, RemovesTheLastQueuedFirstAndReusesTheFirst) {
    EntityWorld world;
    const auto entities = CreateMany(world, 5);
    // Entity 1 is queued twice but counts once, at its first place, which gives the queue 0, 1, 3.
    // Taken from the back, with the last member filling each gap, the group goes from 0 1 2 3 4 to
    // 0 1 2 4, then 0 4 2, then 2 4. Removing from the front would leave 4 2.
    for (const int id : {0, 1, 3, 1}) entities[id]->Delete();
    world.Update();
    EXPECT_THAT(IdsOf(world.GroupManager.GetEntities("CROWD")), ElementsAre(2, 4));

    CreateMany(world, 4);
    // Removal put 3, 1 and 0 aside in that order and reuse takes the latest first, so 0, 1 and 3
    // return before the new id 5 is made.
    EXPECT_THAT(IdsOf(world.GroupManager.GetEntities("CROWD")), ElementsAre(2, 4, 0, 1, 3, 5));
}

TEST(EntityStore, DeletingARemovedEntityDoesNotHandItOutTwice) {
    EntityWorld world;
    auto& entity = world.CreateEntity();
    for (int round = 0; round < 2; ++round) {
        // In the second round the entity is already out of the world. Were it put aside again,
        // both creations below would return id 0.
        entity.Delete();
        world.Update();
    }
    EXPECT_EQ(world.CreateEntity().Id(), 0);
    EXPECT_EQ(world.CreateEntity().Id(), 1);
}

TEST(EntityStore, KeepsAHundredEntitiesForReuse) {
    EntityWorld world;
    const auto entities = CreateMany(world, 101);
    for (auto* entity : entities) entity->Delete();
    world.Update();

    // Removal runs from id 100 down to 0, so ids 100 to 1 fill the hundred places and 0 finds none
    // left. Reuse then starts at 1, and the 101st creation needs the new id 101.
    const auto next = CreateMany(world, 101);
    EXPECT_EQ(next.front()->Id(), 1);
    EXPECT_EQ(next.back()->Id(), 101);
    EXPECT_FALSE(entities.front()->IsActive());
}

TEST(EntityStore, ListsComponentsInTheOrderOfFirstMention) {
    EntityWorld world;
    auto& entity = world.CreateEntity();
    // Merely asking about a class gives it its bit. Armour gets bit 0 here and health bit 1, which
    // is why armour is listed first below although health is added first. Removing this line would
    // reverse the list.
    EXPECT_FALSE(entity.HasComponent<ArmorComponent>());
    // The second HealthComponent replaces the first, so the entity ends up with two components and
    // not three.
    entity.AddComponent(HealthComponent{}).AddComponent(ArmorComponent{}).AddComponent(HealthComponent{.HitPoints = 2});

    const auto components = entity.Components();
    ASSERT_EQ(components.size(), 2u);
    EXPECT_TRUE(components[0].Is<ArmorComponent>());
    EXPECT_EQ(components[1].Get<HealthComponent>().HitPoints, 2);
    EXPECT_EQ(ComponentMapper<HealthComponent>(world).Get(entity)->HitPoints, 2);

    entity.RemoveComponent<ArmorComponent>().RemoveComponent<NpcComponent>();
    // Only bit 1, health, is left, with the value 2. Removing the NpcComponent that was never
    // there changes nothing.
    EXPECT_EQ(entity.TypeBits(), 2u);
    // GetComponent answers a missing component with an empty handle, and using it throws.
    // RequireComponent fails at once and names the class.
    EXPECT_THROW(entity.GetComponent<ArmorComponent>()->ArmorPoints = 1, NullReferenceException);
    EXPECT_EQ(FailureText([&] { entity.RequireComponent<ArmorComponent>(); }),
              "Entity missing required component of type 'Vantrel.Scorvex.Game.Components.Tactical.ArmorComponent'.");
}

TEST(EntityStore, FilesAComponentUnderItsConcreteClass) {
    EntityWorld world;
    // The handle is typed as the base class, yet the component is filed by what the object really
    // is. Lookups go by exact class, so asking for the base finds nothing.
    const Shared<tactical::WeaponComponent> weapon = std::make_shared<MeleeWeaponComponent>();
    auto& entity = world.CreateEntity().AddComponent(weapon);
    EXPECT_EQ(entity.GetComponent<MeleeWeaponComponent>().get(), weapon.get());
    EXPECT_FALSE(entity.HasComponent<tactical::WeaponComponent>());
    EXPECT_FALSE(entity.HasComponent<RangedWeaponComponent>());
}

TEST(EntityStore, KnowsAtMost64ComponentClasses) {
    ComponentTypeManager types;
    // A deque leaves its elements in place as it grows, so references to earlier classes stay
    // valid. A vector could move them.
    std::deque<RecordType> classes;
    // The classes share one name and still take 64 separate bits, so a class is known by its
    // record and not by its name.
    for (int i = 0; i < 64; ++i) types.GetTypeFor(classes.emplace_back("Some"));
    EXPECT_EQ(types.GetTypeFor(classes.back()).Bit(), 1ull << 63);
    EXPECT_EQ(FailureText([&] { types.GetTypeFor(HealthComponent::Table()); }),
              "Unable to register new component type because the maximum number of components(64) is reached.");
}

TEST(EntityStore, AspectsFilterByComponentClasses) {
    using A = HealthComponent;
    using B = ArmorComponent;
    using C = NpcComponent;
    EntityWorld world;
    world.Assemble({}, {A{}, B{}});
    world.Assemble({}, {A{}});
    world.Assemble({}, {C{}});
    const auto matches = [&](const Aspect& aspect) { return IdsOf(world.EntityManager.GetEntities(aspect)); };

    // An aspect that asks for nothing matches nothing, rather than everything.
    EXPECT_THAT(matches(Aspect::All<>()), IsEmpty());
    EXPECT_THAT(matches(Aspect::All<A, B>()), ElementsAre(0));
    EXPECT_THAT(matches(Aspect::One<B, C>()), ElementsAre(0, 2));
    EXPECT_THAT(matches(Aspect::All<A>().GetOne<B, C>()), ElementsAre(0));
    // Exclude turns away entities that hold both classes, which is just entity 0. GetExcludeOne
    // turns away those that hold either, so entity 1 goes too.
    EXPECT_THAT(matches(Aspect::Exclude<A, B>()), ElementsAre(1, 2));
    EXPECT_THAT(matches(Aspect().GetExcludeOne<A, B>()), ElementsAre(2));
}

TEST(EntityStore, AGroupIsLiveWhileItIsWalked) {
    EntityWorld world;
    const auto entities = CreateMany(world, 3);
    // Setting the group it already has takes the entity out and adds it at the end: 0 1 2 becomes
    // 2 1 0.
    entities[0]->SetGroup("CROWD");
    std::vector<int> visited;
    for (const auto* entity : world.GroupManager.GetEntities("CROWD")) {
        // Adds two members during the first step of the walk. They are visited as well, so a loop
        // that creates an entity in the group on each step would not end.
        if (visited.empty()) CreateMany(world, 2);
        visited.push_back(entity->Id());
    }
    EXPECT_THAT(visited, ElementsAre(2, 1, 0, 3, 4));
}

TEST(EntityStore, RefusesBadNamesAndIds) {
    EntityWorld world;
    auto& player = world.Assemble({.Tag = "PLAYER"}, {});
    EXPECT_THROW(world.CreateEntity().SetTag("PLAYER"), ArgumentException);
    // The refused claim must leave the tag with its first holder.
    EXPECT_EQ(world.TagManager.GetEntity("PLAYER"), &player);
    EXPECT_EQ(FailureText([&] { player.SetTag(""); }), "Tag must not be null or empty.");
    EXPECT_EQ(FailureText([&] { world.CreateEntity(""); }), "Group must not be null or empty.");
    EXPECT_EQ(FailureText([&] { world.CreateEntity(-1); }), "UniqueId must be at least 0.");
}

TEST(EntityStore, ABagGrowsWhereItIsWrittenAndReadsOnlyWithinItsCapacity) {
    Bag<int> written;
    // Writing at 40 makes room for 80, twice the index, and sets the count to 41. Reads are
    // checked against the capacity and not the count, so slot 79 yields a default 0 while 80
    // throws.
    written.Set(40, 7);
    EXPECT_EQ(written.Capacity(), 80u);
    EXPECT_EQ(written.Count(), 41u);
    EXPECT_EQ(written[79], 0);
    EXPECT_THROW(written.Get(80), ArgumentOutOfRangeException);

    Bag<int> added;
    for (int i = 0; i < 17; ++i) added.Add(i);
    EXPECT_EQ(added.Capacity(), 25u);
    EXPECT_EQ(Bag<int>(64).Capacity(), 64u);
}

TEST(EntityStore, AnUpdateTakesTheTimeSinceTheLastOne) {
    ManualClock clock;
    EntityWorld world;
    clock.Advance(TimeSpan::FromSeconds(2));
    world.Update();
    // Delta is in ticks of 100 nanoseconds: 2 seconds are 20,000,000 and 5 milliseconds are
    // 50,000.
    EXPECT_EQ(world.Delta(), 20'000'000);
    clock.Advance(TimeSpan::FromMilliseconds(5));
    world.Update();
    EXPECT_EQ(world.Delta(), 50'000);
    // A delta that is passed in is taken as it stands, even below zero, in place of the clock's.
    world.Update(-3);
    EXPECT_EQ(world.Delta(), -3);
}

}  // namespace
}  // namespace scorvex
