/*
 * Runs rewarded videos from a screen's request to its answer. AdsHelper maps a place to a
 * placement name and asks the MobileAdsHelper engine service, which passes the show on to the
 * video service and hears back as its listener. Readiness is kept in readyToShow_: a ready report
 * adds a name and a show takes it out. The outcome returns through the one stored callback, which
 * TryToShowAd turns into an awaited result.
 */
#include "client/core/services/ads/ads_helper.h"

#include <algorithm>
#include <array>
#include <optional>

#include "base/build_parameters.h"
#include "client/core/services/ads/placeholder_video.h"
#include "client/core/services/keys_container.h"
#include "client/net/logging/game_log.h"
#include "engine/core/engine.h"
#include "engine/tasks/waits.h"

namespace scorvex {
namespace {

struct Placement {
    AdPlaceType Place;
    const char* Name;
};

constexpr std::array<Placement, 3> Placements{{
    {AdPlaceType::AfterFight, "afterfight"},
    {AdPlaceType::Casino, "casino"},
    {AdPlaceType::Training, "training"},
}};

/// Exists, as an engine service, from `AdsHelper::Init` on.
MobileAdsHelper* FindMobileAds() { return engine::Engine::Current().FindService<MobileAdsHelper>(); }

// Null both for a place outside the table and before Init, so callers that get a placement may use
// FindMobileAds without a check.
const Placement* FindPlacement(AdPlaceType place) {
    const auto found = std::ranges::find(Placements, place, &Placement::Place);
    return FindMobileAds() && found != Placements.end() ? &*found : nullptr;
}

std::unique_ptr<IRewardedVideoService> MakePlaceholder() {
    std::vector<std::string> names;
    for (const Placement& placement : Placements) names.emplace_back(placement.Name);
    return std::make_unique<PlaceholderVideoService>(std::move(names));
}

}  // namespace

// Initialize comes in the body, once the other members exist, because a service may report
// placements ready during that very call, as the placeholder does.
MobileAdsHelper::MobileAdsHelper(std::unique_ptr<IRewardedVideoService> service, bool testMode)
    : log_(GameLogManager::Default().GetLogger<MobileAdsHelper>(LogGroup::Plugins)), service_(std::move(service)) {
    log_.Info("Ads inited with appid " + GetAppId());
    service_->Initialize(GetAppId(), testMode, *this);
}

std::string MobileAdsHelper::GetAppId() { return std::string(KeysContainer::AdsGameId); }

// The service is asked only about placements it has reported ready and that haven't been shown
// since; otherwise the answer is Waiting.
AdState MobileAdsHelper::GetPlacementState(const std::string& placement) const {
    return IsReadyToShow(placement) ? service_->GetPlacementState(placement) : AdState::Waiting;
}

// A refused show answers false at once, inside this call, so the caller isn't left waiting.
void MobileAdsHelper::ShowAd(const std::string& placement, Callback callback) {
    if (log_.IsDebugEnabled()) LogServiceState(placement);
    const bool isBusy = !service_->IsInitialized() || service_->IsShowing();
    if (isBusy) log_.Info("ShowAd failed " + placement);
    if (isBusy || !IsReadyToShow(placement)) {
        if (callback) callback(false);
        return;
    }
    // Stored before Show, since the service may report an error from inside that call.
    onVideoAdCallback_ = std::move(callback);
    service_->Show(placement);
    // After the show, so that a ready report made while it starts is spent with it.
    std::erase(readyToShow_, placement);
}

void MobileAdsHelper::LogServiceState(const std::string& placement) const {
    // The empty name asks about the service's default placement.
    const AdState anyState = service_->GetPlacementState({});
    const AdState state = service_->GetPlacementState(placement);
    log_.DebugFormat("ShowAd supported {0}", service_->IsSupported());
    log_.DebugFormat("ShowAd isInitialized {0}", service_->IsInitialized());
    log_.DebugFormat("ShowAd IsReady {0}", anyState == AdState::Ready);
    log_.DebugFormat("ShowAd IsReady addKeyCode {0} {1}", placement, state == AdState::Ready);
    log_.DebugFormat("ShowAd GetPlacementState {0}", anyState);
    log_.DebugFormat("ShowAd GetPlacementState addKeyCode {0} {1}", placement, state);
}

bool MobileAdsHelper::IsReadyToShow(const std::string& placement) const {
    return std::ranges::find(readyToShow_, placement) != readyToShow_.end();
}

void MobileAdsHelper::OnAdsReady(const std::string& placement) {
    log_.Debug("OnAdsReady " + placement);
    // A repeated report adds nothing, so two reports before a show still allow one show.
    if (!IsReadyToShow(placement)) readyToShow_.push_back(placement);
}

void MobileAdsHelper::OnAdsDidError(const std::string& message) {
    log_.Debug("OnAdsDidError " + message);
    if (onVideoAdCallback_) onVideoAdCallback_(false);
}

void MobileAdsHelper::OnAdsDidStart(const std::string& placement) { log_.Debug("OnAdsDidStart " + placement); }

void MobileAdsHelper::OnAdsDidFinish(const std::string& placement, VideoResult result) {
    log_.DebugFormat("OnAdsDidFinish {0} {1}", placement, result);
    // Skipped and Failed both count as not watched.
    if (onVideoAdCallback_) onVideoAdCallback_(result == VideoResult::Finished);
}

void AdsHelper::Init(std::unique_ptr<IRewardedVideoService> service) {
    if (FindMobileAds()) return;
    engine::Engine::Current().AddService<MobileAdsHelper>(service ? std::move(service) : MakePlaceholder(),
                                                          BuildParameters::IsTestBuild);
}

bool AdsHelper::IsAdAvailable(AdPlaceType place) { return FindPlacement(place) != nullptr; }

AdState AdsHelper::CanShowAd(AdPlaceType place) {
    const Placement* placement = FindPlacement(place);
    return placement ? FindMobileAds()->GetPlacementState(placement->Name) : AdState::Disabled;
}

// Disabled, NotAvailable and NoFill give AdNotLoaded. Waiting goes on to ShowAd, which refuses a
// placement not reported ready, and that false comes out as Canceled.
engine::Task<AdsResult> AdsHelper::TryToShowAd(AdPlaceType place) {
    const AdState state = CanShowAd(place);
    if (state != AdState::Ready && state != AdState::Waiting) co_return AdsResult::AdNotLoaded;

    // Shared with the callback, because MobileAdsHelper keeps its copy after this coroutine ends.
    // Empty means no answer yet, false means not watched.
    const auto watched = std::make_shared<std::optional<bool>>();
    FindMobileAds()->ShowAd(FindPlacement(place)->Name, [watched](bool value) { *watched = value; });
    co_await engine::WaitUntil([answer = watched.get()] { return answer->has_value(); });
    co_return **watched ? AdsResult::Completed : AdsResult::Canceled;
}

}  // namespace scorvex
