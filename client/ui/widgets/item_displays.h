#pragma once

#include <optional>

#include "base/ordered_set.h"
#include "client/ui/widgets/item_owners.h"
#include "client/ui/widgets/pool.h"
#include "client/ui/widgets/tabs.h"

// The components that draw what an item owner holds, and the tabs that carry such an owner.
namespace scorvex {

struct RouletteBet;

/// Shows the item's picture in the image on its node.
class UiItemIconComponent final : public UiDataOwnerComponent {
public:
    enum class IconSize { Big, Small };

    static const RecordType& Table();
    void OnDataUpdated() override;

private:
    IconSize iconSize_ = IconSize::Small;
    std::string alreadySettedTemplateId_;
};
SCORVEX_ENUM(UiItemIconComponent::IconSize, Big, Small)

// These two write to the label on their node, and hide it while there is no item.

class UiItemNameComponent final : public UiDataOwnerComponent {
public:
    void OnDataUpdated() override;
};

class UiItemDescriptionComponent final : public UiDataOwnerComponent {
public:
    void OnDataUpdated() override;
};

/// Shows its node only for an empty modification slot, or only for a filled one.
class UiModificationBackgroundObjectDisablerComponent final : public UiDataOwnerComponent {
public:
    static const RecordType& Table();
    void OnDataUpdated() override;

private:
    bool empty_ = true;
};

/// The modifications of a weapon, or of a fighter in battle, and one empty slot while there is room.
class UiWeaponModificationsListComponent final : public UiDataOwnerComponent {
public:
    static constexpr std::size_t MaxElements = 5;

    static const RecordType& Table();

    void OnDataUpdated() override;
    void ManualAddModifications(const scorvex::GameData& gameData, const OrderedSet<std::string>& ids);
    /// Adds the nearest modification that `identity` comes from, itself included; nothing when there is none.
    static void AddModificationRecurcive(const IdentityRef& identity, OrderedSet<std::string>& set);
    std::size_t GetActiveElementCount() const { return pool_ ? pool_->ActiveElementsCount() : 0; }

private:
    void OnFirstFrame() override;
    UiPool<UiWeaponModificationDataOwner>& Pool();

    engine::Handle<UiWeaponModificationDataOwner> modificationDataOwner_;
    bool addEmpty_ = true;
    std::optional<UiPool<UiWeaponModificationDataOwner>> pool_;
    /// The list has been filled, perhaps by hand, so that a bare weapon template leaves it alone.
    bool dontClear_ = false;
};

struct UiItemData : UiData {
    KeptEntity Entity;
};

/// A tab for one of the player's items; it cannot be clicked without one. Its record is a `UiItemData`.
class UiItemTab final : public UiTab {
public:
    static const RecordType& Table();

    const UiItemData* ItemData() const { return Data() ? &RequireData<UiItemData>(Data()) : nullptr; }

    engine::OptionalHandle<UiEntityDataOwner> DataOwner;

private:
    void OnSelectionChanged() override;
    void OnDataUpdated() override;

    engine::OptionalHandle<engine::Node> selectionObject_;
    engine::OptionalHandle<engine::Graphic> glowTubeImage_;
};

struct UiRouletteBetData : UiData {
    const RouletteBet* Bet = nullptr;
    std::string IconPath;
};

/// A tab for one stake of the casino's wheel. Its node also carries a `UiItemDataOwner`.
class UiRouletteBetTab final : public UiTab {
public:
    static const RecordType& Table();

    const UiRouletteBetData& ItemData() const { return RequireData<UiRouletteBetData>(Data()); }

    engine::OptionalHandle<engine::Image> Icon;

private:
    void OnSelectionChanged() override { selectionObject_->SetActive(IsSelected()); }
    void OnDataUpdated() override;

    engine::Handle<engine::Node> selectionObject_;
    engine::Handle<UiIconLabel> iconLabel_;
};

}  // namespace scorvex
