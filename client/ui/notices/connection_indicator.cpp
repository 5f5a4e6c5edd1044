/*
 * Runs the notices that lie above every screen: lost connection, maintenance, ban, update,
 * consent, downloads and log reports. Events from the UI bus and direct calls lead to small
 * methods that switch window nodes on or off, mostly through ShowWindow, which refreshes the
 * built-in texts first. Questions that need an answer keep a callback in a member until a button
 * is pressed, so a later question replaces or joins the earlier one. Two helpers stand beside it:
 * one downloads the update picture, the other sends logs after a hidden long press. OnCreated
 * connects most buttons and events, and Initialize the logs and cheats buttons.
 */
#include "client/ui/notices/connection_indicator.h"

#include <cmath>

#include <boost/json.hpp>

#include "base/build_parameters.h"
#include "base/encoding.h"
#include "base/regex.h"
#include "base/text.h"
#include "client/core/accounts/social_api.h"
#include "client/core/cheats_helper.h"
#include "client/core/connection_status_checker.h"
#include "client/core/core_service.h"
#include "client/core/platform.h"
#include "client/core/session/strategy_game_instance.h"
#include "client/core/url_utils.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/session_events.h"
#include "client/net/logging/memory_logs.h"
#include "client/net/rest/server_api.h"
#include "client/ui/framework/canvas_helper.h"
#include "client/ui/notices/server_choice.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/resources/language_helper.h"
#include "client/ui/resources/time_formats.h"
#include "client/ui/widgets/localization_setter.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/tasks/waits.h"
#include "engine/ui/input.h"
#include "engine/ui/screen.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/game_data.h"
#include "shared/data/model/localization_string.h"
#include "shared/data/model/precompiled_strings.h"
#include "shared/server_api/web_api_messages.h"

namespace scorvex {
namespace {

constexpr float SlowConnectionSeconds = 5;
// The key under which AcceptPermission notes, once, that the player has accepted.
constexpr const char* ConsentPreference = "newUser";

// Matches a whole text, in either letter case, as an address. The part after the at sign needs at
// least one dot, and the part before it may not begin or end with a dot or have two in a row.
const Regex& EmailPattern() {
    // Static, so the pattern is compiled at the first use and shared by later calls.
    static const Regex pattern(
        "(?i)\\A(?:[a-z0-9!#$%&'*+/=?^_`{|}~-]+(?:\\.[a-z0-9!#$%&'*+/=?^_`{|}~-]+)*@(?:[a-z0-9](?:[a-z0-9-]*[a-z0-9])?"
        "\\.)+[a-z0-9](?:[a-z0-9-]*[a-z0-9])?)\\Z");
    return pattern;
}

/// Presses run the last action given, and only that.
void Rebind(engine::Button& button, const engine::Owner& owner, std::function<void()> action) {
    // Without this the action given earlier would stay connected and run at the same press.
    button.Clicked.Disconnect(owner);
    button.Clicked.Connect(owner, std::move(action));
}

}  // namespace

SCORVEX_COMPONENT(UiVersionCheckFailed, UiCanvasElement, imageContainer_, imageWindow_, emptyWindow_)
SCORVEX_COMPONENT(UiConnectionIndicator, UiCanvas, slowConnection_, connectionClosedWindow_, maintenanceWindow_,
                  noInternetConnection_, serverUnavailable_, versionCheckFailed_, downloadButtonFirst_,
                  downloadButtonSecond_, banned_, bannedButton_, contactSupport_, contactSupportButton_,
                  contactSupportEmailInputField_, contactSupportMessageInputField_, contactSupportResulText_,
                  contentDownload_, contentDownloadButton_, serverLabel_, logsButton_, logsPopup_, okLogsButton_,
                  cancelLogsButton_, useCheatButton_, cheatsWindow_, cheatsInputField_, closeCheatWindowButton_,
                  useCheatWindowButton_, restartTimerButton_, restartTimerLabel_, askPermition_, askPermitionButton_,
                  privacyButton_, termsButton_, askAge_, askAgeButton_, askAgeSlider_, askAgeLabel_, userDeletedWindow_,
                  obbProblemsWindow_, obbProblemsWindowTitle_, obbProblemsWindowDescription_,
                  obbProblemsWindowButtonLabel_, obbProblemsWindowButton_, waitingIndicator_, waitingIndicatorTitle_,
                  waitingIndicatorMessage_, slowConnectionButton_, logsSender_)
SCORVEX_COMPONENT(UiLogsSender, engine::Component)

// The update picture.

UiVersionCheckFailed::UiVersionCheckFailed()
    : log_(GameLogManager::Default().GetLogger<UiVersionCheckFailed>(LogGroup::UiCanvases)) {}

// Hides both windows until the outcome is known: SetLoadedImage shows the one with the picture,
// and a failed download shows the plain one.
void UiVersionCheckFailed::OnCreated() {
    UiCanvasElement::OnCreated();
    imageWindow_->SetActive(false);
    emptyWindow_->SetActive(false);
}

// Builds the lower-case address of the picture from the root, the version without its last part,
// and the language. Version "1.2.3." first loses its trailing dot and then ".3", which gives the
// folder "1.2"; a version without dots, such as "7", stays whole.
std::string UiVersionCheckFailed::CreateUrl(const std::string& version) const {
    std::string cut = version;
    while (cut.ends_with('.')) cut.pop_back();
    if (const auto dot = cut.rfind('.'); dot != std::string::npos) cut.resize(dot);
    const std::string language = LanguageHelper::GetSavedLanguage();
    // Only logged: the address is still built, and a picture that cannot be loaded ends in the
    // plain window.
    if (language.size() != 2) log_.Error("language has wrong length");
    // A root set in ParentRootUrl takes the place of the usual one.
    const std::string root = ParentRootUrl.empty() ? UrlUtils::UpdatesResourcesUrl() : ParentRootUrl;
    // The version comes from the server and the language from the preferences: neither may change the path.
    return ToLower(root + EscapeUriData(cut) + "/" + EscapeUriData(language) + ".png");
}

// Shows the picture for a version, from the last successful download if its address is the same.
// The address also holds the language, so a change of language loads anew, and so does a retry
// after a failure, since failures are not kept.
void UiVersionCheckFailed::ActiveWindowImage(const std::string& version) {
    version_ = version;
    const std::string url = CreateUrl(version);
    if (tempImage_ && tempImage_->first == url && tempImage_->second) return SetLoadedImage(tempImage_->second);
    tempImage_.reset();
    download_.Stop();  // a picture that comes late must not replace the one asked for now
    download_ = Download();
    download_.Forget();
}

// Loads the picture for version_ and then chooses between the picture window and the plain one.
// The member is read before the first wait, so url stays the one this download began with.
engine::Task<> UiVersionCheckFailed::Download() {
    const std::string url = CreateUrl(version_);
    log_.Debug("start loading url " + url);
    if (imageContainer_) {
        imageContainer_->Picture = nullptr;
        // Fully transparent, so that no blank white rectangle shows while the picture loads.
        imageContainer_->Color = {1, 1, 1, 0};
    }
    const auto request = UrlUtils::LoadTexture(url);
    // A failed request must not throw here, because the branches below still have to choose a
    // window.
    co_await request.IgnoreFault();
    co_await engine::NextFrame();
    log_.Debug("loading complete");
    // Tested again after the waits, since the image is optional and the handle may be empty by
    // now.
    if (!imageContainer_) {
        imageWindow_->SetActive(false);
        emptyWindow_->SetActive(true);
        log_.Info("imageContainer == null");
        co_return;
    }
    if (!request.HasErrors()) {
        SetLoadedImage(request.GetResult());
        // Comes after SetLoadedImage, which has just put the picture into loadedImage_. The
        // address is kept with it so that ActiveWindowImage can tell whether it still fits.
        tempImage_.emplace(url, loadedImage_);
        imageWindow_->SetActive(true);
        emptyWindow_->SetActive(false);
    } else {
        log_.Info("www.error " + FailureMessage(request.UnwrappedError()));
        imageWindow_->SetActive(false);
        emptyWindow_->SetActive(true);
        imageContainer_->Color = {1, 0, 0, 0.35f};
    }
}

// Used both by a finished download and by the kept picture. The picture is stored even when there
// is no image to show it on; the windows are then left as they are.
void UiVersionCheckFailed::SetLoadedImage(engine::AssetRef<engine::Picture> picture) {
    loadedImage_ = std::move(picture);
    if (!imageContainer_) return;
    imageContainer_->Picture = loadedImage_;
    imageContainer_->Color = engine::Color::White();
    imageWindow_->SetActive(true);
    emptyWindow_->SetActive(false);
}

// The hidden gesture.

bool UiLogsSender::IsInHotSpot(engine::Vec2 position, engine::Vec2 screen) {
    return position.X > screen.Y - 100 && position.Y > 0.9f * screen.Y && position.X > 0.65f * screen.X &&
           position.X < 0.8f * screen.X;
}

// Goes through three states: idle, pressed and sent. A press has to begin inside the spot; moving
// out does not end it, but the pointer must be back inside when the 5 seconds are tested.
// Releasing the button earlier returns to idle.
void UiLogsSender::OnUpdate() {
    const auto& input = engine::Input::Current();
    const bool isInside = IsInHotSpot(input.PointerPosition(), engine::Screen::Current().Size());
    const bool released = input.WasReleased(engine::PointerButton::Primary);
    // Waits for the release, so one long press sends one report however long it lasts.
    if (logsIsSended_) {
        if (released) isMousePressed_ = logsIsSended_ = false;
    } else if (isMousePressed_) {
        if (isInside && mousePressedTimer_.TimeIsElapsed(5)) {
            if (ServerApi) UiConnectionIndicator::SendLogs(*ServerApi, nullptr, false, nullptr);
            // Set even when there was no ServerApi, so the test does not run again on each
            // following frame of the same press.
            logsIsSended_ = true;
        } else if (released) {
            isMousePressed_ = false;
        }
    } else if (input.WasPressed(engine::PointerButton::Primary) && isInside) {
        isMousePressed_ = true;
        // The time is counted from this press and not from an earlier one.
        mousePressedTimer_.DropLastUpdateTime();
    }
}

void UiLogsSender::OnFocus(bool focused) {
    // A release that happened while the focus was elsewhere may not have been seen, so both flags
    // start afresh.
    if (focused) isMousePressed_ = logsIsSended_ = false;
}

// The indicator.

void UiConnectionIndicator::OnCreated() {
    UiCanvas::OnCreated();
    logsButton_->Clicked.Connect(*this, [this] { SendLogs(); });
    for (auto* button : {&downloadButtonFirst_, &downloadButtonSecond_}) {
        (*button)->Clicked.Connect(*this, [] { UrlUtils::OpenUrl(UrlUtils::GetStoreUrl()); });
    }
    bannedButton_->Clicked.Connect(*this, [this] { OpenSupportForm(); });
    askPermitionButton_->Interactable = true;
    askPermitionButton_->Clicked.Connect(*this, [this] { AcceptPermission(); });
    askAgeSlider_->Changed.Connect(*this, [this](float value) { OnAgeChanged(value); });
    // Stays off until OnAgeChanged sees an age that is high enough.
    askAgeButton_->Interactable = false;
    // Hands the pending callback from the age question on to the permission window, which stores
    // it again in the same member.
    askAgeButton_->Clicked.Connect(*this, [this] { AskPermissionWindow(std::exchange(askPremitionAction_, nullptr)); });
    askAgeSlider_->SetValue(0);
    // Called directly so that the label and the button match the slider's start, whether or not
    // setting the value raised Changed.
    OnAgeChanged(0);
    privacyButton_->Clicked.Connect(*this, [] { UrlUtils::OpenUrl(UrlUtils::PrivacyPolicyUrl); });
    termsButton_->Clicked.Connect(*this, [] { UrlUtils::OpenTerms(); });
    slowConnectionButton_->Clicked.Connect(*this, [this] { CloseSlowConnection(); });
    // The canvas itself stays shown from here on; what the player sees depends on the single
    // windows.
    UiCanvas::Show();

    auto& bus = MessageBroker::Ui;
    bus.Receive<UiSlowConnectionStatusEvent>().Subscribe(*this, [this](const auto& event) {
        // A status of false does not hide the notice; its timer or its button does. It is also
        // left out while the window for a closed connection is up.
        if (!event.status || connectionClosedWindow_->IsActiveSelf()) return;
        ShowWindow(slowConnection_, true);
        // Restarts the time, so after several events the notice stays until 5 seconds after the
        // last one.
        slowConnectionElapser_.DropLastUpdateTime();
    });
    bus.Receive<UiServerOnMaintenanceEvent>().Subscribe(*this, [this](const auto&) { ShowMaintenanceWindow(); });
    bus.Receive<UiServerShutdownMessageEvent>().Subscribe(*this, [this](const auto& event) {
        OnShutdownMessage(OrEmpty(event.message), event.countDown, event.messageServerTime);
    });
    bus.Receive<UiServerIsUnavailableEvent>().Subscribe(*this, [this](const auto& event) {
        ShowWindow(serverUnavailable_, true);
        Log().Warn("UiServerIsUnavailableEvent " + OrEmpty(event.serverAddress));
    });
    bus.Receive<UiVersionCheckFailedEvent>().Subscribe(*this, [this](const auto& event) {
        const auto& status = event.serverStatusResponse;
        // Without a status or a game-data version the update window still opens, with an empty
        // version.
        OnVersionCheckFailed(status && status->GameDataVersion ? status->GameDataVersion->ToString() : "");
    });
    bus.Receive<UiUserIsBannedEvent>().Subscribe(*this, [this](const auto&) { PlayerBanned(); });
    bus.Receive<UiUserIsDeletedAccountEvent>().Subscribe(*this,
                                                         [this](const auto&) { ShowWindow(userDeletedWindow_, true); });
    bus.Receive<UiConnectionStateChangedEvent>().Subscribe(
        *this, [this](const auto& event) { OnConnectionStateChanged(event.ConnectionState); });
}

void UiConnectionIndicator::Initialize() {
    UiCanvas::Initialize();
    GetNode().KeepAcrossScenes();
    // The button's parent is the whole countdown widget. Its active flag also tells
    // RefreshCountdown whether a countdown is running.
    restartTimerButton_->GetNode().Parent()->SetActive(false);
    serverLabel_->Text = ToUpper(BuildParameters::Branch());
    UpdateVisibility();
    if (Platform::IsWebGLBrowser) {
        downloadButtonFirst_->GetNode().SetActive(false);
        downloadButtonSecond_->GetNode().SetActive(false);
    }
    // Sends the logs over the current session if there is one, and otherwise over a new ServerApi
    // made from the game settings. In the second case no game instance is passed, so the account
    // comes from the preferences.
    okLogsButton_->Clicked.Connect(*this, [this] {
        auto& core = CoreService();
        const auto& connection = core.ConnectionService;
        const auto fresh = [&core] { return std::make_shared<ServerApi>(core.GameSettings.Pointer()); };
        try {
            if (connection.GameState() < ConnectionState::Connected || !connection.ServerApi) {
                SendLogs(*fresh(), nullptr, true, nullptr);
            } else {
                SendLogs(*connection.ServerApi, connection.StrategyGameInstance.Get(), true, nullptr);
            }
        } catch (const std::exception& failure) {
            Log().Error(failure.what());
            SendLogs(*fresh(), nullptr, true, nullptr);
        }
        ShowWindow(logsPopup_, false);
    });
    cancelLogsButton_->Clicked.Connect(*this, [this] { ShowWindow(logsPopup_, false); });
    useCheatButton_->Clicked.Connect(*this, [this] {
        ShowWindow(logsPopup_, false);
        ShowWindow(cheatsWindow_, true);
    });
    useCheatWindowButton_->Clicked.Connect(*this, [this] {
        // An empty field uses no cheat, but the window closes all the same.
        if (!cheatsInputField_->Text().empty()) CheatsHelper::Current().UseCheat(cheatsInputField_->Text());
        ShowWindow(cheatsWindow_, false);
    });
    closeCheatWindowButton_->Clicked.Connect(*this, [this] { ShowWindow(cheatsWindow_, false); });
}

void UiConnectionIndicator::OnUpdate() {
    if (slowConnection_->IsActiveSelf() && slowConnectionElapser_.TimeIsElapsed(SlowConnectionSeconds)) {
        ShowWindow(slowConnection_, false);
    }
}

void UiConnectionIndicator::EachSecondUpdate() {
    UiCanvas::EachSecondUpdate();
    // The start-up goes on by itself once the network is back, so its notice must not cover the game.
    if (noInternetConnection_->IsActiveSelf() && ConnectionStatusChecker::CheckInternetAvailability()) {
        ShowWindow(noInternetConnection_, false);
    }
}

void UiConnectionIndicator::UpdateVisibility() { logsButton_->GetNode().SetActive(BuildParameters::IsTestBuild); }
void UiConnectionIndicator::HideLogs() { logsButton_->GetNode().SetActive(false); }
void UiConnectionIndicator::SendLogs() { ShowWindow(logsPopup_, true); }

// The windows.

void UiConnectionIndicator::NoInternetConnection(bool force) {
    // Without force the call does nothing.
    if (force) ShowWindow(noInternetConnection_, true);
}

// Leaves the server notice in place of the update, ban, support and network windows, so that they
// do not lie over each other.
void UiConnectionIndicator::NoConnectionToServer() {
    ShowWindow(serverUnavailable_, true);
    versionCheckFailed_->GetNode().SetActive(false);
    ShowWindow(banned_, false);
    ShowWindow(contactSupport_, false);
    ShowWindow(noInternetConnection_, false);
}

// ShowContentDownload also asks this, to ignore a press while one of these two notices is up.
bool UiConnectionIndicator::IsNoConnectionActive() const {
    return noInternetConnection_->IsActiveSelf() || serverUnavailable_->IsActiveSelf();
}

void UiConnectionIndicator::ShowMaintenanceWindow() { ShowWindow(maintenanceWindow_, true); }
void UiConnectionIndicator::PlayerBanned() { ShowWindow(banned_, true); }
void UiConnectionIndicator::CloseSlowConnection() { ShowWindow(slowConnection_, false); }

// The texts are set before the node is shown, so it never appears with those of an earlier
// language.
void UiConnectionIndicator::ShowWindow(const engine::Handle<engine::Node>& node, bool shown) const {
    if (shown) {
        // Inactive children are included because the window is usually still hidden at this point.
        for (auto* setter : node->GetComponentsInChildren<UiLocalizationSetter>(engine::Search::IncludeInactive)) {
            setter->SetPrecompiledText();
        }
    }
    node->SetActive(shown);
}

// Relies on the order of the ConnectionState values: the waiting indicator shows for those after
// Connected, and the other canvases take input only for those before WaitConnectionState. A new
// value has to be put in the right place for these comparisons.
void UiConnectionIndicator::OnConnectionStateChanged(ConnectionState state) {
    connectionState_ = state;
    ShowWindow(waitingIndicator_, state > ConnectionState::Connected);
    ShowConnectionBeingRestored();
    // The waiting indicator works without the core service, but everything below needs it.
    if (!HasCoreService()) return;
    // Replaced at each change of state, so the hidden gesture sends through the connection's
    // present ServerApi.
    if (logsSender_) logsSender_->ServerApi = CoreService().ConnectionService.ServerApi;
    if (!CoreService().UiService.UiCanvasHelper) return;
    CoreService().UiService.UiCanvasHelper->SetInteractable(state < ConnectionState::WaitConnectionState);
    if (state <= ConnectionState::Connected) ShowWindow(serverUnavailable_, false);
    // The start-up goes on by itself once the network is back, so its notice must not cover the game.
    if (state == ConnectionState::Connected) ShowWindow(noInternetConnection_, false);
}

void UiConnectionIndicator::UpdateLocalization() { ShowConnectionBeingRestored(); }

/// A session given up is rebuilt with nothing for the player to do: the wait says so, once the game's texts are there.
/// Any other wait, as for a session that is still there after a resume, only loads.
void UiConnectionIndicator::ShowConnectionBeingRestored() {
    // The game's texts come with the game data, which may not be there yet during the start-up.
    const auto* data = HasCoreService() ? CoreService().Find<scorvex::GameData>() : nullptr;
    const bool told = connectionState_ >= ConnectionState::NeedToReconnect && data &&
                      data->HasLocalizationString("ConnectionStatusTitle") &&
                      data->HasLocalizationString("ConnectionStatusDescription");
    if (told) {
        const auto texts = data->LocalizationStrings();
        waitingIndicatorTitle_->Text = texts.ConnectionStatusTitle();
        waitingIndicatorMessage_->Text = texts.ConnectionStatusDescription();
    } else {
        // The precompiled label needs no game data. The message below is hidden in this case, so
        // its old text does no harm.
        waitingIndicatorTitle_->Text = LocalizedStringsPrecompiled::GetString(PrecompiledStringId::LoadingLabel);
    }
    waitingIndicatorMessage_->GetNode().SetActive(told);
}

void UiConnectionIndicator::OnVersionCheckFailed(const std::string& gameDataVersion) {
    if (BuildParameters::IsTestBuild) {
        const auto* chooser = engine::Scene::Current().FindComponent<UiServerChoice>();
        // In a test build the server choice stays usable instead of being covered by the update
        // window.
        if (chooser && chooser->IsShown()) return;
    }
    versionCheckFailed_->GetNode().SetActive(true);
    versionCheckFailed_->ActiveWindowImage(gameDataVersion);
    // Hides the window only. Callbacks that wait for the download button stay queued, and the next
    // ShowContentDownload brings the window back for them too.
    ShowWindow(contentDownload_, false);
}

// The shutdown countdown.

void UiConnectionIndicator::OnShutdownMessage(const std::string& message, TimeSpan countDown,
                                              DateTime messageServerTime) {
    const TimeSpan difference =
        HasCoreService() ? CoreService().ConnectionService.ServerTime - messageServerTime : TimeSpan::Zero;
    // Takes off the distance between the server's time now and the time of the message, whichever
    // is later. A countdown of 10 minutes with a message stamped 2 minutes ago leaves 8.
    const TimeSpan left = countDown - (difference < TimeSpan::Zero ? -difference : difference);
    // A message that has run out changes nothing, and a countdown already shown goes on.
    if (left <= TimeSpan::Zero) return;
    serverMessage_ = message;
    serverMessageTimeToWait_ = left;
    // Unscaled time, so a paused or slowed game does not stretch the countdown.
    serverMessageRecievedTime_ = static_cast<float>(engine::Time::UnscaledNow());
    Log().Debug("Server Message Information: " + message + " CountDown " + left.ToString());
    restartTimerButton_->GetNode().Parent()->SetActive(true);
    // Connected at the first message only; otherwise each further message would add one more popup
    // per press. The handler reads serverMessage_ when pressed, so it shows the latest one.
    if (!std::exchange(isRestartTimerBound_, true)) {
        restartTimerButton_->Clicked.Connect(*this, [this] {
            const scorvex::GameData& data = GameData();
            // The message may be a key of the game's texts or plain text, which is then shown as
            // it came.
            const std::string description = data.HasLocalizationString(serverMessage_)
                                                ? data.GetLocalizationString(serverMessage_).Text.Value()
                                                : serverMessage_;
            UiHelper<UiPopUpHelper>().ShowNotification(
                data.GetLocalizationString("ServerMessagePopUpTitle").Text.Value(), description);
        });
    }
    RefreshCountdown();
}

// Works out the rest from the moment of receipt instead of counting down: 300 seconds to wait and
// 40 gone leave 260. At zero or below, the widget is hidden.
void UiConnectionIndicator::RefreshCountdown() {
    auto& widget = *restartTimerButton_->GetNode().Parent();
    if (!widget.IsActiveSelf()) return;
    const double since = engine::Time::UnscaledNow() - serverMessageRecievedTime_;
    const TimeSpan remaining = serverMessageTimeToWait_ - TimeSpan::FromSeconds(since);
    if (remaining <= TimeSpan::Zero) return widget.SetActive(false);
    if (HasCoreService()) restartTimerLabel_->Text = UiTimeHelper::ParseProcessTime(remaining, GameData(), 1);
}

// Ban and support mail.

bool UiConnectionIndicator::IsEmail(std::string_view text) { return EmailPattern().IsMatch(text); }

// Builds the mail as JSON, with the player's address as the sender. The serializer escapes quotes
// and line breaks, so the message may hold any of them.
std::string UiConnectionIndicator::SupportMail(std::string_view email, std::string_view message) {
    boost::json::object mail;
    mail["personalizations"] = boost::json::array{
        boost::json::object{{"to", boost::json::array{boost::json::object{{"email", UrlUtils::SupportEmail}}}}}};
    mail["from"] = boost::json::object{{"email", email}};
    mail["subject"] = "User was banned";
    mail["content"] = boost::json::array{boost::json::object{{"type", "text/plain"}, {"value", message}}};
    return boost::json::serialize(mail);
}

void UiConnectionIndicator::OpenSupportForm() {
    ShowWindow(banned_, false);
    ShowWindow(contactSupport_, true);
    // The form can be opened many times, but a second connection of the button would send the mail
    // twice per press.
    if (std::exchange(isSupportBound_, true)) return;
    contactSupportButton_->Clicked.Connect(*this, [this] {
        supportMail_ = SendSupportMail();
        supportMail_.Forget();
    });
}

// Checks the fields, sends the mail as an issue report and writes the outcome into the form. An
// invalid address or an empty message ends it before anything is sent.
engine::Task<> UiConnectionIndicator::SendSupportMail() {
    const std::string email = contactSupportEmailInputField_->Text();
    const std::string message = contactSupportMessageInputField_->Text();
    if (email.empty() || !IsEmail(email)) {
        Log().Error("Banned support email null or wrong format");
        contactSupportResulText_->Text = "Empty or wrong email";
        co_return;
    }
    if (message.empty()) {
        Log().Error("banned support message null");
        contactSupportResulText_->Text = "Empty message";
        co_return;
    }
    const std::string mail = SupportMail(NormalizeNfc(Trim(email)), NormalizeNfc(Trim(message)));
    const auto sent = CoreService().ConnectionService.ServerApi->SendIssueReport("", "SupportEmail", mail);
    sent.LogErrors();
    // The fault is not thrown here, so the failure can be told to the player below.
    co_await sent.IgnoreFault();
    if (sent.HasErrors()) {
        Log().Error("Sent failed promise has errors");
        contactSupportResulText_->Text = "Sent failed";
    } else {
        Log().Info("Sent successfully");
        contactSupportResulText_->Text = "Sent successfully";
    }
}

// Consent.

void UiConnectionIndicator::AskAge(std::function<void(bool)> result) {
    // Kept until the age button passes it on to AskPermissionWindow; a callback still waiting here
    // is dropped without a call.
    askPremitionAction_ = std::move(result);
    ShowWindow(askAge_, true);
}

void UiConnectionIndicator::OnAgeChanged(float value) {
    const float age = value * 99;
    askAgeButton_->Interactable = age >= 17;
    askAgeLabel_->Text = age <= 0 ? "0" : std::to_string(static_cast<int>(age));
}

// Can be reached from the age question or called directly, and in both cases hides the age window.
void UiConnectionIndicator::AskPermissionWindow(std::function<void(bool)> result) {
    askPremitionAction_ = std::move(result);
    ShowWindow(askAge_, false);
    Log().DebugFormat("AskPermissionWindow, social platform: {0}", SocialAPI::Instance().CurrentPlatform());
    privacyButton_->GetNode().SetActive(!Platform::IsWebGL_AllQuorin);
    ShowWindow(askPermition_, true);
}

void UiConnectionIndicator::AcceptPermission() {
    // The member is emptied before the call, so a second press cannot answer the same question
    // again.
    if (auto action = std::exchange(askPremitionAction_, nullptr)) action(true);
    ShowWindow(askPermition_, false);
    auto& preferences = engine::Device::Current().GetPreferences();
    // Written at the first acceptance only; a value already stored is left alone.
    if (!preferences.HasKey(ConsentPreference)) {
        preferences.SetString(ConsentPreference, "no");
        preferences.Save();
    }
}

// The expansion file and the content download.

void UiConnectionIndicator::ShowObbWindowProblems(std::string title, std::string description, std::string buttonText,
                                                  bool showButton, std::function<void()> buttonPressed) {
    ShowWindow(obbProblemsWindow_, true);
    obbProblemsWindowTitle_->Text = std::move(title);
    obbProblemsWindowDescription_->Text = std::move(description);
    obbProblemsWindowButton_->GetNode().SetActive(showButton);
    obbProblemsWindowButtonLabel_->Text = std::move(buttonText);
    // Without a button the action is not stored, as nothing could run it.
    if (!showButton) return;
    Rebind(*obbProblemsWindowButton_, *this, [action = std::move(buttonPressed)] {
        if (action) action();
    });
}

void UiConnectionIndicator::CloseObbProblems() { ShowWindow(obbProblemsWindow_, false); }

void UiConnectionIndicator::ShowContentDownload(std::function<void()> callback) {
    // Thrown before anything is shown or queued, so a bad call leaves the state as it was.
    if (!callback) throw ArgumentNullException("callback");
    ShowWindow(contentDownload_, true);
    // Each request waits for the press, so one press answers every request made since the last one.
    contentDownloadActions_.push_back(std::move(callback));
    // The first callback in the queue connects the button; later ones only join the queue, or one
    // press would run the handler several times.
    if (contentDownloadActions_.size() > 1) return;
    contentDownloadButton_->Clicked.Connect(*this, [this] {
        // A press without network, or under a connection notice, keeps the window and the queue
        // for another try.
        if (!ConnectionStatusChecker::CheckInternetAvailability() || IsNoConnectionActive()) return;
        // The handler and the window go before the callbacks run, so that a prompt that one asks for again stays.
        const auto actions = std::exchange(contentDownloadActions_, {});
        contentDownloadButton_->Clicked.Disconnect(*this);
        ShowWindow(contentDownload_, false);
        for (const auto& action : actions) action();
    });
}

// Log reports.

Promise<Uri> UiConnectionIndicator::SendLogs(ServerApi& serverApi, const StrategyGameInstance* strategyGameInstance,
                                             bool showResult, std::function<void(std::string)> logsPathCallback) {
    // Comes first, so that what a running battle adds is in the memory log before it is encoded.
    if (const auto* battle = engine::Scene::Current().FindComponent<IBattleLogReport>()) battle->LogForReport();
    auto& log = GameLogManager::Default().GetLogger<UiConnectionIndicator>(LogGroup::GameCore);
    std::string accountId;
    // Without a game instance the account last stored in the preferences is used, and without a
    // device the id stays empty.
    if (strategyGameInstance) {
        accountId = OrEmpty(strategyGameInstance->AccountId());
    } else if (auto* device = engine::Engine::Current().FindService<engine::Device>()) {
        accountId = device->GetPreferences().GetString("AccountId", "");
    }
    log.Info("send logs by account: " + accountId);

    // Encoded after the account line above is logged, so the content can include it. Its size is
    // also the declared Content-Length.
    const Bytes content = MemoryLogs::Encode();
    IssueAttachment attachment;
    attachment.Headers.Add("Content-Disposition", "attachment; name=\"memorylogs.log\"");
    attachment.Headers.Add("Content-Type", "text/plain; charset=utf-8");
    attachment.Headers.Add("Content-Length", std::to_string(content.size()));
    attachment.Content = content;
    const std::string reporter = accountId + "@" + engine::Device::DescribeSystem().Name;
    auto sent = serverApi.SendIssueReport(reporter, "Improvement", "Logs from client.", {attachment});
    sent.LogErrors();
    // Runs when the report is done, so it owns the callback. After a failure neither the callback
    // nor the browser gets a link; the error is only logged.
    sent.ContinueWith([showResult, callback = std::move(logsPathCallback)](const Promise<Uri>& done) {
        if (!done.HasErrors() && (showResult || callback)) ShowResult(done.GetResult().ToString(), callback);
    });
    return sent;
}

void UiConnectionIndicator::ShowResult(const std::string& logsPath,
                                       const std::function<void(std::string)>& logsPathCallback) {
    // A callback takes the link alone; the clipboard and the browser are used only without one.
    if (logsPathCallback) return logsPathCallback(logsPath);
    engine::Device::Current().SetClipboardText(logsPath);
    UrlUtils::OpenUrl(logsPath);
}

}  // namespace scorvex
