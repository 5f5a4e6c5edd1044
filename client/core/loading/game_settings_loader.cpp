/*
 * Reads the settings file, chooses the record for this build's branch and waits until a server
 * answers. LoadGameSettings leads through these steps in order, because the status request needs
 * the chosen record. Both the file and the server are tried again after growing waits, the server
 * with the next address each time. The results stay in SettingsList, GameSettings and
 * ServerStatus, and the content address goes to the Installation.
 */
#include "client/core/loading/game_settings_loader.h"

#include "base/failures.h"
#include "base/wire.h"
#include "client/core/loading/installation.h"
#include "client/core/loading/progress_data.h"
#include "client/core/loading/server_version.h"
#include "client/core/platform.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/session_events.h"
#include "client/net/logging/game_log.h"
#include "engine/device/files.h"
#include "engine/tasks/waits.h"

namespace scorvex {
namespace {

constexpr float TimeOutStep = 3;
constexpr float MaxTimeOut = 15;

constexpr const char* ProductionRecord = "master";
constexpr const char* ProductionHostLabel = "play.scorvex";
constexpr const char* ReviewHostLabel = "review.scorvex";
/// A test build whose branch has no record looks for its servers below these.
constexpr const char* TestServers = "https://test.scorvex.example/";
constexpr const char* TestContent = "https://cdn.scorvex.example/assets/";

// The wait is 3 seconds after the first failure, then 6, 9, 12 and 15, where it stays. It is
// unscaled, so a paused or slowed game does not stretch it.
engine::Task<> WaitBeforeTry(int failures) {
    return engine::WaitUnscaledSeconds(std::min(static_cast<float>(failures) * TimeOutStep, MaxTimeOut));
}

/// The innermost failure's own text, such as "Connection refused", with none of the wrappers around it.
std::string RootCause(std::exception_ptr failure) {
    // A request can end without an error and still bring no result, which CheckServerStatus also
    // counts as a failure.
    if (!failure) return "no status came back";
    for (;;) {
        try {
            std::rethrow_exception(failure);
        } catch (const Exception& wrapper) {
            if (!wrapper.Inner()) return wrapper.what();
            // Goes one wrapper deeper; the loop ends at the first exception that has no inner one.
            failure = wrapper.Inner();
        } catch (const std::exception& other) {
            return other.what();
        } catch (...) {
            return "an unknown failure";
        }
    }
}

}  // namespace

GameSettingsLoader::GameSettingsLoader(Shared<ProgressData> progressData)
    : log_(GameLogManager::Default().GetLogger<GameSettingsLoader>(LogGroup::Resources)),
      progressData_(std::move(progressData)) {
    RequireNotNull(progressData_, "progressData");
}

engine::Task<> GameSettingsLoader::LoadGameSettings() {
    log_.Debug("Loading GameSettings List");
    for (int failures = 1; !TryLoadDefault(); ++failures) co_await WaitBeforeTry(failures);
    // Outside a test build, a branch without a record leaves this null, and loading ends here with
    // an exception instead of another try.
    RequireNotNull(GameSettings, "gameSettings");
    log_.Debug("GameSettings is loaded. Bundles version:" + GameSettings->BundlesVersion);

    co_await CheckServerStatus();
    // In the editor CheckServerStatus gives up after one failure, so there may be no status to
    // judge.
    if (!ServerStatus) co_return;
    log_.DebugFormat("Server status is Checked:{0}", *ServerStatus);

    if (UiExtensions::IsReviewClientVersion(*ServerStatus)) {
        ConvertProdServersToReview();
        // The first status came from the production hosts, so it is asked for again now that the
        // addresses have changed.
        co_await CheckServerStatus();
    } else if (UiExtensions::IsClientUpdateRequired(*ServerStatus)) {
        // This only announces the need for an update; loading itself goes on to its end.
        MessageBroker::Ui.Publish(UiVersionCheckFailedEvent{.serverStatusResponse = ServerStatus});
    }
    progressData_->SetProgress(0.4f);
}

bool GameSettingsLoader::TryLoadDefault() {
    try {
        LoadDefault();
        return true;
    } catch (const Exception& failure) {
        log_.Error(failure.Message());
        return false;
    }
}

void GameSettingsLoader::LoadDefault() {
    progressData_->SetProgress(0.2f);
    const auto file = ParseJson(ReadSettingsFile());
    log_.Debug("Settings is loaded");

    // Emptied only after the file has been parsed, so that a repeated try does not add the records
    // to those of an earlier one.
    SettingsList = {};
    std::vector<std::string> names;
    for (const auto& [name, record] : file.Get<ValueMap>()) {
        SettingsList.Add(name, GameSettings::Read(name, record));
        names.push_back(name);
    }
    log_.DebugFormat("Servers is '{0}', count is {1}.", Join(",", names), names.size());
    ChooseRecord();
    progressData_->SetProgress(0.3f);
}

std::string GameSettingsLoader::ReadSettingsFile() const {
    const std::string path = AssetsManager::GetPath(AssetsType::Settings);
    log_.Debug("Start loading settings from '" + path + "'.");
    try {
        return engine::ReadFile(path);
    } catch (const IOException& failure) {
        log_.Error("Failed to read settings from '" + path + "'(" + failure.Message() + "). Using default settings.");
        // Ends this try: TryLoadDefault logs the exception, and LoadGameSettings repeats the read
        // after a wait.
        throw InvalidOperationException("Game settings is not loaded.");
    }
}

void GameSettingsLoader::ChooseRecord() {
    const std::string branch(BuildParameters::Branch());
    GameSettings = SettingsList.Contains(branch) ? SettingsList.At(branch) : nullptr;
    if (BuildParameters::IsTestBuild) {
        // Removed before DefaultRecord runs, so that a made-up record cannot take its bundles
        // version from production.
        SettingsList.Remove(ProductionRecord);
        if (!GameSettings) {
            GameSettings = DefaultRecord(branch);
            SettingsList.Add(branch, GameSettings);
        }
    }
    if (!GameSettings) return;

    auto& installation = Installation::Current();
    // Replaces the whole list, so NextServer has nothing else to move to. It has to precede the
    // next line, which may resolve a relative content address against the server.
    if (!installation.ServerAddress.empty()) GameSettings->ServersAddresses = {installation.ServerAddress};
    installation.ContentAddress = GameSettings->GetContentAddress();
}

GameSettings GameSettingsLoader::DefaultRecord(const std::string& branch) const {
    scorvex::GameSettings settings;
    settings.ServerName = branch;
    // The closing slash matters, because the web socket address is made by appending to this one.
    settings.ServersAddresses = {TestServers + branch + "/"};
    settings.CDNAddress = TestContent + branch + "/";
    for (const auto& [name, other] : SettingsList) {
        // Takes the first version that is not empty: from "", "7" and "9" it takes "7".
        if (settings.BundlesVersion.empty()) settings.BundlesVersion = other->BundlesVersion;
    }
    if (settings.BundlesVersion.empty()) settings.BundlesVersion = "100";
    return settings;
}

engine::Task<> GameSettingsLoader::CheckServerStatus() {
    for (int failures = 1;; ++failures) {
        const auto request = std::make_shared<ServerApi>(GameSettings.Pointer())->GetServerStatus();
        // Keeps a failed request from throwing here; its error is examined below instead.
        co_await request.IgnoreFault();
        if (!request.Error() && request.GetResult()) {
            ServerStatus = request.GetResult();
            co_return;
        }
        const std::string address = GameSettings->GetServerAddressOrDefault();
        // Said once for a run of failures, as an error that reaches the terminal, and then quietly at each try.
        const std::string reason = RootCause(request.Error());
        if (failures == 1) {
            log_.Error(fmt::format("The game server at '{}' does not answer: {}", address, reason));
        } else {
            log_.Warn(fmt::format("The game server at '{}' still does not answer: {}", address, reason));
        }
        if (Platform::IsEditor) co_return;

        // Published before NextServer, so that the event names the address that failed.
        MessageBroker::Ui.Publish(
            UiServerIsUnavailableEvent{.serverAddress = GameSettings->GetServerAddressOrDefault()});
        // With two addresses, the first is tried, then after 3 seconds the second, and after 6
        // more the first again.
        GameSettings->NextServer();
        co_await WaitBeforeTry(failures);
    }
}

void GameSettingsLoader::ConvertProdServersToReview() {
    // Changes the chosen record in place; an address without the production label stays as it is.
    for (auto& address : GameSettings->ServersAddresses)
        address = Replace(address, ProductionHostLabel, ReviewHostLabel);
}

}  // namespace scorvex
