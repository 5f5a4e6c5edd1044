/*
 * Shows one game item on a card, fed by a bound item, a shop lot or an in-app purchase. Binding an
 * item drops a held lot and purchase, and binding a lot or purchase drops the other of the two, so
 * GetItemTemplate() can tell the drawing steps what the card is about. UpdateData() redraws texts,
 * count, icon, mask and timer, while availability, glow and background are refreshed from
 * SetData(). Nearly every step also reads the screen type, so a host sets that before it binds.
 * Tapping ends in Select(), which either marks the card or moves the state machine to another
 * screen.
 */
#include "client/ui/widgets/cards/item_card_element.h"

#include "base/failures.h"
#include "base/text.h"
#include "client/core/core_service.h"
#include "client/net/logging/game_log.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/view_records.h"
#include "client/ui/resources/colors.h"
#include "client/ui/resources/icons.h"
#include "client/ui/resources/resources.h"
#include "client/ui/resources/time_formats.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/ui/box.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/cases.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/purchases.h"
#include "shared/data/strategy/shop.h"
#include "shared/data/strategy/tournaments.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

using ScreenType = UiItemCardElement::ItemScreenType;

bool IsCase(const ItemTemplate& item) { return item.Type == ItemType::Case; }

}  // namespace

SCORVEX_COMPONENT(UiItemCardElement, UiCardElement, itemNameLabel_, itemDescriptionLabel_, itemsHaveLabel_,
                  itemsHaveContainer_, levelLockValue_, levelLockContainer_, itemBigIcon_, itemMidIcon_, mask_,
                  skinEffect_, timerContainer_, timerLabel_, backGround_, currentItemScreenType_, showOnlyIcon_)

engine::Color UiItemCardElement::RarityColor(const ShopSettings& shop, PlaycardEquipmentRarity rarity) {
    // The switch has no default, so a value that matches no case drops out of it and reaches the
    // throw instead of getting some arbitrary colour.
    switch (rarity) {
        case PlaycardEquipmentRarity::None: return engine::Color::White();
        case PlaycardEquipmentRarity::Common:
            return UiColorHelper::GetColorByHexCode(OrEmpty(shop.CommonRarityUiColor));
        case PlaycardEquipmentRarity::Uncommon:
            return UiColorHelper::GetColorByHexCode(OrEmpty(shop.UnCommonRarityUiColor));
        case PlaycardEquipmentRarity::Rare: return UiColorHelper::GetColorByHexCode(OrEmpty(shop.RareRarityUiColor));
    }
    throw ArgumentOutOfRangeException("rarity");
}

// Empty when nothing is bound, and also when the held lot or purchase carries no item.
std::string UiItemCardElement::GetTemplateId() const {
    const auto* item = GetItemTemplate();
    return item ? item->Id : std::string();
}

const ItemTemplate* UiItemCardElement::GetItemTemplate() const {
    // A held purchase answers alone: with an empty item list the result is null, and neither the
    // lot nor the bound item is asked. Of several items the first one stands for the whole
    // purchase.
    if (inAppPurchase_) return inAppPurchase_->Items.empty() ? nullptr : inAppPurchase_->Items[0].Item.Get();
    if (shopLot_) return shopLot_->Item.Get();
    return currentItemData_ ? currentItemData_->ItemTemplate : nullptr;
}

// Being a skin is decided by finding the id among the skin templates, not by the item's Type.
// IsEquipment() works the same way on the equipment templates.
bool UiItemCardElement::IsSkin() const {
    const auto* item = GetItemTemplate();
    return item && GameData().FindPlaycardSkinTemplate(item->Id);
}

bool UiItemCardElement::IsEquipment() const {
    const auto* item = GetItemTemplate();
    return item && GameData().FindPlaycardEquipment(item->Id);
}

// Texts, count, mask and select button read the screen type when UpdateData() runs, so a type set
// after binding shows in them at the next redraw.
void UiItemCardElement::SetItemForBank() {
    currentItemScreenType_ = ScreenType::Bank;
    ChangeSelectionAvailability(true);
}

UiItemCardElement& UiItemCardElement::CreateBig(engine::Node& placeForCard, engine::Vec3 dragonPosition) {
    // The parent is moved and the card then sits at its origin with scale 1, so the parent alone
    // decides where the card stands. The Z of the given position is dropped.
    engine::Box::Of(placeForCard).Position = {dragonPosition.X, dragonPosition.Y};
    const auto pattern = UiResourcesHelper::LoadItemBigCard();
    if (!pattern) throw NullReferenceException("CreateItemCard: LoadUtility failed ");
    auto& node = engine::Instantiate(*pattern, &placeForCard);
    engine::Box::Of(node).Position = {0, 0};
    node.SetLocalScale({1, 1, 1});
    auto* card = node.GetComponent<UiItemCardElement>();
    if (!card) throw NullReferenceException("CreateItemCard: LoadCard failed to find UiItemCardElement ");
    return *card;
}

void UiItemCardElement::SetItemTypeForBankInfo() {
    currentItemScreenType_ = ScreenType::BankInfo;
    ChangeSelectionAvailability(true);
}

void UiItemCardElement::SetData(const Shared<ItemData>& data, std::string overrideItemName,
                                std::string overrideIconPath) {
    RequireNotNull(data.get(), "data");
    // Both pointers have to go before anything below runs, because GetItemTemplate() prefers them
    // to the bound item and would keep answering for the old lot.
    shopLot_ = nullptr;
    inAppPurchase_ = nullptr;
    ShowSkinEffect(skinEffect_.Get(),
                   data->ItemTemplate ? GameData().FindPlaycardSkinTemplate(data->ItemTemplate->Id) : nullptr);
    overrideItemName_ = std::move(overrideItemName);
    overrideIconPath_ = std::move(overrideIconPath);
    // The new stamp is compared with the card's own copy, not with the stamp inside
    // currentItemData_, because both pointers may lead to one object that was changed in place.
    // Such an object may carry stamp 13 while the card still remembers 12, the one it drew, so the
    // full redraw follows.
    if (currentItemData_) {
        UpdateAvailability();
        UpdateCardGlowType();
        UpdateTexts();
        // A change stamp names a version of the item that is already drawn.
        if (currentItemData_->ItemTemplate == data->ItemTemplate &&
            dataTimeOfLastChange_ == data->dataTimeOfLastChange) {
            // The new object is taken even though nothing is redrawn, since GetData() and
            // GetEntity() answer from it.
            currentItemData_ = data;
            return;
        }
    }
    isFakeCarCase_ = false;
    currentItemData_ = data;
    dataTimeOfLastChange_ = data->dataTimeOfLastChange;
    // UpdateData() comes before UpdateAvailability() because it can only hide the level lock,
    // while UpdateAvailability() decides whether the lock is shown.
    UpdateData();
    UpdateAvailability();
    UpdateCardGlowType();
    ChangeSelectionAvailability(SelectableByDefault());
    UpdateBackground();
}

void UiItemCardElement::SetBankData(const BankData* bankData) {
    if (!bankData) throw ArgumentNullException("bankData");
    // The bound item is dropped first, so a lot or purchase is drawn without the count or entity
    // of an earlier item. The fake case binds an item of its own again in SetRandomCarCase().
    currentItemData_ = nullptr;
    ShowSkinEffect(skinEffect_.Get(), nullptr);
    // The order matters when a record has several of these set: the fake case wins over the
    // purchase, and the purchase over the lot. A record with none of them ends in SetShopLot()
    // with null, which throws.
    if (bankData->IsFakeRandomCarCase) return SetRandomCarCase();
    if (bankData->InAppPurchase) return SetInAppPurchase(bankData->InAppPurchase);
    SetShopLot(bankData->ShopLot);
}

void UiItemCardElement::SetShopLot(const ShopLot* lot) {
    if (!lot) throw NullReferenceException("UiItemCardElement : SetShopLot failed");
    shopLot_ = lot;
    inAppPurchase_ = nullptr;
    isFakeCarCase_ = false;
    auto& ui = CoreService().UiService;
    // One card may be given many lots in turn, so the check keeps it from subscribing again with
    // each of them.
    if (!ui.IsSubscribedOnEachSecondUpdate(*this)) ui.SubscribeEachSecondUpdate(*this);
    UpdateData();
}

void UiItemCardElement::SetInAppPurchase(const InAppPurchase* purchase) {
    if (!purchase) throw NullReferenceException("UiItemCardElement : SetInAppPurchase failed");
    inAppPurchase_ = purchase;
    shopLot_ = nullptr;
    isFakeCarCase_ = false;
    UpdateData();
}

void UiItemCardElement::SetRandomCarCase() {
    shopLot_ = nullptr;
    inAppPurchase_ = nullptr;
    isFakeCarCase_ = true;
    const ItemTemplate& item = *GameData().TournamentSettings().TournamentCase->Item;
    // The case is no possession of the player, so a stand-alone record is made for it with neither
    // entity nor component. Without a component UpdateCount() shows no number for it in the bank,
    // although the quantity is 1.
    currentItemData_ = ItemData{.ItemTemplate = &item,
                                .ItemName = item.DisplayName.Value(),
                                .ItemQuantity = 1,
                                .dataTimeOfLastChange = NextChangeStamp()};
    // The new stamp is remembered as drawn, as SetData() does, so that a later SetData() compares
    // against this record.
    dataTimeOfLastChange_ = currentItemData_->dataTimeOfLastChange;
    UpdateData();
}

// Reads currentItemData_ without a check, so it may be called only once an item is bound. An item
// that has an entity or is unlocked for the player can be selected on every screen; otherwise the
// screen type decides, and on the remaining screens only skins qualify.
bool UiItemCardElement::SelectableByDefault() const {
    const auto* item = GetItemTemplate();
    if (currentItemData_->Entity || (item && item->IsUnloked(GameWorld().Strategy().Player))) return true;
    switch (currentItemScreenType_) {
        case ScreenType::Bank:
        case ScreenType::Info:
        case ScreenType::BankInfo:
        case ScreenType::RaidReward: return true;
        default: return IsSkin();
    }
}

void UiItemCardElement::UpdateBackground() {
    const auto* equipment = GetItemTemplate() ? GameData().FindPlaycardEquipment(GetItemTemplate()->Id) : nullptr;
    const auto rarity = equipment ? equipment->Rarity : PlaycardEquipmentRarity::None;
    backGround_->Color = RarityColor(GameData().ShopSettings(), rarity);
    // Without a rarity the card keeps its plain ground.
    backGround_->GetNode().SetActive(rarity != PlaycardEquipmentRarity::None);
}

void UiItemCardElement::UpdateUi() {
    UpdateData();
    UiCardElement::UpdateUi();
}

void UiItemCardElement::UpdateData() {
    ++redraws_;
    // A lot, a purchase or an item with an entity is never shown as locked. Other items keep the
    // lock as it is here, since UpdateAvailability() settles it.
    if (shopLot_ || inAppPurchase_ || (currentItemData_ && currentItemData_->Entity)) {
        levelLockContainer_->SetActive(false);
    }
    UpdateTexts();
    UpdateCount();
    UpdateIcon();
    UpdateMask();
    selectButton_->SetEnabled(currentItemScreenType_ == ScreenType::Bank);
    UpdateTimer();
}

void UiItemCardElement::UpdateTimer() {
    // Runs on each redraw and again every second for a subscribed card, so cards of other sizes or
    // without a timer leave at once.
    if (sizeType_ != SizeType::Big || !timerContainer_) return;
    const bool renews = shopLot_ && shopLot_->Shop == ShopType::CycleReward;
    timerContainer_->SetActive(renews);
    if (!renews || !timerLabel_) return;
    const TimeSpan left = GameWorld().Strategy().Shop.GetTimeToCycleRewardGeneration(shopLot_->Id);
    // At zero or below the reward is ready, so the label changes from the remaining time to the
    // text for a free item.
    if (left > TimeSpan::Zero) {
        timerLabel_->Text = UiTimeHelper::ParseTimeToRefresh(left);
        timerLabel_->Color = UiColor::GoldColor;
    } else {
        timerLabel_->Text = Localization().BankFreeItemAvailable();
        timerLabel_->Color = UiColor::MainScreenGreen;
    }
}

void UiItemCardElement::UpdateTexts() {
    std::string name;
    std::string description;
    // A lot's own name is used when it has one, else the name of its item. Lots and purchases
    // leave the description empty.
    if (shopLot_) {
        name = shopLot_->NameOverride.Value().empty() && shopLot_->Item ? shopLot_->Item->DisplayName.Value()
                                                                        : shopLot_->NameOverride.Value();
    } else if (inAppPurchase_) {
        name = inAppPurchase_->Name.Value();
    } else if (currentItemData_) {
        const ItemTemplate* item = currentItemData_->ItemTemplate;
        // For an item with an entity the template is looked up again by id, preferring the id in
        // its component to the one in the bound template. An empty or unknown id throws here
        // rather than drawing a nameless card.
        if (currentItemData_->Entity) {
            const auto& id = currentItemData_->ItemComponent ? currentItemData_->ItemComponent->TemplateId
                                                             : (item ? item->Id : std::string());
            if (id.empty()) throw NullReferenceException("UiItemCardElement : UpdateData failed");
            item = GameData().FindItemTemplate(id);
            if (!item) throw NullReferenceException("UiItemCardElement : UpdateData failed to find item with " + id);
        }
        if (item) {
            name = item->DisplayName.Value();
            if (!IsCase(*item) && item->Type != ItemType::UtilityItem) description = item->Description.Value();
        }
    }
    // Icon-only mode beats everything, then comes the override, then the name found above.
    itemNameLabel_->Text = showOnlyIcon_ ? std::string() : overrideItemName_.empty() ? name : overrideItemName_;
    itemDescriptionLabel_->Text =
        showOnlyIcon_ || currentItemScreenType_ == ScreenType::BankInfo ? std::string() : description;
}

void UiItemCardElement::UpdateCount() {
    std::int32_t count = 0;
    if (currentItemData_) {
        const auto* item = GetItemTemplate();
        // Cases and skins carry no number, and neither does an item without a component.
        const bool counted = currentItemData_->ItemComponent && item && !IsCase(*item) && !IsSkin();
        switch (currentItemScreenType_) {
            // A reward shows its quantity whatever the item is, so even a case or a skin gets a
            // number here.
            case ScreenType::RaidReward: count = currentItemData_->ItemQuantity; break;
            case ScreenType::Info:
            case ScreenType::BankInfo: count = 0; break;
            default: count = counted && !shopLot_ && !inAppPurchase_ ? currentItemData_->ItemQuantity : 0;
        }
    }
    // A quantity of 3 reads "X3", while 0 clears the label and hides the tab, so no "X0" appears.
    const bool shown = count > 0 && !showOnlyIcon_;
    itemsHaveLabel_->Text = shown ? "X" + std::to_string(count) : std::string();
    if (itemsHaveContainer_) itemsHaveContainer_->SetActive(shown);
}

void UiItemCardElement::UpdateIcon() {
    const bool big = sizeType_ == SizeType::Big;
    engine::Image& used = big ? *itemBigIcon_ : *itemMidIcon_;
    // The image that this size does not use is cleared first, or a picture from an earlier binding
    // could stay visible beside the new one.
    ShowPicture(big ? *itemMidIcon_ : *itemBigIcon_, UiResourcesHelper::TransparentSprite());
    if (inAppPurchase_) {
        if (!inAppPurchase_->IconSet) return ShowPicture(used, UiResourcesHelper::InvalidImage());
        return LoadIcon(used, inAppPurchase_->IconSet.Get(), big);
    }
    if (shopLot_) {
        const ItemIconSet* icons = shopLot_->ItemIconOverride ? shopLot_->ItemIconOverride.Get()
                                   : shopLot_->Item           ? shopLot_->Item->IconSet.Get()
                                                              : nullptr;
        if (!icons) return ShowPicture(used, UiResourcesHelper::InvalidImage());
        return LoadIcon(used, icons, big);
    }
    const auto* item = GetItemTemplate();
    if (!item) return ShowPicture(used, UiResourcesHelper::TransparentSprite());
    // Skins are drawn in the middle image at both sizes, so the big one is cleared as well; a big
    // card differs only in loading the medium icon instead of the small one. This comes before the
    // override path, which therefore has no effect on skins.
    if (const auto* skin = GameData().FindPlaycardSkinTemplate(item->Id)) {
        ShowPicture(*itemBigIcon_, UiResourcesHelper::TransparentSprite());
        AddLoadingCoroutine(ShowWhenLoaded(*itemMidIcon_, big ? UiIconHelper::LoadMediumIcon(skin, CacheType::AllTime)
                                                              : UiIconHelper::LoadSmallIcon(skin)));
        return;
    }
    if (!overrideIconPath_.empty()) {
        // The path comes from game data: only a key inside the interface's assets is loaded.
        if (!IsAssetKey(overrideIconPath_)) {
            GameLogManager::Default()
                .GetLogger("UiItemCardElement", LogGroup::Resources)
                .Error("UiItemCardElement : the icon path is not an asset key: " + overrideIconPath_);
            return ShowPicture(used, UiResourcesHelper::InvalidImage());
        }
        AddLoadingCoroutine(ShowWhenLoaded(used, UiResourcesHelper::LoadAsync(overrideIconPath_, CacheType::City)));
        return;
    }
    AddLoadingCoroutine(ShowWhenLoaded(used, big ? UiIconHelper::GetBigIcon(item) : UiIconHelper::GetSmallIcon(item)));
}

void UiItemCardElement::LoadIcon(engine::Image& image, const ItemIconSet* icons, bool big) {
    const auto& icon = big ? icons->Big : icons->Small;
    if (!icon) return ShowPicture(image, UiResourcesHelper::InvalidImage());
    AddLoadingCoroutine(ShowWhenLoaded(image, UiIconHelper::LoadAsync(*icon)));
}

void UiItemCardElement::UpdateMask() {
    if (!mask_) return;
    const auto* item = GetItemTemplate();
    // The mask stays on for the None, Inventory and Info screens, unless the item is a case.
    const bool unmasked = currentItemScreenType_ == ScreenType::Bank ||
                          currentItemScreenType_ == ScreenType::BankInfo ||
                          currentItemScreenType_ == ScreenType::RaidReward || (item && IsCase(*item));
    mask_->SetActive(!unmasked);
}

void UiItemCardElement::UpdateCardGlowType() {
    const auto* item = GetItemTemplate();
    bool onTop = !item;
    if (item) {
        const auto& data = GameData();
        const bool raid = currentItemScreenType_ == ScreenType::RaidReward;
        const bool inBank =
            raid || currentItemScreenType_ == ScreenType::Bank || currentItemScreenType_ == ScreenType::BankInfo;
        struct Kind {
            bool Is;
            GlowColor Color;
            bool Forced;
        };
        const Kind kinds[] = {
            {data.FindTalentTemplate(item->Id) != nullptr, GlowColor::Purple, raid},
            {data.FindWeaponModificationTemplate(item->Id) != nullptr, GlowColor::Yellow, raid},
            {data.FindUtilityItemTemplate(item->Id) != nullptr, GlowColor::Cyan, raid},
            {data.FindPlaycardSkinTemplate(item->Id) != nullptr, GlowColor::Blue, raid},
            {item->Id == "DroneCharge", GlowColor::Purple, inBank},
            {item->Id == "RealMoney" || item->Id == "Money", GlowColor::Purple, inBank},
        };
        // The loop does not stop at a match, so for an item that fits several rows SetGlowColor()
        // is called for each, in table order.
        for (const Kind& kind : kinds) {
            if (!kind.Is) continue;
            SetGlowColor(kind.Color, kind.Forced);
            onTop = true;
        }
        onTop = onTop || IsEquipment();
    }
    // Both branches leave the line directly before the glow among the siblings. Moving to the end,
    // the line goes first and the glow follows it; moving to the front, the glow goes first and
    // the line is then put ahead of it.
    if (onTop) {
        if (line_) line_->GetNode().SetAsLastSibling();
        glow_->GetNode().SetAsLastSibling();
    } else {
        glow_->GetNode().SetAsFirstSibling();
        if (line_) line_->GetNode().SetAsFirstSibling();
    }
}

void UiItemCardElement::UpdateAvailability() {
    const auto* item = GetItemTemplate();
    // A card bound to a lot or purchase through SetBankData() has no bound item, so it leaves here
    // with its lock untouched.
    if (!currentItemData_ || !item) return;
    const bool big = sizeType_ == SizeType::Big;
    const bool owned = static_cast<bool>(currentItemData_->ItemComponent);
    const auto* skin = GameData().FindPlaycardSkinTemplate(item->Id);
    // Ownership, a default skin or an unlocked item count only on a big card. A smaller card needs
    // an entity or the reward screen, so it can still show the lock for an item that the big card
    // treats as available.
    const bool available =
        (big && owned) ||
        (big && !owned && ((skin && skin->IsDefault) || item->IsUnloked(GameWorld().Strategy().Player))) ||
        currentItemData_->Entity || currentItemScreenType_ == ScreenType::RaidReward;
    if (available) {
        levelLockContainer_->SetActive(false);
        if (skin) Select();
        return;
    }
    // An unlock level of 7 shows the lock with "7"; a level of 0 or less hides the lock and
    // empties its text.
    levelLockContainer_->SetActive(item->UnlockGangLevel > 0);
    levelLockValue_->Text = item->UnlockGangLevel < 1 ? std::string() : std::to_string(item->UnlockGangLevel);
    ChangeSelectionAvailability(IsEquipment() && currentItemData_->ItemQuantity > 0);
    UnSelect();
    canBeSelected_ = false;
}

void UiItemCardElement::Select() {
    switch (currentItemScreenType_) {
        case ScreenType::Inventory:
        case ScreenType::Info:
        case ScreenType::BankInfo: UiCardElement::Select(); break;
        case ScreenType::Bank: {
            if (isFakeCarCase_) {
                StateMachine().MoveToUiTournamentGuaranteedRewardState();
                break;
            }
            const auto* item = GetItemTemplate();
            if (!item) break;
            const auto& cached = CoreService().ItemsCache->ItemCardsData;
            // The cached record is preferred because it may hold the player's own data. An item
            // that is not cached gets a record with nothing but its template set.
            auto data =
                cached.Contains(item->Id) ? cached.At(item->Id) : Shared<ItemData>(ItemData{.ItemTemplate = item});
            StateMachine().MoveToUiBankItemInfoState(shopLot_, inAppPurchase_, std::move(data));
            break;
        }
        case ScreenType::None:
        case ScreenType::RaidReward: break;
    }
}

// Select() marks the card on the Info and BankInfo screens too, but there this does nothing, so
// the mark stays.
void UiItemCardElement::UnSelect() {
    if (currentItemScreenType_ == ScreenType::Inventory) UiCardElement::UnSelect();
}

void UiItemCardElement::ChangeImageColor(bool state) {
    // A big card follows the given state, while other sizes ignore it and turn grey when the
    // quantity is 0 or no item is bound. Both images are set, since a skin uses the middle one
    // even on a big card.
    const bool stocked = currentItemData_ && currentItemData_->ItemQuantity > 0;
    const bool grey = sizeType_ == SizeType::Big ? !state : !stocked;
    SetGrey(*itemBigIcon_, grey);
    SetGrey(*itemMidIcon_, grey);
}

}  // namespace scorvex
