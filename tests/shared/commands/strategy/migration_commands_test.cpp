/*
 * Makes worlds that look as if older game data had written them, migrates them and checks what was
 * repaired, granted or refused. Each test spoils the state through Relabel or direct writes, then
 * MigrateFrom reloads the world under an older version and runs the command. General repairs
 * happen from any older version, while renames, the tutorial, the squad refill and the raid refund
 * depend on how old it is. Components are fetched again after the migration, so the checks do not
 * rest on references taken before the reload.
 */
#include "shared/commands/strategy/migration_commands.h"

#include "shared/commands/strategy/case_commands.h"
#include "shared/commands/strategy/raid_commands.h"
#include "shared/world/strategy/strategy_entities.h"
#include "tests/shared/commands/strategy/economy_fixture.h"

namespace scorvex::test {
namespace {

// From Recent the tutorial steps are skipped, so an Ivan with a single copy passes; from Ancient
// they run and need more copies.
constexpr Version Recent{2025, 1, 1, 0};
constexpr Version Ancient{2019, 9, 1, 0};

class Migration : public EconomyTest {
protected:
    void MigrateFrom(Version version) {
        Reload(version);
        Run(MigrateToNewVersionCommand());
    }

    /// Makes the item look as if it came from game data that had another template.
    void Relabel(std::int32_t itemId, const std::string& templateId) {
        // Playcards and weapons hold the template id a second time in their own component. Both
        // places must change together, or the item would contradict itself.
        const auto& entity = Helpers().Items.Get(itemId);
        Helpers().Items.GetItem(entity).TemplateId = templateId;
        if (const auto playcard = entity.GetComponent<strategy::PlaycardComponent>()) playcard->TemplateId = templateId;
        if (const auto weapon = entity.GetComponent<strategy::WeaponComponent>()) weapon->TemplateId = templateId;
    }

    // Creates a campaign for the last mission named and marks the whole list as completed. The
    // list must not be empty, because its last element is read.
    CampaignComponent& CompleteMissions(std::initializer_list<std::string> missionIds) {
        auto& entity = EntityWorldUtils::CreateCampaign(World().World, *std::rbegin(missionIds));
        auto& campaign = Helpers().Campaigns.GetCampaign(entity);
        campaign.CompletedMissionIds = missionIds;
        return campaign;
    }
};

TEST_F(Migration, RunsOncePerVersionAndSilently) {
    Give("Money", -1000);
    // The world already has the current version, so this run changes nothing and Money stays at 0.
    Run(MigrateToNewVersionCommand());
    EXPECT_EQ(Quantity("Money"), 0);

    MigrateFrom(Recent);
    EXPECT_EQ(Quantity("Money"), 1000);
    // Starting items are topped up, not added again: RealMoney stays at 100 while the missing
    // Money returns.
    EXPECT_EQ(Quantity("RealMoney"), 100);
    EXPECT_FALSE(Raised<ItemsChangedEvent>());
    EXPECT_EQ(World().GameDataVersion(), Data().Version);
}

TEST_F(Migration, LeavesNoSlotOrProcessToNameTheNextItemWithThatId) {
    Give("Money", -1000);
    const auto vest = Give("Vest");
    Wear("Ivan", vest);
    const auto box = Give("SteelCase");
    Run(StartCaseOpenCommand(box));
    Relabel(vest, "Gone");
    Relabel(box, "Gone");
    Relabel(IdOf("Van"), "Gone");

    MigrateFrom(Recent);
    // New items now have the ids of the lost vest and case. An id left in Ivan's slot or in the
    // case's process would therefore name something unrelated, which is why both must be cleared.
    ASSERT_TRUE(Helpers().Items.Find(vest) && Helpers().Items.Find(box));
    EXPECT_EQ(Playcard("Ivan").ArmorItemId, 0);
    EXPECT_FALSE(Helpers().Processes.List().Any());
}

TEST_F(Migration, FreesWhatAVanishedPlaycardWore) {
    Wear("Moth", Give("Vest"));
    Relabel(IdOf("Moth"), "Gone");

    MigrateFrom(Recent);
    EXPECT_EQ(Quantity("Vest"), 1);
    // Moth is created anew from the starting squad, with its own weapon, and the Vest of the lost
    // one goes back to stock.
    EXPECT_EQ(Playcard("Moth").RangeWeaponItemId, IdOf("Derringer"));
}

TEST_F(Migration, ReplacesALostWeaponButNeverWithOneThatIsWorn) {
    Relabel(IdOf("Bat"), "Gone");
    Relabel(Give("Luger"), "Revolver");
    // The id is worked out because Give's result went straight into Relabel; the next Give would
    // shift it, so it must be read here.
    const auto spare = Helpers().Items.GetNextItemId() - 1;
    Wear("Moth", spare);
    Give("Luger");

    MigrateFrom(Recent);
    EXPECT_EQ(Playcard("Thug").MeleeWeaponItemId, IdOf("Bat"));
    EXPECT_EQ(Playcard("Moth").RangeWeaponItemId, IdOf("Derringer"));
    EXPECT_EQ(Quantity("Revolver"), 1);
    EXPECT_EQ(Quantity("Luger"), 1);
}

TEST_F(Migration, ForgetsIdsThatTheGameDataHasLost) {
    Playcard("Ivan").TalentTemplateIds = {"Gone", "Grit"};
    Playcard("Ivan").Speed = 1;
    Player().Season = "Gone";
    Player().League = "Silver";
    Player().TrainingSlots = 0;
    // Written directly, since a normal grant would stop at the cap of 10 that the migration has to
    // restore.
    Helpers().Items.GetItem(Give("Star")).Quantity = 25;
    for (const auto* questId : {"Spin", "Gone", "Spin"}) EntityWorldUtils::CreateDailyQuest(World().World, questId, 0);
    auto& oldShop = Helpers().Shop.GetShop();
    oldShop.UnlockedItems = {"Gone", "Luck"};
    oldShop.CycleRewardTimers = {{"Gone", 1}, {"Parts", 1}};
    oldShop.CarShopSeed = 0;
    const auto weaponSeed = oldShop.WeaponShopSeed;

    MigrateFrom(Recent);
    EXPECT_THAT(Playcard("Ivan").TalentTemplateIds.ToVector(), testing::ElementsAre("Grit"));
    EXPECT_EQ(Playcard("Ivan").Speed, 5);
    // Silver still exists, but a league means nothing without its season, so both are cleared.
    EXPECT_FALSE(Player().Season || Player().League);
    EXPECT_EQ(Player().TrainingSlots, 1);
    EXPECT_EQ(Quantity("Star"), 10);
    // The unknown quest and the repeated Spin are dropped, which leaves one.
    EXPECT_EQ(Helpers().DailyQuests.List().Count(), 1);
    const auto& shop = Helpers().Shop.GetShop();
    EXPECT_THAT(shop.UnlockedItems.ToVector(), testing::ElementsAre("Luck"));
    // Parts is a real lot but not a cycle reward, so its timer goes too, and Gift, which had none,
    // gets one.
    EXPECT_THAT(shop.CycleRewardTimers.Keys(), testing::ElementsAre("Gift"));
    EXPECT_NE(shop.CarShopSeed, 0);
    // A seed of 0 counts as unset and is replaced; one already set must survive.
    EXPECT_EQ(shop.WeaponShopSeed, weaponSeed);
}

TEST_F(Migration, RenamesEachPlaycardAndSkinOnce) {
    const auto bouncer = IdOf("Thug");
    const auto oldThug = IdOf("Brawler");
    const auto skin = Give("ThugLoversSkin");
    Relabel(bouncer, "Bouncer");
    Relabel(oldThug, "Thug");
    Relabel(skin, "BouncerLoversSkin");
    Helpers().Shop.GetShop().BoughtItems = {{"Bouncer", 1}, {"Thug", 2}};
    Helpers().Items.GetItem(IdOf("Ivan")).Quantity = 3;  // enough for the tutorial's upgrade

    MigrateFrom(Ancient);
    // The old name of one playcard is the new name of another: Bouncer becomes Thug, and Thug
    // becomes Brawler. Applied one after the other to the same item, the renames would turn the
    // Bouncer into a Brawler.
    EXPECT_EQ(IdOf("Thug"), bouncer);
    EXPECT_EQ(IdOf("Brawler"), oldThug);
    EXPECT_EQ(IdOf("ThugLoversSkin"), skin);
    EXPECT_EQ(Helpers().Shop.GetShop().BoughtItems,
              (Dictionary<std::string, std::int32_t>{{"Thug", 1}, {"Brawler", 2}}));
}

TEST_F(Migration, FinishesABeginnersTutorialGrantingWhatItsUpgradeTakes) {
    // In a world this old the name Thug would itself be renamed to Brawler, so the playcard has to
    // carry its former name.
    Relabel(IdOf("Thug"), "Bouncer");
    Give("Ivan");
    CompleteMissions({"TutorialMission1", "TutorialMission2"});
    auto& shop = Helpers().Shop.GetShop();
    shop.CurrentSpecialOfferId = "Bundle";
    shop.CurrentSpecialOfferExpiration = 42;

    MigrateFrom(Ancient);
    EXPECT_EQ(Playcard("Ivan").Level, 2);
    // Two copies plus one granted make three, the upgrade spends all three, and one more is
    // granted to keep.
    EXPECT_EQ(Quantity("Ivan"), 1);
    // The upgrade costs 5000 Money, which is granted as well, so the balance does not move.
    EXPECT_EQ(Quantity("Money"), 1000);
    // The 2 come from TutorialMission3, which the migration completes; the 40 of the first mission
    // are not paid again.
    EXPECT_EQ(Quantity("WeaponParts"), 2);
    EXPECT_EQ(Player().GangLevel, 5);
    EXPECT_FALSE(Helpers().Campaigns.IsMissionCompleted("TutorialMission2"));
    // The single offer of the old format keeps its expiration of 42 in the new map.
    EXPECT_EQ(Helpers().Shop.GetShop().ActiveSpecialOffers,
              (Dictionary<std::string, std::int64_t>{{"Bundle", 42}, {"Gems", TimeSpan::TicksPerDay}}));
}

TEST_F(Migration, GivesTheTutorialPlaycardACopyToKeepOnlyWhereItsUpgradeWouldSpendThemAll) {
    // The migration adds one copy within the cap of four; the first upgrade spends three, and fails with fewer.
    for (const auto [held, fails] : {std::pair{2, false}, {4, false}, {1, true}}) {
        SCOPED_TRACE(held);
        Restart("{}");
        Relabel(IdOf("Thug"), "Bouncer");
        Helpers().Items.GetItem(IdOf("Ivan")).Quantity = held;
        if (fails) {
            EXPECT_THROW(MigrateFrom(Ancient), GameWorldCorruptionException);
            continue;
        }
        MigrateFrom(Ancient);
        EXPECT_EQ(Playcard("Ivan").Level, 2);
        EXPECT_EQ(Quantity("Ivan"), 1);
    }
}

TEST_F(Migration, RefusesATutorialWithoutItsBeginning) {
    CompleteMissions({"TutorialMission2"});
    EXPECT_THROW(MigrateFrom(Ancient), GameWorldCorruptionException);
}

TEST_F(Migration, FailsForAShopCountAlreadyHeldUnderARenamedPlaycardsNewId) {
    Relabel(IdOf("Thug"), "Bouncer");
    // Docker is renamed to Ivan, who already has a count; the two are not merged.
    Helpers().Shop.GetShop().BoughtItems = {{"Docker", 1}, {"Ivan", 3}};
    EXPECT_THROW(MigrateFrom(Ancient), GameWorldCorruptionException);
}

TEST_F(Migration, FailsForATutorialPlaycardPastTheLastLevelThatHasATemplate) {
    // The game data defines three levels, so level 99 has no template to upgrade from.
    Playcard("Ivan").Level = 99;
    EXPECT_THROW(MigrateFrom(Ancient), GameWorldCorruptionException);
}

TEST_F(Migration, FailsToRefillASquadWhereTwoPlaycardsShareATemplate) {
    Relabel(IdOf("Moth"), "Ivan");
    EXPECT_THROW(MigrateFrom({2020, 1, 19, 0}), GameWorldCorruptionException);
}

TEST_F(Migration, RefillsASquadAndRefundsRaidsOnlyBelowTheirVersions) {
    Give("Gang1");
    Give("DroneCharge");
    Run(StartRaidCommand("Docks"));
    Playcard("Moth").SquadOrdinalNumber = 0;
    Helpers().Items.GetCar(IdOf("Van")).IsInSquad = false;
    Helpers().Items.GetCar(Give("Cab")).IsInSquad = true;

    // The bound is exclusive: a world at exactly this version keeps its raid and gets no
    // DroneCharge back.
    MigrateFrom(MigrateToNewVersionCommand::MigrateCancelAllRaids);
    EXPECT_EQ(Quantity("DroneCharge"), 0);
    MigrateFrom({2020, 1, 20, 1});
    EXPECT_EQ(Quantity("DroneCharge"), 1);
    EXPECT_EQ(Playcard("Moth").SquadOrdinalNumber, 0);
    MigrateFrom({2020, 1, 19, 0});
    EXPECT_EQ(Playcard("Moth").SquadOrdinalNumber, 4);
    // Moth returns to number 4, but the Cab already fills the car's place, so the Van stays out.
    EXPECT_FALSE(Helpers().Items.GetCar(IdOf("Van")).IsInSquad);
}

}  // namespace
}  // namespace scorvex::test
