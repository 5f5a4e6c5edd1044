/*
 * Drives the client's hub screen end to end: tests start a client on a fixture, enter the hub,
 * click or call its canvases, and then read back texts, pictures, node flags, logs and the current
 * state. Player data, offers and data changes mostly go in before EnterHub, since the hub is built
 * from them; where a test changes them later, it calls the matching update method itself. UI work
 * is spread over frames, so Settle, Step or Pass stands between an action and the check of its
 * result. Small fixtures derived from HubFixture add states, components or altered game data for
 * single groups of tests. The last test needs no client and checks a plain function.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/text.h"
#include "client/core/url_utils.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/screen_events.h"
#include "client/net/bus/world_events.h"
#include "client/net/logging/memory_logs.h"
#include "client/screens/background/background_canvas.h"
#include "client/screens/bank/bank_states.h"
#include "client/screens/hub/city_widgets.h"
#include "client/screens/hub/hub_canvas.h"
#include "client/screens/hub/hub_registration.h"
#include "client/screens/hub/hub_state.h"
#include "client/screens/hub/initializing_state.h"
#include "client/screens/hub/location_map/location_map_canvas.h"
#include "client/screens/hub/location_map/mission_on_map.h"
#include "client/screens/hub/offers/one_time_offer_canvas.h"
#include "client/screens/hub/top_panel/top_panel_canvas.h"
#include "client/screens/loading/loading_canvas.h"
#include "client/screens/tournaments/tournament_state.h"
#include "client/ui/helpers/single_campaign_helper.h"
#include "client/ui/helpers/special_offers_helper.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/notices/connection_indicator.h"
#include "client/ui/notices/waiting_spinner.h"
#include "client/ui/popups/popup_blob.h"
#include "client/ui/popups/popup_canvas.h"
#include "client/ui/resources/colors.h"
#include "client/ui/resources/language_helper.h"
#include "client/ui/resources/resources.h"
#include "client/ui/widgets/item_owners.h"
#include "engine/assets/assets.h"
#include "engine/scene/scene.h"
#include "engine/text/markup.h"
#include "engine/ui/box.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/screen.h"
#include "shared/commands/strategy/cheat_commands.h"
#include "shared/data/battle/maps.h"
#include "shared/data/format/data_format.h"
#include "shared/data/game_data.h"
#include "shared/data/model/localization_string.h"
#include "shared/data/strategy/campaign.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/purchases.h"
#include "shared/data/strategy/rewards.h"
#include "shared/data/strategy/shop.h"
#include "shared/events/player_events.h"
#include "shared/server_api/profile_messages.h"
#include "shared/world/store/entity.h"
#include "shared/world/strategy/strategy_components.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "shared/world/world_formulas.h"
#include "tests/support/client/hub_fixture.h"
#include "tests/support/world/shipped_content.h"

namespace scorvex::test {
namespace {

using testing::IsEmpty;

using HubTest = HubFixture;

// Walks each language through each size and enters the hub anew for each pair. The order of both
// lists matters: the menu part relies on 1024x768 being the last size set, and the check after the
// loops relies on "ru" being the last language.
TEST_F(HubTest, LooksFinishedAtEverySizeAndInBothLanguages) {
    for (const auto& language : {"en", "ru"}) {
        for (const auto& [width, height] : {std::pair{1280, 720}, {1920, 1080}, {1024, 768}}) {
            Ui.Resize(width, height);
            EnterHub(language);
            Ui.Screenshot(fmt::format("hub-{}-{}x{}", language, width, height));
            // The list of cut labels is compared with empty, rather than counted, so that a
            // failure prints the labels themselves, with the language and size after them.
            EXPECT_THAT(Ui.CutLabels(), IsEmpty()) << language << " " << width << "x" << height;
        }
        // The menu, at the narrowest shape.
        Ui.Click("OpenLeftPanelButton");
        Settle();
        Ui.Screenshot(fmt::format("hub-menu-{}-1024x768", language));
        EXPECT_THAT(Ui.CutLabels(), IsEmpty()) << language;
        // A tap to the right of the menu closes it, so that the next language enters a hub with no
        // menu over it.
        Ui.ClickAt({800, 400});
        Settle();
    }
    // The hub is still in Russian here. Without this check the "ru" pass could run in English,
    // find no cut labels and still succeed.
    const auto texts = Ui.VisibleTexts();
    EXPECT_THAT(texts, testing::Contains("В бой"));
}

TEST_F(HubTest, TopPanelShowsTheCurrenciesAndNoWayBack) {
    // The amount is added to whatever a new player holds, so the last check reads the balance back
    // from the helper instead of expecting 1234.
    Player.Give({{"Money", 1234}});
    EnterHub();
    // The back button exists in the panel even when it is hidden, as the next test reads its flag
    // by path. A null here therefore means "not shown", not "not built".
    EXPECT_EQ(Ui.TryFind("TopPanelCanvas/BackButton"), nullptr);
    EXPECT_NE(Ui.TryFind("CenterPanel/MoneyButton"), nullptr);
    EXPECT_NE(Ui.TryFind("CenterPanel/DronesButton"), nullptr);
    EXPECT_EQ(Ui.TryFind("CenterPanel/TournamentMoneyButton"), nullptr);
    EXPECT_THAT(Ui.VisibleTexts(), testing::Contains(std::to_string(Player.Helpers().Player.Money())));
}

TEST_F(HubTest, TopPanelAdaptsToTheStateThatEntersIt) {
    EnterHub();
    auto& panel = TopPanel();
    // Reads the node's own flag and not that of its parents. So a button can count as shown inside
    // a hidden panel: in the second case below the currencies are off and the money button is
    // still on.
    const auto shown = [&](std::string_view part) {
        return Dereference(panel.GetNode().FindChild(part)).IsActiveSelf();
    };
    const struct {
        UiState* State;
        // The flags stand in the order in which the loop checks them, and each row of the cases
        // must keep that order: back button, the currencies' panel, then the drones, money and
        // tournament money buttons inside it.
        bool Back, Currencies, Drones, Money, TournamentMoney;
    } cases[] = {
        // An anchor that leads to the bank.
        {&Machine().GetState<UiMainState>(), false, true, true, true, false},
        // Self-driven, and with no way to the bank.
        {&Machine().GetState<UiInitializingState>(), false, false, false, true, false},
    };
    // The panel is told of the state directly and the machine does not move. The first case turns
    // the currencies on and the second must turn them off again, so a panel that only ever
    // switched parts on would fail here.
    for (const auto& each : cases) {
        panel.EnterToState(*each.State);
        const auto name = each.State->Name();
        EXPECT_EQ(shown("BackButton"), each.Back) << name;
        EXPECT_EQ(shown("RightEnd/CenterPanel"), each.Currencies) << name;
        EXPECT_EQ(shown("RightEnd/CenterPanel/DronesButton"), each.Drones) << name;
        EXPECT_EQ(shown("RightEnd/CenterPanel/MoneyButton"), each.Money) << name;
        EXPECT_EQ(shown("RightEnd/CenterPanel/TournamentMoneyButton"), each.TournamentMoney) << name;
        EXPECT_FALSE(shown("RightEnd/Testers/CheatsButton")) << name;
    }
    // The machine has been in the main state throughout, so the panel is brought back in line with
    // it.
    panel.EnterToState(Machine().GetState<UiMainState>());
}

/// With the tournament's screen, which the top panel shows with the tournament's chips in place of the cash, and the
/// information screen of a lot, which its shop opens.
class HubWithTournamentTest : public HubFixture {
protected:
    // The states are added in the constructor, before any test body calls EnterHub, so that
    // GetState can find them once the machine is running.
    HubWithTournamentTest() {
        States.Add<UiTournamentState>();
        States.Add<UiBankItemInfoState>();
    }
};

TEST_F(HubWithTournamentTest, OnlyTheTournamentsTopPanelShowsTheChipsHeld) {
    EnterHub();
    auto& panel = TopPanel();
    const auto shown = [&](std::string_view part) {
        return Dereference(panel.GetNode().FindChild(part)).IsActiveSelf();
    };
    // Entered on the panel alone, as in the test above. The tournament's screen itself is not
    // opened.
    panel.EnterToState(Machine().GetState<UiTournamentState>());
    EXPECT_TRUE(shown("RightEnd/CenterPanel")) << "the tournament leads to the bank";
    EXPECT_TRUE(shown("RightEnd/CenterPanel/TournamentMoneyButton"));
    EXPECT_FALSE(shown("RightEnd/CenterPanel/TournamentMoneyButton/Add")) << "chips are won, not bought: no plus";
    EXPECT_FALSE(shown("RightEnd/CenterPanel/MoneyButton"));
    // A lot's screen shows drones and cash as any bank lot, and the chips held too where the lot is priced in them.
    const ShopLot* chipsLot = nullptr;
    const ShopLot* cashLot = nullptr;
    // Takes the first lot priced in each currency, whatever its place in the shop. A lot without a
    // cost, or whose cost names no item, yields an empty currency and matches neither.
    for (const ShopLot& lot : Player.Data->GetShopLots()) {
        const std::string currency = lot.Cost && lot.Cost->Item ? lot.Cost->Item->Id : "";
        if (!chipsLot && currency == "TournamentMoney") chipsLot = &lot;
        if (!cashLot && currency == "Money") cashLot = &lot;
    }
    // Both lots are dereferenced below, so shop data that lacks one of the two prices has to stop
    // the test here.
    ASSERT_TRUE(chipsLot && cashLot);
    // The state is the same in both rounds and only the lot differs, so the lot's price alone
    // decides about the chips. The cash lot goes first: the chips were on show for the tournament
    // just before, and this round proves that they are hidden again.
    for (const auto& [lot, chips] : {std::pair{cashLot, false}, std::pair{chipsLot, true}}) {
        // The lot has to be in the parameters before the panel enters the state, because the panel
        // decides about the chips by the lot it finds there.
        Machine().Parameters.ShopLot.SetSilently(lot);
        panel.EnterToState(Machine().GetState<UiBankItemInfoState>());
        EXPECT_TRUE(shown("RightEnd/CenterPanel/DronesButton")) << lot->Id;
        EXPECT_TRUE(shown("RightEnd/CenterPanel/MoneyButton")) << lot->Id;
        EXPECT_EQ(shown("RightEnd/CenterPanel/TournamentMoneyButton"), chips) << lot->Id;
    }
    // Takes the lot out of the shared parameters before the panel returns to the main state, so
    // that no choice of this test is left behind.
    Machine().Parameters.ShopLot.SetSilently(nullptr);
    panel.EnterToState(Machine().GetState<UiMainState>());
}

/// With the connection indicator of the start-up scene, made before the hub's canvases as in the game.
class HubWithIndicatorTest : public HubFixture {
protected:
    // The component types are registered here, ahead of BeforeStates, which creates a canvas of
    // the first of them.
    HubWithIndicatorTest() {
        Components().Add<UiConnectionIndicator, UiWaitingSpinner, UiVersionCheckFailed, UiLogsSender>();
    }
    void BeforeStates() override { Canvases().CreateCanvas<UiConnectionIndicator>().Show(); }
    // Switches the language of a running hub. After the helper has taken the language, each canvas
    // is told in turn, so screens and popups that are already open change their texts in place,
    // with no new EnterHub.
    void InLanguage(const std::string& language) {
        Core().UiService.UiHelper<LanguageHelper>().SetCurrentLanguage(language, false);
        for (auto* canvas : Canvases().Canvases()) canvas->OnLanguageChanged();
    }
};

// One run through the whole path: the button appears with cheat mode, opens the logs popup, and
// from there the cheats window. The popup is viewed in three sizes and both languages, and at the
// end it is cancelled with the hub still the current state.
TEST_F(HubWithIndicatorTest, TheTopPanelsLogsButtonTakesOverTheIndicatorsAndOpensItsPopup) {
    EnterHub();
    // Only testers see it, and the indicator's own gives way to it.
    EXPECT_EQ(Ui.TryFind("UiConnectionIndicator/LogsButton"), nullptr);
    EXPECT_EQ(Ui.TryFind("Testers/LogsButton"), nullptr);
    // Cheat mode is switched on by the event alone. The button was absent a line earlier, so its
    // being there for the click below shows that the panel listens to this event while the hub is
    // open.
    MessageBroker::Strategy.Publish(CheatModeChangedEvent{.CheatModeEnabled = true});
    Ui.Step(2);
    Ui.Click("Testers/LogsButton");
    Settle();
    ASSERT_NE(Ui.TryFind("LogsPopup/OkLogsButton"), nullptr);
    // The loop ends at 1024x768, and the Russian pictures below are taken at that size and named
    // after it.
    for (const auto& [width, height] : {std::pair{1920, 1080}, {1280, 720}, {1024, 768}}) {
        Ui.Resize(width, height);
        Ui.Step(2);
        Ui.Screenshot(fmt::format("hub-logs-en-{}x{}", width, height));
        EXPECT_THAT(Ui.CutLabels(), IsEmpty()) << width << "x" << height;
    }
    // Its texts are the game's, in the player's language.
    const auto textOf = [&](std::string_view path) { return Ui.Find(path).GetComponent<engine::Label>()->Text; };
    // The popup stays open across the switch, so the Russian texts checked next must have replaced
    // the English ones on labels that already existed.
    InLanguage("ru-RU");
    Ui.Step(2);
    EXPECT_EQ(textOf("LogsPopup/Title"), "Отправить логи?");
    EXPECT_EQ(textOf("LogsPopup/UseCheatButton/Text"), "Чит");
    EXPECT_EQ(textOf("LogsPopup/CancelLogsButton/Text"), "Отмена");
    EXPECT_EQ(textOf("LogsPopup/OkLogsButton/Text"), "Отправить");
    EXPECT_THAT(Ui.CutLabels(), IsEmpty());
    Ui.Screenshot("hub-logs-ru-1024x768");
    Ui.Click("LogsPopup/UseCheatButton");
    Settle();
    EXPECT_EQ(textOf("CheatsWindow/Title"), "Чит");
    EXPECT_EQ(textOf("CheatsWindow/CloseCheatWindowButton/Text"), "Закрыть");
    EXPECT_EQ(textOf("CheatsWindow/UseCheatWindowButton/Text"), "Применить");
    Ui.Screenshot("hub-cheats-ru-1024x768");
    Ui.Click("CheatsWindow/CloseCheatWindowButton");
    Settle();
    // Back to English with the cheats window closed. The popup is then opened afresh, which checks
    // that it takes the current language on opening as well as while open.
    InLanguage("en-US");
    Ui.Step(2);
    Ui.Click("Testers/LogsButton");
    Settle();
    EXPECT_EQ(textOf("LogsPopup/Title"), "Send the logs?");
    Ui.Click("LogsPopup/CancelLogsButton");
    Settle();
    EXPECT_EQ(Ui.TryFind("LogsPopup/OkLogsButton"), nullptr);
    EXPECT_TRUE(Machine().IsCurrentState<UiMainState>());
}

// With every chapter open, the bar no longer counts towards a chapter but towards the next league.
// The cases cover a league with another above it and the top one.
TEST_F(HubTest, PastTheCampaignTheBarLeadsToTheNextLeague) {
    EnterHub();
    auto& player = Player.Helpers().Player.GetPlayer();
    player.GangLevel = 500;  // every chapter open
    Player.Give({{"Score", 40}});
    auto& icon = *Ui.Find("NextLocationIcon").GetComponent<engine::Image>();
    auto& bar = *Ui.Find("NextLocationProgress").GetComponent<engine::Box>();
    const struct {
        const char* League;
        // The expected width in layout units. With a score of 40 on a step of 100, the bar takes
        // 0.4 of ProgressWidth; at the top league it shrinks to 1.
        float Width;
        const char* Picture;
    } cases[] = {
        {"Bronze", 40.0f / 100 * UiMainCanvas::ProgressWidth, "Icons/Leagues/Bronze2"},
        {"Diamond", 1, nullptr},  // the top: nothing further to show
    };
    // The league is written straight into the player's component, which by itself redraws nothing
    // here, so UpdateNextLocation is called by hand. The layout must run after it, or Size would
    // still give the width of the case before.
    for (const auto& each : cases) {
        player.League = each.League;
        Main().UpdateNextLocation();
        engine::UpdateLayout(Main().GetNode());
        EXPECT_FLOAT_EQ(bar.Size().X, each.Width) << each.League;
        // The top league expects the transparent sprite, so the icon of the case before has to be
        // cleared and not just left alone.
        EXPECT_EQ(icon.Picture,
                  each.Picture ? UiResourcesHelper::Load(each.Picture) : UiResourcesHelper::TransparentSprite())
            << each.League;
    }
}

// The two offers end at different times, so the countdown's text tells which offer it was read
// from. If it were read from the first entry of the map, "DocksOffer", it would show two hours
// instead of five.
TEST_F(HubTest, CountdownFollowsTheOfferOnTheButton) {
    const std::int64_t hour = TimeSpan::FromHours(1).Ticks;
    Shop().ActiveSpecialOffers.Set("DocksOffer", Now() + 2 * hour);
    Shop().ActiveSpecialOffers.Set("ComebackOffer", Now() + 5 * hour);
    StartClient();
    // Keeps the pictures of both offers at hand. An offer whose picture cannot be loaded is
    // dropped from the button, as the next test shows, and the rotation would then have nothing to
    // turn through.
    KeepOfferPictures({"DocksOffer", "ComebackOffer"});
    EnterHub();
    ASSERT_NE(Main().CurrentSpecialOffer(), nullptr);
    Main().UpdateSpecialOffer();  // the next offer of the rotation, which is not the first of the map
    ASSERT_EQ(Main().CurrentSpecialOffer()->Id, "ComebackOffer");
    Main().UpdateTimer();
    EXPECT_EQ(Main().SpecialOfferTimerText(), "5:00:00");
    Ui.Step(2);
    Ui.Screenshot("hub-promo-en-1280x720");

    // Bought on the hub: the map is empty, and the countdown ends without reading it.
    Shop().ActiveSpecialOffers.clear();
    // One update after the map has been emptied must both blank the text and drop the current
    // offer. The offer shown a moment ago has no entry any more, so its end time cannot be looked
    // up.
    Main().UpdateTimer();
    EXPECT_EQ(Main().SpecialOfferTimerText(), "");
    EXPECT_EQ(Main().CurrentSpecialOffer(), nullptr);
}

// A picture that cannot be fetched leaves the social button in the promotion's place, and the log says why.
TEST_F(HubTest, AnOfferWhosePictureFailsToLoadGivesWayToTheSocialButton) {
    // No picture is kept for this offer, in contrast to the test above, so the load that starts
    // with the hub is bound to fail.
    Shop().ActiveSpecialOffers.Set("DocksOffer", Now() + TimeSpan::FromHours(1).Ticks);
    EnterHub();
    // The failure arrives some time after the hub is entered, so the loop waits for the offer to
    // go. It stops after 50 rounds at the latest, and an offer that stays then fails the next
    // check instead of hanging the test.
    for (int frame = 0; frame < 50 && Main().CurrentSpecialOffer(); ++frame) Pass(1);
    EXPECT_EQ(Main().CurrentSpecialOffer(), nullptr);
    EXPECT_FALSE(Main().PromoButton().GetNode().IsActive());
    EXPECT_TRUE(Main().SocialButton().GetNode().IsActive());
    // The reason is the failure's own message, after the fixed text.
    EXPECT_THAT(TakeErrors(), testing::Contains(testing::StartsWith("Special offer is not loaded: BaseAddress")));
}

TEST_F(HubTest, NewOffersArePresentedLastFirstAndOnce) {
    StartClient();
    KeepOfferPictures({"DocksOffer", "ComebackOffer", "HotStreakOffer"});
    EnterHub();
    auto& window = *Canvases().FindCanvas<UiSpecialOffersOneTimeShowCanvas>();
    // The call's result is let go instead of awaited, because the windows it shows are closed by
    // the clicks further down in this same test.
    window.ShowSpecialOffers({"DocksOffer", "ComebackOffer", "HotStreakOffer"}).Forget();
    Pass(2);
    Settle();
    ASSERT_TRUE(window.IsShown());
    // The list is shown from its end: given Docks, Comeback and HotStreak, the player sees
    // HotStreak, then Comeback, then Docks.
    EXPECT_EQ(window.LastActiveSpecialOffer()->Id, "HotStreakOffer");
    EXPECT_EQ(Ui.Find("Window/Title").GetComponent<engine::Label>()->Text,
              Core().GameData().FindLocalizationString("HubSpecialOfferTitle")->Text.Value())
        << "titled in the game's language, though shown by no state";
    Ui.Screenshot("hub-offer-en-1280x720");

    // Closing one offer brings up the next in the same window, so the window stays shown until the
    // third one is closed.
    Ui.Click("Window/Close");
    Pass(1);
    EXPECT_EQ(window.LastActiveSpecialOffer()->Id, "ComebackOffer");
    // This offer is priced in gold, so the button for gold is there and the one for real money is
    // not.
    EXPECT_NE(Ui.TryFind("Window/BuyButtonGold"), nullptr);
    EXPECT_EQ(Ui.TryFind("Window/BuySpecialOfferForReal"), nullptr);
    Ui.Click("Window/Close");
    Pass(1);
    EXPECT_EQ(window.LastActiveSpecialOffer()->Id, "DocksOffer");
    Ui.Click("Window/Close");
    Pass(1);
    Settle();
    EXPECT_FALSE(window.IsShown());
    // Having been presented, the three offers are no longer listed as new, which is what keeps
    // them from being shown a second time.
    EXPECT_THAT(Core().UiService.UiHelper<UiSpecialOffersHelper>().HaveSpecialOfferToShowOnMain(), IsEmpty());
}

// The map has a fixed set of markers and a chapter may need fewer of them. The test checks both
// sides: the markers in use and the ones left over.
TEST_F(HubTest, MapPlacesOnlyTheChaptersMissions) {
    EnterHub();
    auto& map = *Canvases().FindCanvas<UiLocationMapCanvas>();
    ASSERT_NE(map.CurrentLocationMap(), nullptr);
    // Counts the markers that are switched on, wherever they stand in the list.
    std::size_t placed = 0;
    for (const auto& marker : map.MissionsOnMap()) {
        if (marker->GetNode().IsActiveSelf()) ++placed;
    }
    // Below the gang level of the chapter's first mission, the whole chapter stays on the map.
    EXPECT_EQ(placed, 5);
    ASSERT_NE(map.CurrentSingleMissionElement(), nullptr);
    // A new player has finished none of the chapter's missions, so the current one is the first,
    // on the first marker.
    EXPECT_EQ(map.CurrentSingleMissionElement(), map.MissionsOnMap().front().Get());
    // Beyond the chapter's missions the markers are free, so a tap does nothing.
    for (std::size_t i = placed; i < map.MissionsOnMap().size(); ++i) {
        // The loop starts at the number of placed markers, so it also proves that those in use
        // fill the front of the list. If one of the five stood further back, it would be met here
        // and fail.
        EXPECT_TRUE(map.MissionsOnMap()[i]->IsFree());
        EXPECT_FALSE(map.MissionsOnMap()[i]->GetNode().IsActiveSelf());
    }
}

// Covers the menu's way in and out, with a locked row pressed in between. The tooltip must not
// keep the blocker from closing the menu afterwards.
TEST_F(HubTest, MenuOpensOverTheHubAndItsBlockerClosesIt) {
    EnterHub();
    Popups().Init();
    Ui.Click("OpenLeftPanelButton");
    Settle();
    ASSERT_NE(Ui.TryFind("LeftPanel/ClanButton"), nullptr);
    Ui.Click("LeftPanel/ClanButton");  // clans are not open: a tooltip says so
    Ui.Step(10);
    EXPECT_THAT(Ui.VisibleTexts(), testing::Contains("Clans are not open yet"));
    Ui.Screenshot("hub-menu-en-1280x720");

    Ui.ClickAt({1100, 360});  // beside the menu, on the blocker
    Settle();
    // Both the menu and its blocker have to go. A blocker left behind would lie over the hub and
    // catch the taps meant for it.
    EXPECT_EQ(Ui.TryFind("LeftPanel/ClanButton"), nullptr);
    EXPECT_EQ(Ui.TryFind("UiBlockerForLeftPanel"), nullptr);
}

// Each tooltip of the hub stands on the screen, beside what it explains and clear of it, at the width it asks for.
TEST_F(HubTest, TooltipsStandBesideWhatTheyExplainOnTheScreen) {
    EnterHub();
    Popups().Init();
    // Checks the bubble that is open now against its target, takes a picture and closes the
    // bubble, so each call starts with none open. An ASSERT in here leaves only the lambda, and
    // the test goes on with the next tooltip.
    const auto expectBeside = [&](engine::Node& target, const std::string& name) {
        Ui.Step(10);
        engine::Node& bubble = Ui.Find("BlobHint/Bubble");
        ASSERT_TRUE(bubble.IsActive()) << name;
        const engine::Rect area = engine::Box::Of(bubble).ScreenArea();
        const engine::Rect screen{{0, 0}, engine::Screen::Current().Size()};
        // A rectangle is inside the screen exactly when cutting it to the screen changes nothing.
        // A bubble from 900 to 1300 on a screen 1280 wide would come back as 900 to 1280 and fail.
        EXPECT_EQ(screen.Intersection(area), area) << name << " stays on the screen";
        const engine::Rect explained = engine::Box::Of(target).ScreenArea();
        const engine::Rect overlap = explained.Intersection(area);
        // It is enough that the two are apart in one direction. A width or height of zero means
        // that they only touch, which is allowed.
        EXPECT_TRUE(overlap.Width() <= 0 || overlap.Height() <= 0) << name << " leaves its target clear";
        EXPECT_EQ(engine::Box::Of(bubble).Size().X, 400) << name << " keeps the width asked for";
        Ui.Screenshot("hub-tooltip-" + name);
        Popups().ClosePopUp();
    };
    // The last size is taller than it is wide, where there is the least room to put a bubble
    // beside its target.
    for (const auto& [width, height] : {std::pair{1280, 720}, {1024, 768}, {900, 1400}}) {
        Ui.Resize(width, height);
        Settle();
        const std::string size = fmt::format("{}x{}", width, height);
        Ui.Click("LeaguesButton");  // a new gang is below the level of the leagues
        expectBeside(Ui.Find("LeaguesButton"), "leagues-" + size);
        Ui.Click("OpenLeftPanelButton");
        Settle();
        Ui.Click("LeftPanel/ClanButton");
        expectBeside(Ui.Find("LeftPanel/ClanButton"), "clans-" + size);
        // The point is taken from the current size, 20 in from the right edge at half height, so
        // that it misses the menu in every shape. At 1280x720 that is 1260, 360.
        Ui.ClickAt({static_cast<float>(width) - 20, static_cast<float>(height) / 2});  // closes the menu
        Settle();
        auto& map = *Ui.Find("UiLocationMapCanvas").GetComponent<UiLocationMapCanvas>();
        for (const auto& marker : map.MissionsOnMap()) {
            // Inactive and free markers stand for no mission and have nothing to explain.
            if (!marker || !marker->GetNode().IsActive() || marker->IsFree()) continue;
            // A mission that can be started needs no explanation either, so only the ones that
            // cannot start yet are pressed.
            if (marker->IsSingleMissionAvailability(marker->SingleMission()) ==
                MissionOnMapElement::SingleMissionState::Available) {
                continue;
            }
            marker->OnMissionSelected();
            // Not each press has to bring up a bubble. Where none opened there is nothing to
            // measure, and expectBeside would fail on it.
            if (!PopUpBlob::IsOpened()) continue;
            expectBeside(marker->GetNode(), "marker-" + marker->GetNode().Name() + "-" + size);
        }
    }
}

// The states behind these buttons are not part of this machine, so the press must be refused
// without leaving the main state. The next test checks where most of them wanted to go.
TEST_F(HubTest, ButtonsOfScreensNotBuiltLeaveTheHubAsItIs) {
    EnterHub();
    Popups().Init();
    for (const auto* button : {"ArmoryButton", "TrainingButton", "QuestsButton", "BankButton", "CasinoButton",
                               "LeaguesButton", "CenterPanel/MoneyButton", "CenterPanel/GoldButton",
                               "CenterPanel/DronesButton", "BattleButton", "ProfileButton"}) {
        Ui.Click(button);
        Settle();
        EXPECT_TRUE(Machine().IsCurrentState<UiMainState>()) << button;
    }
    for (const auto* row :
         {"GlobalMapButton", "TournamentsButton", "OpenAchievementsButton", "SocialButton", "SettingsButton"}) {
        // The menu is opened anew for each row, since it is closed again at the end of each round.
        Ui.Click("OpenLeftPanelButton");
        Settle();
        Ui.Click(std::string("LeftPanel/") + row);
        Settle();
        EXPECT_TRUE(Machine().IsCurrentState<UiMainState>()) << row;
        // The tap is made only while the blocker is up. If the row has already closed the menu,
        // the same tap would land on the hub itself.
        if (Ui.TryFind("UiBlockerForLeftPanel")) Ui.ClickAt({1100, 360});
        Settle();
    }
}

// The hub's state decides where each button leads; the screens are not built here, so each move is refused by name.
TEST_F(HubTest, EachButtonAsksForItsScreen) {
    EnterHub();
    Popups().Init();
    // InMenu tells whether the button sits in the left menu, which then has to be opened first and
    // whose name goes in front of the button's path.
    struct Case {
        const char* Button;
        const char* State;
        bool InMenu;
    };
    // The list's type is spelled out because a nested braced list on its own gives the loop no
    // type to deduce.
    for (const Case& test : std::initializer_list<Case>{{"ArmoryButton", "UiGangState", false},
                                                        {"TrainingButton", "UiTrainingState", false},
                                                        {"QuestsButton", "UiDailyQuestState", false},
                                                        {"BankButton", "UiBankState", false},
                                                        {"CasinoButton", "UiCasinoWheelState", false},
                                                        {"GlobalMapButton", "UiGlobalMapState", true},
                                                        {"OpenAchievementsButton", "UiAchievementsState", true},
                                                        {"SocialButton", "UiBankState", true},
                                                        {"SettingsButton", "UiSettingsState", true}}) {
        if (test.InMenu) {
            Ui.Click("OpenLeftPanelButton");
            Settle();
        }
        // Remembers how long the log is, so that only what this press adds is searched. Two
        // buttons lead to "UiBankState", and without the cut the second would pass on the line
        // written for the first.
        const std::size_t before = MemoryLogs::Contents().size();
        Ui.Click(std::string(test.InMenu ? "LeftPanel/" : "") + test.Button);
        Settle();
        EXPECT_THAT(MemoryLogs::Contents().substr(before),
                    testing::HasSubstr(fmt::format("Can't move to state \"{}\"", test.State)))
            << test.Button;
        // A refused move may leave the menu open, which would cover the button of the next case.
        if (Ui.TryFind("UiBlockerForLeftPanel")) Ui.ClickAt({1100, 360});
        Settle();
    }
}

// The press must open a bubble with the level that is needed, instead of asking for a state.
TEST_F(HubTest, LockedLeaguesExplainThemselves) {
    EnterHub();
    Popups().Init();
    Ui.Click("LeaguesButton");
    Ui.Step(10);
    EXPECT_TRUE(Machine().IsCurrentState<UiMainState>());
    EXPECT_THAT(Ui.VisibleTexts(), testing::Contains("Leagues open at gang level 6"));
}

TEST_F(HubTest, PlayerNameIsShownAsWritten) {
    StartClient();
    // The name goes in after the client has started, as it is kept in the client's custom state,
    // and before the hub is entered, so that the panel first draws with it.
    Core().CustomState.SetCustomState(CustomStateKey::ProfileName, Value(std::string("<b>Rat</b> & co")), false);
    EnterHub();
    // Shown by its letters, not read as markup.
    EXPECT_THAT(Ui.VisibleTexts(), testing::Contains(engine::EscapeMarkup("<b>Rat</b> & co")));
}

// The squad is handed over through the machine's parameters. They are filled even though the
// screen that would read them is not part of this machine, so they can be checked right after the
// press.
TEST_F(HubTest, BattleButtonHandsTheSquadToThePreparation) {
    EnterHub();
    Ui.Click("BattleButton");
    const auto& squad = Machine().Parameters.SquadData.Value();
    ASSERT_NE(squad, nullptr);
    ASSERT_NE(squad->CarTemplate, nullptr);
    const auto ids = UiPlaycardsHelper::GetSquadPlaycardIds(Player.World());
    // With no ids the loop below would only compare empty slots and prove little.
    ASSERT_FALSE(ids.empty());
    // The slots follow the order of the ids and have no gaps: with two ids, slots 0 and 1 hold
    // those cards and the rest must be null.
    for (std::size_t i = 0; i < SquadData::Size; ++i) {
        if (i < ids.size()) {
            ASSERT_NE(squad->Squad[i], nullptr);
            EXPECT_EQ(squad->Squad[i]->PlaycardTemplate->Id, ids[i]);
        } else {
            EXPECT_EQ(squad->Squad[i], nullptr);
        }
    }
}

TEST_F(HubTest, BattleButtonWithoutASquadCarTriesToFillTheSquadAndOpensNothing) {
    EnterHub();
    const auto& items = Player.World().Strategy().Items;
    // Takes every car out of the squad behind the hub's back, after the hub has been entered with
    // a valid squad.
    for (const Entity& car : items.ListCars()) items.GetCar(car).IsInSquad = false;
    Ui.Click("BattleButton");
    // ElementsAre demands this one error and no other, so a second failure further along the same
    // press would be noticed.
    EXPECT_THAT(TakeErrors(),
                testing::ElementsAre(testing::HasSubstr("we had a user with empty squad car, trying to fill it")));
    EXPECT_EQ(Machine().Parameters.SquadData.Value(), nullptr);
    EXPECT_TRUE(Machine().IsCurrentState<UiMainState>());
}

// Goes through all chapters in the data without playing them. A chapter whose district has too few
// points would otherwise show up only when a player got that far.
TEST_F(HubTest, EveryChapterFindsPointsForItsMissionsOnItsDistrict) {
    EnterHub();
    const auto& map = *Canvases().FindCanvas<UiLocationMapCanvas>();
    auto& campaign = Core().UiService.UiHelper<SingleCampaignHelper>();
    for (const auto& chapter : Player.Data->GetCampaignChapters()) {
        ASSERT_TRUE(chapter.LocationMap) << chapter.Id;
        const auto* points = map.FindPointsOfInterest(chapter.LocationMap->Id);
        ASSERT_NE(points, nullptr) << chapter.LocationMap->Id;
        const auto missions = campaign.GetSingleCampaigneMissionsDataForChapter(chapter.Id).size();
        // A chapter may have more missions than the map has markers. Only MaxMissions of them can
        // be shown at once, so no more points than that are asked for.
        EXPECT_GE(points->PointsArray().size(), std::min<std::size_t>(missions, UiLocationMapCanvas::MaxMissions))
            << chapter.Id;
    }
}

/// A player who has just reached a chapter: the last chapter's missions done and rewarded, the gang at the level that
/// the chapter's first mission asks for.
class DistrictMapTest : public HubFixture, public testing::WithParamInterface<int> {
protected:
    // Finds the chapter's mission with the lowest gang level, unlocks it by command and gives the
    // gang exactly that level. Among missions with the same level the first in the data stays,
    // since only a strictly lower one replaces it.
    void ReachChapter(const std::string& chapterId) {
        const CampaignMission* first = nullptr;
        for (const auto& mission : Player.Data->GetCampaignMissions()) {
            // A mission may belong to no chapter, which has to be ruled out before the chapter's
            // id is read.
            if (!mission.Chapter || mission.Chapter->Id != chapterId) continue;
            if (!first || mission.RequiredGangLevel < first->RequiredGangLevel) first = &mission;
        }
        ASSERT_NE(first, nullptr) << chapterId;
        UnlockCampaignMissionCommand unlock;
        unlock.CampaignMissionId = first->Id;
        Player.Run(std::move(unlock));
        Player.Player().GangLevel = first->RequiredGangLevel;
    }
};

// For one chapter, compares the missions on the map with those the data lists, then checks that no
// marker leaves the screen, covers another or covers the hub's own controls. It repeats this for
// each size, as the layout changes with it.
TEST_P(DistrictMapTest, ShowsTheChaptersMissionsApartAndClearOfTheHub) {
    // The number is padded to two digits: 1 gives "Chapter01" and 10 gives "Chapter10".
    const std::string chapterId = fmt::format("Chapter{:02}", GetParam());
    ReachChapter(chapterId);
    const auto& chapter = Player.Data->GetCampaignChapter(chapterId);
    // Mission names are longest in Russian here.
    const bool alsoRussian = chapterId == "Chapter08";
    for (const auto& language : {"en", "ru"}) {
        // English runs for every chapter, Russian only for the one picked above, which keeps the
        // number of hub entries and pictures down.
        if (std::string_view(language) == "ru" && !alsoRussian) continue;
        for (const auto& [width, height] : {std::pair{1280, 720}, {1920, 1080}, {1024, 768}}) {
            const auto where = fmt::format("{} {} {}x{}", chapterId, language, width, height);
            Ui.Resize(width, height);
            EnterHub(language);
            Ui.Screenshot(fmt::format("district-{}-{}-{}x{}", chapter.LocationMap->Id, language, width, height));
            EXPECT_THAT(Ui.CutLabels(), IsEmpty()) << where;

            auto& map = *Canvases().FindCanvas<UiLocationMapCanvas>();
            // Compares the very object and not just its id: the map must show the district that
            // this chapter refers to in the player's data.
            ASSERT_EQ(map.CurrentLocationMap(), chapter.LocationMap.Get()) << where;
            std::vector<std::string> expected;
            for (const auto& row :
                 Core().UiService.UiHelper<SingleCampaignHelper>().GetSingleCampaigneMissionsDataForChapter(
                     chapterId)) {
                // Done before the chapter, as the tutorial's missions are: nothing to show for them.
                if (!Player.Helpers().Campaigns.IsMissionCompleted(row.SingleCampaigneMissionTemplateId)) {
                    expected.push_back(row.SingleCampaigneMissionTemplateId);
                }
            }
            // Cut only when the list is too long. Without the condition, resize would pad a
            // shorter list with empty ids that no marker shows.
            if (expected.size() > UiLocationMapCanvas::MaxMissions) expected.resize(UiLocationMapCanvas::MaxMissions);

            // What the marker draws: its ring and its name plate.
            std::vector<std::string> shown;
            // Runs parallel to the ids in "shown": both grow together, so the same index gives a
            // marker's area and the mission to name in a failure.
            std::vector<engine::Rect> areas;
            for (const auto& marker : map.MissionsOnMap()) {
                // A marker's own flag is not enough, as a parent may be hidden. The lookup by its
                // path leaves out those that are not really on show.
                if (!marker->GetNode().IsActiveSelf() || !Ui.TryFind(marker->GetNode().Path())) continue;
                ASSERT_NE(marker->SingleMission(), nullptr) << where;
                shown.push_back(marker->SingleMission()->Id);
                auto ring =
                    engine::Box::Of(Dereference(marker->GetNode().FindChild("SingleContainer/Ring"))).ScreenArea();
                auto name =
                    engine::Box::Of(Dereference(marker->GetNode().FindChild("SingleContainer/Name"))).ScreenArea();
                // The smallest rectangle around both parts. A ring from 10 to 60 and a name from 0
                // to 90 across give 0 to 90.
                areas.push_back({{std::min(ring.Min.X, name.Min.X), std::min(ring.Min.Y, name.Min.Y)},
                                 {std::max(ring.Max.X, name.Max.X), std::max(ring.Max.Y, name.Max.Y)}});
            }
            // Which marker a mission lands on is left open here; what counts is that each expected
            // mission is shown once and no other is.
            EXPECT_THAT(shown, testing::UnorderedElementsAreArray(expected)) << where;

            const engine::Rect screen{{0, 0}, {static_cast<float>(width), static_cast<float>(height)}};
            std::vector<std::pair<std::string, engine::Rect>> hub;
            for (const auto* path : {"TopBar", "OpenLeftPanelButton", "Features", "PromoButton", "BattleButton"}) {
                // Parts of the hub that are not on show at the moment, as the promotion may be,
                // take up no room and are left out.
                if (auto* node = Ui.TryFind(path)) hub.emplace_back(path, engine::Box::Of(*node).ScreenArea());
            }
            for (std::size_t i = 0; i < areas.size(); ++i) {
                EXPECT_EQ(areas[i].Intersection(screen), areas[i]) << where << ": " << shown[i] << " leaves the screen";
                // Starts behind the current marker, so that each pair is compared once and no
                // marker is compared with itself.
                for (std::size_t j = i + 1; j < areas.size(); ++j) {
                    EXPECT_FALSE(areas[i].Overlaps(areas[j])) << where << ": " << shown[i] << " covers " << shown[j];
                }
                for (const auto& [path, area] : hub) {
                    EXPECT_FALSE(areas[i].Overlaps(area)) << where << ": " << shown[i] << " covers " << path;
                }
            }
        }
    }
}

// The end of the range is excluded, so the chapters run from 1 to 10.
INSTANTIATE_TEST_SUITE_P(EveryDistrict, DistrictMapTest, testing::Range(1, 11));

// Takes one marker through a raid's life: too far off, counting down, completed, and then without
// a raid. The steps build on each other, since the raid of the last case is the one that runs out.
TEST_F(HubTest, RaidMarkerCountsDownAndThenOffersTheLoot) {
    EnterHub();
    // The last marker is used because the chapter's missions fill the list from the front and
    // leave this one free.
    auto& marker = *Canvases().FindCanvas<UiLocationMapCanvas>()->MissionsOnMap().back();
    marker.GetNode().SetActive(true);  // as the raid map's marker is
    Ui.Step(2);
    const auto& location = Player.Data->GetLocationMap("LocationMap1");
    const std::int64_t day = TimeSpan::FromDays(1).Ticks;
    // Ten days is the limit. One second more shows no text, exactly ten days shows 240 hours, and
    // 90 seconds show as one minute and thirty.
    const struct {
        std::int64_t Left;
        const char* Label;
    } cases[] = {
        {10 * day + TimeSpan::FromSeconds(1).Ticks, ""},  // too far off to count down
        {10 * day, "240:00:00"},
        {TimeSpan::FromSeconds(90).Ticks, "0:01:30"},
    };
    for (const auto& each : cases) {
        auto raid = std::make_shared<ProcessComponent>();
        raid->Type = ProcessType::Raid;
        // Starts one tick in the past, so that the raid is already under way when the marker reads
        // it.
        raid->StartTime = Now() - 1;
        raid->EndTime = Now() + each.Left;
        marker.SetRaidData(location, nullptr, raid, [](MissionOnMapElement&) {});
        EXPECT_EQ(marker.RaidLabelText(), each.Label);
    }
    // The last case left a raid with 90 seconds to go, and 91 takes it just past its end.
    Pass(91);
    EXPECT_EQ(marker.RaidLabelText(), "Completed");
    EXPECT_TRUE(marker.BoostPrice().empty());  // nothing is left to speed up
    Popups().Init();
    marker.OnMissionSelected();  // collects the loot, once the server is there
    EXPECT_FALSE(Popups().Popup().Any());

    // Without a raid, a tap says why a drone cannot start one.
    marker.SetCanStartRaid(location);
    // The text expected below belongs to this one reason, so the test stops here if a drone is
    // refused for another.
    ASSERT_EQ(marker.CanUseDrone(), MissionOnMapElement::DroneUsage::RaidLimitCap);
    marker.OnMissionSelected();
    Ui.Step(10);
    EXPECT_THAT(Ui.VisibleTexts(), testing::Contains(Player.Data->LocalizationStrings().CantUseDroneRaidLimitCap()));
}

// A mission id that the data does not know is logged; the marker then has nothing to redraw or open, and says so.
TEST_F(HubTest, AMarkerGivenAMissionTheDataDoesNotKnowRefusesToRedrawOrOpenIt) {
    EnterHub();
    auto& marker = *Canvases().FindCanvas<UiLocationMapCanvas>()->MissionsOnMap().front();
    const auto chapter = Core().UiService.UiHelper<SingleCampaignHelper>().GetCurrentChapter();
    ASSERT_TRUE(chapter);
    // Empties what was logged while entering the hub, so that the errors taken next come from
    // SetSingleData.
    TakeErrors();
    // The chapter is a real one and only the mission's ids are unknown, which leaves the mission
    // as the one thing that cannot be found.
    marker.SetSingleData(*chapter,
                         {.SingleCampaigneMissionTemplateId = "NoSuchMission", .MissionTemplateId = "NoSuchMission"});
    EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr("MissionOnMapElement singleMission is null")));
    EXPECT_EQ(marker.SingleMission(), nullptr);
    EXPECT_THROW(marker.UpdateSingleUi(), NullReferenceException);
    EXPECT_THROW(marker.OnMissionSelected(), NullReferenceException);
}

/// The shipped game with these texts renamed away, as game data that lacks them would come.
std::shared_ptr<const GameData> ShippedGameDataWithout(std::initializer_list<const char*> ids) {
    // Works on the text of the data before it is read. The id is matched with its quotes on both
    // sides, so a longer id that merely contains it is left as it is: "Gang10" becomes
    // "Gang10Gone", while a "Gang101" would not match.
    std::string json = ShippedGameDataJson();
    for (const char* id : ids) json = Replace(json, fmt::format("\"{}\"", id), fmt::format("\"{}Gone\"", id));
    return std::shared_ptr<const GameData>(ReadGameData(json, DataFormat::Json));
}

/// Without the texts of the map's bubbles.
class HubWithoutBubbleTextsTest : public HubFixture {
protected:
    // Data has to be static, because it is called to build the base class, before this object
    // exists.
    HubWithoutBubbleTextsTest() : HubFixture(Data()) {}

    static std::shared_ptr<const GameData> Data() {
        // Held in a static local, so the large data set is altered and read once, at first use,
        // and stays alive for as long as fixtures refer to it.
        static const std::shared_ptr<const GameData> data = ShippedGameDataWithout(
            {"GLobalMapRequiredGangLevelLabel", "CantStartSingleMissionOtherRewardIsPending",
             "MissionCompleteToStartPopUp", "CantUseDroneCampaignIsNotCompleted", "CantUseDroneRaidLimitCap"});
        return data;
    }
};

// Each of them is a text that the game data must hold: a marker fails on a missing one, rather than a blank bubble.
TEST_F(HubWithoutBubbleTextsTest, AMarkersBubbleFailsWhenTheGameDataLacksItsText) {
    EnterHub();
    Popups().Init();
    auto& map = *Canvases().FindCanvas<UiLocationMapCanvas>();
    // Ends up as the last marker in the list whose mission cannot be started yet, since the loop
    // does not stop at the first.
    MissionOnMapElement* waiting = nullptr;
    for (const auto& marker : map.MissionsOnMap()) {
        if (marker && marker->GetNode().IsActive() && marker->SingleMission() &&
            marker->IsSingleMissionAvailability(marker->SingleMission()) !=
                MissionOnMapElement::SingleMissionState::Available) {
            waiting = marker.Get();
        }
    }
    ASSERT_NE(waiting, nullptr) << "a new gang has missions that cannot start yet";
    // Builds a matcher for an ArgumentException whose message holds the given id, so a failure for
    // some other reason does not pass.
    const auto names = [](const char* id) { return testing::ThrowsMessage<ArgumentException>(testing::HasSubstr(id)); };
    // Why a mission has to wait depends on the marker that was found, so any of the three texts
    // may be the missing one.
    EXPECT_THAT([&] { waiting->OnMissionSelected(); },
                testing::AnyOf(names("GLobalMapRequiredGangLevelLabel"), names("MissionCompleteToStartPopUp"),
                               names("CantStartSingleMissionOtherRewardIsPending")));

    auto& raid = *map.MissionsOnMap().back();
    raid.GetNode().SetActive(true);  // as the raid map's marker is
    // The marker is given a place for a raid but no raid, so a press has to explain why no drone
    // can go.
    raid.SetCanStartRaid(Player.Data->GetLocationMap("LocationMap1"));
    ASSERT_EQ(raid.CanUseDrone(), MissionOnMapElement::DroneUsage::RaidLimitCap);
    EXPECT_THAT([&] { raid.OnMissionSelected(); }, names("CantUseDroneRaidLimitCap"));
}

/// Without the texts that explain the hub's locked features.
class HubWithoutLockTextsTest : public HubFixture {
protected:
    HubWithoutLockTextsTest() : HubFixture(Data()) {}

    static std::shared_ptr<const GameData> Data() {
        static const std::shared_ptr<const GameData> data =
            ShippedGameDataWithout({"SeasonLocked", "TournamentLocked", "ClanLockedPopUp"});
        return data;
    }
};

// A locked feature's tooltip is a text that the game data must hold: a missing one fails with its id, rather than a
// bubble that shows the bare id.
TEST_F(HubWithoutLockTextsTest, ALockedFeatureFailsWhenTheGameDataLacksItsText) {
    EnterHub();
    Popups().Init();
    const auto names = [](const char* id) { return testing::ThrowsMessage<ArgumentException>(testing::HasSubstr(id)); };
    // Press is called on the buttons themselves, so the exception can come straight out to the
    // matcher. It also reaches the menu's buttons without opening the menu.
    EXPECT_THAT([&] { Main().LeaguesButton().Press(); }, names("SeasonLocked"));  // a new gang is below the leagues
    EXPECT_THAT([&] { Main().TournamentsButton().Press(); }, names("TournamentLocked"));
    EXPECT_THAT([&] { Main().ClanButton().Press(); }, names("ClanLockedPopUp"));
    // The failure has to come before a bubble is opened, so none may be left standing, not even an
    // empty one.
    EXPECT_FALSE(PopUpBlob::IsOpened());
}

/// Without the district gang whose tribe stands for the end of the campaign.
class HubWithoutLastGangTest : public HubFixture {
protected:
    HubWithoutLastGangTest() : HubFixture(Data()) {}

    static std::shared_ptr<const GameData> Data() {
        static const std::shared_ptr<const GameData> data = ShippedGameDataWithout({"Gang10"});
        return data;
    }
};

// Past the campaign the bar takes its colour from that gang's tribe; without the gang it fails by name rather than
// keeping the colour and icon of whatever it showed before.
TEST_F(HubWithoutLastGangTest, PastTheCampaignTheBarFailsWithoutTheLastGang) {
    EnterHub();  // a new gang: the next chapter decides, and no other gang is read
    // Raised only after the hub has been entered, since entering it past the campaign would
    // already run into the missing gang.
    Player.Helpers().Player.GetPlayer().GangLevel = 500;
    EXPECT_THAT([&] { Main().UpdateNextLocation(); },
                testing::ThrowsMessage<NullReferenceException>(testing::HasSubstr("Gang10")));
}

/// The top league starting at the score of the one below it.
class HubWithTiedLeaguesTest : public HubFixture {
protected:
    HubWithTiedLeaguesTest() : HubFixture(Data()) {}

    static std::shared_ptr<const GameData> Data() {
        // A lambda called on the spot, because the data takes several steps to alter and must
        // still be built only once.
        static const std::shared_ptr<const GameData> data = [] {
            std::string json = ShippedGameDataJson();
            const std::string top = R"("Id":"Diamond","Name":"Diamond","MinScore":2600)";
            const auto at = json.find(top);
            // The entry is matched to the letter. If the shipped data changes, this stops the test
            // with a clear message instead of running it on leagues that are not tied.
            if (at == std::string::npos) throw std::runtime_error("no top league");
            json.replace(at, top.size(), R"("Id":"Diamond","Name":"Diamond","MinScore":2100)");
            return std::shared_ptr<const GameData>(ReadGameData(json, DataFormat::Json));
        }();
        return data;
    }
};

// The leagues are taken as the game data lists all of them, and two that start at the same score keep that order:
// "Diamond" comes before "Platinum" there, so it is the one after "Gold3".
TEST_F(HubWithTiedLeaguesTest, PastTheCampaignTheNextOfTwoLeaguesThatStartAtOneScoreIsTheFirstOfTheList) {
    EnterHub();
    auto& player = Player.Helpers().Player.GetPlayer();
    player.GangLevel = 500;
    // "Gold3" is the league just below the tied pair. Both of them start at 2100, so the score
    // cannot decide which is next and only their order in the data can. Sorting that did not keep
    // equal entries in order could give "Platinum" here.
    player.League = "Gold3";
    Main().UpdateNextLocation();
    EXPECT_EQ(Ui.Find("NextLocationIcon").GetComponent<engine::Image>()->Picture,
              UiResourcesHelper::Load("Icons/Leagues/Diamond"));
}

TEST_F(HubTest, WeaponTypeButtonMarksItsChoice) {
    // A small prefab made for this test. Its child names matter, as the test looks up the marks
    // and the icon by them, and its Melee type is what leads to the knife picture expected below.
    Engine.Mount({{"assets/weapontype.prefab", R"(
Box: {size: [120, 120]}
UIWeaponTypeButtonElement: {currentWeaponType: Melee, button: .}
Button:
Plate: panel
/SelectedImage: {Plate: gold}
/UnSelectedImage: {Plate: line}
/WeaponTypeIcon: {Box: {size: 64}, Image:}
)"}});
    auto& node = engine::Instantiate(*engine::Assets::Current().LoadTemplate("weapontype"));
    auto& button = *node.GetComponent<UIWeaponTypeButtonElement>();
    auto& icon = *node.FindChild("WeaponTypeIcon")->GetComponent<engine::Image>();
    // Reads both marks at once as a pair, selected first, so that a state with both on or both off
    // cannot slip through.
    const auto marks = [&] {
        return std::pair{node.FindChild("SelectedImage")->IsActiveSelf(),
                         node.FindChild("UnSelectedImage")->IsActiveSelf()};
    };
    Ui.Step(2);
    // Until Select or UnSelect is called neither mark is on, so this state is distinct from the
    // unselected one, though the icon has the same colour in both.
    EXPECT_EQ(marks(), std::pair(false, false));  // before the first choice
    EXPECT_EQ(icon.Color, UiColor::ActionPointsDisabledBack);
    EXPECT_EQ(icon.Picture, UiResourcesHelper::Load("UiIcons/EquipmentType/Knife"));
    button.UnSelect();
    EXPECT_EQ(marks(), std::pair(false, true));
    EXPECT_EQ(icon.Color, UiColor::ActionPointsDisabledBack);
    button.Select();
    EXPECT_EQ(marks(), std::pair(true, false));
    EXPECT_EQ(icon.Color, engine::Color::Black());
}

TEST_F(HubTest, ASkinCardRefusesNoEntityNoTemplateAndAnItemThatIsNoSkinNamingTheIdItMissed) {
    // The component's three fields name the child nodes that follow, so the names have to match on
    // both sides.
    Engine.Mount({{"assets/skincard.prefab", R"(
Box: {size: [300, 400]}
PlaycardSkinCardComponent: {skinIcon: Icon, skinName: Name, skinEffect: Effect}
/Icon: {Box: {size: 200}, Image:}
/Name: {Label: {}}
/Effect: {Box: {size: 200}, Image:}
)"}});
    EnterHub();
    auto& hub = Canvases().FindCanvas<UiLocationMapCanvas>()->GetNode();
    // Placed under a canvas of the hub, so that the card lives in a running scene like any other
    // part of it.
    auto& card = *engine::Instantiate(*engine::Assets::Current().LoadTemplate("skincard"), &hub)
                      .GetComponent<PlaycardSkinCardComponent>();
    Ui.Step(1);
    EXPECT_THROW(card.SetEntity(nullptr), NullReferenceException);
    EXPECT_THROW(card.SetTemplate(nullptr), NullReferenceException);

    // A fighter is an item too, but its template names no skin: the lookup by that id says which one it missed.
    const Entity* fighter = nullptr;
    // Takes the first card that has an entity. A card may lack one, and the test needs a real item
    // to hand over.
    for (const auto& [id, playcard] : Core().ItemsCache->PlaycardCardsData) {
        if (!fighter && playcard->Entity) fighter = playcard->Entity.Get();
    }
    ASSERT_NE(fighter, nullptr);
    const std::string id = fighter->GetComponent<ItemComponent>()->TemplateId;
    // Makes sure that the id really is no skin's, as otherwise SetEntity would have no reason to
    // fail.
    ASSERT_EQ(Player.Data->FindPlaycardSkinTemplate(id), nullptr);
    try {
        card.SetEntity(fighter);
        // Reached only if nothing was thrown. ADD_FAILURE records the failure and does not throw
        // by default, so the handler below is not what reports it.
        ADD_FAILURE() << "an item that is no skin is taken";
    } catch (const std::exception& failure) {
        EXPECT_THAT(failure.what(), testing::HasSubstr("PlaycardSkinTemplate with Id '" + id + "'"));
    }
    // Has an id but no item, which is a fault of its own: the message must name the skin and say
    // what it lacks.
    PlaycardSkinTemplate bare;
    bare.Id = "Bare";
    EXPECT_THAT([&] { card.SetTemplate(&bare); },
                testing::ThrowsMessage<std::exception>(testing::HasSubstr("The skin Bare has no item.")));
}

TEST_F(HubTest, ACarPictureShowsTheShippedCarsAndBlankForACarWithoutThePictureItShows) {
    Engine.Mount({{"assets/carpicture.prefab", R"(
Box: {size: [300, 200]}
UiCarDataOwner:
/Picture: {Box: {size: 200}, Image:, UiCarIconComponent: {iconSize: Big}}
)"}});
    EnterHub();
    auto& hub = Canvases().FindCanvas<UiLocationMapCanvas>()->GetNode();
    auto& node = engine::Instantiate(*engine::Assets::Current().LoadTemplate("carpicture"), &hub);
    Ui.Step(1);
    auto& owner = *node.GetComponent<UiCarDataOwner>();
    // Every car in the shipped data must be accepted. The id is printed with a failure, so the car
    // at fault can be found at once.
    for (const CarTemplate& shipped : Player.Data->GetCarTemplates()) {
        EXPECT_NO_THROW(owner.SetCarTemplate(&shipped)) << shipped.Id;
    }
    const auto* image = node.FindChild("Picture")->GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    CarTemplate car;
    car.Id = "Nowhere";
    CarIconSet icons;
    // The first round has no icon set at all, the second a set without any picture. Both must end
    // in the blank sprite, and neither may throw.
    for (const bool withSet : {false, true}) {
        if (withSet) car.IconSet = DocumentReference<CarIconSet>(&icons);
        EXPECT_NO_THROW(owner.SetCarTemplate(&car)) << withSet;
        Ui.Step(1);
        // Cars from the shipped data were shown through the same image just before, so a blank one
        // also means that no earlier picture is left behind.
        EXPECT_EQ(image->Picture, UiResourcesHelper::TransparentSprite()) << withSet;
    }
}

TEST_F(HubTest, PendingNotificationsAreWorkedThroughInOnePass) {
    EnterHub();
    std::vector<std::string> leagues;
    // The list is declared before the subscription and so is destroyed after it, which keeps the
    // reference in the handler valid for as long as the handler can be called.
    const auto subscription = MessageBroker::Ui.Receive<UiLeagueChangedEvent>().Subscribe(
        [&](const UiLeagueChangedEvent& event) { leagues.push_back(event.leagueId.value_or("")); });
    const auto notification = [](std::string id, api::NotificationMessageType type, Value content = {}) {
        return api::NotificationMessageInfo{.Id = std::move(id), .Content = std::move(content), .Type = type};
    };
    // The league change stands last, behind two finished battles. It is reached in a single call
    // only if the notifications before it do not end the pass.
    Core().Notifications.LoadNotifications({
        notification("1", api::NotificationMessageType::BattleCompleted),
        notification("2", api::NotificationMessageType::BattleCompleted),
        notification("3", api::NotificationMessageType::LeagueChanged,
                     Value(AnyRecord(PlayerLeagueChangedEvent{.SeasonId = "S1", .LeagueId = "Silver"}))),
    });
    Machine().GetState<UiMainState>().HandleNotifications();
    // Exactly one event with the new league. A notification handled twice would put "Silver" in
    // the list twice.
    EXPECT_EQ(leagues, std::vector<std::string>{"Silver"});
    EXPECT_FALSE(Core().Notifications.TryGetUnhandledNotification());
    EXPECT_TRUE(Machine().IsCurrentState<UiMainState>());
}

// Lists the combinations of product and purchase. A product wins even where there is also a price
// in items; a purchase without a cost counts the same as no purchase, and both show no button.
TEST(OfferPriceButton, IsTheStoresWheneverTheOfferHasAProduct) {
    const InAppPurchase product;
    const ItemWithQuantity gold;
    SpecialOfferPurchase forGold;
    forGold.Cost = &gold;
    const SpecialOfferPurchase free;
    const struct {
        const InAppPurchase* Product;
        const SpecialOfferPurchase* Purchase;
        OfferPriceButton Shown;
    } cases[] = {
        {&product, nullptr, OfferPriceButton::Store},  {nullptr, &forGold, OfferPriceButton::Items},
        {&product, &forGold, OfferPriceButton::Store},  // what a press buys
        {nullptr, &free, OfferPriceButton::None},      {nullptr, nullptr, OfferPriceButton::None},
    };
    for (const auto& each : cases) {
        // A new offer for each case, so that no pointer from the case before is left in it. The
        // offer only points to the objects above, which outlive the loop.
        SpecialOffer offer;
        offer.InAppPurchase = each.Product;
        offer.SpecialOfferPurchase = each.Purchase;
        EXPECT_EQ(PriceButtonOf(offer), each.Shown);
    }
}

}  // namespace
}  // namespace scorvex::test
