#pragma once

#include <functional>

#include "client/core/ui_service.h"
#include "engine/tasks/task.h"

namespace scorvex {

class StrategyGameService;
class UiCanvas;

/// Runs the video that earns the bonus after a match. It is a member of the canvas that offers the bonus.
class CommonRewardAdsHelper final : public engine::Owner, public IEachSecondUpdateReceiver {
public:
    explicit CommonRewardAdsHelper(UiCanvas& canvas);

    void ShowVideoAd();
    void EachSecondUpdate() override;
    /// A second later, reconnects and calls `VideoWatchedResult`.
    void VideoAdShowCallback(bool watched);
    /// Claims the bonus, which a match grants once.
    static void AddReward(StrategyGameService& strategyGameService);

    /// The canvas's own mark: the helper neither sets nor reads it.
    bool VideoAdStarted = false;
    /// The last video was watched to its end.
    bool VideoAdFinished = false;
    std::function<void(bool watched)> VideoWatchedResult;

private:
    engine::Task<> WatchVideo();
    engine::Task<> DeliverResult(bool watched);

    UiCanvas& commonReward_;
    bool videoAdStarted_ = false;
    bool hasAdsResult_ = false;
};

}  // namespace scorvex
