#pragma once

#include <memory>
#include <string>

#include "base/enums.h"

namespace scorvex {

enum class AdState { Ready, NotAvailable, Disabled, Waiting, NoFill };
SCORVEX_ENUM(AdState, Ready, NotAvailable, Disabled, Waiting, NoFill)

enum class VideoResult { Failed, Skipped, Finished };
SCORVEX_ENUM(VideoResult, Failed, Skipped, Finished)

/// Hears from the advertising service, on the main thread.
class IRewardedVideoListener {
public:
    virtual ~IRewardedVideoListener() = default;

    virtual void OnAdsReady(const std::string& placement) = 0;
    virtual void OnAdsDidError(const std::string& message) = 0;
    virtual void OnAdsDidStart(const std::string& placement) = 0;
    virtual void OnAdsDidFinish(const std::string& placement, VideoResult result) = 0;
};

/// An advertising service. The empty placement is its default one.
class IRewardedVideoService {
public:
    virtual ~IRewardedVideoService() = default;

    /// The listener outlives the service.
    virtual void Initialize(const std::string& gameId, bool testMode, IRewardedVideoListener& listener) = 0;
    virtual bool IsSupported() const = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsShowing() const = 0;
    virtual AdState GetPlacementState(const std::string& placement) const = 0;
    virtual void Show(const std::string& placement) = 0;
};

}  // namespace scorvex
