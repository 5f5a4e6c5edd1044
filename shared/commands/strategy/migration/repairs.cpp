/*
 * Brings a stored world back into line with the present game data. Ids that no longer have a
 * record are dropped, items are repaired or else discarded, lacking starting items and weapons are
 * granted, and timers, seeds and player values are put in order. Slots, worn marks and processes
 * refer to items by id, so an item is removed through Discard, which clears those references too,
 * and CancelProcess releases the items of a process before it goes.
 */
#include <algorithm>

#include "base/clock.h"
#include "shared/commands/strategy/command_support.h"
#include "shared/commands/strategy/migration/steps.h"
#include "shared/data/battle/bots.h"
#include "shared/data/strategy/strategy_records.h"

namespace scorvex::strategy::Migration {
namespace {

/// Removes from a set or a map the ids for which `GameData::HasRecord` answers false.
template <class Collection>
void RemoveUnknown(Collection& ids, const GameData& gameData, bool (GameData::*hasRecord)(TextKey) const) {
    ids.RemoveWhere([&](const auto& element) {
        // The entry of a map is judged by its key, the element of a set by itself. The choice is
        // made at compile time, so one function serves both.
        if constexpr (requires { element.first; }) {
            return !(gameData.*hasRecord)(element.first);
        } else {
            return !(gameData.*hasRecord)(element);
        }
    });
}

/// Deletes an item and, at once, every mention of it: the next item granted may be given the same id. The usual rules
/// will not do here, since they look up templates that may be gone.
void Discard(Entity& entity, ExecutionContext& context) {
    const auto& helpers = context.Get<StrategyHelpers>();
    const auto itemId = helpers.Items.GetItem(entity).Id;

    // Covers a discarded item that was worn: each slot that names it is emptied, zero being the
    // mark of an empty slot.
    for (auto& wearer : helpers.Items.ListPlaycards()) {
        for (const auto slot : Playcards::AllSlots) {
            auto& idInSlot = Playcards::ItemIdInSlot(helpers.Items.GetPlaycard(wearer), slot);
            if (idInSlot == itemId) idInSlot = 0;
        }
    }
    // Covers the opposite case, a discarded playcard: what it wore loses its worn mark and becomes
    // free for others.
    for (auto& worn : helpers.Items.List(ItemsFilter::IsEquiped)) {
        if (helpers.Items.GetEquipedItem(worn)->OwnerId == itemId) worn.RemoveComponent<EquipedItemComponent>();
    }

    entity.Delete();
    // A process is cancelled whole even if only one of its items is gone, which frees the others.
    for (auto& process : helpers.Processes.List()) {
        if (helpers.Processes.GetProcess(process).InvolvedItemIds.Contains(itemId)) CancelProcess(process, context);
    }
}

// Weapons.

void TakeFromUnfitOwner(const Entity& entity, const WeaponTemplate& weapon, ExecutionContext& context) {
    const auto& items = context.Get<ItemsHelper>();
    // Each lookup yields null when the one before it did, so a weapon that nobody wears, or whose
    // owner or owner's template cannot be found, is left alone. Only a known owner that may not
    // use the weapon loses it.
    const auto* worn = items.GetEquipedItem(entity);
    const auto* owner = worn ? items.Find(worn->OwnerId) : nullptr;
    const auto* ownerTemplate =
        owner ? context.GameData().FindPlaycardTemplate(items.GetItem(*owner).TemplateId) : nullptr;
    if (ownerTemplate && !ownerTemplate->Weapons.Contains(weapon)) {
        Playcards::UnequipItemInSlot(worn->OwnerId, weapon.IsMelee() ? ItemSlot::MeleeWeapon : ItemSlot::RangedWeapon,
                                     context);
    }
}

bool IsArmed(const PlaycardComponent& playcard, WeaponType specialization, const ItemsHelper& items) {
    // Leans on the order of WeaponType: Pistol to SniperRifle look at the ranged slot, other
    // values up to Melee at the melee slot, and anything beyond Melee counts as unarmed. A new
    // weapon type must be placed in the enum with this in mind.
    if (specialization > WeaponType::Melee) return false;
    const bool shoots = specialization >= WeaponType::Pistol && specialization <= WeaponType::SniperRifle;
    const auto weaponItemId = shoots ? playcard.RangeWeaponItemId : playcard.MeleeWeaponItemId;
    // A slot that names an item which no longer exists counts as empty.
    return weaponItemId != 0 && items.Find(weaponItemId) != nullptr;
}

void Arm(const PlaycardComponent& playcard, ExecutionContext& context) {
    const auto& items = context.Get<ItemsHelper>();
    const auto* playcardTemplate = context.GameData().FindPlaycardTemplate(playcard.TemplateId);
    if (!playcardTemplate || playcardTemplate->Weapons.empty()) return;
    if (IsArmed(playcard, playcardTemplate->WeaponSpecialization, items)) return;

    // Only a weapon that nobody wears and nothing uses, put on as a player would: taking another's weapon, or writing
    // over a filled slot, would leave one weapon on two playcards or an item marked as worn that no slot holds.
    const auto spares =
        items.ListWeapons(playcardTemplate->Weapons.front().Id, ItemsFilter::IsNotEquiped, ItemsFilter::IsNotOccupied);
    // With no spare of the first listed weapon the playcard stays as it is; nothing is created
    // here.
    if (const auto* weapon = spares.FirstOrNull()) Playcards::Wear(playcard.Id, items.GetItem(*weapon).Id, context);
}

// Items. Each repair answers false for an item that is beyond it.

bool RepairWeapon(const Entity& entity, const GameData& gameData) {
    const auto weapon = entity.GetComponent<WeaponComponent>();
    // False tells the caller to discard the weapon. Unknown modifications are no reason for that:
    // they are taken off below and the weapon stays.
    if (!weapon || !gameData.HasWeaponTemplate(weapon->TemplateId)) return false;

    RemoveUnknown(weapon->WeaponModificationTemplateIds, gameData, &GameData::HasWeaponModificationTemplate);
    return true;
}

bool RepairPlaycard(const Entity& entity, ExecutionContext& context) {
    const auto& gameData = context.GameData();
    const auto playcard = entity.GetComponent<PlaycardComponent>();
    const auto* playcardTemplate = playcard ? gameData.FindPlaycardTemplate(playcard->TemplateId) : nullptr;
    if (!playcardTemplate) return false;

    RemoveUnknown(playcard->TalentTemplateIds, gameData, &GameData::HasTalentTemplate);
    RemoveUnknown(playcard->EquippedItems, gameData, &GameData::HasPlaycardEquipment);
    // Slots hold bare item ids, so one whose item has vanished is set back to zero. For a slot
    // already empty this changes nothing.
    for (const auto slot : Playcards::AllSlots) {
        auto& itemId = Playcards::ItemIdInSlot(*playcard, slot);
        if (!context.Get<ItemsHelper>().Find(itemId)) itemId = 0;
    }
    // These values are copied from the template again, so that a changed template reaches
    // playcards made before the change. Whatever the world had stored in them is overwritten.
    playcard->Evasion = playcardTemplate->Evasion;
    playcard->ActionPoints = playcardTemplate->ActionPoints;
    playcard->Speed = playcardTemplate->Speed;
    playcard->MeleeDamageBonus = 0;
    return true;
}

bool RepairItem(const Entity& entity, const ItemTemplate* itemTemplate, ExecutionContext& context) {
    // An item whose template is gone cannot be repaired. Types other than weapons and playcards
    // need nothing beyond a template.
    if (!itemTemplate) return false;
    if (itemTemplate->Type == ItemType::Weapon) return RepairWeapon(entity, context.GameData());
    if (itemTemplate->Type == ItemType::Playcard) return RepairPlaycard(entity, context);
    return true;
}

// The same set that a new world receives, but as counts only: nothing is granted until
// MigrateItems has struck out what the player holds.
ItemsWithQuantity DrawStartingItems(ExecutionContext& context) {
    const auto& global = context.GameData().Global();
    auto items = ToItems(global.StartingItems, context.Random());
    Increment(items, global.StartingSquad->Car->Id);
    for (const auto* playcard : global.StartingSquad->Playcards()) Increment(items, playcard->Id);
    return items;
}

// The shop.

void RestartCycleTimers(ExecutionContext& context) {
    const auto& gameData = context.GameData();
    const auto& shopHelper = context.Get<ShopHelper>();
    auto& timers = shopHelper.GetShop().CycleRewardTimers;

    // Drops timers whose lot has left the shop or no longer runs on a cycle.
    timers.RemoveWhere([&](const auto& timer) {
        const auto* lot = gameData.FindShopLot(timer.first);
        return !lot || !lot->HasCycleTimer();
    });
    // Sets a timer for every lot with a cycle, including those that had one, so running cycles
    // start afresh each time this step runs.
    for (const auto* lot : gameData.GetShopLots().FindAll(&ShopLot::HasCycleTimer)) {
        timers.Set(lot->Id,
                   shopHelper.GetInitCycleRewardTimer(Clock::UtcNow(), context.Time.Span(), *lot->CyclePeriod));
    }
}

// The player.

/// A player holds at most the price of one star case.
void TrimStars(ExecutionContext& context) {
    const auto& price = *context.GameData().CaseSettings().StarCaseCost;
    // The sign of the stored price does not matter. At a price of 20, a player with 26 stars loses
    // 6, and one with 15 loses none.
    const auto excess = context.Get<ItemsHelper>().GetQuantity(price.Item->Id) - CheckedAbs(price.Quantity);
    if (excess > 0) Items::SubtractItem(ItemIds::Star, excess, context, {.SkipErrors = true});
}

}  // namespace

void CancelProcess(Entity& processEntity, ExecutionContext& context) {
    // The items are released first because the list of them belongs to the process and goes with
    // it.
    for (const auto itemId : context.Get<ProcessesHelper>().GetProcess(processEntity).InvolvedItemIds) {
        Items::ChangeInstanceOccupation(itemId, Occupation::None, context);
    }
    processEntity.Delete();
}

void MigratesPlaycardWeapons(ExecutionContext& context) {
    const auto& gameData = context.GameData();
    const auto& items = context.Get<ItemsHelper>();

    // Compares templates by address, which works because each weapon is one object in the game
    // data.
    HashSet<const WeaponTemplate*> owned;
    for (auto& entity : items.ListWeapons()) {
        const auto* weapon = gameData.FindWeaponTemplate(items.GetItem(entity).TemplateId);
        // Weapons for player battles are outside this step: they are neither discarded nor counted
        // as owned.
        if (weapon && weapon->IsPvp) continue;

        if (weapon && gameData.PlaycardWeapons.Contains(*weapon)) {
            TakeFromUnfitOwner(entity, *weapon, context);
            owned.Add(weapon);
        } else {
            // Reached both by weapons that are no longer meant for playcards and by those whose
            // template is gone.
            Discard(entity, context);
        }
    }

    for (const auto& weapon : gameData.PlaycardWeapons) {
        // Add answers true only for a weapon not yet seen. If the game data lists two and the
        // world holds one of them, just the other is granted.
        if (owned.Add(&weapon)) Items::AddItem(*weapon.Item, 1, context);
    }
    // Arming comes last, since it draws on the weapons that the steps above took from unfit owners
    // or granted.
    for (const auto& playcard : items.ListPlaycards()) Arm(items.GetPlaycard(playcard), context);
}

void MigrateItems(ExecutionContext& context) {
    const auto& items = context.Get<ItemsHelper>();
    // Starts as the full starting set and loses an entry for each template met below. The whole
    // entry goes, whatever its count: a player with 1 of something that starts at 100 is not
    // topped up.
    auto missing = DrawStartingItems(context);
    for (auto& entity : items.List()) {
        const auto& templateId = items.GetItem(entity).TemplateId;
        missing.Remove(templateId);
        if (!RepairItem(entity, context.GameData().FindItemTemplate(templateId), context)) Discard(entity, context);
    }
    // Granted after the loop, so that new items are not walked in the same pass and cannot take
    // the id of a discarded item while references to it remain.
    Items::AddReward(missing, context);
}

void MigrateDailyQuests(ExecutionContext& context) {
    const auto& dailyQuests = context.Get<DailyQuestsHelper>();
    HashSet<std::string> seen;
    for (auto& quest : dailyQuests.List()) {
        const auto& id = dailyQuests.GetDailyQuest(quest).Id;
        // The first quest with a given id stays and later ones are deleted. An id that the game
        // data does not know is deleted without being noted as seen.
        if (!context.GameData().HasDailyQuest(id) || !seen.Add(id)) quest.Delete();
    }
}

void MigrateProcesses(ExecutionContext& context) {
    const auto& helpers = context.Get<StrategyHelpers>();
    // One missing item is enough to cancel a process, and its remaining items are then released.
    const auto isLost = [&](std::int32_t itemId) { return helpers.Items.Find(itemId) == nullptr; };
    for (auto& entity : helpers.Processes.List()) {
        const auto& process = helpers.Processes.GetProcess(entity);
        if (process.Type == ProcessType::Unused1 || process.Type == ProcessType::Unused2) {
            entity.Delete();
        } else if (std::ranges::any_of(process.InvolvedItemIds, isLost)) {
            CancelProcess(entity, context);
        }
    }
}

void MigrateShop(ExecutionContext& context) {
    const auto& gameData = context.GameData();
    auto& shop = context.Get<ShopHelper>().GetShop();

    RemoveUnknown(shop.UnlockedItems, gameData, &GameData::HasItemTemplate);
    RemoveUnknown(shop.FreeItems, gameData, &GameData::HasItemTemplate);
    RemoveUnknown(shop.BoughtItems, gameData, &GameData::HasItemTemplate);
    // These two sets can be absent from a world, hence Ensure() before they are filtered.
    RemoveUnknown(shop.CompletedSpecialOfferIds.Ensure(), gameData, &GameData::HasSpecialOffer);
    RemoveUnknown(shop.PendingSpecialOfferIds.Ensure(), gameData, &GameData::HasSpecialOffer);
    // The offer and its expiry are cleared together, so that no expiry outlives its offer.
    if (shop.CurrentSpecialOfferId && !gameData.HasSpecialOffer(shop.CurrentSpecialOfferId)) {
        shop.CurrentSpecialOfferId.reset();
        shop.CurrentSpecialOfferExpiration = 0;
    }

    for (auto* seed : {&shop.CarShopSeed, &shop.PlaycardShopSeed, &shop.TalentShopSeed, &shop.WeaponShopSeed}) {
        // Zero stands for a seed that was never drawn. Any other value is kept, so the shop of a
        // running world does not change.
        if (*seed == 0) *seed = context.Random().Next();
    }
    RestartCycleTimers(context);
}

void MigratePlayer(ExecutionContext& context) {
    const auto& gameData = context.GameData();
    auto& player = context.Get<PlayerHelper>().GetPlayer();
    const auto utcNow = Clock::UtcNow();

    TrimStars(context);
    RemoveUnknown(player.AchievementCompletionDates, gameData, &GameData::HasAchievement);
    // The lowest date means that none was recorded. The world's clock counts from midnight of the
    // first day, so subtracting it from now leads back there: on a Wednesday at 02:00 with 50
    // hours on the clock, the result is Monday 00:00. The day of the week is then taken from that
    // date.
    if (player.CreationDate.Date() == DateTime::MinValue) {
        player.CreationDate = (utcNow - context.Time.Span()).Date();
        player.CreationDayOfWeek = player.CreationDate.DayOfWeek();
    }
    player.LastDailyQuestRefreshTime =
        context.Get<DailyQuestsHelper>().GetInitLastDailyQuestRefreshTime(utcNow, context.Time.Span());
    // Raises the slots to the free number but never lowers them: with 2 free, a player with 1 gets
    // 2 and one with 3 keeps 3.
    player.TrainingSlots = std::max(player.TrainingSlots, gameData.TrainingSettings().FreeSlots);
}

void RestoreLostLeague(ExecutionContext& context) {
    const auto& gameData = context.GameData();
    auto& player = context.Get<PlayerHelper>().GetPlayer();
    // The season is judged first, because a league has no meaning without one: the last line
    // clears even a league that is still known once its season is gone.
    if (!IsNullOrEmpty(player.Season) && !gameData.HasSeason(player.Season)) player.Season.reset();
    if (!IsNullOrEmpty(player.League) && !gameData.HasLeague(player.League)) player.League.reset();
    if (IsNullOrEmpty(player.Season)) player.League.reset();
}

}  // namespace scorvex::strategy::Migration
