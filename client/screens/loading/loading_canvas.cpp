/*
 * Plays the progress of long operations one at a time on a loading screen, and draws a separate
 * window for the size of a bundle download. A source enters through `AddProgressData`, waits in
 * `queue_`, and `NextProgress` moves it to `progressData_` and starts `Play`, which hands it to
 * the bar after the one used last. That bar polls the source each frame in a coroutine of its own
 * and raises a flag when done; `Play` waits for the flag, hides the bar, clears `progressData_`
 * and calls `NextProgress` again. A non-null `progressData_` is thus what keeps two sources from
 * playing at once. `UiLoading` shares nothing with this queue: its setters store megabytes and
 * redraw through `Refresh`.
 */
#include "client/screens/loading/loading_canvas.h"

#include <cmath>

#include "base/enums.h"
#include "base/number_text.h"
#include "client/core/loading/bundle_loader.h"
#include "client/core/platform.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/session_events.h"
#include "client/ui/framework/canvas_helper.h"
#include "client/ui/framework/ui_state.h"
#include "client/ui/helpers/single_campaign_helper.h"
#include "client/ui/resources/language_helper.h"
#include "client/ui/widgets/localization_setter.h"
#include "engine/scene/fields.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/game_data.h"
#include "shared/data/model/precompiled_strings.h"
#include "shared/server_api/account_messages.h"

namespace scorvex {
namespace {

constexpr int MessageCount = 10;
constexpr const char* ContactSupport = "UiContactSupport";
constexpr float MessageSeconds = 3;
constexpr float GapSeconds = 0.5f;
/// Above this a linear source counts as done; compared in single precision.
constexpr float LinearEnd = 0.999f;

// `In` and `Out` are triggers of the block animator and `Closed` is a state of it. The rest belong
// to the line animator: `ProgressParameter` is a float parameter, the others are states.
const engine::NameHash In("In");
const engine::NameHash Out("Out");
const engine::NameHash Closed("PreloaderClosed");
const engine::NameHash ProgressParameter("progress");
const engine::NameHash FirstFrame("ProgressImage0Frame");
const engine::NameHash LastFrame("ProgressImage100Frame");
const engine::NameHash Linear("LinearProgress");
const engine::NameHash Completed("Completed");

bool IsState(const engine::Animator& animator, engine::NameHash state) { return animator.CurrentState().IsName(state); }

/// Whether the player has won the first tutorial battle.
bool IsFirstTutorialBattleFinished(UiContext& context) {
    const auto missions = context.UiHelper<SingleCampaignHelper>().GetCompletedMissions();
    return std::ranges::any_of(missions,
                               [](const CampaignMission* mission) { return mission->Id == "TutorialMission1"; });
}

}  // namespace

SCORVEX_COMPONENT(UiProgressElement, engine::Component, NextProgressElement, blockAnimator_, progressLineAnimator_,
                  progressTitle_, progressText_, progressTextLayout_, progressTextWidthMegabytes_,
                  progressTextWidthPercents_)
SCORVEX_COMPONENT(UiLoadingCanvas, UiCanvas, background_, progressElementTemplate_, contactSupportButton_)
SCORVEX_COMPONENT(UiLoadingTextCanvas, UiCanvas)
SCORVEX_COMPONENT(UiLoading, UiCanvas, progressObject_, progressBar_, progressText_, currentBundleName_, initText_,
                  loadingWindow_, bundlesLoadingWindow_, popupBar_, popupTitle_, popupDescription_, popupDownloaded_,
                  sizeLabel_, ShowInitActivated)

// A bar.

std::string UiProgressElement::ProgressText(const ProgressData& progress) {
    switch (progress.ProgressTextType) {
        case ProgressTextType::Megabytes: {
            // The cast cuts the fraction off, so the full size shows only once the progress
            // reaches 1: half of 25 gives 12.5 and reads "12Mb / 25Mb".
            const auto done =
                static_cast<std::int32_t>(progress.Progress() * static_cast<float>(progress.SizeInMegabytes));
            return fmt::format("{}Mb / {}Mb", done, progress.SizeInMegabytes);
        }
        case ProgressTextType::Percents: {
            // Rounds to the nearest whole, unlike the megabytes, so 0.996 already reads "100%"
            // while the source is still running.
            const float percents = progress.Progress() * 100.0f;
            return fmt::format("{}%", static_cast<std::int32_t>(std::nearbyintf(percents)));
        }
        case ProgressTextType::None: break;
    }
    return {};
}

void UiProgressElement::SetProgress(Shared<ProgressData> progress) {
    // The routine of the previous source must end first, or it would go on writing to the same
    // animators and label after the reset below.
    routine_.Stop();
    progressText_->GetNode().SetActive(progress && progress->ProgressTextType != ProgressTextType::None);
    progressData_ = std::move(progress);
    blockAnimator_->ResetTrigger(In);
    blockAnimator_->ResetTrigger(Out);
    blockAnimator_->Play(Closed);
    // `Play` polls this flag right after the call. A true left from the bar's previous turn would
    // end the new source at once.
    isComplete_ = false;
    Show();
    progressLineAnimator_->SetFloat(ProgressParameter, 0);
    progressLineAnimator_->Play(FirstFrame);
    routine_ = UpdateProgress();
    routine_.Forget();
}

// Follows the source in one of two ways. A linear source freezes the line animator and sets its
// position by hand each frame; any other lets the animator run at normal speed and only feeds it
// the progress parameter. The mode is read once, which holds because `SetProgress` stops this
// routine before it swaps the source.
engine::Task<> UiProgressElement::UpdateProgress() {
    const bool isLinear = progressData_ && progressData_->IsLinear;
    const bool isMegabytes = progressData_ && progressData_->ProgressTextType == ProgressTextType::Megabytes;
    progressTextLayout_->MinSize.X =
        static_cast<float>(isMegabytes ? progressTextWidthMegabytes_ : progressTextWidthPercents_);
    progressLineAnimator_->Speed = isLinear ? 0.0f : 1.0f;

    // The number is written at least once, even for a source that is done before its bar plays.
    while (true) {
        if (progressData_) {
            // A download's own fraction is copied in before the text and the bar read it, so both
            // show the same value in a frame.
            if (progressData_->WebRequestProgress) {
                progressData_->SetProgress(progressData_->WebRequestProgress->Progress());
            }
            if (progressData_->ProgressTextType != ProgressTextType::None) {
                progressText_->Text = ProgressText(*progressData_);
            }
            if (isLinear) {
                // With the speed at 0 the state stays where it is put: a progress of 0.25 holds it
                // a quarter of the way through.
                progressLineAnimator_->Play(Linear, 0, progressData_->Progress());
            } else {
                progressLineAnimator_->SetFloat(ProgressParameter, progressData_->Progress());
            }
        }
        co_await engine::NextFrame();
        if (IsProgressAnimationCompleted() || (isLinear && progressData_ && progressData_->Progress() > LinearEnd)) {
            break;
        }
    }
    // The flag goes up a frame before the closing state is played, so `Play` can start hiding the
    // bar while this routine still has its last writes to do.
    isComplete_ = true;
    co_await engine::NextFrame();
    progressLineAnimator_->Play(Completed);
    progressLineAnimator_->SetFloat(ProgressParameter, 1);
}

// The animator reaching its last frame is the usual end. A completed time-out promise ends the bar
// too, wherever the animation stands.
bool UiProgressElement::IsProgressAnimationCompleted() const {
    if (IsState(*progressLineAnimator_, LastFrame)) return true;
    return progressData_ && progressData_->TimeOutPromise && progressData_->TimeOutPromise->IsCompleted();
}

// Only starts the way out: the routine keeps running and `isComplete_` is left as it is.
void UiProgressElement::Hide() {
    blockAnimator_->SetTrigger(Out);
    progressLineAnimator_->SetFloat(ProgressParameter, 0);
}

void UiProgressElement::Show() { blockAnimator_->SetTrigger(In); }

// The screen.

void UiLoadingCanvas::OnCreated() {
    UiCanvas::OnCreated();
    contactSupportButton_->GetNode().SetActive(false);
}

void UiLoadingCanvas::Initialize() {
    UiCanvas::Initialize();
    contactSupportButton_->Clicked.Connect(*this,
                                           [this] { UiService().UiCanvasHelper->GetOrCreatePopup(ContactSupport); });
    MessageBroker::Ui.Receive<UiAccountLoadingEvent>().Subscribe(
        *this, [this](const auto&) { contactSupportButton_->GetNode().SetActive(true); });
    MessageBroker::Ui.Receive<UiAccountLockStateInfoReceivedEvent>().Subscribe(*this, [this](const auto& event) {
        // The server's answer may carry no lock state: nothing is locked then.
        if (!event.accountLockStateInfo || event.accountLockStateInfo->Status == api::AccountLockStatus::None) return;
        Log().WarnFormat("progress is hidden. Reason is - lockStateInfo:{0}", event.accountLockStateInfo->ToString());
        // The event can arrive before a bar has been chosen, hence the check. Clearing the queue
        // drops the waiting sources only; the current one stays in `progressData_` until its
        // `Play` ends.
        if (progressElement_) progressElement_->Hide();
        queue_.clear();
    });
}

void UiLoadingCanvas::Init() {
    // The first source plays in the partner, since each source moves on to the next bar.
    progressElement_ = progressElementTemplate_;
    Show();
    UpdateMessage();
}

// The number becomes part of an enum name, 3 giving `PreloaderText3`, so each number up to
// `MessageCount` needs an entry of that name.
std::string UiLoadingCanvas::Message(int index) {
    const auto id = ParseEnum<PrecompiledStringId>("PreloaderText" + std::to_string(index));
    return std::string(LocalizedStringsPrecompiled::GetString(id));
}

void UiLoadingCanvas::UpdateMessage() {
    if (!textTimer_.TimeIsElapsed(MessageSeconds)) return;
    // Keeps the index within 1 to 10: the initial 0 gives 1, 9 gives 10, and 10 wraps to 1.
    messageIndex_ = messageIndex_ % MessageCount + 1;
    ShowMessage();
}

// Both bars get the text, so the one that comes in next already carries the current message.
void UiLoadingCanvas::ShowMessage() {
    const std::string text = Message(messageIndex_);
    progressElementTemplate_->SetMessage(text);
    progressElementTemplate_->NextProgressElement->SetMessage(text);
}

void UiLoadingCanvas::UpdateLocalization() {
    // The canvas lives on after start-up, so its built-in labels (the support button's) follow the language too.
    for (auto* setter : GetNode().GetComponentsInChildren<UiLocalizationSetter>(engine::Search::IncludeInactive)) {
        setter->SetPrecompiledText();
    }
    // The message shown stays, in the new language.
    if (messageIndex_ > 0) ShowMessage();
}

void UiLoadingCanvas::AddProgressData(Shared<ProgressData> progress) {
    // Sources are compared by address, so two separate objects with equal contents both get
    // queued.
    if (progress == progressData_ || std::ranges::find(queue_, progress) != queue_.end()) return;
    isCompleted_ = false;
    queue_.push_back(std::move(progress));
    NextProgress();
}

void UiLoadingCanvas::SubscribeProgressUpdate(Shared<WebRequestProgress> webRequestProgress) {
    // The source is remembered as well as queued, so `FinishBundleProgress` can reach it whether
    // it is waiting or playing.
    webRequestProgressData_ =
        std::make_shared<ProgressData>("", ProgressTextType::Percents, std::move(webRequestProgress), false);
    AddProgressData(webRequestProgressData_);
}

void UiLoadingCanvas::FinishBundleProgress() {
    // Taking the pointer out first makes a second call do nothing.
    if (const auto progress = std::exchange(webRequestProgressData_, nullptr)) progress->SetProgress(1);
}

void UiLoadingCanvas::NextProgress() {
    Log().DebugFormat("Next progress {0}, queue count:{1}", progressData_ ? progressData_->ToString() : "null",
                      queue_.size());
    // Called both when a source is added and when one ends; while one is playing the new one just
    // waits its turn.
    if (progressData_ || queue_.empty()) return;
    progressData_ = std::move(queue_.front());
    queue_.pop_front();
    playback_ = Play(progressData_);
    playback_.Forget();
}

// The source is taken by value, so the coroutine holds its own reference across its waits.
engine::Task<> UiLoadingCanvas::Play(Shared<ProgressData> progress) {
    isCompleted_ = false;
    if (!progressElement_) progressElement_ = progressElementTemplate_;  // before `Init`
    // The bars link to each other, so this step alternates between them, and a bar going out is
    // not reused by the very next source.
    progressElement_ = progressElement_->NextProgressElement;
    progressElement_->SetProgress(progress);
    Log().Debug("Start progress " + progress->ToString());
    Log().Debug("In element " + progressElement_->GetNode().Path());
    while (!progressElement_->IsCompleted()) {
        UpdateMessage();
        co_await engine::NextFrame();
    }
    progressElement_->Hide();
    // `progressData_` stays set during the gap, so a source added now waits until the old bar has
    // had this time to leave.
    co_await engine::WaitSeconds(GapSeconds);
    // Must be cleared before `NextProgress`, which returns at once while it is set. `isCompleted_`
    // turns true only if nothing is left waiting.
    progressData_ = nullptr;
    isCompleted_ = queue_.empty();
    NextProgress();
}

void UiLoadingCanvas::OnTransitionStarted(const UiStateMoveTransition& transition, CanvasTransitionType type) {
    UiCanvas::OnTransitionStarted(transition, type);
    if (!transition.UiStateToMove) return;
    const UiState& to = *transition.UiStateToMove;
    const UiState* from = transition.UiStateFromMove;
    if (to.IsExactly<UiTutorialBattleState>()) {
        // The background stays when the tutorial battle follows directly on initializing, or when
        // the first tutorial mission is not yet won. An unknown previous state counts as not
        // initializing.
        if ((!from || !from->IsExactly<UiInitializingState>()) && IsFirstTutorialBattleFinished(*this)) {
            ReleaseBackground();
        }
    } else if (to.IsExactly<UiBattleLoadingState>() && (!from || !from->IsExactly<UiTutorialBattleState>())) {
        ReleaseBackground();
    }
}

void UiLoadingCanvas::ReleaseBackground() {
    // Runs once: nothing here puts the pictures back, so later transitions have nothing to
    // release.
    if (std::exchange(isBackgroundReleased_, true)) return;
    for (auto* image : background_->GetComponentsInChildren<engine::Image>(engine::Search::IncludeInactive)) {
        image->Picture = nullptr;
    }
    background_->SetActive(false);
}

// The bundle window.

namespace {

/// Megabytes as the window shows them: to one decimal.
float RoundedToTenths(float megabytes) { return std::nearbyintf(megabytes * 10) / 10; }

}  // namespace

void UiLoading::Initialize() {
    UiCanvas::Initialize();
    GetNode().KeepAcrossScenes();
    Show();
    sizeLabel_->Text.clear();
    const auto texts = Localization();
    popupTitle_->Text = texts.BundlesDownloadPopUpTitle();
    popupDescription_->Text = texts.BundlesDownloadPopUpDescription();
}

void UiLoading::ActivateBundlesLoadingMode() {
    loadingWindow_->SetActive(false);
    bundlesLoadingWindow_->SetActive(true);
}

void UiLoading::SetBundlesSizeToLoad(float size) {
    Log().DebugFormat("SetBundlesSizeToLoad bundlesToLoadSize {0}", size);
    // The divisor is 1000, not 1024: 52340 becomes 52.34. Progress already reported is kept.
    maxBundlesSizeToLoad_ = size / 1000;
    Refresh();
}

// With a whole of 50 and 20 shown, a report of 15000 leaves 20, and one of 60000 gives 50.
void UiLoading::SetBundleSizeProgress(const LoadingBundleProgress& progress) {
    if (ShowInitActivated) return;
    // Never back, and never past the whole; `std::clamp` would need the bounds in order.
    currentProgress_ = std::min(std::max(progress.progress / 1000, currentProgress_), maxBundlesSizeToLoad_);
    // Has to come before the check below, since `Refresh` hides the init text that a full download
    // shows.
    Refresh();
    currentBundleName_->Text.clear();
    // The full bar stays under the text; only `ShowInit` puts it away.
    if (currentProgress_ >= maxBundlesSizeToLoad_) initText_->GetNode().SetActive(true);
}

void UiLoading::Refresh() {
    progressObject_->SetActive(true);
    progressText_->GetNode().SetActive(true);
    initText_->GetNode().SetActive(false);
    // A size of zero counts as complete, which also avoids dividing by zero.
    const float share = maxBundlesSizeToLoad_ > 0 ? currentProgress_ / maxBundlesSizeToLoad_ : 1.0f;
    progressBar_->FillAmount = share;
    popupBar_->FillAmount = share;
    const float current = RoundedToTenths(currentProgress_);
    const float max = RoundedToTenths(maxBundlesSizeToLoad_);
    if (Platform::IsWebGLBrowser) sizeLabel_->Text = fmt::format("{0}mb/{1}mb", NumberText(current), NumberText(max));
    if (HasCoreService()) {
        popupDownloaded_->Text = Localization().BundlesDownloadPopUpProgress(NumberText(current), NumberText(max));
    }
    // Uses the rounded sizes, so the number agrees with the labels rather than the bar: 12.34 of
    // 50 becomes 12.3 of 50, 24.6, and reads "24%". A size under 0.05 rounds to 0 and reads
    // "100%".
    const float percents = max > 0 ? current / max * 100 : 100;
    progressText_->Text = fmt::format("{}%", static_cast<std::int32_t>(percents));
}

// Swaps the bar for the init text; the next `Refresh` swaps them back.
void UiLoading::ShowInit() {
    initText_->GetNode().SetActive(true);
    progressObject_->SetActive(false);
    progressText_->GetNode().SetActive(false);
}

void UiLoading::GameDataLoaded(scorvex::GameData* data) const {
    if (!data || !initText_) return;
    // Only these two languages can come out; whatever is not Russian gets English.
    data->SetLanguage(LanguageHelper::UseRussianForPreloadedLocalization() ? "ru-RU" : "en-US");
}

// The label.

void UiLoadingTextCanvas::Initialize() {
    UiCanvas::Initialize();
    // A high order draws this label over canvases with a lower one.
    EngineCanvas().SortingOrder = 500;
}

}  // namespace scorvex
