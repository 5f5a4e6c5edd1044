#include "client/ui/screens/dialogue/video_comics.h"

#include "base/composite_format.h"
#include "client/core/core_service.h"
#include "client/core/loading/game_settings.h"
#include "engine/core/log.h"
#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"
#include "engine/ui/screen.h"

namespace scorvex {
namespace {

/// Under the content server's address.
constexpr std::string_view ComicsFolder = "Comics/";

}  // namespace

SCORVEX_COMPONENT(UiVideoComicsCanvas, UiCanvas, preloader_, renderTargetForComics_, closeButton_, closeContainer_)

void UiVideoComicsCanvas::Initialize() {
    UiCanvas::Initialize();
    closeButton_->Clicked.Connect(*this, [this] { DestroyVideoPlayer(); });
}

std::string UiVideoComicsCanvas::GetVideoUrl(const std::string& comicsName) const {
    std::string base = CoreService().GameSettings->GetContentAddress();
    if (!base.empty() && base.back() != '/') base += '/';
    const std::string url =
        base + std::string(ComicsFolder) +
        Format("{0}/{1}{2}.{3}", comicsName, comicsName, UseLightModeVideo() ? "_ld" : "", GetVideoFormat());
    Log().Debug("video comics url is " + url);
    return url;
}

engine::Task<> UiVideoComicsCanvas::ShowComics(const std::string& comicsName) {
    if (taskCompletionSource_) taskCompletionSource_->TrySetCanceled();
    closeContainer_->SetActive(false);
    renderTargetForComics_->GetNode().SetActive(false);
    CreateVideoPlayer(GetVideoUrl(comicsName));
    taskCompletionSource_.emplace();
    return taskCompletionSource_->AsTask();
}

void UiVideoComicsCanvas::CreateVideoPlayer(const std::string&) {
    // Without a player there is nothing to prepare: the video stays where one that cannot be loaded would.
    ShowPreloader();
    forceCloseButtonRoutine_.Stop();
    forceCloseButtonRoutine_ = engine::After(*this, WaitForForceExit, [this] { closeContainer_->SetActive(true); });
}

void UiVideoComicsCanvas::DestroyVideoPlayer() {
    forceCloseButtonRoutine_.Stop();
    Close();
}

void UiVideoComicsCanvas::Close() {
    closeContainer_->SetActive(false);
    if (taskCompletionSource_) taskCompletionSource_->TrySetResult();
}

void ComicsController::Stop() {
    if (!CurrentComics.Comics) return;
    CurrentComics.Comics->Destroy();
    CurrentComics = {};
}

SCORVEX_COMPONENT(UiComicsScaler, engine::Component, baseScale_, baseAspectRatio_)

void UiComicsScaler::OnUpdate() {
    if (baseScale_.X == 0 || baseScale_.Y == 0 || baseScale_.Z == 0) {
        engine::WriteLog(engine::LogKind::Warning, Format("base scale value contains 0 value : ({0}, {1}, {2})",
                                                          baseScale_.X, baseScale_.Y, baseScale_.Z));
        return;
    }
    const auto& screen = engine::Screen::Current();
    if (screen.Width == width_ && screen.Height == height_) return;
    width_ = screen.Width;
    height_ = screen.Height;
    const float ratio = static_cast<float>(width_) / static_cast<float>(std::max(height_, 1));
    GetNode().SetLocalScale(baseAspectRatio_ <= ratio ? baseScale_ : baseScale_ * (ratio / baseAspectRatio_));
}

}  // namespace scorvex
