/*
 * Turns layouts into live canvases and looks them up by class name. The awaited load and the one
 * on the spot meet in InstantiateCanvas, which copies the layout's canvas and passes it to
 * InitializeCanvas; canvases that already stand in the scene go to InitializeCanvas directly.
 * There a canvas gets the core service, the current input lock and its fit to the window before it
 * joins `canvases_`, which lookups and broadcasts read. Timed locks run out in EachSecondUpdate,
 * so they depend on the subscription that Initialize makes.
 */
#include "client/ui/framework/canvas_helper.h"

#include <algorithm>

#include "base/clock.h"
#include "client/core/core_service.h"
#include "client/net/bus/ui_events.h"
#include "engine/assets/assets.h"
#include "engine/scene/scene.h"
#include "engine/ui/input.h"
#include "engine/ui/screen.h"

namespace scorvex {
namespace {

constexpr std::string_view ConnectionIndicator = "UiConnectionIndicator";
constexpr std::string_view SceneCanvases[] = {ConnectionIndicator, "UiBackgroundCanvas", "UiLoadingTextCanvas",
                                              "UiLoadingCanvas"};
/// A double on purpose: the ratio of 1920x1200 as a float is just above it.
constexpr double WideScreenRatio = 1.6;
/// Screens are designed 1920 units wide, and a window wider than 16:10 shows no less than 1728 of them; a window
/// taller than wide shows just that width, so that its texts are as large as the layouts allow.
constexpr engine::Vec2 DesignSize{1920, 1080};
constexpr engine::Vec2 PortraitDesignSize{1728, 1080};

std::string LayoutOf(const std::string& className) { return "UI/Prefabs/" + className; }

const engine::Node& RequireLayout(const engine::Handle<engine::Node>& layout, const std::string& className) {
    if (!layout) throw InvalidOperationException("Can't find the layout " + LayoutOf(className));
    return *layout;
}

}  // namespace

UiCanvasHelper::UiCanvasHelper(UiService& service)
    : uiService_(service), log_(GameLogManager::Default().GetLogger<UiCanvasHelper>(LogGroup::UiCanvases)) {
    MessageBroker::Ui.Receive<UiSetTemporaryInteractableEvent>().Subscribe(
        *this, [this](const auto& event) { SetTemporaryInteractable(event.isInteractable, event.timeInSeconds); });
    MessageBroker::Ui.Receive<UiGameInitializedEvent>().Subscribe(*this,
                                                                  [this](const auto&) { SetInteractable(true); });
}

void UiCanvasHelper::Initialize() {
    // Comes first because InitializeCanvas fits a canvas by AspectRatio, which is still 0 until
    // the window has been measured.
    UpdateResolution();
    const auto inScene = engine::Scene::Current().FindComponents<UiCanvas>(engine::Search::IncludeInactive);
    for (const auto name : SceneCanvases) {
        // Matches by class name, not by node name, and the search includes inactive canvases. A
        // name without a match is skipped.
        const auto found = std::ranges::find(inScene, name, &UiCanvas::TypeName);
        if (found == inScene.end()) continue;
        (*found)->isPermanent_ = true;
        InitializeCanvas(**found);
    }
    uiService_.SubscribeEachSecondUpdate(*this);
}

void UiCanvasHelper::EachSecondUpdate() {
    if (auto* indicator = FindCanvas(ConnectionIndicator)) indicator->EachSecondUpdate();
    // Going through SetTemporaryInteractable also clears the deadline, so an expired lock is
    // lifted once and not again on each later tick.
    if (interactableTimeOut_ && *interactableTimeOut_ <= Clock::Monotonic()) SetTemporaryInteractable(true, 0);
}

// The registry

std::vector<UiCanvas*> UiCanvasHelper::Canvases() const {
    // A fresh list, so a loop over it stays valid if a canvas is created or destroyed meanwhile.
    // Handles of dead canvases stay in `canvases_` until DestroyCanvas sweeps them out.
    std::vector<UiCanvas*> live;
    for (const auto& canvas : canvases_) {
        if (canvas && !canvas->IsDestroyed()) live.push_back(canvas.Get());
    }
    return live;
}

UiCanvas* UiCanvasHelper::FindCanvas(std::string_view className) const {
    for (const auto& canvas : canvases_) {
        if (canvas && !canvas->IsDestroyed() && canvas->TypeName() == className) return canvas.Get();
    }
    return nullptr;
}

engine::Task<engine::Handle<UiCanvas>> UiCanvasHelper::CreateCanvasAsync(const std::string& className) {
    // Finished loads are dropped first; otherwise a class whose canvas was since destroyed would
    // get its old result back instead of a new load.
    std::erase_if(loads_, [](const auto& load) { return load.second.IsDone(); });
    if (const auto running = loads_.find(className); running != loads_.end()) return running->second;
    if (auto* existing = FindCanvas(className)) {
        log_.Error("Canvas " + className + " is already contains in dictionary");
        return engine::CompletedTask<engine::Handle<UiCanvas>>(existing);
    }
    auto load = LoadCanvas(className);
    // A load that finished at once is not kept, as there is nothing left for a later call to
    // share.
    if (load.IsPending()) loads_.emplace(className, load);
    return load;
}

// Takes the name by value, since the coroutine still needs it after the wait, when the caller's
// string may be gone.
engine::Task<engine::Handle<UiCanvas>> UiCanvasHelper::LoadCanvas(std::string className) {
    const auto layout = co_await engine::Assets::Current().LoadTemplateAsync(LayoutOf(className));
    // CreateCanvas may have made the same class during the wait, so the registry is asked again to
    // keep one canvas per class.
    if (auto* openedMeanwhile = FindCanvas(className)) {
        log_.Error("Canvas " + className + " is already contains in dictionary");
        co_return openedMeanwhile;
    }

    log_.Debug("Initialize start " + className);
    UiCanvas& canvas = InstantiateCanvas(className, RequireLayout(layout, className), NameOfClass<UiCanvas>());
    canvas.Hide();
    log_.Debug("Initialize end " + className);
    co_return canvas;
}

UiCanvas& UiCanvasHelper::CreateCanvas(const std::string& className) {
    const auto layout = engine::Assets::Current().LoadTemplate(LayoutOf(className));
    return GetOrCreateCanvasFromPrefab(className, RequireLayout(layout, className));
}

UiCanvas& UiCanvasHelper::GetOrCreateCanvasFromPrefab(const std::string& className, const engine::Node& canvasPrefab) {
    if (auto* existing = FindCanvas(className)) return *existing;
    UiCanvas& canvas = InstantiateCanvas(className, canvasPrefab, className);
    // Published after registration, so a subscriber can already find the canvas by its class. An
    // existing canvas returned above raises no event.
    MessageBroker::Ui.Publish(UiCanvasCreatedEvent{.uiCanvas = canvas});
    return canvas;
}

UiCanvas& UiCanvasHelper::GetOrCreatePopup(const std::string& className) {
    UiCanvas* canvas = FindCanvas(className);
    if (!canvas) canvas = &CreateCanvas(className);
    canvas->IsPopUp = true;
    canvas->SetAlmostMaxSortLayer();
    canvas->Show();
    return *canvas;
}

UiCanvas& UiCanvasHelper::InstantiateCanvas(const std::string& className, const engine::Node& canvasPrefab,
                                            std::string_view sought) {
    const auto* designed = canvasPrefab.GetComponent<UiCanvas>();
    // A layout is made for its one class, so a canvas of another class is as missing as none.
    if (!designed || designed->TypeName() != className) {
        // With a canvas of another class the message names the class asked for; with no canvas at
        // all it names `sought`, which LoadCanvas sets to the base class.
        throw NullReferenceException(fmt::format("Can't find Component <color=brown>{}</color> on prefab: {}",
                                                 designed ? std::string_view(className) : sought, canvasPrefab.Name()));
    }
    UiCanvas& canvas = engine::Instantiate(*designed);
    try {
        InitializeCanvas(canvas);
    } catch (...) {
        // A canvas whose set-up throws was never registered, so nothing else would remove its
        // node.
        canvas.GetNode().DestroyNow();
        throw;
    }
    return canvas;
}

// The order matters: the core service and the lock are in place when Initialize runs, and
// registration comes last, so FindCanvas does not return a canvas that is still being set up.
void UiCanvasHelper::InitializeCanvas(UiCanvas& uiCanvas) {
    uiCanvas.GetNode().KeepAcrossScenes();
    uiCanvas.coreService_ = uiService_.CoreService;
    uiCanvas.SetInteractable(interactable_);
    uiCanvas.Initialize();
    FitToScreen(uiCanvas);
    canvases_.emplace_back(uiCanvas);
}

void UiCanvasHelper::DestroyCanvas(UiCanvas& uiCanvas) {
    // Unregistered before the event: subscribers still receive the canvas, but a lookup by its
    // class no longer finds it, and a new one may be created.
    std::erase_if(canvases_, [&](const auto& canvas) { return !canvas || canvas.Get() == &uiCanvas; });
    MessageBroker::Ui.Publish(UiCanvasDestroyedEvent{.uiCanvas = uiCanvas});
    uiCanvas.GetNode().Destroy();
    log_.Debug("DestroyCanvas  " + uiCanvas.TypeName());
}

// The window and the pointer

void UiCanvasHelper::UpdateResolution() {
    const auto& screen = engine::Screen::Current();
    if (screen.Width == width_ && screen.Height == height_) return;
    width_ = screen.Width;
    height_ = screen.Height;
    // The lower bound of 1 avoids dividing by zero when the window has no height.
    AspectRatio = static_cast<float>(width_) / static_cast<float>(std::max(height_, 1));
    for (UiCanvas* canvas : Canvases()) FitToScreen(*canvas);
}

void UiCanvasHelper::FitToScreen(UiCanvas& uiCanvas) const {
    using enum engine::CanvasScaling;
    engine::Canvas& canvas = uiCanvas.EngineCanvas();
    // At 1920x1080 the ratio is about 1.78, so the height is matched; at 1600x1200 it is about
    // 1.33, so the width is. A 1080x1920 window, at about 0.56, also matches the width, but with
    // the portrait design size. A ratio of 0 keeps the ordinary size.
    canvas.Scaling = static_cast<double>(AspectRatio) > WideScreenRatio ? MatchHeight : MatchWidth;
    canvas.DesignSize = AspectRatio > 0 && AspectRatio < 1 ? PortraitDesignSize : DesignSize;
}

void UiCanvasHelper::SetInteractable(bool interactable) {
    // Remembered for canvases made later, which InitializeCanvas gives the same state.
    interactable_ = interactable;
    for (UiCanvas* canvas : Canvases()) canvas->SetInteractable(interactable);
}

void UiCanvasHelper::SetTemporaryInteractable(bool isInteractable, float timeInSeconds) {
    // The newest call replaces any earlier deadline, even a later one: a lock of 5 seconds
    // followed a second later by one of 2 is due 3 seconds after the first.
    interactableTimeOut_.reset();
    if (!isInteractable) interactableTimeOut_ = Clock::Monotonic() + TimeSpan::FromSeconds(timeInSeconds);
    SetInteractable(isInteractable);
}

bool UiCanvasHelper::TrySetInteractable(std::string_view className, bool interactable) {
    UiCanvas* canvas = FindCanvas(className);
    // Leaves `interactable_` alone, so the next SetInteractable overrides this canvas's own
    // setting.
    if (canvas) canvas->SetInteractable(interactable);
    return canvas != nullptr;
}

bool UiCanvasHelper::IsUiRaycasted() const {
    const auto isHit = [point =
                            engine::Input::Current().PointerPosition()](const engine::Handle<engine::Canvas>& canvas) {
        return canvas && !canvas->HitsAt(point).empty();
    };
    // Child canvases are tested as well as the canvas itself, and a canvas that is not enabled is
    // passed over together with its children.
    return std::ranges::any_of(Canvases(), [&](const UiCanvas* canvas) {
        return canvas->IsEnabled() &&
               (isHit(canvas->EngineCanvas()) || std::ranges::any_of(canvas->ChildCanvases(), isHit));
    });
}

}  // namespace scorvex
