// The city's commands over the shipped data: what a player is promised can be paid for, earned and collected.

#include <fstream>
#include <iterator>
#include <set>

#include <gmock/gmock.h>

#include "shared/commands/strategy/battle_result.h"
#include "shared/commands/strategy/bot_commands.h"
#include "shared/commands/strategy/campaign_commands.h"
#include "shared/commands/strategy/casino_commands.h"
#include "shared/commands/strategy/daily_quest_commands.h"
#include "shared/commands/strategy/multiplayer_commands.h"
#include "shared/commands/strategy/player_commands.h"
#include "shared/commands/strategy/raid_commands.h"
#include "shared/commands/strategy/season_commands.h"
#include "shared/commands/strategy/shop_commands.h"
#include "shared/commands/strategy/squad_commands.h"
#include "shared/commands/strategy/training_commands.h"
#include "shared/data/battle/battle_records.h"
#include "shared/data/schema/schema.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/purchases.h"
#include "shared/data/strategy/shop.h"
#include "shared/data/strategy/strategy_records.h"
#include "shared/events/mission_events.h"
#include "tests/support/base/paths.h"
#include "tests/support/world/shipped_content.h"
#include "tests/support/world/strategy_fixture.h"

namespace scorvex {
namespace {

using testing::IsEmpty;
using Names = std::vector<std::string>;

// The two squads differ only in the last place, where President replaces VovevAvuvi.
const Names FirstSquad = {"Ivan", "Ludmila", "Bishop", "VovevAvuvi"};
const Names SecondSquad = {"Ivan", "Ludmila", "Bishop", "President"};

// An account over the shipped data, with shortcuts that play a mission or a match as the pair of
// commands it takes: one to start it, one to report the result.
class ShippedAccount : public test::Account {
public:
    // The shipped data is owned elsewhere and shared by the tests, so the pointer gets a deleter
    // that does nothing. With the default one, the first account to go would delete the data under
    // the others.
    ShippedAccount() : Account(std::shared_ptr<const GameData>(&test::ShippedGameData(), [](const GameData*) {})) {}

    // Squads are sent as the ids of the account's own items, in the order of the names, and not as
    // template names.
    std::vector<std::int32_t> ItemIds(const Names& names) const {
        std::vector<std::int32_t> ids;
        for (const auto& name : names) ids.push_back(ItemId(name));
        return ids;
    }

    // Completing the mission does not pay by itself; the reward is claimed by a command of its
    // own, which has to come second.
    void FinishTutorialMission(const std::string& missionId, const Names& squad) {
        Run(CompleteTutorialMissionCommand(missionId, ItemIds(squad), ItemId("Van")));
        Run(GetCampaignMissionRewardCommand(missionId));
    }

    // The order matters: the second mission is fought with President in the squad, who is not in
    // the squad of the first.
    void FinishTutorialMissions() {
        FinishTutorialMission("TutorialMission1", FirstSquad);
        FinishTutorialMission("TutorialMission3", SecondSquad);
    }

    /// Each fighter takes down one enemy.
    BattleResult Victory(const std::string& mapId, MissionVictoryType type) const {
        BattleResult result{.MapId = mapId, .Round = 5, .ScoreChange = 30, .VictoryType = type};
        for (const auto& name : SecondSquad) {
            // With four names in the squad, a battle reports four kills in all.
            const PlaycardKillResult kill{
                .VictimTeamId = TeamId::Team2, .VictimIsPlaycard = true, .KillerTeamId = TeamId::Team1};
            result.Playcards.Add({.ItemId = ItemId(name), .TemplateId = name, .Kills = {kill}});
        }
        // The one enemy is dead only after an elimination, so a technical victory leaves him
        // standing.
        result.Enemies.Add({.ItemId = 1, .IsDead = type == MissionVictoryType::Elimination});
        return result;
    }

    void WinMatch(MissionVictoryType type = MissionVictoryType::Elimination) {
        Run(StartMultiplayerMatchCommand("MutiplayerQuay", "room", ItemIds(SecondSquad), ItemId("Van")));
        Run(CompleteMultiplayerMatchCommand(Victory("MutiplayerQuay", type)));
    }

    void PlayMatch(MissionCompletionStatus status) {
        // Starts from a victory's report and replaces only the completion status, so a defeat
        // differs from a win in nothing else.
        auto result = Victory("MutiplayerQuay", MissionVictoryType::Elimination);
        result.CompletionStatus = status;
        Run(StartMultiplayerMatchCommand("MutiplayerQuay", "room", ItemIds(SecondSquad), ItemId("Van")));
        Run(CompleteMultiplayerMatchCommand(result));
    }

    void WinMission(const std::string& missionId) {
        Run(StartCampaignMissionCommand(missionId, "room", ItemIds(SecondSquad), ItemId("Van")));
        Run(CompleteCampaignMissionCommand(Victory(missionId, MissionVictoryType::Elimination)));
        Run(GetCampaignMissionRewardCommand(missionId));
    }

    /// Spends what has been won on every upgrade that it covers.
    void UpgradeWhatIsDue() {
        for (const auto& playcard : Data->GetPlaycardTemplates()) {
            // A card that the account does not own has no item to upgrade. For the others the same
            // command is repeated until it is refused, so a card can rise several levels in one
            // call.
            if (Quantity(playcard.Id) == 0) continue;
            const UpgradePlaycardCommand upgrade(ItemId(playcard.Id), false);
            while (Refusal(upgrade).empty()) Run(upgrade);
        }
    }

    std::int64_t Counter(std::string_view id) const { return Helpers().Player.EventsTracker().GetCounterValue(id); }
};

TEST(ShippedEconomy, ANewAccountCanAffordATrainingAndASlot) {
    ShippedAccount account;
    EXPECT_EQ(account.Player().GangLevel, 4);
    EXPECT_EQ(account.Quantity("Van"), 1);
    EXPECT_EQ(account.Quantity("DailyCase"), 1);

    // No money is given in this test, so the slot and the training have to be covered by what a
    // new account starts with.
    account.Run(UnlockTrainingSlotCommand());
    account.Give({{"President", 1}});  // to free a place: no one trains while in the squad
    account.Run(AddToSquadCommand(account.ItemId("President"), 4));
    // Refusal only asks and changes nothing. An empty text means that the command would be
    // accepted; otherwise the failure prints the reason.
    EXPECT_EQ(account.Refusal(StartTrainingCommand(account.ItemId("VovevAvuvi"), false)), "");
}

// Nothing is given to this account: each purchase, training and upgrade has to be paid from what
// the steps before it brought. The order of the steps is therefore the test.
TEST(ShippedEconomy, TheTutorialPaysItsOwnWayEvenAfterThePoorestWin) {
    ShippedAccount account;
    account.FinishTutorialMission("TutorialMission1", FirstSquad);
    EXPECT_EQ(account.Player().GangLevel, 5);
    account.Run(PurchaseItemCommand("Grenade", 1));
    account.FinishTutorialMission("TutorialMission3", SecondSquad);

    account.Run(AddToSquadCommand(account.ItemId("President"), 4));
    account.Run(StartTrainingCommand(account.ItemId("VovevAvuvi"), false));
    EXPECT_THAT(account.Helpers().Shop.GetPendingSpecialOffers(), IsEmpty());

    // The least that a win can be: nobody is reported dead, yet it still has to count as a victory
    // and to pay for the upgrade that follows.
    account.WinMatch(MissionVictoryType::TechnicalVictory);
    EXPECT_EQ(account.Counter("PvpVictorySteak"), 1);
    // The match alone does not raise the gang level; the upgrade of Ivan takes it from 5 to 6.
    EXPECT_EQ(account.Player().GangLevel, 5);
    account.Run(UpgradePlaycardCommand(account.ItemId("Ivan"), false));
    EXPECT_EQ(account.Player().GangLevel, 6);
    // What must be left over after all of the steps above.
    EXPECT_EQ(account.Quantity("RealMoney"), 50);
}

TEST(ShippedEconomy, ASkippedTutorialCanUpgradeIvanWithOneMoreCard) {
    ShippedAccount account;
    account.FinishTutorialMissions();
    // One card is all that is added. The rest of the price has to come from the two tutorial
    // missions.
    account.Give({{"Ivan", 1}});
    EXPECT_EQ(account.Refusal(UpgradePlaycardCommand(account.ItemId("Ivan"), false)), "");
}

TEST(ShippedEconomy, ADaysPlayCompletesTheFirstQuests) {
    ShippedAccount account;
    account.FinishTutorialMissions();
    // Done before the battles, so that the quests are already there when the wins come in.
    account.Run(RefreshDailyQuestsCommand());
    account.WinMatch();
    account.WinMatch();
    account.WinMission("Mission01_1");
    // One of the quests below asks for an upgrade, and only what was won up to here pays for it.
    account.UpgradeWhatIsDue();

    for (const auto* quest : {"RookieMatches", "RookieMission", "RookieKills", "RookieUpgrade"}) {
        EXPECT_EQ(account.Refusal(CompleteDailyQuestsCommand(quest)), "") << quest;
    }
    // Two matches were won and one mission; the tracker has to count the matches alone.
    EXPECT_EQ(account.Counter("VictoryTracker"), 2);
    EXPECT_EQ(account.Refusal(CompleteAchievementCommand("OpenGroup")), "");
    // One mission is not enough for the achievement of its whole district, so here a refusal is
    // wanted.
    EXPECT_NE(account.Refusal(CompleteAchievementCommand("District1")), "");
}

// Plays the missions in the order of the data and wins matches in between until the gang level
// allows the next one. Nothing is given before the raids, so the wins alone must carry the account
// through.
TEST(ShippedEconomy, TheWholeCampaignOpensWithoutGold) {
    constexpr int MostWinsBetweenMissions = 40;
    ShippedAccount account;
    account.FinishTutorialMissions();

    for (const auto& mission : account.Data->GetCampaignMissions()) {
        if (mission.Id.starts_with("Tutorial")) continue;
        int wins = 0;
        // Counted anew for each mission. A mission whose level has already been reached needs no
        // matches at all.
        for (; account.Player().GangLevel < mission.RequiredGangLevel; ++wins) {
            // Also keeps the loop from running for ever if wins stop raising the level. The check
            // comes before the match, so forty matches are allowed and needing a forty-first
            // fails.
            ASSERT_LT(wins, MostWinsBetweenMissions) << mission.Id;
            account.WinMatch();
            account.UpgradeWhatIsDue();
            while (account.Refusal(LevelUpCommand()).empty()) account.Run(LevelUpCommand());
        }
        account.WinMission(mission.Id);
    }

    // Winning the campaign has to have brought every card at least once.
    for (const auto& playcard : account.Data->GetPlaycardTemplates()) EXPECT_GT(account.Quantity(playcard.Id), 0);
    for (int district = 1; district <= 10; ++district) {
        account.Run(CompleteAchievementCommand(fmt::format("District{}", district)));
        // One charge for each raid, so that the raids depend on the districts being open and not
        // on the stock of charges.
        account.Give({{"DroneCharge", 1}});
        account.Run(StartRaidCommand(fmt::format("LocationMap{}", district)));
    }
    EXPECT_EQ(account.Counter("RaidsStarted"), 10);
    EXPECT_THAT(account.Log.Messages(LogSeverity::Error), IsEmpty());
}

TEST(ShippedEconomy, EveryLotAndProductCanBeBoughtAndEveryWheelSpun) {
    ShippedAccount account;
    // Plenty of each currency, because the question is whether a thing can be bought at all and
    // not whether its price is fair.
    account.Give({{"Money", 1'000'000}, {"RealMoney", 100'000}, {"TournamentMoney", 100'000}});
    account.Advance(TimeSpan::FromDays(1));

    for (const auto& lot : account.Data->GetShopLots()) {
        // Written straight into the player, so that no lot is held back by the level it asks for.
        account.Player().GangLevel = 200;
        // Asked before the purchase, so a refusal stops the test with its reason and names the
        // cause instead of failing inside Run.
        ASSERT_EQ(account.Refusal(PurchaseItemCommand(lot.Id, 1)), "");
        account.Run(PurchaseItemCommand(lot.Id, 1));
    }
    for (const auto& product : account.Data->GetInAppPurchases()) account.Run(CompleteInAppPurchaseCommand(product.Id));
    // Each product has to be counted once. The signed size matches the type of the counter.
    EXPECT_EQ(account.Counter("InAppPurchases"), std::ssize(account.Data->GetInAppPurchases()));
    for (const auto& bet : account.Data->CasinoSettings().Bets) {
        // The outcome of a spin is random, so each bet is played many times to reach more of its
        // prizes. The clock moves on between spins, so no two happen at the same moment.
        for (int spin = 0; spin < 50; ++spin) {
            account.Advance(TimeSpan::FromSeconds(1));
            account.Run(PlayRouletteCommand(bet.Id, RouletteRollType::Payed));
        }
    }
    EXPECT_THAT(account.Log.Messages(LogSeverity::Error), IsEmpty());
}

// An offer that a run of battles brings is not offered again the moment it is bought, while that run goes on.
TEST(ShippedEconomy, AnOfferBoughtForARunOfBattlesDoesNotComeStraightBack) {
    // An offer, the level it is looked for at, and the run of equal battles that should bring it:
    // three defeats for one, five victories for the other.
    struct Case {
        std::string Offer;
        std::int32_t GangLevel;
        MissionCompletionStatus Battles;
        int Count;
    };
    for (const auto& [offer, gangLevel, battles, count] :
         {Case{"ComebackOffer", 8, MissionCompletionStatus::Defeat, 3},
          Case{"HotStreakOffer", 14, MissionCompletionStatus::Victory, 5}}) {
        ShippedAccount account;
        account.FinishTutorialMissions();
        for (int battle = 0; battle < count; ++battle) account.PlayMatch(battles);
        // Set after the battles, so it overrides whatever level they led to.
        account.Player().GangLevel = gangLevel;
        account.Run(RefreshSpecialOfferCommand());
        // Has to hold before the purchase; otherwise the check at the end would pass for an offer
        // that never came.
        ASSERT_TRUE(account.Helpers().Shop.GetShop().ActiveSpecialOffers.Contains(offer)) << offer;
        account.Give({{"RealMoney", 500}});
        account.Run(AcceptSpecialOfferCommand(offer));
        // The pending offers are pointers into the game data, so the offer is recognised by its
        // address and not by its id.
        EXPECT_THAT(account.Helpers().Shop.GetPendingSpecialOffers(),
                    testing::Not(testing::Contains(&account.Data->GetSpecialOffer(offer))))
            << offer;
    }
}

// The picture of an offer, which its window shows before the purchase, names in each language what it holds.
TEST(ShippedEconomy, EachOffersPictureNamesWhatItHoldsInEachLanguage) {
    const GameData& data = test::ShippedGameData();
    for (const SpecialOffer& offer : data.GetSpecialOffers()) {
        // A missing file raises no error here. It reads as an empty text, and the search for the
        // language group below then fails.
        std::ifstream file(test::SourcePath("content/assets/_Promo/" + offer.Id + ".svg"));
        const std::string drawing{std::istreambuf_iterator<char>(file), {}};
        // An offer is sold either for real payment or for the game's currency, and the goods come
        // from whichever purchase it has. One without either would break this line.
        const auto& goods = offer.InAppPurchase ? offer.InAppPurchase->Items : offer.SpecialOfferPurchase->Items;
        ASSERT_FALSE(goods.empty()) << offer.Id;
        for (const std::string language : {"en", "ru"}) {
            const auto start = drawing.find(fmt::format(R"(<g data-language="{}">)", language));
            ASSERT_NE(start, std::string::npos) << offer.Id << " " << language;
            // Cuts out the text from the opening tag to the first closing one, so a language group
            // must not hold another group inside it.
            const std::string words = drawing.substr(start, drawing.find("</g>", start) - start);
            for (const ItemWithQuantity& good : goods) {
                // The drawings mark a language by its short code, while names in the data are kept
                // under the full one.
                const auto& name = good.Item->DisplayName[language == "en" ? "en-US" : "ru-RU"];
                ASSERT_TRUE(name) << good.Item->Id;
                EXPECT_THAT(words, testing::HasSubstr(*name)) << offer.Id << " " << language;
                if (good.Quantity > 1) {
                    // A single piece needs no number. For five the text looked for is ×5<, and the
                    // bracket of the tag that follows keeps ×50 from passing as ×5.
                    EXPECT_THAT(words, testing::HasSubstr(fmt::format("×{}<", good.Quantity)))
                        << offer.Id << " " << good.Item->Id;
                }
            }
        }
    }
}

// The information screen of a lot that is not a case takes its title from the lot: each lot that the bank or the
// tournament's shop opens there has one in each language.
TEST(ShippedEconomy, EveryLotThatItsInformationScreenShowsHasATitle) {
    for (const ShopLot& lot : test::ShippedGameData().GetShopLots()) {
        if (lot.Shop == ShopType::Exchange || lot.Item->Type == ItemType::Case) continue;
        const bool bank =
            std::set<std::string>{"Money", "WeaponParts", "DroneCharge", "Premium1Day"}.contains(lot.Item->Id);
        // What remains to be checked are the four bank goods named above and everything that the
        // event shop sells.
        if (!bank && lot.Shop != ShopType::Event) continue;
        for (const auto* language : {"en-US", "ru-RU"}) {
            EXPECT_FALSE(IsNullOrEmpty(lot.NameOverride[language])) << lot.Id << " " << language;
        }
    }
}

TEST(ShippedEconomy, EveryBotSetUpMakesAnAccount) {
    for (const auto& setup : test::ShippedGameData().GetBotSetupTemplates()) {
        // A new account for each set-up, so that the score found is the one which that set-up
        // gave.
        ShippedAccount account;
        EXPECT_NO_THROW(account.Run(InitializeBotCommand(setup.Id))) << setup.Id;
        EXPECT_EQ(account.Quantity("Score"), setup.InitialRating) << setup.Id;
    }
}

TEST(ShippedEconomy, EachLeagueIsEnteredAtItsScoreAndPaysAtTheSeasonsEnd) {
    for (const auto& league : test::ShippedGameData().GetLeagues()) {
        ShippedAccount account;
        account.Player().GangLevel = 6;
        // One point above the lowest score of the league, so the account belongs to it by the
        // narrowest margin. With no gap between leagues, a wrong bound shows up as the neighbour's
        // id.
        account.Give({{"Score", league.MinScore + 1}});
        account.Run(ChangeSeasonAndLeagueCommand("Winter2026"));
        EXPECT_EQ(account.Player().League, league.Id);

        // Taken after the season was entered, so a rise can only come from what follows: the end
        // of the season.
        const auto money = account.Quantity("Money");
        account.Advance(TimeSpan::FromDays(80));
        account.Run(FinishSeasonCommand("Winter2026", league.Id, 1));
        EXPECT_GT(account.Quantity("Money"), money) << league.Id;
    }
}

TEST(ShippedEconomy, ASeasonAndATournamentShopCoverEveryDayOfTwelveYears) {
    const auto& data = test::ShippedGameData();
    // Days are sampled at noon, half a day away from the start of the season, so the test does not
    // depend on which side a boundary belongs to.
    const auto first = data.GetSeason("Winter2026").Start() + TimeSpan::FromHours(12);
    // Twelve times 365 days, which makes 4380 samples; leap days are not added.
    for (auto noon = first; noon < first + TimeSpan::FromDays(12 * 365); noon = noon + TimeSpan::FromDays(1)) {
        const auto isOn = [&](const Season& season) { return season.InTimeRange(noon); };
        const auto isOpen = [&](const Tournament& tournament) { return tournament.IsShopInTimeRange(noon); };
        // Exactly one rules out both a gap and an overlap. The test stops at the first bad day,
        // since a gap would otherwise be reported for each day it lasts.
        ASSERT_EQ(std::ranges::count_if(data.GetSeasons(), isOn), 1) << noon.ToString();
        ASSERT_EQ(std::ranges::count_if(data.GetTournaments(), isOpen), 1) << noon.ToString();
    }
}

TEST(ShippedContent, EverySchemaHasARecord) {
    // Goes by the schemas and not by the records, so a schema added without any data fails here.
    for (const auto& schema : SchemaSet::All().Schemas()) {
        EXPECT_FALSE(test::ShippedGameData().GetDocuments(schema->Index(), false).empty()) << schema->Name();
    }
}

/// The ids that an accessor names, and those of the shipped records that it stands for.
struct AccessorMembers {
    std::string_view Schema;
    Names Named;
    Names Shipped;
};

template <class Record>
Names ShippedIds() {
    Names ids;
    for (const auto& record : test::ShippedGameData().GetDocuments<Record>()) ids.push_back(record.Id);
    return ids;
}

// The ability accessor names the abilities that the rules and the bots know, which the shipped data need not all have.
TEST(ShippedContent, TheItemStuffAndTrackerAccessorsNameExactlyTheRecordsOfTheirSchemas) {
// Turns each entry of an included list into a quoted name with a comma: SCORVEX_ID(Money) becomes
// "Money", and so on. The lists can then be included right inside the braces of an initialiser.
#define SCORVEX_ID(id) #id,
    const AccessorMembers accessors[] = {
        {"ItemTemplate",
         {
#include "shared/data/accessors/item_ids.def"
         },
         ShippedIds<ItemTemplate>()},
        {"StuffTemplate",
         {
#include "shared/data/accessors/stuff_ids.def"
         },
         ShippedIds<StuffTemplate>()},
        {"Tracker",
         {
#include "shared/data/accessors/tracker_ids.def"
         },
         ShippedIds<Tracker>()},
    };
#undef SCORVEX_ID
    for (const auto& [schema, named, shipped] : accessors) {
        // Starts with all the shipped ids and loses each one that the accessor names; what is left
        // has been shipped but not named.
        std::set<std::string> unnamed(shipped.begin(), shipped.end());
        // The erase returns 0 for an id that was not shipped and also for one named twice, since
        // the first mention has already removed it.
        for (const auto& id : named) EXPECT_EQ(unnamed.erase(id), 1u) << schema << " " << id;
        EXPECT_THAT(unnamed, IsEmpty()) << schema;
    }
}

}  // namespace
}  // namespace scorvex
