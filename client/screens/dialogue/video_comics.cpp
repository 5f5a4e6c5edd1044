/*
 * Plays a video from an address inside a canvas, removes a comics node, and fits an object's scale
 * to the screen. ShowComics removes the last player, creates the next and returns a task; once the
 * player is prepared, its picture is shown and playback starts. Both the video's end and the close
 * button go through DestroyVideoPlayer, which completes the task. A failure is only logged and
 * does not complete it by itself, so the delayed close button is then the way out.
 */
#include "client/screens/dialogue/video_comics.h"

#include <algorithm>

#include "base/composite_format.h"
#include "base/encoding.h"
#include "base/text.h"
#include "client/core/core_service.h"
#include "client/core/loading/game_settings.h"
#include "engine/core/log.h"
#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"
#include "engine/ui/screen.h"

namespace scorvex {
namespace {

/// A name as one segment of an address: every byte but letters, digits and "-._~" escaped, and a name of dots alone
/// escaped too, so that no name climbs out of its folder.
std::string PathSegment(std::string_view name) {
    std::string segment = EscapeUriData(name);
    if (!segment.empty() && segment.find_first_not_of('.') == std::string::npos) {
        std::string dots;
        for (std::size_t i = 0; i < segment.size(); ++i) dots += "%2E";
        segment = std::move(dots);
    }
    return segment;
}

}  // namespace

SCORVEX_COMPONENT(UiVideoComicsCanvas, UiCanvas, preloader_, renderTargetForComics_, closeButton_, closeContainer_)

void UiVideoComicsCanvas::Initialize() {
    UiCanvas::Initialize();
    closeButton_->Clicked.Connect(*this, [this] { DestroyVideoPlayer(); });
}

std::string UiVideoComicsCanvas::GetVideoUrl(const std::string& comicsName) const {
    std::string base = CoreService().GameSettings->ComicsAddress;
    // The slash is added only where it is missing. With the base "base" and the name "intro" the
    // result is "base/intro/intro_ld.mp4": the name serves as both folder and file.
    if (!base.empty() && base.back() != '/') base += '/';
    const std::string name = PathSegment(comicsName);
    const std::string url =
        base + Format("{0}/{1}{2}.{3}", name, name, UseLightModeVideo() ? "_ld" : "", GetVideoFormat());
    Log().Debug("video comics url is " + url);
    return url;
}

engine::Task<> UiVideoComicsCanvas::ShowComics(const std::string& comicsName) {
    // Whoever still waits for the earlier video is released before its source is replaced below.
    if (taskCompletionSource_) taskCompletionSource_->TrySetCanceled();
    // The last video goes with its delay, so that neither its end nor its close button reaches this one.
    RemoveVideoPlayer();
    closeContainer_->SetActive(false);
    renderTargetForComics_->GetNode().SetActive(false);
    CreateVideoPlayer(GetVideoUrl(comicsName));
    taskCompletionSource_.emplace();
    return taskCompletionSource_->AsTask();
}

void UiVideoComicsCanvas::CreateVideoPlayer(const std::string& url) {
    auto& player = GetNode().AddComponent<engine::VideoPlayer>();
    player.Url = url;
    // The handlers compare this handle with the current one, so a late signal from a replaced
    // player changes nothing.
    const engine::Handle<engine::VideoPlayer> self(&player);
    player.Ended.Connect(*this, [this, self] {
        if (self && videoPlayer_ == self) DestroyVideoPlayer();
    });
    player.Failed.Connect(*this, [this, self](std::string_view message) {
        if (self) Log().Error("video player catch error: " + std::string(message));
    });
    player.Prepared.Connect(*this, [this, self] {
        if (self && videoPlayer_ == self) VideoPlayerOnPrepareCompleted();
    });
    videoPlayer_ = self;
    ShowPreloader();
    player.Prepare();
    // The delay counts from the start of preparation, so the button also appears over a video that
    // is already running.
    forceCloseButtonRoutine_ = engine::After(*this, WaitForForceExit, [this] { closeContainer_->SetActive(true); });
}

void UiVideoComicsCanvas::VideoPlayerOnPrepareCompleted() {
    HidePreloader();
    engine::VideoPlayer* player = videoPlayer_.Get();
    if (!player) return;
    renderTargetForComics_->GetNode().SetActive(true);
    renderTargetForComics_->Texture = player->Frame();
    player->Play();
}

// Also runs when there is no player, as on the first ShowComics. Stopping the delayed task keeps
// it from showing the close button early over the next video.
void UiVideoComicsCanvas::RemoveVideoPlayer() {
    forceCloseButtonRoutine_.Stop();
    forceCloseButtonRoutine_ = {};
    if (engine::VideoPlayer* player = videoPlayer_.Get()) {
        player->Stop();
        player->Destroy();
    }
    videoPlayer_ = {};
    // The picture would otherwise keep pointing at a frame of the player just destroyed.
    renderTargetForComics_->Texture = nullptr;
}

void UiVideoComicsCanvas::DestroyVideoPlayer() {
    RemoveVideoPlayer();
    Close();
}

// Completes the task but does not touch the player, which is why DestroyVideoPlayer removes that
// first.
void UiVideoComicsCanvas::Close() {
    closeContainer_->SetActive(false);
    if (taskCompletionSource_) taskCompletionSource_->TrySetResult();
}

void ComicsController::Stop() {
    if (!CurrentComics.Comics) return;
    CurrentComics.Comics->Destroy();
    // Resetting the whole record also returns the type to None, and a second call ends at the
    // check above.
    CurrentComics = {};
}

SCORVEX_COMPONENT(UiComicsScaler, engine::Component, baseScale_, baseAspectRatio_)

void UiComicsScaler::OnUpdate() {
    // A zero on any axis leaves the scale alone. The screen size is not remembered in that case,
    // so the check runs again on the next update.
    if (baseScale_.X == 0 || baseScale_.Y == 0 || baseScale_.Z == 0) {
        engine::WriteLog(engine::LogKind::Warning, Format("base scale value contains 0 value : ({0}, {1}, {2})",
                                                          baseScale_.X, baseScale_.Y, baseScale_.Z));
        return;
    }
    const auto& screen = engine::Screen::Current();
    if (screen.Width == width_ && screen.Height == height_) return;
    width_ = screen.Width;
    height_ = screen.Height;
    // The height is raised to at least 1 so that a screen of no height does not divide by zero.
    const float ratio = static_cast<float>(width_) / static_cast<float>(std::max(height_, 1));
    // With the reference 1.6, a 1200 by 1000 screen has the ratio 1.2 and gets 0.75 of the base
    // scale; 1920 by 1080 is wider than the reference and keeps the base scale.
    GetNode().SetLocalScale(baseAspectRatio_ <= ratio ? baseScale_ : baseScale_ * (ratio / baseAspectRatio_));
}

}  // namespace scorvex
