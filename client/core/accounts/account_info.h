#pragma once

#include <compare>
#include <string>
#include <string_view>
#include <vector>

#include "shared/server_api/account_messages.h"

namespace scorvex {

/// One way to log in to an account: the device's key pair, or an outside identity. Two are the same when their types
/// and identifiers are.
struct SecurityCredentials {
    // The keys of `Properties`. The client itself uses only the first two.
    static constexpr const char* RSAPublicKey = "RSAPublicKey";
    static constexpr const char* RSAPrivateKey = "RSAPrivateKey";
    static constexpr const char* FacebookAccessTokenProperty = "FacebookAccessToken";
    static constexpr const char* TwitterOAuthTokenProperty = "TwitterOAuthToken";
    static constexpr const char* TwitterOAuthSecretProperty = "TwitterOAuthSecret";
    static constexpr const char* EmailProperty = "Email";
    static constexpr const char* PasswordHashProperty = "PasswordHash";
    static constexpr const char* PasswordSaltProperty = "PasswordSalt";
    static constexpr const char* PasswordHashAlgProperty = "PasswordHashAlg";

    /// The machine's name, an underscore and 32 random hex digits.
    static std::string NewKeyId();
    static SecurityCredentials GenerateRSACredentials(const std::string& keyId);
    /// Takes the type and the identifier. The properties of an outside identity are its secrets, and stay behind.
    static SecurityCredentials From(const api::CredentialsInfo& info);

    bool IsRsaWithPrivateKey() const;

    bool operator==(const SecurityCredentials& other) const { return *this <=> other == 0; }
    std::strong_ordering operator<=>(const SecurityCredentials& other) const;
    std::string ToString() const;
    static const RecordType& Table();

    api::CredentialsType Type{};
    std::string Identifier;
    ValueMap Properties;
};

/// The device's record of one account. It is stored in the preferences, and its private keys in the key store.
class AccountInfo {
public:
    /// The preference that names the account in use.
    static constexpr const char* ACCOUNT_ID_PREFS_KEY = "AccountId";
    static constexpr const char* ACCOUNT_INFO_PREFIX = "AccountInfo_";
    static constexpr const char* ACCOUNT_INFO_LIST = "AccountInfo_LIST";

    /// Absent when nothing readable is stored under that id.
    static Shared<AccountInfo> TryLoad(std::string_view accountId);
    /// The stored accounts, the oldest first.
    static std::vector<std::string> GetIds();
    void Save() const;
    void Delete() const;

    /// The first key with which this device can log in; null when there is none.
    const SecurityCredentials* FindDeviceKey() const;
    bool HasCredentials(api::CredentialsType type) const;
    /// Does nothing when the account has them.
    void AddCredentials(SecurityCredentials credentials);

    std::string GetCustomStateValue(std::string_view key, std::string defaultValue) const;
    std::string ToString() const { return "id: " + Id; }
    static const RecordType& Table();

    std::string Id;
    /// No two are the same.
    std::vector<SecurityCredentials> Credentials;
    Shared<ValueMap> Properties;
    std::vector<std::string> Roles;
    Shared<api::AccountLockStateInfo> LockState;
    Shared<ValueMap> CustomState;
    DateTime CreatedAt;
    /// The user id of the outside identity that was last attached on this device.
    std::string Uid;
};

}  // namespace scorvex
