// Pictures that the game data leaves out: every screen that shows one still opens, with a stand-in where it would be.

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "client/app/application.h"
#include "client/screens/hub/hub_canvas.h"
#include "client/screens/items/item_list.h"
#include "client/screens/rewards/reward_states.h"
#include "client/screens/rewards/rewards_registration.h"
#include "client/ui/framework/ui_canvas.h"
#include "client/ui/helpers/reward_helper.h"
#include "client/ui/helpers/special_offers_helper.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/models/view_records.h"
#include "client/ui/popups/popup_canvas.h"
#include "client/ui/resources/resources.h"
#include "client/ui/widgets/cards/car_card_element.h"
#include "client/ui/widgets/cards/card_element.h"
#include "client/ui/widgets/reward_items.h"
#include "client/ui/widgets/slots.h"
#include "engine/scene/fields.h"
#include "engine/ui/graphic.h"
#include "shared/commands/strategy/item_commands.h"
#include "shared/data/game_data.h"
#include "shared/data/model/icon.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/purchases.h"
#include "shared/data/strategy/weapons.h"
#include "tests/support/client/hub_fixture.h"

namespace scorvex {

/// Holds one of each widget that shows a picture of the game data.
class UiTestIconsCanvas final : public UiCanvas {
public:
    static const RecordType& Table();
};

SCORVEX_COMPONENT(UiTestIconsCanvas, UiCanvas)

namespace test {
namespace {

/// Takes pictures out of the shared game data, as data that never had them, and puts them back at the end.
class LeftOut {
public:
    explicit LeftOut(std::vector<const Embedded<Icon>*> icons) {
        for (const Embedded<Icon>* icon : icons) {
            auto& held = const_cast<Embedded<Icon>&>(*icon);
            kept_.emplace_back(&held, held);
            held = {};
        }
    }
    LeftOut(const LeftOut&) = delete;
    LeftOut& operator=(const LeftOut&) = delete;
    ~LeftOut() {
        // Backwards, since two records may share an icon set.
        for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) *it->first = it->second;
    }

private:
    std::vector<std::pair<Embedded<Icon>*, Embedded<Icon>>> kept_;
};

class MissingIconsTest : public HubFixture {
protected:
    MissingIconsTest() {
        RegisterComponents(Components());
        RegisterRewardStates(States);
        AddCanvas<UiTestIconsCanvas>(R"(include: Widgets/Screen
UiTestIconsCanvas:
/Row:
  Box: {fill: 40}
  Row: {spacing: 24, align: center}
  /IconsFighter: {include: Playcard/PlaycardMiddleCard}
  /IconsCar: {include: Cars/CarCard}
  /IconsEntry: {include: Items/ItemListElement}
  /IconsSlot:
    Box: {size: 96}
    Button:
    UiModificationSlotElement: {button: ., lockImage: Lock, plusIcon: Plus, icon: Icon}
    /Lock: {Image: {}}
    /Plus: {Image: {}}
    /Icon: {Image: {}}
  /IconsDrop:
    Box: {size: 96}
    UiRewardItemElement: {icon: Icon}
    /Icon: {Image: {}}
)");
    }

    template <class T>
    T& Widget(std::string_view path) {
        return *Ui.Find(path).GetComponent<T>();
    }
    engine::Image& ImageAt(std::string_view path) {
        // The popup's pictures are there while it is hidden, too.
        constexpr std::string_view popup = "UiPopupCanvas/";
        engine::Node* node =
            path.starts_with(popup)
                ? Canvases().FindCanvas<UiPopupCanvas>()->GetNode().FindChild(std::string(path.substr(popup.size())))
                : &Ui.Find(path);
        return *Dereference(node).GetComponent<engine::Image>();
    }
    void HoldOnly(const std::string& itemId, std::int32_t count) {
        auto change = std::make_shared<ItemTransactionCommand>();
        change->ItemChanges.Ensure().Add(itemId, count - Player.World().Strategy().Items.GetQuantity(itemId));
        Player.Run(change);
    }
};

TEST_F(MissingIconsTest, EachScreenOpensWithAStandInWhereTheDataLeavesAPictureOut) {
    EnterHub();
    if (!Core().ItemsCache) Core().ItemsCache = std::make_shared<ItemsCache>(Core());
    Core().ItemsCache->FillData();
    Canvases().CreateCanvas<UiTestIconsCanvas>().Show();
    Settle();

    const GameData& data = Core().GameData();
    const Shared<PlaycardData> ivan = Core().ItemsCache->PlaycardCardsData.At("Ivan");
    ASSERT_TRUE(ivan->Entity) << "a new gang has Ivan";
    const PlaycardSkinSet* gang = ivan->CurrentSkinSetTemplate();
    ASSERT_TRUE(gang && gang->IconSet && gang->IconSet->Small);
    const Shared<CarData> van = Core().ItemsCache->CarCardsData.At("Van");
    const CarIconSet& vanIcons = *van->CarTemplate->IconSet;
    const ItemTemplate& money = data.GetItemTemplate("Money");
    const WeaponModificationTemplate& modification = *data.GetWeaponModificationTemplates().begin();
    const SpecialOffer* offer = nullptr;
    for (const SpecialOffer& each : data.GetSpecialOffers()) {
        if (!each.InAppPurchase && each.SpecialOfferPurchase && each.SpecialOfferPurchase->Cost) offer = &each;
    }
    ASSERT_NE(offer, nullptr);
    const ItemTemplate& price = *offer->SpecialOfferPurchase->Cost->Item;
    HoldOnly(price.Id, 0);
    std::vector<const Embedded<Icon>*> gangBadges;
    for (const PlaycardSkinSet& set : data.GetPlaycardSkinSets()) {
        if (set.IconSet) gangBadges.push_back(&set.IconSet->Small);
    }

    const PictureRef blank = UiResourcesHelper::TransparentSprite();
    std::optional<engine::Task<bool>> buying;
    struct Case {
        const char* Name;
        std::vector<const Embedded<Icon>*> Missing;
        std::function<void()> Open;
        std::string Picture;  ///< the image that shows the icon
        PictureRef StandIn;
    };
    const Case cases[] = {
        {"a fighter's card, its gang's badge",
         {&gang->IconSet->Small},
         [&] { Widget<PlaycardCardElement>("IconsFighter").SetPlaycardData(ivan); },
         "IconsFighter/Filled/Tribe/Emblem",
         blank},
        // The card has its own picture for a car without pictures.
        {"a car's card",
         {&vanIcons.Medium},
         [&] { Widget<CarCardElement>("IconsCar").SetCarData(van, UiCardElement::GlowColor::Blue, true); },
         "IconsCar/Filled/Road/Car",
         UiResourcesHelper::InvalidImage()},
        {"an entry of the item list",
         {&money.IconSet->Small},
         [&] {
             auto entry = std::make_shared<ItemData>();
             entry->ItemTemplate = &money;
             Widget<ItemListElement>("IconsEntry").SetData(entry);
         },
         "IconsEntry/Picture",
         blank},
        {"an entry of the car list",
         {&vanIcons.Small},
         [&] { Widget<ItemListElement>("IconsEntry").SetData(van); },
         "IconsEntry/Picture",
         blank},
        {"a weapon's modification slot",
         {&modification.Item->IconSet->Small},
         [&] { Widget<UiModificationSlotElement>("IconsSlot").SetModification(modification); },
         "IconsSlot/Icon",
         blank},
        {"a car among a drop's items",
         {&vanIcons.Small},
         [&] { Widget<UiRewardItemElement>("IconsDrop").SetItemDrop(ItemType::Car, "Van", nullptr, Core()); },
         "IconsDrop/Icon",
         blank},
        {"the hub's next district", gangBadges, [&] { Main().UpdateNextLocation(); }, "NextLocationIcon", blank},
        {"the shortfall of a currency",
         {&money.IconSet->Small},
         [&] { Popups().ShowNotEnoughMoney("Money", 1000000); },
         "UiPopupCanvas/Window/Currency/IconImage",
         blank},
        {"an offer that the player cannot pay",
         {&price.IconSet->Small},
         [&] { buying = Core().UiService.UiHelper<UiSpecialOffersHelper>().BuySpecialOffer(*offer); },
         "UiPopupCanvas/Window/Currency/IconImage",
         blank},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        LeftOut missing(test.Missing);
        ImageAt(test.Picture).Picture = nullptr;
        EXPECT_NO_THROW(test.Open());
        Settle();
        EXPECT_EQ(ImageAt(test.Picture).Picture, test.StandIn);
        if (Canvases().FindCanvas<UiPopupCanvas>()->IsShown()) {
            Machine().MoveBack();
            Settle();
        }
        EXPECT_THAT(TakeErrors(), testing::IsEmpty());
    }

    // A reward line keeps its count, under the picture of a thing unknown.
    {
        LeftOut missing({&vanIcons.Small});
        Dictionary<std::string, std::int32_t> reward{{"Van", 2}};
        Core().UiService.UiHelper<RewardHelper>().ShowReward(reward);
        Settle();
        ASSERT_TRUE(Machine().IsCurrentState<UiRewardState>());
        EXPECT_THAT(Ui.VisibleTexts(), testing::Contains("2"));
        bool shown = false;
        for (engine::Node* tile : Ui.Find("UiRewardReceivedCanvas/Rewards").Children()) {
            if (!tile->IsActive()) continue;
            shown = true;
            EXPECT_EQ(Dereference(tile->FindChild("Plate/Icon")).GetComponent<engine::Image>()->Picture,
                      UiResourcesHelper::Load("Icons/Items/NonIcon_big", CacheType::City));
        }
        EXPECT_TRUE(shown);
    }
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

}  // namespace
}  // namespace test
}  // namespace scorvex
