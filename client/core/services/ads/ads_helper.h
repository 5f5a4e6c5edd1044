#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/core/services/ads/rewarded_video.h"
#include "engine/core/signal.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer.h"

namespace scorvex {

class GameLog;

enum class AdPlaceType : std::uint8_t { Casino = 1, AfterFight, Training };
enum class AdsResult { AdNotLoaded, Completed, Canceled };
SCORVEX_ENUM(AdsResult, AdNotLoaded, Completed, Canceled)

/// Wraps the advertising service. A placement shows once for each time that the service reports it ready.
class MobileAdsHelper final : private IRewardedVideoListener {
public:
    /// Tells whether the video was watched to its end.
    using Callback = std::function<void(bool watched)>;

    MobileAdsHelper(std::unique_ptr<IRewardedVideoService> service, bool testMode);

    static std::string GetAppId();
    AdState GetPlacementState(const std::string& placement) const;
    void ShowAd(const std::string& placement, Callback callback);
    void ShowVideoAd(const std::string& placement, Callback callback) { ShowAd(placement, std::move(callback)); }

private:
    void OnAdsReady(const std::string& placement) override;
    void OnAdsDidError(const std::string& message) override;
    void OnAdsDidStart(const std::string& placement) override;
    void OnAdsDidFinish(const std::string& placement, VideoResult result) override;

    bool IsReadyToShow(const std::string& placement) const;
    void LogServiceState(const std::string& placement) const;

    GameLog& log_;
    Callback onVideoAdCallback_;
    std::vector<std::string> readyToShow_;
    std::unique_ptr<IRewardedVideoService> service_;
};

/// The screens' front to rewarded videos. Until `Init`, no placement is available.
class AdsHelper {
public:
    /// Only the first call counts. Without a service it takes the placeholder video.
    static void Init(std::unique_ptr<IRewardedVideoService> service = nullptr);

    static bool IsAdAvailable(AdPlaceType place);
    static AdState CanShowAd(AdPlaceType place);
    static bool IsAdCanBeShowed(AdPlaceType place) { return CanShowAd(place) != AdState::Disabled; }
    /// Shows a video and waits for its end, however long that takes.
    static engine::Task<AdsResult> TryToShowAd(AdPlaceType place);
};

/// Tells of a press at once rather than on release, since a browser opens windows only in answer to one.
class PressHandlerForWebGl final : public engine::Component, public engine::IPointerListener {
public:
    engine::Signal<> OnPress;

private:
    void OnPointerDown(const engine::PointerEvent&) override { OnPress.Raise(); }
};

}  // namespace scorvex
