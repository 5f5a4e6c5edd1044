#pragma once

#include <string>

#include "client/core/ui_helper.h"
#include "client/ui/framework/ui_canvas.h"
#include "engine/tasks/task.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/video/video_player.h"

namespace scorvex {

/// Plays a story video full screen, without sound. The loading sign shows while the video is prepared; the close button
/// comes after a delay, so that a video that cannot be played never holds the player.
class UiVideoComicsCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    /// Seconds before the close button shows.
    static constexpr float WaitForForceExit = 10.0f;

    void Initialize() override;

    /// Ends when the video is over or closed; a later call cancels an earlier one's task.
    engine::Task<> ShowComics(const std::string& comicsName);
    std::string GetVideoUrl(const std::string& comicsName) const;
    void DestroyVideoPlayer();
    void Close() override;
    void VideoPlayerOnPrepareCompleted();
    void ShowPreloader() { preloader_->SetActive(true); }
    void HidePreloader() { preloader_->SetActive(false); }
    static bool UseLightModeVideo() { return true; }
    static std::string GetVideoFormat() { return "mp4"; }

private:
    void CreateVideoPlayer(const std::string& url);
    /// Stops and removes the player of the last video, whose reactions then reach nothing.
    void RemoveVideoPlayer();

    engine::Handle<engine::Node> preloader_;
    engine::Handle<engine::Image> renderTargetForComics_;
    engine::Handle<engine::Button> closeButton_;
    engine::Handle<engine::Node> closeContainer_;
    engine::Handle<engine::VideoPlayer> videoPlayer_;
    engine::Task<> forceCloseButtonRoutine_;
    std::optional<engine::CompletionSource<>> taskCompletionSource_;
};

/// Removes the animated comics object that is on show, if any.
class ComicsController final : public UiHelper {
public:
    enum class ComicsType : std::int32_t { None, ComicsBattle };

    struct ComicsStruct {
        ComicsType Type = ComicsType::None;
        engine::Handle<engine::Node> Comics;
    };

    using UiHelper::UiHelper;

    void Stop();

    ComicsStruct CurrentComics;
    static constexpr std::string_view ComicsPath = "3DObjects/UiAnimations/";
};

/// Keeps an object's scale fitted to the shape of the screen: narrower than the reference shrinks it.
class UiComicsScaler final : public engine::Component {
public:
    static const RecordType& Table();

protected:
    void OnUpdate() override;

private:
    engine::Vec3 baseScale_ = engine::Vec3::One();
    float baseAspectRatio_ = 1.6f;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
};

}  // namespace scorvex
