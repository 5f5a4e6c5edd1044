#pragma once

#include <deque>

#include "base/shared.h"
#include "client/core/loading/progress_data.h"
#include "client/core/time_elapser.h"
#include "client/ui/framework/ui_canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"

namespace scorvex {

namespace engine {
class Button;
}

/// One of the loading screen's two bars: it plays a source's progress in, follows it, and plays out.
class UiProgressElement final : public engine::Component {
public:
    static const RecordType& Table();

    /// Starts over with `progress`; null shows the bar without a number.
    void SetProgress(Shared<ProgressData> progress);
    void Hide();
    void Show();
    void SetMessage(std::string_view text) { progressTitle_->Text = text; }
    bool IsCompleted() const { return isComplete_; }
    /// The number as it stands, for a source that shows one.
    static std::string ProgressText(const ProgressData& progress);

    engine::OptionalHandle<UiProgressElement> NextProgressElement;

private:
    engine::Task<> UpdateProgress();
    bool IsProgressAnimationCompleted() const;

    engine::Handle<engine::Animator> blockAnimator_;
    engine::Handle<engine::Animator> progressLineAnimator_;
    engine::Handle<engine::Label> progressTitle_;
    engine::Handle<engine::Label> progressText_;
    engine::Handle<engine::Box> progressTextLayout_;
    std::int32_t progressTextWidthMegabytes_ = 220;
    std::int32_t progressTextWidthPercents_ = 110;

    engine::Task<> routine_;
    Shared<ProgressData> progressData_;
    bool isComplete_ = false;
};

/// Shows the progress of long operations, one after the other, in two bars that take turns.
class UiLoadingCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    void Initialize() override;
    /// Shows the screen with its first message. The start-up calls this once.
    void Init();
    /// Queues a source, unless it is current or queued already.
    void AddProgressData(Shared<ProgressData> progress);
    /// Queues a source that follows a download of bundles, until `FinishBundleProgress`.
    void SubscribeProgressUpdate(Shared<WebRequestProgress> webRequestProgress);
    /// The same as `FinishBundleProgress`: the download it names is not looked at.
    void UnsubscribeProgressUpdate(const Shared<WebRequestProgress>&) { FinishBundleProgress(); }
    /// Completes the source of the download, if there is one.
    void FinishBundleProgress();
    /// The last queued source has played out.
    bool IsCompleted() const { return isCompleted_; }
    void OnTransitionStarted(const UiStateMoveTransition& transition, CanvasTransitionType type) override;

    /// The built-in flavour text of a message number from 1 to 10.
    static std::string Message(int index);

private:
    void OnCreated() override;
    void UpdateLocalization() override;
    void NextProgress();
    engine::Task<> Play(Shared<ProgressData> progress);
    void UpdateMessage();
    void ShowMessage();
    void ReleaseBackground();

    engine::Handle<engine::Node> background_;
    engine::Handle<UiProgressElement> progressElementTemplate_;
    engine::Handle<engine::Button> contactSupportButton_;

    std::deque<Shared<ProgressData>> queue_;
    engine::Handle<UiProgressElement> progressElement_;
    Shared<ProgressData> progressData_;
    engine::Task<> playback_;
    /// Its first check passes, so the first message shows at once and the next ones count from it.
    TimeElapser textTimer_{false};
    int messageIndex_ = 0;
    bool isCompleted_ = false;
    bool isBackgroundReleased_ = false;
    Shared<ProgressData> webRequestProgressData_;
};

struct LoadingBundleProgress;

/// A window of its own for a download of bundles, with the sizes in megabytes. Nothing in the game drives it yet.
class UiLoading final : public UiCanvas {
public:
    static const RecordType& Table();

    void Initialize() override;
    void ActivateBundlesLoadingMode();
    /// In kilobytes.
    void SetBundlesSizeToLoad(float size);
    void SetBundleSizeProgress(const LoadingBundleProgress& progress);
    void ShowInit();
    void ChangeInitText(std::string text) { initText_->Text = std::move(text); }
    /// Picks the language of the built-in texts for the data.
    void GameDataLoaded(scorvex::GameData* data) const;

    bool ShowInitActivated = false;

private:
    void Refresh();

    engine::Handle<engine::Node> progressObject_;
    engine::Handle<engine::Graphic> progressBar_;
    engine::Handle<engine::Label> progressText_;
    engine::Handle<engine::Label> currentBundleName_;
    engine::Handle<engine::Label> initText_;
    engine::Handle<engine::Node> loadingWindow_;
    engine::Handle<engine::Node> bundlesLoadingWindow_;
    engine::Handle<engine::Graphic> popupBar_;
    engine::Handle<engine::Label> popupTitle_;
    engine::Handle<engine::Label> popupDescription_;
    engine::Handle<engine::Label> popupDownloaded_;
    engine::Handle<engine::Label> sizeLabel_;
    /// In megabytes.
    float currentProgress_ = 0;
    float maxBundlesSizeToLoad_ = 0;
};

/// The label that shows while a state's canvases load.
class UiLoadingTextCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    void Initialize() override;
};

}  // namespace scorvex
