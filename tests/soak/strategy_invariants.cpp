/*
 * Checks a player's strategy world after each command, mostly by holding two accounts of the same
 * fact against each other: slots against worn items, occupations against processes and the battle,
 * the stored gang level against the playcards. Three things last from one call to the next: the
 * values that must not fall, and two flags that excuse a rule which a cheat or migration may
 * break. Check raises the flags before the checks run, and the check concerned lowers its flag
 * once the rule holds again. A failure is thrown on with the command's text.
 */
#include "tests/soak/strategy_invariants.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "shared/commands/strategy/cheat_commands.h"
#include "shared/commands/strategy/migration_commands.h"
#include "shared/commands/strategy/rules/playcards.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/campaign.h"
#include "shared/data/strategy/cases.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/leagues.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/training.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "tests/soak/soak.h"

namespace scorvex::soak {
namespace {

using strategy::PlaycardComponent;
using strategy::WeaponComponent;
namespace Playcards = strategy::Playcards;

/// Text for a failure that says which item or process broke the rule.
[[noreturn]] void FailAt(std::string_view what, std::int32_t id) { Fail(fmt::format("{} (id {})", what, id)); }

// Takes the condition as variable arguments, so one with commas in it still reaches the message
// whole.
#define REQUIRE_AT(id, ...) ((__VA_ARGS__) ? void() : FailAt(#__VA_ARGS__, id))

std::vector<Entity*> Group(const GameWorld& world, std::string_view group) {
    std::vector<Entity*> entities;
    for (Entity* entity : world.World.GroupManager.GetEntities(group)) entities.push_back(entity);
    return entities;
}

std::int32_t TagCount(const GameWorld& world, std::string_view tag) {
    std::int32_t count = 0;
    // The list may have empty places, hence the test for null before the tag is read.
    for (const Entity* entity : world.World.EntityManager.ActiveEntities())
        count += entity && entity->Tag() == tag ? 1 : 0;
    return count;
}

/// Leagues rank by the score they start from.
std::int32_t LeagueRank(const GameData& data, const Text& leagueId) {
    // No league, or one the data does not know, gives -1 and so ranks below a league that starts
    // at 0.
    if (!leagueId) return -1;
    const auto* league = data.FindLeague(*leagueId);
    return league ? league->MinScore : -1;
}

}  // namespace

void StrategyInvariants::Check(const Command& command) {
    // Cheats and migrations may take away what a player cannot lose otherwise, and some leave the gang level behind.
    const bool wasCheat = dynamic_cast<const strategy::CheatCommand*>(&command) != nullptr;
    const bool wasMigration = dynamic_cast<const MigrateToNewVersionCommand*>(&command) != nullptr;
    const auto* grant = dynamic_cast<const AddItemsCheatCommand*>(&command);
    // Stays raised over later commands until CheckGangLevel finds both levels equal, since nothing
    // says that the very next command will set it right.
    if (wasMigration || (grant && grant->GenerateNoEvents)) gangLevelMayLag_ = true;
    // A cheat sets the league and the season as it is told, absent ones too.
    if (wasCheat) leagueMayLackSeason_ = true;
    try {
        // Goes first, because the checks after it use item and process ids as keys and would mix
        // up two items with one id.
        CheckEntities();
        CheckItems();
        CheckSlots();
        CheckOccupations();
        CheckProcesses();
        CheckStock();
        CheckProgress();
        CheckGangLevel();
        // The excuse holds for this one command. Whatever values it leaves are the ones the next
        // command is measured by.
        CheckGrowth(wasCheat || wasMigration);
    } catch (const Exception& broken) {
        throw Exception(fmt::format("{} after {}", broken.Message(), command.ToString()));
    }
}

void StrategyInvariants::CheckEntities() const {
    using namespace EntityWorldUtils;
    SOAK_REQUIRE(TagCount(World(), Tags::PLAYER) == 1);
    SOAK_REQUIRE(TagCount(World(), Tags::SHOP) == 1);
    SOAK_REQUIRE(TagCount(World(), Tags::BATTLE) <= 1);

    std::set<std::int32_t> items;
    for (const Entity* item : Group(World(), Groups::ITEM)) {
        const auto id = item->RequireComponent<ItemComponent>().Id;
        // Ids must be above 0, because 0 stands for an empty slot in CheckSlots and for no car in
        // a battle's record.
        REQUIRE_AT(id, id > 0);
        REQUIRE_AT(id, items.insert(id).second);
    }
    std::set<std::int32_t> processes;
    for (const Entity* process : Group(World(), Groups::PROCESS)) {
        const auto id = process->RequireComponent<ProcessComponent>().Id;
        REQUIRE_AT(id, processes.insert(id).second);
    }
    std::set<std::string> quests;
    for (const Entity* quest : Group(World(), Groups::DAILY_QUEST)) {
        SOAK_REQUIRE(quests.insert(quest->RequireComponent<DailyQuestComponent>().Id).second);
    }
}

void StrategyInvariants::CheckItems() const {
    auto& items = World().Strategy().Items;
    std::set<std::string> playcardTemplates;
    std::int32_t carsInSquad = 0;
    std::set<std::int32_t> squadPlaces;
    for (Entity& entity : items.List()) {
        const auto& item = items.GetItem(entity);
        // Weapons, cars and worn items do not stack: each unit is an entity of its own, with
        // quantity 1. Other items may hold more, but none may stay in the world with 0.
        const bool isSingle = entity.HasComponent<WeaponComponent>() || entity.HasComponent<CarComponent>() ||
                              entity.HasComponent<EquipedItemComponent>();
        if (item.Quantity < 1) Fail(fmt::format("{} units of {} (id {})", item.Quantity, item.TemplateId, item.Id));
        REQUIRE_AT(item.Id, !isSingle || item.Quantity == 1);
        if (const auto playcard = entity.GetComponent<PlaycardComponent>()) {
            REQUIRE_AT(item.Id, playcard->Id == item.Id);
            // One playcard per template. CheckGrowth relies on this, as it keeps the levels under
            // the template's id and not the item's.
            REQUIRE_AT(item.Id, playcardTemplates.insert(playcard->TemplateId).second);
            const auto place = playcard->SquadOrdinalNumber;
            REQUIRE_AT(item.Id, place >= 0 && place <= Playcards::SquadSize);
            // Any number of playcards may be outside the squad, but each place in it is taken
            // once. Gaps between places are allowed.
            REQUIRE_AT(item.Id, place == PlaycardComponent::NoSquadId || squadPlaces.insert(place).second);
        }
        if (const auto car = entity.GetComponent<CarComponent>()) {
            REQUIRE_AT(item.Id, car->Id == item.Id);
            // Counted over the whole loop, since having no car in the squad is fine and only a
            // second one is not.
            carsInSquad += car->IsInSquad ? 1 : 0;
        }
    }
    SOAK_REQUIRE(carsInSquad <= 1);
}

void StrategyInvariants::CheckSlots() const {
    auto& items = World().Strategy().Items;
    const auto& data = World().Strategy().Items.GameData();
    // Filled from the playcards' slots, then compared with what the items say. If playcard 7 has
    // item 31 in a slot, item 31 must name 7 as its owner, and an item found in no slot must have
    // no such component.
    std::map<std::int32_t, std::int32_t> wearers;  // by worn item
    for (Entity& entity : items.ListPlaycards()) {
        auto& playcard = items.GetPlaycard(entity);
        for (const auto slot : Playcards::AllSlots) {
            const auto itemId = Playcards::ItemIdInSlot(playcard, slot);
            if (itemId == 0) continue;
            // Fails when the item is already in another slot, be it of this playcard or of a
            // different one.
            REQUIRE_AT(playcard.Id, wearers.emplace(itemId, playcard.Id).second);
            const auto* worn = items.Find(itemId);
            REQUIRE_AT(itemId, worn != nullptr);
            const auto& item = items.GetItem(*worn);
            // The slot follows from the item's template, so an item put into a slot of another
            // kind fails even if both sides agree on the wearer.
            REQUIRE_AT(itemId, Playcards::SlotFor(data.GetItemTemplate(item.TemplateId), data) == slot);
        }
    }
    for (Entity& entity : items.List()) {
        const auto id = items.GetItem(entity).Id;
        const auto* equiped = items.GetEquipedItem(entity);
        const auto wearer = wearers.find(id);
        REQUIRE_AT(id, (equiped != nullptr) == (wearer != wearers.end()));
        // The line before has made sure that a worn item has an entry, so reading the wearer is
        // valid here.
        REQUIRE_AT(id, !equiped || equiped->OwnerId == wearer->second);
    }
}

void StrategyInvariants::CheckOccupations() const {
    auto& helpers = World().Strategy();
    // One map per kind, so an item may be in one training and in one case process at most.
    // Processes of other kinds set neither of the two flags and are passed over.
    std::map<std::int32_t, std::int32_t> trainings, cases;  // processes by item
    for (Entity& entity : helpers.Processes.List()) {
        const auto& process = helpers.Processes.GetProcess(entity);
        auto* involving = process.Type == ProcessType::PlaycardTraining ? &trainings
                          : process.Type == ProcessType::CaseOpen       ? &cases
                                                                        : nullptr;
        if (!involving) continue;
        // Finished processes are included: as long as a training is listed its playcard stays
        // occupied, though CheckProcesses no longer counts it against the slots.
        for (const auto itemId : process.InvolvedItemIds)
            REQUIRE_AT(itemId, involving->emplace(itemId, process.Id).second);
    }
    // Stays empty without a battle, and then no item may be marked as being in one.
    std::set<std::int32_t> inBattle;
    if (auto* battle = World().World.TagManager.GetEntity(EntityWorldUtils::Tags::BATTLE)) {
        const auto& record = battle->RequireComponent<BattleComponent>();
        inBattle.insert(record.PlaycardItemIds.begin(), record.PlaycardItemIds.end());
        inBattle.insert(record.ItemIds.begin(), record.ItemIds.end());
        if (record.CarItemId != 0) inBattle.insert(record.CarItemId);
    }
    for (Entity& entity : helpers.Items.List()) {
        const auto id = helpers.Items.GetItem(entity).Id;
        const auto* occupation = helpers.Items.GetOccupation(entity);
        // An item without an occupation component counts as having no flag set.
        const auto is = [&](Occupation flag) { return occupation && HasFlag(occupation->Occupation, flag); };
        // Equality tests both ways: a flag without its process fails, and so does a process whose
        // item lacks the flag.
        REQUIRE_AT(id, is(Occupation::Training) == trainings.contains(id));
        REQUIRE_AT(id, is(Occupation::InProcess) == cases.contains(id));
        REQUIRE_AT(id, is(Occupation::InBattle) == inBattle.contains(id));
        REQUIRE_AT(id, !is(Occupation::InRaid));
        // A playcard in training must have left the squad. Other occupations put no such limit on
        // its place.
        if (const auto playcard = entity.GetComponent<PlaycardComponent>(); playcard && is(Occupation::Training)) {
            REQUIRE_AT(id, playcard->SquadOrdinalNumber == PlaycardComponent::NoSquadId);
        }
    }
}

void StrategyInvariants::CheckProcesses() const {
    auto& helpers = World().Strategy();
    const auto& data = helpers.Items.GameData();
    std::set<std::string> buffs;
    std::set<std::int32_t> talents, equippings;
    std::int32_t trainings = 0;
    for (Entity& entity : helpers.Processes.List()) {
        const auto& process = helpers.Processes.GetProcess(entity);
        // An equal start and end is allowed, so a process may take no time at all.
        REQUIRE_AT(process.Id, process.StartTime <= process.EndTime);
        switch (process.Type) {
            case ProcessType::Buff:
                // One process per buff template, whether it is still running or has run out.
                REQUIRE_AT(process.Id,
                           buffs
                               .insert(process.Parameters.Find(EntityWorldUtils::ProcessParams::BUFF_TEMPLATE_ID)
                                           ->Get<std::string>())
                               .second);
                break;
            case ProcessType::TalentTraining:
                // An item can be in one talent training only. Equippings have a set of their own
                // below, so the same item may appear once in each.
                for (const auto id : process.InvolvedItemIds) REQUIRE_AT(process.Id, talents.insert(id).second);
                break;
            case ProcessType::PlaycardEquipping:
                for (const auto id : process.InvolvedItemIds) REQUIRE_AT(process.Id, equippings.insert(id).second);
                break;
            // A training that is over by the world's time frees its slot even while its process is
            // still listed.
            case ProcessType::PlaycardTraining: trainings += process.IsFinished(World().Time) ? 0 : 1; break;
            default: break;
        }
    }
    const auto slots = helpers.Player.TrainingSlots();
    // Two limits in a row: running trainings within the player's slots, and those slots within the
    // maximum from the settings.
    SOAK_REQUIRE(trainings <= slots);
    SOAK_REQUIRE(slots <= data.TrainingSettings().MaximumSlotsNumber);

    // One piece of equipment per slot of the playcard.
    for (Entity& entity : helpers.Items.ListPlaycards()) {
        const auto& playcard = helpers.Items.GetPlaycard(entity);
        std::set<PlaycardEquipmentSlot> slotsTaken;
        for (const auto& equipmentId : playcard.EquippedItems) {
            const auto& equipment = data.GetPlaycardEquipment(equipmentId);
            REQUIRE_AT(playcard.Id, slotsTaken.insert(equipment.Slot).second);
        }
    }
}

void StrategyInvariants::CheckStock() const {
    auto& items = World().Strategy().Items;
    const auto& data = items.GameData();
    std::set<std::string> dailyCases;
    for (Entity& entity : items.List()) {
        const auto& item = items.GetItem(entity);
        const auto& itemTemplate = data.GetItemTemplate(item.TemplateId);
        // Tokens of these two types must not be found in the stock after a command.
        REQUIRE_AT(item.Id, itemTemplate.Type != ItemType::UpgradeToken && itemTemplate.Type != ItemType::BuffToken);
        if (itemTemplate.Type == ItemType::Case) {
            const auto& caseTemplate = data.GetCaseTemplate(item.TemplateId);
            // A case whose template is marked open may not lie in the stock either. Daily cases
            // have one entry per template, while other kinds may have several.
            REQUIRE_AT(item.Id, !caseTemplate.IsOpen);
            if (caseTemplate.Kind == CaseKind::Daily) REQUIRE_AT(item.Id, dailyCases.insert(item.TemplateId).second);
        }
    }
    const auto& starCost = data.CaseSettings().StarCaseCost;
    // The stock may reach the price but not pass it: at a cost of 10, holding 10 is fine and 11
    // fails. Without a star case cost there is no limit to test.
    if (starCost) SOAK_REQUIRE(items.GetQuantity(starCost->Item->Id) <= starCost->Quantity);
}

void StrategyInvariants::CheckProgress() {
    auto& helpers = World().Strategy();
    const auto& player = helpers.Player.GetPlayer();
    // Having no league, or having a season, satisfies the rule and ends the excuse. After a cheat
    // leaves a league without a season, commands pass until a season appears; from then on, losing
    // it fails unless another cheat came before.
    if (!player.League || player.Season) {
        leagueMayLackSeason_ = false;
    } else if (!leagueMayLackSeason_) {
        Fail("A league without a season");
    }
    for (Entity& entity : helpers.Campaigns.List()) {
        const auto& campaign = helpers.Campaigns.GetCampaign(entity);
        // The last completed mission must be among the completed ones; a campaign with none yet
        // passes.
        SOAK_REQUIRE(!campaign.LastCompletedMissionId ||
                     campaign.CompletedMissionIds.Contains(*campaign.LastCompletedMissionId));
    }
}

void StrategyInvariants::CheckGangLevel() {
    auto& helpers = World().Strategy();
    // Worked out from the playcards and compared with the number stored on the player. Agreement
    // lowers the flag at once, even in the call that raised it.
    const auto levels = helpers.Items.GetGangLevel();
    if (levels == helpers.Player.GangLevel()) {
        gangLevelMayLag_ = false;
    } else if (!gangLevelMayLag_) {
        Fail(fmt::format("The gang level is {}, the playcards' levels add up to {}", helpers.Player.GangLevel(),
                         levels));
    }
}

void StrategyInvariants::CheckGrowth(bool mayFall) {
    auto& helpers = World().Strategy();
    const auto& data = helpers.Items.GameData();
    const auto& player = helpers.Player.GetPlayer();
    // Values that may stay or rise, but not fall. The names serve as keys between calls and as
    // words in the failure message, so they have to read well after "The".
    std::map<std::string, std::int64_t> now{
        {"player level", player.Level},
        {"training slots", player.TrainingSlots},
        {"premium expiry", player.PremiumExpirationTime},
        {"best league", LeagueRank(data, player.BestLeagueId)},
        {"used promo codes", static_cast<std::int64_t>(player.UsedPromoCodes.size())},
        {"completed achievements", static_cast<std::int64_t>(player.AchievementCompletionDates.size())},
    };
    // Summed over all campaigns, so the comparison sees only the total.
    std::int64_t missions = 0;
    for (Entity& campaign : helpers.Campaigns.List())
        missions += helpers.Campaigns.GetCampaign(campaign).CompletedMissionIds.size();
    now.emplace("completed missions", missions);
    const auto& shop = helpers.Shop.GetShop();
    // A shop without a list of completed offers counts as 0, the same as one with an empty list.
    now.emplace("completed offers", shop.CompletedSpecialOfferIds ? shop.CompletedSpecialOfferIds->size() : 0);
    for (Entity& entity : helpers.Items.ListPlaycards()) {
        const auto& playcard = helpers.Items.GetPlaycard(entity);
        // Keyed by template, so a playcard replaced by another of the same template is measured
        // against the old level.
        now.emplace("level of " + playcard.TemplateId, playcard.Level);
    }
    // A buff that runs out keeps its process, for the next one of its kind to restart.
    now.emplace("buff processes", helpers.Processes.List(ProcessType::Buff).Count());
    if (!mayFall) {
        // Names that no longer exist are skipped, so a playcard that is gone does not fail here.
        // Names that are new have no earlier value and start from the present one.
        for (const auto& [name, low] : lows_) {
            const auto found = now.find(name);
            if (found != now.end() && found->second < low)
                Fail(fmt::format("The {} fell from {} to {}", name, low, found->second));
        }
    }
    // Also done when a fall was excused: if a cheat takes level 9 down to 4, then 4 is the new
    // floor. Otherwise nothing has fallen, so the present values are the highest since the last
    // excuse.
    lows_ = std::move(now);
}

}  // namespace scorvex::soak
