/*
 * Carries worlds over from earlier forms of the data: renamed playcards and skins, a single
 * special offer turned into several, a shortened tutorial, a squad for worlds without one, and the
 * end of running raids. Each step edits the stored components directly and leaves grants, upgrades
 * and squad places to the usual functions. The order of steps matters: the tutorial step and the
 * squad step look playcards up by their new ids, so the renaming has to come before them.
 */
#include <array>

#include "shared/commands/strategy/campaign_commands.h"
#include "shared/commands/strategy/command_support.h"
#include "shared/commands/strategy/migration/steps.h"
#include "shared/commands/strategy/shop_commands.h"
#include "shared/data/battle/bots.h"
#include "shared/data/strategy/strategy_records.h"

namespace scorvex::strategy::Migration {
namespace {

// Renamed playcards.

struct Renaming {
    std::string_view OldId;
    std::string_view NewId;
};

/// "Thug" is both an old id and a new one, so no id may be put through the table twice.
constexpr std::array<Renaming, 14> RenamedPlaycards{{
    {"Thug", "Brawler"},
    {"Rookie", "Dozozura"},
    {"Lookout", "Ludmila"},
    {"Bouncer", "Thug"},
    {"Preacher", "Bishop"},
    {"Courier", "Messenger"},
    {"Docker", "Ivan"},
    {"Scrapper", "Vizuv"},
    {"Stoker", "JimCoal"},
    {"Clown", "Jester"},
    {"Gambler", "Valdoro"},
    {"Constable", "Pigzby"},
    {"Acrobat", "Anna"},
    {"Smuggler", "VovevAvuvi"},
}};
/// The first so many of them had skins.
constexpr std::size_t RenamedPlaycardsWithSkins = 10;

// Stops at the first match and does not look the result up again: "Bouncer" becomes "Thug" and
// stays so, though "Thug" is itself an old id. An empty answer means that the id needs no change,
// not that it is unknown.
Text NewPlaycardId(std::string_view id) {
    for (const auto& [oldId, newId] : RenamedPlaycards) {
        if (id == oldId) return std::string(newId);
    }
    return std::nullopt;
}

// Skin ids are a playcard's old id followed by the kind, so "DockerLoversSkin" becomes
// "IvanLoversSkin". The search covers the table down to "Clown"; rows that never had skins must
// therefore be added after it.
Text NewSkinId(std::string_view id) {
    for (const auto& [oldId, newId] : std::span(RenamedPlaycards).first<RenamedPlaycardsWithSkins>()) {
        for (const auto* kind : {"DefaultSkin", "LoversSkin"}) {
            if (id == std::string(oldId) + kind) return std::string(newId) + kind;
        }
    }
    return std::nullopt;
}

// Builds a second set, so that a renamed id is not met again in the same pass. A set of "Thug" and
// "Bouncer" becomes "Brawler" and "Thug", in the same order.
void RenamePlaycardsIn(OrderedSet<std::string>& ids) {
    OrderedSet<std::string> renamed;
    for (const auto& id : ids) renamed.Add(NewPlaycardId(id).value_or(id));
    ids = std::move(renamed);
}

/// A count already held under a new id fails the re-insertion: a world that old cannot know the new ids.
void RenamePlaycardsIn(Dictionary<std::string, std::int32_t>& counts) {
    std::vector<std::pair<std::string, std::int32_t>> renamed;
    // All the old ids are taken out before any new one goes in. With "Bouncer" at 5 and "Thug" at
    // 2, putting "Thug" back at once would clash with the old "Thug" still waiting for its own new
    // name.
    for (const auto& id : counts.Keys()) {
        if (auto newId = NewPlaycardId(id)) renamed.emplace_back(std::move(*newId), Dereference(counts.Take(id)));
    }
    for (auto& [id, count] : renamed) counts.Add(std::move(id), count);
}

// The tutorial.

constexpr const char* FirstTutorialMission = "TutorialMission1";
constexpr const char* RetiredTutorialMission = "TutorialMission2";
constexpr const char* LastTutorialMission = "TutorialMission3";
// Row 6, counted from zero, is the one that turns "Docker" into "Ivan". A row inserted above it
// would silently change the playcard that the tutorial upgrades.
constexpr std::string_view TutorialPlaycardId = RenamedPlaycards[6].NewId;

// Folds the retired mission into the first one. A campaign that has completed the retired mission
// but not the first is refused, since the ids rewritten below would then name a mission that was
// never completed.
void ForgetRetiredMission(CampaignComponent& campaign) {
    if (!campaign.CompletedMissionIds.Contains(RetiredTutorialMission)) return;
    if (!campaign.CompletedMissionIds.Contains(FirstTutorialMission)) {
        throw InvalidOperationException("World does not contain TutorialMission1");
    }

    campaign.CompletedMissionIds.Remove(RetiredTutorialMission);
    // Both markers may still name the retired mission, so they step back to the first, which is
    // known to be completed.
    for (auto* missionId : {&campaign.LastAwardedMissionId, &campaign.LastCompletedMissionId}) {
        if (*missionId == RetiredTutorialMission) *missionId = FirstTutorialMission;
    }
}

void CompleteTutorialMissions(ExecutionContext& context) {
    auto& campaign = Campaigns::GetOrCreate(context, FirstTutorialMission);
    ItemsWithQuantity reward;
    for (const auto* missionId : {FirstTutorialMission, LastTutorialMission}) {
        const auto* mission = context.GameData().FindCampaignMission(missionId);
        // The mission is looked up first, because Add records it as completed. Add answers false
        // for one completed earlier, so its reward is not drawn a second time.
        if (!mission || !campaign.CompletedMissionIds.Add(missionId)) continue;

        // Both markers move together, as the reward is granted right here and none is left to
        // collect.
        campaign.LastCompletedMissionId = campaign.LastAwardedMissionId = missionId;
        Campaigns::DrawFirstReward(*mission, context.Random(), reward);
    }
    Items::AddReward(reward, context);
}

/// Grants first whatever cost the upgrade takes and the player lacks.
void UpgradeTutorialPlaycard(ExecutionContext& context) {
    const auto& helpers = context.Get<StrategyHelpers>();
    const auto playcards = helpers.Items.ListPlaycards(TutorialPlaycardId);
    // A player without this playcard gets it here and then a further copy below; one who has it
    // gets just the copy.
    if (!playcards.Any()) Items::AddItem(TutorialPlaycardId, 1, context);
    Items::AddItem(TutorialPlaycardId, 1, context);

    const auto& item = helpers.Items.GetItem(playcards.First());
    const auto* level = context.GameData().FindPlaycardLevelTemplate(helpers.Items.GetPlaycard(item.Id).Level);
    RequireNotNull(level, "playcardLevelTemplate");

    // The price follows the playcard's present level and then passes through the player's buffs.
    auto cost = helpers.BuffHelper.GetPlaycardUpgradeCost(Playcards::GetPlaycardUpgradeCost(*level, item, false));
    if (!Check::Each::HasEnoughItems(context, cost)) Items::AddReward(cost, context);
    // Spending every copy held would delete the playcard before it rises, so one more is given for it to keep; with
    // fewer copies than the upgrade spends it fails, as any upgrade does.
    if (item.Quantity == level->PlaycardsForUpgrade)
        Items::AddItem(TutorialPlaycardId, 1, context, {.IgnoreCap = true});

    Playcards::UpgradePlaycard(item.Id, context, false);
}

}  // namespace

void MigrateNewPlaycardIds(ExecutionContext& context) {
    const auto& helpers = context.Get<StrategyHelpers>();
    for (const auto& entity : helpers.Items.List()) {
        auto& templateId = helpers.Items.GetItem(entity).TemplateId;
        const auto playcard = entity.GetComponent<PlaycardComponent>();
        // A playcard keeps its template id in two places, on the item and on its own component,
        // and both must change together. An item that matches a playcard's old id but has no such
        // component falls through to the skin test.
        if (const auto playcardId = NewPlaycardId(templateId); playcardId && playcard) {
            templateId = playcard->TemplateId = *playcardId;
        } else if (const auto skinId = NewSkinId(templateId)) {
            templateId = *skinId;
        }
    }

    // The shop keeps its own lists of playcard ids, both as sets and as counts, and they must
    // follow the items.
    auto& shop = helpers.Shop.GetShop();
    RenamePlaycardsIn(shop.UnlockedItems);
    RenamePlaycardsIn(shop.FreeItems);
    RenamePlaycardsIn(shop.BoughtItems);
}

void MigrateMultipleSpecialOffers(ExecutionContext& context) {
    auto& shop = context.Get<ShopHelper>().GetShop();
    // Starts the list of waiting offers empty, so that the refresh below finds a set to work with.
    shop.PendingSpecialOfferIds = OrderedSet<std::string>();
    // Only an offer that is still running moves over, with its expiry unchanged. One that expires
    // at this very tick is already over.
    if (!IsNullOrEmpty(shop.CurrentSpecialOfferId) && shop.CurrentSpecialOfferExpiration > context.Time.Ticks()) {
        shop.ActiveSpecialOffers.Set(*shop.CurrentSpecialOfferId, shop.CurrentSpecialOfferExpiration);
    }
    shop.CurrentSpecialOfferId.reset();
    shop.CurrentSpecialOfferExpiration = 0;
    // Comes last, so that the refresh sees the offer carried over and no longer the old single
    // one.
    RefreshSpecialOfferCommand::RefreshOffers(context);
}

void MigrateCompleteTutorial(ExecutionContext& context) {
    const auto& helpers = context.Get<StrategyHelpers>();
    // Runs before the test for a finished tutorial, because players who are through it can hold
    // the retired mission too.
    for (const auto& entity : helpers.Campaigns.List()) {
        if (const auto campaign = entity.GetComponent<CampaignComponent>()) ForgetRetiredMission(*campaign);
    }
    if (helpers.Player.IsTutorialCompleted()) return;

    CompleteTutorialMissions(context);
    UpgradeTutorialPlaycard(context);
    // The grants and the upgrade above can change the level worked out from the items, so it is
    // read again at the end.
    helpers.Player.GetPlayer().GangLevel = helpers.Items.GetGangLevel();
}

void MigrateToSquadInitializeCommand(ExecutionContext& context) {
    const auto& items = context.Get<ItemsHelper>();
    const auto& squad = *context.GameData().Global().StartingSquad;

    // The squad has one car, so a player who has chosen another keeps it.
    const auto isInSquad = [&](const Entity& car) { return items.GetCar(car).IsInSquad; };
    if (!items.ListCars(isInSquad).Any()) items.GetCar(items.ListCars(squad.Car->Id).First()).IsInSquad = true;

    // Indexed by template first, so a world with two playcards of one template fails this step.
    Dictionary<std::string, std::int32_t> playcardsByTemplate;
    for (const auto& entity : items.ListPlaycards()) {
        playcardsByTemplate.Add(items.GetPlaycard(entity).TemplateId, items.GetItem(entity).Id);
    }
    // A full squad stays as the player chose it. Anything less is set up from the whole starting
    // squad, with places numbered from 1 as in a new world.
    if (items.ListPlaycards(PlaycardsFilter::IsInSquad).Count() == Playcards::SquadSize) return;
    std::int32_t place = 0;
    for (const auto* playcard : squad.Playcards())
        Playcards::AddToSquad(playcardsByTemplate.At(playcard->Id), ++place, context);
}

void CancelAllRaids(ExecutionContext& context) {
    const auto& helpers = context.Get<StrategyHelpers>();
    std::int32_t cancelled = 0;
    for (auto& raid : helpers.Processes.List(ProcessType::Raid)) {
        // Cancelling also releases the items tied to the raid, which deleting the entity alone
        // would not do.
        CancelProcess(raid, context);
        ++cancelled;
    }
    // The tracker goes even when no raid was running, while the refund is one drone charge for
    // each raid cancelled: three raids give three.
    helpers.Player.GetPlayer().Trackers.Remove("RaidsFound");
    if (cancelled > 0) Items::AddItem(ItemIds::DroneCharge, cancelled, context);
}

}  // namespace scorvex::strategy::Migration
