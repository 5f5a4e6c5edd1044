/*
 * Runs one bundle-loading job at a time and repeats it while its tries fail. LoadBundles starts
 * InitLoading, which waits and then calls TryLoading; that asks the manager for a batch and passes
 * the batch's progress on to the progress bar once a frame. The outcome arrives through the
 * manager's two signals, whose handlers set the flags that the loop reads. Initialization has to
 * come before the first LoadBundles, since a try dereferences the settings.
 */
#include "client/core/loading/assets_loader.h"

#include <algorithm>

#include "client/core/loading/asset_bundles_manager.h"
#include "client/core/loading/game_settings.h"
#include "client/core/loading/progress_data.h"
#include "client/net/logging/game_log.h"
#include "engine/core/engine.h"
#include "engine/tasks/waits.h"

namespace scorvex {
namespace {

/// The longest wait before a try, in seconds.
constexpr float WaitTimeWhileLoading = 5;

}  // namespace

const std::vector<std::string>& AssetsLoader::BundlesToLoad() {
    // Adjacent literals are joined into one string, so a line that is followed by another ends
    // with a space; without it "uiback" and "uiatlas" would become one name.
    static const auto names = Split(
        "shaders common sounds/ambient sounds/music sounds/other sounds/speech sounds/tutorial ui3dscenes uiback "
        "uiatlas uiother uiprefabs icons/cars/big icons/cars/small icons/cars/medium icons/playcards/medium "
        "icons/playcards/small icons/playcards/big iconitems iconother tutorial/icons tutorial/other",
        ' ');
    return names;
}

const std::vector<std::string>& AssetsLoader::FirstTutorialBundles() {
    // Each name here is also in BundlesToLoad, which adds uiother and the big and medium icons of
    // cars and playcards.
    static const auto names = Split(
        "common shaders uiatlas uiback uiprefabs ui3dscenes iconitems iconother icons/cars/small "
        "icons/playcards/small tutorial/icons tutorial/other sounds/ambient sounds/music sounds/other sounds/speech "
        "sounds/tutorial",
        ' ');
    return names;
}

AssetsLoader& AssetsLoader::Current() { return engine::Engine::Current().Service<AssetsLoader>(); }

AssetsLoader::AssetsLoader()
    : log_(GameLogManager::Default().GetLogger<AssetsLoader>(LogGroup::Resources)),
      manager_(engine::Engine::Current().Service<AssetBundlesManager>()) {
    manager_.onLoadedComplete.Connect(*this, [this] { OnLoadedComplete(); });
    manager_.OnLoadingError.Connect(*this, [this] { OnLoadingError(); });
}

void AssetsLoader::Initialization(Shared<GameSettings> gameSettings) {
    RequireNotNull(gameSettings, "gameSettings");
    gameSettings_ = std::move(gameSettings);
}

void AssetsLoader::LoadBundles(std::vector<std::string> bundlesToLoad, Shared<ProgressData> loadingProgress) {
    RequireNotNull(loadingProgress, "loadingProgress");
    log_.DebugFormat("LoadBundles IsInProcess {0}", IsInProcess);
    // A refused call is not queued: its bundles and its progress object are dropped.
    if (IsInProcess) return;

    lastLoadingBundles_ = std::move(bundlesToLoad);
    IsLoadedComplete = false;
    // Set before InitLoading starts, so that a call made while the job waits or loads stops at the
    // check above.
    IsInProcess = true;
    InitLoading(std::move(loadingProgress)).Forget();
}

engine::Task<> AssetsLoader::InitLoading(Shared<ProgressData> loadingProgress) {
    try {
        do {
            // The wait starts at 0 and grows by 1 with each try, so a first job that keeps failing
            // waits 0, 1, 2, 3, 4, 5 and then 5 seconds each time. The value outlives the job:
            // after a first job that needed one try, the second begins with a wait of 1 second.
            if (currentWaitTimeWhileLoading_ > 0) co_await engine::WaitSeconds(currentWaitTimeWhileLoading_);
            currentWaitTimeWhileLoading_ = std::min(currentWaitTimeWhileLoading_ + 1, WaitTimeWhileLoading);
            co_await TryLoading(loadingProgress);
        } while (hasFailed_ && !IsLoadedComplete);
    } catch (...) {
        // Otherwise an exception would leave the job marked as running, and later calls of
        // LoadBundles would return at once.
        IsInProcess = false;
        throw;
    }
}

engine::Task<> AssetsLoader::TryLoading(Shared<ProgressData> loadingProgress) {
    IsLoadedComplete = false;
    hasFailed_ = false;
    manager_.Initialize(*gameSettings_);
    // An error signalled during Initialize ends the try before a batch is requested, and
    // InitLoading repeats it.
    if (hasFailed_) co_return;

    // The local pointer keeps the batch alive until ProcessBundlesLoaded ends; the member lets
    // OnLoadingError reach the same batch.
    const auto batch = progressLoadingBundles_ = manager_.LoadBundles(lastLoadingBundles_);
    // Integer division drops what is below a kilobyte: 2,345,678 bytes give 2345 kilobytes, and
    // then 2 for SizeInMegabytes.
    const auto kilobytes = static_cast<float>(batch->TotalSize() / 1000);
    loadingProgress->SizeInMegabytes = static_cast<std::int32_t>(kilobytes / 1000);
    co_await batch->ProcessBundlesLoaded([&](const LoadingBundleProgress& loaded) {
        // After OnLoadingError the batch is empty and reports a progress of 1 kilobyte, which
        // would throw the bar back to almost nothing.
        if (hasFailed_) return;
        // A batch of nothing, or of less than a kilobyte, is done: divided by its size of 0 it would read infinite.
        const float share = kilobytes > 0 ? loaded.progress / kilobytes : 1;
        loadingProgress->SetProgress(share);
        log_.DebugFormat("progress:{0}, maxSize:{1}, percent:{2} ", loaded.progress, kilobytes, share);
    });
}

void AssetsLoader::OnLoadedComplete() {
    // Both flags change before the signal is raised, so a handler that calls LoadBundles is not
    // turned away.
    IsLoadedComplete = true;
    IsInProcess = false;
    OnLoadComplete.Raise();
}

void AssetsLoader::OnLoadingError() {
    hasFailed_ = true;
    // An emptied batch counts as done, which lets the waiting TryLoading finish although the
    // loaders never will.
    if (progressLoadingBundles_) progressLoadingBundles_->Destroy();
    manager_.StopAllLoad();
    // An unfinished job stays marked as running, because InitLoading is about to try again.
    if (IsLoadedComplete) IsInProcess = false;
}

void AssetsLoader::LogBundles() const {
    log_.UpdateLogLevel(LogLevel::Errors | LogLevel::Warnings);
    log_.Warn("bundles list: " + Join(", ", lastLoadingBundles_));
    log_.Warn(" ### ");
    const auto& manifest = manager_.Manifest();
    for (const auto& name : lastLoadingBundles_) {
        const auto line = [&](const auto& needed) {
            log_.Warn("Bundle " + name + " create dependencies loads for: " + Join(", ", needed));
        };
        // Widened by the dependencies of its members until it stops growing, with a line before each widening.
        auto needed = manifest.GetAllDependencies(name);
        // If the manifest gives only b for a, and c for b, the first pass logs "b" and adds c, the
        // second logs "b, c" and adds nothing, and the line after the loop logs "b, c" again.
        // Names already present are skipped, so bundles that need each other do not keep the loop
        // going.
        while (true) {
            line(needed);
            const auto known = needed.size();
            for (std::size_t i = 0; i < known; ++i) {
                for (const auto& dependency : manifest.GetAllDependencies(needed[i])) {
                    if (std::ranges::find(needed, dependency) == needed.end()) needed.push_back(dependency);
                }
            }
            if (needed.size() == known) break;
        }
        line(needed);
        log_.Warn(" ### ");
    }
}

}  // namespace scorvex
