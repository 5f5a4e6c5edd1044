/*
 * Finds game data by hash and loads it from disk, from the shipped files or from the server.
 * GetGameData notes the wanted hash and hands out one promise; ReloadGameData picks a source and
 * starts a coroutine, and OnGameDataLoaded compares what came with the hash wanted by then. On a
 * mismatch or an error the failed source is struck out, by deleting the preference or clearing the
 * shipped hash, and the choice is made again. The newest load is the one in loadingPromise_, and
 * results of replaced loads are ignored.
 */
#include "client/core/loading/game_data_loader.h"

#include <algorithm>

#include "base/build_parameters.h"
#include "base/clock.h"
#include "base/digest.h"
#include "client/core/loading/installation.h"
#include "client/core/loading/progress_data.h"
#include "client/core/platform.h"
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

// Holds the hash of the stored file. ReloadGameData trusts it for choosing the source, and
// LoadGameDataCached then checks it against the file's name.
constexpr const char* HashPreference = "GameDataHash";
/// After each finished load, and before a failed download is repeated.
constexpr TimeSpan Pause = TimeSpan::FromMilliseconds(500);

engine::Preferences& Preferences() { return engine::Device::Current().GetPreferences(); }

// The extension is the stored copy's only record of its format: LoadGameDataLocal gets the format
// back from it.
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
    std::error_code error;
    // A folder that already exists is no error here.
    fs::create_directories(gameDataDirectoryPath_, error);
    if (error) throw IOException("Unable to make '" + gameDataDirectoryPath_.string() + "': " + error.message() + ".");
    if (BuildParameters::IsTestBuild) log_.Debug(gameDataDirectoryPath_.string());
}

GameDataLoader::DataPromise GameDataLoader::GetGameData(const std::string& hash) {
    log_.DebugFormat("GetGameData targetHash:{0} Promise is Complete:{1}", hash,
                     gameDataPromise_ ? BooleanText(gameDataPromise_->IsCompleted()) : "null");
    // No data has the empty hash, so the loads would go on for ever.
    if (hash.empty()) {
        return DataPromise::FromError(
            std::make_exception_ptr(ArgumentException("Value cannot be null or empty.", "hash")));
    }

    // Set before the check below, which compares the data in hand with the new hash. If A is
    // loaded and B is asked for, the completed promise of A is replaced and a load begins; if A is
    // asked for again, its promise is returned.
    targetHash_ = hash;
    // A promise that a caller disposed before it completed holds no data, and is not handed out again.
    const auto isSpent = [this] {
        return gameDataPromise_->IsCompleted() && (targetHash_ != GameDataHash || !gameDataPromise_->GetResult());
    };
    // A promise that is still pending is kept, even for another hash: its load ends by comparing with the newest.
    if (!gameDataPromise_ || isSpent()) {
        gameDataPromise_.emplace();
        ReloadGameData();
    }
    // No load runs for a promise that is already complete, so the progress bar is filled here.
    if (gameDataPromise_->IsCompleted()) Report(1);
    return *gameDataPromise_;
}

std::string GameDataLoader::StreamToMd5HexHash(std::string_view stream) {
    GameLogManager::Default().GetLogger<GameDataLoader>(LogGroup::Resources).Debug("StreamToMd5HexHash");
    return Md5Hex(stream);
}

void GameDataLoader::ReloadGameData() {
    const auto cached = Preferences().GetString(HashPreference);
    log_.DebugFormat("ReloadGameData targetHash:{0}, cachedHash:{1}, streamingAssetsHash:{2}", targetHash_, cached,
                     streamingAssetsGameDataHash_);
    // The stored copy wins when both copies have the wanted hash. The server is left for a hash
    // that neither of them has.
    const auto source = targetHash_ == cached                         ? Source::Stored
                        : targetHash_ == streamingAssetsGameDataHash_ ? Source::Shipped
                                                                      : Source::Server;
    const auto load = [&] {
        if (source == Source::Stored) return LoadGameDataCached();
        if (source == Source::Server) return LoadGameDataFromServer();
        const auto shipped =
            streamingAssetsGameDataHash_ == TutorialHash ? AssetsType::TutorialGameData : AssetsType::GameData;
        return LoadGameDataLocal(AssetsManager::GetPath(shipped), true);
    }();
    // Has to be stored before the load's body can call ReloadGameData: that call stores its
    // successor here, and the newest one must win.
    loadingPromise_ = load;
    load.LogErrors();
    // The source is captured because OnGameDataLoaded must strike out the one this load used, and
    // the target may have changed by then.
    load.ContinueWith(*this, [this, source](const DataPromise& promise) { OnGameDataLoaded(promise, source); });
}

Coroutine<Shared<GameData>> GameDataLoader::LoadGameDataCached() {
    log_.Debug("LoadGameDataCached");
    const auto path = GetCachedGameDataPath();
    // The preference names a file that is not there. With the key deleted, the next choice falls
    // on the shipped copy or the server instead of coming back here.
    if (path.empty()) {
        Preferences().DeleteKey(HashPreference);
        ReloadGameData();
        log_.Debug("LoadGameDataCached string.IsNullOrEmpty(localGameDataPath)");
        co_return;
    }
    const std::string name = path.stem();
    if (name != targetHash_) {
        // A name that is no text cannot be kept as a preference; the file is then as good as none.
        if (IsValidUtf8(name)) {
            // The file's name outranks the preference. If the preference and the target say "aa"
            // but the file is "bb.json", the preference becomes "bb", so the next choice passes
            // over the stored copy, which stays usable for a later request of "bb".
            Preferences().SetString(HashPreference, name);
        } else {
            Preferences().DeleteKey(HashPreference);
        }
        ReloadGameData();
        log_.Debug("LoadGameDataCached targetHash != localCache " + targetHash_ + " " + name);
        co_return;
    }

    log_.Debug("LoadGameDataCached loadLocal");
    // If the file cannot be read, LoadGameDataLocal has already started another load, and what
    // this coroutine ends with is ignored.
    const auto local = LoadGameDataLocal(path, false);
    co_yield local;
    log_.Debug("LoadGameDataCached loadLocal complete");
    co_yield local.GetResult();
}

Coroutine<Shared<GameData>> GameDataLoader::LoadGameDataLocal(fs::path path, bool isShipped) {
    RequireNotEmpty(path.string(), "path");
    Report(0.5f);
    log_.DebugFormat("Load local game data from {0}.", path.string());
    co_yield NextPass;

    std::string bytes;
    try {
        bytes = engine::ReadFile(path);
    } catch (const IOException& failure) {
        log_.Error("Failed to read game data from '" + path.string() + "'(" + failure.Message() + ").");
        // Keeps an unreadable stored copy from being chosen again by the call below.
        Preferences().DeleteKey(HashPreference);
        // A shipped copy that cannot be read would be chosen again for ever.
        if (isShipped) streamingAssetsGameDataHash_.clear();
        ReloadGameData();
        co_return;
    }
    Report(0.75f);

    // Only a failed read is handled above. An exception from parsing ends the load with an error,
    // which OnGameDataLoaded deals with.
    GameData = std::shared_ptr(ReadGameData(bytes, GetFormat(path.extension().string())));
    // Taken from the raw bytes, not from the parsed data, so the same content in another format
    // has another hash.
    GameDataHash = StreamToMd5HexHash(bytes);
    log_.Info("GameData is Loaded GameDataHash:" + GameDataHash);
    co_yield WaitTime(Pause);
    co_yield GameData;
}

Coroutine<Shared<GameData>> GameDataLoader::LoadGameDataFromServer() {
    log_.Debug("LoadGameData");
    Report(0.7f);
    Stopwatch stopwatch;
    // The request does not name the wanted hash, so the server may answer with other data; the
    // comparison in OnGameDataLoaded settles that.
    const auto download = serverApi_->DownloadGameData();
    co_yield download;

    Report(0.75f);
    const auto& response = download.GetResult();
    const std::string bytes(response.Body.begin(), response.Body.end());
    log_.DebugFormat("GameData download is complete in {0:F2} seconds. Size: {1:F2}Mib.", SecondsOf(stopwatch),
                     static_cast<double>(bytes.size()) / 1024 / 1024);

    stopwatch.Restart();
    const auto contentType = response.Headers.Get("Content-Type");
    // A response without the header fails the load, and it is repeated after a pause.
    if (!contentType) throw ArgumentNullException("extensionOrMediaType");
    const auto format = GetFormat(*contentType);
    GameData = std::shared_ptr(ReadGameData(bytes, format));
    log_.DebugFormat("GameData load is complete in {0:F2} seconds.", SecondsOf(stopwatch));

    GameDataHash = StreamToMd5HexHash(bytes);
    Report(0.9f);
    // Stored before anything is compared with the target, under the hash of its own bytes, so the
    // file's name is right even if other data was wanted.
    CacheGameData(bytes, GameDataHash, format);
    log_.DebugFormat("GameData preparation is complete in {0:F2} seconds.", SecondsOf(stopwatch));
    co_yield WaitTime(Pause);
    co_yield GameData;
}

void GameDataLoader::OnGameDataLoaded(const DataPromise& promise, Source source) {
    // The MD5 of the tutorial's bytes could never equal the word "tutorial", so the word takes its
    // place before the hashes are compared.
    if (targetHash_ == TutorialHash) GameDataHash = TutorialHash;
    const bool hasErrors = promise.HasErrors();
    const bool isExpected = loadingPromise_ && promise == *loadingPromise_;
    log_.DebugFormat(
        "OnGameDataLoaded promise.HasErrors:{0} targetHash {1} GameDataHash:{2} hashesEqual:{3}, promise is "
        "expected:{4}",
        hasErrors, targetHash_, GameDataHash, targetHash_ == GameDataHash, isExpected);
    // A load that called ReloadGameData itself has been replaced by then, and its end must not
    // start yet another one.
    if (!isExpected) return;

    if (hasErrors || targetHash_ != GameDataHash) {
        if (hasErrors) {
            std::string messages;
            for (const auto& failure : FailureAs<AggregateException>(promise.Error())->InnerExceptions()) {
                if (!messages.empty()) messages += ",\n";
                messages += FailureMessage(ExceptionUtils::Unwrap(failure));
            }
            log_.Error("GameData loading coroutine ended with errors: " + messages);
        }
        // GetGameData refuses an empty hash, so a cleared one matches no target and the shipped
        // copy is out of the choice for good.
        if (targetHash_ == streamingAssetsGameDataHash_) streamingAssetsGameDataHash_.clear();
        // A stored copy that reads but is not the data asked for would be chosen again for ever.
        if (source == Source::Stored) Preferences().DeleteKey(HashPreference);
        // Only an error from the server needs the extra pause. A load that finished with the wrong
        // data has already waited before ending, and a failed local source is not chosen again.
        if (!hasErrors || source != Source::Server) return ReloadGameData();
        // A server that refuses at once would otherwise be asked again at every frame.
        Promise<>::Delayed(Pause).ContinueWith(*this, [this](const Promise<>&) { ReloadGameData(); });
        return;
    }

    // The promise can be complete already if a caller disposed it during the load; then no result
    // is set and no event is published.
    if (gameDataPromise_->IsCompleted()) return;
    gameDataPromise_->SetResult(GameData);
    MessageBroker::Ui.Publish(UiGameDataLoadedEvent{.GameData = GameData.get(), .GameDataVersion = GameData->Version});
    Report(1);
}

// The stored copy: one file, named by its hash.

std::vector<fs::path> GameDataLoader::StoredFiles() const {
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    std::error_code noFolder;
    std::vector<fs::path> files(fs::directory_iterator(gameDataDirectoryPath_, noFolder), {});
    // A directory is listed in no particular order; sorting makes it predictable which file
    // GetCachedGameDataPath keeps.
    std::ranges::sort(files);
    return files;
}

fs::path GameDataLoader::GetCachedGameDataPath() const {
    if (Platform::IsWebGL) return {};
    const auto files = StoredFiles();
    // Only the first file in path order survives: of "a.json" and "b.json" the second is deleted.
    // A mere lookup can therefore change the folder.
    for (std::size_t i = 1; i < files.size(); ++i) FileDelete(files[i]);
    return files.empty() ? fs::path() : files.front();
}

void GameDataLoader::CacheGameData(std::string_view gameDataStream, const std::string& hash, DataFormat format) const {
    RequireNotEmpty(hash, "hash");
    if (hash == TutorialHash) return;
    // The old copy goes before the new one is written, so that no more than one file remains.
    DeleteAllGameDataFiles();
    if (Platform::IsWebGL) return;

    const auto path = gameDataDirectoryPath_ / (hash + GetExtension(format));
    try {
        engine::WriteFileAtomically(path, gameDataStream);
    } catch (const IOException& failure) {
        // The data in hand is good: a full disk must not make it be downloaded again and again.
        log_.Error("The game data cannot be stored: " + failure.Message());
        return;
    }
    // Set only after the write succeeded. After a failed write the preference may still name the
    // deleted copy, which LoadGameDataCached notices and corrects.
    Preferences().SetString(HashPreference, hash);
    Preferences().Save();
}

void GameDataLoader::DeleteAllGameDataFiles() const {
    for (const auto& file : StoredFiles()) FileDelete(file);
}

void GameDataLoader::FileDelete(const fs::path& path) const {
    std::error_code error;
    // A file that is already gone is not an error. A real failure is logged and the caller carries
    // on.
    fs::remove(path, error);
    if (error) log_.Error("can't delete file by path " + path.string() + ": " + error.message());
}

void GameDataLoader::Report(float progress) const {
    // The progress object is optional, and without one the loads run unreported.
    if (progressData_) progressData_->SetProgress(progress);
}

}  // namespace scorvex
