/*
 * Declares the canvas behind the settings screen: its public handlers take what a control reports,
 * such as a switch's new value, the typed text or a list index. Handlers that return a Task may
 * finish after the call has returned, so a caller must not count on their effect at once. The
 * languages, their pictures and the flag for their readiness are held by the canvas, beside the
 * handles of the controls it works with.
 */
#pragma once

#include <string>
#include <vector>

#include "base/dictionary.h"
#include "client/ui/framework/ui_canvas.h"
#include "client/ui/resources/resources.h"
#include "engine/ui/controls.h"
#include "engine/ui/drop_down.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/text_input.h"

namespace scorvex {

/// The city's settings: language, sound and music, promo codes, a linked social account, deleting the account, the
/// support form and the game's pages.
class UiSettingsCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    void Initialize() override;
    void EnterToState(UiState& state) override;
    void UpdateLocalization() override;

    void SoundSettingsChanged(bool on);
    void MusicSettingsChanged(bool on);
    void PromoInoutChanged(const std::string& text);
    void SendPromoCodePressed();
    engine::Task<> DeleteAccountPressed();
    engine::Task<> LoginToFB();
    void ContactSupportPressed();
    void OnPrivacyPressed();
    void OnTermsPressed();
    void OnFacebookPressed();
    void OnVkPressed();
    void OnOkPressed();
    void OnSiteLinkPressed();
    void OnLanguageSelectFromList(int index);

    // Gives a reference to the canvas's own list, so copy it if it must outlast the canvas or a
    // change of the list.
    const std::vector<std::string>& Languages() const { return allLanguages_; }
    bool IsLanguagesInitialized() const { return isLanguagesInitialized_; }

private:
    void VisibilityFbAttach();
    engine::Task<> InitLanguages();
    void UpdateLanguage();
    void SetLanguagesToSelect();
    // The string comes by value so that a task which waits holds its own copy; a reference could
    // dangle once the caller has gone on.
    engine::Task<> ChangeLanguage(std::string language);
    engine::Task<> SendPromoCode(std::string code);
    void OnPromoCodeResult(bool result);
    void FailedDeleteAccountPopUp(const std::string& text);
    void PlayClick() const;

    engine::Handle<engine::Button> contactSupport_;
    engine::Handle<engine::Button> privacyButton_;
    engine::Handle<engine::Button> okButton_;
    engine::Handle<engine::Button> vkButton_;
    engine::Handle<engine::Button> facebookButton_;
    engine::Handle<engine::Button> siteButton_;
    // The one control here with an optional handle: check that it is there before using it.
    engine::OptionalHandle<engine::Button> termsButton_;
    engine::Handle<engine::DropDown> languageListDropdown_;
    engine::Handle<engine::Image> currentFlag_;
    engine::Handle<engine::Node> fbWindow_;
    engine::Handle<engine::Button> loginToFb_;
    engine::Handle<engine::Toggle> soundToggle_;
    engine::Handle<engine::Toggle> musicToggle_;
    engine::Handle<engine::TextInput> promoCodeInput_;
    engine::Handle<engine::Button> sendPromoCodeButton_;
    engine::Handle<engine::Button> deleteAccountButton_;
    engine::Handle<engine::Label> languageName_;

    Dictionary<std::string, PictureRef> languageSprites_;
    std::vector<std::string> allLanguages_;
    std::string promoCodeValue_;
    // Starts false, and outside code can read it before it relies on `Languages()`, which is empty
    // at first.
    bool isLanguagesInitialized_ = false;
};

}  // namespace scorvex
