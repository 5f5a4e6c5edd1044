// Pictures that the game data leaves out: every screen that shows one still opens, with a stand-in where it would be.

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "client/app/application.h"
#include "client/core/services/analytics/analytics_helper.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/screen_events.h"
#include "client/net/bus/world_events.h"
#include "client/screens/gang/playcard_info_canvas.h"
#include "client/screens/hub/hub_canvas.h"
#include "client/screens/hub/hub_state.h"
#include "client/screens/items/item_info_element.h"
#include "client/screens/items/item_list.h"
#include "client/screens/items/item_select_canvas.h"
#include "client/screens/playcard/equipment_slot.h"
#include "client/screens/rewards/reward_states.h"
#include "client/screens/rewards/rewards_registration.h"
#include "client/ui/framework/ui_canvas.h"
#include "client/ui/helpers/process_helper.h"
#include "client/ui/helpers/reward_helper.h"
#include "client/ui/helpers/special_offers_helper.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/models/view_records.h"
#include "client/ui/popups/popup_canvas.h"
#include "client/ui/popups/popup_data.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/resources/resources.h"
#include "client/ui/widgets/cards/car_card_element.h"
#include "client/ui/widgets/cards/card_element.h"
#include "client/ui/widgets/reward_items.h"
#include "client/ui/widgets/slots.h"
#include "engine/scene/fields.h"
#include "engine/ui/graphic.h"
#include "shared/commands/execution_context.h"
#include "shared/commands/strategy/case_commands.h"
#include "shared/commands/strategy/item_commands.h"
#include "shared/commands/strategy/squad_commands.h"
#include "shared/commands/strategy/training_commands.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/battle/presentation.h"
#include "shared/data/game_data.h"
#include "shared/data/model/icon.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/cases.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/leagues.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/purchases.h"
#include "shared/data/strategy/weapons.h"
#include "shared/events/process_events.h"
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
    // Each pointer must be non-null and point into records that outlive this object, because the
    // destructor writes through it. An icon listed twice is allowed: the first entry keeps the
    // picture and the second keeps the empty value left by the first.
    explicit LeftOut(std::vector<const Embedded<Icon>*> icons) {
        for (const Embedded<Icon>* icon : icons) {
            // The game data is handed out as const, so the cast is what lets the test change the
            // one copy that the screens themselves read.
            auto& held = const_cast<Embedded<Icon>&>(*icon);
            // The copy has to be made before the next line empties the field, or there would be
            // nothing left to put back.
            kept_.emplace_back(&held, held);
            held = {};
        }
    }
    // A copy would restore the same fields a second time, possibly while another object has them
    // taken out, so each set of pictures has a single owner.
    LeftOut(const LeftOut&) = delete;
    LeftOut& operator=(const LeftOut&) = delete;
    // Running this from the destructor restores the data even when a failed ASSERT returns from
    // the test early. Going backwards matters for duplicates: with one icon listed twice, the
    // empty value of the second entry is written first and the real picture of the first entry
    // last. Going forwards would leave the icon empty.
    ~LeftOut() {
        // Backwards, since two records may share an icon set.
        for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) *it->first = it->second;
    }

private:
    // The address of each field with the value it had, in the order the fields were emptied.
    std::vector<std::pair<Embedded<Icon>*, Embedded<Icon>>> kept_;
};

// Adds the components, reward states and test canvas that the cases need to the hub fixture,
// together with ways to reach a widget or an image by its path.
class MissingIconsTest : public HubFixture {
protected:
    MissingIconsTest() {
        RegisterComponents(Components());
        RegisterRewardStates(States);
        // The node names below are the start of the paths that the tests look up, such as
        // IconsEntry in "IconsEntry/Picture", so renaming one here means changing the tests too.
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
  /IconsEquipment: {include: Playcard/EquipmentSlot}
)");
    }

    // For widgets that must exist: the component is dereferenced unchecked, so the node at the
    // path has to carry a T.
    template <class T>
    T& Widget(std::string_view path) {
        return *Ui.Find(path).GetComponent<T>();
    }
    /// Null where the screen that holds the picture has not opened yet.
    engine::Image* TryImageAt(std::string_view path) {
        // The popup's pictures are there while it is hidden, too.
        constexpr std::string_view popup = "UiPopupCanvas/";
        // A popup path is looked up inside the popup canvas itself, with its prefix cut off:
        // "UiPopupCanvas/Window/Currency/IconImage" becomes "Window/Currency/IconImage". Other
        // paths go through the general lookup, which may find nothing.
        engine::Node* node =
            path.starts_with(popup)
                ? Canvases().FindCanvas<UiPopupCanvas>()->GetNode().FindChild(std::string(path.substr(popup.size())))
                : Ui.TryFind(path);
        return node ? node->GetComponent<engine::Image>() : nullptr;
    }
    // For use once the screen is open and the picture has to be there; before that, call
    // TryImageAt and check for null.
    engine::Image& ImageAt(std::string_view path) { return Dereference(TryImageAt(path)); }
    // Brings the player's stock of one item to exactly the given count, whatever it was before.
    void HoldOnly(const std::string& itemId, std::int32_t count) {
        auto change = std::make_shared<ItemTransactionCommand>();
        // The command takes a change and not a total, so the present quantity is subtracted:
        // holding 30 with a wanted count of 0 gives a change of -30.
        change->ItemChanges.Ensure().Add(itemId, count - Player.World().Strategy().Items.GetQuantity(itemId));
        Player.Run(change);
    }
};

TEST_F(MissingIconsTest, EachScreenOpensWithAStandInWhereTheDataLeavesAPictureOut) {
    EnterHub();
    if (!Core().ItemsCache) Core().ItemsCache = std::make_shared<ItemsCache>(Core());
    // The cards looked up by name below come from this cache, so it has to be filled first.
    Core().ItemsCache->FillData();
    Canvases().CreateCanvas<UiTestIconsCanvas>().Show();
    Settle();

    const GameData& data = Core().GameData();
    const Shared<PlaycardData> ivan = Core().ItemsCache->PlaycardCardsData.At("Ivan");
    ASSERT_TRUE(ivan->Entity) << "a new gang has Ivan";
    const PlaycardSkinSet* gang = ivan->CurrentSkinSetTemplate();
    // The table below takes the address of this picture while it is being built, so the whole
    // chain of pointers has to be checked before that.
    ASSERT_TRUE(gang && gang->IconSet && gang->IconSet->Small);
    const Shared<CarData> van = Core().ItemsCache->CarCardsData.At("Van");
    const CarIconSet& vanIcons = *van->CarTemplate->IconSet;
    const ItemTemplate& money = data.GetItemTemplate("Money");
    const WeaponModificationTemplate& modification = *data.GetWeaponModificationTemplates().begin();
    // Looks for an offer paid with an item and not through an in-app purchase. The loop does not
    // stop at a match, so the last fitting offer is used.
    const SpecialOffer* offer = nullptr;
    for (const SpecialOffer& each : data.GetSpecialOffers()) {
        if (!each.InAppPurchase && each.SpecialOfferPurchase && each.SpecialOfferPurchase->Cost) offer = &each;
    }
    ASSERT_NE(offer, nullptr);
    const ItemTemplate& price = *offer->SpecialOfferPurchase->Cost->Item;
    // With none of the currency left, buying the offer has to end in the popup about the
    // shortfall, which is the screen that its case looks at.
    HoldOnly(price.Id, 0);
    const PlaycardEquipment& piece = *Dereference(ivan->PlaycardTemplate).Items.begin();
    const Shared<PlaycardData> bishop = Core().ItemsCache->PlaycardCardsData.At("Bishop");
    const AbilityTemplate& bishopsAbility = Dereference(bishop->ActiveAbility());
    ASSERT_TRUE(bishopsAbility.Icon);
    const League& league = Dereference(data.FindLeague("Gold2"));
    // The event is filled by hand, so no season has to be played out. Its league is the one whose
    // case picture is taken out below.
    auto season = std::make_shared<UiSeasonFinishedEvent>();
    season->seasonId = "Winter2026";
    season->leagueId = league.Id;
    season->place = 3;
    season->reward = std::make_shared<ItemsWithQuantity>(ItemsWithQuantity{{"Money", 100}});
    // Both screens are created ahead of the table because its lambdas hold references to them and
    // use their nodes directly.
    auto& gangPanel = Canvases().CreateCanvas<UiGangPlaycardInfoCanvas>();
    auto& selectScreen = Canvases().CreateCanvas<UiItemSelectCanvas>();
    Settle();
    // The badges of all gangs are taken out together, so the cases for the next district and the
    // gang panel do not depend on which gang is shown. Sets that share an icon set put the same
    // address in this list more than once, which LeftOut copes with.
    std::vector<const Embedded<Icon>*> gangBadges;
    for (const PlaycardSkinSet& set : data.GetPlaycardSkinSets()) {
        if (set.IconSet) gangBadges.push_back(&set.IconSet->Small);
    }

    const PictureRef blank = UiResourcesHelper::TransparentSprite();
    // Declared outside the table so that the started task outlives the lambda that starts it and
    // is still held while the popup is open.
    std::optional<engine::Task<bool>> buying;
    struct Case {
        const char* Name;
        // Addresses inside the game data, collected while the pictures are still there and emptied
        // only when the case runs.
        std::vector<const Embedded<Icon>*> Missing;
        // Called while the pictures are missing. The lambdas capture locals of the test by
        // reference, so they are only valid inside it.
        std::function<void()> Open;
        std::string Picture;  ///< the image that shows the icon
        // Mostly the transparent sprite, but a widget with its own fallback, such as the car card,
        // names that one here.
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
             // A bare record with nothing but its template is enough, since the picture comes from
             // the template.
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
        {"the gang panel's badges", gangBadges,
         [&] {
             // SetData takes no argument here: the panel gets its fighter through the parameters
             // of the state machine, so they have to be set first.
             Machine().Parameters.PlaycardData.Set(ivan);
             gangPanel.SetData();
         },
         "UiGangPlaycardInfoCanvas/TribeInfoButton/Icon", blank},
        {"the gang panel's ability",
         {&bishopsAbility.Icon->Big},
         [&] {
             // Bishop takes the place of Ivan in the parameters, because the ability whose icon is
             // taken out is his. The panel is filled first and then switched to the ability.
             Machine().Parameters.PlaycardData.Set(bishop);
             gangPanel.SetData();
             gangPanel.UpdateToggles(UiGangPlaycardInfoCanvas::Mode::Ability);
         },
         "UiGangPlaycardInfoCanvas/AbilityIcon/Picture",
         blank},
        {"an empty equipment slot, its piece greyed",
         {&piece.Item->IconSet->Small},
         [&] {
             // The case after this one fills the same slot without setting a fighter again, so it
             // works with the one set here. Keep the two in this order.
             auto& slot = Widget<PlaycardInfoSlot>("IconsEquipment");
             slot.SetPlaycard(ivan);
             slot.SetEmpty(&piece, 0);
         },
         "IconsEquipment/Icon",
         blank},
        {"an equipment slot with its piece",
         {&piece.Item->IconSet->Small},
         [&] { Widget<PlaycardInfoSlot>("IconsEquipment").SetData(piece); },
         "IconsEquipment/Icon",
         blank},
        {"a car in the item select panel",
         {&vanIcons.Big},
         [&] {
             Dereference(selectScreen.GetNode().FindChild("Info"))
                 .GetComponent<ItemSelectScreenInfoElement>()
                 ->SetData(van);
         },
         "UiItemSelectCanvas/Info/Picture/Icon",
         blank},
        {"a car just won",
         {&vanIcons.Big},
         [&] { Machine().MoveToUiCarRewardState(van->CarTemplate); },
         "UiCarRewardCanvas/Stage/Car/Icon",
         blank},
        {"the case of a league's season",
         {&league.RewardCaseIconSet->Big},
         [&] { Machine().MoveToUiLeagueRewardState(season); },
         "UiLeagueReward/Window/Stage/Case",
         blank},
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
        // Lives until the end of the loop body, so the pictures stay away while the screen opens,
        // settles and closes, and are back before the next case starts.
        LeftOut missing(test.Missing);
        // Widgets are shared between cases, so an old picture could pass for a new one. Both list
        // entries draw into "IconsEntry/Picture" and expect blank: without this reset, the car
        // entry would pass on the blank left by the item entry even if it drew nothing.
        if (engine::Image* image = TryImageAt(test.Picture)) image->Picture = nullptr;
        // An expectation and not an assertion, so a screen that throws does not keep the remaining
        // cases from running.
        EXPECT_NO_THROW(test.Open());
        Settle();
        EXPECT_EQ(ImageAt(test.Picture).Picture, test.StandIn);
        // Cases that opened a popup or moved to another state are taken back, so the next one
        // starts from the hub. Those that only fill a widget skip this, as there is nothing to
        // leave.
        if (Canvases().FindCanvas<UiPopupCanvas>()->IsShown() || !Machine().IsCurrentState<UiMainState>()) {
            Machine().MoveBack();
            Settle();
        }
        // Checked inside the loop so that an error is reported under the name of the case that
        // caused it.
        EXPECT_THAT(TakeErrors(), testing::IsEmpty());
    }

    // The offer to speed up a fitting still names its piece.
    {
        Player.Give({{"MarksmanCap", 1}, {"RealMoney", 500}, {"Money", 5000}});
        auto& items = Player.Helpers().Items;
        // The command wants the ids of the player's own items, not of templates. This takes the
        // first item of the template, so the player must hold at least one.
        const auto idOf = [&](std::string_view templateId) { return items.GetItem(items.List(templateId).First()).Id; };
        Player.Run(StartPlaycardEquippingCommand(idOf("Ivan"), idOf("MarksmanCap"), false));
        // Time moves on, but the fitting must still be running afterwards: the assertion below
        // expects exactly one process.
        Pass(60);
        // The cache is filled again after the command, and the fighter is fetched anew instead of
        // reusing the record taken at the start of the test.
        Core().ItemsCache->FillData();
        const Shared<PlaycardData> fitted = Core().ItemsCache->PlaycardCardsData.At("Ivan");
        auto& processHelper = Core().UiService.UiHelper<ProcessHelper>();
        processHelper.AfterAllLoaded();
        const auto processes = processHelper.GetPlaycardEquipmentProcesses(fitted->PlaycardComponent->Id);
        ASSERT_EQ(processes.size(), 1u);
        const PlaycardEquipment& cap = data.GetPlaycardEquipment("MarksmanCap");
        // Taken out only now, after the fitting has started, so that just the slot and its popup
        // meet the missing picture.
        LeftOut missing({&cap.Item->IconSet->Small});
        auto& slot = Widget<PlaycardInfoSlot>("IconsEquipment");
        slot.SetPlaycard(fitted);
        slot.SetData(processes.front());
        // A tap, as the screen that holds the slot passes it on.
        slot.OnClicked().Forget();
        Settle();
        ASSERT_TRUE(Canvases().FindCanvas<UiPopupCanvas>()->IsShown());
        const UiPopupTitleItemData& title = Popups().Popup().CurrentPopupData().PopupTitleItemData;
        // The name and the picture belong to the same item; losing the picture must not cost the
        // popup the name.
        EXPECT_EQ(title.FirstRow, cap.Item->DisplayName.Value());
        EXPECT_EQ(title.SpriteData.Sprite, blank);
        Machine().MoveBack();
        Settle();
    }
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());

    // A car or an item whose whole set of pictures is left out shows blank in the item select panel, not the picture of
    // the record shown before.
    {
        auto& panel =
            *Dereference(selectScreen.GetNode().FindChild("Info")).GetComponent<ItemSelectScreenInfoElement>();
        Shared<ItemData> utility;
        for (const auto& [id, item] : Core().ItemsCache->ItemCardsData) {
            // Only an item that has a set of pictures will do, since the check below first needs
            // to see it drawn with them.
            if (item->ItemTemplate && item->ItemTemplate->Type == ItemType::UtilityItem &&
                item->ItemTemplate->IconSet) {
                utility = item;
            }
        }
        ASSERT_TRUE(utility);
        // Takes the set out until the answer goes.
        const auto leftOut = [](const auto& field) {
            auto& set = const_cast<std::remove_cvref_t<decltype(field)>&>(field);
            auto kept = set;
            set = {};
            // The pointer holds nothing and serves only for its deleter, which a shared_ptr calls
            // even for null when the last owner goes. The deleter writes the kept set back, and
            // the void type lets one signature serve both kinds of set.
            return std::shared_ptr<void>(nullptr, [&set, kept](void*) { set = kept; });
        };
        struct Shown {
            const char* Name;
            std::function<void()> Show;
            // Empties the set and returns the owner that restores it; the caller has to hold on to
            // the result.
            std::function<std::shared_ptr<void>()> LeaveOut;
        };
        for (const auto& [name, show, leaveOut] : {
                 Shown{"a car", [&] { panel.SetData(van); }, [&] { return leftOut(van->CarTemplate->IconSet); }},
                 Shown{"a utility item", [&] { panel.SetData(utility); },
                       [&] { return leftOut(utility->ItemTemplate->IconSet); }},
             }) {
            SCOPED_TRACE(name);
            show();
            Settle();
            // Without this, a panel that never draws any picture would pass the check for blank
            // below.
            ASSERT_NE(ImageAt("UiItemSelectCanvas/Info/Picture/Icon").Picture, blank) << "drawn with its pictures";
            // Has to be a named variable: a discarded result would be destroyed at once and the
            // pictures would be back before the second showing.
            const auto putBack = leaveOut();
            // The same record is shown again and the image is deliberately not reset, so blank can
            // only come from the panel clearing the earlier picture itself.
            show();
            Settle();
            EXPECT_EQ(ImageAt("UiItemSelectCanvas/Info/Picture/Icon").Picture, blank);
        }
    }
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());

    // An opened case whose own picture is left out still shows what it held.
    {
        const CaseTemplate& gold = data.GetCaseTemplate("GoldCase");
        LeftOut missing({&gold.Item->IconSet->Big});
        // What a command earned is counted before it is shown.
        if (!Core().UiService.FindUiHelper<AnalyticsHelper>()) Core().UiService.AddUiHelper<AnalyticsHelper>();
        // The command is never run. Its context and event are made by hand, so the content is
        // known to be 7 Money and not drawn from the case.
        auto command = std::make_shared<OpenCaseCommand>();
        ExecutionContext context(command, Player.Services, Player.World().Time, Player.World().Revision());
        context.Raise(
            CaseWasOpenedEvent{.CaseTemplateId = Text(gold.Id),
                               .Content = std::make_shared<ItemsWithQuantity>(ItemsWithQuantity{{"Money", 7}})});
        // The context lives on the stack, so the pointer gets a deleter that does nothing. It is
        // valid only until the end of this block, which covers showing the reward and leaving it.
        const Shared<ExecutionContext> shared(std::shared_ptr<ExecutionContext>(&context, [](ExecutionContext*) {}));
        // Publishing the event directly stands in for running the command, and the reward screen
        // opens in answer to it.
        EXPECT_NO_THROW(
            MessageBroker::StrategyCommand.Publish(CommandExecutedEvent(CommandExecutedArgs(command, shared))));
        Settle();
        ASSERT_TRUE(Machine().IsCurrentState<UiRewardState>());
        EXPECT_THAT(Ui.VisibleTexts(), testing::Contains("7"));
        Machine().MoveBack();
        Settle();
    }
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());

    // A reward line keeps its count, under the picture of a thing unknown.
    {
        LeftOut missing({&vanIcons.Small});
        // A count of 2 gives a text that can be looked for among the visible ones.
        Dictionary<std::string, std::int32_t> reward{{"Van", 2}};
        Core().UiService.UiHelper<RewardHelper>().ShowReward(reward);
        Settle();
        ASSERT_TRUE(Machine().IsCurrentState<UiRewardState>());
        EXPECT_THAT(Ui.VisibleTexts(), testing::Contains("2"));
        // Guards the loop below: if no tile were active, its comparison would never run and the
        // test would pass without having looked at a picture.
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
// The utility item on a fighter's card is loaded afresh each time and kept in no group of the picture cache.
TEST_F(MissingIconsTest, AFightersUtilityPictureOnItsCardIsKeptInNoGroup) {
    EnterHub();
    if (!Core().ItemsCache) Core().ItemsCache = std::make_shared<ItemsCache>(Core());
    Core().ItemsCache->FillData();
    Canvases().CreateCanvas<UiTestIconsCanvas>().Show();
    Settle();
    const UtilityItemTemplate& grenade = *Core().GameData().GetUtilityItemTemplates().begin();
    Player.Give({{grenade.Id, 1}});
    Player.Equip("Ivan", grenade.Id, ItemSlot::Utility);
    // The cache was filled before the item was given and equipped and is not filled again here, so
    // the next assertion makes sure that the record knows of the item.
    const Shared<PlaycardData> fighter = Core().ItemsCache->PlaycardCardsData.At("Ivan");
    ASSERT_EQ(fighter->UtilityItemTemplate(), &grenade);
    const ItemTemplate& utility = Dereference(fighter->UtilityItemTemplate()->Item.Get());
    const std::string path = OrEmpty(utility.IconSet->Small->Path);
    // Another screen may already have loaded this picture into one of these groups. Clearing them
    // first means that finding it cached at the end can only be due to the card.
    for (const auto group : {CacheType::AllTime, CacheType::UiStateBranch, CacheType::Battle, CacheType::City}) {
        UiResourcesHelper::ClearCache(group);
    }
    auto& card = Widget<PlaycardCardElement>("IconsFighter");
    // The mode is set before the fighter, so the card is already in battle preparation when it
    // receives its data.
    card.SetPlaycardMode(PlaycardCardMode::BattlePrepare);
    card.SetPlaycardData(fighter);
    Settle();
    EXPECT_FALSE(UiResourcesHelper::IsCached(path)) << path;
}

}  // namespace test
}  // namespace scorvex
