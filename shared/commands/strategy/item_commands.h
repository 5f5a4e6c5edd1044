#pragma once

#include <cstdint>

#include "base/ordered_set.h"
#include "base/text.h"
#include "shared/commands/strategy_command.h"
#include "shared/data/strategy/strategy_enums.h"
#include "shared/data/values/items_with_quantity.h"

// Changes to single items of the inventory.
namespace scorvex {

/// The price grows with the number of modifications that the weapon already has.
struct InstallWeaponModificationCommand final : StrategyCommand {
    std::int32_t WeaponItemId = 0;
    std::int32_t WeaponModificationItemId = 0;

    SCORVEX_COMMAND(InstallWeaponModificationCommand, WeaponItemId, WeaponModificationItemId)
    std::string ToString() const override;
};

/// A paid removal returns the modification to the inventory; a free one destroys it.
struct RemoveWeaponModificationCommand final : StrategyCommand {
    std::int32_t WeaponItemId = 0;
    Text WeaponModificationTemplateId;
    bool IsPaid = false;

    SCORVEX_COMMAND(RemoveWeaponModificationCommand, WeaponItemId, WeaponModificationTemplateId, IsPaid)
    std::string ToString() const override;
};

/// Turns modifications into weapon parts.
struct ScrapWeaponModificationCommand final : StrategyCommand {
    std::int32_t WeaponModificationItemId = 0;
    std::int32_t Count = 0;

    SCORVEX_COMMAND(ScrapWeaponModificationCommand, WeaponModificationItemId, Count)
    std::string ToString() const override;
};

/// Trades a fixed number of talents, taken from these stacks in order, for a random one of another kind.
struct TransmuteTalentsCommand final : StrategyCommand {
    OrderedSet<std::int32_t> TalentItemIds;

    SCORVEX_COMMAND(TransmuteTalentsCommand, TalentItemIds)
    std::string ToString() const override;
};

/// Throws an item away with its whole stack.
struct TrashItemCommand final : StrategyCommand {
    std::int32_t ItemId = 0;

    SCORVEX_COMMAND(TrashItemCommand, ItemId)
    std::string ToString() const override;
};

/// The server gives and takes items, as for a clan donation or a tournament prize.
struct ItemTransactionCommand final : strategy::ServerSideCommand {
    Shared<ItemsWithQuantity> ItemChanges;  ///< Signed counts.
    ItemOrigin Origin{};

    SCORVEX_COMMAND(ItemTransactionCommand, ItemChanges, Origin)
    std::string ToString() const override;
};

}  // namespace scorvex
