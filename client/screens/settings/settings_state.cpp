/*
 * Carries out what the settings window asks for: switching language, muting, sending promo codes,
 * deleting the account, linking Facebook and opening pages. OnLoaded connects the canvas's
 * buttons, toggles and signals to the methods here, which call the sound manager, the player
 * service or the browser. Requests to the server run as coroutines that the handlers start without
 * waiting, so their failures are logged or shown inside the coroutine. Linking is the longest
 * path: it tries to attach first, and on a refusal asks which account to keep, merges, and may
 * reconnect under the other one.
 */
#include "client/screens/settings/settings_state.h"

#include "base/composite_format.h"
#include "client/core/accounts/account_info.h"
#include "client/core/accounts/authentication.h"
#include "client/core/core_service.h"
#include "client/core/game_services.h"
#include "client/core/loading/game_settings.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/core/session/connection_service.h"
#include "client/core/ui_layer.h"
#include "client/core/url_utils.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/session_events.h"
#include "client/net/session/player_api.h"
#include "client/screens/settings/settings_canvas.h"
#include "client/screens/tutorial/tutorial.h"
#include "client/ui/framework/canvas_helper.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/resources/language_helper.h"
#include "engine/device/device.h"
#include "engine/tasks/waits.h"
#include "shared/data/game_data.h"
#include "shared/data/model/localization_string.h"
#include "shared/data/strategy/quests.h"

namespace scorvex {
namespace {

using enum UiPopupMode;

// In seconds: the pause between the click sound and the language switch.
constexpr float LanguageChangeDelay = 0.1f;

// An exception_ptr gives no access to its message, so the failure is rethrown and caught to read
// it. No failure gives an empty text.
std::string MessageOf(const std::exception_ptr& failure) {
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const std::exception& exception) {
        return exception.what();
    }
    return {};
}

void PlayClick() { NewSoundManager::Instance().PlaySound(sound::SoundEventUi::Click_BoardClick_01); }

}  // namespace

void UiSettingsState::OnLoaded() {
    UiState::OnLoaded();
    auto& settings = Canvas<UiSettingsCanvas>();
    // Ties each press to this state as the receiver; the action is taken by value and moved into
    // the connection.
    const auto on = [this](engine::Button& button, auto action) { button.Clicked.Connect(*this, std::move(action)); };
    on(settings.DeleteAccountButton(), [this] { DeleteAccountPressed().Forget(); });
    on(settings.ContactSupportButton(), [this] { ContactSupportPressed(); });
    on(settings.LoginToFbButton(), [this] { LoginToFB().Forget(); });
    on(settings.PrivacyButton(), [this] { OnPrivacyPressed(); });
    on(settings.SiteButton(), [this] { OnSiteLinkPressed(); });
    on(settings.FacebookButton(), [this] { OnFacebookPressed(); });
    on(settings.VkButton(), [this] { OnVkPressed(); });
    on(settings.OkButton(), [this] { OnOkPressed(); });
    if (auto* terms = settings.TermsButton()) on(*terms, [this] { OnTermsPressed(); });
    settings.SoundToggle().Changed.Connect(*this, [this](bool on) { SoundSettingsChanged(on); });
    settings.MusicToggle().Changed.Connect(*this, [this](bool on) { MusicSettingsChanged(on); });
    settings.PromoCodeSent.Connect(*this, [this](const std::string& code) { SendPromoCode(code); });
    settings.LanguagePicked.Connect(*this, [this](const std::string& id) { ChangeLanguage(id).Forget(); });
}

// Only the top panel is told of the exit here, and only once the canvases are loaded, as the
// lookup needs them.
void UiSettingsState::OnExitForCanvases() {
    if (IsCanvasesLoaded()) Canvas("UiTopPanelCanvas").ExitFromState(*this);
}

// Takes the id by value: the signal passes a reference, which may be gone by the time the wait
// below ends.
engine::Task<> UiSettingsState::ChangeLanguage(std::string language) {
    PlayClick();
    co_await engine::WaitSeconds(LanguageChangeDelay);
    UiHelper<LanguageHelper>().SetCurrentLanguage(language, true);
    // Checked after the wait, since the window may have been left in the meantime.
    if (IsCanvasesLoaded()) Canvas<UiSettingsCanvas>().OnLanguageChanged();
}

// Sound

void UiSettingsState::SoundSettingsChanged(bool on) {
    // The toggle says "on" where the manager stores "muted", hence the negation. The mute is set
    // before the click, so the click is played under the new setting.
    NewSoundManager::Instance().SetSoundMuted(!on);
    PlayClick();
}

void UiSettingsState::MusicSettingsChanged(bool on) {
    NewSoundManager::Instance().SetMusicMuted(!on);
    PlayClick();
}

// Promo codes

void UiSettingsState::SendPromoCode(const std::string& code) {
    // Enter and the button pass on whatever the field holds, so an empty code is stopped here
    // before any request.
    if (code.empty()) return Log().Error("Cant activate null promoCode");
    auto& ui = UiService();
    // The skip code has its meaning only during the tutorial; outside it the same text goes to the
    // server like any other code.
    if (ui.Layer.IsTutorial() && CoreService().GameSettings &&
        UiSettingsCanvas::IsTutorialSkipCode(code, CoreService().GameSettings->TutorialSkipCode)) {
        // Ends the tutorial here; the server is not asked.
        if (ui.UiTutorial) ui.UiTutorial->SkipTutorial();
        // Returns even when there is no tutorial object to skip, so the skip code is not sent to
        // the server from within the tutorial.
        return;
    }
    ActivatePromoCode(code).Forget();
}

engine::Task<> UiSettingsState::ActivatePromoCode(std::string code) {
    OnPromoCodeResult(co_await StrategyGameService().PlayerApiService.ActivatePromoCode(std::move(code)));
}

void UiSettingsState::OnPromoCodeResult(bool result) {
    // Only a refusal is reported from here; an accepted code shows no popup of its own.
    if (result) return;
    const auto texts = Localization();
    UiHelper<UiPopUpHelper>().ShowNotification(texts.promoCodeFailedTitle(), texts.promoCodeFailedDescription(),
                                               texts.YesButton());
}

// The account

engine::Task<> UiSettingsState::DeleteAccountPressed() {
    const auto texts = Localization();
    const UiPopupResult answer =
        co_await UiHelper<UiPopUpHelper>().ShowPopup(UiPopupData()
                                                         .AddPopupMode(LockBackButtons)
                                                         .AddTitle(texts.DeleteAccountPopUpTitle())
                                                         .AddDescription(texts.DeleteAccountPopUpDescription())
                                                         .AddOkButtonText(texts.YesButton()));
    if (answer.IsRejected()) co_return;

    const auto request = StrategyGameService().PlayerApiService.DeleteAccount();
    // Waits for the end, whether good or bad; the error is then read from the request, so a
    // failure reaches the popup below instead of leaving the coroutine as an exception.
    co_await engine::WhenEnded(request.AsTask());
    if (const auto failure = request.Error()) {
        Log().Error("DeleteAccount Failed with " + MessageOf(failure));
        co_return FailedDeleteAccountPopUp(MessageOf(failure));
    }
    const auto& result = request.GetResult();
    // An answer can arrive without an account, and there is then no lock state to read.
    if (!result.Account) {
        Log().Error("DeleteAccount Failed result.Account == null ");
        co_return FailedDeleteAccountPopUp("result.Account == null");
    }
    const auto& lockState = result.Account->LockState;
    // A missing lock state counts as None. An answer without an error is not enough: only the
    // status Deleted is taken as success and published, and any other ends in the failure popup.
    const auto status = lockState ? lockState->Status : api::AccountLockStatus::None;
    if (status == api::AccountLockStatus::Deleted) {
        Log().Info("Account Deleted");
        co_return MessageBroker::Ui.Publish(UiUserIsDeletedAccountEvent{.LockStateInfo = lockState});
    }
    Log().Info(Format("DeleteAccount Failed. Account status is:{0}", EnumName(status)));
    FailedDeleteAccountPopUp("DeleteAccount Failed for some reason");
}

// The three failure paths of DeleteAccountPressed end here, each with its own text placed above
// the request to contact support.
void UiSettingsState::FailedDeleteAccountPopUp(const std::string& text) {
    UiHelper<UiPopUpHelper>().ShowNotification("Delete AccountFailed", text + "\nplease contact support");
}

engine::Task<> UiSettingsState::LoginToFB() {
    Authentication authentication(CoreService().GameSettings);
    const auto authData = co_await authentication.AuthenticateToExternalService(SocialService::fb);
    // No data from the external login ends the attempt quietly, before the server is asked.
    if (!authData) co_return;
    auto& players = StrategyGameService().PlayerApiService;
    const auto session = players.PlayerApi;
    if (!session) co_return;

    const auto attach = session->AttachFbCredentials(authData->token);
    co_await engine::WhenEnded(attach.AsTask());
    if (const auto failure = attach.UnwrappedError()) co_return Log().Error(MessageOf(failure));
    // Success ends the work here. Any other result leads on to the merge question below.
    if (attach.GetResult().Result == api::AttachCredentialsResult::Success) {
        Log().Info("Fb account attach successful");
        co_return Canvas<UiSettingsCanvas>().HideFbAttach();
    }

    // Looks up the account that the same token belongs to, so that the warning can name its
    // profile and gang level.
    const auto info = session->GetAccountInfoByFbCredentials(authData->token);
    co_await engine::WhenEnded(info.AsTask());
    if (const auto failure = info.UnwrappedError()) co_return Log().Error(MessageOf(failure));
    const auto& state = info.GetResult().CustomState;
    // Values are stored under the key's name. Without a state or an entry the fallback is used, so
    // a missing gang level reads "0" in the warning.
    const auto read = [&](CustomStateKey key, std::string fallback) {
        const Value* value = state ? state->Find(EnumName(key)) : nullptr;
        return value ? value->ToString() : fallback;
    };
    const auto texts = Localization();
    const std::string warning =
        texts.FBMergeWarningMessage(read(CustomStateKey::ProfileName, ""), read(CustomStateKey::GangLevel, "0"));
    const UiPopupResult answer =
        co_await UiHelper<UiPopUpHelper>().ShowPopup(UiPopupData()
                                                         .AddPopupMode(LockBackButtons)
                                                         .AddDescription(warning)
                                                         .AddCancelButtonText(texts.FBMergeYesButton())
                                                         .AddOkButtonText(texts.FBMergeNoButton()));
    // The buttons are crossed: OK carries the "No" text and cancel the "Yes" text. Accepting
    // therefore keeps the current account, and any answer that is not an acceptance merges towards
    // the other one. Swapping the labels without this line would turn the player's choice round.
    const bool useCurrentAccount = answer.IsAccepted;

    const auto merge = session->MergeWithFb(authData->token, useCurrentAccount);
    co_await engine::WhenEnded(merge.AsTask());
    if (const auto failure = merge.UnwrappedError()) co_return Log().Error(MessageOf(failure));
    Canvas<UiSettingsCanvas>().HideFbAttach();
    // Keeping the current account changes nothing stored on the device, so there is no need to
    // reconnect.
    if (useCurrentAccount) co_return;

    const auto& other = merge.GetResult().Account;
    if (!other) co_return Log().Error("Wrong AccountResponse");
    auto& preferences = engine::Device::Current().GetPreferences();
    // The settings canvas reads this same key to find the stored account, so the id here and the
    // record saved below must name the same one.
    preferences.SetString(AccountInfo::ACCOUNT_ID_PREFS_KEY, other->Id.value_or(""));
    preferences.Save();
    AccountInfo account;
    account.Id = other->Id.value_or("");
    // Missing properties, lock state and custom state become empty objects instead of null
    // pointers; missing roles leave the default.
    account.Properties = other->Properties ? other->Properties : std::make_shared<ValueMap>();
    if (other->Roles) account.Roles = *other->Roles;
    account.LockState = other->LockState ? other->LockState : std::make_shared<api::AccountLockStateInfo>();
    account.CustomState = other->CustomState ? other->CustomState : std::make_shared<ValueMap>();
    account.CreatedAt = other->Created;
    // The credentials come from the account in use until now, not from the merge answer.
    if (const auto& current = StrategyGameService().AccountInfo) account.Credentials = current->Credentials;
    account.Save();
    // Comes last, once both the id and the record are saved, so that the reconnect does not run
    // with the old account still stored.
    CoreService().ConnectionService.GoToReconnect();
}

void UiSettingsState::OnPrivacyPressed() {
    PlayClick();
    UrlUtils::OpenUrl(UrlUtils::PrivacyPolicyUrl);
}

void UiSettingsState::OnTermsPressed() {
    PlayClick();
    UrlUtils::OpenTerms();
}

// The game's group pages, which the game data names.
void UiSettingsState::OnFacebookPressed() {
    PlayClick();
    // The group may be absent from the game data; OrEmpty then passes on an empty address. The two
    // methods below do the same.
    UrlUtils::OpenUrl(OrEmpty(GameData().DailyQuestSettings().FaceBookGroup));
}

void UiSettingsState::OnVkPressed() {
    PlayClick();
    UrlUtils::OpenUrl(OrEmpty(GameData().DailyQuestSettings().VKGroup));
}

void UiSettingsState::OnOkPressed() {
    PlayClick();
    UrlUtils::OpenUrl(OrEmpty(GameData().DailyQuestSettings().OKGroup));
}

void UiSettingsState::OnSiteLinkPressed() {
    PlayClick();
    UrlUtils::OpenUrl(UrlUtils::GameLandingUrl);
}

// Opens the form by its popup name, over the settings, without a state change.
void UiSettingsState::ContactSupportPressed() { UiCanvasHelper().GetOrCreatePopup("UiContactSupport"); }

}  // namespace scorvex
