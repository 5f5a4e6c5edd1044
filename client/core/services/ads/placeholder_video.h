/*
 * Declares a video service whose state lies in two members: listener_ tells whether it is
 * initialised, and screen_ whether a video is showing.
 */
#pragma once

#include <string>
#include <vector>

#include "client/core/services/ads/rewarded_video.h"
#include "engine/scene/component.h"

namespace scorvex {

/// Stands in for an advertising service: every placement is always filled with the same few seconds of our own.
class PlaceholderVideoService final : public IRewardedVideoService, public engine::Owner {
public:
    static constexpr std::string_view TemplateName = "Ads/PlaceholderVideo";

    explicit PlaceholderVideoService(std::vector<std::string> placements) : placements_(std::move(placements)) {}

    void Initialize(const std::string& gameId, bool testMode, IRewardedVideoListener& listener) override;
    bool IsSupported() const override { return true; }
    bool IsInitialized() const override { return listener_ != nullptr; }
    // Relies on the handle turning empty once Play has destroyed the node, since nothing resets it
    // by hand.
    bool IsShowing() const override { return static_cast<bool>(screen_); }
    AdState GetPlacementState(const std::string& placement) const override;
    void Show(const std::string& placement) override;

private:
    // Takes a copy of the name, since the coroutine outlives the call to Show that passed it.
    engine::Task<> Play(std::string placement);

    std::vector<std::string> placements_;
    IRewardedVideoListener* listener_ = nullptr;
    engine::Handle<engine::Node> screen_;
};

}  // namespace scorvex
