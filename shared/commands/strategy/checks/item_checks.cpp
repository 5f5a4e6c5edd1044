// Items, weapons and what playcards wear.

#include <algorithm>

#include "shared/commands/strategy/checks/check_support.h"
#include "shared/data/strategy/global_settings.h"
#include "shared/data/strategy/playcards.h"

namespace scorvex::strategy::Check {

using namespace detail;

namespace {

const WeaponComponent& WeaponOf(const Entity& entity) { return entity.RequireComponent<WeaponComponent>(); }

/// The first answer for one of the items that is not true, or else true.
template <class Test>
Verdict ForEachItem(const ItemIdList& itemIds, Test test) {
    // Stops at the first false or CannotTell, so the order of the ids decides which one is
    // reported: a missing item ahead of a failing one gives CannotTell, behind it false. The
    // comparison with true catches both. An empty list passes.
    for (const auto itemId : itemIds) {
        if (const Verdict verdict = test(itemId); verdict != true) return verdict;
    }
    return true;
}

}  // namespace

Verdict HasEnoughItems(Services services, const Text& itemTemplateId, std::int32_t count) {
    // A null id must leave here, before it is dereferenced for the quantity below.
    if (!itemTemplateId) return CannotTell;
    const bool keepsOne = Data(services).GetItemTemplate(itemTemplateId).Type == ItemType::Playcard;
    // The count is widened before abs because the magnitude of INT32_MIN does not fit 32 bits. For
    // a playcard, a count of 3 or of -3 needs 4 copies, and even a count of 0 needs 1.
    return Helpers(services).Items.GetQuantity(*itemTemplateId) >= std::abs(std::int64_t{count}) + (keepsOne ? 1 : 0);
}

bool ItemIsExists(Services services, std::int32_t itemId) { return Helpers(services).Items.Find(itemId) != nullptr; }

Verdict ItemTypeIs(Services services, std::int32_t itemId, ItemType itemType) {
    return AboutItem(services, itemId, [&](const Entity& item) {
        return Data(services).GetItemTemplate(ItemOf(item).TemplateId).Type == itemType;
    });
}

Verdict ItemTypeIsNot(Services services, std::int32_t itemId, ItemType itemType) {
    // Built on the positive form, so a missing item gives CannotTell here too and does not pass as
    // an item of another type.
    return Not(ItemTypeIs(services, itemId, itemType));
}

bool ItemTemplateIsExist(Services services, const Text& itemTemplateId) {
    return Data(services).HasItemTemplate(itemTemplateId);
}

Verdict ItemCountIsGrantable(Services services, const Text& itemTemplateId, std::int64_t count) {
    // An unknown template is another predicate's failure.
    const auto* itemTemplate = itemTemplateId ? Data(services).FindItemTemplate(itemTemplateId) : nullptr;
    if (!itemTemplate) return true;
    // The lowest count let through is -2147483647, whose magnitude still fits 32 bits; that of
    // INT32_MIN does not.
    if (count < -INT32_MAX) return false;
    // For these templates the limit applies to this grant alone: what the player already owns is
    // not counted, and the room check below is never reached.
    if (Items::IsGrantedUnitByUnit(*itemTemplate, Data(services))) return count <= Items::MaxSeparateUnits;
    // Compares with the room left in a 32-bit quantity: with 2147483000 owned, 647 more pass and
    // 648 fail. Clamping the owned quantity at 0 keeps the subtraction from overflowing, and a
    // negative count passes.
    return count <= INT32_MAX - std::max(0, Helpers(services).Items.GetQuantity(itemTemplate->Id));
}

Verdict ItemHasFlag(Services services, std::int32_t itemId, ItemFlags flag) {
    return AboutItem(services, itemId, [&](const Entity& item) { return HasFlag(ItemOf(item).Flags, flag); });
}

Verdict ItemHasNoFlag(Services services, std::int32_t itemId, ItemFlags flag) {
    // Tests with HasAnyFlag instead of negating ItemHasFlag, so with several flags combined in one
    // argument the two predicates need not be opposites.
    return AboutItem(services, itemId, [&](const Entity& item) { return !HasAnyFlag(ItemOf(item).Flags, flag); });
}

Verdict ItemQuantityIsGreaterOrEqualsThan(Services services, std::int32_t itemId, std::int32_t quantity) {
    return AboutItem(services, itemId, [&](const Entity& item) { return ItemOf(item).Quantity >= quantity; });
}

Verdict ItemIsDeletable(Services services, std::int32_t itemId) {
    return ItemHasNoFlag(services, itemId, ItemFlags::NotDeletable);
}

Verdict ItemIsStacked(Services services, std::int32_t itemId) {
    return AboutItem(services, itemId, ItemsFilter::IsStacked);
}

Verdict ItemIsNotStacked(Services services, std::int32_t itemId) { return Not(ItemIsStacked(services, itemId)); }

Verdict ItemIsOccupied(Services services, std::int32_t itemId) {
    return AboutItem(services, itemId, ItemsFilter::IsOccupied);
}

Verdict ItemIsNotOccupied(Services services, std::int32_t itemId) { return Not(ItemIsOccupied(services, itemId)); }

Verdict ItemIsEquipped(Services services, std::int32_t itemId) {
    return AboutItem(services, itemId, ItemsFilter::IsEquiped);
}

Verdict ItemIsNotEquipped(Services services, std::int32_t itemId) { return Not(ItemIsEquipped(services, itemId)); }

Verdict ItemFitsInSlot(Services services, std::int32_t itemId, ItemSlot slot) {
    // The return type is spelled out because the branches differ: the weapon case yields a bool,
    // the others a Verdict.
    return AboutItem(services, itemId, [&](const Entity& item) -> Verdict {
        switch (slot) {
            case ItemSlot::RangedWeapon:
            case ItemSlot::MeleeWeapon: {
                const auto* weapon = Data(services).FindWeaponTemplate(ItemOf(item).TemplateId);
                // An item without a weapon template fits neither weapon slot. Otherwise both sides
                // must agree: a melee weapon asked about the ranged slot compares true with false
                // and fails.
                return weapon && weapon->IsMelee() == (slot == ItemSlot::MeleeWeapon);
            }
            case ItemSlot::Utility: return ItemTypeIs(services, itemId, ItemType::UtilityItem);
            case ItemSlot::Skin: return ItemTypeIs(services, itemId, ItemType::PlaycardSkin);
            case ItemSlot::Armor: return ItemTypeIs(services, itemId, ItemType::ArmorItem);
            case ItemSlot::Ammo: return ItemTypeIs(services, itemId, ItemType::AmmoItem);
            // A slot value without a case is treated as a programming error and throws, unlike an
            // item that merely does not fit.
            default: throw InvalidOperationException(Format("Unknown items slot {0}.", slot));
        }
    });
}

bool TalentsQuantityEnoughToTransmute(Services services, const ItemIdList& itemIds) {
    // Summed in 64 bits, so that several large stacks cannot overflow the total. It is the
    // quantities that count, not the number of ids: two stacks of 2 and 3 make 5.
    std::int64_t talents = 0;
    for (const auto itemId : itemIds) talents += Helpers(services).Items.GetItem(itemId).Quantity;
    return talents >= Data(services).Global().TalentTransmutationCount;
}

bool Each::HasEnoughItems(Services services, const ItemsWithQuantity& itemsWithQuantity) {
    return std::all_of(itemsWithQuantity.begin(), itemsWithQuantity.end(), [&](const auto& entry) {
        // The Check:: prefix is needed because inside a member of Each the plain name finds the
        // Each form first and hides the single-item one. Comparing with true turns CannotTell into
        // false, since this form answers a plain bool. Every entry must pass on its own, and an
        // empty map passes.
        return Check::HasEnoughItems(services, entry.first, entry.second) == true;
    });
}

bool Each::ItemIsExists(Services services, const ItemIdList& itemIds) {
    return std::ranges::all_of(itemIds, [&](std::int32_t itemId) { return Check::ItemIsExists(services, itemId); });
}

Verdict Each::ItemTypeIs(Services services, const ItemIdList& itemIds, ItemType itemType) {
    return ForEachItem(itemIds, [&](std::int32_t itemId) { return Check::ItemTypeIs(services, itemId, itemType); });
}

Verdict Each::ItemIsNotOccupied(Services services, const ItemIdList& itemIds) {
    return ForEachItem(itemIds, [&](std::int32_t itemId) { return Check::ItemIsNotOccupied(services, itemId); });
}

Verdict WeaponTypeIs(Services services, std::int32_t weaponItemId, WeaponType weaponType) {
    return AboutItem(services, weaponItemId, [&](const Entity& weapon) {
        return Data(services).GetWeaponTemplate(ItemOf(weapon).TemplateId).Type == weaponType;
    });
}

Verdict WeaponHasModificationSlots(Services services, std::int32_t weaponItemId) {
    return AboutItem(services, weaponItemId, [&](const Entity& weapon) {
        // The comparison is strict, as one more modification has to fit: with a maximum of 3, a
        // weapon with 2 installed passes and one with 3 fails.
        return std::ssize(WeaponOf(weapon).WeaponModificationTemplateIds) <
               Data(services).WeaponModificationsSettings().MaximumWeaponModifications;
    });
}

Verdict WeaponHasNoModification(Services services, std::int32_t weaponItemId, std::int32_t weaponModificationItemId) {
    return AboutItems(services, weaponItemId, weaponModificationItemId, [&](const Entity& weapon, const Entity& item) {
        const auto& installed = WeaponOf(weapon).WeaponModificationTemplateIds;
        // Installed modifications are kept as template ids, so the item is resolved to its
        // template first. A second item of the same template is therefore refused as well.
        return !installed.Contains(Data(services).GetWeaponModificationTemplate(ItemOf(item).TemplateId).Id);
    });
}

Verdict WeaponCanHaveModification(Services services, std::int32_t weaponItemId, std::int32_t weaponModificationItemId) {
    return AboutItems(services, weaponItemId, weaponModificationItemId, [&](const Entity& weapon, const Entity& item) {
        // Only the melee or ranged nature of the weapon matters to the restriction; its exact type
        // plays no part.
        const bool isMelee = Data(services).GetWeaponTemplate(WeaponOf(weapon).TemplateId).IsMelee();
        const auto restriction = Data(services).GetWeaponModificationTemplate(ItemOf(item).TemplateId).Restriction;
        switch (restriction) {
            case WeaponModificationTemplateRestriction::None: return true;
            case WeaponModificationTemplateRestriction::MeleeWeapon: return isMelee;
            case WeaponModificationTemplateRestriction::RangedWeapon: return !isMelee;
        }
        // Reached only by a restriction outside the three cases above. A value added to the
        // enumeration needs its own case, or this predicate throws for it.
        throw InvalidOperationException(
            Format("Unknown value '{0}' for enumeration '{1}'.", restriction, "WeaponModificationTemplateRestriction"));
    });
}

Verdict WeaponHasModification(Services services, std::int32_t weaponItemId, const Text& weaponModificationTemplateId) {
    return AboutItem(services, weaponItemId, [&](const Entity& weapon) {
        const auto& installed = WeaponOf(weapon).WeaponModificationTemplateIds;
        // The null test comes first to guard the dereference. A null template id gives false, not
        // CannotTell, which is left for a missing weapon.
        return weaponModificationTemplateId && installed.Contains(*weaponModificationTemplateId);
    });
}

Verdict CouldPurchaseWeaponModificationInstallation(Services services, std::int32_t weaponItemId) {
    return AboutItem(services, weaponItemId, [&](const Entity& weapon) {
        // The price is worked out from the weapon's own component, so it has to be asked for
        // before the modification is installed. Every kind of item in it must be covered.
        return Each::HasEnoughItems(services, Prices::OfNextModification(services, WeaponOf(weapon)));
    });
}

Verdict CouldPurchaseWeaponModificationRemoval(Services services, std::int32_t weaponItemId, bool isPaid) {
    // A free removal passes before the weapon is looked up, so it answers true even for an unknown
    // id. Conditions that rely on the weapon need a predicate of their own for that.
    if (!isPaid) return true;
    if (!ItemIsExists(services, weaponItemId)) return CannotTell;
    // The removal cost comes from the settings and does not depend on the weapon, whose existence
    // alone was tested above.
    return CanPay(services, *Data(services).WeaponModificationsSettings().RemovalCost);
}

Verdict PlaycardHasItemInSlot(Services services, std::int32_t playcardItemId, ItemSlot itemSlot) {
    return AboutItem(services, playcardItemId, [&](const Entity& playcard) {
        // An item id of 0 stands for an empty slot.
        return Playcards::ItemIdInSlot(PlaycardOf(playcard), itemSlot) != 0;
    });
}

Verdict PlaycardCanEquipItem(Services services, std::int32_t playcardItemId, std::int32_t itemId) {
    return AboutItems(services, playcardItemId, itemId, [&](const Entity& playcard, const Entity& item) {
        const auto& gameData = Data(services);
        const auto& wearer = gameData.GetPlaycardTemplate(PlaycardOf(playcard).TemplateId);
        const auto& itemTemplate = gameData.GetItemTemplate(ItemOf(item).TemplateId);
        if (itemTemplate.Type == ItemType::Weapon) {
            const auto& weapon = gameData.GetWeaponTemplate(itemTemplate.Id);
            // The specialization must match in every case. Beyond that, a PvP weapon suits any
            // playcard of that specialization, while another weapon must also be listed in the
            // playcard's template.
            return wearer.WeaponSpecialization == weapon.Type && (weapon.IsPvp || wearer.Weapons.Contains(weapon));
        }
        // Skins must be listed for the playcard. Items that are neither weapons nor skins pass
        // without a further test, so this predicate alone does not show that such an item is
        // equipment.
        return itemTemplate.Type != ItemType::PlaycardSkin ||
               wearer.Skins.Contains(gameData.GetPlaycardSkinTemplate(itemTemplate.Id));
    });
}

Verdict CouldEquippingPlaycardItem(Services services, std::int32_t playcardItemId, std::int32_t equipmentItemId) {
    return AboutItems(services, playcardItemId, equipmentItemId, [&](const Entity& playcard, const Entity& item) {
        const auto& wearer = Data(services).GetPlaycardTemplate(PlaycardOf(playcard).TemplateId);
        // Two conditions hold together: the playcard's template lists this equipment, and no
        // equipping process already involves the playcard. A running process for a different item
        // blocks it too, since the search goes by playcard and not by equipment.
        return wearer.Items.Contains(Data(services).GetPlaycardEquipment(ItemOf(item).TemplateId)) &&
               !Helpers(services).Processes.FindInvolving(ProcessType::PlaycardEquipping, playcardItemId);
    });
}

Verdict EnoughItemsForStartEquippingPlaycardItem(Services services, std::int32_t equipmentItemId, bool isPaid) {
    return AboutItem(services, equipmentItemId, [&](const Entity& item) {
        const auto& equipment = Data(services).GetPlaycardEquipment(ItemOf(item).TemplateId);
        // The flag does not skip the check as it does for modification removal; it is handed on to
        // the price calculation, and whatever price results must be covered in full.
        return Each::HasEnoughItems(services, Prices::OfEquipping(services, equipment, isPaid));
    });
}

}  // namespace scorvex::strategy::Check
