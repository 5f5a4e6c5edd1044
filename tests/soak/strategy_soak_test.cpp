/*
 * Plays long random lives of a player's world and checks it as it goes. Each life has one seeded
 * random source: it draws a command by weight, fills in its arguments mostly from what the account
 * holds at that moment, and runs it. A refused command must leave the world unchanged, and one
 * that ran must leave the invariants intact. The ones that ran are kept as bytes with their clock
 * readings, and at the end of the life a second account takes them again and must arrive at the
 * same world. A failure ends only its own life and is reported with its seed.
 */
#include <array>
#include <functional>
#include <limits>
#include <optional>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "base/wire.h"
#include "shared/commands/strategy/bot_commands.h"
#include "shared/commands/strategy/campaign_commands.h"
#include "shared/commands/strategy/case_commands.h"
#include "shared/commands/strategy/casino_commands.h"
#include "shared/commands/strategy/cheat_commands.h"
#include "shared/commands/strategy/daily_quest_commands.h"
#include "shared/commands/strategy/initialize_command.h"
#include "shared/commands/strategy/item_commands.h"
#include "shared/commands/strategy/migration_commands.h"
#include "shared/commands/strategy/multiplayer_commands.h"
#include "shared/commands/strategy/player_commands.h"
#include "shared/commands/strategy/raid_commands.h"
#include "shared/commands/strategy/rules/playcards.h"
#include "shared/commands/strategy/season_commands.h"
#include "shared/commands/strategy/shop_commands.h"
#include "shared/commands/strategy/split_test_commands.h"
#include "shared/commands/strategy/squad_commands.h"
#include "shared/commands/strategy/strategy_commands.h"
#include "shared/commands/strategy/tournament_commands.h"
#include "shared/commands/strategy/training_commands.h"
#include "shared/data/battle/battle_records.h"
#include "shared/data/strategy/strategy_records.h"
#include "shared/world/snapshot.h"
#include "tests/soak/soak.h"
#include "tests/soak/strategy_invariants.h"
#include "tests/support/world/hosted_world.h"
#include "tests/support/world/shipped_content.h"
#include "tests/support/world/strategy_fixture.h"

namespace scorvex::soak {
namespace {

using test::Account;
namespace Playcards = strategy::Playcards;

// Only the number handed to Size, whose answer decides how many lives are played.
constexpr int UsualLives = 3;
// Also the bound of the draw that decides on a reload, so a life sees one reload on average
// however long it is made.
constexpr int CommandsPerLife = 320;

// The table that lets a command be read back from its bytes as the right derived type. It is built
// on the first call and shared by all later ones.
const WireTypes& KnownTypes() {
    static const auto known = [] {
        WireTypes types;
        RegisterWorldRecords(types);
        RegisterStrategyCommands(types);
        return types;
    }();
    return known;
}

// Wraps the shared game data without copying it. The deleter does nothing because the pointer does
// not own the data, which therefore has to outlive every account made from it.
std::shared_ptr<const GameData> ShippedData() {
    return {&test::ShippedGameData(), [](const GameData*) {}};
}

/// What the played world did, in the order the replaying one must do it.
struct Step {
    std::string Bytes;  ///< Of the command; none when the world was stored and loaded again.
    // For a command this is read before it runs, so that the replay can set the same time and then
    // run it. For a reload it is read afterwards.
    TimeSpan GameTime;
    DateTime UtcNow;
    // Set only for a reload. The replay tells the two sorts of step apart by this field, not by
    // Bytes being empty.
    std::optional<Version> ReloadedAs;
};

/// Draws the commands of one life: mostly ones that may run in the world as it stands, some that make no sense.
class Chooser {
public:
    Chooser(int seed, Account& account) : random(seed), account_(account) {}

    // True five times in six. Each call uses up a draw, and calls add up: an argument built from
    // several picks has several chances to go wrong.
    bool Sensible() { return random.Next(6) != 0; }
    bool Coin() { return random.Next(2) == 0; }

    // Odd ids to try in place of real ones. Nothing here checks that they are unused, so a small
    // one such as 7 may happen to name something.
    std::int32_t Nonsense() {
        constexpr std::array<std::int32_t, 5> ids{0, -1, 7, 999'999, std::numeric_limits<std::int32_t>::max()};
        return random.Choose(ids);
    }
    // Covers three different cases that a command has to tell apart: no text at all, an empty one,
    // and a name that is not in the data.
    Text NonsenseText() {
        switch (random.Next(3)) {
            case 0: return std::nullopt;
            case 1: return "";
            default: return "NoSuchThing";
        }
    }
    // Usually a small amount that a player might really ask for. The others try zero, a negative
    // number and amounts large enough to strain a multiplication by a price.
    std::int32_t Count() {
        if (Sensible()) return random.Next(1, 4);
        constexpr std::array<std::int32_t, 5> counts{0, -1, 1'000, 42'949'673, 1'000'000'000};
        return random.Choose(counts);
    }

    /// A record's id, or now and then one that names nothing.
    template <class Record>
    Text Id() {
        // With no records there is nothing to choose from, so the emptiness test comes first and
        // no draw is spent on Sensible.
        const auto& records = account_.Data->GetDocuments<Record>();
        if (records.empty() || !Sensible()) return NonsenseText();
        return random.Choose(records).Id;
    }
    /// One of the missions that the player may play next, or has completed.
    Text Mission(bool completed = false) {
        auto& campaigns = account_.Helpers().Campaigns;
        std::vector<std::string> ids;
        for (const auto* mission : completed ? campaigns.GetCompletedMissions() : campaigns.GetAvailableMissions()) {
            ids.push_back(mission->Id);
        }
        // Sorted so that the pick depends on which missions there are and not on the order in
        // which the campaign helper lists them.
        std::ranges::sort(ids);
        // When no mission fits, any mission of the data will do, so the command is still tried,
        // only with a poor chance of running.
        return ids.empty() ? Id<CampaignMission>() : Pick(ids);
    }
    /// What a player gets only from the server or by luck: gangs for raids, equipment, tournament goods, charges.
    std::vector<std::string> Rare() const {
        std::vector<std::string> ids{"TournamentPass", "TournamentPoint", "DroneCharge", "Premium1Day"};
        for (const auto& item : account_.Data->GetItemTemplates()) {
            if (item.Type == ItemType::Gang || item.Type == ItemType::PlaycardEquipment) ids.push_back(item.Id);
        }
        // The four names at the top are literals, so those that the data does not have are
        // dropped. Ids taken from the templates stay.
        std::erase_if(ids, [&](const std::string& id) { return !account_.Data->HasItemTemplate(id); });
        return ids;
    }
    /// A daily quest that the player has been given.
    Text Quest() {
        std::vector<std::string> ids;
        for (const Entity* quest :
             account_.World().World.GroupManager.GetEntities(EntityWorldUtils::Groups::DAILY_QUEST)) {
            ids.push_back(quest->RequireComponent<DailyQuestComponent>().Id);
        }
        // A player without quests still gets an attempt, with a quest from the data that was not
        // given to them.
        return ids.empty() ? Id<DailyQuest>() : Pick(ids);
    }
    /// One of the offers that run for the player.
    Text Offer() {
        std::vector<std::string> ids;
        // Only the keys matter here; the expiry is not looked at.
        for (const auto& [id, expiry] : account_.Helpers().Shop.GetShop().ActiveSpecialOffers) ids.push_back(id);
        return ids.empty() ? Id<SpecialOffer>() : Pick(ids);
    }
    // The record type is written with its namespace because inside this class the plain name means
    // this method. The same goes for League below.
    Text Season() { return Sensible() ? account_.Player().Season : Id<scorvex::Season>(); }
    Text League() { return Sensible() ? account_.Player().League : Id<scorvex::League>(); }

    // An empty list leads to nonsense instead of a draw from nothing, so callers may pass whatever
    // they found without checking it first.
    Text Pick(const std::vector<std::string>& ids) {
        if (ids.empty() || !Sensible()) return NonsenseText();
        return random.Choose(ids);
    }
    std::int32_t Pick(const std::vector<std::int32_t>& ids) {
        if (ids.empty() || !Sensible()) return Nonsense();
        return random.Choose(ids);
    }

    // Collects the ids of the items that the predicate accepts. It sees both the entity and its
    // template, so a caller can select by the state of the item or by its kind.
    std::vector<std::int32_t> Items(const std::function<bool(const Entity&, const ItemTemplate&)>& wanted) const {
        auto& items = account_.Helpers().Items;
        std::vector<std::int32_t> ids;
        for (Entity& entity : items.List()) {
            const auto& item = items.GetItem(entity);
            if (wanted(entity, account_.Data->GetItemTemplate(item.TemplateId))) ids.push_back(item.Id);
        }
        return ids;
    }
    std::vector<std::int32_t> ItemsOf(ItemType type) const {
        return Items([type](const Entity&, const ItemTemplate& item) { return item.Type == type; });
    }
    std::int32_t ItemOf(ItemType type) { return Pick(ItemsOf(type)); }
    std::int32_t AnyItem() {
        return Pick(Items([](const Entity&, const ItemTemplate&) { return true; }));
    }
    std::int32_t Playcard() { return ItemOf(ItemType::Playcard); }
    // Takes the processes of the type whether or not their time is up, so a command that finishes
    // one is also tried too early.
    std::int32_t Process(ProcessType type) {
        auto& processes = account_.Helpers().Processes;
        std::vector<std::int32_t> ids;
        for (Entity& entity : processes.List(type)) ids.push_back(processes.GetProcess(entity).Id);
        return Pick(ids);
    }
    // The ids of the squad's playcards by their place in it. Sorting pairs of place and id does
    // this: playcard 30 at place 1 and playcard 17 at place 2 give 30, 17.
    std::vector<std::int32_t> Squad() const {
        auto& items = account_.Helpers().Items;
        std::vector<std::pair<std::int32_t, std::int32_t>> places;
        for (Entity& entity : items.ListPlaycards(PlaycardsFilter::IsInSquad)) {
            const auto& playcard = items.GetPlaycard(entity);
            places.emplace_back(playcard.SquadOrdinalNumber, playcard.Id);
        }
        std::ranges::sort(places);
        std::vector<std::int32_t> ids;
        for (const auto& place : places) ids.push_back(place.second);
        return ids;
    }
    // Prefers the car that is in the squad. When the draw in the loop fails, or no car is in the
    // squad, a second draw decides between a car of any sort and a nonsense id.
    std::int32_t SquadCar() {
        auto& items = account_.Helpers().Items;
        for (Entity& entity : items.ListCars()) {
            if (items.GetCar(entity).IsInSquad && Sensible()) return items.GetCar(entity).Id;
        }
        return Sensible() ? ItemOf(ItemType::Car) : Nonsense();
    }
    SharedList<std::int32_t> Team() {
        // The bad teams are a missing list and a pair of playcards drawn independently, which may
        // be the same one twice and need not be in the squad.
        if (!Sensible()) return Coin() ? nullptr : SharedList<std::int32_t>(std::vector{Playcard(), Playcard()});
        return SharedList<std::int32_t>(Squad());
    }

    /// An outcome of the battle that the player has started, made up as a server would report it.
    Shared<BattleResult> Result() {
        const auto* battle = account_.World().World.TagManager.GetEntity(EntityWorldUtils::Tags::BATTLE);
        // Without a battle, half of the results are missing altogether. The other half are filled
        // in all the same, so that completing a battle that was never started is tried too.
        if (!battle && Coin()) return nullptr;
        auto& items = account_.Helpers().Items;
        BattleResult result;
        // The map normally matches the running battle. One time in six, and whenever there is no
        // battle, it is missing, empty or unknown.
        result.MapId = battle && Sensible() ? Text(battle->RequireComponent<BattleComponent>().MapId) : NonsenseText();
        result.Round = random.Next(1, 6);
        result.Turn = random.Next(1, 40);
        result.ScoreChange = random.Next(-40, 41);
        // Casts 0, 1 or 2 straight to the enum, here and on the next line. A value added to either
        // enum is not drawn until its bound is raised.
        result.CompletionStatus = static_cast<MissionCompletionStatus>(random.Next(3));
        result.VictoryType = static_cast<MissionVictoryType>(random.Next(3));
        // Uses the playcards that the battle was started with, because the squad may have changed
        // since. The squad only stands in when there is no battle.
        const auto playcards = battle ? battle->RequireComponent<BattleComponent>().PlaycardItemIds : Squad();
        // Raised before each use and never reset between playcards, so the first victim is 1001
        // and no two kills in one result share a victim.
        std::int32_t victim = 1000;
        for (const auto id : playcards) {
            const auto* entity = items.Find(id);
            // An id from the battle may no longer name anything, or may name something that is not
            // a playcard. It is left out, since the lines below need the playcard's component.
            if (!entity || !entity->HasComponent<strategy::PlaycardComponent>()) continue;
            auto& playcard = items.GetPlaycard(*entity);
            // Turns a worn item's id into its template's id. A slot whose id finds no item yields
            // no text.
            const auto templateOf = [&](std::int32_t itemId) -> Text {
                const auto* worn = items.Find(itemId);
                return worn ? Text(items.GetItem(*worn).TemplateId) : std::nullopt;
            };
            PlaycardResult done{.ItemId = id,
                                .TemplateId = playcard.TemplateId,
                                .RangedWeaponTemplateId = templateOf(playcard.RangeWeaponItemId),
                                .MeleeWeaponTemplateId = templateOf(playcard.MeleeWeaponItemId),
                                .UtilityItemTemplateId = templateOf(playcard.UtilityItemId)};
            for (auto kills = random.Next(3); kills > 0; --kills) {
                // The victim's template comes from Id and may thus be one that does not exist,
                // while the killer is always the playcard at hand.
                done.Kills.Add(PlaycardKillResult{.VictimId = ++victim,
                                                  .VictimTemplateId = Id<PlaycardTemplate>(),
                                                  .VictimTeamId = TeamId::Team2,
                                                  .VictimIsPlaycard = true,
                                                  .KillerId = id,
                                                  .KillerTeamId = TeamId::Team1,
                                                  .KillWeaponTemplateId = done.RangedWeaponTemplateId});
            }
            done.Attacks = random.Next(6);
            done.Steps = random.Next(20);
            done.IsDead = random.Next(4) == 0;
            // Only a playcard that carries a utility item can have used it, and the count on the
            // next line follows the flag: 1 when used, otherwise 0.
            done.UtilityItemIsUsed = playcard.UtilityItemId != 0 && Coin();
            done.UtilityItemUseCount = done.UtilityItemIsUsed ? 1 : 0;
            result.Playcards.Add(std::move(done));
        }
        return result;
    }

    // For the makers in Kinds, which need to look things up in the account before they can build
    // their command.
    Account& Owner() const { return account_; }

    // The single source of chance for a life; Live and the makers draw from it as well. One draw
    // more or less anywhere changes everything that the seed yields afterwards.
    GameRandom random;

private:
    Account& account_;
};

using Maker = std::function<Shared<Command>(Chooser&)>;

// Name is the key under which a run is tallied and later looked up. Weight is a share of the sum
// of all weights, not a percentage.
struct Kind {
    std::string Name;
    int Weight;
    Maker Make;
};

// Turns a maker that returns a concrete command into one that returns a shared base. The name is
// read from a default-made command, so every command listed needs a default constructor.
template <class TCommand>
Kind Of(int weight, std::function<TCommand(Chooser&)> make) {
    return {TCommand().ShortName(), weight,
            [make = std::move(make)](Chooser& c) -> Shared<Command> { return std::make_shared<TCommand>(make(c)); }};
}

// For commands without arguments. The chooser is ignored, so making one spends no draws.
template <class TCommand>
Kind Plain(int weight) {
    return Of<TCommand>(weight, [](Chooser&) { return TCommand(); });
}

ItemSlot AnySlot(Chooser& c) { return c.random.Choose(Playcards::AllSlots); }

/// Every command that a player's world knows, with how often a life tries it.
std::vector<Kind> Kinds(const GameData& data) {
    using Type = ItemType;
    // True for items that fit some slot. The makers copy this lambda, but it holds the data by
    // reference, as some makers do themselves, so the data must outlive the returned list.
    const auto wearable = [&data](const Entity&, const ItemTemplate& item) {
        return Playcards::SlotFor(item, data) != ItemSlot::None;
    };
    // The order matters as much as the weights: Live walks the list from the top, so inserting,
    // moving or reweighting an entry changes which commands a given seed plays.
    return {
        Of<ActivatePremiumCommand>(2, [](Chooser& c) { return ActivatePremiumCommand(c.Count()); }),
        Of<CompleteAchievementCommand>(6, [](Chooser& c) { return CompleteAchievementCommand(c.Id<Achievement>()); }),
        Plain<LevelUpCommand>(6),
        Plain<UnlockTrainingSlotCommand>(2),
        Of<AddToSquadCommand>(8,
                              [](Chooser& c) {
                                  return AddToSquadCommand(c.Playcard(),
                                                           c.Sensible() ? c.random.Next(1, 5) : c.Nonsense());
                              }),
        Of<SwapSquadNumbersCommand>(3, [](Chooser& c) { return SwapSquadNumbersCommand(c.Playcard(), c.Playcard()); }),
        Of<EquipItemCommand>(8,
                             [&data, wearable](Chooser& c) {
                                 const auto item = c.Pick(c.Items(wearable));
                                 auto slot = AnySlot(c);
                                 auto& items = c.Owner().Helpers().Items;
                                 // The slot starts out random and is replaced by the fitting one
                                 // only if the item exists and the draw is sensible. Otherwise the
                                 // random slot stays, which lets items be tried in the wrong
                                 // place.
                                 if (const auto* entity = items.Find(item); entity && c.Sensible()) {
                                     const auto& itemTemplate = data.GetItemTemplate(items.GetItem(*entity).TemplateId);
                                     slot = Playcards::SlotFor(itemTemplate, data);
                                 }
                                 return EquipItemCommand(item, slot, c.Playcard());
                             }),
        Of<UnequipItemCommand>(4, [](Chooser& c) { return UnequipItemCommand(AnySlot(c), c.Playcard()); }),
        Of<UpgradePlaycardCommand>(6, [](Chooser& c) { return UpgradePlaycardCommand(c.Playcard(), c.Coin()); }),
        Of<SetCarToSquadCommand>(3, [](Chooser& c) { return SetCarToSquadCommand(c.ItemOf(Type::Car)); }),
        Of<StartTrainingCommand>(6, [](Chooser& c) { return StartTrainingCommand(c.Playcard(), c.Coin()); }),
        Of<CompleteTrainingCommand>(
            6, [](Chooser& c) { return CompleteTrainingCommand(c.Process(ProcessType::PlaycardTraining)); }),
        Of<StartTalentTrainingCommand>(
            5, [](Chooser& c) { return StartTalentTrainingCommand(c.Playcard(), c.ItemOf(Type::Talent)); }),
        Of<FinishTalentTrainingCommand>(
            5, [](Chooser& c) { return FinishTalentTrainingCommand(c.Process(ProcessType::TalentTraining)); }),
        Of<ForgetTalentCommand>(
            3,
            [](Chooser& c) {
                // Drawn once and then reused, because the talent must be looked up on the very
                // playcard that the command names.
                const auto playcard = c.Playcard();
                auto* entity = c.Owner().Helpers().Items.Find(playcard);
                std::vector<std::string> talents;
                // The drawn id may be nonsense and name nothing, or name an item of another kind,
                // so both are ruled out before the playcard is read.
                if (entity && entity->HasComponent<strategy::PlaycardComponent>()) {
                    talents = c.Owner().Helpers().Items.GetPlaycard(*entity).TalentTemplateIds.ToVector();
                }
                return ForgetTalentCommand(playcard, talents.empty() ? c.Id<TalentTemplate>() : c.Pick(talents));
            }),
        Of<StartPlaycardEquippingCommand>(5,
                                          [](Chooser& c) {
                                              return StartPlaycardEquippingCommand(
                                                  c.Playcard(), c.ItemOf(Type::PlaycardEquipment), c.Coin());
                                          }),
        Of<FinishPlaycardEquippingCommand>(
            5, [](Chooser& c) { return FinishPlaycardEquippingCommand(c.Process(ProcessType::PlaycardEquipping)); }),
        Of<BoostProcessCommand>(5,
                                [](Chooser& c) {
                                    constexpr std::array types{ProcessType::CaseOpen, ProcessType::TalentTraining,
                                                               ProcessType::PlaycardTraining,
                                                               ProcessType::PlaycardEquipping, ProcessType::Raid};
                                    // The type is drawn before the process, so a type with few
                                    // processes comes up as often as one with many. If none of
                                    // that type is running, the id is nonsense.
                                    return BoostProcessCommand(c.Process(c.random.Choose(types)), !c.Sensible());
                                }),
        Of<InstallWeaponModificationCommand>(5,
                                             [](Chooser& c) {
                                                 return InstallWeaponModificationCommand(
                                                     c.ItemOf(Type::Weapon), c.ItemOf(Type::WeaponModification));
                                             }),
        Of<RemoveWeaponModificationCommand>(
            3,
            [](Chooser& c) {
                // As with talents, the weapon is drawn once so that the modification comes from
                // the same weapon that the command names.
                const auto weapon = c.ItemOf(Type::Weapon);
                auto* entity = c.Owner().Helpers().Items.Find(weapon);
                std::vector<std::string> installed;
                if (entity && entity->HasComponent<strategy::WeaponComponent>()) {
                    installed = c.Owner().Helpers().Items.GetWeapon(*entity).WeaponModificationTemplateIds.ToVector();
                }
                return RemoveWeaponModificationCommand(
                    weapon, installed.empty() ? c.Id<WeaponModificationTemplate>() : c.Pick(installed), c.Coin());
            }),
        Of<ScrapWeaponModificationCommand>(
            3,
            [](Chooser& c) { return ScrapWeaponModificationCommand(c.ItemOf(Type::WeaponModification), c.Count()); }),
        Of<TransmuteTalentsCommand>(3,
                                    [](Chooser& c) {
                                        // One to four draws go into a set, so a talent drawn twice
                                        // counts once and the command may get fewer than were
                                        // drawn.
                                        OrderedSet<std::int32_t> talents;
                                        for (auto n = c.random.Next(1, 5); n > 0; --n)
                                            talents.Add(c.ItemOf(Type::Talent));
                                        return TransmuteTalentsCommand(std::move(talents));
                                    }),
        Of<TrashItemCommand>(3, [](Chooser& c) { return TrashItemCommand(c.AnyItem()); }),
        Of<ItemTransactionCommand>(8,
                                   [](Chooser& c) {
                                       ItemsWithQuantity changes;
                                       constexpr std::array<const char*, 5> currencies{
                                           "Money", "RealMoney", "WeaponParts", "Experience", "Star"};
                                       // Five times in six the account gains, and by larger
                                       // amounts than it loses in the sixth case. On balance it
                                       // grows richer, so that purchases and upgrades can be paid
                                       // for.
                                       changes[c.random.Choose(currencies)] =
                                           c.Sensible() ? c.random.Next(100, 5'000) : -c.random.Next(1, 500);
                                       // Now and then something of any kind, or of one that only a grant brings, for
                                       // the account to use.
                                       if (c.random.Next(3) == 0) {
                                           const auto wanted = c.Coin() ? c.Pick(c.Rare()) : c.Id<ItemTemplate>();
                                           // A missing name becomes Money, which overwrites the
                                           // amount above if Money was drawn there too. An empty
                                           // or unknown name is kept as it is and goes into the
                                           // command.
                                           changes[wanted.value_or("Money")] = c.Coin() ? 1 : c.Count();
                                       }
                                       return ItemTransactionCommand(std::move(changes),
                                                                     static_cast<ItemOrigin>(c.random.Next(5)));
                                   }),
        Of<PurchaseItemCommand>(14, [](Chooser& c) { return PurchaseItemCommand(c.Id<ShopLot>(), c.Count()); }),
        Of<AcceptSpecialOfferCommand>(3, [](Chooser& c) { return AcceptSpecialOfferCommand(c.Offer()); }),
        Plain<RefreshSpecialOfferCommand>(3),
        Of<CompleteInAppPurchaseCommand>(
            2, [](Chooser& c) { return CompleteInAppPurchaseCommand(c.Id<InAppPurchase>()); }),
        Of<ActivatePromoCodeCommand>(2,
                                     [](Chooser& c) {
                                         // With only eight codes, the same one is likely to come
                                         // up again within a life, so a code that was already used
                                         // is tried as well.
                                         const auto code = fmt::format("CODE{}", c.random.Next(8));
                                         Shared<ItemsWithQuantity> reward;
                                         if (c.Sensible()) reward = ItemsWithQuantity{{"Money", c.random.Next(1, 300)}};
                                         return ActivatePromoCodeCommand(c.Sensible() ? Text(code) : c.NonsenseText(),
                                                                         reward);
                                     }),
        Of<JoinToTestCommand>(2,
                              [&data](Chooser& c) {
                                  const auto test = c.Id<SplitTest>();
                                  Text group = c.NonsenseText();
                                  // The test's id may be missing or unknown, so it is checked
                                  // before the lookup and the lookup before its groups. If any
                                  // part fails, the nonsense group drawn above remains.
                                  if (const auto* found = test ? data.FindSplitTest(*test) : nullptr;
                                      found && !found->Groups.empty() && c.Sensible()) {
                                      group = c.random.Choose(found->Groups).Id;
                                  }
                                  return JoinToTestCommand(test, group);
                              }),
        Of<LeaveTestCommand>(1, [](Chooser& c) { return LeaveTestCommand(c.Id<SplitTest>()); }),
        Of<SetCurrentTournamentCommand>(2, [](Chooser& c) { return SetCurrentTournamentCommand(c.Id<Tournament>()); }),
        Plain<ActivateTournamentPassCommand>(2),
        Plain<GetTournamentCaseCommand>(2),
        Of<StartCaseOpenCommand>(6, [](Chooser& c) { return StartCaseOpenCommand(c.ItemOf(Type::Case)); }),
        Of<FinishCaseOpenCommand>(6,
                                  [](Chooser& c) { return FinishCaseOpenCommand(c.Process(ProcessType::CaseOpen)); }),
        Of<OpenCaseCommand>(4, [](Chooser& c) { return OpenCaseCommand(c.ItemOf(Type::Case)); }),
        Plain<GetStarCaseCommand>(3),
        Of<PlayRouletteCommand>(5,
                                [](Chooser& c) {
                                    return PlayRouletteCommand(c.Id<RouletteBet>(),
                                                               static_cast<RouletteRollType>(c.random.Next(3)));
                                }),
        Plain<RefreshDailyQuestsCommand>(4),
        Of<CompleteDailyQuestsCommand>(4, [](Chooser& c) { return CompleteDailyQuestsCommand(c.Quest()); }),
        Of<StartMultiplayerMatchCommand>(10,
                                         [](Chooser& c) {
                                             return StartMultiplayerMatchCommand(
                                                 c.Id<MultiplayerMap>(), c.Sensible() ? Text("room") : c.NonsenseText(),
                                                 c.Team(), c.SquadCar());
                                         }),
        Of<CompleteMultiplayerMatchCommand>(10, [](Chooser& c) { return CompleteMultiplayerMatchCommand(c.Result()); }),
        Plain<CancelBattleCommand>(2),
        Plain<ReceiveMultiplayerBonusRewardCommand>(3),
        Of<StartCampaignMissionCommand>(8,
                                        [](Chooser& c) {
                                            return StartCampaignMissionCommand(
                                                c.Mission(), c.Sensible() ? Text("room") : c.NonsenseText(), c.Team(),
                                                c.SquadCar());
                                        }),
        Of<CompleteCampaignMissionCommand>(8, [](Chooser& c) { return CompleteCampaignMissionCommand(c.Result()); }),
        Of<CompleteTutorialMissionCommand>(
            2, [](Chooser& c) { return CompleteTutorialMissionCommand(c.Mission(), c.Team(), c.SquadCar()); }),
        Of<GetCampaignMissionRewardCommand>(
            3, [](Chooser& c) { return GetCampaignMissionRewardCommand(c.Mission(true)); }),
        Of<StartRaidCommand>(4, [](Chooser& c) { return StartRaidCommand(c.Id<LocationMap>()); }),
        Of<CompleteRaidCommand>(4, [](Chooser& c) { return CompleteRaidCommand(c.Process(ProcessType::Raid)); }),
        Of<CancelSeasonCommand>(1, [](Chooser& c) { return CancelSeasonCommand(c.Season()); }),
        Of<ChangeSeasonAndLeagueCommand>(2, [](Chooser& c) { return ChangeSeasonAndLeagueCommand(c.Id<Season>()); }),
        Of<FinishSeasonCommand>(2,
                                [](Chooser& c) {
                                    return FinishSeasonCommand(c.Season(), c.League(),
                                                               c.Sensible() ? c.random.Next(1, 200) : 0);
                                }),
        Plain<MigrateToNewVersionCommand>(1),
        Of<AddItemCheatCommand>(1, [](Chooser& c) { return AddItemCheatCommand(c.Id<ItemTemplate>(), c.Count()); }),
        Of<AddItemsCheatCommand>(1,
                                 [](Chooser& c) {
                                     Shared<ItemsWithQuantity> items;
                                     if (c.Sensible())
                                         items = ItemsWithQuantity{{c.Id<ItemTemplate>().value_or("Money"), c.Count()}};
                                     return AddItemsCheatCommand(items, c.random.Next(4) == 0);
                                 }),
        Of<AddTalentCheatCommand>(
            1, [](Chooser& c) { return AddTalentCheatCommand(c.Playcard(), c.ItemOf(Type::Talent)); }),
        Of<CompleteCampaignMissionCheatCommand>(
            1, [](Chooser& c) { return CompleteCampaignMissionCheatCommand(c.Id<CampaignMission>()); }),
        Of<EquipItemsCheatCommand>(1,
                                   [wearable](Chooser& c) {
                                       Dictionary<std::int32_t, std::int32_t> wear;
                                       const auto item = c.Pick(c.Items(wearable));
                                       // Half of the time the id goes in negated. Nonsense does
                                       // not hold the smallest integer, so none of its values
                                       // overflows here.
                                       wear[c.Playcard()] = c.Coin() ? item : -item;
                                       return EquipItemsCheatCommand(std::move(wear));
                                   }),
        Plain<ReturnStartBotsCommand>(1),
        Plain<SkipStartBotsCommand>(1),
        Of<UnlockCampaignMissionCommand>(
            1, [](Chooser& c) { return UnlockCampaignMissionCommand(c.Id<CampaignMission>()); }),
        Of<UnlockTrainingSlotCheatCommand>(1, [](Chooser& c) { return UnlockTrainingSlotCheatCommand(c.Coin()); }),
        Of<UpgradePlaycardCheatCommand>(
            1, [](Chooser& c) { return UpgradePlaycardCheatCommand(c.Playcard(), c.random.Next(-1, 12)); }),
        Of<UpdateLeagueCheat>(1, [](Chooser& c) { return UpdateLeagueCheat(c.Id<League>(), c.Id<Season>()); }),
        Of<InitializeBotCommand>(1, [](Chooser& c) { return InitializeBotCommand(c.Id<BotSetupTemplate>()); }),
        // It fails its commit, as it should, in a world that lacks one of the bot's playcards.
        Of<RestoreUtilityItemBotCommand>(1,
                                         [&data](Chooser& c) {
                                             std::vector<std::string> fitting;
                                             auto& items = c.Owner().Helpers().Items;
                                             for (const auto& bot : data.GetBotSetupTemplates()) {
                                                 // A bot fits when each playcard it lists is present
                                                 // in the world at least once. One that lists none
                                                 // fits as well.
                                                 if (std::ranges::all_of(bot.Enemies, [&](const auto& enemy) {
                                                         return items.ListPlaycards(enemy.Playcard->Id).Any();
                                                     })) {
                                                     fitting.push_back(bot.Id);
                                                 }
                                             }
                                             // Known bots that lack a playcard here are kept out.
                                             // Unknown, empty and missing names still get through,
                                             // the missing one as an empty text.
                                             return RestoreUtilityItemBotCommand(
                                                 fitting.empty() ? Text("NoSuchBot") : c.Pick(fitting).value_or(""));
                                         }),
    };
}

// Summed over all lives, including those that broke off. A command that ends its life is counted
// in Commands but in neither of the other two, and the first command of each account only in Ran.
struct Findings {
    Tally Ran;
    std::int64_t Commands = 0;
    std::int64_t Refused = 0;
};

/// The score never drops below 1 once it is there, whatever a match brings.
void CheckScore(const Command& command, std::int32_t before, std::int32_t after) {
    // Looks only at completed matches, and only where there was a score to protect. From 5 a heavy
    // loss may lead down to 1 but not to 0, while a score of 0 may stay at 0.
    if (dynamic_cast<const CompleteMultiplayerMatchCommand*>(&command) && before >= 1) {
        if (after < 1) Fail(fmt::format("A match took the score from {} to {}", before, after));
    }
}

/// Runs one command; answers whether it ran. A refused one must leave the world as it was.
bool Try(Account& account, const Shared<Command>& command, StrategyInvariants& invariants, std::vector<Step>& steps) {
    // Bytes and clocks are taken before the run, so that the replay starts from the command as it
    // was drawn, even if running it changes the object.
    Step step{ToMessagePack(command), account.World().Time.Span(), account.Clock.UtcNow(), std::nullopt};
    const SerializableGameWorld before(account.World());
    const auto score = account.Helpers().Items.GetQuantity(ItemIds::Score);
    try {
        account.Run(command);
    } catch (const GameWorldCorruptionException&) {
        // Handled ahead of the broader case below, so that a corrupted world is reported along
        // with its command and not taken for an ordinary refusal.
        Fail(fmt::format("{} corrupted the world: {}", command->ToString(), DescribeFailure(std::current_exception())));
    } catch (const Exception&) {
        // A refusal is normal, but it must not leave traces. Exceptions of other kinds are not
        // caught here and end the life.
        RequireSame(before, SerializableGameWorld(account.World()));
        return false;
    }
    // Refused commands are never recorded. The replay can do without them because the comparison
    // above has shown that they changed nothing.
    steps.push_back(std::move(step));
    CheckScore(*command, score, account.Helpers().Items.GetQuantity(ItemIds::Score));
    invariants.Check(*command);
    return true;
}

/// Stores the world and loads it as an older version, then lets the migration bring it up to date.
void Reload(Account& account, std::vector<Step>& steps) {
    auto older = account.Data->Version;
    // Lowers the revision of a copy by one but not below zero: 7 becomes 6, and 0 stays 0. The
    // account's own data keeps its version.
    older.Revision = std::max(0, older.Revision - 1);
    account.Reload(older);
    // Bytes stays empty, and the version is kept so that the replay can reload in the same way at
    // the same point.
    steps.push_back({{}, account.World().Time.Span(), account.Clock.UtcNow(), older});
}

/// A second account takes the same steps from their bytes. Its wall clock shows what the first one's did: the last
/// battle, achievements, the season gate and the repairs of a migration read it. The world also comes back from its
/// snapshot.
void CheckReplay(const Account& played, const std::vector<Step>& steps) {
    Account replica(ShippedData());
    for (const auto& step : steps) {
        // Both clocks are set outright before each step, so the pauses between commands need not
        // be recorded.
        replica.Clock.SetUtcNow(step.UtcNow);
        replica.World().Time.SetSpan(step.GameTime);
        if (step.ReloadedAs) {
            replica.Reload(*step.ReloadedAs);
            continue;
        }
        // Each of these steps ran the first time, so an exception here is a difference between the
        // two worlds and is not caught as a refusal.
        replica.Run(FromMessagePack<Shared<Command>>(step.Bytes, &KnownTypes()));
    }
    // The played account may have let time pass after its last recorded step, for instance before
    // commands that were refused. Without this line the worlds would differ in their time alone.
    replica.World().Time.SetSpan(played.World().Time.Span());
    const auto snapshot = ToMessagePack(SerializableGameWorld(played.World()));
    const test::HostedWorld loaded(*played.Data, snapshot);
    RequireSame(SerializableGameWorld(played.World()), SerializableGameWorld(loaded.World()));
    // A loaded world numbers the component classes as it meets them, which may reorder an entity's components once.
    const auto again = loaded.Snapshot();
    // Hence bytes are compared only from a world that has been loaded once: loading its snapshot
    // and storing it again must give the same bytes.
    SOAK_REQUIRE(test::HostedWorld(*played.Data, again).Snapshot() == again);
    RequireSame(SerializableGameWorld(played.World()), SerializableGameWorld(replica.World()));
}

// One pause in twenty lasts hours, up to 47, four last minutes, up to 179, and the rest less than
// ten minutes, possibly no time at all. Short ones keep processes running, long ones let them
// finish.
TimeSpan Pause(GameRandom& random) {
    switch (random.Next(20)) {
        case 0: return TimeSpan::FromTicks(random.Next(1, 48) * TimeSpan::TicksPerHour);
        case 1:
        case 2:
        case 3:
        case 4: return TimeSpan::FromTicks(random.Next(1, 180) * TimeSpan::TicksPerMinute);
        default: return TimeSpan::FromTicks(random.Next(0, 600) * TimeSpan::TicksPerSecond);
    }
}

void Live(int seed, const std::vector<Kind>& kinds, Findings& findings) {
    std::vector<Step> steps;
    {
        Account account(ShippedData());
        // Each account begins with it; any later one fails its commit by design, which ends the world's processor.
        findings.Ran.Add(strategy::InitializeCommand().ShortName());
        // The chooser and the invariants keep references into the account, so they are declared
        // after it and go before it.
        Chooser chooser(seed, account);
        StrategyInvariants invariants(account.Services);
        int weights = 0;
        for (const auto& kind : kinds) weights += kind.Weight;

        for (int i = 0; i < CommandsPerLife; ++i) {
            // Time passes before the command is made, so its arguments are drawn from the world in
            // which it will run.
            account.Advance(Pause(chooser.random));
            // As when the player sets the device's date forward, so that seasons end.
            if (chooser.random.Next(150) == 0) account.Clock.Advance(TimeSpan::FromDays(chooser.random.Next(30, 120)));
            if (chooser.random.Next(CommandsPerLife) == 0) Reload(account, steps);

            auto draw = chooser.random.Next(weights);
            // Walks down the list, taking off each weight until the draw falls within one. A draw
            // of 9 passes weights 2 and 6, leaving 1, which lands on the third entry. The walk
            // cannot run past the end because the draw is below the sum.
            const auto* kind = kinds.data();
            while (draw >= kind->Weight) draw -= (kind++)->Weight;
            const auto command = kind->Make(chooser);
            ++findings.Commands;
            if (Try(account, command, invariants, steps)) {
                findings.Ran.Add(kind->Name);
            } else {
                ++findings.Refused;
            }
        }
        // Reached only if every command passed its checks, so a failure during play is reported
        // without a replay.
        CheckReplay(account, steps);
    }
}

TEST(Soak, AnAccountLivesAndItsCommandsReplay) {
    const int lives = Size(UsualLives);
    const auto kinds = Kinds(test::ShippedGameData());
    Findings findings;
    // Seeds are consecutive, and a life depends on its own seed alone, so a failing one can be
    // played again without those before it.
    for (int seed = FirstSeed(); seed < FirstSeed() + lives; ++seed) {
        try {
            Live(seed, kinds, findings);
        } catch (const std::exception&) {
            // Recorded without stopping the test, so that the remaining seeds are still played.
            ADD_FAILURE() << "Seed " << seed << ": " << DescribeFailure(std::current_exception());
        }
    }
    // The first command is not among the kinds, as it cannot be drawn, yet Live tallies it, so its
    // name is added by hand.
    std::vector<std::string> names{strategy::InitializeCommand().ShortName()};
    for (const auto& kind : kinds) names.push_back(kind.Name);
    // Commands that never ran are only printed and do not fail the test. With few lives, a rarely
    // drawn one may simply not have had its chance.
    fmt::print("{} lives, {} commands, {} refused\nRan: {}\nCommands that never ran: {}\n", lives, findings.Commands,
               findings.Refused, findings.Ran.ToString(), Join(", ", findings.Ran.Missing(names)));
}

}  // namespace
}  // namespace scorvex::soak
