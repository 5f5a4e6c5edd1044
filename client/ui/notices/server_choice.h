#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/core/accounts/account_info.h"
#include "client/core/loading/game_settings.h"
#include "client/ui/framework/ui_canvas.h"
#include "client/ui/widgets/toggles.h"
#include "engine/ui/controls.h"
#include "engine/ui/label.h"
#include "engine/ui/text_input.h"

namespace scorvex {

class ServerApi;

/// One server row of the chooser: the entry's name and, once the server has answered, its state. Only a running
/// server of this build's code can be chosen.
class UiServerSetting final : public engine::Component {
public:
    static const RecordType& Table();

    void SetSettings(Shared<scorvex::GameSettings> gameSettings);
    void UpdateStatus();

    Shared<scorvex::GameSettings> GameSettings;

private:
    void Append(const std::string& word, engine::Color color);

    engine::Handle<engine::Label> text_;
    std::shared_ptr<ServerApi> serverApi_;
    std::uint32_t requests_ = 0;
};

/// One stored account of the chooser.
class UiAccountInfo final : public engine::Component {
public:
    static const RecordType& Table();

    void SetAccountInfo(Shared<scorvex::AccountInfo> accountInfo);

    Shared<scorvex::AccountInfo> AccountInfo;

private:
    engine::Handle<engine::Label> text_;
};

/// Lets a tester choose the server and the account before the client connects. Only a test build in the editor
/// offers the choice; every other build reports itself ready and skipped at once, and goes with its defaults.
class UiServerChoice final : public UiCanvas {
public:
    static const RecordType& Table();

    static constexpr const char* LAST_SERVER_CHOSEN = "lastServerChosen";
    static constexpr const char* AUTH_TOKEN_PREFIX = "lastLoginAuthToken";

    /// Once only; the start-up calls it when it has taken the choice.
    void Destroy() { DestroyCanvas(); }

    /// Shows the chooser and waits for the server entries. The start does this only where the choice is offered.
    void Offer();

    std::optional<std::vector<Shared<scorvex::GameSettings>>> GameSettingsList;
    bool IsReady = false;
    bool IsSkipped = false;
    Shared<scorvex::GameSettings> GameSettings;
    std::string AuthToken;

private:
    /// Leaves the nested canvases as they are.
    void OnCreated() override {}
    void OnFirstFrame() override;

    engine::Task<> InitLoading();
    void UpdateServers();
    void RefreshAccounts();
    void OnServerSelected();
    void OnAccountSelected();
    void OnContinue();
    void OnCreateNewClicked();
    void OnNewAccountClicked();
    void OnLoginByAuthTokenClicked();
    void OnDeleteClicked();
    void OnDeleteAlLClicked();
    void OnAddButtonClicked();
    void OnCancelAddButtonClicked();
    void OnCheckServerPressed() {}
    /// The new-account actions need a server to continue with.
    void UpdateNewAccountButtons();

    engine::Handle<UiToggleDataOwner> servers_;
    engine::Handle<UiToggleDataOwner> accounts_;
    engine::Handle<engine::Button> addServerButton_;
    engine::Handle<engine::Button> cancelAddServerButton_;
    engine::Handle<engine::Button> checkServerButton_;
    engine::Handle<engine::Button> newAccount_;
    engine::Handle<engine::Button> createNewAccount_;
    engine::Handle<engine::Button> loginByAuthToken_;
    engine::Handle<engine::Button> continueButton_;
    engine::Handle<engine::Button> deleteButton_;
    engine::Handle<engine::Button> deleteAllButton_;
    engine::Handle<engine::Node> newAccountPanel_;
    engine::Handle<engine::Node> accountPanel_;
    engine::Handle<engine::Node> serverInfoPanel_;
    engine::Handle<engine::Node> choicePanel_;
    engine::Handle<engine::Node> confirmationPanel_;
    engine::Handle<engine::Node> addServerPanel_;
    engine::Handle<engine::TextInput> authTokenInput_;
    engine::Handle<engine::TextInput> serverAddressInput_;
    engine::Handle<engine::Label> accountText_;
    engine::Handle<engine::Label> addServerText_;

    std::string accountId_;
    /// Servers added by hand, listed after the entries.
    std::vector<Shared<scorvex::GameSettings>> prefsList_;
    engine::Task<> loading_;
};

/// Plays the click of an animated button on its animator.
class UiButtonTestScript final : public engine::Component {
public:
    static const RecordType& Table();

    std::string clickTriggerName = "Click";

private:
    void OnFirstFrame() override;
};

}  // namespace scorvex
