/*
 * Runs the settings window: it fills the language list, shows the saved sound and language
 * choices, and turns presses into signals for the settings state. Initialize connects the promo
 * field and starts loading the flags, which goes on over several waits; until it ends, the list
 * stays hidden and UpdateLanguage does nothing. From then on each language or localization update
 * rebuilds the list. The promo field keeps its text in promoCodeValue_, which both the button and
 * Enter send.
 */
#include "client/screens/settings/settings_canvas.h"

#include "base/text.h"
#include "client/core/accounts/account_info.h"
#include "client/core/core_service.h"
#include "client/core/loading/game_settings.h"
#include "client/core/platform.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/core/ui_layer.h"
#include "client/ui/resources/language_helper.h"
#include "engine/device/device.h"
#include "engine/scene/fields.h"
#include "shared/data/game_data.h"
#include "shared/data/model/localization_string.h"

namespace scorvex {
namespace {

/// Lower case, without white space at either end and without blanks anywhere.
std::string Normalised(std::string_view text) {
    // Trimming takes any white space off the ends, while the erase below drops only the blank
    // character inside. " Ab C " becomes "abc".
    std::string result = ToLower(Trim(text));
    std::erase(result, ' ');
    return result;
}

std::string WithoutDashes(std::string_view text) {
    std::string result;
    for (const char c : text) {
        if (c != '-') result += c;
    }
    return result;
}

}  // namespace

SCORVEX_COMPONENT(UiSettingsCanvas, UiCanvas, contactSupport_, privacyButton_, okButton_, vkButton_, facebookButton_,
                  siteButton_, termsButton_, languageListDropdown_, currentFlag_, fbWindow_, loginToFb_, soundToggle_,
                  musicToggle_, promoCodeInput_, sendPromoCodeButton_, deleteAccountButton_, languageName_)

void UiSettingsCanvas::Initialize() {
    UiCanvas::Initialize();
    sendPromoCodeButton_->Clicked.Connect(*this, [this] { SendPromoCodePressed(); });
    promoCodeInput_->Changed.Connect(*this, [this](const std::string& text) { PromoInoutChanged(text); });
    // Enter in the field does what its button does, when the button can be pressed.
    promoCodeInput_->Submitted.Connect(*this, [this](const std::string&) {
        if (sendPromoCodeButton_->IsUsable()) SendPromoCodePressed();
    });

    // Hidden until InitLanguages has every flag, so the player cannot open a half-filled list.
    languageListDropdown_->GetNode().SetActive(false);
    if (Platform::IsWebGL_AllQuorin) {
        for (auto* button : {siteButton_.Get(), privacyButton_.Get(), facebookButton_.Get()}) {
            button->GetNode().SetActive(false);
        }
    }
    VisibilityFbAttach();
    currentFlag_->GetNode().SetActive(false);
    StartRoutine(InitLanguages());
}

// Only hides the window: on WebGL without looking at the account, elsewhere when the stored
// account already has Facebook credentials. If no account loads, the window is left as it was.
void UiSettingsCanvas::VisibilityFbAttach() {
    if (Platform::IsWebGL) return fbWindow_->SetActive(false);
    const auto accountId = engine::Device::Current().GetPreferences().GetString(AccountInfo::ACCOUNT_ID_PREFS_KEY, "");
    const auto account = AccountInfo::TryLoad(accountId);
    if (account && account->HasCredentials(api::CredentialsType::Facebook)) fbWindow_->SetActive(false);
}

void UiSettingsCanvas::EnterToState(UiState&) {
    // With no language saved, the first supported one stands in, so the list of supported
    // languages must not be empty.
    const auto language =
        CoreService().CustomState.GetString(CustomStateKey::Language, GameData().SupportedLanguages().front());
    const bool russian = language.find("ru-RU") != std::string::npos;
    vkButton_->GetNode().SetActive(russian && Platform::IsWebGL_VK);
    okButton_->GetNode().SetActive(russian && Platform::IsWebGL_OK);
    const auto& sound = NewSoundManager::Instance();
    // A toggle is on only when neither the overall mute nor its own is set. It is set silently
    // because the settings state answers a change by writing the mute and playing a click.
    soundToggle_->SetOnSilently(!sound.IsMuted() && !sound.IsSoundMuted());
    musicToggle_->SetOnSilently(!sound.IsMuted() && !sound.CurrentIsMusicMuted());
    sendPromoCodeButton_->Interactable = false;
}

// Languages

engine::Task<> UiSettingsCanvas::InitLanguages() {
    for (const auto& id : GameData().SupportedLanguages()) {
        // Ids with "ar" in them get no entry and no flag; if one is the saved language,
        // UpdateLanguage replaces it.
        if (id.find("ar") != std::string::npos) continue;
        allLanguages_.push_back(id);
        languageSprites_.Set(id, co_await UiResourcesHelper::LoadFlagIcon(id));
    }
    isLanguagesInitialized_ = true;
    languageListDropdown_->GetNode().SetActive(true);
    UpdateLanguage();
}

void UiSettingsCanvas::UpdateLocalization() {
    UiCanvas::UpdateLocalization();
    const auto& current = UiHelper<LanguageHelper>().CurrentLanguage;
    // The dashes go because the keys have none: "pt-BR" is looked up as "LanguageName_ptBR". With
    // no such string, the id itself is shown.
    const auto* name = GameData().FindLocalizationString("LanguageName_" + WithoutDashes(current));
    languageName_->Text = name ? name->Text.Value() : current;
    UpdateLanguage();
}

void UiSettingsCanvas::UpdateLanguage() {
    // A localization update can come while flags are still loading. With only part of the list
    // there, a valid saved language would seem unknown and be replaced by the first one.
    if (!isLanguagesInitialized_) return;
    auto language =
        CoreService().CustomState.GetString(CustomStateKey::Language, GameData().SupportedLanguages().front());
    if (std::ranges::find(allLanguages_, language) == allLanguages_.end()) {
        language = GameData().SupportedLanguages().front();
        UiHelper<LanguageHelper>().SetCurrentLanguage(language, true);
    }
    currentFlag_->GetNode().SetActive(true);
    ShowPicture(*currentFlag_, languageSprites_.GetValueOrDefault(language));
    SetLanguagesToSelect();
}

void UiSettingsCanvas::SetLanguagesToSelect() {
    auto& dropDown = *languageListDropdown_;
    dropDown.Options.clear();
    // Options keep the order of allLanguages_, since OnLanguageSelectFromList uses the chosen
    // index directly in that list.
    for (const auto& id : allLanguages_) dropDown.Options.push_back({id, languageSprites_.GetValueOrDefault(id)});
    const auto current = std::ranges::find(allLanguages_, UiHelper<LanguageHelper>().CurrentLanguage);
    if (current != allLanguages_.end()) dropDown.SetValueSilently(static_cast<int>(current - allLanguages_.begin()));
    // This method runs on each update, so without the clearing one pick would raise LanguagePicked
    // once per earlier run. It also drops handlers that others connected to this signal.
    dropDown.Changed.Clear();
    dropDown.Changed.Connect(*this, [this](int index) { OnLanguageSelectFromList(index); });
}

void UiSettingsCanvas::OnLanguageSelectFromList(int index) {
    if (index < 0 || index >= static_cast<int>(allLanguages_.size())) return;
    LanguagePicked.Raise(allLanguages_[static_cast<std::size_t>(index)]);
}

// Promo codes

bool UiSettingsCanvas::IsTutorialSkipCode(std::string_view text, std::string_view configuredCode) {
    const std::string code = Normalised(configuredCode);
    // With no code configured nothing matches, not even an empty field. Configured "Skip It"
    // matches a typed "skipit".
    return !code.empty() && Normalised(text) == code;
}

void UiSettingsCanvas::PromoInoutChanged(const std::string& text) {
    promoCodeValue_ = text;
    // During a tutorial battle only the code that ends the tutorial may be sent; outside it any code goes to the
    // server.
    const bool tutorial = HasCoreService() && UiService().Layer.IsTutorial();
    // An empty field takes this branch too and leaves the button off, as empty text matches no
    // code. Missing settings also leave it off.
    if (tutorial || text.empty()) {
        const auto& settings = CoreService().GameSettings;
        sendPromoCodeButton_->Interactable = settings && IsTutorialSkipCode(text, settings->TutorialSkipCode);
    } else {
        sendPromoCodeButton_->Interactable = true;
    }
}

void UiSettingsCanvas::SendPromoCodePressed() {
    // A copy, so that the handlers' reference stays valid whatever happens to promoCodeValue_
    // while they run.
    const std::string code = promoCodeValue_;
    PromoCodeSent.Raise(code);
    promoCodeInput_->SetText("");
    promoCodeValue_.clear();
}

}  // namespace scorvex
