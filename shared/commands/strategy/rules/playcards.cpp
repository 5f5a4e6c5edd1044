/*
 * Keeps a playcard's equipment, squad place and level in step with the item entities. A worn item
 * is linked from both sides, by an id in the playcard's slot field and by a component on the
 * item's entity, so equipping and unequipping change the two together. `Wear` and `ClearSquadSlot`
 * build on those steps. An upgrade pays through the shared item rules, then raises the level and
 * grants the reward.
 */
#include "shared/commands/strategy/rules/playcards.h"

#include <algorithm>

#include "shared/commands/strategy/command_support.h"
#include "shared/data/strategy/playcards.h"
#include "shared/events/item_events.h"
#include "shared/events/playcard_events.h"

namespace scorvex::strategy::Playcards {
namespace {

ItemSlot RequireSlotFor(const ItemComponent& item, const GameData& gameData) {
    const auto& itemTemplate = gameData.GetItemTemplate(item.TemplateId);
    const auto slot = SlotFor(itemTemplate, gameData);
    if (slot == ItemSlot::None) throw InvalidOperationException(Format("Unknown items type {0}.", itemTemplate.Type));
    return slot;
}

template <class Event>
Event SlotEvent(const ItemComponent& item, ItemSlot slot, const PlaycardComponent& playcard) {
    return {.ItemId = item.Id,
            .ItemTemplateId = item.TemplateId,
            .ItemSlot = slot,
            .PlaycardItemId = playcard.Id,
            .PlaycardTemplateId = playcard.TemplateId};
}

/// The part of the copies needed for the next level that the playcard lacks.
double MissingShare(std::int32_t needed, std::int32_t spare) {
    // With 10 needed and 4 spare the share is 0.6. The cast keeps 4 / 10 from being an integer
    // division, which would give 0. A spare count of zero or less gives the full share of 1.
    if (needed < 1 || needed <= spare) return 0;
    return spare < 1 ? 1 : 1 - static_cast<double>(spare) / needed;
}

}  // namespace

// Returns a reference, so that equipping and unequipping can write the slot through it.
std::int32_t& ItemIdInSlot(PlaycardComponent& playcard, ItemSlot slot) {
    switch (slot) {
        case ItemSlot::Utility: return playcard.UtilityItemId;
        case ItemSlot::RangedWeapon: return playcard.RangeWeaponItemId;
        case ItemSlot::MeleeWeapon: return playcard.MeleeWeaponItemId;
        case ItemSlot::Skin: return playcard.SkinItemId;
        case ItemSlot::Armor: return playcard.ArmorItemId;
        case ItemSlot::Ammo: return playcard.AmmoItemId;
        default: throw InvalidOperationException(Format("Unknown items slot {0}.", slot));
    }
}

ItemSlot SlotFor(const ItemTemplate& itemTemplate, const GameData& gameData) {
    switch (itemTemplate.Type) {
        case ItemType::Weapon:
            return gameData.GetWeaponTemplate(itemTemplate.Id).IsMelee() ? ItemSlot::MeleeWeapon
                                                                         : ItemSlot::RangedWeapon;
        case ItemType::UtilityItem: return ItemSlot::Utility;
        case ItemType::PlaycardSkin: return ItemSlot::Skin;
        case ItemType::ArmorItem: return ItemSlot::Armor;
        case ItemType::AmmoItem: return ItemSlot::Ammo;
        default: return ItemSlot::None;
    }
}

// The slot is emptied first, since `EquipItemInSlot` overwrites the id without releasing the item
// that was there. Only a single unit is worn: the equipped mark applies to a whole entity, and
// `TakeUnits` passes over marked entities, so wearing a full stack would withdraw it from stock.
std::int32_t Wear(std::int32_t playcardItemId, std::int32_t itemId, ExecutionContext& context) {
    UnequipItemInSlot(playcardItemId, RequireSlotFor(context.Get<ItemsHelper>().GetItem(itemId), context.GameData()),
                      context);
    const auto isStack = ItemsFilter::IsStacked(context.Get<ItemsHelper>().Get(itemId));
    const auto unitId = isStack ? Items::UnstackInstance(itemId, context) : itemId;
    EquipItemInSlot(playcardItemId, unitId, context);
    return unitId;
}

void EquipItemInSlot(std::int32_t playcardItemId, std::int32_t itemId, ExecutionContext& context) {
    const auto& items = context.Get<ItemsHelper>();
    auto& playcard = items.GetPlaycard(playcardItemId);
    auto& entity = items.Get(itemId);
    const auto& item = items.GetItem(entity);
    // Found before anything is written, so an item that cannot be worn throws with the playcard
    // untouched.
    const auto slot = RequireSlotFor(item, context.GameData());

    ItemIdInSlot(playcard, slot) = itemId;
    entity.AddComponent(EquipedItemComponent{.OwnerId = playcardItemId});
    context.Raise(SlotEvent<ItemEquipedEvent>(item, slot, playcard));
}

std::int32_t UnequipItemInSlot(std::int32_t playcardItemId, ItemSlot slot, ExecutionContext& context) {
    const auto& items = context.Get<ItemsHelper>();
    auto& playcard = items.GetPlaycard(playcardItemId);
    // The slot is cleared and its id returned even if the entity is not found; only the component
    // removal and the event depend on finding it.
    const auto itemId = std::exchange(ItemIdInSlot(playcard, slot), 0);
    if (auto* entity = items.Find(itemId)) {
        entity->RemoveComponent<EquipedItemComponent>();
        context.Raise(SlotEvent<ItemUnequipedEvent>(items.GetItem(*entity), slot, playcard));
    }
    return itemId;
}

void AddToSquad(std::int32_t playcardItemId, std::int32_t squadOrdinalNumber, ExecutionContext& context) {
    auto& playcard = context.Get<ItemsHelper>().GetPlaycard(playcardItemId);
    // Comes before the assignment, or the new arrival would be cleared out along with the old
    // occupant. Only the target place is cleared, so a playcard moving from another place keeps
    // its equipment.
    ClearSquadSlot(squadOrdinalNumber, context);
    playcard.SquadOrdinalNumber = squadOrdinalNumber;
    context.Raise(
        PlaycardAddedToSquadEvent{.PlaycardItemId = playcardItemId, .SquadOrdinalNumber = squadOrdinalNumber});
}

void RemoveFromSquad(std::int32_t playcardItemId, ExecutionContext& context) {
    auto& playcard = context.Get<ItemsHelper>().GetPlaycard(playcardItemId);
    const auto from = std::exchange(playcard.SquadOrdinalNumber, PlaycardComponent::NoSquadId);
    context.Raise(PlaycardRemovedFromSquadEvent{.PlaycardItemId = playcardItemId, .FromSquadOrdinalNumber = from});
}

void ClearSquadSlot(std::int32_t squadOrdinalNumber, ExecutionContext& context) {
    const auto& items = context.Get<ItemsHelper>();
    for (const auto& entity : items.ListPlaycards()) {
        const auto& playcard = items.GetPlaycard(entity);
        if (playcard.SquadOrdinalNumber != squadOrdinalNumber) continue;
        RemoveFromSquad(playcard.Id, context);
        // `RemoveFromSquad` leaves equipment alone, so it is taken off here. Weapons and the skin
        // stay on.
        for (const auto slot : {ItemSlot::Utility, ItemSlot::Ammo, ItemSlot::Armor}) {
            UnequipItemInSlot(playcard.Id, slot, context);
        }
    }
}

// The cost is worked out while the copies are still there, because the price of missing ones
// depends on their number. The payment is made without `SkipErrors`, and comes before the level
// rises. `level` goes on referring to the level being left, which sets the reward and the event's
// original level.
void UpgradePlaycard(std::int32_t playcardItemId, ExecutionContext& context, bool isPaid) {
    const auto& helpers = context.Get<StrategyHelpers>();
    const auto& item = helpers.Items.GetItem(playcardItemId);
    auto& playcard = helpers.Items.GetPlaycard(playcardItemId);
    const auto& level = context.GameData().GetPlaycardLevelTemplate(playcard.Level);

    auto cost = helpers.BuffHelper.GetPlaycardUpgradeCost(GetPlaycardUpgradeCost(level, item, isPaid));
    // Rewrites the entries of `cost` as the changes made, so the event below carries a paid cost
    // as negative amounts.
    Items::SubtractCost(cost, context);
    const auto spareCopies = std::max(item.Quantity, 1) - 1;
    // One copy stands for the playcard itself. With 5 held and 10 needed, a paid upgrade spends
    // the 4 spare ones, while an unpaid one asks for all 10 and fails in `ModifyInstanceQuantity`.
    const auto spent = isPaid ? std::min(level.PlaycardsForUpgrade, spareCopies) : level.PlaycardsForUpgrade;
    Items::ModifyInstanceQuantity(playcardItemId, WrappingNegate(spent), context);

    playcard.Level = WrappingAdd(playcard.Level, 1);
    GrantLevelReward(level, context);
    context.Raise(PlaycardUpgradedEvent{.PlaycardItemId = playcardItemId,
                                        .PlaycardTemplateId = playcard.TemplateId,
                                        .OriginalLevel = level.Id,
                                        .NewLevel = playcard.Level,
                                        .QuantityForLevelUp = level.PlaycardsForUpgrade,
                                        .UpgradeCost = std::move(cost)});
}

ItemsWithQuantity GetPlaycardUpgradeCost(const PlaycardLevelTemplate& playcardLevelTemplate,
                                         const ItemComponent& playcardItem, bool isPaid) {
    const auto& level = playcardLevelTemplate;
    if (!isPaid) return level.CostOfUpgrade ? ToItems(level.CostOfUpgrade) : ItemsWithQuantity();

    ItemsWithQuantity cost;
    if (const auto& fee = level.CostOfPaidUpgrade) AddAbs(cost, fee->Item->Id, fee->Quantity);
    if (const auto& allCopies = level.CostOfAllPlaycards) {
        // Needing 8 with 7 held leaves 6 spare and a missing share of 0.25; at 50 for all copies
        // that is 12.5, rounded up to 13.
        const auto share =
            MissingShare(WrappingAbs(level.PlaycardsForUpgrade), WrappingSubtract(playcardItem.Quantity, 1));
        AddAbs(cost, allCopies->Item->Id, CeilToInt(share * allCopies->Quantity));
    }
    return cost;
}

void GrantLevelReward(const PlaycardLevelTemplate& playcardLevelTemplate, ExecutionContext& context) {
    const ItemsWithQuantity reward{{ItemIds::Experience, playcardLevelTemplate.ExperienceReward}};
    Items::AddReward(context.Get<BuffHelper>().GetPlaycardUpgradeReward(reward), context);
}

}  // namespace scorvex::strategy::Playcards
