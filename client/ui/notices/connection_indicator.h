#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "client/core/time_elapser.h"
#include "client/net/async/promise.h"
#include "client/net/bus/connection_states.h"
#include "client/net/http/uri.h"
#include "client/ui/framework/canvas_element.h"
#include "client/ui/framework/ui_canvas.h"
#include "client/ui/resources/resources.h"
#include "engine/assets/picture.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/text_input.h"

namespace scorvex {

class ServerApi;
class StrategyGameInstance;

/// Shows the picture that announces an update, one per game-data version and language, or a plain window without it.
/// A running battle, which adds what it still has to play to a log report.
class IBattleLogReport {
public:
    virtual void LogForReport() const = 0;

protected:
    ~IBattleLogReport() = default;
};

class UiVersionCheckFailed final : public UiCanvasElement {
public:
    static const RecordType& Table();

    /// Where the update pictures lie: a folder per version, a picture per language.
    UiVersionCheckFailed();

    std::string ParentRootUrl;

    void ActiveWindowImage(const std::string& version);
    std::string CreateUrl(const std::string& version) const;

private:
    void OnCreated() override;
    engine::Task<> Download();
    void SetLoadedImage(engine::AssetRef<engine::Picture> picture);

    engine::OptionalHandle<engine::Image> imageContainer_;
    engine::Handle<engine::Node> imageWindow_;
    engine::Handle<engine::Node> emptyWindow_;

    engine::AssetRef<engine::Picture> loadedImage_;
    std::optional<std::pair<std::string, engine::AssetRef<engine::Picture>>> tempImage_;
    std::string version_;
    engine::Task<> download_;
    GameLog& log_;
};

/// Sends a report of the logs, silently, when a press is held for more than 5 seconds in a spot near the top edge.
class UiLogsSender final : public engine::Component {
public:
    static const RecordType& Table();

    /// Whether a pointer there, in pixels from the lower left, is in the spot.
    static bool IsInHotSpot(engine::Vec2 position, engine::Vec2 screen);

    /// Without one, nothing is sent.
    Shared<scorvex::ServerApi> ServerApi;

private:
    void OnUpdate() override;
    void OnFocus(bool focused) override;

    bool isMousePressed_ = false;
    bool logsIsSended_ = false;
    TimeElapser mousePressedTimer_{true};
};

/// Lies above every screen, with the windows that tell why the game cannot go on.
class UiConnectionIndicator final : public UiCanvas {
public:
    static const RecordType& Table();

    void Initialize() override;
    void OnUpdate() override;
    void EachSecondUpdate() override;
    /// The wait's words, which are the game's once a connection is given up, in the language chosen now.
    void UpdateLocalization() override;

    void UpdateVisibility();
    void HideLogs();
    /// Opens the logs popup.
    void SendLogs();
    void AskPermissionWindow(std::function<void(bool)> result);
    void NoInternetConnection(bool force);
    void NoConnectionToServer();
    bool IsNoConnectionActive() const;
    void ShowMaintenanceWindow();
    void PlayerBanned();
    void CloseSlowConnection();
    /// Shows the age question, which leads to the permission window.
    void AskAge(std::function<void(bool)> result);
    void ShowObbWindowProblems(std::string title, std::string description, std::string buttonText, bool showButton,
                               std::function<void()> buttonPressed);
    void CloseObbProblems();
    void ShowContentDownload(std::function<void()> callback);

    /// Sends the memory log as an issue report. The link goes to the callback, or else to the clipboard and the
    /// browser when `showResult`.
    static Promise<Uri> SendLogs(ServerApi& serverApi, const StrategyGameInstance* strategyGameInstance,
                                 bool showResult, std::function<void(std::string)> logsPathCallback);
    static void ShowResult(const std::string& logsPath, const std::function<void(std::string)>& logsPathCallback);
    /// The support mail of a banned player, as the server's mail service reads it.
    static std::string SupportMail(std::string_view email, std::string_view message);
    static bool IsEmail(std::string_view text);

private:
    void OnCreated() override;
    void OnConnectionStateChanged(ConnectionState state);
    void ShowConnectionBeingRestored();
    void OnShutdownMessage(const std::string& message, TimeSpan countDown, DateTime messageServerTime);
    void RefreshCountdown();
    void OnVersionCheckFailed(const std::string& gameDataVersion);
    void OpenSupportForm();
    engine::Task<> SendSupportMail();
    void AcceptPermission();
    void OnAgeChanged(float value);
    /// Shows a window or a notice with its built-in texts in the language chosen since the start, or hides it.
    void ShowWindow(const engine::Handle<engine::Node>& node, bool shown) const;

    engine::Handle<engine::Node> slowConnection_;
    engine::Handle<engine::Node> connectionClosedWindow_;
    engine::Handle<engine::Node> maintenanceWindow_;
    engine::Handle<engine::Node> noInternetConnection_;
    engine::Handle<engine::Node> serverUnavailable_;
    engine::Handle<UiVersionCheckFailed> versionCheckFailed_;
    engine::Handle<engine::Button> downloadButtonFirst_;
    engine::Handle<engine::Button> downloadButtonSecond_;
    engine::Handle<engine::Node> banned_;
    engine::Handle<engine::Button> bannedButton_;
    engine::Handle<engine::Node> contactSupport_;
    engine::Handle<engine::Button> contactSupportButton_;
    engine::Handle<engine::TextInput> contactSupportEmailInputField_;
    engine::Handle<engine::TextInput> contactSupportMessageInputField_;
    engine::Handle<engine::Label> contactSupportResulText_;
    engine::Handle<engine::Node> contentDownload_;
    engine::Handle<engine::Button> contentDownloadButton_;
    engine::Handle<engine::Label> serverLabel_;
    engine::Handle<engine::Button> logsButton_;
    engine::Handle<engine::Node> logsPopup_;
    engine::Handle<engine::Button> okLogsButton_;
    engine::Handle<engine::Button> cancelLogsButton_;
    engine::Handle<engine::Button> useCheatButton_;
    engine::Handle<engine::Node> cheatsWindow_;
    engine::Handle<engine::TextInput> cheatsInputField_;
    engine::Handle<engine::Button> closeCheatWindowButton_;
    engine::Handle<engine::Button> useCheatWindowButton_;
    engine::Handle<engine::Button> restartTimerButton_;
    engine::Handle<engine::Label> restartTimerLabel_;
    engine::Handle<engine::Node> askPermition_;
    engine::Handle<engine::Button> askPermitionButton_;
    engine::Handle<engine::Button> privacyButton_;
    engine::Handle<engine::Button> termsButton_;
    engine::Handle<engine::Node> askAge_;
    engine::Handle<engine::Button> askAgeButton_;
    engine::Handle<engine::Slider> askAgeSlider_;
    engine::Handle<engine::Label> askAgeLabel_;
    engine::Handle<engine::Node> userDeletedWindow_;
    engine::Handle<engine::Node> obbProblemsWindow_;
    engine::Handle<engine::Label> obbProblemsWindowTitle_;
    engine::Handle<engine::Label> obbProblemsWindowDescription_;
    engine::Handle<engine::Label> obbProblemsWindowButtonLabel_;
    engine::Handle<engine::Button> obbProblemsWindowButton_;
    engine::Handle<engine::Node> waitingIndicator_;
    engine::Handle<engine::Label> waitingIndicatorTitle_;
    engine::Handle<engine::Label> waitingIndicatorMessage_;
    ConnectionState connectionState_ = ConnectionState::Initializing;
    engine::Handle<engine::Button> slowConnectionButton_;
    engine::OptionalHandle<UiLogsSender> logsSender_;

    std::string serverMessage_;
    TimeSpan serverMessageTimeToWait_;
    float serverMessageRecievedTime_ = 0;
    bool isRestartTimerBound_ = false;
    bool isSupportBound_ = false;
    TimeElapser slowConnectionElapser_{true};
    std::function<void(bool)> askPremitionAction_;
    std::function<void()> obbButtonAction_;
    std::vector<std::function<void()>> contentDownloadActions_;
    engine::Task<> supportMail_;
};

}  // namespace scorvex
