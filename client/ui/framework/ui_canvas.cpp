/*
 * Runs one canvas of the interface from set-up to destruction. A state's move enters at
 * RunTransition, which picks an animation, shows the canvas at once or hides it when the animation
 * has ended, and waits for a limited time. Initialize has to come first, since it finds the
 * animator and opacity group that transitions use. Showing stops a hiding that is still pending
 * and refreshes texts made in another language. The canvas also counts its running loads and
 * remembers the states that own it, which decide when TryUnloadAndDestroy may destroy it.
 */
#include "client/ui/framework/ui_canvas.h"

#include <algorithm>

#include <fmt/ranges.h>

#include "client/core/core_service.h"
#include "client/core/platform.h"
#include "client/ui/framework/canvas_helper.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/resources/language_helper.h"
#include "client/ui/widgets/localization_setter.h"
#include "client/ui/widgets/ui_extensions.h"
#include "engine/assets/assets.h"
#include "engine/scene/fields.h"

namespace scorvex {
namespace {

// In seconds. A transition stops waiting for its animation after this, so a clip that never ends
// cannot hold it up.
constexpr float AnimationTimeLimit = 5;
constexpr float NotchMargin = 100;

// The state being left comes first, so moving from A to B and from B to A look for different
// clips. It is dereferenced here, hence the check for an empty transition in RunTransition.
std::string AnimationNameOf(const UiStateMoveTransition& transition) {
    return UiExtensions::NameWithoutUiState(transition.UiStateFromMove->Name()) + "-" +
           UiExtensions::NameWithoutUiState(transition.UiStateToMove->Name());
}

std::string CurrentLanguage(const UiService& uiService) {
    const auto* languages = uiService.FindUiHelper<LanguageHelper>();
    return languages ? languages->CurrentLanguage : "";
}

void Stretch(engine::Box& box) {
    box.AnchorMin = {0, 0};
    box.AnchorMax = {1, 1};
    box.Pivot = {0.5f, 0.5f};
    box.Position = {};
}

}  // namespace

SCORVEX_COMPONENT(UiCanvas, engine::Component, mainRect_, canvasAnimator_, canvasGroup_, childCanvases_, overlay_,
                  saveAnchors_, OffsetOrder, IgnoreChildCanvases)

void UiCanvas::OnCreated() {
    // The listed children stay off until UpdateChildCanvases turns them on at a showing. With
    // IgnoreChildCanvases set, both places leave them alone.
    if (IgnoreChildCanvases) return;
    for (const auto& child : childCanvases_) child->SetEnabled(false);
}

void UiCanvas::Initialize() {
    PreloadResources();
    if (!canvasAnimator_) canvasAnimator_ = GetComponent<engine::Animator>();
    if (!canvasGroup_) canvasGroup_ = GetComponent<engine::OpacityGroup>();
    // Passes the present order back in, which lifts an overlay by OffsetOrder and OverlayOrder. A
    // second Initialize would lift it again.
    if (overlay_) SetSortingOrder(EngineCanvas().SortingOrder);
    Log().Debug("Canvas " + GetNode().Name() + " Initialized");
}

void UiCanvas::Close() {
    Log().Debug("Canvas " + GetNode().Name() + " Hidden");
    Hide();
}

// Its surroundings

CoreService& UiCanvas::CoreService() const { return *coreService_; }
bool UiCanvas::IsInCurrentState() const { return StateMachine().IsCurrentStateContainsCanvas(*this); }
GameLog& UiCanvas::Log() const { return GameLogManager::Default().GetLogger(TypeName(), LogGroup::UiCanvases); }

bool UiCanvas::IsParameterProvided(const IUiStateParameter& parameter) const {
    // Asks by value type, not by parameter: two parameters that both hold a std::int32_t get the
    // same answer.
    return StateMachine().IsStateProvidesParameterType(parameter.ValueType()) && IsInCurrentState();
}

// Drawing and input

engine::Canvas& UiCanvas::EngineCanvas() const { return Dereference(GetComponent<engine::Canvas>()); }
engine::Animator* UiCanvas::CanvasAnimator() const { return canvasAnimator_.Get(); }

void UiCanvas::SetInteractable(bool interactable) {
    EngineCanvas().TakesInput = interactable;
    // IgnoreChildCanvases has no say here, unlike in SwitchCanvases: the listed children follow
    // the canvas in any case.
    for (const auto& child : childCanvases_) {
        if (child) child->TakesInput = interactable;
    }
}

void UiCanvas::SetSortingOrder(int newSortOrder) {
    Log().DebugFormat("SetSortingOrder {0}", newSortOrder);
    // The offsets are added to the argument and not to the present order, so repeating a call with
    // the same number changes nothing.
    EngineCanvas().SortingOrder = newSortOrder + OffsetOrder + (overlay_ ? OverlayOrder : 0);
}

void UiCanvas::SetAlmostMaxSortLayer() { SetSortingOrder(scorvex::UiCanvasHelper::PopUpSortingOrder); }

void UiCanvas::UpdateChildCanvases() {
    if (mainRect_) {
        engine::Box& main = *mainRect_;
        // With saveAnchors_ the designed anchors and pivot stay, but the side margins below are
        // set in either case.
        if (!saveAnchors_) {
            main.Pivot = {0.5f, 0.5f};
            main.AnchorMin = {0, 0};
            main.AnchorMax = {1, 1};
        }
        // The screen keeps clear of a notch by the same margin on both sides, and fills the width elsewhere.
        const float margin = Platform::IsNotchDisplay() ? NotchMargin : 0.0f;
        engine::Insets margins = main.Margins();
        margins.Left = margin;
        margins.Right = margin;
        main.SetMargins(margins);
        main.GetNode().SetActive(true);
    }
    if (IgnoreChildCanvases) return;

    // designedChildOrders_ matches childCanvases_ by index, so the children must keep their places
    // after the first showing. A child designed with order 3 gets 3 + DefaultSorterOrder then and
    // at each later showing.
    for (std::size_t i = 0; i < childCanvases_.size(); ++i) {
        engine::Canvas& child = *childCanvases_[i];
        // Raised from the order it was designed with, once: added at every showing, the orders would grow without end.
        if (i == designedChildOrders_.size()) designedChildOrders_.push_back(child.SortingOrder);
        child.SortingOrder = designedChildOrders_[i] + DefaultSorterOrder;
        if (!saveAnchors_) Stretch(engine::Box::Of(child.GetNode()));
        child.GetNode().SetActive(true);
        child.SetEnabled(true);
    }
}

void UiCanvas::Show() {
    Log().Debug("Show");
    // A hide that still waits for its animation would hide the canvas again once that ends.
    pendingHide_.Stop();
    // A canvas shown by itself, not by a state, may have made its texts before the game data was there.
    RefreshStaleTexts();
    UpdateChildCanvases();
    if (IsPopUp) {
        SetAlmostMaxSortLayer();
        UpdateLocalization();
    }
    SetInteractable(true);
    SwitchCanvases(true);
}

void UiCanvas::Hide() { SwitchCanvases(false); }

void UiCanvas::SwitchCanvases(bool on) {
    EngineCanvas().SetEnabled(on);
    if (IgnoreChildCanvases) return;
    // Reaches canvases on inactive nodes too, and not just the ones listed in childCanvases_.
    for (auto* canvas : GetNode().GetComponentsInChildren<engine::Canvas>(engine::Search::IncludeInactive)) {
        canvas->SetEnabled(on);
    }
}

// Transitions

engine::Task<> UiCanvas::RunTransition(UiStateMoveTransition transition, CanvasTransitionType type,
                                       engine::CancellationToken token) {
    if (transition.IsEmpty()) throw ArgumentNullException("transition");
    OnTransitionStarted(transition, type);
    const auto animation = TryStartAnimation(AnimationNameOf(transition), type, token);
    // An override set for this canvas changes only its visibility. The choice of animation and
    // both hooks go by the type that was passed in.
    UpdateVisibility(type, animation.value_or(engine::Task<>()));
    if (animation) {
        const std::vector<engine::Task<>> ends{*animation, engine::WaitSeconds(AnimationTimeLimit, token)};
        try {
            co_await engine::WhenAny(ends);
        } catch (const OperationCanceledException&) {
            // The state's transition is over: the wait ends there, and the canvas still ends its own transition.
        }
    }
    OnTransitionEnded(transition, type);
}

void UiCanvas::OnTransitionEnded(const UiStateMoveTransition&, CanvasTransitionType) {
    if (canvasGroup_) canvasGroup_->SetEnabled(false);
}

// An empty clip counts as missing, so TryStartAnimation moves on to the default one.
bool UiCanvas::HasClip(engine::NameHash name) const {
    if (!canvasAnimator_ || !canvasAnimator_->Controller()) return false;
    return std::ranges::any_of(canvasAnimator_->Controller()->Clips(), [name](const auto& clip) {
        return engine::HashName(clip->Name) == name.Value && !clip->IsEmpty();
    });
}

// Tries the clip made for this pair of states first, then "DefaultIn" or "DefaultOut", whose
// hashes are the values of `type` itself. Keep has no default: without a clip of its own it yields
// nothing, and RunTransition does not wait.
std::optional<engine::Task<>> UiCanvas::TryStartAnimation(engine::NameHash animation, CanvasTransitionType type,
                                                          engine::CancellationToken token) {
    if (HasClip(animation)) return PlayAnimation(animation, token);
    const engine::NameHash fallback = static_cast<std::int32_t>(type);
    if (type != CanvasTransitionType::Keep && HasClip(fallback)) return PlayAnimation(fallback, token);
    return std::nullopt;
}

bool UiCanvas::StartAnimation(engine::NameHash animation) {
    if (!canvasAnimator_ || !canvasAnimator_->HasState(animation)) return false;
    // Our clips key only the group's opacity, not its switch, and the end of every transition turns the group off.
    if (canvasGroup_) canvasGroup_->SetEnabled(true);
    canvasAnimator_->SetEnabled(true);
    return canvasAnimator_->Play(animation, 0, 0.0f);
}

engine::Task<> UiCanvas::PlayAnimation(engine::NameHash animation, engine::CancellationToken token) {
    if (!StartAnimation(animation)) co_return;
    const auto isCurrent = [this, animation] { return canvasAnimator_->CurrentState().IsName(animation); };
    // The wait ends after one pass, when NormalizedTime reaches 1. It also ends when another
    // animation has taken over, or when the state has no length and so would make no progress.
    const auto isPlaying = [this, isCurrent] {
        const auto state = canvasAnimator_->CurrentState();
        return isCurrent() && state.Length > 0 && state.NormalizedTime < 1;
    };
    co_await engine::WaitWhile(isPlaying, token);
    if (isCurrent()) canvasAnimator_->SetEnabled(false);  // otherwise another animation needs it
}

CanvasTransitionType UiCanvas::TakeOverride(CanvasTransitionType type) {
    using enum CanvasTransitionType;
    // Reading the override uses it up, so it holds for a single update, even one that turns out as
    // Keep. The enum can carry any 32-bit number, such as the hash of some other animation, which
    // is why the result is checked.
    type = std::exchange(overridenTransitionType_, std::nullopt).value_or(type);
    if (type != Keep && type != Show && type != Hide) throw ArgumentOutOfRangeException("type");
    return type;
}

// For a change without animation: showing and hiding both happen at once, and stale texts are
// refreshed even for Keep and Hide.
void UiCanvas::UpdateVisibility(CanvasTransitionType type) {
    type = TakeOverride(type);
    RefreshStaleTexts();
    if (type == CanvasTransitionType::Show) Show();
    if (type == CanvasTransitionType::Hide) Hide();
}

// Shows at once, so that the animation plays on a visible canvas, but hides only after it. Keep
// does nothing beyond using up an override.
void UiCanvas::UpdateVisibility(CanvasTransitionType type, engine::Task<> animation) {
    type = TakeOverride(type);
    if (type == CanvasTransitionType::Show) {
        RefreshStaleTexts();
        Show();
    } else if (type == CanvasTransitionType::Hide) {
        engine::ReplaceTask(pendingHide_, HideAfter(std::move(animation)));
        pendingHide_.Forget();
    }
}

engine::Task<> UiCanvas::HideAfter(engine::Task<> animation) {
    co_await engine::WhenEnded(std::move(animation));
    if (canvasGroup_) canvasGroup_->SetEnabled(false);  // or a fade that was cut short would outlast the hiding
    Hide();
}

// Its parts

void UiCanvas::EachSecondUpdate() {
    std::erase_if(tickers_, [](const Ticker& ticker) { return !ticker.Subscriber.IsAlive(); });
    // Walks a copy, because an action may subscribe or unsubscribe while it runs. The second check
    // is for a subscriber that an earlier action of the same round has destroyed.
    for (const auto tickers = tickers_; const Ticker& ticker : tickers) {
        if (ticker.Subscriber.IsAlive()) ticker.Action();
    }
}

void UiCanvas::SubscribeEachSecondUpdate(const engine::Component& component, std::function<void()> action) {
    // A component has one ticker at most: subscribing again replaces its action.
    const auto known = std::ranges::find(tickers_, component.GetLifetime(), &Ticker::Subscriber);
    if (known == tickers_.end()) {
        tickers_.push_back({component.GetLifetime(), std::move(action)});
    } else {
        known->Action = std::move(action);
    }
}

void UiCanvas::UnsubscribeEachSecondUpdate(const engine::Component& component) {
    std::erase_if(tickers_, [&](const Ticker& ticker) { return ticker.Subscriber == component.GetLifetime(); });
}

void UiCanvas::SubscribeForTextChange(UiLocalizationSetter& setter) {
    // Drops setters that are gone, so the list does not keep growing as texts come and go.
    std::erase_if(localizationSetters_, [](const auto& known) { return !known; });
    localizationSetters_.emplace_back(setter);
    // Without a core service the text is left as it is until a later OnLanguageChanged reaches the
    // setter.
    if (HasCoreService()) setter.UpdateText(CoreService().Find<scorvex::GameData>());
}

void UiCanvas::RefreshStaleTexts() {
    if (HasCoreService() && lastUsedLanguage_ != CurrentLanguage(UiService())) OnLanguageChanged();
}

void UiCanvas::OnLanguageChanged() {
    if (!HasCoreService()) return;
    // Stored before the setters run, so that a RefreshStaleTexts reached from one of them finds
    // the language up to date and does not start over.
    lastUsedLanguage_ = CurrentLanguage(UiService());
    for (const auto setters = localizationSetters_; const auto& setter : setters) {
        if (setter) setter->UpdateText(CoreService().Find<scorvex::GameData>());
    }
    UpdateLocalization();
    LanguageChanged.Raise();
}

engine::Node& UiCanvas::InstantiateUi(const engine::Node& source) {
    engine::Node& copy = engine::Instantiate(source);
    copy.KeepAcrossScenes();
    // The copy survives a change of scene, so something has to destroy it: RemoveUi does so for
    // the nodes listed here.
    uiObjects_.emplace_back(copy);
    return copy;
}

void UiCanvas::RemoveUi() {
    // The list is emptied before the first node is destroyed, so a nested call finds nothing left
    // to destroy.
    for (const auto& object : std::exchange(uiObjects_, {})) {
        if (object) object->Destroy();
    }
}

// Loads

void UiCanvas::AddLoadingCoroutine(engine::Task<> routine) {
    // The same routine is taken once; adding it again would register a second loading process for
    // a single load.
    if (std::ranges::count(loadingCoroutines_, routine) > 0) return;
    loadingCoroutines_.push_back(std::move(routine));
    RegisterLoadingProcess();
}

void UiCanvas::LoadingProcessFinished() {
    // With the count at 2, the first finish leaves 1 and nothing follows; the second leaves 0 and
    // calls OnLoadingResourcesFinished.
    if (--loadingProcessCount_ < 0) Log().Info("LoadingProcessFinished Something strange loadingProcessCount < 0");
    TryFinishLoadingProcess();
}

void UiCanvas::TryFinishLoadingProcess() {
    // Calls a copy, so the handler may replace or clear the member while it runs.
    if (const auto finished = OnLoadingResourcesFinished; finished && loadingProcessCount_ <= 0) finished();
}

void UiCanvas::StopAllLoadingResourcesCoroutinesAndExit() {
    // Goes over a copy, so the list may change while routines stop. The handler is then called
    // only if the count is at zero or below.
    for (const auto routines = loadingCoroutines_; const auto& routine : routines) routine.Stop();
    TryFinishLoadingProcess();
}

void UiCanvas::UnloadResources() {
    // By the next frame the screen's nodes have let go of their pictures.
    auto& assets = engine::Assets::Current();
    // Captures the assets and not the canvas, which may be gone by then: DestroyCanvas ends with
    // this call.
    engine::After(assets, 0, [&assets] { assets.UnloadUnused(); });
}

// Ownership

void UiCanvas::RememberOwnerState(const UiState& state) {
    if (std::ranges::count(ownerStates_, &state) == 0) ownerStates_.push_back(&state);
}

bool UiCanvas::TryUnloadAndDestroy(const UiState& state) {
    const std::string request = TypeName() + " from state " + state.Name();
    Log().Debug("TryUnloadAndDestroy " + request);
    // The state gives up its ownership even when the answer is false. With owners A and B, A's
    // call leaves B and returns false; B's call then destroys the canvas, unless it is permanent.
    std::erase(ownerStates_, &state);
    if (!ownerStates_.empty() || isPermanent_) {
        std::vector<std::string> owners;
        for (const UiState* owner : ownerStates_) owners.push_back(owner->Name());
        Log().Debug(fmt::format("TryUnloadAndDestroy Failed {} states: {}", request, fmt::join(owners, ", ")));
        return false;
    }

    Log().Debug("TryUnloadAndDestroy statesHashSet is Empty " + request);
    DestroyCanvas();
    return true;
}

void UiCanvas::DestroyCanvas() {
    if (isDestroyed_) return;
    Log().Info("Canvas " + GetNode().Name() + " Destroyed");
    // Set before the clean-up, so a call that comes back here from one of the steps below returns
    // at once.
    isDestroyed_ = true;
    RemoveUi();
    StopAllLoadingResourcesCoroutinesAndExit();
    // A failure in the helper is logged and goes no further, so that the node is still destroyed.
    try {
        if (HasCoreService()) UiCanvasHelper().DestroyCanvas(*this);
    } catch (const std::exception& failure) {
        Log().Error(DescribeFailure(failure));
    }
    GetNode().Destroy();
    // Cleared this late because the helper call above still needs it.
    coreService_ = nullptr;
    UnloadResources();
}

}  // namespace scorvex
