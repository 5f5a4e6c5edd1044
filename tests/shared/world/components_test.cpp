/*
 * Tests the pieces from which game worlds are built: factories that create entities with their
 * components, components that compute or cache values, and the Identity, Ability and Effect types
 * that describe where things come from. Factories are checked for the components they attach, in
 * order, and for what they refuse. Caching components are changed between reads to see when the
 * cached result is kept or replaced. Identities are chains of parent links compared by value, and
 * abilities and effects use them to name their source.
 */
#include <gmock/gmock.h>

#include "shared/data/battle/abilities.h"
#include "shared/data/battle/maps.h"
#include "shared/data/strategy/items.h"
#include "shared/world/game_time.h"
#include "shared/world/store/entity_world.h"
#include "shared/world/strategy/strategy_entities.h"
#include "shared/world/tactical/move_graph.h"
#include "shared/world/tactical/tactical_entities.h"
#include "tests/support/data/game_data_fixture.h"
#include "tests/support/world/failure_text.h"

namespace scorvex {
namespace {

using namespace EntityWorldUtils;
using test::FailureText;
using testing::ElementsAre;

// Lists component class names in the order Components() gives them, so the tests below check the
// order of attachment too.
std::vector<std::string_view> ClassesOf(const Entity& entity) {
    std::vector<std::string_view> names;
    for (const auto& component : entity.Components()) names.push_back(component.GetTable().Name());
    return names;
}

// Makes one link of an identity chain. Without a parent the chain ends here.
IdentityRef Link(std::string id, IdentityType type, IdentityRef parent = nullptr) {
    return Identity(std::move(id), std::nullopt, type, std::move(parent));
}

TEST(EntityFactories, AnItemGetsItsTemplatesFlagsToo) {
    EntityWorld world;
    ItemTemplate money;
    // The template's flag must be combined with the flag passed in, so neither replaces the other.
    money.InitialFlags = ItemFlags::NotTradeable;
    EXPECT_EQ(CreateItem(world, 1, money, 5, ItemFlags::FreeGiven).RequireComponent<ItemComponent>().Flags,
              ItemFlags::NotTradeable | ItemFlags::FreeGiven);
}

TEST(EntityFactories, AProcessMayNotEndBeforeItStarts) {
    EntityWorld world;
    EXPECT_THROW(CreateBuffProcess(world, 1, "Luck", 10, 9), ArgumentOutOfRangeException);
    // Equal start and end times are allowed; 9 after 10 is not.
    auto& entity = CreateTalentTrainingProcess(world, 1, 4, "Tough", 10, 10);
    // The entity gets the first id, 0, so the refused call before it used none up. This id is
    // separate from the process id 1 printed below.
    EXPECT_EQ(entity.Id(), 0);
    EXPECT_EQ(TextOf(entity.RequireComponent<ProcessComponent>()),
              "ProcessComponent, Id: 1, Type: TalentTraining, StartTime: 10, EndTime: 10, IsBoosted: False, "
              "InvolvedItemIds: 4, Parameters: TemplateId: Tough");
}

TEST(EntityFactories, FightersAndTeamsGetTheirComponentsInOrder) {
    EntityWorld world;
    // The maximum of hit points is fixed at 100, so the cases vary just the current hit points and
    // the speed.
    const auto create = [&](int hp, float speed) -> Entity& {
        return CreatePlaycard(world, tactical::PlaycardComponent{}, {1, 2}, TeamId::Team1, 100, hp, 0, speed, 2);
    };
    auto& playcard = create(150, 1);
    EXPECT_THAT(ClassesOf(playcard),
                ElementsAre("PlaycardComponent", "PositionComponent", "TeamComponent", "EffectsComponent",
                            "HealthComponent", "AbilitiesComponent", "MovementComponent", "DefenceComponent"));
    // 150 hit points are cut down to the maximum of 100.
    EXPECT_EQ(playcard.RequireComponent<HealthComponent>().HitPoints, 100);
    // A speed of 0 means no MovementComponent at all, so code that moves fighters must cope with
    // its absence.
    EXPECT_FALSE(create(1, 0).HasComponent<MovementComponent>());
    EXPECT_THROW(create(0, 1), ArgumentOutOfRangeException);
    EXPECT_THAT(ClassesOf(CreateTeam(world, TeamId::Team2, false, true)),
                ElementsAre("TeamComponent", "ActivityComponent", "AiComponent"));
}

TEST(EntityFactories, AMissionWithABadGridLeavesNothingBehind) {
    EntityWorld world;
    Location location;
    Map map;
    // The map points at the local location, so create can rewrite the grid and size there and the
    // map sees them on the next call.
    map.Location = &location;
    const auto create = [&](const char* grid, int width, int height) -> Entity& {
        std::tie(location.Grid, location.Width, location.Height) = std::tuple(grid, width, height);
        return CreateMission(world, map, TeamId::Team1, 3);
    };
    EXPECT_EQ(FailureText([&] { create("0000", 2, 1); }),
              "Invalid grid width or height. Grid definition bytes length 2, width: 2, height: 1.");
    // -2 times -2 is 4, which matches the four bytes of the grid, so comparing the product alone
    // would let this through.
    EXPECT_THROW(create("00000000", -2, -2), InvalidOperationException);
    EXPECT_THROW(create("06", 1, 1), InvalidOperationException);
    // The world must be empty after the failures, which means that the grid is checked before an
    // entity is left in the world.
    EXPECT_TRUE(world.EntityManager.ActiveEntities().IsEmpty());

    const auto graph = create("00020300", 2, 2).RequireComponent<GridComponent>().GetMoveGraph();
    EXPECT_EQ(graph->GetState({0, 1}), CellState::LargeStaticObstacle);
    EXPECT_EQ(graph->GetState({1, 0}), CellState::SmallStaticObstacle);
}

// The graph is built from Cells on demand and kept. It must be rebuilt when Cells is replaced, but
// not when a single cell changes, since it reads the same storage.
TEST(GridComponent, ItsGraphSharesTheCellsAndFollowsTheirReplacement) {
    GridComponent grid;
    EXPECT_FALSE(grid.GetMoveGraph());
    grid.Cells = CellGrid(2, std::vector<CellState>(2));
    const auto graph = grid.GetMoveGraph();
    EXPECT_EQ(grid.GetMoveGraph(), graph);
    (*grid.Cells)[1][0] = CellState::Unused;
    // Cells is indexed by row and then column, while GetState takes x and then y: [1][0] is the
    // point {0, 1}.
    EXPECT_EQ(graph->GetState({0, 1}), CellState::Unused);

    grid.Cells = CellGrid(3, std::vector<CellState>(3));
    EXPECT_EQ(grid.GetMoveGraph()->Width(), 3);
    // Rows of different lengths cannot form a graph, so building one fails.
    grid.Cells = CellGrid{{CellState::Clear}, {}};
    EXPECT_ANY_THROW(grid.GetMoveGraph());
}

TEST(ProcessComponent, ProgressIsTakenInSinglePrecision) {
    const auto progress = [](std::int64_t start, std::int64_t end, std::int64_t now) {
        return ProcessComponent{.StartTime = start, .EndTime = end}.GetProgress(GameTime(TimeSpan{now}));
    };
    // A process of zero length would divide by zero, so it gives 0 before its time and 1 from then
    // on.
    EXPECT_EQ(progress(10, 10, 9), 0);
    EXPECT_EQ(progress(10, 10, 10), 1);
    // Ten ticks of forty have passed: (20 - 10) / (50 - 10) = 0.25.
    EXPECT_EQ(progress(10, 50, 20), 0.25f);
    // Near 2^40 neighbouring floats are 131072 apart, so late and late + 50 round to the same
    // value and their difference is 0, where exact arithmetic would give 0.5.
    constexpr std::int64_t late = 1ll << 40;
    EXPECT_EQ(progress(late, late + 100, late + 50), 0);
}

TEST(MovementComponent, RoundsItsRangeDownAndCountsDistance) {
    MovementComponent movement{.Speed = 1.5f};
    // 1.5 times 3 is 4.5, which is rounded down to 4.
    EXPECT_EQ(movement.GetMoveRange(3), 4);
    movement.AddTurnDistance(3);
    // The reset clears the distance of the turn but not the total: after 3 and then 2, the turn
    // holds 2 and the total 5.
    movement.ResetTurnDistance();
    movement.AddTurnDistance(2);
    EXPECT_EQ(movement.DistanceTraveled, 2);
    EXPECT_EQ(movement.TotalDistanceTraveled, 5);
}

// The calls share one weapon and must stay in this order, because the last result depends on the
// zone cached by the call before it.
TEST(WeaponComponent, KeepsItsClampedZoneUntilTheKeyChanges) {
    RangedWeaponComponent weapon;
    const auto reach = [&](int min, int max) {
        std::tie(weapon.MinimalAttackRange, weapon.MaximalAttackRange) = std::pair(min, max);
        return weapon.GetAttackZone()(Point{}, 0).size();
    };
    // The expected size comes from a zone built directly with the clamped bounds. Bounds are held
    // between 0 and 100, and a maximum below the minimum is raised to it, so (7, 3) becomes (7,
    // 7).
    const auto ring = [](int min, int max) { return ZoneConstructor::Default.Circle(min, max)(Point{}, 0).size(); };
    EXPECT_EQ(reach(2, 250), ring(2, 100));
    EXPECT_EQ(reach(7, 3), ring(7, 7));
    EXPECT_EQ(reach(-3, 5), ring(0, 5));
    EXPECT_EQ(reach(3, 5), ring(0, 5));  // the same key
}

TEST(PlaycardComponent, PrintsWhatItCarries) {
    tactical::PlaycardComponent playcard{.Id = 3, .Level = 2, .TemplateId = "gunman", .ArmorItemTemplateId = "Vest"};
    // Missing items print "none", but a missing skin prints nothing.
    EXPECT_EQ(playcard.ToString(),
              "Id: 3, TemplateId: gunman, Level: 2, UtilityItem: none, AmmoItem: none, ArmorItem: Vest, "
              "SkinTemplate: , EquippedItemTemplateIds: none. ");
}

TEST(Identity, ComparesWholeChainsByValue) {
    // Each call builds new links, so equality has to come from comparing the links along the chain
    // and not from shared pointers. The different team sits in the parent, where comparing the
    // first link alone would miss it.
    const auto inTeam = [](const char* team) {
        return Link("3", IdentityType::Playcard, Link(team, IdentityType::Team));
    };
    EXPECT_EQ(inTeam("Team1"), inTeam("Team1"));
    EXPECT_EQ(HashOf(inTeam("Team1")), HashOf(inTeam("Team1")));
    EXPECT_NE(inTeam("Team1"), inTeam("Team2"));
    EXPECT_NE(inTeam("Team1"), Link("3", IdentityType::Playcard));
    EXPECT_NE(inTeam("Team1"), nullptr);
    EXPECT_EQ(IdentityRef(), nullptr);
}

TEST(Identity, LastOrDefaultAnswersTheFirstMatchAbove) {
    using enum IdentityType;
    const auto chain = Link("a", Talent, Link("b", Talent, Link("c", Talent, Link("3", Playcard))));
    EXPECT_EQ(chain->FirstOrDefault(Talent)->Id, "a");
    // From "a" the search answers "b", the nearest match above, and not "c", the furthest one.
    EXPECT_EQ(chain->LastOrDefault(Talent)->Id, "b");
    // With no match above it, the starting link itself is the answer.
    EXPECT_EQ(chain->FirstOrDefault(Playcard)->LastOrDefault(Playcard)->Id, "3");
    EXPECT_FALSE(chain->FirstOrDefault(Team));
}

// Comparing, hashing, printing and destroying the chain must go link by link in a loop; a
// recursive call per link would run out of stack at this length. The two chains are built
// separately, so a pointer comparison cannot end the work early.
TEST(Identity, AVeryLongChainDoesNotOverflowTheStack) {
    IdentityRef first, second;
    for (int link = 0; link < 200'000; ++link) {
        first = Link("x", IdentityType::Effect, first);
        second = Link("x", IdentityType::Effect, second);
    }
    EXPECT_TRUE(first == second);
    EXPECT_EQ(first->GetHashCode(), second->GetHashCode());
    EXPECT_TRUE(first.ToString().ends_with(" => Effect[x]"));
}

TEST(Identity, NamesAPlacedObjectAndRefusesOtherEntities) {
    EntityWorld world;
    auto& mine = CreateStuff(world, StuffComponent{.Id = 4, .TemplateId = "Mine"}, {}, TeamId::Neutral, 1, 1, 0, 0);
    // The name is derived from the entity's components: the object, then its team, then the parent
    // passed in.
    EXPECT_EQ(Identity(mine, Identity::World()).ToString(), "Stuff[Mine #4] => Team[Neutral] => None[World]");
    EXPECT_EQ(FailureText([&] { return Identity(world.CreateEntity()); }),
              "Unable to construct Identity from passed entity. No known components are found.");
}

TEST(Ability, TakesItsZonesFromTheTemplateBeforeTheArguments) {
    // Validation is off because the data holds just the two tables that this test needs.
    const auto gameData = test::LoadGameData(GameDataOptions{.Validate = false}, R"yaml(
        EffectZone: [{Id: Near, ZoneGenerator: "shape.Circle(0, 1)"}, {Id: Far, ZoneGenerator: "shape.Circle(0, 9)"}]
        AbilityTemplate: [{Id: heal, Warmup: 2, Charges: 0, UseZone: Near}]
    )yaml");
    const auto& heal = gameData->GetAbilityTemplate("heal");

    // The template sets UseZone, so Near wins over the argument Far. It has no impact zone, so
    // there the argument is used, and with neither the result is null.
    const Ability ability(heal, nullptr, "Far", "Far");
    // The addresses are compared, so the ability must hand out the generator cached in the game
    // data and not a copy.
    EXPECT_EQ(ability.GetUseZone(*gameData), &gameData->GetEffectZone("Near").GetCachedZoneGenerator());
    EXPECT_EQ(ability.GetImpactZone(*gameData), &gameData->GetEffectZone("Far").GetCachedZoneGenerator());
    EXPECT_EQ(Ability(heal, nullptr).GetImpactZone(*gameData), nullptr);
    // The ability begins with its template's warmup of 2 as its cooldown, so it cannot be used at
    // once.
    EXPECT_TRUE(ability.IsOnCooldown() && ability.HasNoCharges());
    EXPECT_EQ(ability.ToString(),
              "heal, Cooldown: 2, Charges: 0, Use Count: 0, Identity: Ability[heal] => None[World]");
}

// The second "aim" is not added. Ordinal order compares character codes, so the capital S of
// "Shoot" comes before the small a.
TEST(Ability, ASetHoldsOnePerTemplateInOrdinalOrder) {
    AbilitySet abilities;
    for (const auto* id : {"aim", "Shoot", "aim"}) {
        Ability ability;
        ability.TemplateId = id;
        abilities.Add(ability);
    }
    EXPECT_EQ(Join(" ", abilities, [](const auto& ability) { return ability->TemplateId; }), "Shoot aim");
}

TEST(Effect, PrintsItsDurationAndAnySourceButTheWorld) {
    EffectTemplate healing;
    healing.Attribute = EffectAttribute::HitPoints;
    healing.DurationUnits = EntityEvent::EndOfTurn;
    healing.Duration = 2;
    // The copy is a different object from Identity::World(), so leaving the source out of the text
    // depends on comparing by value.
    EXPECT_EQ(Effect(healing, 10, DeepCopy(*Identity::World())).ToString(), "HitPoints + 10 on 2 EndOfTurn");

    // Without a duration the text drops its "on" part.
    healing.Duration.reset();
    healing.ApplicationMethod = EffectApplicationMethod::Multiplication;
    EXPECT_EQ(Effect(healing, 0.5f, Link("Van", IdentityType::Car)).ToString(), "HitPoints * 0.5 from ( Car[Van] )");
    EXPECT_THROW(Effect(healing, 1, nullptr), ArgumentNullException);
}

// Unlike an ability with a warmup, a weapon effect starts at cooldown 0 although its template says
// 3. The provider takes part in equality, and a null provider differs from a real one.
TEST(WeaponEffect, StartsReadyAndComparesItsProviderByValue) {
    WeaponEffectTemplate stun;
    stun.Id = "Stun";
    stun.Cooldown = 3;
    const WeaponEffect effect(stun, Link("Grip", IdentityType::WeaponModification));
    EXPECT_EQ(effect.ToString(), "Stun, cooldown: 0");
    EXPECT_EQ(effect, WeaponEffect(stun, Link("Grip", IdentityType::WeaponModification)));
    EXPECT_NE(effect, WeaponEffect(stun, nullptr));
}

}  // namespace
}  // namespace scorvex
