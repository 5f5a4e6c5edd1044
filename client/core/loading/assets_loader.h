#pragma once

#include <string>
#include <vector>

#include "base/shared.h"
#include "engine/core/signal.h"
#include "engine/tasks/task.h"

namespace scorvex {

class AssetBundlesManager;
class GameLog;
class GameSettings;
class ProgressData;
class WebRequestProgress;

/// The engine service that loads a group of bundles as one job behind a progress bar, and starts the job again, after
/// a growing wait, for as long as it fails.
class AssetsLoader final : public engine::Owner {
public:
    /// All that the city needs, and the part of it that the tutorial can start with.
    static const std::vector<std::string>& BundlesToLoad();
    static const std::vector<std::string>& FirstTutorialBundles();

    static AssetsLoader& Current();

    /// Adds the `AssetBundlesManager` too, if there is none.
    AssetsLoader();

    void Initialization(Shared<GameSettings> gameSettings);
    /// Does nothing while a job runs.
    void LoadBundles(std::vector<std::string> bundlesToLoad, Shared<ProgressData> loadingProgress);
    /// Lists the bundles of the last job, and what each brings with it.
    void LogBundles() const;

    bool IsLoadedComplete = false;
    bool IsInProcess = false;
    /// Raised for any batch of the manager, not only for a job's.
    engine::Signal<> OnLoadComplete;

private:
    engine::Task<> InitLoading(Shared<ProgressData> loadingProgress);
    engine::Task<> TryLoading(Shared<ProgressData> loadingProgress);
    void OnLoadedComplete();
    void OnLoadingError();

    GameLog& log_;
    AssetBundlesManager& manager_;
    Shared<GameSettings> gameSettings_;
    std::vector<std::string> lastLoadingBundles_;
    Shared<WebRequestProgress> progressLoadingBundles_;
    /// Every try raises it, and nothing lowers it.
    float currentWaitTimeWhileLoading_ = 0;
    bool hasFailed_ = false;
};

}  // namespace scorvex
