/*
 * Carries the client from its first frame to a running session. OnFirstFrame does the set-up and
 * starts FirstPhaseLoading, which picks the server, creates the game instance and then calls
 * OnContinue. OnContinue is the one gate to an attempt: the retry timer, the event of a destroyed
 * game and the network check go through it too. It clears what the last attempt left in login_,
 * auth_, playerApi_ and strategyInstance_ before StartLoading fills them again. The component goes
 * away when UiGameInitializedEvent arrives.
 */
#include "client/app/game_starter.h"

#include "client/app/ui_layer.h"
#include "client/core/accounts/authentication.h"
#include "client/core/connection_status_checker.h"
#include "client/core/core_service.h"
#include "client/core/game_instance.h"
#include "client/core/loading/assets_loader.h"
#include "client/core/loading/game_data_loader.h"
#include "client/core/loading/game_settings_loader.h"
#include "client/core/loading/server_version.h"
#include "client/core/services/analytics/analytics_helper.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/core/services/store/purchases.h"
#include "client/core/session/strategy_game_instance.h"
#include "client/net/async/main_thread_context.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/session_events.h"
#include "client/net/rest/device_information.h"
#include "client/net/session/player_api.h"
#include "client/screens/background/background_canvas.h"
#include "client/screens/loading/loading_canvas.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/notices/connection_indicator.h"
#include "client/ui/notices/server_choice.h"
#include "client/ui/resources/language_helper.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/scene/fields.h"
#include "shared/data/model/precompiled_strings.h"
#include "shared/server_api/profile_messages.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

using ConnectionStatusChecker::CheckInternetAvailability;

// In seconds.
constexpr float LongestWaitTime = 10;
constexpr float LoginTimeout = 10;
constexpr float ServerCheckWaitTime = 5;

// This key and the next count by their presence: the code asks HasKey and does not read the stored
// value.
constexpr const char* ConsentPreference = "newUser";
constexpr const char* FullBundlesPreference = "FullBundles";

engine::Preferences& Preferences() { return engine::Device::Current().GetPreferences(); }

// The levels are loaded first, so that the three settings after them have the last word.
void SetUpLogging() {
    auto& logs = GameLogManager::Default();
    logs.LoadLogLevels();
    logs.SetLogLevel("CommandProcessor", LogLevel::None);
    logs.SetLogLevel("Journal", LogLevel::None);
    logs.SetLogLevel(LogGroup::Network, LogLevel::None);
}

// Running admits everybody, Maintenance only a client with cheats enabled, and other modes nobody.
// The rule is applied twice: to the server's status before the login, and to the mode that the
// strategy instance reports after it.
bool MayEnter(api::ServerMode mode, const CoreService& core) {
    return mode == api::ServerMode::Running ||
           (mode == api::ServerMode::Maintenance && core.StrategyGameService.IsCheatsEnabled);
}

// Loading can still be empty, hence the test before the dereference. True means only that loading
// has ended: whoever waits for it has to ask for errors separately.
bool HasFinishedLoading(const StrategyGameInstance& instance) {
    return instance.Loading && instance.Loading->IsCompleted();
}

}  // namespace

SCORVEX_COMPONENT(GameStarter, engine::Component, uiServerChoice_, uiConnectionIndicator_, uiLoadingCanvas_,
                  uiBackgroundCanvas_, uiLoadingTextCanvas_)

GameStarter::GameStarter() : log_(GameLogManager::Default().GetLogger<GameStarter>(LogGroup::GameCore)) {}

// Defined here because the header only declares Authentication, and std::unique_ptr needs the
// complete type to delete it.
GameStarter::~GameStarter() = default;

// Valid only after CreateGameInstance has set gameInstance_. OnContinue can be called earlier, by
// an event or the network check, and so tests the handle first.
CoreService& GameStarter::Core() const { return *gameInstance_->CoreService; }

void GameStarter::OnFirstFrame() {
    Setup();
    // Nothing awaits the first phase: it runs on over later frames and ends by calling OnContinue.
    FirstPhaseLoading().Forget();
}

void GameStarter::Setup() {
    GetNode().KeepAcrossScenes();
    SetUpLogging();
    LocalizedStringsPrecompiled::SetLanguage(
        LanguageHelper::ConvertLanguageToGameDataFormat(LanguageHelper::GetSavedLanguage()));
    MainThreadContext::GetOrCreate();
    AnalyticsHelper::StartServices(GetNode());
    // The && binds before the ?:, so this gives 60 in an editor other than the Mac one, and 30
    // everywhere else.
    engine::Engine::Current().TargetFrameRate = Platform::IsEditor && !Platform::IsEditorMac ? 60 : 30;
    PrintDeviceInfo();
    Purchases::Instance();
    ShowStartupCanvases();
    log_.Info("Setup finished");

    // The handler uses authProgressData_, which FirstPhaseLoading creates, so the event must not
    // come before that.
    MessageBroker::Ui.Receive<UiGameInitializedEvent>().Subscribe(*this, [this](const auto&) {
        authProgressData_->SetProgress(0.9f);
        Destroy();
    });
    MessageBroker::Ui.Receive<UiGameIsDestroyedEvent>().Subscribe(*this, [this](const auto&) {
        if (strategyInstance_) OnContinue();  // else it is the end of a session that we have discarded
    });
}

void GameStarter::ShowStartupCanvases() {
    uiServerChoice_->GetNode().SetActive(true);
    uiLoadingCanvas_->GetNode().SetActive(true);
    uiConnectionIndicator_->GetNode().SetActive(true);
    uiConnectionIndicator_->UpdateVisibility();
    uiLoadingCanvas_->Init();
}

// The first phase.

engine::Task<> GameStarter::FirstPhaseLoading() {
    if (!Preferences().HasKey(ConsentPreference)) co_await AskForConsent();

    const auto connectionProgress = std::make_shared<ProgressData>("Server connection", false);
    bundlesProgressData_ = std::make_shared<ProgressData>(
        "Bundles", Platform::IsWebGLBrowser ? ProgressTextType::Megabytes : ProgressTextType::Percents, true);
    authProgressData_ = std::make_shared<ProgressData>("Auth progress", false);
    uiLoadingCanvas_->AddProgressData(connectionProgress);
    if (Platform::IsAssetBundles) uiLoadingCanvas_->AddProgressData(bundlesProgressData_);
    uiLoadingCanvas_->AddProgressData(authProgressData_);

    // The order is fixed from here on: ChooseServer sets gameSettings_ and serverStatus_,
    // CreateGameInstance needs the settings, and Core() works only once the instance exists.
    co_await ChooseServer(connectionProgress);
    CreateGameInstance();
    Core().GameDataLoader->SetProgress(connectionProgress);
    const auto gameData = Core().GameDataLoader->GetGameData(OrEmpty(serverStatus_->GameDataHash));
    if (gameData.HasErrors()) uiConnectionIndicator_->NoConnectionToServer();
    co_await gameData;

    uiConnectionIndicator_->UpdateVisibility();
    // The window does not end the start-up: OnContinue makes its own check of the network and sets
    // a timer if there is still none.
    if (!CheckInternetAvailability()) uiConnectionIndicator_->NoInternetConnection(true);
    OnContinue();
}

// Only a yes ends the wait; after a no the flag stays false and the wait goes on. The flag is
// shared because this function returns at once, while the window's callback and the wait's
// condition still use it.
engine::Task<> GameStarter::AskForConsent() {
    const auto isAccepted = std::make_shared<bool>(false);
    uiConnectionIndicator_->AskPermissionWindow([isAccepted](bool answer) { *isAccepted = answer; });
    return engine::WaitUntil([isAccepted] { return *isAccepted; });
}

engine::Task<> GameStarter::ChooseServer(Shared<ProgressData> progress) {
    GameSettingsLoader loader(progress);
    co_await loader.LoadGameSettings();
    gameSettings_ = loader.GameSettings;
    serverStatus_ = loader.ServerStatus;

    std::vector<Shared<GameSettings>> choices;
    for (const auto& [name, settings] : loader.SettingsList) choices.push_back(settings);
    uiServerChoice_->GameSettingsList = std::move(choices);
    // The list has to be in place before this wait, since the choice is made from it. IsSkipped
    // and the chosen values are read only once IsReady is true, and before the Destroy below.
    co_await engine::WaitUntil([this] { return uiServerChoice_->IsReady; });
    if (!uiServerChoice_->IsSkipped) {
        gameSettings_ = uiServerChoice_->GameSettings;
        GameInstance::AuthToken() = uiServerChoice_->AuthToken;
        log_.Debug("Server choice is not Skipped");
        // The status that was loaded belongs to the server of the loaded settings. Clearing it
        // makes the test below ask the chosen server; after a skipped choice the request is sent
        // only if the loader brought no status.
        serverStatus_ = nullptr;
    }
    uiServerChoice_->Destroy();

    log_.Info("Connect to server: " + gameSettings_->GetServerAddressOrDefault());
    if (!serverStatus_)
        serverStatus_ = co_await std::make_shared<ServerApi>(gameSettings_.Pointer())->GetServerStatus();
}

void GameStarter::CreateGameInstance() {
    CheatsHelper::Current().Codes = gameSettings_->CheatCodes;
    AssetsLoader::Current().Initialization(gameSettings_);
    gameInstance_ = GetNode().AddComponent<GameInstance>();
    gameInstance_->Init(gameSettings_, CreateUiLayer(), uiLoadingCanvas_, uiBackgroundCanvas_, uiLoadingTextCanvas_,
                        authProgressData_);
}

// The attempts.

void GameStarter::OnContinue() {
    // In any state but Initializing the call is dropped without a new timer, so a late event or
    // timer cannot disturb a session that has got further.
    if (!gameInstance_ || Core().ConnectionService.GameState() != ConnectionState::Initializing) return;
    log_.Debug("OnContinue");
    // Without a network a running attempt is left alone: only the timer is set anew.
    if (!CheckInternetAvailability()) return ContinueLater();

    log_.Debug("StartLoading ");
    // The call may come from an event or the network check while a timer is pending. That timer
    // would otherwise start a second attempt soon after this one.
    retry_.Stop();
    // Left running, the last attempt would find its instance destroyed by this one and start yet another attempt,
    // which would destroy this one's instance in turn: logins slower than the time-out would never end.
    attempt_.Stop();
    DiscardSession();
    attempt_ = StartLoading();
    attempt_.Forget();
}

// Replaces a pending timer, so at most one is waiting. The delay used is the old waitTime_, and
// the stored one grows by a second up to LongestWaitTime: 2, 3, 4 and so on to 10, then 10 again.
void GameStarter::ContinueLater() {
    retry_.Stop();
    const float delay = std::exchange(waitTime_, std::min(waitTime_ + 1, LongestWaitTime));
    retry_ = engine::After(*this, delay, [this] {
        // OnContinue stops retry_, which at this moment is the very task that runs this lambda.
        // Emptying the handle first leaves it nothing to stop.
        retry_ = {};
        OnContinue();
    });
}

void GameStarter::DiscardSession() {
    // The login goes first, because it reads strategyInstance_ while it waits and auth_ while it
    // finishes. OnContinue has by then stopped attempt_, which uses auth_ in LogIn.
    login_.Stop();
    auth_.reset();
    playerApi_ = nullptr;
    // The handle is emptied before the instance is destroyed. The handler of
    // UiGameIsDestroyedEvent then finds it empty and does not take our own clean-up for a lost
    // session.
    if (const auto instance = std::exchange(strategyInstance_, {})) {
        Core().ConnectionService.DestroyStrategyGameInstance(*instance);
    }
}

engine::Task<> GameStarter::StartLoading() {
    // A refusal returns without ContinueLater, so no further attempt is scheduled from here.
    if (!AcceptServerStatus()) co_return;
    // The flag outlives the attempt: after a failed login the next one does not load the bundles
    // again.
    if (!isBundlesLoaded_) co_await LoadBundles();

    log_.Debug("CacheAllAudioAssets ");
    authProgressData_->SetProgress(0.1f);
    co_await NewSoundManager::Instance().CacheAllAudioAssets();

    if (co_await LogIn()) {
        authProgressData_->SetProgress(0.3f);
        login_ = InitStrategyGameInstance();
        // The time-out ends this wait but not login_, which runs on until the next attempt
        // discards it. With a retry delay of 2 seconds a login has about 12 in all, and with the
        // longest delay about 20.
        co_await engine::WhenAny({engine::WhenEnded(login_), engine::WaitSeconds(LoginTimeout)});
    }
    ContinueLater();  // a slow login has until then, and one that has succeeded ends this component
}

// The mode is judged before the version, so a closed server shows the maintenance window even to
// an outdated client. Either refusal ends the attempt.
bool GameStarter::AcceptServerStatus() {
    if (!MayEnter(serverStatus_->Mode, Core())) {
        log_.WarnFormat("ServerMode is {0}, stop StartLoading() coroutine", serverStatus_->Mode);
        uiConnectionIndicator_->ShowMaintenanceWindow();
        return false;
    }
    if (UiExtensions::IsWrongVersion(*serverStatus_)) {
        log_.WarnFormat("Server version {0} is not matching client version {1}. Please update client.",
                        serverStatus_->CodeHash, BuildParameters::CodeHash);
        MessageBroker::Ui.Publish(UiVersionCheckFailedEvent{.serverStatusResponse = serverStatus_});
        return false;
    }
    return true;
}

engine::Task<> GameStarter::LoadBundles() {
    const auto logState = [this] {
        log_.DebugFormat("LoadBundlesCoroutine isBundlesLoaded {0} Platform.IsAssetBundles {1}", isBundlesLoaded_,
                         Platform::IsAssetBundles);
    };
    logState();
    // Skipped only for a browser build with asset bundles. There the key may be missing, and then
    // the choice below takes the bundles of the first tutorial; elsewhere the key has just been
    // written and the full list is loaded.
    if (!Platform::IsAssetBundles || !Platform::IsWebGLBrowser) {
        Preferences().SetInt(FullBundlesPreference, 1);
        Preferences().Save();
    }
    if (Platform::IsAssetBundles) {
        const auto& names = Preferences().HasKey(FullBundlesPreference) ? AssetsLoader::BundlesToLoad()
                                                                        : AssetsLoader::FirstTutorialBundles();
        log_.Debug("LoadBundlesCoroutine bundlesToLoad: " + Join(",", names));
        AssetsLoader::Current().LoadBundles(names, bundlesProgressData_);
        co_await engine::WaitUntil([] { return AssetsLoader::Current().IsLoadedComplete; });
        bundlesProgressData_->SetProgress(1);
    }
    logState();
    isBundlesLoaded_ = true;
    // Reached only after the bundles are in. As isBundlesLoaded_ is now set, later attempts skip
    // this function and do not initialise the state machine again.
    Core().UiService.UiStateMachine->Init();
}

/// Success may leave no session: the game instance then registers an account.
engine::Task<bool> GameStarter::LogIn() {
    // Login by token is tried only with cheats enabled and a token at hand. It leaves auth_ empty,
    // which FinishLogin takes as a sign that there is nothing to attach.
    if (Core().StrategyGameService.IsCheatsEnabled && !GameInstance::AuthToken().empty()) {
        const auto server = std::make_shared<ServerApi>(gameSettings_.Pointer());
        const auto login = server->AuthenticateByToken(GameInstance::AuthToken());
        // Waits without rethrowing, so that a failed request is seen through Error() below. The
        // false then leads StartLoading to a later retry instead of ending it with an exception.
        co_await login.IgnoreFault();
        if (login.Error()) co_return false;
        playerApi_ = login.GetResult();
    }
    authProgressData_->SetProgress(0.2f);
    if (playerApi_) co_return true;

    log_.Debug("Start Authentication");
    auth_ = std::make_unique<Authentication>(gameSettings_);
    const auto result = co_await auth_->Authenticate();
    log_.DebugFormat("End Authentication isSuccesse={0}", result.IsSuccess);
    if (!result.IsSuccess) co_return false;

    log_.DebugFormat("_auth.PlayerApi is : {0}", result.Session ? "not null" : "null");
    playerApi_ = result.Session;
    co_return true;
}

// Runs as login_, beside the attempt that started it. No branch here schedules a retry:
// StartLoading does so when this task ends or the time-out passes.
engine::Task<> GameStarter::InitStrategyGameInstance() {
    log_.Debug("InitStrategyGameInstance ");
    if (!playerApi_) log_.Info("PlayerApi is null");
    strategyInstance_ = Core().ConnectionService.CreateStrategyGameInstance(playerApi_);
    co_await engine::WaitUntil([this] { return HasFinishedLoading(*strategyInstance_); });
    authProgressData_->SetProgress(0.9f);

    const auto loading = *strategyInstance_->Loading;
    if (!MayEnter(strategyInstance_->ServerMode, Core())) {
        log_.WarnFormat("StrategyGameInstance ServerMode is {0}, stop connect to game", strategyInstance_->ServerMode);
    } else if (loading.HasErrors() || !strategyInstance_->IsCompleted) {
        if (loading.HasErrors()) log_.Error(FailureMessage(loading.UnwrappedError()));
        uiConnectionIndicator_->NoConnectionToServer();
    } else if (strategyInstance_->HasWorld()) {  // a locked account has none, and has been told why
        co_await FinishLogin();
    }
}

engine::Task<> GameStarter::FinishLogin() {
    log_.Debug("strategyInstance.IsComplete");
    Preferences().SetString(AccountInfo::ACCOUNT_ID_PREFS_KEY, strategyInstance_->PlayerApi().AccountId);
    Preferences().Save();
    if (auth_) co_await auth_->Attach(strategyInstance_, auth_->externalAuthData);

    const auto gangLevel = strategyInstance_->GameWorld().Strategy().Player.GangLevel();
    Core().CustomState.SetCustomState(CustomStateKey::GangLevel, gangLevel);
    log_.Debug("InitStrategyGameInstance Done");
    // The store gets the session before InitUI brings up the interface.
    Purchases::Instance().SetStrategyGameInstance(*strategyInstance_);
    strategyInstance_->InitUI();
    PrintLoginProfileInfo();
}

// The watch on the network.

void GameStarter::OnUpdate() {
    // The counter starts at 0, so the first update checks at once. Later checks are
    // ServerCheckWaitTime apart, which is about 150 frames at 30 frames a second.
    if (currentServerWaitTime_ <= 0) return CheckServerStatus();
    currentServerWaitTime_ -= engine::Time::Delta();
}

void GameStarter::CheckServerStatus() {
    currentServerWaitTime_ = ServerCheckWaitTime;
    if (!CheckInternetAvailability()) {
        // A lost network matters here only while the world is still loading. The flag keeps the
        // loss in mind until a check finds the network again.
        if (strategyInstance_ && !HasFinishedLoading(*strategyInstance_)) needToReload_ = true;
    } else if (needToReload_ && !std::exchange(waitingForReload_, true)) {
        OnContinue();
    }
}

void GameStarter::ErrorWhileLoadingBundles() { uiConnectionIndicator_->NoInternetConnection(false); }

// For problem reports.

void GameStarter::PrintDeviceInfo() const {
    std::string text = "Device Information: \n";
    // The information may be absent; the log then has just the heading and the application
    // version.
    if (const auto parameters = DeviceInformation::GatherDeviceInformation()) {
        for (const auto& [name, value] : *parameters) text += "\t" + name + ": " + value.ToString() + "\n";
    }
    log_.Info(text + "\tApplication version: " + std::string(BuildParameters::ApplicationVersion));
}

void GameStarter::PrintLoginProfileInfo() const {
    const auto profile = strategyInstance_->ProfileInfo;
    if (!profile) return;
    std::string text = "Profile Information: \n";
    // The names are looked up at run time, so the compiler does not notice when a field of the
    // profile is renamed: this list has to follow by hand.
    for (const char* field :
         {"Id", "Name", "League", "ClanId", "ClanName", "Season", "Defeats", "Victories", "Level", "Money", "Score"}) {
        text += fmt::format("\t {}: {}\n", field, GetField(RefTo(*profile), field).ToString());
    }
    log_.Info(text);
}

}  // namespace scorvex
