#pragma once

#include "shared/server_api/message.h"

// Accounts, their sign-in identities and locks, and the results of logins.
namespace scorvex::api {

enum class AccountLockStatus : std::int32_t { None, Banned, TemporaryLocked, Deleted };
SCORVEX_ENUM(AccountLockStatus, None, Banned, TemporaryLocked, Deleted)

enum class AccountLockReason : std::int32_t {
    Unspecified,
    ServerMaintenance,
    TimeCheat,
    FraudTransaction,
    UserRequest
};
SCORVEX_ENUM(AccountLockReason, Unspecified, ServerMaintenance, TimeCheat, FraudTransaction, UserRequest)

enum class CredentialsType : std::int32_t {
    Admin = -1,
    Rsa,
    EmailPassword,
    TemporaryKey,
    VKontakte,
    Facebook,
    Odnoklassniki,
    Twitter,
    AppleGameCenter,
    GooglePlay,
    Quorin
};
SCORVEX_ENUM(CredentialsType, Admin, Rsa, EmailPassword, TemporaryKey, VKontakte, Facebook, Odnoklassniki, Twitter,
             AppleGameCenter, GooglePlay, Quorin)

enum class AttachCredentialsResult : std::int32_t { Success, UsedInAnotherAccount };
SCORVEX_ENUM(AttachCredentialsResult, Success, UsedInAnotherAccount)

struct AccountLockStateInfo {
    AccountLockStatus Status{};
    DateTime LockedAt;
    DateTime LockedTill;
    Text Message;
    AccountLockReason Reason{};
    Text LockedBy;

    std::string ToString() const;
    static const RecordType& Table();
};

/// One way to sign in to an account.
struct CredentialsInfo {
    CredentialsType Type{};
    Text Identifier;
    Shared<ValueMap> Properties;
    static const RecordType& Table();
};

/// The account as the server keeps it. `CustomState` holds the values that the client stores with it.
struct AccountInfo {
    Text Id;
    Shared<ValueMap> Properties;
    SharedList<CredentialsInfo> Credentials;
    SharedList<std::string> Roles;
    Shared<AccountLockStateInfo> LockState;
    Shared<ValueMap> CustomState;
    DateTime Created;

    std::string ToString() const;
    static const RecordType& Table();
};

struct AccountResponse : IResponse {
    Shared<AccountInfo> Account;
    static const RecordType& Table();
};

struct AccountCustomStateResponse : IResponse {
    Shared<ValueMap> CustomState;
    static const RecordType& Table();
};

struct AttachCredentialsResponse : IResponse {
    AttachCredentialsResult Result{};
    SharedList<CredentialsInfo> Credentials;
    static const RecordType& Table();
};

/// `ExpirationTime` is how long the token stays valid. The text form leaves the token out.
struct AuthenticateResponse : IResponse {
    Text AuthToken;
    Text AccountId;
    TimeSpan ExpirationTime;

    std::string ToString() const;
    static const RecordType& Table();
};

/// The token is encrypted for the device's key, in Base64.
struct EncryptedAuthenticateResponse : IResponse {
    Text EncryptedAuthToken;
    Text AccountId;
    TimeSpan ExpirationTime;
    static const RecordType& Table();
};

struct AuthTokenValidationResponse : IResponse {
    bool IsValid = false;
    Text Reason;
    Text AccountId;
    TimeSpan ExpirationTime;
    static const RecordType& Table();
};

void RegisterAccountMessages(WireTypes& types);

}  // namespace scorvex::api
