/*
 * Drives the start of the game as one coroutine, MoveForward, which Init launches and leaves
 * running. It waits for the game and the canvases, lets the loading bar finish, and then asks
 * IsTutorial whether the tutorial takes over. If it does not, the bundles still to come are
 * loaded, and the sequence ends in a running battle or in the hub. The waits poll flags and
 * canvases, so the order in which those become ready does not matter, while the order of the steps
 * themselves does.
 */
#include "client/screens/hub/initializing_state.h"

#include "base/build_parameters.h"
#include "base/text.h"
#include "client/core/core_service.h"
#include "client/core/game_instance.h"
#include "client/core/loading/assets_loader.h"
#include "client/core/loading/progress_data.h"
#include "client/core/platform.h"
#include "client/core/ui_layer.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/session_events.h"
#include "client/screens/hub/hub_state.h"
#include "client/screens/loading/loading_canvas.h"
#include "client/screens/tutorial/tutorial.h"
#include "client/ui/framework/canvas_helper.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/popups/popups_state.h"
#include "engine/device/device.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/campaign.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/leagues.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/purchases.h"
#include "shared/data/strategy/raids.h"
#include "shared/data/strategy/training.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_components.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

// MoveForward tests only that this key exists, so its value carries no meaning. It is written once
// the bundles have finished loading.
constexpr const char* FullBundlesPreference = "FullBundles";

engine::Preferences& Preferences() { return engine::Device::Current().GetPreferences(); }

}  // namespace

// The second list holds the three states that the MoveTo methods below drive to; a new target has
// to be added here as well.
UiInitializingState::UiInitializingState(UiStateMachine& machine)
    : UiState(machine, Classes<UiLoadingCanvas>(), Classes<UiMainState, UiWaitBattleState, UiTutorialBattleState>()) {}

// The event does no more than raise a flag that MoveForward polls, so it may arrive before or
// after the canvases have loaded.
void UiInitializingState::Init() {
    MoveForward().Forget();
    MessageBroker::Ui.Receive<UiGameInitializedEvent>().Subscribe(*this,
                                                                  [this](const auto&) { isGameInitialized_ = true; });
}

engine::Task<> UiInitializingState::MoveForward() {
    const bool isBundlesLoaded = !Platform::IsAssetBundles || Preferences().HasKey(FullBundlesPreference);
    auto& machine = StateMachine();
    UiState& mainState = machine.GetState<UiMainState>();
    // The popups' canvases belong to their own state, which a reduced table may leave out.
    const UiState* popupsState = machine.FindState(NameOfClass<UiPopupsState>());
    // Without a popups state there is nothing to wait for, and that half of the condition counts
    // as met. The lambda refers to locals of this coroutine, which stay alive while it is
    // suspended.
    co_await engine::WaitUntil([&] {
        return isGameInitialized_ && mainState.IsCanvasesLoaded() && (!popupsState || popupsState->IsCanvasesLoaded());
    });

    // Has to come before IsTutorial, which may show a popup through this helper.
    UiHelper<UiPopUpHelper>().Init();
    if (const auto& progress = CoreService().GameInstance.AuthProgressData) progress->SetProgress(1);
    // A loading canvas that cannot be found counts as completed, so the start does not hang on it.
    co_await engine::WaitUntil([this] {
        const auto* loading = UiCanvasHelper().FindCanvas<UiLoadingCanvas>();
        return !loading || loading->IsCompleted();
    });
    co_await engine::WaitSeconds(0.5f);

    // When the tutorial takes over, the bundles below are not loaded here and the preference stays
    // unset, so a later start that gets past this point still loads them.
    if (co_await IsTutorial()) co_return;

    if (!isBundlesLoaded) {
        auto progress = std::make_shared<ProgressData>(
            "", Platform::IsWebGLBrowser ? ProgressTextType::Megabytes : ProgressTextType::Percents, true);
        // Keeps what the first tutorial's list does not name: with a, b and c to load and a in
        // that list, b and c remain.
        std::vector<std::string> bundles;
        for (const auto& name : AssetsLoader::BundlesToLoad()) {
            if (std::ranges::count(AssetsLoader::FirstTutorialBundles(), name) == 0) bundles.push_back(name);
        }
        if (Log().IsDebugEnabled()) Log().Debug("LoadBundlesCoroutine bundlesToLoad: " + Join(",", bundles));
        AssetsLoader::Current().LoadBundles(bundles, progress);
        if (auto* loading = UiCanvasHelper().FindCanvas<UiLoadingCanvas>()) loading->AddProgressData(progress);
        co_await engine::WaitUntil([] { return AssetsLoader::Current().IsLoadedComplete; });
        progress->SetProgress(1);
        // Written only after the wait has ended. A load that is cut short leaves no key, and the
        // next start asks for the bundles again.
        Preferences().SetInt(FullBundlesPreference, 1);
        Preferences().Save();
    }

    if (GameWorld().Strategy().Battle.Find()) {
        MoveToUiWaitBattleState();
    } else {
        MoveToUiMainState();
    }
}

// The answer is false when the tutorial is already completed, when the settings do not name this
// platform, or when a tester declines it; the last two also skip it. The platform is looked up as
// a substring, so "iOS" is found in "Android,iOS".
engine::Task<bool> UiInitializingState::IsTutorial() {
    if (GameWorld().Strategy().Player.IsTutorialCompleted()) co_return false;
    if (OrEmpty(GameData().TutorialSettings().Platforms).find(Platform::CurrentPlatform) == std::string::npos) {
        co_await SkipTutorial();
        co_return false;
    }
    if (BuildParameters::IsTestBuild) {
        UiPopupData offer;
        // Only an answer counts: neither the back key nor a touch beside the window skips the tutorial.
        offer.AddPopupMode(UiPopupMode::LockBackButtons)
            .AddTitle("Tutorial")
            .AddOkButtonText("Play")
            .AddCancelButtonText("Skip");
        const UiPopupResult result = co_await UiHelper<UiPopUpHelper>().ShowPopup(std::move(offer)).AsTask();
        if (!result.IsAccepted) {
            co_await SkipTutorial();
            co_return false;
        }
    }
    Tutorial().StartTutorial();
    co_return true;
}

UiTutorial& UiInitializingState::Tutorial() const { return Dereference(StateMachine().UiService.UiTutorial); }

// Lets ten frames pass after the skip before the caller goes on to choose between battle and hub.
engine::Task<> UiInitializingState::SkipTutorial() {
    Tutorial().SkipTutorial();
    co_await engine::WaitFrames(10);
}

void UiInitializingState::MoveToUiMainState() { DriveTo<UiMainState>(); }

void UiInitializingState::MoveToTutorialBattle(std::string_view mapId) {
    MoveToUiTutorialBattleState(GameData().GetCampaignMission(mapId));
}

// The mission goes into the parameters before the move, so it is in place when the next state
// starts. Only its address is kept, so the mission must outlive this call, as one from the game
// data does.
void UiInitializingState::MoveToUiTutorialBattleState(const CampaignMission& campaignMission) {
    StateMachine().Parameters.CampaignMission.SetSilently(&campaignMission);
    DriveTo<UiTutorialBattleState>();
}

void UiInitializingState::MoveToUiWaitBattleState() { DriveTo<UiWaitBattleState>(); }

}  // namespace scorvex
