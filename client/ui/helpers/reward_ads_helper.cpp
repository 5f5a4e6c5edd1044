/*
 * Shows a video after a fight and reports how it ended. The coroutine that waits for the video
 * only leaves its result in flags; the tick of each second picks them up, clears them and starts
 * the delivery to `VideoWatchedResult`. Claiming the bonus is a separate step.
 */
#include "client/ui/helpers/reward_ads_helper.h"

#include "client/core/core_service.h"
#include "client/core/services/ads/ads_helper.h"
#include "client/ui/framework/ui_canvas.h"
#include "client/ui/helpers/helpers_log.h"
#include "client/ui/popups/popup_helper.h"
#include "engine/tasks/waits.h"
#include "shared/commands/strategy/multiplayer_commands.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {

CommonRewardAdsHelper::CommonRewardAdsHelper(UiCanvas& canvas) : commonReward_(canvas) {
    canvas.UiService().SubscribeEachSecondUpdate(*this);
}

void CommonRewardAdsHelper::ShowVideoAd() {
    videoAdStarted_ = true;
    WatchVideo().Forget();
}

engine::Task<> CommonRewardAdsHelper::WatchVideo() {
    const AdsResult result = co_await AdsHelper::TryToShowAd(AdPlaceType::AfterFight);
    LogOf<CommonRewardAdsHelper>().DebugFormat("ShowVideoAd AfterFight Callback {0}", result);
    // A video that was broken off or never loaded counts as not watched, yet is still delivered,
    // with false.
    VideoAdFinished = result == AdsResult::Completed;
    if (result == AdsResult::AdNotLoaded) {
        const auto texts = commonReward_.Localization();
        commonReward_.UiHelper<UiPopUpHelper>().ShowNotification(texts.VideoAdsPopUpFailedLoadTitle(),
                                                                 texts.VideoAdsPopUpFailedLoadDescription());
    }
    // Set last, so that a tick finds the result already written.
    hasAdsResult_ = true;
}

void CommonRewardAdsHelper::EachSecondUpdate() {
    if (videoAdStarted_ && hasAdsResult_) VideoAdShowCallback(VideoAdFinished);
}

void CommonRewardAdsHelper::VideoAdShowCallback(bool watched) {
    // Both flags fall before the delivery starts, or the ticks during its one-second wait would
    // deliver the same result again.
    videoAdStarted_ = hasAdsResult_ = false;
    commonReward_.StartRoutine(DeliverResult(watched));
}

engine::Task<> CommonRewardAdsHelper::DeliverResult(bool watched) {
    VideoAdFinished = watched;
    co_await engine::WaitSeconds(1);
    // The session may have died unnoticed behind the video, and the bonus must not be claimed on a dead one.
    commonReward_.CoreService().ConnectionService.GoToReconnect();
    // Called through a copy, so the callback may replace or clear `VideoWatchedResult` while it
    // runs.
    if (const auto callback = VideoWatchedResult) callback(watched);
}

void CommonRewardAdsHelper::AddReward(StrategyGameService& strategyGameService) {
    // Once the bonus is no longer available, the call ends with a logged error and no command is
    // sent.
    if (!strategyGameService.GameWorld->Strategy().Player.GetPlayer().MultiplayerBonusRewardIsAvailable) {
        return LogOf<CommonRewardAdsHelper>().Error(
            "Trying to AddReward while MultiplayerBonusRewardIsAvailable is false");
    }
    strategyGameService.TryExecute(ReceiveMultiplayerBonusRewardCommand());
}

}  // namespace scorvex
