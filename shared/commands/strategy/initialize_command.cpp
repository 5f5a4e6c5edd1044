/*
 * Fills a brand-new world in one commit: the player, the starting items, the squad and the shop,
 * followed by the values worked out from them. The requirements block is empty, so the test for a
 * new world stands at the head of the commit and throws before anything is created. The later
 * steps build on the earlier ones: the squad is topped up from what the starting items brought,
 * and the gang level is read once the items are in place.
 */
#include "shared/commands/strategy/initialize_command.h"

#include "base/clock.h"
#include "shared/commands/strategy/command_support.h"
#include "shared/data/battle/bots.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/global_settings.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/shop.h"
#include "shared/data/strategy/training.h"
#include "shared/events/item_events.h"
#include "shared/events/player_events.h"

namespace scorvex::strategy {
namespace {

// A world without an id is refused as well. Letter case is ignored, and the revision may have
// anything in front of the id.
void RequireNewWorld(const ExecutionContext& context) {
    const auto& worldId = context.GameWorld().Id;
    if (!worldId || !EndsWithIgnoreCase(context.FromRevision, *worldId)) {
        throw InvalidOperationException("Initialize should be called as first user command.");
    }
    if (context.Time.Ticks() != 0) throw InvalidOperationException("Initialize should be called at first game tick.");
}

/// The weapons come first, so that each playcard finds its own.
void GiveStartingItems(ExecutionContext& context) {
    ItemsWithQuantity weapons;
    for (const auto& weapon : context.GameData().PlaycardWeapons) Increment(weapons, weapon.Id);
    Items::AddReward(weapons, context);
    Items::AddReward(ToItems(context.GameData().Global().StartingItems, context.Random()), context);
}

// Brings the count up to one and no further: a player who holds three keeps three, one who holds
// none gets one.
void AddItemIfNecessary(const std::string& templateId, ExecutionContext& context) {
    if (context.Get<ItemsHelper>().GetQuantity(templateId) == 0) Items::AddItem(templateId, 1, context);
}

// The starting items may already hold some of the squad, so only what is lacking is added. The
// calls of First() below rely on that having been done.
void SetSquad(ExecutionContext& context) {
    const auto& items = context.Get<ItemsHelper>();
    const auto& squad = *context.GameData().Global().StartingSquad;
    const auto members = squad.Playcards();

    AddItemIfNecessary(squad.Car->Id, context);
    for (const auto* member : members) AddItemIfNecessary(member->Id, context);

    items.GetCar(items.ListCars(squad.Car->Id).First()).IsInSquad = true;
    context.Raise(CarAddedToSquadEvent{.CarTemplateId = squad.Car->Id});
    // Places are numbered from 1, in the order of the template's list. AddToSquad wants the id of
    // the player's own item, not of the template.
    for (std::int32_t number = 1; const auto* member : members) {
        Playcards::AddToSquad(items.GetPlaycard(items.ListPlaycards(member->Id).First()).Id, number++, context);
    }
}

void OpenShop(DateTime serverTime, ExecutionContext& context) {
    auto& shop = EntityWorldUtils::CreateShop(context.GameWorld().World).RequireComponent<ShopComponent>();
    // The seeds are drawn one after another from the command's random source, so the order of this
    // list decides which shop gets which number.
    for (auto* seed : {&shop.CarShopSeed, &shop.PlaycardShopSeed, &shop.TalentShopSeed, &shop.WeaponShopSeed}) {
        *seed = context.Random().Next();
    }
    for (const auto& lot : context.GameData().GetShopLots()) {
        if (!lot.HasCycleTimer()) continue;
        // The game time is still zero here, so the time of day stands in for the world's clock,
        // which counts from midnight: at 15:30 it passes 15 hours 30 minutes. RestartCycleTimers,
        // which runs on older worlds, passes the game time itself.
        shop.CycleRewardTimers.Set(lot.Id, context.Get<ShopHelper>().GetInitCycleRewardTimer(
                                               serverTime, serverTime.TimeOfDay(), *lot.CyclePeriod));
    }
}

}  // namespace

SCORVEX_STRATEGY_COMMAND(InitializeCommand)

RequirementsBlock InitializeCommand::GetCondition() const { return RequirementsBlock::Empty(); }

void InitializeCommand::Commit(ExecutionContext& context) {
    RequireNewWorld(context);
    const auto& helpers = context.Get<StrategyHelpers>();
    // One reading, so that the date and the timers agree even around midnight.
    const auto serverTime = Clock::UtcNow();

    auto& player = EntityWorldUtils::CreatePlayer(context.GameWorld().World).RequireComponent<PlayerComponent>();
    player.Level = 1;
    player.CreationDayOfWeek = serverTime.DayOfWeek();
    player.CreationDate = serverTime.Date();
    context.Raise(PlayerLeveledUpEvent{.OriginalLevel = 0, .NewLevel = 1});

    GiveStartingItems(context);
    SetSquad(context);
    OpenShop(serverTime, context);

    // Worked out from the items, so it must follow the steps that grant them.
    player.GangLevel = helpers.Items.GetGangLevel();
    player.LastDailyQuestRefreshTime =
        helpers.DailyQuests.GetInitLastDailyQuestRefreshTime(serverTime, serverTime.TimeOfDay());
    player.TrainingSlots = context.GameData().TrainingSettings().FreeSlots;
}

}  // namespace scorvex::strategy
