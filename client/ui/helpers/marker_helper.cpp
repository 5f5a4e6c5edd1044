/*
 * Decides which markers the UI shows for things the player hasn't yet looked at or collected.
 * World events and a scan after initialization fill sets of ids, the methods called when a screen
 * has been looked at empty them, and the queries combine these sets with the live world. LastLook
 * adds a time to some of them, kept in the device preferences, so that a marker can return or wait
 * for a set delay. During the tutorial most queries answer false and Note records nothing.
 */
#include "client/ui/helpers/marker_helper.h"

#include <algorithm>

#include "base/clock.h"
#include "client/core/core_service.h"
#include "client/core/platform.h"
#include "client/core/ui_layer.h"
#include "client/net/bus/session_events.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/helpers/location_helper.h"
#include "client/ui/helpers/process_helper.h"
#include "client/ui/helpers/reward_helper.h"
#include "client/ui/helpers/single_campaign_helper.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/playcards_helper.h"
#include "engine/device/device.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/purchases.h"
#include "shared/data/strategy/quests.h"
#include "shared/data/strategy/shop.h"
#include "shared/events/player_events.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

constexpr TimeSpan SpinReminderDelay = TimeSpan::FromHours(3);
// Shared by quests and achievements, though with opposite effect: for quests it brings a marker
// back, for achievements it holds one off.
constexpr TimeSpan ReminderDelay = TimeSpan::FromDays(1);

}  // namespace

// Progress is a fraction in which 1 means complete, so a quest at 0.9 is ignored. The events cover
// what changes while the game runs; the scans after initialization pick up what was complete
// before.
UiMarkerHelper::UiMarkerHelper(scorvex::UiService& uiService) : UiHelper(uiService) {
    auto& world = MessageBroker::Strategy;
    world.Receive<DailyQuestBecameAvailableEvent>().Subscribe(
        *this, [this](const auto& event) { QuestToCheck(OrEmpty(event.DailyQuestId)); });
    world.Receive<DailyQuestProgressChangedEvent>().Subscribe(*this, [this](const auto& event) {
        if (event.Progress >= 1) QuestCompleted(OrEmpty(event.DailyQuestId));
    });
    world.Receive<AchievementProgressChangedEvent>().Subscribe(*this, [this](const auto& event) {
        if (event.Progress >= 1 && !IsNullOrEmpty(event.AchievementId))
            Note(achievementsToCheck_, *event.AchievementId);
    });
    MessageBroker::Ui.Receive<UiGameInitializedEvent>().Subscribe(*this, [this](const auto&) {
        if (IsTutorial()) return;
        CheckPlaycardsForUpgrade();
        CheckForCompletedQuestsOnStart();
        CheckForCompletedAchievementsOnStart();
    });
}

// Goes through all templates in the game data; those the player doesn't own are turned away by
// PlayCardCanBeUpgraded.
void UiMarkerHelper::CheckPlaycardsForUpgrade() {
    for (const auto& playcard : GameData().GetPlaycardTemplates()) {
        if (PlayCardCanBeUpgraded(playcard.Id)) AddPlaycardForUpgrade(playcard.Id);
    }
}

void UiMarkerHelper::CheckForCompletedQuestsOnStart() {
    const auto& quests = GameWorld().Strategy().DailyQuests;
    for (const Entity& entity : quests.List()) {
        const auto quest = entity.GetComponent<DailyQuestComponent>();
        if (quest && quests.GetProgress(quest->Id) >= 1) QuestCompleted(quest->Id);
    }
}

void UiMarkerHelper::CheckForCompletedAchievementsOnStart() {
    const auto& player = GameWorld().Strategy().Player;
    for (const auto& achievement : GameData().GetAchievements()) {
        // A completion date means the achievement has been collected, so it needs no marker
        // although its progress stays complete.
        const bool isCollected = player.AchievementCompletionDates().Contains(achievement.Id);
        if (!isCollected && player.GetAchievementProgress(achievement.Id) >= 1) AchievementToCheck(achievement.Id);
    }
}

void UiMarkerHelper::RemovePlaycardForUpgrade(const std::string& templateId) {
    if (!IsTutorial()) playCardsToCheckForUpgrade_.Remove(templateId);
}

// Ids are added and not replaced, so an offer once seen stays seen while others come and go.
void UiMarkerHelper::SpecialOfferChecked(const SpecialOffer& specialOffer) {
    lastCheckedSpecialOffers_.Add(specialOffer.Id);
}

void UiMarkerHelper::PlaycardsWatched() {
    playCardsToCheck_.clear();
    playCardsToCheckForUpgrade_.clear();
}

// Emptying the set alone would not be enough: HaveNewQuest also looks at the time since the last
// check, which Record resets.
void UiMarkerHelper::AvailableQuestChecked() {
    questToCheck_.clear();
    lastQuestChecked_.Record();
}

void UiMarkerHelper::AvailableAchievementsChecked() {
    achievementsToCheck_.clear();
    lastAchievementChecked_.Record();
}

// One active offer that hasn't been looked at is enough. A world without the shop entity or its
// component has no new offers.
bool UiMarkerHelper::HaveNewSpecialOffer() const {
    if (IsTutorial()) return false;
    const Entity* shopEntity = GameWorld().World.TagManager.GetEntity(ShopHelper::SHOP_TAG);
    const auto shop = shopEntity ? shopEntity->GetComponent<ShopComponent>() : nullptr;
    return shop && std::ranges::any_of(shop->ActiveSpecialOffers.Keys(), [this](const std::string& id) {
               return !lastCheckedSpecialOffers_.Contains(id);
           });
}

bool UiMarkerHelper::HaveTournamentReward() const {
    return !IsTutorial() && UiService.UiHelper<RewardHelper>().IsTournamentPendingRewardAvailable();
}

// Only the number of cards counts here, not the price of the upgrade: with 20 needed, 20 cards
// give true even if the player can't pay. An unknown level gives false.
bool UiMarkerHelper::PlayCardCanBeUpgraded(std::string_view templateId) const {
    const auto playcard = CoreService.ItemsCache->PlaycardCardsData.GetValueOrDefault(templateId);
    if (IsTutorial() || !playcard || !playcard->PlaycardComponent) return false;
    if (UiPlaycardsHelper::IsPlaycardMaxed(*playcard->PlaycardComponent, GameData())) return false;
    const auto* level = GameData().FindPlaycardLevelTemplate(playcard->Level());
    return level && playcard->CardQuantity() >= level->PlaycardsForUpgrade;
}

bool UiMarkerHelper::CanSpin() const {
    if (IsTutorial()) return false;
    const auto& player = GameWorld().Strategy().Player;
    // Rolls earned by advertisements don't count on WebGL, where only free rolls bring up the
    // marker.
    const bool hasRolls =
        player.GetRouletteFreeRolls() > 0 || (!Platform::IsWebGL && player.GetRouletteAdvertisementRolls() > 0);
    return hasRolls && lastSpinShowed_.Elapsed() > SpinReminderDelay;
}

// Either reason suffices: a quest waiting in the set, or more than a day since the player last
// looked, even with an empty set.
bool UiMarkerHelper::HaveNewQuest() const {
    return !IsTutorial() && (!questToCheck_.empty() || lastQuestChecked_.Elapsed() > ReminderDelay);
}

// Both conditions are needed here. An achievement completed an hour after the last look stays
// unmarked until a full day has passed since that look.
bool UiMarkerHelper::HaveAchievementToCollect() const {
    return !achievementsToCheck_.empty() && lastAchievementChecked_.Elapsed() >= ReminderDelay;
}

bool UiMarkerHelper::ProcessIsFinished(std::int32_t processId) const {
    return !IsTutorial() && UiService.UiHelper<ProcessHelper>().ProcessIsFinished(processId);
}

// Needs a drone charge in stock, a current location that accepts a drone, and a gang that isn't
// occupied. The cheap stock check comes first and also covers a player who has no such item.
bool UiMarkerHelper::CanStartRaid() const {
    const auto& strategy = GameWorld().Strategy();
    const auto drones = UiPlaycardsHelper::FindItemComponent(strategy.Items, ItemIds::DroneCharge);
    if (!drones || drones->Quantity <= 0) return false;
    const LocationMap* location = UiService.UiHelper<SingleCampaignHelper>().GetCurrentLocationMap();
    return location && strategy.Drone.CanUseDroneToSpawnMission(*location) &&
           UiService.UiHelper<LocationHelper>().HasFreeGang();
}

bool UiMarkerHelper::CanReceiveRewardForRaid() const {
    const LocationMap* current = UiService.UiHelper<SingleCampaignHelper>().GetCurrentLocationMap();
    const auto& processes = UiService.UiHelper<ProcessHelper>();
    return GameData().GetLocationMaps().Exists([&](const LocationMap& location) {
        // The current location is left out by comparing addresses, which relies on both pointers
        // leading into the same game data. If there is no current location, none is left out.
        return &location != current && processes.GetRaidOnLocation(location.Id, ProcessType::Raid, true);
    });
}

// A lot is free once its waiting time has run down: 5 minutes left gives false, zero or less gives
// true.
bool UiMarkerHelper::HaveFreeLot(std::string_view itemId) const {
    const auto& shop = GameWorld().Strategy().Shop;
    return std::ranges::any_of(shop.GetItemsOnSale(), [&](const ShopLot* lot) {
        return lot->Shop == ShopType::CycleReward && lot->Item->Id == itemId &&
               shop.GetTimeToCycleRewardGeneration(lot->Id) <= TimeSpan::Zero;
    });
}

// The advice is taken out before it is examined, so it works once, and a call that returns false
// uses it up as well. True means that a move to another state was made.
bool UiMarkerHelper::MoveToStateFromBattleLostAdvice() {
    const auto state = std::exchange(stateToOpenAfterBattleLost, {});
    if (!state) return false;
    // The management screen is handled apart because it has to be given the playcard to open on.
    if (!state->IsExactly<UiPlaycardManagementState>()) {
        UiService.UiStateMachine->MoveTo(*state);
        return true;
    }
    // Advice that named no playcard leaves nothing to open the management screen on.
    if (!playCardTemplate) return false;
    UiService.UiStateMachine->MoveToUiPlaycardManagementState(
        CoreService.ItemsCache->PlaycardCardsData.At(playCardTemplate->Id));
    return true;
}

bool UiMarkerHelper::IsTutorial() const { return UiService.Layer.IsTutorial(); }

// Ids are kept in a set, so an event that repeats adds nothing.
void UiMarkerHelper::Note(HashSet<std::string>& list, const std::string& id) {
    if (!IsTutorial()) list.Add(id);
}

// Written to memory and to the preferences, so the time of the last look survives a restart.
void UiMarkerHelper::LastLook::Record() {
    time_ = Clock::UtcNow();
    engine::Device::Current().GetPreferences().SetString(key_, time_.ToString());
}

// DateTime::MinValue stands for not yet read. The stored text is then parsed, and a missing or
// unreadable one leaves the value as it is. The result is then far longer than any reminder delay,
// so a player who has never looked counts as overdue.
TimeSpan UiMarkerHelper::LastLook::Elapsed() const {
    if (time_ == DateTime::MinValue) {
        const std::string stored = engine::Device::Current().GetPreferences().GetString(key_);
        time_ = DateTime::TryParse(stored).value_or(DateTime::MinValue);
    }
    return Clock::UtcNow() - time_;
}

}  // namespace scorvex
