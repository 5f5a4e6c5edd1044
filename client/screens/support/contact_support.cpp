/*
 * Runs the support form from a press of the send button to the notice about the outcome. A press
 * is checked for connection, mail address and message, then the client's log is uploaded, and the
 * link that comes back goes into a JSON mail which the game server passes on. Both uploads finish
 * later through callbacks that first check whether the canvas still exists. Two flags tie the
 * steps together: one marks a mail under way, the other remembers whether the mail carries a log
 * link, which decides how the server's answer is read.
 */
#include "client/screens/support/contact_support.h"

#include "base/regex.h"
#include "base/text.h"
#include "client/core/connection_status_checker.h"
#include "client/core/core_service.h"
#include "client/core/game_services.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/core/session/connection_service.h"
#include "client/core/session/strategy_game_instance.h"
#include "client/core/url_utils.h"
#include "client/net/rest/server_api.h"
#include "client/ui/notices/connection_indicator.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/widgets/styled_button.h"
#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"
#include "shared/data/game_data.h"
#include "shared/server_api/profile_messages.h"

namespace scorvex {
namespace {

/// An atom, dot-separated atoms, "@", then labels ending in dots and a last label. `\Z` lets one line break end it.
const Regex& EmailPattern() {
    // Both ends are anchored, so a leading space fails. Each dot before the "@" needs an atom on
    // both sides, so "a..b" fails there, and the domain needs at least one dot.
    static const Regex pattern(R"((?i)\A[a-z0-9!#$%&'*+/=?^_`{|}~-]+(\.[a-z0-9!#$%&'*+/=?^_`{|}~-]+)*@)"
                               R"(([a-z0-9]([a-z0-9-]*[a-z0-9])?\.)+[a-z0-9]([a-z0-9-]*[a-z0-9])?\Z)");
    return pattern;
}

/// The contents of a JSON string.
std::string JsonString(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '"': escaped += "\\\""; break;
            case '\\': escaped += "\\\\"; break;
            case '\n': escaped += "\\n"; break;
            case '\r': escaped += "\\r"; break;
            case '\t': escaped += "\\t"; break;
            case '\b': escaped += "\\b"; break;
            case '\f': escaped += "\\f"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    constexpr char Hex[] = "0123456789abcdef";
                    escaped += "\\u00";
                    escaped += Hex[(c >> 4) & 0xF];
                    escaped += Hex[c & 0xF];
                } else {
                    escaped += c;
                }
        }
    }
    return escaped;
}

}  // namespace

SCORVEX_COMPONENT(UiContactSupport, UiCanvas, emailInputField_, messageInputField_, sendButton_, closeButton_)

void UiContactSupport::Initialize() {
    UiCanvas::Initialize();
    sendButton_->OnClick.Connect(*this, [this] { OnSendPressed(); });
    closeButton_->Clicked.Connect(*this, [this] { Hide(); });
}

void UiContactSupport::Show() {
    UiCanvas::Show();
    // Show returns before the texts are refreshed, since nobody waits for this task.
    RefreshTexts().Forget();
}

engine::Task<> UiContactSupport::RefreshTexts() {
    co_await engine::NextFrame();
    OnLanguageChanged();
}

bool UiContactSupport::IsEmail(std::string_view text) { return EmailPattern().IsMatch(text); }

void UiContactSupport::Notify(const std::string& title, const std::string& description) const {
    UiHelper<UiPopUpHelper>().ShowNotification(title, description);
}

void UiContactSupport::OnSendPressed() {
    // Played before the checks, so a refused press clicks too.
    NewSoundManager::Instance().PlaySound(sound::SoundEventUi::Click_BoardClick_01);
    if (sendingEmail_) return;
    if (!ConnectionStatusChecker::CheckInternetAvailability()) {
        sendingEmail_ = false;
        return;
    }
    const auto texts = Localization();
    const std::string& email = emailInputField_->Text();
    // The pattern decides; the two tests before it only spare it the plain cases. A refusal leaves
    // both fields as they are.
    if (email.empty() || email.find('@') == std::string::npos || !IsEmail(email)) {
        return Notify(texts.EmailSupportWrongEmailTitle(), texts.EmailSupportWrongEmailDescription());
    }
    if (messageInputField_->Text().empty()) {
        return Notify(texts.EmailSupportEmptyMessageTitle(), texts.EmailSupportEmptyMessageDescription());
    }
    auto& connection = CoreService().ConnectionService;
    // The mail waits for the log: SendEmail runs from the callback, and an empty link sends
    // nothing. The canvas may be gone by then, so its lifetime is checked before any member is
    // touched.
    UiConnectionIndicator::SendLogs(Dereference(connection.ServerApi), connection.StrategyGameInstance.Get(), false,
                                    [this, alive = GetLifetime()](const std::string& link) {
                                        if (alive.IsAlive() && !link.empty()) SendEmail(link);
                                    });
}

std::string UiContactSupport::EmailDocument(std::string_view supportAddress, std::string_view playerAddress,
                                            std::string_view subject, std::string_view body) {
    // The document is joined by hand, so every value must go through JsonString; a bare quote in
    // the message would end its string early.
    return "{\"personalizations\": [{\"to\": [{\"email\": \"" + JsonString(supportAddress) +
           "\"}]}],\"from\": {\"email\": \"" + JsonString(playerAddress) + "\"},\"subject\": \"" + JsonString(subject) +
           "\",\"content\": [{\"type\": \"text/plain\", \"value\": \"" + JsonString(body) + "\"}]}";
}

void UiContactSupport::SendEmail(const std::string& logsPath, std::optional<std::string> email,
                                 std::optional<std::string> message) {
    // Kept in a member because EmailSent needs it once the server has answered.
    waitingForLogsPath_ = !logsPath.empty();
    if (!email || email->empty()) email = emailInputField_->Text();
    if (!message || message->empty()) message = messageInputField_->Text();

    std::string body = "______GameDataVersion " + GameData().Version.ToString() + "_______";
    body += waitingForLogsPath_ ? "_____LOGS " + logsPath + "    _______" : "______Logs not included_____";
    body += Trim(*message);
    const auto& profile = StrategyGameService().ProfileInfo;
    // A profile with name "Fox" and id "12" gives "Fox#12". A missing part is left empty, and
    // without a profile only "#" remains.
    const std::string subject =
        profile ? profile->Name.value_or("") + "#" + profile->Id.value_or("") : std::string("#");
    // Trimming also drops the one line break at the end that IsEmail lets through.
    SendEmailFromServer(EmailDocument(UrlUtils::SupportEmail, NormalizeNfc(Trim(*email)), subject, NormalizeNfc(body)));
}

void UiContactSupport::SendEmailFromServer(const std::string& emailData) {
    // Set before the request starts, so that an answer, however early, clears it last.
    sendingEmail_ = true;
    Dereference(CoreService().ConnectionService.ServerApi)
        .SendIssueReport("", "SupportEmail", emailData)
        .ContinueWith([this, alive = GetLifetime()](const Promise<Uri>& done) {
            if (!alive.IsAlive()) return;
            if (done.HasErrors()) {
                // The details go to the log only; the player gets the general notice from
                // EmailSent.
                Log().Error("is finished with error \n" + FailureMessage(done.UnwrappedError()));
                return EmailSent("", false);
            }
            EmailSent(done.GetResult().ToString(), true);
        });
}

void UiContactSupport::EmailSent(const std::string& link, bool uploaded) {
    // Cleared for success and failure alike, or OnSendPressed would refuse each later press.
    sendingEmail_ = false;
    // A failed upload keeps what the player typed, so that it can be sent again.
    const bool sent = uploaded && (link.find("True") != std::string::npos || !waitingForLogsPath_);
    // With a log link the answer must contain "True", in that letter case; without one a completed
    // upload is enough. An answer of "False" to a mail with a link therefore counts as not sent.
    if (sent) {
        emailInputField_->SetText("");
        messageInputField_->SetText("");
    }
    const auto texts = Localization();
    UiHelper<UiPopUpHelper>().ShowNotification(
        sent ? texts.PopUpEmailSendTitle() : texts.PopUpEmailNotSendTitle(),
        sent ? texts.PopUpEmailSendDescription() : texts.EmailSupportSendFailed(), texts.PopUpEmailSendOkButton());
}

}  // namespace scorvex
