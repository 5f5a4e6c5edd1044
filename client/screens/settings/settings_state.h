#pragma once

#include <string>

#include "client/ui/framework/ui_state.h"

namespace scorvex {

class UiSettingsCanvas;

/// The settings screen between the city and the top panel. Its canvas shows the settings; the state changes them,
/// sends the promo codes, deletes or links the account and opens the support form and the game's pages.
class UiSettingsState final : public UiState, public ITutorialIgnoreState {
public:
    explicit UiSettingsState(UiStateMachine& machine)
        : UiState(machine, Classes<UiBackgroundCanvas, UiSettingsCanvas, UiTopPanelCanvas>(),
                  Classes<UiRewardState, UiCarRewardState>()) {}

    void SoundSettingsChanged(bool on);
    void MusicSettingsChanged(bool on);
    /// Activates a typed code; an empty one is refused with an error in the log.
    void SendPromoCode(const std::string& code);
    engine::Task<> DeleteAccountPressed();
    engine::Task<> LoginToFB();
    void ContactSupportPressed();
    void OnPrivacyPressed();
    void OnTermsPressed();
    void OnFacebookPressed();
    void OnVkPressed();
    void OnOkPressed();
    void OnSiteLinkPressed();

protected:
    void OnLoaded() override;
    void OnExitForCanvases() override;

private:
    /// Changes the language after a short pause for the click.
    engine::Task<> ChangeLanguage(std::string language);
    engine::Task<> ActivatePromoCode(std::string code);
    void OnPromoCodeResult(bool result);
    void FailedDeleteAccountPopUp(const std::string& text);
};

}  // namespace scorvex
