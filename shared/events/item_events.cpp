/*
 * Defines the record tables of the inventory events, pairing each struct with the names of its
 * fields in declaration order. The structs hold plain data and no logic, so a table and its struct
 * have to be changed together. `CarAddedEvent` is the one `ITrackedEvent` here, so formulas in the
 * game data depend on its class and field names.
 */
#include "shared/events/item_events.h"

namespace scorvex {

// The header only declares `Table`, so a new event needs an entry here or code that uses its table
// will not link. In the two equip events `ItemSlot` is the field, not the enum of the same name.
// Keep spellings such as `ItemEquipedEvent` as they are in the header.
SCORVEX_RECORD(ItemsChangedEvent, ItemTemplateId, OriginalQuantity, NewQuantity, AttemptedValue, IsCapped, Type)
SCORVEX_RECORD(ItemTransactionEvent, Origin, ItemChangesString)
SCORVEX_RECORD(ItemUnstackedEvent, ItemTemplateId, OriginalQuantity, NewQuantity)
SCORVEX_RECORD(ItemOccupationChangedEvent, ItemId, ItemTemplateId, OriginalOccupation, NewOccupation)
SCORVEX_RECORD(ItemEquipedEvent, ItemId, ItemTemplateId, ItemSlot, PlaycardItemId, PlaycardTemplateId)
SCORVEX_RECORD(ItemUnequipedEvent, ItemId, ItemTemplateId, ItemSlot, PlaycardItemId, PlaycardTemplateId)
SCORVEX_RECORD(ItemsUnlockedEvent, ItemTemplateIds)
SCORVEX_RECORD(UtilityItemAddedEvent, ItemTemplateId)
SCORVEX_RECORD(AmmoItemAddedEvent, ItemTemplateId)
SCORVEX_RECORD(ArmorItemAddedEvent, ItemTemplateId)
SCORVEX_RECORD(UpgradeTokenAppliedEvent, TemplateId, TargetItemType, TargetLevel, TargetTemplateId, TargetOriginalLevel,
               TargetNewLevel)
SCORVEX_RECORD(FreeUtilityItemUpdatedEvent, OldUtilityItemTemplateId, OldUtilityItemUsedCount, NewUtilityItemTemplateId)
SCORVEX_RECORD(ItemHasBrokenEvent, ItemId, ItemTemplateId)
SCORVEX_RECORD(ItemWasSoldEvent, ItemId, ItemTemplateId, Count, SellingPriceItemTemplateId, SellingPrice)
SCORVEX_RECORD(WeaponAddedEvent, ItemId, WeaponTemplateId)
SCORVEX_RECORD(WeaponModificationInstalledEvent, WeaponItemId, WeaponTemplateId, WeaponModificationTemplateId)
SCORVEX_RECORD(WeaponModificationRemovedEvent, WeaponItemId, WeaponTemplateId, WeaponModificationTemplateId,
               IsDestroyed)
SCORVEX_RECORD(WeaponModificationScrappedEvent, WeaponModificationItemId, WeaponModificationId, Count)
SCORVEX_RECORD(WeaponScrappedEvent, WeaponItemId, WeaponTemplateId, Count, WeaponModificationTemplateIds, IsCareful)
SCORVEX_RECORD(WeaponUpgradedEvent, ItemId, TemplateId, OriginalLevel, NewLevel, WeaponPartsForLevelUp, UpgradeCost,
               Roll, Difficulty, IsSuccess)
SCORVEX_RECORD(CarAddedEvent, CarTemplateId)
SCORVEX_RECORD(CarAddedToSquadEvent, CarTemplateId)
SCORVEX_RECORD(CarRemovedFromSquadEvent, CarTemplateId)

}  // namespace scorvex
