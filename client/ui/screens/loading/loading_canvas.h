#pragma once

#include <deque>

#include "base/shared.h"
#include "client/core/loading/progress_data.h"
#include "client/core/time_elapser.h"
#include "client/ui/framework/ui_canvas.h"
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
    /// The last queued source has played out.
    bool IsCompleted() const { return isCompleted_; }
    void OnTransitionStarted(const UiStateMoveTransition& transition, CanvasTransitionType type) override;

    /// The built-in flavour text of a message number from 1 to 10.
    static std::string Message(int index);

private:
    void OnCreated() override;
    void NextProgress();
    engine::Task<> Play(Shared<ProgressData> progress);
    void UpdateMessage();
    void ReleaseBackground();

    engine::Handle<engine::Node> background_;
    engine::Handle<UiProgressElement> progressElementTemplate_;
    engine::Handle<engine::Button> contactSupportButton_;

    std::deque<Shared<ProgressData>> queue_;
    engine::Handle<UiProgressElement> progressElement_;
    Shared<ProgressData> progressData_;
    engine::Task<> playback_;
    TimeElapser textTimer_{true};
    int messageIndex_ = 0;
    bool isCompleted_ = false;
    bool isBackgroundReleased_ = false;
};

/// The label that shows while a state's canvases load.
class UiLoadingTextCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    void Initialize() override;
};

}  // namespace scorvex
