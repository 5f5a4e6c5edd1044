/*
 * Brings a client without a server to its hub, doing by hand what a session would trigger. The
 * constructor registers components and states and fills in a missing popup layout; `StartClient`
 * then publishes the player's world, and `EnterHub` moves the state machine on and sets the
 * language. The accessors at the end reach into the canvases and the world that these steps have
 * set up.
 */
#include "tests/support/client/hub_fixture.h"

#include "base/text.h"
#include "client/core/url_utils.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/world_events.h"
#include "client/screens/background/background_canvas.h"
#include "client/screens/hub/hub_canvas.h"
#include "client/screens/hub/hub_registration.h"
#include "client/screens/hub/hub_state.h"
#include "client/screens/hub/initializing_state.h"
#include "client/screens/hub/top_panel/top_panel_canvas.h"
#include "client/screens/loading/loading_canvas.h"
#include "client/ui/helpers/special_offers_helper.h"
#include "client/ui/resources/language_helper.h"
#include "engine/assets/assets.h"
#include "engine/assets/bundle.h"
#include "shared/world/strategy/strategy_components.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex::test {
namespace {

/// A stand-in for a layout that another screen ships, used while the shipped one is missing.
constexpr const char* PopupStandIn = R"(
include: Widgets/Screen
UiPopupCanvas: {titleLabel: none, titleItem: none, parameters: none, separator: none, currency: none,
  description: none, timer: none, tabBar: none, tabs: [], buttonsContainer: none, popupIcons: none}
/BackgroundButton: {Plate: clear, Button:}
/BackButton: {Plate: clear, Button:}
/OkButton: &button
  Plate: gold
  Button:
  UiButtonComponent: {backImage: ., content: .}
  UiButtonContent: {textComponent: none, iconComponent: none}
/CancelButton: *button
/BuyButton: {include: Hub/BuyButton}
)";
// Looks for the layout in every mounted bundle by its lower-case path, with or without the leading
// folder: "UiPopupCanvas" is sought as "ui/prefabs/uipopupcanvas.prefab" and as
// "assets/ui/prefabs/uipopupcanvas.prefab".
bool IsShipped(std::string_view layout) {
    const std::string key = ToLower("ui/prefabs/" + std::string(layout) + ".prefab");
    return std::ranges::any_of(engine::Assets::Current().Mounted(), [&](const auto& bundle) {
        return bundle->Contains(key) || bundle->Contains("assets/" + key);
    });
}

}  // namespace

HubFixture::HubFixture(std::shared_ptr<const GameData> gameData) : UiFixture(std::move(gameData)) {
    RegisterHubComponents(Components());
    Components().Add<UiBackgroundCanvas, UiLoadingCanvas, UiProgressElement>();
    if (!IsShipped("UiPopupCanvas")) Engine.Mount({{"assets/ui/prefabs/uipopupcanvas.prefab", PopupStandIn}});
    States.Add<UiInitializingState>();
    States.Add<UiMainState>();
}

void HubFixture::StartClient() {
    // Later calls do nothing, so `EnterHub` can be called whether or not the test has started the
    // client itself.
    if (std::exchange(started_, true)) return;
    Start();
    // The name is set before the event goes out, so whoever reacts to the world finds a named
    // profile.
    Core().CustomState.SetCustomState(CustomStateKey::ProfileName, Value(std::string("Harbour Rats")), false);
    MessageBroker::Strategy.Publish(StrategyGameWorldStateEvent{.GameWorld = Core().StrategyGameService.GameWorld});
}

void HubFixture::EnterHub(const std::string& language) {
    StartClient();
    // The game is not initialised without a server; this is the first state's own way to the hub.
    if (!Machine().IsCurrentState<UiMainState>()) Machine().GetState<UiInitializingState>().MoveToMain();
    // A failed assertion returns from this method only; the test that called it goes on unless it
    // checks for the failure.
    ASSERT_TRUE(Machine().IsCurrentState<UiMainState>());
    Core().UiService.UiHelper<LanguageHelper>().SetCurrentLanguage(language, false);
    // Canvases that already exist are told of the language directly, which also lets a second call
    // switch it while the hub is open.
    for (auto* canvas : Canvases().Canvases()) canvas->OnLanguageChanged();
    Settle();
}

// Stores one shipped icon under both addresses of each offer, the full picture and the small one.
// The small one's address ends like "gold/mini.en.png" for an offer "Gold" with "en" saved, so it
// covers only the language saved at the time of the call.
void HubFixture::KeepOfferPictures(std::initializer_list<std::string_view> offers) {
    auto& helper = Core().UiService.UiHelper<UiSpecialOffersHelper>();
    const auto picture = engine::Assets::Current().Load<engine::Picture>("UI/Icons/Items/GoldCase");
    for (const auto offer : offers) {
        helper.SaveImage(UiSpecialOffersHelper::CreateUrl(offer), picture);
        helper.SaveImage(
            UrlUtils::PromoResourcesUrl() + ToLower(offer) + "/mini." + LanguageHelper::GetSavedLanguage() + ".png",
            picture);
    }
}

// The result of the search is dereferenced unchecked, here and in `TopPanel`, so the canvas must
// exist by then.
UiMainCanvas& HubFixture::Main() { return *Canvases().FindCanvas<UiMainCanvas>(); }
UiTopPanelCanvas& HubFixture::TopPanel() { return *Canvases().FindCanvas<UiTopPanelCanvas>(); }
ShopComponent& HubFixture::Shop() { return Player.Helpers().Shop.GetShop(); }
// Ticks of the player's world, not of the machine's clock, so they compare with times stored in
// that world.
std::int64_t HubFixture::Now() { return Player.World().Time.Ticks(); }

}  // namespace scorvex::test
