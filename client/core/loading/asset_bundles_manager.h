#pragma once

#include <deque>
#include <span>

#include "base/dictionary.h"
#include "base/shared.h"
#include "client/core/loading/bundle_loader.h"
#include "engine/assets/assets.h"
#include "engine/assets/manifest.h"

namespace scorvex {

class GameSettings;
class ILog;

/// The engine service that opens bundles by name, with all they depend on, and mounts them in `engine::Assets`.
/// One batch is current at a time: start the next only when it has ended or been stopped.
class AssetBundlesManager final : public engine::Owner {
public:
    using BundleRef = std::shared_ptr<const engine::Bundle>;

    /// The folder of the bundle cache, in the data folder.
    static constexpr std::string_view FOLDER = "Bundles";

    /// Fails when none has been added.
    static AssetBundlesManager& Current();

    AssetBundlesManager();

    /// Reads the manifest, and drops the cached bundles that it makes stale. A missing one raises `OnLoadingError`.
    void Initialize(const GameSettings& gameSettings);
    bool IsReady() const { return isReady_; }
    const engine::Manifest& Manifest() const { return manifest_; }

    /// Starts a batch. Fails, before anything is loaded, for a name that the manifest lacks.
    Shared<WebRequestProgress> LoadBundles(std::span<const std::string> bundleNames);
    Shared<WebRequestProgress> LoadBundlesWithAssets(std::span<const std::string> assetNames);
    std::vector<std::string> GetBundlesNameByAssets(std::span<const std::string> assets) const;
    std::vector<std::string> GetLastLoadedCompleteBundles() const;
    /// Ends the batch, and the loads that `LoadAssetAsync` has started.
    void StopAllLoad();

    /// Null when it is not open.
    BundleRef GetBundle(const std::string& bundleName) const;
    /// The open bundles with an asset whose name contains the text, in any letter case.
    BundleRef FindBundleWithAsset(const std::string& asset) const;
    std::vector<BundleRef> FindBundlesWithAsset(std::span<const std::string> assets) const;

    /// Absent when no open bundle holds it.
    template <class T>
    engine::AssetRef<T> LoadAsset(std::string_view assetName) const {
        return engine::Assets::Current().Load<T>(assetName);
    }
    /// Always calls back, without an asset if it is missing or broken.
    template <class T>
    engine::Task<> LoadAssetAsync(std::string assetName,
                                  std::function<void(const std::string&, engine::AssetRef<T>)> complete) {
        return StartAssetLoad(engine::AssetKindOf<T>(), assetName, [assetName, complete](auto asset) {
            if (complete) complete(assetName, std::static_pointer_cast<const T>(asset));
        });
    }

    /// With `unloadAll` the templates that were loaded from it go too.
    void Unload(const std::string& bundleName, bool unloadAll);
    void Unload(std::span<const std::string> bundleNames, bool unloadAll);
    void UnloadAll(bool unloadAllLoadedObjects);
    /// Whether `name` is one of `cachedNames`, or something that they need.
    bool IsMustCachinginMemory(std::string_view name, std::span<const std::string> cachedNames) const;

    static std::filesystem::path GetPathTo(std::string_view bundleName);
    /// The bare name of a file under "Assets/"; any other path as it is.
    static std::string GetFileName(const std::string& path);

    engine::Signal<> OnLoadingError;
    engine::Signal<> onLoadedComplete;

private:
    using AssetHandler = std::function<void(std::shared_ptr<const engine::Asset>)>;

    void RemoveStaleCopies() const;
    std::shared_ptr<IBundleLoader> CreateLoader(const engine::BundleInfo& info) const;
    void LoadNextChunk();
    void OnLoadBundle(IBundleLoader& loader);
    void OnLoadBundleError(IBundleLoader& loader, const std::string& message);
    void DisposeLoaders();
    engine::Task<> StartAssetLoad(const engine::AssetKind& kind, std::string assetName, AssetHandler complete);
    engine::Task<> LoadingAsset(const engine::AssetKind* kind, std::string assetName, AssetHandler complete);

    ILog& log_;
    engine::Manifest manifest_;
    bool isReady_ = false;
    std::int32_t bundleLoaderTimeOut_ = 15;
    /// In the order they were opened.
    std::vector<BundleRef> bundlesInMemory_;

    std::vector<std::shared_ptr<IBundleLoader>> loaders_;
    /// The last batch's, since one of them may be on the stack when its completion starts the next.
    std::vector<std::shared_ptr<IBundleLoader>> retiredLoaders_;
    std::deque<IBundleLoader*> waitingLoading_;
    int currentErrors_ = 0;
    std::vector<engine::Task<>> assetLoads_;
};

}  // namespace scorvex
