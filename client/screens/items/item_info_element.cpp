/*
 * Fills the panel for one picked item or car and passes its button presses on as commands. Both
 * SetData overloads run the same way: they write the labels, request a picture, then let
 * ShowButtons set all three buttons at once. What counts as worn or chosen is read from the
 * screen's state parameters during the call, so a change there shows only after SetData runs
 * again. Nothing is kept about the entry shown, and the commands carry no argument, so a listener
 * has to know the current pick itself.
 */
#include "client/screens/items/item_info_element.h"

#include "base/composite_format.h"
#include "base/failures.h"
#include "base/text.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/models/view_records.h"
#include "client/ui/resources/icons.h"
#include "client/ui/resources/resources.h"
#include "client/ui/widgets/cards/item_card_element.h"
#include "client/ui/widgets/styled_button.h"
#include "engine/scene/fields.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/game_data.h"
#include "shared/data/model/localization_string.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/shop.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

/// The first granted ability of the first bonus, or null.
const AbilityTemplate* FirstAbility(const UtilityItemTemplate& utility) {
    // Later bonuses are not searched, even when the first one grants nothing. The result points
    // into the template's own list, so it must not outlive the template.
    if (utility.Bonuses.empty()) return nullptr;
    const auto& abilities = utility.Bonuses.front().GrantedAbilities;
    return abilities.empty() ? nullptr : &abilities.front();
}

// Serves each kind of template that has an Item link, since the text lives on the item and not on
// the kind. The link is not checked here, so it has to be set.
template <class KindTemplate>
std::string DescriptionOf(const KindTemplate& kind) {
    return kind.Item->Description.Value();
}

/// The first big portrait, which a skin that the panel shows must have.
const Icon& FirstBigPortrait(const PlaycardSkinTemplate& skin) {
    // A missing icon set and a set without the picture end in the same exception, whose message
    // carries the skin's id.
    const PlaycardIconSet* set = skin.IconSet.Get();
    const Icon* big = set ? set->Big1.Get() : nullptr;
    if (!big) throw InvalidOperationException("The skin " + skin.Id + " has no Big1 icon.");
    return *big;
}

}  // namespace

SCORVEX_COMPONENT(ItemSelectScreenInfoElement, UiCanvasElement, buyButton_, selectButton_, unEquipButton_,
                  itemTypeLabel_, itemUsesCountLabel_, itemNameLabel_, itemQuantityLabel_, utilityContainer_,
                  utilityDescriptionLabel_, utilityDescriptionNamesLabel_, utilityDescriptionValuesLabel_,
                  carContainer_, carDescriptionLabel_, icon_, rarity_, rarityLabel_)

void ItemSelectScreenInfoElement::OnCreated() {
    UiCanvasElement::OnCreated();
    buyButton_->OnClick.Connect(*this, [this] { BuyCommand.Raise(); });
    selectButton_->OnClick.Connect(*this, [this] { SelectCommand.Raise(); });
    unEquipButton_->OnClick.Connect(*this, [this] { UnEquipCommand.Raise(); });
}

// The switch does what differs by kind and works out equipped; the lines after it are shared by
// all kinds. A record without a template counts as no record.
void ItemSelectScreenInfoElement::SetData(const Shared<ItemData>& data) {
    if (!data || !data->ItemTemplate) return SetEmpty();
    const ItemTemplate& item = *data->ItemTemplate;
    const scorvex::GameData& gameData = GameData();
    // May hold no playcard; then nothing counts as worn and the unequip button stays hidden.
    const auto& playcard = StateParameters().PlaycardData.Value();
    itemNameLabel_->Text = item.DisplayName.Value();
    rarity_->GetNode().SetActive(item.Type == ItemType::PlaycardEquipment);
    // Only the utility, armor and ammo cases can turn this on. A skin or a piece of equipment
    // therefore never gets the unequip button here.
    bool equipped = false;
    switch (item.Type) {
        case ItemType::UtilityItem: {
            UpdateBackGround(PlaycardEquipmentRarity::None);
            const auto& utility = gameData.GetUtilityItemTemplate(item.Id);
            const auto* ability = FirstAbility(utility);
            // The number is joined straight to the localized text: with 3 charges the label ends
            // in "3". Without an ability, or with one that sets no charges, the text stands alone.
            itemUsesCountLabel_->Text =
                Localization().ItemInfoCharges() +
                (ability && ability->Charges ? std::to_string(*ability->Charges) : std::string());
            utilityDescriptionLabel_->Text = DescriptionOf(utility);
            const auto* worn = playcard ? playcard->UtilityItemTemplate() : nullptr;
            equipped = worn && worn->Id == item.Id;
            break;
        }
        case ItemType::ArmorItem: {
            UpdateBackGround(PlaycardEquipmentRarity::None);
            itemUsesCountLabel_->Text = Localization().ItemInfoOnlyOneBattle();
            utilityDescriptionLabel_->Text = DescriptionOf(gameData.GetArmorItemTemplate(item.Id));
            const auto* worn = playcard ? playcard->ArmorItemTemplate() : nullptr;
            equipped = worn && worn->Id == item.Id;
            break;
        }
        case ItemType::AmmoItem: {
            UpdateBackGround(PlaycardEquipmentRarity::None);
            itemUsesCountLabel_->Text = Localization().ItemInfoOnlyOneBattle();
            utilityDescriptionLabel_->Text = DescriptionOf(gameData.GetAmmoItemTemplate(item.Id));
            const auto* worn = playcard ? playcard->AmmoItemTemplate() : nullptr;
            equipped = worn && worn->Id == item.Id;
            break;
        }
        case ItemType::PlaycardSkin: {
            UpdateBackGround(PlaycardEquipmentRarity::None);
            itemUsesCountLabel_->Text = "";
            const auto& skin = gameData.GetPlaycardSkinTemplate(item.Id);
            utilityDescriptionLabel_->Text = DescriptionOf(skin);
            // Requests the big portrait here, which is why skins are left out of the shared
            // picture step below. The call is not awaited, so the labels are written without
            // waiting for the picture.
            ShowWhenLoaded(*icon_, UiIconHelper::LoadAsync(FirstBigPortrait(skin), CacheType::City)).Forget();
            break;
        }
        case ItemType::PlaycardEquipment: {
            const auto& equipment = gameData.GetPlaycardEquipment(item.Id);
            const auto rarity = equipment.Rarity;
            UpdateBackGround(rarity);
            itemUsesCountLabel_->Text = "";
            utilityDescriptionLabel_->Text = DescriptionOf(equipment);
            // The enum's name is the localization key. A rarity without a string gives a blank
            // label, unlike the item type below, which falls back to its key.
            const auto* text = gameData.FindLocalizationString(EnumName(rarity));
            rarityLabel_->Text = text ? text->Text.Value() : std::string();
            break;
        }
        // SetEmpty also wipes the name written before the switch. The method still goes on from
        // here, so type, quantity and buttons are written for such an item too.
        default: UpdateBackGround(PlaycardEquipmentRarity::None); SetEmpty();
    }
    // The kinds whose picture is the small one of the item's own icon set. Any kind outside this
    // list keeps the picture that its case has set.
    const bool shown = item.Type == ItemType::UtilityItem || item.Type == ItemType::ArmorItem ||
                       item.Type == ItemType::AmmoItem || item.Type == ItemType::PlaycardEquipment;
    if (shown) {
        ShowWhenLoaded(*icon_, UiIconHelper::LoadOrTransparentAsync(
                                   UiIconHelper::Find(item.IconSet.Get(), &ItemIconSet::Small), CacheType::City))
            .Forget();
    }
    utilityDescriptionNamesLabel_->Text = "";
    utilityDescriptionValuesLabel_->Text = "";
    itemQuantityLabel_->Text = Format("{0}x", data->ItemQuantity);
    // The key must hold no spaces: a name such as "Some Kind" is looked up as "SomeKind". If there
    // is no string for it, the key itself is shown.
    const std::string kind = Replace(Trim(std::string(EnumName(item.Type))), " ", "");
    const auto* kindText = gameData.FindLocalizationString(kind);
    itemTypeLabel_->Text = kindText ? kindText->Text.Value() : kind;

    // Skins and equipment are never offered for buying on this panel, whatever the gang level.
    const bool listed = item.Type != ItemType::PlaycardSkin && item.Type != ItemType::PlaycardEquipment;
    const auto* skin = item.Type == ItemType::PlaycardSkin ? &gameData.GetPlaycardSkinTemplate(item.Id) : nullptr;
    // Buying needs the unlock level or more: for an item of level 5, a player at 5 sees the button
    // and one at 4 does not. Owning or wearing the item does not hide it. Selecting needs at least
    // one owned, except for a default skin, which can be picked at quantity 0.
    ShowButtons(listed && GameWorld().Strategy().Player.GangLevel() >= item.UnlockGangLevel,
                !equipped && (data->ItemQuantity > 0 || (skin && skin->IsDefault)), equipped);
    utilityContainer_->SetActive(item.Type == ItemType::UtilityItem);
    carContainer_->SetActive(false);
}

// A record without a template still shows its name and quantity, but it has no bonuses to list and
// can't match the chosen car.
void ItemSelectScreenInfoElement::SetData(const Shared<CarData>& data) {
    if (!data) return SetEmpty();
    rarity_->GetNode().SetActive(false);
    itemNameLabel_->Text = data->CarName;
    itemTypeLabel_->Text = Localization().DropType_Car();
    carDescriptionLabel_->Text = data->CarTemplate ? GetCarDescription(*data->CarTemplate) : std::string();
    // An item's description shows for every kind of item, so it stands outside the utility block: a car's bonuses
    // take its place.
    utilityDescriptionLabel_->Text = "";
    itemUsesCountLabel_->Text = "";
    itemQuantityLabel_->Text = Format("{0}x", data->CarQuantity);
    if (data->CarTemplate) {
        ShowWhenLoaded(*icon_,
                       UiIconHelper::LoadOrTransparentAsync(
                           UiIconHelper::Find(data->CarTemplate->IconSet.Get(), &CarIconSet::Big), CacheType::City))
            .Forget();
    }
    // Cars are matched by id, not by address, and only when both templates exist.
    const auto* chosen = StateParameters().CarTemplate.Value();
    const bool isChosen = chosen && data->CarTemplate && chosen->Id == data->CarTemplate->Id;
    // A car is neither bought nor unequipped from here. With one or more owned it can be selected,
    // until it is the chosen one.
    ShowButtons(false, data->CarQuantity >= 1 && !isChosen, false);
    utilityContainer_->SetActive(false);
    carContainer_->SetActive(true);
}

// Each shown ability ends with a line break, the last one too: two shown and one hidden give two
// lines and a trailing break. No shown ability gives an empty string.
std::string ItemSelectScreenInfoElement::GetCarDescription(const CarTemplate& carTemplate) {
    std::string text;
    for (const AbilityTemplate& ability : carTemplate.Bonuses) {
        if (ability.DescriptionVisibility == AbilityTemplateDescriptionVisibility::Show) {
            text += ability.Description.Value() + "\n";
        }
    }
    return text;
}

// Clears texts and picture only. The quantity, the rarity, both containers and the buttons stay as
// they are, so a caller that needs them changed must do it itself.
void ItemSelectScreenInfoElement::SetEmpty() {
    for (auto* label :
         {&*itemNameLabel_, &*itemUsesCountLabel_, &*utilityDescriptionLabel_, &*utilityDescriptionNamesLabel_,
          &*utilityDescriptionValuesLabel_, &*carDescriptionLabel_, &*itemTypeLabel_}) {
        label->Text = "";
    }
    ShowPicture(*icon_, UiResourcesHelper::TransparentSprite());
}

// Takes the colour from the same function as the entries of the item list, so an item has one
// rarity colour in both places. The colour is set even while the node is hidden.
void ItemSelectScreenInfoElement::UpdateBackGround(PlaycardEquipmentRarity rarity) {
    rarity_->Color = UiItemCardElement::RarityColor(GameData().ShopSettings(), rarity);
}

// Takes all three flags together so that no button is left over from the entry shown before.
void ItemSelectScreenInfoElement::ShowButtons(bool buy, bool select, bool unequip) {
    buyButton_->GetNode().SetActive(buy);
    selectButton_->GetNode().SetActive(select);
    unEquipButton_->GetNode().SetActive(unequip);
}

}  // namespace scorvex
