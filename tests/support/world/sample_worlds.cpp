/*
 * Builds two fixed worlds by hand, a city and a battle, by filling components and passing them to
 * the entity helpers. Each function creates its world in the given services, fills the store and
 * returns the world, which the services keep. Ids are written out as literals, so entities that
 * refer to each other must be changed together.
 */
#include "tests/support/world/sample_worlds.h"

#include "shared/world/strategy/strategy_entities.h"
#include "shared/world/tactical/tactical_entities.h"

namespace scorvex::test {

using namespace EntityWorldUtils;

GameWorld& CreateSampleCity(WorldServices& services) {
    auto& world = services.Create({"city", Version{1, 12, 0}, std::string(32, 'a'), 5'000'000'000, "Strategy"});
    auto& store = world.World;

    auto& player = CreatePlayer(store).RequireComponent<PlayerComponent>();
    player.League = "Bronze";
    player.UsedPromoCodes = {"WELCOME"};
    player.AchievementCompletionDates = {{"FirstBlood", DateTime::Utc(2020, 1, 31)}};
    // 1ll << 40 is 1,099,511,627,776, which does not fit in 32 bits, so this tracker shows whether
    // a counter is cut short on the way.
    player.Trackers = {{"dq::Win", 2}, {"Spent", 1ll << 40}};
    player.CreationDayOfWeek = DayOfWeek::Friday;
    CreateShop(store).RequireComponent<ShopComponent>().UnlockedItems = {"Bat", "axe"};
    // The item and its playcard component carry the same id, 1.
    store.Assemble({.Group = Groups::ITEM},
                   {ItemComponent{.Id = 1, .TemplateId = "Gunman", .Flags = ItemFlags::NotStackable, .Quantity = 1},
                    strategy::PlaycardComponent{.Id = 1, .Speed = 1.5f, .TalentTemplateIds = {"Tough"}},
                    OccupationComponent{.Occupation = Occupation::Training}});
    CreateTrainingProcess(store, 1, 1, 300, 10, 20);
    CreateRaidProcess(store, 2, "Docks", "Quick", 10, 20);
    CreateCampaign(store, "Prologue");
    CreateDailyQuest(store, "Win", 7);
    CreateBattle(store, "Prologue", "room", {1}, 0, {}, 9);
    return world;
}

GameWorld& CreateSampleBattle(WorldServices& services) {
    // Unlike the city, which has version 1.12.0, the battle has no version at all.
    auto& world = services.Create({"battle", std::nullopt, std::string(32, 'b'), 0, "Tactical"});
    auto& store = world.World;

    GridComponent grid;
    grid.Width = grid.Height = 2;
    // Both inner lists are alike: a clear cell, then one with a small obstacle.
    grid.Cells = CellGrid(2, {CellState::Clear, CellState::SmallStaticObstacle});
    // The turn order names playcard 3, the hero that is created further down.
    store.Assemble({.Tag = Tags::GRID}, {grid, tactical::MissionComponent{.MapId = "Yard", .PlaycardsTurnOrder = {3}}});
    CreateTeam(store, TeamId::Team1, true, true);

    auto& hero = CreatePlaycard(store, tactical::PlaycardComponent{.Id = 3, .TemplateId = "gunman"}, {0, 1},
                                TeamId::Team1, 100, 80, 0.1f, 1.5f, 0);
    hero.SetTag("HERO");

    RangedWeaponComponent pistol;
    pistol.Id = 7;
    pistol.TemplateId = "pistol";
    pistol.HeldBy = Identity(hero);
    pistol.WeaponEffects.emplace_back().Ensure().Charges = 2;

    // The links form a chain: the hero holds the pistol, the pistol provides this ability, and the
    // ability is the source of the burning effect. Each identity is taken after the fields of its
    // owner are set.
    Ability shoot;
    shoot.TemplateId = "Shoot";
    shoot.ProvidedBy = pistol.GetIdentity();
    Effect burning;
    burning.Source = shoot.GetIdentity();
    burning.Duration = 2;

    hero.RequireComponent<AbilitiesComponent>().All.Add(shoot);
    hero.RequireComponent<EffectsComponent>().Active.emplace_back(burning);
    hero.RequireComponent<DefenceComponent>().DamageReductions = {{18, 0.25f}};
    hero.AddComponent(pistol)
        .AddComponent(OverwatchComponent{.AttackAbilityTemplateId = "Shoot", .TriggerZone = {{1, 1}, {0, 0}}})
        .AddComponent(DominationComponent{.Summons = {{4, "Mine"}}});
    // Id 4 and the template match the entry in the hero's Summons above.
    CreateStuff(store, StuffComponent{.Id = 4, .TemplateId = "Mine"}, {0, 0}, TeamId::Team1, 1, 1, 0, 0);
    return world;
}

}  // namespace scorvex::test
