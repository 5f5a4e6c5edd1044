/*
 * Opens bundle files and measures how far a batch of loaders has come. A loader reports its end
 * through one of two handlers and leaves the result in its public fields, which WebRequestProgress
 * reads anew each frame instead of being notified. An empty batch counts as done, so clearing it
 * is also how a wait on it is ended.
 */
#include "client/core/loading/bundle_loader.h"

#include <algorithm>

#include "base/clock.h"
#include "base/failures.h"
#include "engine/tasks/waits.h"

namespace scorvex {
namespace {

// A finished loader counts in full whatever its Progress says, and a negative progress counts as
// 0.
float ShareOf(const IBundleLoader& loader) { return loader.IsDone ? 1 : std::max(loader.Progress(), 0.0f); }

}  // namespace

LocalBundleLoader::LocalBundleLoader(std::string name, std::filesystem::path url, std::int64_t size)
    : url_(std::move(url)) {
    Name = std::move(name);
    Size = size;
}

void LocalBundleLoader::Load(CompletionHandler oncomplete, ErrorHandler onerror) {
    Open(std::move(oncomplete), std::move(onerror)).Forget();
}

engine::Task<> LocalBundleLoader::Open(CompletionHandler oncomplete, ErrorHandler onerror) {
    const Stopwatch stopwatch;
    std::string error;
    try {
        if (IsDone) {
            // The bundle is already open; waiting a frame keeps the promise that the handler is
            // not called from within Load.
            co_await engine::NextFrame();
        } else {
            Bundle = co_await engine::Bundle::OpenAsync(url_, Name);
        }
    } catch (const Exception& failure) {
        error = failure.Message();
    }
    // Disposal may have happened during the wait, and then neither handler may run.
    if (isDisposed_) co_return;

    LoadTime = stopwatch.Elapsed().TotalSeconds();
    // A file that cannot be opened is an error to try again, not a bundle loaded empty that the game then misses.
    IsDone = error.empty();
    // The handlers are called outside the try block, so an exception from one of them is not
    // mistaken for a file that failed to open.
    if (IsDone) {
        oncomplete(*this);
    } else {
        onerror(*this, error);
    }
}

void WebRequestProgress::AddRange(const std::vector<std::shared_ptr<IBundleLoader>>& loaders) {
    loaders_.insert(loaders_.end(), loaders.begin(), loaders.end());
}

bool WebRequestProgress::IsDone() const { return std::ranges::all_of(loaders_, &IBundleLoader::IsDone); }

std::int64_t WebRequestProgress::TotalSize() const {
    std::int64_t total = 0;
    for (const auto& loader : loaders_) total += loader->Size;
    return total;
}

float WebRequestProgress::Progress() const {
    if (loaders_.empty()) return 1;
    float sum = 0;
    for (const auto& loader : loaders_) sum += ShareOf(*loader);
    // One loader done and one at 0.5 give 0.75, whatever their sizes.
    return sum / static_cast<float>(loaders_.size());
}

LoadingBundleProgress WebRequestProgress::ProgressBundleSizeLoaded() const {
    if (loaders_.empty()) return {1, ""};
    std::int64_t bytes = 0;
    std::string current;
    for (const auto& loader : loaders_) {
        // With one loader of 3000 bytes done and one of 2000 bytes halfway, the sum is 4000 bytes,
        // reported as 4 kilobytes with the second loader's name. A finished loader adds its exact
        // size, with no rounding through float.
        bytes += loader->IsDone ? loader->Size
                                : static_cast<std::int64_t>(ShareOf(*loader) * static_cast<float>(loader->Size));
        if (!loader->IsDone && current.empty()) current = loader->Name;
    }
    return {static_cast<float>(bytes) / 1000, current};
}

engine::Task<> WebRequestProgress::ProcessBundlesLoaded(std::function<void(const LoadingBundleProgress&)> func) const {
    for (bool isDone = false; !isDone; co_await engine::NextFrame()) {
        // Read before the report, so that the round that ends the loop has reported a finished
        // batch. An empty batch gets one report, and one frame still passes after the last report.
        isDone = IsDone();
        func(ProgressBundleSizeLoaded());
    }
}

}  // namespace scorvex
