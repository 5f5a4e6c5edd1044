/*
 * Runs the chooser that picks a server and a stored account, and fills its rows. `Offer` resets
 * the flags, connects the buttons and starts a task that waits for the server entries; each server
 * row then asks its own server for its status. Selecting a server sets `GameSettings`, which
 * decides the accounts that are listed and the actions that are enabled. The continuing actions
 * all end in `OnContinue`, which writes the choice to the preferences and raises `IsReady`. The
 * preferences carry the choice to a later run, where the remembered server and account are
 * selected again.
 */
#include "client/ui/notices/server_choice.h"

#include "base/build_parameters.h"
#include "base/enums.h"
#include "client/core/loading/server_version.h"
#include "client/core/platform.h"
#include "client/net/rest/server_api.h"
#include "client/ui/resources/colors.h"
#include "engine/animation/animator.h"
#include "engine/device/device.h"
#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"

namespace scorvex {

namespace {

engine::Preferences& Preferences() { return engine::Device::Current().GetPreferences(); }
engine::KeyStore& Secrets() { return engine::Device::Current().GetKeyStore(); }

engine::Button& ButtonOf(const engine::Component& component) {
    return Dereference(component.GetNode().GetComponent<engine::Button>());
}

}  // namespace

SCORVEX_COMPONENT(UiServerSetting, engine::Component, text_)

void UiServerSetting::SetSettings(Shared<scorvex::GameSettings> gameSettings) {
    RequireNotNull(gameSettings, "gameSettings");
    GameSettings = std::move(gameSettings);
    // Built from the member, because the parameter has already been moved from. The old
    // `ServerApi` belonged to the row's previous entry, so it has to be replaced before the status
    // is asked for.
    serverApi_ = std::make_shared<ServerApi>(GameSettings.Pointer());
    // Assigned rather than appended: `Append` only adds to the text, so a reused row would
    // otherwise keep the words of its earlier entry.
    text_->Text = GameSettings->ServerName + "\n";
    // Off until the server has answered. A reused row may still be enabled from the entry it
    // showed before.
    ButtonOf(*this).Interactable = false;
    UpdateStatus();
}

void UiServerSetting::Append(const std::string& word, engine::Color color) {
    text_->Text += UiColorHelper::AddHtmlColorCode(word, color);
}

void UiServerSetting::UpdateStatus() {
    // Each request takes the next number and its reply compares it with the latest. If a row is
    // refilled while request 1 is under way, `requests_` becomes 2, and the late reply 1 can
    // neither write its word nor enable the button for the wrong server.
    const auto request = ++requests_;
    serverApi_->GetServerStatus().ContinueWith(*this, [this, request](const auto& reply) {
        if (request != requests_) return;  // a newer request has made this one stale
        // Has to come before the result is dereferenced below: a reply may carry errors or no
        // result.
        if (reply.HasErrors() || !reply.GetResult()) return Append("Unavailable", UiColor::EnemyFrameColor);
        const auto& status = *reply.GetResult();
        // Tested before the mode, so a server of another version reports that even while it is
        // shutting down.
        if (UiExtensions::IsWrongVersion(status)) return Append("Wrong version", UiColor::EnemyFrameColor);
        if (status.Mode != api::ServerMode::Running) {
            return Append(EnumName(status.Mode), status.Mode == api::ServerMode::ShuttingDown
                                                     ? UiColor::TrainingPointsColor
                                                     : UiColor::EnemyFrameColor);
        }
        // Reached only by a running server of the right version; the earlier returns leave the
        // button disabled.
        ButtonOf(*this).Interactable = true;
        // The row selects itself here, not when it is filled, so a remembered server is chosen
        // again only once it has proved usable. The address was stored by `OnContinue`, and it may
        // match any of the entry's addresses, not just the first.
        const auto last = Preferences().GetString(UiServerChoice::LAST_SERVER_CHOSEN);
        if (std::ranges::find(GameSettings->ServersAddresses, last) != GameSettings->ServersAddresses.end()) {
            Dereference(GetComponent<UiBaseToggleComponent>()).Select();
        }
    });
}

SCORVEX_COMPONENT(UiAccountInfo, engine::Component, text_)

void UiAccountInfo::SetAccountInfo(Shared<scorvex::AccountInfo> accountInfo) {
    RequireNotNull(accountInfo, "accountInfo");
    AccountInfo = std::move(accountInfo);
    const auto value = [this](std::string_view key) { return AccountInfo->GetCustomStateValue(key, "n/a"); };
    // Only the exact step "1000" leaves the tutorial mark out. Level 7 at step "30" gives "[7]
    // Tutorial", and so does an account without a stored step, whose value is "n/a".
    text_->Text = Format("{0} [{1}] {2} \n{3}", value("ProfileName"), value("Level"),
                         value("TutorialStep") == "1000" ? "" : "Tutorial",
                         UiColorHelper::AddHtmlColorCode(AccountInfo->Id, UiColor::MainScreenGrey));
}

SCORVEX_COMPONENT(UiServerChoice, UiCanvas, servers_, accounts_, addServerButton_, cancelAddServerButton_,
                  checkServerButton_, newAccount_, createNewAccount_, loginByAuthToken_, continueButton_, deleteButton_,
                  deleteAllButton_, newAccountPanel_, accountPanel_, serverInfoPanel_, choicePanel_, confirmationPanel_,
                  addServerPanel_, authTokenInput_, serverAddressInput_, accountText_, addServerText_)

void UiServerChoice::OnFirstFrame() {
    if (BuildParameters::IsTestBuild && Platform::IsEditor) return Offer();
    IsReady = true;
    IsSkipped = true;
}

void UiServerChoice::Offer() {
    IsReady = IsSkipped = false;
    addServerButton_->GetNode().SetActive(false);
    confirmationPanel_->SetActive(false);
    choicePanel_->SetActive(true);
    Show();
    servers_->Pool().Reset();
    servers_->OnSelect.Connect(*this, [this] { OnServerSelected(); });
    accounts_->OnSelect.Connect(*this, [this] { OnAccountSelected(); });
    const std::pair<engine::Button*, void (UiServerChoice::*)()> handlers[] = {
        {&*addServerButton_, &UiServerChoice::OnAddButtonClicked},
        {&*cancelAddServerButton_, &UiServerChoice::OnCancelAddButtonClicked},
        {&*checkServerButton_, &UiServerChoice::OnCheckServerPressed},
        {&*newAccount_, &UiServerChoice::OnNewAccountClicked},
        {&*createNewAccount_, &UiServerChoice::OnCreateNewClicked},
        {&*loginByAuthToken_, &UiServerChoice::OnLoginByAuthTokenClicked},
        {&*continueButton_, &UiServerChoice::OnContinue},
        {&*deleteButton_, &UiServerChoice::OnDeleteClicked},
        {&*deleteAllButton_, &UiServerChoice::OnDeleteAlLClicked},
    };
    // The handler is captured by value because the table is a local array that is gone before the
    // first click.
    for (const auto& [button, handler] : handlers)
        button->Clicked.Connect(*this, [this, handler] { (this->*handler)(); });
    newAccountPanel_->SetActive(false);
    accountPanel_->SetActive(false);
    serverInfoPanel_->SetActive(false);
    UpdateNewAccountButtons();
    loading_ = InitLoading();
    loading_.Forget();
}

engine::Task<> UiServerChoice::InitLoading() {
    // The optional tells a list that has not arrived from one that is empty: an empty list ends
    // the wait too. `UpdateServers` dereferences it, so it must not run earlier.
    co_await engine::WaitUntil([this] { return GameSettingsList.has_value(); });
    UpdateServers();
}

void UiServerChoice::UpdateServers() {
    auto& pool = servers_->Pool();
    // Rows are reused: the pool is rewound, one row is taken per entry, and the rows left over
    // from a longer list are disabled afterwards. `RefreshAccounts` follows the same order.
    pool.Reset();
    for (const auto* list : {&*GameSettingsList, &prefsList_}) {
        for (const auto& entry : *list) {
            Dereference(UiToggleDataOwner::FindComponent<UiServerSetting>(pool.GetNextElement())).SetSettings(entry);
        }
    }
    pool.DisableAllNext();
    // Starts with nothing selected; a row whose server answers well may then select itself.
    servers_->Select(nullptr);
}

void UiServerChoice::OnServerSelected() {
    auto* row = servers_->SelectedItem();
    continueButton_->Interactable = row != nullptr;
    serverInfoPanel_->SetActive(row != nullptr);
    // Set before the two calls below, since both read `GameSettings`: one to enable its buttons,
    // the other to filter the accounts.
    GameSettings = row ? Dereference(UiToggleDataOwner::FindComponent<UiServerSetting>(*row)).GameSettings : nullptr;
    UpdateNewAccountButtons();
    RefreshAccounts();
}

void UiServerChoice::UpdateNewAccountButtons() {
    createNewAccount_->Interactable = loginByAuthToken_->Interactable = static_cast<bool>(GameSettings);
}

void UiServerChoice::RefreshAccounts() {
    auto& pool = accounts_->Pool();
    pool.Reset();
    if (!GameSettings) {
        pool.DisableAllNext();
        accounts_->Select(nullptr);
        return;
    }
    const auto address = GameSettings->GetServerAddressOrDefault();
    for (const auto& id : AccountInfo::GetIds()) {
        if (id.empty()) continue;
        const auto account = AccountInfo::TryLoad(id);
        // An account is listed only under the server address it was stored with. One without an
        // address reads as "n/a" and so matches no ordinary address.
        if (!account || account->GetCustomStateValue("ServerAddress", "n/a") != address) continue;
        Dereference(UiToggleDataOwner::FindComponent<UiAccountInfo>(pool.GetNextElement())).SetAccountInfo(account);
    }
    pool.DisableAllNext();
    // The stored id wins, and `accountId_` is only the fallback for when none is stored. With "A"
    // stored and "B" picked last, the row of "A" is looked for.
    const auto targetAccountId = Preferences().GetString(AccountInfo::ACCOUNT_ID_PREFS_KEY, accountId_);
    Log().Debug("targetAccountId is " + targetAccountId);
    if (targetAccountId.empty()) return accounts_->Select(nullptr);
    accounts_->TrySelect<UiAccountInfo>([&](UiAccountInfo& row) { return row.AccountInfo->Id == targetAccountId; });
}

void UiServerChoice::OnAccountSelected() {
    auto* row = accounts_->SelectedItem();
    const auto* info = row ? UiToggleDataOwner::FindComponent<UiAccountInfo>(*row) : nullptr;
    const auto account = info ? info->AccountInfo : nullptr;
    // Empty means that no account is chosen, which `OnContinue` takes as a request to start
    // without a stored one.
    accountId_ = account ? account->Id : "";
    Log().Debug("account selected " + accountId_);
    if (account) {
        const auto value = [&](std::string_view key) { return account->GetCustomStateValue(key, "n/a"); };
        const auto step = value("TutorialStep");
        newAccountPanel_->SetActive(false);
        accountText_->Text = account->Id + "\nProfileName: " + value("ProfileName") + "\nLevel: " + value("Level") +
                             "\nTutorialStep: " + (step == "1000" ? "Finished" : step) + "\n";
        accountPanel_->SetActive(true);
    } else {
        newAccountPanel_->SetActive(true);
        accountPanel_->SetActive(false);
        // Offers the token that `OnLoginByAuthTokenClicked` stored last, or an empty field if
        // there is none.
        authTokenInput_->SetText(Secrets().Get(AUTH_TOKEN_PREFIX).value_or(""));
    }
}

void UiServerChoice::OnContinue() {
    if (!GameSettings) return;  // nothing to continue with
    if (accountId_.empty()) {
        // The key is removed rather than left alone, or the account of an earlier run would still
        // be the remembered one.
        Preferences().DeleteKey(AccountInfo::ACCOUNT_ID_PREFS_KEY);
    } else {
        Preferences().SetString(AccountInfo::ACCOUNT_ID_PREFS_KEY, accountId_);
    }
    IsReady = true;
    // `UpdateStatus` looks for this address among each entry's addresses to select the server
    // again.
    Preferences().SetString(LAST_SERVER_CHOSEN, GameSettings->GetServerAddressOrDefault());
    Preferences().Save();
}

void UiServerChoice::OnCreateNewClicked() {
    if (!GameSettings) return;
    // Clearing the id sends `OnContinue` down the branch that forgets the remembered account.
    accountId_.clear();
    OnContinue();
}

void UiServerChoice::OnNewAccountClicked() { accounts_->Select(nullptr); }

void UiServerChoice::OnLoginByAuthTokenClicked() {
    if (!GameSettings) return;
    AuthToken = authTokenInput_->Text();
    Secrets().Set(AUTH_TOKEN_PREFIX, AuthToken);
    OnContinue();
}

void UiServerChoice::OnDeleteClicked() {
    auto* row = accounts_->SelectedItem();
    const auto* info = row ? UiToggleDataOwner::FindComponent<UiAccountInfo>(*row) : nullptr;
    if (info && info->AccountInfo) info->AccountInfo->Delete();
    RefreshAccounts();
}

void UiServerChoice::OnDeleteAlLClicked() {
    for (const auto& id : AccountInfo::GetIds()) {
        if (const auto account = AccountInfo::TryLoad(id)) {
            account->Delete();
        } else {
            // An id that does not load has no object to delete it through, so its record is
            // removed by its key.
            Preferences().DeleteKey(AccountInfo::ACCOUNT_INFO_PREFIX + id);
        }
    }
    // The list and the remembered id are cleared before `RefreshAccounts`, which reads both again.
    Preferences().SetString(AccountInfo::ACCOUNT_INFO_LIST, "");
    Preferences().DeleteKey(AccountInfo::ACCOUNT_ID_PREFS_KEY);
    Preferences().Save();
    RefreshAccounts();
}

void UiServerChoice::OnAddButtonClicked() {
    addServerPanel_->SetActive(true);
    addServerText_->Text =
        "Enter server adress, \"Add server\" button check server status before add server to choice list";
    serverAddressInput_->SetText("");
}

void UiServerChoice::OnCancelAddButtonClicked() { addServerPanel_->SetActive(false); }

SCORVEX_COMPONENT(UiButtonTestScript, engine::Component, clickTriggerName)

void UiButtonTestScript::OnFirstFrame() {
    // The trigger name is read at each click, so a later change to `clickTriggerName` takes effect
    // without connecting again.
    ButtonOf(*this).Clicked.Connect(
        *this, [this] { Dereference(GetComponent<engine::Animator>()).SetTrigger(clickTriggerName); });
}

}  // namespace scorvex
