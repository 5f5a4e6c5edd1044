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

/// Provides the game data that has a given hash: the stored copy, the shipped one, or else the server's. A local copy
/// that fails is not tried again, and the server is asked until it answers.
class GameDataLoader final : public engine::Owner {
public:
    /// Stands for the hash of the shipped tutorial data.
    static constexpr std::string_view TutorialHash = "tutorial";

    GameDataLoader(Shared<ServerApi> serverApi, std::string localGameDataHash);

    /// Every caller gets the same promise, which completes only with matching data. An empty hash is refused.
    Promise<Shared<scorvex::GameData>> GetGameData(const std::string& hash);
    void SetProgress(Shared<ProgressData> progressData) { progressData_ = std::move(progressData); }

    /// The data loaded last, and the MD5 of its bytes.
    Shared<scorvex::GameData> GameData;
    std::string GameDataHash;

private:
    enum class Source { Stored, Shipped, Server };

    struct Loaded {
        Shared<scorvex::GameData> Data;
        std::string Hash;
    };

    void ReloadGameData();
    Source ChooseSource();
    Coroutine<Loaded> Load(Source source);
    Coroutine<Loaded> LoadGameDataLocal(std::filesystem::path path, std::string identity = {});
    Coroutine<Loaded> LoadGameDataFromServer();
    void OnGameDataLoaded(const Promise<Loaded>& promise, Source source, const std::string& wantedHash);
    void Drop(Source source);
    void Announce(const Loaded& loaded);

    std::filesystem::path GetCachedGameDataPath() const;
    void CacheGameData(std::string_view bytes, const std::string& hash, DataFormat format) const;
    std::vector<std::filesystem::path> StoredFiles() const;
    void FileDelete(const std::filesystem::path& path) const;
    void Report(float progress) const;

    ILog& log_;
    const std::filesystem::path gameDataDirectoryPath_;
    Shared<ServerApi> serverApi_;
    std::string streamingAssetsGameDataHash_;
    std::string targetHash_;
    Shared<ProgressData> progressData_;
    std::optional<Promise<Shared<scorvex::GameData>>> gameDataPromise_;
    bool isLoading_ = false;
};

}  // namespace scorvex
