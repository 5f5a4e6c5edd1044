/*
 * Opens asset bundles from the streaming assets folder in batches and keeps the list of those that
 * are open. Initialize comes first, since it reads the manifest by which names, assets and load
 * order are resolved. LoadBundles turns names into a queue of loaders, and LoadNextChunk starts
 * one at a time; the callback of each starts the next, until the queue is empty or too many errors
 * end the batch. An opened bundle goes into both bundlesInMemory_ and engine::Assets, and Unload
 * takes it out of both. Single assets load in tasks of their own, which StopAllLoad stops along
 * with the batch.
 */
#include "client/core/loading/asset_bundles_manager.h"

#include <algorithm>

#include "client/core/loading/game_settings.h"
#include "client/core/loading/installation.h"
#include "client/net/logging/game_log.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/device/files.h"

namespace scorvex {
namespace {

namespace fs = std::filesystem;

/// A batch gives up at this many errors.
constexpr int TotalErrors = 20;
constexpr const char* VersionPreference = "BundlesVersion";

/// A cached copy is the file `<name>/<hash>` in here.
fs::path CacheFolder() { return engine::Device::Current().DataFolder() / AssetBundlesManager::FOLDER; }

// Drops the whole cache when the stored version differs. The new version is stored last, so a run
// cut off during the removal clears again at the next start.
void ClearCacheUnless(const std::string& bundlesVersion) {
    auto& preferences = engine::Device::Current().GetPreferences();
    if (preferences.GetString(VersionPreference) == bundlesVersion) return;
    std::error_code ignored;
    fs::remove_all(CacheFolder(), ignored);
    preferences.SetString(VersionPreference, bundlesVersion);
}

// Only the searched text is lowered here, so the match relies on bundle keys being in lower case.
bool Holds(const engine::Bundle& bundle, const std::string& asset) {
    return std::ranges::any_of(bundle.Keys(), [part = ToLower(asset)](const auto& key) { return Contains(key, part); });
}

}  // namespace

AssetBundlesManager& AssetBundlesManager::Current() {
    auto* manager = engine::Engine::Current().FindService<AssetBundlesManager>();
    if (!manager) throw Exception("AssetBundlesManager was not created");
    return *manager;
}

AssetBundlesManager::AssetBundlesManager()
    : log_(GameLogManager::Default().GetLogger<AssetBundlesManager>(LogGroup::Resources)) {
    if (engine::Engine::Current().FindService<AssetBundlesManager>()) {
        throw InvalidOperationException("AssetBundlesManager is Singleton");
    }
}

fs::path AssetBundlesManager::GetPathTo(std::string_view bundleName) {
    // An absolute name would replace the folder in the join below, and one with parent steps could
    // leave it.
    if (!engine::IsSafeRelativePath(bundleName)) throw ArgumentException("It is no bundle's name.", "bundleName");
    return AssetsManager::MapStreamingAssetsPath(engine::BundlePlatform) / bundleName;
}

std::string AssetBundlesManager::GetFileName(const std::string& path) {
    // "Assets/Cars/Tank.prefab" gives "Tank", while "Cars/Tank.prefab" comes back whole.
    return path.starts_with("Assets/") ? fs::path(path).stem().string() : path;
}

// The manifest.

void AssetBundlesManager::Initialize(const GameSettings& gameSettings) {
    log_.DebugFormat("Initialize Start {0}", engine::Time::UnscaledNow());
    log_.Info("BUNDLES_VERSION " + gameSettings.BundlesVersion);
    log_.Info("CDN " + gameSettings.CDNAddress);
    bundleLoaderTimeOut_ = gameSettings.BundleLoadingTimeOut;
    // Cleared first, so that a failed read leaves the manager not ready even if an earlier
    // Initialize succeeded.
    isReady_ = false;
    ClearCacheUnless(gameSettings.BundlesVersion);

    const auto path = GetPathTo(std::string(engine::BundlePlatform) + ".json");
    std::string text;
    try {
        text = engine::ReadFile(path);
    } catch (const IOException& failure) {
        log_.Error(failure.Message() + " responseCode: 404 path = " + path.string());
        return OnLoadingError.Raise();
    }
    manifest_ = engine::Manifest::Parse(text);
    isReady_ = true;
    RemoveStaleCopies();
    log_.DebugFormat("Initialize Complete {0}", engine::Time::UnscaledNow());
}

void AssetBundlesManager::RemoveStaleCopies() const {
    for (const auto& bundle : manifest_.Bundles) {
        log_.Debug("bundleInfo " + bundle.Name);
        std::error_code ignored;
        int cached = 0;
        int stale = 0;
        // With the error code, a bundle that has no cache folder gives an empty range instead of
        // an exception.
        for (const auto& copy : fs::directory_iterator(CacheFolder() / bundle.Name, ignored)) {
            if (!copy.is_regular_file(ignored)) continue;
            ++cached;
            // Counts only files that were really removed: with three copies, one of them current,
            // the log says 2/3.
            if (copy.path().filename() != bundle.Hash) stale += fs::remove(copy.path(), ignored);
        }
        if (stale > 0) log_.InfoFormat("Cleared {0}/{1} cached bundles by name: {2}", stale, cached, bundle.Name);
    }
}

std::vector<std::string> AssetBundlesManager::GetBundlesNameByAssets(std::span<const std::string> assets) const {
    // Data names assets in mixed case, and the manifest lists their keys.
    std::vector<std::string> keys;
    for (const auto& asset : assets) keys.push_back(ToLower(asset));
    return manifest_.GetBundlesByAssets(keys);
}

bool AssetBundlesManager::IsMustCachinginMemory(std::string_view name, std::span<const std::string> cachedNames) const {
    // InLoadOrder adds the bundles that the given ones need, so a dependency is found here as
    // well.
    return std::ranges::count(manifest_.InLoadOrder(cachedNames), name, &engine::BundleInfo::Name) > 0;
}

// A batch. Its bundles open one at a time, each after those it needs.

Shared<WebRequestProgress> AssetBundlesManager::LoadBundles(std::span<const std::string> bundleNames) {
    log_.DebugFormat("_LoadBundles {0}", bundleNames.size());
    // Resolved before any member changes, so an unknown name leaves the previous batch as it was.
    const auto order = manifest_.InLoadOrder(bundleNames);
    log_.DebugFormat("CreateLoaders {0}", order.size());

    DisposeLoaders();
    retiredLoaders_ = std::exchange(loaders_, {});
    waitingLoading_.clear();
    currentErrors_ = 0;
    // The queue holds bare pointers; loaders_ owns the loaders, and must keep them for as long as
    // the queue may use them.
    for (const auto* info : order) waitingLoading_.push_back(loaders_.emplace_back(CreateLoader(*info)).get());

    const auto progress = std::make_shared<WebRequestProgress>();
    progress->AddRange(loaders_);
    // With nothing to load, onLoadedComplete is raised inside this call, before the caller has the
    // progress object. Subscribe before starting a batch.
    LoadNextChunk();
    return progress;
}

Shared<WebRequestProgress> AssetBundlesManager::LoadBundlesWithAssets(std::span<const std::string> assetNames) {
    return LoadBundles(GetBundlesNameByAssets(assetNames));
}

std::shared_ptr<IBundleLoader> AssetBundlesManager::CreateLoader(const engine::BundleInfo& info) const {
    auto loader = std::make_shared<LocalBundleLoader>(info.Name, GetPathTo(info.Name), info.Size);
    std::error_code ignored;
    loader->IsVersionCached = fs::is_regular_file(CacheFolder() / info.Name / info.Hash, ignored);
    // A bundle that is already open counts as done from the start, so GetLastLoadedCompleteBundles
    // lists it even before its turn.
    loader->IsDone = GetBundle(info.Name) != nullptr;
    loader->TimeOut = bundleLoaderTimeOut_;
    return loader;
}

void AssetBundlesManager::LoadNextChunk() {
    log_.DebugFormat("_LoadNextChunk _waitingLoading.Count {0}", waitingLoading_.size());
    if (waitingLoading_.empty()) {
        DisposeLoaders();
        // Raised as the last step, because a handler may start a new batch, which replaces the
        // loaders and the queue.
        return onLoadedComplete.Raise();
    }
    auto* next = waitingLoading_.front();
    waitingLoading_.pop_front();
    next->Load([this](auto& loader) { OnLoadBundle(loader); },
               [this](auto& loader, const auto& message) { OnLoadBundleError(loader, message); });
}

void AssetBundlesManager::OnLoadBundle(IBundleLoader& loader) {
    log_.DebugFormat("Loaded time:{0} from cache: {1} name: {2}", loader.LoadTime, loader.IsVersionCached, loader.Name);
    // Keeps one entry per name in bundlesInMemory_. Each branch falls through to the next loader,
    // so a repeated bundle doesn't stall the batch.
    if (GetBundle(loader.Name)) {
        log_.Warn(loader.Name + " Already loaded ");
    } else if (loader.Bundle) {
        bundlesInMemory_.push_back(loader.Bundle);
        engine::Assets::Current().Mount(loader.Bundle);
    }
    LoadNextChunk();
}

void AssetBundlesManager::OnLoadBundleError(IBundleLoader& loader, const std::string& message) {
    log_.ErrorFormat("{0}; error count={1}", message, currentErrors_);
    // The count is shared by the whole batch. A lone bundle that keeps failing is queued again 19
    // times, and its 20th error raises OnLoadingError; the queue then stops, and onLoadedComplete
    // isn't raised.
    if (++currentErrors_ >= TotalErrors) return OnLoadingError.Raise();
    waitingLoading_.push_back(&loader);
    LoadNextChunk();
}

std::vector<std::string> AssetBundlesManager::GetLastLoadedCompleteBundles() const {
    std::vector<std::string> names;
    for (const auto& loader : loaders_) {
        if (loader->IsDone) names.push_back(loader->Name);
    }
    return names;
}

void AssetBundlesManager::StopAllLoad() {
    currentErrors_ = 0;
    // The list is emptied before the tasks are stopped, so the loop runs over its own copy
    // whatever a stop sets off.
    for (const auto& load : std::exchange(assetLoads_, {})) load.Stop();
    DisposeLoaders();
}

void AssetBundlesManager::DisposeLoaders() {
    // Loaders stay in the list, and those of a finished batch are disposed again when the next one
    // starts, so Dispose must bear repeated calls.
    for (const auto& loader : loaders_) loader->Dispose();
}

// The open bundles.

AssetBundlesManager::BundleRef AssetBundlesManager::GetBundle(const std::string& bundleName) const {
    const auto found = std::ranges::find(bundlesInMemory_, bundleName, &engine::Bundle::Name);
    return found == bundlesInMemory_.end() ? nullptr : *found;
}

AssetBundlesManager::BundleRef AssetBundlesManager::FindBundleWithAsset(const std::string& asset) const {
    // When several open bundles match, the one opened first wins.
    const auto found =
        std::ranges::find_if(bundlesInMemory_, [&](const auto& bundle) { return Holds(*bundle, asset); });
    return found == bundlesInMemory_.end() ? nullptr : *found;
}

std::vector<AssetBundlesManager::BundleRef> AssetBundlesManager::FindBundlesWithAsset(
    std::span<const std::string> assets) const {
    // Filtering a copy keeps the opening order and lists a bundle once, however many of the assets
    // it holds. With no assets given, the result is empty.
    auto bundles = bundlesInMemory_;
    std::erase_if(bundles, [&](const auto& bundle) {
        return std::ranges::none_of(assets, [&](const auto& asset) { return Holds(*bundle, asset); });
    });
    return bundles;
}

engine::Task<> AssetBundlesManager::StartAssetLoad(const engine::AssetKind& kind, std::string assetName,
                                                   AssetHandler complete) {
    // Finished tasks are dropped at each start, which keeps the list from growing without end.
    std::erase_if(assetLoads_, [](const auto& load) { return load.IsDone(); });
    auto load = LoadingAsset(&kind, std::move(assetName), std::move(complete));
    return assetLoads_.emplace_back(std::move(load));
}

// Takes its arguments by value because the coroutine outlives the caller's variables; what kind
// points to must last until the load ends.
engine::Task<> AssetBundlesManager::LoadingAsset(const engine::AssetKind* kind, std::string assetName,
                                                 AssetHandler complete) {
    if (assetName.empty()) throw ArgumentNullException("Asset name is null");
    std::shared_ptr<const engine::Asset> asset;
    try {
        asset = co_await engine::Assets::Current().LoadAsync(*kind, assetName);
    } catch (const Exception& failure) {
        log_.Error("assetName = " + assetName);
        log_.Error(failure.Message());
    }
    // Outside the try block, so a failed load still reaches the handler, with null, and an
    // exception from the handler isn't logged as a load error.
    complete(std::move(asset));
}

void AssetBundlesManager::Unload(const std::string& bundleName, bool unloadAll) {
    const auto bundle = GetBundle(bundleName);
    log_.InfoFormat("Unload bundle name:{0} is in memory:{1} unload objects:{2}", bundleName, bundle != nullptr,
                    unloadAll);
    if (!bundle) return;
    // Only this bundle is closed; those it needs, or that need it, stay open.
    engine::Assets::Current().Unmount(bundleName, unloadAll);
    std::erase(bundlesInMemory_, bundle);
}

void AssetBundlesManager::Unload(std::span<const std::string> bundleNames, bool unloadAll) {
    for (const auto& name : bundleNames) Unload(name, unloadAll);
}

void AssetBundlesManager::UnloadAll(bool unloadAllLoadedObjects) {
    // Goes through a copy, because Unload erases from bundlesInMemory_. The copy also keeps each
    // bundle, and the name passed by reference, alive during the call.
    for (const auto& bundle : std::vector(bundlesInMemory_)) Unload(bundle->Name(), unloadAllLoadedObjects);
}

}  // namespace scorvex
