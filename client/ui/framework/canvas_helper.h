#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/time_span.h"
#include "client/ui/framework/ui_canvas.h"
#include "client/ui/framework/ui_class.h"

namespace scorvex {

/// The registry of the live canvases, one of each class. It creates them from their layouts, fits them to the window,
/// and can lock their input for a while.
class UiCanvasHelper final : public engine::Owner, public IEachSecondUpdateReceiver {
public:
    static constexpr int PopUpSortingOrder = 100;

    explicit UiCanvasHelper(UiService& service);

    /// Takes in the canvases of the start-up scene: the connection indicator, the background, the loading text and
    /// the loading screen, as far as the scene has them.
    void Initialize();
    void UpdateResolution();
    void EachSecondUpdate() override;

    /// Null when there is none.
    UiCanvas* FindCanvas(std::string_view className) const;
    template <class T>
    T* FindCanvas() const {
        return static_cast<T*>(FindCanvas(NameOfClass<T>()));
    }
    /// In the order of their creation.
    std::vector<UiCanvas*> Canvases() const;

    /// Loads the layout in the background, and makes a hidden canvas of it. Fails when the layout is missing or
    /// broken. Calls that overlap share one load.
    engine::Task<engine::Handle<UiCanvas>> CreateCanvasAsync(const std::string& className);
    /// The live canvas of that class, or one that is loaded on the spot.
    UiCanvas& CreateCanvas(const std::string& className);
    template <class T>
    T& CreateCanvas() {
        return static_cast<T&>(CreateCanvas(NameOfClass<T>()));
    }
    UiCanvas& GetOrCreateCanvasFromPrefab(const std::string& className, const engine::Node& canvasPrefab);
    /// Shows a canvas over the current state, whichever that is.
    UiCanvas& GetOrCreatePopup(const std::string& className);
    template <class T>
    T& GetOrCreatePopup() {
        return static_cast<T&>(GetOrCreatePopup(NameOfClass<T>()));
    }
    void DestroyCanvas(UiCanvas& uiCanvas);

    /// For every canvas, and those to come.
    void SetInteractable(bool interactable);
    /// A lock ends with the first once-a-second update after its time.
    void SetTemporaryInteractable(bool isInteractable, float timeInSeconds);
    /// Both say whether there is such a canvas.
    template <class T>
    bool TryDisableRaycastCanvas() {
        return TrySetInteractable(NameOfClass<T>(), false);
    }
    template <class T>
    bool TryEnableRaycastCanvas() {
        return TrySetInteractable(NameOfClass<T>(), true);
    }

    /// Whether the pointer is over any canvas.
    bool IsUiRaycasted() const;

    float AspectRatio = 0;

private:
    engine::Task<engine::Handle<UiCanvas>> LoadCanvas(std::string className);
    /// `sought` is the class that a layout without any canvas is said to lack.
    UiCanvas& InstantiateCanvas(const std::string& className, const engine::Node& canvasPrefab,
                                std::string_view sought);
    void InitializeCanvas(UiCanvas& uiCanvas);
    void FitToScreen(UiCanvas& uiCanvas) const;
    bool TrySetInteractable(std::string_view className, bool interactable);

    UiService& uiService_;
    GameLog& log_;
    std::vector<engine::Handle<UiCanvas>> canvases_;
    std::map<std::string, engine::Task<engine::Handle<UiCanvas>>> loads_;
    bool interactable_ = true;
    /// On the monotonic clock.
    std::optional<TimeSpan> interactableTimeOut_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace scorvex
