#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/net/logging/game_log.h"
#include "client/ui/framework/transition.h"
#include "client/ui/framework/ui_context.h"
#include "engine/animation/animator.h"
#include "engine/core/signal.h"
#include "engine/tasks/cancellation.h"
#include "engine/ui/box.h"
#include "engine/ui/canvas.h"

namespace scorvex {

class IUiStateParameter;
class UiLocalizationSetter;

/// The component on the root of a screen's layout, which is "UI/Prefabs/<class name>" and includes "Widgets/Screen".
/// There is at most one of each class. It is created hidden, and lives while a state owns it.
///
/// A transition plays the animation named after the two states, such as "Main-Bank", or else "DefaultIn" or
/// "DefaultOut".
class UiCanvas : public engine::Component, public UiContext {
public:
    static const RecordType& Table();

    /// Added to the designed order of nested canvases.
    static constexpr int DefaultSorterOrder = 80;
    /// Added to the order of an overlay, which puts it above everything that is not one.
    static constexpr int OverlayOrder = 20000;

    // What a screen overrides. An override calls the base first, where that has a body.

    /// Once, when the core service is there: connect buttons and subscribe to the bus here.
    virtual void Initialize();
    /// A state that lists this canvas is being entered; the canvas is shown right after.
    virtual void EnterToState(UiState& /*state*/) {}
    virtual void ExitFromState(UiState& /*state*/) {}
    /// While a state that lists this canvas is current.
    virtual void EachSecondUpdate();
    /// Rewrite here the texts that are set in code.
    virtual void UpdateLocalization() {}
    virtual void Show();
    virtual void Hide();
    virtual void OnTransitionStarted(const UiStateMoveTransition& /*transition*/, CanvasTransitionType /*type*/) {}
    virtual void OnTransitionEnded(const UiStateMoveTransition& transition, CanvasTransitionType type);
    virtual engine::Task<> RunTransition(UiStateMoveTransition transition, CanvasTransitionType type,
                                         engine::CancellationToken token);
    virtual void PreloadResources() { TryFinishLoadingProcess(); }
    virtual void UnloadResources();
    /// Puts away a canvas that was opened as a popup. It stays loaded.
    virtual void Close();

    // Its surroundings.

    scorvex::CoreService& CoreService() const override;
    bool HasCoreService() const { return static_cast<bool>(coreService_); }
    bool IsInCurrentState() const;
    /// Whether the current state lists this canvas, and provides a parameter of that value type.
    bool IsParameterProvided(const IUiStateParameter& parameter) const;
    GameLog& Log() const;

    // Drawing and input.

    engine::Canvas& EngineCanvas() const;
    /// Null when the screen has none.
    engine::Animator* CanvasAnimator() const;
    const std::vector<engine::Handle<engine::Canvas>>& ChildCanvases() const { return childCanvases_; }
    bool IsShown() const { return EngineCanvas().IsEnabled(); }
    virtual bool Interactable() const { return EngineCanvas().TakesInput; }
    virtual void SetInteractable(bool interactable);
    void SetSortingOrder(int newSortOrder);
    /// Moves up to the order of popups.
    void SetAlmostMaxSortLayer();
    void UpdateChildCanvases();

    /// Ends with the animation, or at once when there is none of that name.
    engine::Task<> PlayAnimation(engine::NameHash animation, engine::CancellationToken token = {});
    /// Starts the named animation, or else the default one for `type`. None when the screen has neither.
    std::optional<engine::Task<>> TryStartAnimation(engine::NameHash animation, CanvasTransitionType type,
                                                    engine::CancellationToken token);
    void UpdateVisibility(CanvasTransitionType type);
    /// Shows at once, but hides only when `animation` has ended.
    void UpdateVisibility(CanvasTransitionType type, engine::Task<> animation);
    /// Replaces the next change of visibility, once.
    void OverrideTransitionType(CanvasTransitionType type) { overridenTransitionType_ = type; }
    bool HasTransitionOverride() const { return overridenTransitionType_.has_value(); }
    void ClearTransitionOverride() { overridenTransitionType_.reset(); }

    // Its parts.

    /// A component has one action, which ends with it.
    void SubscribeEachSecondUpdate(const engine::Component& component, std::function<void()> action);
    void UnsubscribeEachSecondUpdate(const engine::Component& component);
    void SubscribeForTextChange(UiLocalizationSetter& setter);
    /// Rewrites every text in the current language.
    void OnLanguageChanged();
    /// Raised by `OnLanguageChanged` once the canvas's own texts are rewritten, for what shows texts over it without
    /// being one of its parts.
    engine::Signal<> LanguageChanged;

    /// Copies `source` to a place outside the screen's tree. The copy is destroyed with the canvas.
    engine::Node& InstantiateUi(const engine::Node& source);
    void RemoveUi();

    // The count of loads that the screen is waiting for.

    void RegisterLoadingProcess() { ++loadingProcessCount_; }
    void AddLoadingCoroutine(engine::Task<> routine);
    void LoadingProcessFinished();
    void TryFinishLoadingProcess();
    void StopAllLoadingResourcesCoroutinesAndExit();
    std::function<void()> OnLoadingResourcesFinished;

    // Ownership.

    void RememberOwnerState(const UiState& state);
    /// Forgets that owner. True when it was the last, and the canvas is destroyed.
    bool TryUnloadAndDestroy(const UiState& state);
    bool IsDestroyed() const { return isDestroyed_; }

    /// Added to every sorting order that the canvas is given.
    int OffsetOrder = 0;
    /// Leaves nested canvases alone when showing and hiding.
    bool IgnoreChildCanvases = false;
    /// Opened over the current state rather than by it.
    bool IsPopUp = false;

protected:
    void OnCreated() override;
    /// Takes effect with the next `SetSortingOrder`.
    void SetOverlay(bool isOverlay) { overlay_ = isOverlay; }
    /// Starts an animation, and leaves it to run.
    bool StartAnimation(engine::NameHash animation);
    /// Takes the canvas out of the game and destroys its object. Once only.
    void DestroyCanvas();

private:
    friend class UiCanvasHelper;

    struct Ticker {
        engine::Lifetime Subscriber;
        std::function<void()> Action;
    };

    bool HasClip(engine::NameHash name) const;
    CanvasTransitionType TakeOverride(CanvasTransitionType type);
    void RefreshStaleTexts();
    void SwitchCanvases(bool on);
    engine::Task<> HideAfter(engine::Task<> animation);

    /// A rectangle that is stretched over the screen at every showing, unless `saveAnchors_`.
    engine::OptionalHandle<engine::Box> mainRect_;
    /// These two default to the root's own.
    engine::OptionalHandle<engine::Animator> canvasAnimator_;
    engine::OptionalHandle<engine::OpacityGroup> canvasGroup_;
    std::vector<engine::Handle<engine::Canvas>> childCanvases_;
    bool overlay_ = false;
    bool saveAnchors_ = false;

    engine::Handle<scorvex::CoreService> coreService_;
    std::vector<const UiState*> ownerStates_;
    /// Part of the start-up scene, and so never unloaded.
    bool isPermanent_ = false;
    bool isDestroyed_ = false;
    std::optional<CanvasTransitionType> overridenTransitionType_;
    engine::Task<> pendingHide_;
    std::vector<int> designedChildOrders_;
    std::vector<Ticker> tickers_;
    std::vector<engine::Handle<UiLocalizationSetter>> localizationSetters_;
    std::optional<std::string> lastUsedLanguage_;
    std::vector<engine::Handle<engine::Node>> uiObjects_;
    std::vector<engine::Task<>> loadingCoroutines_;
    int loadingProcessCount_ = 0;
};

}  // namespace scorvex
