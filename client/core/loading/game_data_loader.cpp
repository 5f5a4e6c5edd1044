#include "client/core/loading/game_data_loader.h"

#include <algorithm>

#include "base/clock.h"
#include "base/digest.h"
#include "client/core/loading/installation.h"
#include "client/core/loading/progress_data.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/session_events.h"
#include "client/net/logging/game_log.h"
#include "client/net/rest/server_api.h"
#include "engine/device/device.h"
#include "engine/device/files.h"
#include "shared/world/world_formulas.h"

namespace scorvex {
namespace {

namespace fs = std::filesystem;

constexpr const char* HashPreference = "GameDataHash";
/// After each load, and before a failed download is repeated.
constexpr TimeSpan Pause = TimeSpan::FromMilliseconds(500);

engine::Preferences& Preferences() { return engine::Device::Current().GetPreferences(); }

const char* GetExtension(DataFormat format) {
    switch (format) {
        case DataFormat::Json: return ".json";
        case DataFormat::Bson: return ".bson";
        case DataFormat::Xml: return ".xml";
        case DataFormat::MessagePack: return ".msgpack";
    }
    throw ArgumentOutOfRangeException("format");
}

double SecondsOf(const Stopwatch& stopwatch) { return stopwatch.Elapsed().TotalSeconds(); }

}  // namespace

GameDataLoader::GameDataLoader(Shared<ServerApi> serverApi, std::string localGameDataHash)
    : log_(GameLogManager::Default().GetLogger<GameDataLoader>(LogGroup::Resources)),
      gameDataDirectoryPath_(engine::Device::Current().DataFolder() / "GameData"),
      serverApi_(std::move(serverApi)),
      streamingAssetsGameDataHash_(std::move(localGameDataHash)) {
    RequireNotNull(serverApi_, "serverApi");
    log_.Debug(gameDataDirectoryPath_.string());
}

Promise<Shared<GameData>> GameDataLoader::GetGameData(const std::string& hash) {
    using DataPromise = Promise<Shared<scorvex::GameData>>;
    log_.DebugFormat("GetGameData targetHash:{0} Promise is Complete:{1}", hash,
                     gameDataPromise_ ? BooleanText(gameDataPromise_->IsCompleted()) : "null");
    if (hash.empty()) {
        return DataPromise::FromError(
            std::make_exception_ptr(ArgumentException("Value cannot be null or empty.", "hash")));
    }

    targetHash_ = hash;
    if (!isLoading_ && hash == GameDataHash) {
        Report(1);
        return *gameDataPromise_;
    }
    // A running load is kept, since it compares what it gets with the newest hash.
    if (!gameDataPromise_ || gameDataPromise_->IsCompleted()) gameDataPromise_.emplace();
    if (!std::exchange(isLoading_, true)) ReloadGameData();
    return *gameDataPromise_;
}

void GameDataLoader::ReloadGameData() {
    const auto source = ChooseSource();
    Load(source).ContinueWith(*this, [this, source, wantedHash = targetHash_](const Promise<Loaded>& promise) {
        OnGameDataLoaded(promise, source, wantedHash);
    });
}

GameDataLoader::Source GameDataLoader::ChooseSource() {
    const auto cached = Preferences().GetString(HashPreference);
    log_.DebugFormat("ReloadGameData targetHash:{0}, cachedHash:{1}, streamingAssetsHash:{2}", targetHash_, cached,
                     streamingAssetsGameDataHash_);
    if (cached == targetHash_) {
        // The preference may be out of step with the folder, and then the folder is right.
        const std::string stored = GetCachedGameDataPath().stem();
        if (stored == targetHash_) return Source::Stored;
        log_.Debug(stored.empty() ? "LoadGameDataCached string.IsNullOrEmpty(localGameDataPath)"
                                  : "LoadGameDataCached targetHash != localCache " + targetHash_ + " " + stored);
        if (stored.empty() || !IsValidUtf8(stored)) {
            Drop(Source::Stored);
        } else {
            Preferences().SetString(HashPreference, stored);
        }
    }
    return targetHash_ == streamingAssetsGameDataHash_ ? Source::Shipped : Source::Server;
}

Coroutine<GameDataLoader::Loaded> GameDataLoader::Load(Source source) {
    if (source == Source::Server) return LoadGameDataFromServer();
    if (source == Source::Stored) {
        log_.Debug("LoadGameDataCached loadLocal");
        return LoadGameDataLocal(GetCachedGameDataPath());
    }
    if (streamingAssetsGameDataHash_ != TutorialHash) {
        return LoadGameDataLocal(AssetsManager::GetPath(AssetsType::GameData));
    }
    return LoadGameDataLocal(AssetsManager::GetPath(AssetsType::TutorialGameData), std::string(TutorialHash));
}

/// Without an `identity` the copy goes by its digest.
Coroutine<GameDataLoader::Loaded> GameDataLoader::LoadGameDataLocal(fs::path path, std::string identity) {
    Report(0.5f);
    log_.DebugFormat("Load local game data from {0}.", path.string());
    co_yield NextPass;

    std::string bytes;
    try {
        bytes = engine::ReadFile(path);
    } catch (const IOException& failure) {
        throw IOException("Failed to read game data from '" + path.string() + "'(" + failure.Message() + ").");
    }
    Report(0.75f);

    const Loaded loaded{std::shared_ptr(ReadGameData(bytes, GetFormat(path.extension().string()))),
                        identity.empty() ? Md5Hex(bytes) : identity};
    log_.Info("GameData is Loaded GameDataHash:" + loaded.Hash);
    co_yield WaitTime(Pause);
    co_yield loaded;
}

Coroutine<GameDataLoader::Loaded> GameDataLoader::LoadGameDataFromServer() {
    log_.Debug("LoadGameData");
    Report(0.7f);
    Stopwatch stopwatch;
    const auto download = serverApi_->DownloadGameData();
    co_yield download;

    Report(0.75f);
    const auto& response = download.GetResult();
    const std::string bytes(response.Body.begin(), response.Body.end());
    log_.DebugFormat("GameData download is complete in {0:F2} seconds. Size: {1:F2}Mib.", SecondsOf(stopwatch),
                     static_cast<double>(bytes.size()) / 1024 / 1024);

    stopwatch.Restart();
    const auto format = GetFormat(response.Headers.Get("Content-Type").value_or(""));
    const Loaded loaded{std::shared_ptr(ReadGameData(bytes, format)), Md5Hex(bytes)};
    log_.DebugFormat("GameData load is complete in {0:F2} seconds.", SecondsOf(stopwatch));

    Report(0.9f);
    CacheGameData(bytes, loaded.Hash, format);
    log_.DebugFormat("GameData preparation is complete in {0:F2} seconds.", SecondsOf(stopwatch));
    co_yield WaitTime(Pause);
    co_yield loaded;
}

void GameDataLoader::OnGameDataLoaded(const Promise<Loaded>& promise, Source source, const std::string& wantedHash) {
    const bool hasErrors = promise.HasErrors();
    const auto hash = hasErrors ? std::string() : promise.GetResult().Hash;
    log_.DebugFormat("OnGameDataLoaded promise.HasErrors:{0} targetHash {1} GameDataHash:{2} hashesEqual:{3}",
                     hasErrors, targetHash_, hash, hash == targetHash_);
    if (hash == targetHash_) return Announce(promise.GetResult());

    if (hasErrors) {
        log_.Error("GameData loading coroutine ended with errors: " + FailureMessage(promise.UnwrappedError()));
    } else if (hash.empty()) {
        return;  // the routine was disposed, as the program ends
    }
    if (hash != wantedHash) Drop(source);
    if (!hasErrors || source != Source::Server) return ReloadGameData();
    Promise<>::Delayed(Pause).ContinueWith(*this, [this](const Promise<>&) { ReloadGameData(); });
}

void GameDataLoader::Drop(Source source) {
    if (source == Source::Stored) Preferences().DeleteKey(HashPreference);
    if (source == Source::Shipped) streamingAssetsGameDataHash_.clear();
}

void GameDataLoader::Announce(const Loaded& loaded) {
    isLoading_ = false;
    GameData = loaded.Data;
    GameDataHash = loaded.Hash;
    if (gameDataPromise_->IsCompleted()) gameDataPromise_.emplace();  // a caller has disposed it
    const auto promise = *gameDataPromise_;
    promise.SetResult(GameData);
    MessageBroker::Ui.Publish(
        UiGameDataLoadedEvent{.GameData = loaded.Data.get(), .GameDataVersion = loaded.Data->Version});
    Report(1);
}

// The stored copy: one file, named by its hash.

std::vector<fs::path> GameDataLoader::StoredFiles() const {
    std::error_code noFolder;
    std::vector<fs::path> files(fs::directory_iterator(gameDataDirectoryPath_, noFolder), {});
    std::ranges::sort(files);
    return files;
}

fs::path GameDataLoader::GetCachedGameDataPath() const {
    const auto files = StoredFiles();
    for (std::size_t i = 1; i < files.size(); ++i) FileDelete(files[i]);
    return files.empty() ? fs::path() : files.front();
}

void GameDataLoader::CacheGameData(std::string_view bytes, const std::string& hash, DataFormat format) const {
    for (const auto& file : StoredFiles()) FileDelete(file);
    try {
        engine::WriteFileAtomically(gameDataDirectoryPath_ / (hash + GetExtension(format)), bytes);
        Preferences().SetString(HashPreference, hash);
        Preferences().Save();
    } catch (const IOException& failure) {
        log_.Error("The game data cannot be stored: " + failure.Message());
    }
}

void GameDataLoader::FileDelete(const fs::path& path) const {
    std::error_code error;
    fs::remove(path, error);
    if (error) log_.Error("can't delete file by path " + path.string() + ": " + error.message());
}

void GameDataLoader::Report(float progress) const {
    if (progressData_) progressData_->SetProgress(progress);
}

}  // namespace scorvex
