#pragma once

// The player's inventory. An item id names an instance in the world, a template id a record of the game data.

#include "shared/data/battle/battle_enums.h"
#include "shared/data/strategy/strategy_enums.h"
#include "shared/data/values/items_with_quantity.h"
#include "shared/events/event.h"
#include "shared/world/process_type.h"

namespace scorvex {

/// The player's total of one item changed. `IsCapped`: storage limited the change that was attempted.
struct ItemsChangedEvent final : IEvent {
    Text ItemTemplateId;
    std::int32_t OriginalQuantity = 0;
    std::int32_t NewQuantity = 0;
    std::int32_t AttemptedValue = 0;
    bool IsCapped = false;
    ItemType Type{};
    static const RecordType& Table();
};

/// The server granted or took items. `Origin` names an `ItemOrigin`.
struct ItemTransactionEvent final : IEvent {
    Text Origin;
    Text ItemChangesString;
    static const RecordType& Table();
};

/// One unit was split off a stack into an instance of its own.
struct ItemUnstackedEvent final : IEvent {
    Text ItemTemplateId;
    std::int32_t OriginalQuantity = 0;
    std::int32_t NewQuantity = 0;
    static const RecordType& Table();
};

/// An item became busy or free.
struct ItemOccupationChangedEvent final : IEvent {
    std::int32_t ItemId = 0;
    Text ItemTemplateId;
    Occupation OriginalOccupation{};
    Occupation NewOccupation{};
    static const RecordType& Table();
};

/// An item was put into a slot of a playcard.
struct ItemEquipedEvent final : IEvent {
    std::int32_t ItemId = 0;
    Text ItemTemplateId;
    scorvex::ItemSlot ItemSlot{};
    std::int32_t PlaycardItemId = 0;
    Text PlaycardTemplateId;
    static const RecordType& Table();
};

/// An item was taken out of a slot of a playcard.
struct ItemUnequipedEvent final : IEvent {
    std::int32_t ItemId = 0;
    Text ItemTemplateId;
    scorvex::ItemSlot ItemSlot{};
    std::int32_t PlaycardItemId = 0;
    Text PlaycardTemplateId;
    static const RecordType& Table();
};

/// A new level or league made items available.
struct ItemsUnlockedEvent final : IEvent {
    SharedList<std::string> ItemTemplateIds;
    static const RecordType& Table();
};

/// The player received utility items.
struct UtilityItemAddedEvent final : IEvent {
    Text ItemTemplateId;
    static const RecordType& Table();
};

/// The player received ammunition.
struct AmmoItemAddedEvent final : IEvent {
    Text ItemTemplateId;
    static const RecordType& Table();
};

/// The player received armour.
struct ArmorItemAddedEvent final : IEvent {
    Text ItemTemplateId;
    static const RecordType& Table();
};

/// An upgrade token was received. Both target levels are the same when it had nothing to raise.
struct UpgradeTokenAppliedEvent final : IEvent {
    Text TemplateId;
    ItemType TargetItemType{};
    std::int32_t TargetLevel = 0;
    Text TargetTemplateId;
    std::int32_t TargetOriginalLevel = 0;
    std::int32_t TargetNewLevel = 0;
    static const RecordType& Table();
};

/// Another utility item is now the free one.
struct FreeUtilityItemUpdatedEvent final : IEvent {
    Text OldUtilityItemTemplateId;
    std::int32_t OldUtilityItemUsedCount = 0;
    Text NewUtilityItemTemplateId;
    static const RecordType& Table();
};

/// An item wore out.
struct ItemHasBrokenEvent final : IEvent {
    std::int32_t ItemId = 0;
    Text ItemTemplateId;
    static const RecordType& Table();
};

/// The player sold items.
struct ItemWasSoldEvent final : IEvent {
    std::int32_t ItemId = 0;
    Text ItemTemplateId;
    std::int32_t Count = 0;
    Text SellingPriceItemTemplateId;
    std::int32_t SellingPrice = 0;
    static const RecordType& Table();
};

/// The player received one weapon.
struct WeaponAddedEvent final : IEvent {
    std::int32_t ItemId = 0;
    Text WeaponTemplateId;
    static const RecordType& Table();
};

/// A modification was installed on a weapon.
struct WeaponModificationInstalledEvent final : IEvent {
    std::int32_t WeaponItemId = 0;
    Text WeaponTemplateId;
    Text WeaponModificationTemplateId;
    static const RecordType& Table();
};

/// A modification was taken off a weapon; a free removal destroys it.
struct WeaponModificationRemovedEvent final : IEvent {
    std::int32_t WeaponItemId = 0;
    Text WeaponTemplateId;
    Text WeaponModificationTemplateId;
    bool IsDestroyed = false;
    static const RecordType& Table();
};

/// Modifications were scrapped for parts.
struct WeaponModificationScrappedEvent final : IEvent {
    std::int32_t WeaponModificationItemId = 0;
    Text WeaponModificationId;
    std::int32_t Count = 0;
    static const RecordType& Table();
};

/// Weapons were scrapped for parts.
struct WeaponScrappedEvent final : IEvent {
    std::int32_t WeaponItemId = 0;
    Text WeaponTemplateId;
    std::int32_t Count = 0;
    SharedList<std::string> WeaponModificationTemplateIds;
    bool IsCareful = false;
    static const RecordType& Table();
};

/// The player tried to upgrade a weapon.
struct WeaponUpgradedEvent final : IEvent {
    std::int32_t ItemId = 0;
    Text TemplateId;
    std::int32_t OriginalLevel = 0;
    std::int32_t NewLevel = 0;
    std::int32_t WeaponPartsForLevelUp = 0;
    Shared<ItemsWithQuantity> UpgradeCost;
    float Roll = 0;
    float Difficulty = 0;
    bool IsSuccess = false;
    static const RecordType& Table();
};

/// The player received one car.
struct CarAddedEvent final : ITrackedEvent {
    Text CarTemplateId;
    static const RecordType& Table();
};

/// A car became the squad's.
struct CarAddedToSquadEvent final : IEvent {
    Text CarTemplateId;
    static const RecordType& Table();
};

/// A car made way for another in the squad.
struct CarRemovedFromSquadEvent final : IEvent {
    Text CarTemplateId;
    static const RecordType& Table();
};

}  // namespace scorvex
