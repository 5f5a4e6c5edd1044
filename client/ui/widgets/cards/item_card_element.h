#pragma once

#include <cstdint>
#include <string>

#include "client/ui/widgets/cards/card_element.h"
#include "engine/ui/graphic.h"

namespace scorvex {

struct ItemData;
struct ItemTemplate;
struct ShopSettings;
enum class PlaycardEquipmentRarity : std::uint32_t;

/// The card of one item in an inventory list, an item info screen or a reward slot. Its screen type, set by the host,
/// decides what a tap does and how much of the item it tells.
class UiItemCardElement : public UiCardElement {
public:
    enum class ItemScreenType : std::uint8_t { None, Bank, Inventory, Info, BankInfo, RaidReward };

    static const RecordType& Table();
    /// The background of a piece of equipment; fails for a value outside the four.
    static engine::Color RarityColor(const ShopSettings& shop, PlaycardEquipmentRarity rarity);
    /// Whether a picture that game data names is a key inside the interface's assets: not empty, relative, and with
    /// no part that climbs out.
    static bool IsAssetKey(std::string_view path);

    /// Binds an item. The same template with the same stamp skips the redraw, but still refreshes availability, glow
    /// and texts. The overrides replace the item's name and icon when not empty.
    void SetData(const Shared<ItemData>& data, std::string overrideItemName = {}, std::string overrideIconPath = {});
    /// Replaces the bound item without a redraw.
    void UpdateCurrentItemData(const Shared<ItemData>& data) { currentItemData_ = data; }
    void SetItemForBank();
    void SetItemTypeForBankInfo();
    void SetItemForInventory() { currentItemScreenType_ = ItemScreenType::Inventory; }
    void SetItemTypeForInfo() { currentItemScreenType_ = ItemScreenType::Info; }
    void SetOnlyIconMode() { showOnlyIcon_ = true; }

    const Shared<ItemData>& GetData() const { return currentItemData_; }
    std::string GetTemplateId() const override;
    const ItemTemplate* GetItemTemplate() const;
    ItemScreenType ScreenType() const { return currentItemScreenType_; }
    /// How many times the card has drawn itself.
    std::int32_t Redraws() const { return redraws_; }

    void Select() override;
    void UnSelect() override;
    void UpdateUi() override;
    void UpdateData() override;
    void ChangeImageColor(bool state) override;

private:
    bool IsSkin() const;
    bool IsEquipment() const;
    void UpdateTexts();
    void UpdateCount();
    void UpdateIcon();
    void UpdateMask();
    void UpdateCardGlowType();
    void UpdateAvailability();
    void UpdateBackground();
    bool SelectableByDefault() const;

    engine::Handle<engine::Label> itemNameLabel_;
    engine::Handle<engine::Label> itemDescriptionLabel_;
    engine::Handle<engine::Label> itemsHaveLabel_;
    engine::Handle<engine::Label> levelLockValue_;
    engine::Handle<engine::Node> levelLockContainer_;
    engine::Handle<engine::Image> itemBigIcon_;
    engine::Handle<engine::Image> itemMidIcon_;
    engine::OptionalHandle<engine::Node> mask_;
    engine::OptionalHandle<engine::Image> skinEffect_;
    engine::OptionalHandle<engine::Node> timerContainer_;
    engine::Handle<engine::Graphic> backGround_;
    ItemScreenType currentItemScreenType_ = ItemScreenType::None;
    bool showOnlyIcon_ = false;

    Shared<ItemData> currentItemData_;
    std::string overrideIconPath_;
    std::string overrideItemName_;
    ChangeStamp dataTimeOfLastChange_ = 0;
    std::int32_t redraws_ = 0;
};
SCORVEX_ENUM(UiItemCardElement::ItemScreenType, None, Bank, Inventory, Info, BankInfo, RaidReward)

}  // namespace scorvex
