#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "base/shared.h"
#include "client/net/async/coroutine.h"
#include "shared/data/format/data_format.h"

namespace scorvex {

class GameData;
class ILog;
class ProgressData;
class ServerApi;

/// Provides the game data that has a given hash: the stored copy, the shipped one, or else the server's. Whatever
/// fails is chosen again with what it has changed, so that the server is asked in the end, until it answers.
class GameDataLoader final : public engine::Owner {
public:
    using DataPromise = Promise<Shared<scorvex::GameData>>;

    /// Stands for the hash of the shipped tutorial data.
    static constexpr std::string_view TutorialHash = "tutorial";

    GameDataLoader(Shared<ServerApi> serverApi, std::string localGameDataHash);

    /// Every caller gets the same promise, which completes only with matching data. An empty hash is refused.
    DataPromise GetGameData(const std::string& hash);
    void SetProgress(Shared<ProgressData> progressData) { progressData_ = std::move(progressData); }

    /// The lower-case hex MD5 of the bytes, by which a copy is known.
    static std::string StreamToMd5HexHash(std::string_view stream);

    /// The promise of the hash asked for last; absent before the first call.
    const std::optional<DataPromise>& GameDataPromise() const { return gameDataPromise_; }
    /// The load that runs now. What an older one ends with is ignored.
    const std::optional<DataPromise>& LoadingPromise() const { return loadingPromise_; }

    /// The data loaded last, and the MD5 of its bytes ("tutorial" for the tutorial's).
    Shared<scorvex::GameData> GameData;
    std::string GameDataHash;

private:
    enum class Source { Stored, Shipped, Server };

    void ReloadGameData();
    Coroutine<Shared<scorvex::GameData>> LoadGameDataCached();
    Coroutine<Shared<scorvex::GameData>> LoadGameDataLocal(std::filesystem::path path, bool isShipped);
    Coroutine<Shared<scorvex::GameData>> LoadGameDataFromServer();
    void OnGameDataLoaded(const DataPromise& promise, Source source);

    std::filesystem::path GetCachedGameDataPath() const;
    void CacheGameData(std::string_view gameDataStream, const std::string& hash, DataFormat format) const;
    std::vector<std::filesystem::path> StoredFiles() const;
    void DeleteAllGameDataFiles() const;
    void FileDelete(const std::filesystem::path& path) const;
    void Report(float progress) const;

    ILog& log_;
    const std::filesystem::path gameDataDirectoryPath_;
    Shared<ServerApi> serverApi_;
    std::string streamingAssetsGameDataHash_;
    std::string targetHash_;
    Shared<ProgressData> progressData_;
    std::optional<DataPromise> gameDataPromise_;
    std::optional<DataPromise> loadingPromise_;
};

}  // namespace scorvex
