#pragma once

#include <cstdint>
#include <string>

#include "client/core/ui_service.h"
#include "client/ui/widgets/cards/card_element.h"
#include "engine/math/vector.h"
#include "engine/ui/graphic.h"

namespace scorvex {

struct BankData;
struct InAppPurchase;
struct ItemData;
struct ItemIconSet;
struct ItemTemplate;
struct ShopLot;
struct ShopSettings;
enum class PlaycardEquipmentRarity : std::uint32_t;

/// Marks the cards that show one thing of the game.
class ICardElement {
public:
    virtual ~ICardElement() = default;
};

/// The card of one item in an inventory list, an item info screen or a reward slot. Its screen type, set by the host,
/// decides what a tap does and how much of the item it tells.
class UiItemCardElement : public UiCardElement, public ICardElement, public IEachSecondUpdateReceiver {
public:
    enum class ItemScreenType : std::uint8_t { None, Bank, Inventory, Info, BankInfo, RaidReward };

    static const RecordType& Table();
    /// The background of a piece of equipment; fails for a value outside the four.
    static engine::Color RarityColor(const ShopSettings& shop, PlaycardEquipmentRarity rarity);

    /// Binds an item. The same template with the same stamp skips the redraw, but still refreshes availability, glow
    /// and texts. The overrides replace the item's name and icon when not empty.
    void SetData(const Shared<ItemData>& data, std::string overrideItemName = {}, std::string overrideIconPath = {});
    /// Binds a lot of the bank: a shop lot, an in-app purchase, or the tournament's case shown as a random car.
    void SetBankData(const BankData* bankData);
    /// A lot that renews shows the time to its renewal, and counts it down once a second.
    void SetShopLot(const ShopLot* lot);
    void SetInAppPurchase(const InAppPurchase* purchase);
    void SetRandomCarCase();
    /// Replaces the bound item without a redraw.
    void UpdateCurrentItemData(const Shared<ItemData>& data) { currentItemData_ = data; }
    void SetItemForBank();
    /// The big item card, made under `placeForCard`, which is moved to where the city's dragon stands.
    static UiItemCardElement& CreateBig(engine::Node& placeForCard, engine::Vec3 dragonPosition);
    void SetItemTypeForBankInfo();
    void SetItemForInventory() { currentItemScreenType_ = ItemScreenType::Inventory; }
    void SetItemTypeForInfo() { currentItemScreenType_ = ItemScreenType::Info; }
    void SetOnlyIconMode() { showOnlyIcon_ = true; }

    const Shared<ItemData>& GetData() const { return currentItemData_; }
    /// The bound item's entity; none for an item that is only known, or without an item.
    Entity* GetEntity() const { return currentItemData_ ? currentItemData_->Entity.Get() : nullptr; }
    std::string GetTemplateId() const override;
    /// The first item of a held purchase, else the held lot's item, else the bound item's template.
    const ItemTemplate* GetItemTemplate() const;
    const ShopLot* HeldShopLot() const { return shopLot_; }
    const InAppPurchase* HeldInAppPurchase() const { return inAppPurchase_; }
    bool IsFakeCarCase() const { return isFakeCarCase_; }
    ItemScreenType ScreenType() const { return currentItemScreenType_; }
    /// How many times the card has drawn itself.
    std::int32_t Redraws() const { return redraws_; }

    void Select() override;
    void UnSelect() override;
    void UpdateUi() override;
    void UpdateData() override;
    void ChangeImageColor(bool state) override;
    void EachSecondUpdate() override { UpdateTimer(); }

private:
    bool IsSkin() const;
    bool IsEquipment() const;
    void UpdateTexts();
    void UpdateCount();
    void UpdateIcon();
    void UpdateMask();
    void UpdateTimer();
    void LoadIcon(engine::Image& image, const ItemIconSet* icons, bool big);
    void UpdateCardGlowType();
    void UpdateAvailability();
    void UpdateBackground();
    bool SelectableByDefault() const;

    engine::Handle<engine::Label> itemNameLabel_;
    engine::Handle<engine::Label> itemDescriptionLabel_;
    engine::Handle<engine::Label> itemsHaveLabel_;
    /// The tab behind the count, shown only with a count on it.
    engine::OptionalHandle<engine::Node> itemsHaveContainer_;
    engine::Handle<engine::Label> levelLockValue_;
    engine::Handle<engine::Node> levelLockContainer_;
    engine::Handle<engine::Image> itemBigIcon_;
    engine::Handle<engine::Image> itemMidIcon_;
    engine::OptionalHandle<engine::Node> mask_;
    engine::OptionalHandle<engine::Image> skinEffect_;
    engine::OptionalHandle<engine::Node> timerContainer_;
    engine::OptionalHandle<engine::Label> timerLabel_;
    engine::Handle<engine::Graphic> backGround_;
    ItemScreenType currentItemScreenType_ = ItemScreenType::None;
    bool showOnlyIcon_ = false;

    Shared<ItemData> currentItemData_;
    std::string overrideIconPath_;
    std::string overrideItemName_;
    ChangeStamp dataTimeOfLastChange_ = 0;
    std::int32_t redraws_ = 0;
    const ShopLot* shopLot_ = nullptr;
    const InAppPurchase* inAppPurchase_ = nullptr;
    bool isFakeCarCase_ = false;
};
SCORVEX_ENUM(UiItemCardElement::ItemScreenType, None, Bank, Inventory, Info, BankInfo, RaidReward)

}  // namespace scorvex
