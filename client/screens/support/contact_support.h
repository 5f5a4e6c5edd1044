#pragma once

#include <optional>
#include <string>

#include "client/ui/framework/ui_canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/text_input.h"

namespace scorvex {

class UiButtonComponent;

/// The form in which the player writes to support. Sending uploads the client's log first, and then a mail to the
/// support address that carries the log's link.
class UiContactSupport final : public UiCanvas {
public:
    static const RecordType& Table();

    void Initialize() override;
    /// Opened as a popup, so it brings its texts up to date itself, once its labels have joined it.
    void Show() override;

    void OnSendPressed();
    /// The whole text, letter case aside; one line break at the end is let through.
    static bool IsEmail(std::string_view text);
    /// Takes what is empty from the fields.
    void SendEmail(const std::string& logsPath, std::optional<std::string> email = {},
                   std::optional<std::string> message = {});
    /// The mail as the server's mail service reads it.
    static std::string EmailDocument(std::string_view supportAddress, std::string_view playerAddress,
                                     std::string_view subject, std::string_view body);
    bool IsSending() const { return sendingEmail_; }

private:
    void SendEmailFromServer(const std::string& emailData);
    void EmailSent(const std::string& link, bool uploaded);
    void Notify(const std::string& title, const std::string& description) const;
    engine::Task<> RefreshTexts();

    engine::Handle<engine::TextInput> emailInputField_;
    engine::Handle<engine::TextInput> messageInputField_;
    engine::Handle<UiButtonComponent> sendButton_;
    engine::Handle<engine::Button> closeButton_;
    bool waitingForLogsPath_ = true;
    bool sendingEmail_ = false;
};

}  // namespace scorvex
