#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shared/server_api/account_messages.h"

namespace scorvex {

/// One way to log in to an account: the device's key pair, or an outside identity.
struct SecurityCredentials {
    static constexpr const char* RSAPublicKey = "RSAPublicKey";
    static constexpr const char* RSAPrivateKey = "RSAPrivateKey";

    /// The machine's name, an underscore and 32 random hex digits.
    static std::string NewKeyId();
    static SecurityCredentials GenerateRSACredentials(const std::string& keyId);

    bool IsRsaWithPrivateKey() const;

    api::CredentialsType Type{};
    std::string Identifier;
    ValueMap Properties;
};

/// The device's record of one account.
class AccountInfo {
public:
    static constexpr const char* ACCOUNT_ID_PREFS_KEY = "AccountId";

    /// Absent when nothing readable is stored under that id.
    static Shared<AccountInfo> TryLoad(std::string_view accountId);
    void Save() const;

    std::string Id;
    /// No two have the same type and identifier.
    std::vector<SecurityCredentials> Credentials;
    Shared<ValueMap> Properties;
    std::vector<std::string> Roles;
    Shared<api::AccountLockStateInfo> LockState;
    Shared<ValueMap> CustomState;
    DateTime CreatedAt;
    std::string Uid;
};

}  // namespace scorvex
