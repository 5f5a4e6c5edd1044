#pragma once

#include <array>
#include <optional>
#include <vector>

#include "client/ui/framework/ui_canvas.h"
#include "client/ui/popups/popup_views.h"
#include "engine/ui/controls.h"

namespace scorvex {

class UiButtonComponent;
class UiBuyButtonComponent;
class UiPopupTimer;

/// Shows every modal popup, one at a time; those that have to wait come up newest first. Only the popups state lists
/// it: screens reach it through `UiPopUpHelper`.
class UiPopupCanvas final : public UiCanvas, public IEachSecondUpdateReceiver {
public:
    static const RecordType& Table();

    UiPopupAnswer Show(UiPopupData data0, UiPopupData data1 = {}, UiPopupData data2 = {});
    /// Whether a popup is showing or waiting.
    bool Any() const { return currentLayer_ || !popupStack_.empty(); }
    /// The back key: cancels the popup. False when its page forbids that.
    bool TryToClose();
    /// Closes the popup whatever its mode. If it has no answer yet, it is rejected.
    void TryClose();

    /// The page on show, or no page.
    const UiPopupData& CurrentPopupData() const;
    /// The answer to come; a rejection when nothing is showing.
    engine::Task<UiPopupResult> Task() const;
    const UiPopupIcons& PopupIcons() const { return *popupIcons_; }

    void Initialize() override;
    void Show() override;
    /// Brings up the next popup instead, if there is one.
    void Hide() override;
    void EachSecondUpdate() override;
    void OnTransitionStarted(const UiStateMoveTransition& transition, CanvasTransitionType type) override;

private:
    /// One request.
    struct UiPopupLayer {
        const UiPopupData& CurrentData() const { return Pages[CurrentIndex]; }

        UiPopupAnswer Answer;
        std::array<UiPopupData, 3> Pages;
        int CurrentIndex = 0;
    };

    void SetLayer(UiPopupLayer layer);
    void FitWindowToTallestPage();
    void ToggleSelected(int index);
    void UpdateData(const UiPopupData& data);
    void UpdateButtons(const UiPopupData& data);
    int OrderOverOpenCanvases() const;
    void UpdateTabs();
    void Accept();
    void CancelClicked();
    void Finish(UiPopupResult result);
    void StartHiding();
    engine::Task<> AnimateAndHide();
    void OnUiStateIsChangedEvent();

    engine::Handle<engine::Label> titleLabel_;
    engine::Handle<UiPopupTitleItem> titleItem_;
    engine::Handle<UiPopupParameters> parameters_;
    engine::Handle<engine::Node> separator_;
    engine::Handle<UiPopupDescription> currency_;
    engine::Handle<UiPopupDescription> description_;
    engine::Handle<UiPopupTimer> timer_;
    engine::Handle<engine::Node> tabBar_;
    std::vector<engine::Handle<engine::Toggle>> tabs_;
    engine::Handle<engine::Node> buttonsContainer_;
    engine::Handle<UiButtonComponent> cancelButton_;
    engine::Handle<UiButtonComponent> okButton_;
    engine::Handle<UiBuyButtonComponent> buyButton_;
    engine::Handle<engine::Button> backButton_;
    engine::Handle<engine::Button> backgroundButton_;
    engine::AssetRef<UiPopupIcons> popupIcons_;

    std::optional<UiPopupLayer> currentLayer_;
    std::vector<UiPopupLayer> popupStack_;
    engine::Task<> hideTask_;
};

}  // namespace scorvex
