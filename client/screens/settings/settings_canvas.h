#pragma once

#include <string>
#include <vector>

#include "base/dictionary.h"
#include "client/ui/framework/ui_canvas.h"
#include "client/ui/resources/resources.h"
#include "engine/core/signal.h"
#include "engine/ui/controls.h"
#include "engine/ui/drop_down.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/text_input.h"

namespace scorvex {

/// The city's settings: language, sound and music, promo codes, a linked social account, deleting the account, the
/// support form and the game's pages. It shows them; the settings state decides what a press does.
class UiSettingsCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    void Initialize() override;
    void EnterToState(UiState& state) override;
    void UpdateLocalization() override;

    // What the player presses.
    engine::Button& ContactSupportButton() const { return *contactSupport_; }
    engine::Button& PrivacyButton() const { return *privacyButton_; }
    /// Not every layout has one.
    engine::Button* TermsButton() const { return termsButton_.Get(); }
    engine::Button& SiteButton() const { return *siteButton_; }
    engine::Button& FacebookButton() const { return *facebookButton_; }
    engine::Button& VkButton() const { return *vkButton_; }
    engine::Button& OkButton() const { return *okButton_; }
    engine::Button& LoginToFbButton() const { return *loginToFb_; }
    engine::Button& DeleteAccountButton() const { return *deleteAccountButton_; }
    engine::Toggle& SoundToggle() const { return *soundToggle_; }
    engine::Toggle& MusicToggle() const { return *musicToggle_; }
    /// A language picked from the list, by its id.
    engine::Signal<const std::string&> LanguagePicked;
    /// The code in the field, which may be empty, as its button or Enter sends it; the field is emptied after.
    engine::Signal<const std::string&> PromoCodeSent;

    /// Whether `text` is the configured code that ends the tutorial: letter case and blanks do not count.
    static bool IsTutorialSkipCode(std::string_view text, std::string_view configuredCode);

    /// Sends the code in the field, as its button does.
    void SendPromoCodePressed();
    void OnLanguageSelectFromList(int index);
    /// The social account has been linked: its window goes.
    void HideFbAttach() { fbWindow_->SetActive(false); }

    const std::vector<std::string>& Languages() const { return allLanguages_; }
    bool IsLanguagesInitialized() const { return isLanguagesInitialized_; }

private:
    void VisibilityFbAttach();
    engine::Task<> InitLanguages();
    void UpdateLanguage();
    void SetLanguagesToSelect();
    void PromoInoutChanged(const std::string& text);

    engine::Handle<engine::Button> contactSupport_;
    engine::Handle<engine::Button> privacyButton_;
    engine::Handle<engine::Button> okButton_;
    engine::Handle<engine::Button> vkButton_;
    engine::Handle<engine::Button> facebookButton_;
    engine::Handle<engine::Button> siteButton_;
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
    bool isLanguagesInitialized_ = false;
};

}  // namespace scorvex
