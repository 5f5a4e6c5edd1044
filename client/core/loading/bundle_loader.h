#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/bundle.h"

namespace scorvex {

/// Brings one bundle into memory.
class IBundleLoader {
public:
    using CompletionHandler = std::function<void(IBundleLoader&)>;
    using ErrorHandler = std::function<void(IBundleLoader&, const std::string& message)>;

    virtual ~IBundleLoader() = default;

    /// Calls one of the two in a later frame, unless it is disposed first.
    virtual void Load(CompletionHandler oncomplete, ErrorHandler onerror) = 0;
    virtual void Dispose() = 0;
    /// From 0 to 1.
    virtual float Progress() const = 0;

    std::string Name;
    /// In bytes.
    std::int64_t Size = 0;
    std::shared_ptr<const engine::Bundle> Bundle;
    bool IsDone = false;
    bool IsVersionCached = false;
    /// In seconds.
    double LoadTime = 0;
    std::int32_t TimeOut = 0;
};

/// Opens a bundle's file. That takes no time-out.
class LocalBundleLoader final : public engine::Owner, public IBundleLoader {
public:
    LocalBundleLoader(std::string name, std::filesystem::path url, std::int64_t size);

    void Load(CompletionHandler oncomplete, ErrorHandler onerror) override;
    void Dispose() override { isDisposed_ = true; }
    float Progress() const override { return Bundle ? 1.0f : 0.0f; }

private:
    engine::Task<> Open(CompletionHandler oncomplete, ErrorHandler onerror);

    std::filesystem::path url_;
    bool isDisposed_ = false;
};

struct LoadingBundleProgress {
    /// Kilobytes loaded; 1 when there is nothing to load.
    float progress = 0;
    /// The first bundle that is not done, if any.
    std::string currentBundleName;
};

/// Sums the progress of a batch of loaders.
class WebRequestProgress {
public:
    void AddRange(const std::vector<std::shared_ptr<IBundleLoader>>& loaders);
    /// Forgets the loaders, and leaves them as they are.
    void Destroy() { loaders_.clear(); }

    bool IsDone() const;
    std::int64_t TotalSize() const;
    /// From 0 to 1, with every bundle counting the same.
    float Progress() const;
    LoadingBundleProgress ProgressBundleSizeLoaded() const;
    /// Reports once a frame, the last time with every loader done. This object has to outlive the task.
    engine::Task<> ProcessBundlesLoaded(std::function<void(const LoadingBundleProgress&)> func) const;

private:
    std::vector<std::shared_ptr<IBundleLoader>> loaders_;
};

}  // namespace scorvex
