/*
 * Follows a rewarded video from the request to its result, first with the built-in placeholder
 * video and then with a scripted service. AdsHelper is static, so Init decides which service the
 * following calls use. TryToShowAd returns a promise whose result is read once the video has
 * ended, been skipped or been refused. Frames must be stepped in between for a video to play.
 */
#include <gtest/gtest.h>

#include "client/core/services/ads/ads_helper.h"
#include "engine/assets/assets.h"
#include "tests/support/base/paths.h"
#include "tests/support/engine/engine_fixture.h"
#include "tests/support/engine/ui_driver.h"

namespace scorvex {
namespace {

TEST(Ads, OnlyAVideoWatchedToItsEndCounts) {
    test::TestEngine engine;
    test::UiDriver driver;
    engine::Assets::Current().MountFolder(test::BuildPath("shipped/Linux"));
    EXPECT_FALSE(AdsHelper::IsAdCanBeShowed(AdPlaceType::Casino));
    // Before Init the request is answered at once, and without an exception.
    EXPECT_EQ(AdsHelper::TryToShowAd(AdPlaceType::Casino).Result(), AdsResult::AdNotLoaded);

    AdsHelper::Init();
    const auto watched = AdsHelper::TryToShowAd(AdPlaceType::Casino);
    // The first 12 frames leave the video in the middle of playing, and the 25 further on bring it
    // to its end.
    engine.Step(12);
    driver.Screenshot("placeholder-video");
    EXPECT_EQ(AdsHelper::CanShowAd(AdPlaceType::Casino), AdState::Waiting);
    // The refused request must not disturb the running video, which still completes below.
    EXPECT_EQ(AdsHelper::TryToShowAd(AdPlaceType::Training).Result(), AdsResult::Canceled) << "one at a time";
    engine.Step(25);
    EXPECT_EQ(watched.Result(), AdsResult::Completed);

    const auto skipped = AdsHelper::TryToShowAd(AdPlaceType::Casino);
    driver.Step();
    driver.Click("Skip");
    // The click is handled in the frames that follow, after which the result is set and the button
    // is gone.
    driver.Step(3);
    EXPECT_EQ(skipped.Result(), AdsResult::Canceled);
    EXPECT_EQ(driver.TryFind("Skip"), nullptr);
}

/// Reports a placement ready again as soon as it is shown, and finishes the video when told.
class EagerService final : public IRewardedVideoService {
public:
    void Initialize(const std::string&, bool, IRewardedVideoListener& listener) override {
        // Only a pointer is kept, so the listener has to outlive this service.
        listener_ = &listener;
        listener.OnAdsReady("casino");
    }
    bool IsSupported() const override { return true; }
    bool IsInitialized() const override { return listener_ != nullptr; }
    bool IsShowing() const override { return false; }
    AdState GetPlacementState(const std::string&) const override { return AdState::Ready; }
    // The ready report arrives inside the call to Show, before the helper gets control back.
    void Show(const std::string& placement) override { listener_->OnAdsReady(placement); }

    IRewardedVideoListener* listener_ = nullptr;
};

TEST(Ads, APlacementShownWaitsForTheNextReadyReportAfterTheShow) {
    test::TestEngine engine;
    auto service = std::make_unique<EagerService>();
    // Taken before the move, because the helper owns the service afterwards and the test still
    // needs its listener.
    EagerService& eager = *service;
    AdsHelper::Init(std::move(service));
    ASSERT_EQ(AdsHelper::CanShowAd(AdPlaceType::Casino), AdState::Ready);

    const auto shown = AdsHelper::TryToShowAd(AdPlaceType::Casino);
    EXPECT_EQ(AdsHelper::CanShowAd(AdPlaceType::Casino), AdState::Waiting) << "the report made while showing is spent";
    // The service reports the end by placement name, and the promise has its result one frame
    // later.
    eager.listener_->OnAdsDidFinish("casino", VideoResult::Finished);
    engine.Step();
    EXPECT_EQ(shown.Result(), AdsResult::Completed);
}

TEST(Ads, AServiceErrorCancels) {
    // No folder is mounted here, so the placeholder has no video to play. The helper is
    // initialized, so the result is Canceled and not AdNotLoaded.
    test::TestEngine withoutTheVideo;
    AdsHelper::Init();
    EXPECT_EQ(AdsHelper::TryToShowAd(AdPlaceType::Training).Result(), AdsResult::Canceled);
}

}  // namespace
}  // namespace scorvex
