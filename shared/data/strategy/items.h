#pragma once

#include <cstdint>
#include <string>

#include "base/ordered_set.h"
#include "base/text.h"
#include "shared/data/model/document.h"
#include "shared/data/model/icon.h"
#include "shared/data/strategy/strategy_enums.h"

namespace scorvex {

struct AbilityTemplate;
struct EffectTemplate;
struct League;
struct WeaponEffectTemplate;

/// What decides which items are available to a player.
class IPlayerStanding {
public:
    virtual std::int32_t Level() const = 0;
    virtual std::int32_t GangLevel() const = 0;
    /// Whether the league is the player's best one or below it.
    virtual bool HasPassedLeague(const std::string& leagueId) const = 0;

protected:
    ~IPlayerStanding() = default;
};

/// The two pictures of an item.
struct ItemIconSet final : Document {
    std::string Id;
    Embedded<Icon> Small;
    Embedded<Icon> Big;
};

/// Anything a player can own, currencies included. Every concrete kind of goods embeds one with its own id.
struct ItemTemplate final : Document {
    std::string Id;
    LocalizedString DisplayName;
    LocalizedString Description;
    DocumentReference<ItemIconSet> IconSet;
    ItemType Type{};
    std::int32_t UnlockLevel = 0;
    std::int32_t UnlockGangLevel = 0;
    DocumentReference<League> UnlockLeague;
    ItemFlags InitialFlags{};  ///< What a new instance of the item receives.

    /// Whether the player's level, gang level and league make the item available.
    bool IsUnloked(const IPlayerStanding& player) const;
    /// Whether a case or the roulette may give this item. Ids in the set count as unlocked; the set may be null.
    bool IsDropped(const IPlayerStanding& player, const OrderedSet<std::string>* unlockedItemTemplateIds,
                   ItemFlags dropRestrictionFlags) const;
};

/// What an item does for its carrier in battle.
struct ItemBonusTemplate final : Document {
    std::int32_t Id = 0;
    Text DisplayName;
    ReadOnlyList<EffectTemplate> OwnerEffects;
    ReferenceList<WeaponEffectTemplate> WeaponEffects;
    ReadOnlyList<AbilityTemplate> GrantedAbilities;
};

/// Armour that a playcard wears into battle.
struct ArmorItemTemplate final : Document {
    std::string Id;
    Embedded<ItemTemplate> Item;
    ReadOnlyList<ItemBonusTemplate> Bonuses;
};

/// Ammunition that a playcard takes into battle.
struct AmmoItemTemplate final : Document {
    std::string Id;
    Embedded<ItemTemplate> Item;
    ReadOnlyList<ItemBonusTemplate> Bonuses;
};

/// A grenade, mine, medicine or other item that a playcard carries and uses in battle.
struct UtilityItemTemplate final : Document {
    std::string Id;
    UtilityItemTemplateKind Kind{};
    Embedded<ItemTemplate> Item;
    float Parameter = 0;
    ReadOnlyList<ItemBonusTemplate> Bonuses;
    LocalizedString UseConfirmLabel;
    LocalizedString UseConfirmUseOnTargetLabel;
};

/// A token that raises a playcard to a fixed level.
struct UpgradeTokenTemplate final : Document {
    std::string Id;
    Embedded<ItemTemplate> Item;
    DocumentReference<ItemTemplate> UpgradedItem;
    std::int32_t Level = 0;
};

}  // namespace scorvex
