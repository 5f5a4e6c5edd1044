/*
 * Connects the settings screen's controls to sound, language, promo codes, links and the player's
 * account. Initialize wires everything once and starts loading the language flags, while
 * EnterToState brings the toggles and platform buttons up to date on each entry. Until the flags
 * have loaded, the language list stays hidden and UpdateLanguage does nothing. Requests to the
 * server run as coroutines that wait for the end, check for an error and only then read the
 * result. Attaching a Facebook account can end in a switch to another account and a reconnect.
 */
#include "client/ui/screens/settings/settings_canvas.h"

#include "base/composite_format.h"
#include "client/bus/message_broker.h"
#include "client/bus/session_events.h"
#include "client/core/accounts/account_info.h"
#include "client/core/accounts/authentication.h"
#include "client/core/core_service.h"
#include "client/core/game_services.h"
#include "client/core/platform.h"
#include "client/core/session/connection_service.h"
#include "client/core/url_utils.h"
#include "client/net/session/player_api.h"
#include "client/services/sound/sound_manager.h"
#include "client/ui/framework/canvas_helper.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/resources/language_helper.h"
#include "engine/device/device.h"
#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"
#include "shared/data/game_data.h"
#include "shared/data/model/localization_string.h"
#include "shared/data/strategy/quests.h"

namespace scorvex {
namespace {

using enum UiPopupMode;

// Seconds that ChangeLanguage waits between the click sound and the switch.
constexpr float LanguageChangeDelay = 0.1f;

// Turns a language id into the form used in localization keys: "ru-RU" becomes "ruRU", so
// UpdateLocalization looks up "LanguageName_ruRU".
std::string WithoutDashes(std::string_view text) {
    std::string result;
    for (const char c : text) {
        if (c != '-') result += c;
    }
    return result;
}

// An exception_ptr cannot be read directly, so the failure is thrown again and caught to get at
// its text. Null gives an empty string.
std::string MessageOf(const std::exception_ptr& failure) {
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const std::exception& exception) {
        return exception.what();
    }
    return {};
}

}  // namespace

SCORVEX_COMPONENT(UiSettingsCanvas, UiCanvas, contactSupport_, privacyButton_, okButton_, vkButton_, facebookButton_,
                  siteButton_, termsButton_, languageListDropdown_, currentFlag_, fbWindow_, loginToFb_, soundToggle_,
                  musicToggle_, promoCodeInput_, sendPromoCodeButton_, deleteAccountButton_, languageName_)

void UiSettingsCanvas::PlayClick() const {
    NewSoundManager::Instance().PlaySound(sound::SoundEventUi::Click_BoardClick_01);
}

void UiSettingsCanvas::Initialize() {
    UiCanvas::Initialize();
    deleteAccountButton_->Clicked.Connect(*this, [this] { DeleteAccountPressed().Forget(); });
    soundToggle_->Changed.Connect(*this, [this](bool on) { SoundSettingsChanged(on); });
    musicToggle_->Changed.Connect(*this, [this](bool on) { MusicSettingsChanged(on); });
    sendPromoCodeButton_->Clicked.Connect(*this, [this] { SendPromoCodePressed(); });
    promoCodeInput_->Changed.Connect(*this, [this](const std::string& text) { PromoInoutChanged(text); });
    // Enter in the field does what its button does, when the button can be pressed.
    promoCodeInput_->Submitted.Connect(*this, [this](const std::string&) {
        if (sendPromoCodeButton_->IsUsable()) SendPromoCodePressed();
    });
    contactSupport_->Clicked.Connect(*this, [this] { ContactSupportPressed(); });
    loginToFb_->Clicked.Connect(*this, [this] { LoginToFB().Forget(); });

    // The links of the layout.
    const auto link = [this](engine::Button& button, void (UiSettingsCanvas::*handler)()) {
        // The handler is captured by value, because the connection outlives both this call and the
        // link helper.
        button.Clicked.Connect(*this, [this, handler] { (this->*handler)(); });
    };
    link(*privacyButton_, &UiSettingsCanvas::OnPrivacyPressed);
    link(*siteButton_, &UiSettingsCanvas::OnSiteLinkPressed);
    link(*facebookButton_, &UiSettingsCanvas::OnFacebookPressed);
    link(*vkButton_, &UiSettingsCanvas::OnVkPressed);
    link(*okButton_, &UiSettingsCanvas::OnOkPressed);
    // This button is tested before use, so a layout may leave it out.
    if (termsButton_) link(*termsButton_, &UiSettingsCanvas::OnTermsPressed);

    // Hidden until InitLanguages has every flag; an earlier choice would come from an incomplete
    // list.
    languageListDropdown_->GetNode().SetActive(false);
    if (Platform::IsWebGL_AllQuorin) {
        for (auto* button : {siteButton_.Get(), privacyButton_.Get(), facebookButton_.Get()}) {
            button->GetNode().SetActive(false);
        }
    }
    VisibilityFbAttach();
    currentFlag_->GetNode().SetActive(false);
    // Must come after the lines that hide the list and the flag: the routine ends by showing both,
    // and hiding them afterwards would undo that.
    StartRoutine(InitLanguages());
}

void UiSettingsCanvas::VisibilityFbAttach() {
    // On WebGL the window goes at once, without a look at the stored account.
    if (Platform::IsWebGL) return fbWindow_->SetActive(false);
    const auto accountId = engine::Device::Current().GetPreferences().GetString(AccountInfo::ACCOUNT_ID_PREFS_KEY, "");
    const auto account = AccountInfo::TryLoad(accountId);
    // This only ever hides the window. With no stored account, or one without Facebook
    // credentials, it stays as the layout has it.
    if (account && account->HasCredentials(api::CredentialsType::Facebook)) fbWindow_->SetActive(false);
}

void UiSettingsCanvas::EnterToState(UiState&) {
    const auto language =
        CoreService().CustomState.GetString(CustomStateKey::Language, GameData().SupportedLanguages().front());
    // The test is for the id anywhere in the stored string. Without a stored language the first
    // supported one decides.
    const bool russian = language.find("ru-RU") != std::string::npos;
    vkButton_->GetNode().SetActive(russian && Platform::IsWebGL_VK);
    okButton_->GetNode().SetActive(russian && Platform::IsWebGL_OK);
    const auto& sound = NewSoundManager::Instance();
    // A general mute shows both toggles off, even when sound or music is not muted by itself.
    // Setting them silently keeps Changed from firing, which would write the mute settings back
    // and play a click on each entry.
    soundToggle_->SetOnSilently(!sound.IsMuted() && !sound.IsSoundMuted());
    musicToggle_->SetOnSilently(!sound.IsMuted() && !sound.CurrentIsMusicMuted());
    // Stays disabled until PromoInoutChanged sees some text.
    sendPromoCodeButton_->Interactable = false;
}

// Languages

engine::Task<> UiSettingsCanvas::InitLanguages() {
    for (const auto& id : GameData().SupportedLanguages()) {
        // Ids containing "ar", such as "ar-SA", are left out here. They get neither a flag nor an
        // entry in the list, and UpdateLanguage treats them as not offered.
        if (id.find("ar") != std::string::npos) continue;
        allLanguages_.push_back(id);
        // Flags load one after another, so allLanguages_ keeps the order of the game data, on
        // which the list's indices depend.
        languageSprites_.Set(id, co_await UiResourcesHelper::LoadFlagIcon(id));
    }
    // Set only after the last flag. UpdateLocalization may call UpdateLanguage during the loading,
    // and this flag makes it return instead of building a partial list.
    isLanguagesInitialized_ = true;
    languageListDropdown_->GetNode().SetActive(true);
    UpdateLanguage();
}

void UiSettingsCanvas::UpdateLocalization() {
    UiCanvas::UpdateLocalization();
    const auto& current = UiHelper<LanguageHelper>().CurrentLanguage;
    const auto* name = GameData().FindLocalizationString("LanguageName_" + WithoutDashes(current));
    // Without a localized name the raw language id is shown. The label is set even while the flags
    // are still loading.
    languageName_->Text = name ? name->Text.Value() : current;
    UpdateLanguage();
}

void UiSettingsCanvas::UpdateLanguage() {
    if (!isLanguagesInitialized_) return;
    auto language =
        CoreService().CustomState.GetString(CustomStateKey::Language, GameData().SupportedLanguages().front());
    // A stored language that is not in the list is replaced by the first supported one, and the
    // helper is told, so the flag and the game's language agree.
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
    // Options follow allLanguages_ one for one, so the index reported by the list is also the
    // index into that vector. Keep the two in step.
    for (const auto& id : allLanguages_) dropDown.Options.push_back({id, languageSprites_.GetValueOrDefault(id)});
    const auto current = std::ranges::find(allLanguages_, UiHelper<LanguageHelper>().CurrentLanguage);
    // The third language, for example, gives 2. It is set silently, so that showing the current
    // language does not count as choosing it. If the language is not in the list, the selection is
    // left alone.
    if (current != allLanguages_.end()) dropDown.SetValueSilently(static_cast<int>(current - allLanguages_.begin()));
    // This method runs on every language update. Without the clearing, handlers would pile up and
    // a single choice would start several changes.
    dropDown.Changed.Clear();
    dropDown.Changed.Connect(*this, [this](int index) { OnLanguageSelectFromList(index); });
}

void UiSettingsCanvas::OnLanguageSelectFromList(int index) {
    // Guards the vector access against a negative index, as for no selection, and against one past
    // the end.
    if (index < 0 || index >= static_cast<int>(allLanguages_.size())) return;
    StartRoutine(ChangeLanguage(allLanguages_[static_cast<std::size_t>(index)]));
}

// Takes the language by value, since a reference into allLanguages_ would have to stay valid
// through the wait.
engine::Task<> UiSettingsCanvas::ChangeLanguage(std::string language) {
    PlayClick();
    co_await engine::WaitSeconds(LanguageChangeDelay);
    UiHelper<LanguageHelper>().SetCurrentLanguage(language, true);
    OnLanguageChanged();
}

// Sound

void UiSettingsCanvas::SoundSettingsChanged(bool on) {
    // The toggle says "on" where the manager wants "muted", hence the negation. The setting is
    // applied first, so the click is requested under the new one.
    NewSoundManager::Instance().SetSoundMuted(!on);
    PlayClick();
}

void UiSettingsCanvas::MusicSettingsChanged(bool on) {
    NewSoundManager::Instance().SetMusicMuted(!on);
    PlayClick();
}

// Promo codes

void UiSettingsCanvas::PromoInoutChanged(const std::string& text) {
    promoCodeValue_ = text;
    // Outside the tutorial any code may be sent; the game has no tutorial that a code could end.
    sendPromoCodeButton_->Interactable = !text.empty();
}

void UiSettingsCanvas::SendPromoCodePressed() {
    if (promoCodeValue_.empty()) {
        Log().Error("Cant activate null promoCode");
    } else {
        // The coroutine gets its own copy of the code, so clearing the value below does not affect
        // the request under way.
        SendPromoCode(promoCodeValue_).Forget();
    }
    promoCodeInput_->SetText("");
    // Cleared here as well, so that a second press cannot send the same code, whether or not
    // SetText reports the change.
    promoCodeValue_.clear();
}

engine::Task<> UiSettingsCanvas::SendPromoCode(std::string code) {
    OnPromoCodeResult(co_await StrategyGameService().PlayerApiService.ActivatePromoCode(std::move(code)));
}

void UiSettingsCanvas::OnPromoCodeResult(bool result) {
    // Success shows nothing from here; only a refused code brings up a notification.
    if (result) return;
    const auto texts = Localization();
    UiHelper<UiPopUpHelper>().ShowNotification(texts.promoCodeFailedTitle(), texts.promoCodeFailedDescription(),
                                               texts.YesButton());
}

// The account

engine::Task<> UiSettingsCanvas::DeleteAccountPressed() {
    const auto texts = Localization();
    const UiPopupResult answer =
        co_await UiHelper<UiPopUpHelper>().ShowPopup(UiPopupData()
                                                         .AddPopupMode(LockBackButtons)
                                                         .AddTitle(texts.DeleteAccountPopUpTitle())
                                                         .AddDescription(texts.DeleteAccountPopUpDescription())
                                                         .AddOkButtonText(texts.YesButton()));
    // No request has been made yet, so turning the question down changes nothing.
    if (answer.IsRejected()) co_return;

    const auto request = StrategyGameService().PlayerApiService.DeleteAccount();
    // The wait only tells that the request has ended. A failure is then taken from Error(), and
    // GetResult() is read only once there is none.
    co_await engine::WhenEnded(request.AsTask());
    if (const auto failure = request.Error()) {
        Log().Error("DeleteAccount Failed with " + MessageOf(failure));
        co_return FailedDeleteAccountPopUp(MessageOf(failure));
    }
    const auto& result = request.GetResult();
    if (!result.Account) {
        Log().Error("DeleteAccount Failed result.Account == null ");
        co_return FailedDeleteAccountPopUp("result.Account == null");
    }
    const auto& lockState = result.Account->LockState;
    // A missing lock state counts as None and so ends in the failure message below.
    const auto status = lockState ? lockState->Status : api::AccountLockStatus::None;
    // An answer without an error is not enough: only the status Deleted counts as success. The
    // event passes the lock state on to its listeners, and any other status is logged and shown as
    // a failure.
    if (status == api::AccountLockStatus::Deleted) {
        Log().Info("Account Deleted");
        co_return MessageBroker::Ui.Publish(UiUserIsDeletedAccountEvent{.LockStateInfo = lockState});
    }
    Log().Info(Format("DeleteAccount Failed. Account status is:{0}", EnumName(status)));
    FailedDeleteAccountPopUp("DeleteAccount Failed for some reason");
}

void UiSettingsCanvas::FailedDeleteAccountPopUp(const std::string& text) {
    UiHelper<UiPopUpHelper>().ShowNotification("Delete AccountFailed", text + "\nplease contact support");
}

// Goes through up to four steps: authenticate with Facebook, try to attach the credentials, read
// the account that already goes with them, and merge after asking the player. Each step needs the
// one before it, and a failure at any of them ends the flow with the window still visible.
engine::Task<> UiSettingsCanvas::LoginToFB() {
    Authentication authentication(CoreService().GameSettings);
    const auto authData = co_await authentication.AuthenticateToExternalService(SocialService::fb);
    if (!authData) co_return;
    auto& players = StrategyGameService().PlayerApiService;
    // Kept in a local for all the requests below, so they go through the same session object even
    // if the service's member changes during a wait.
    const auto session = players.PlayerApi;
    if (!session) co_return;

    const auto attach = session->AttachFbCredentials(authData->token);
    co_await engine::WhenEnded(attach.AsTask());
    if (const auto failure = attach.UnwrappedError()) co_return Log().Error(MessageOf(failure));
    // Any result other than Success leads on to the merge question rather than to an error.
    if (attach.GetResult().Result == api::AttachCredentialsResult::Success) {
        Log().Info("Fb account attach successful");
        co_return fbWindow_->SetActive(false);
    }

    const auto info = session->GetAccountInfoByFbCredentials(authData->token);
    co_await engine::WhenEnded(info.AsTask());
    if (const auto failure = info.UnwrappedError()) co_return Log().Error(MessageOf(failure));
    const auto& state = info.GetResult().CustomState;
    // Reads one entry of the other account's custom state. When the state or the entry is missing,
    // the fallback is used, so the warning can show an empty name and level "0".
    const auto read = [&](CustomStateKey key, std::string fallback) {
        const Value* value = state ? state->Find(EnumName(key)) : nullptr;
        return value ? value->ToString() : fallback;
    };
    const auto texts = Localization();
    const std::string warning =
        texts.FBMergeWarningMessage(read(CustomStateKey::ProfileName, ""), read(CustomStateKey::GangLevel, "0"));
    // The captions are crossed: OK carries the "no" text and cancel the "yes" text. Accepting
    // therefore means keeping the current account, which is what the next line reads. Changing the
    // captions or that line alone would turn the player's choice around.
    const UiPopupResult answer =
        co_await UiHelper<UiPopUpHelper>().ShowPopup(UiPopupData()
                                                         .AddPopupMode(LockBackButtons)
                                                         .AddDescription(warning)
                                                         .AddCancelButtonText(texts.FBMergeYesButton())
                                                         .AddOkButtonText(texts.FBMergeNoButton()));
    const bool useCurrentAccount = answer.IsAccepted;

    const auto merge = session->MergeWithFb(authData->token, useCurrentAccount);
    co_await engine::WhenEnded(merge.AsTask());
    if (const auto failure = merge.UnwrappedError()) co_return Log().Error(MessageOf(failure));
    // Hidden whichever account was chosen. When the current one is kept, nothing stored on the
    // device has to change.
    fbWindow_->SetActive(false);
    if (useCurrentAccount) co_return;

    const auto& other = merge.GetResult().Account;
    if (!other) co_return Log().Error("Wrong AccountResponse");
    auto& preferences = engine::Device::Current().GetPreferences();
    // VisibilityFbAttach reads the account id under this same key. A missing id is stored as an
    // empty string.
    preferences.SetString(AccountInfo::ACCOUNT_ID_PREFS_KEY, other->Id.value_or(""));
    preferences.Save();
    AccountInfo account;
    account.Id = other->Id.value_or("");
    // Parts missing from the answer are replaced by empty objects, so the saved account has no
    // null properties, lock state or custom state.
    account.Properties = other->Properties ? other->Properties : std::make_shared<ValueMap>();
    if (other->Roles) account.Roles = *other->Roles;
    account.LockState = other->LockState ? other->LockState : std::make_shared<api::AccountLockStateInfo>();
    account.CustomState = other->CustomState ? other->CustomState : std::make_shared<ValueMap>();
    account.CreatedAt = other->Created;
    // The credentials come from the account in use until now, not from the merge answer; without
    // such an account they stay at their default.
    if (const auto& current = StrategyGameService().AccountInfo) account.Credentials = current->Credentials;
    account.Save();
    // Comes last, after both the id and the account have been saved, so the reconnect does not
    // start with the old account's data still stored.
    CoreService().ConnectionService.GoToReconnect();
}

void UiSettingsCanvas::OnPrivacyPressed() {
    PlayClick();
    UrlUtils::OpenUrl(UrlUtils::PrivacyPolicyUrl);
}

void UiSettingsCanvas::OnTermsPressed() {
    PlayClick();
    UrlUtils::OpenTerms();
}

// The game's group pages, which the game data names.
void UiSettingsCanvas::OnFacebookPressed() {
    PlayClick();
    UrlUtils::OpenUrl(GameData().DailyQuestSettings().FaceBookGroup);
}

void UiSettingsCanvas::OnVkPressed() {
    PlayClick();
    UrlUtils::OpenUrl(GameData().DailyQuestSettings().VKGroup);
}

void UiSettingsCanvas::OnOkPressed() {
    PlayClick();
    UrlUtils::OpenUrl(GameData().DailyQuestSettings().OKGroup);
}

void UiSettingsCanvas::OnSiteLinkPressed() {
    PlayClick();
    // This address comes from UrlUtils, while those of the group pages above come from the game
    // data.
    UrlUtils::OpenUrl(UrlUtils::GameLandingUrl);
}

void UiSettingsCanvas::ContactSupportPressed() { UiCanvasHelper().GetOrCreatePopup("UiContactSupport"); }

}  // namespace scorvex
