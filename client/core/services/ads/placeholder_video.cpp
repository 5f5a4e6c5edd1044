#include "client/core/services/ads/placeholder_video.h"

#include <algorithm>

#include "engine/assets/assets.h"
#include "engine/core/time.h"
#include "engine/tasks/waits.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"

namespace scorvex {

using namespace engine;

namespace {

constexpr float VideoSeconds = 3;

}  // namespace

void PlaceholderVideoService::Initialize(const std::string&, bool, IRewardedVideoListener& listener) {
    listener_ = &listener;
    for (const std::string& placement : placements_) listener.OnAdsReady(placement);
}

// The empty placement skips the list check and gets the general state.
AdState PlaceholderVideoService::GetPlacementState(const std::string& placement) const {
    if (!placement.empty() && std::ranges::find(placements_, placement) == placements_.end())
        return AdState::NotAvailable;
    return IsInitialized() && !IsShowing() ? AdState::Ready : AdState::Waiting;
}

void PlaceholderVideoService::Show(const std::string& placement) { Play(placement); }

Task<> PlaceholderVideoService::Play(std::string placement) {
    const Handle<Node> layout = Assets::Current().LoadTemplate(TemplateName);
    if (!layout) {
        listener_->OnAdsDidError("The placeholder video is missing.");
        co_return;
    }
    screen_ = Instantiate(*layout);
    screen_->KeepAcrossScenes();
    const Handle<Graphic> progress = screen_->FindDescendant("Progress")->GetComponent<Graphic>();
    const auto isSkipped = std::make_shared<bool>(false);
    screen_->GetComponentInChildren<Button>()->Clicked.Connect(*screen_, [isSkipped] { *isSkipped = true; });

    listener_->OnAdsDidStart(placement);
    // Unscaled time keeps the video running when game time is slowed or stopped. With 1.5 of 3
    // seconds elapsed, the bar is filled to 0.5.
    for (float elapsed = 0; elapsed < VideoSeconds && !*isSkipped; elapsed += Time::UnscaledDelta()) {
        progress->FillAmount = elapsed / VideoSeconds;
        co_await NextFrame();
    }
    // Destroyed before the reports, so that IsShowing is already false when the listener reacts.
    screen_->DestroyNow();
    listener_->OnAdsDidFinish(placement, *isSkipped ? VideoResult::Skipped : VideoResult::Finished);
    // MobileAdsHelper spent the placement's readiness on this show, so it needs a new report to
    // show again.
    listener_->OnAdsReady(placement);
}

}  // namespace scorvex
