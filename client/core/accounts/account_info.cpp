/*
 * Keeps account records on the device, split between two stores: the record goes to the
 * preferences as JSON, and its RSA private keys go to the key store. Saving blanks each private
 * key in a copy of the record, and loading fills the blanks again from the key store. A separate
 * comma-separated list in the preferences names the stored accounts. Saving and deleting both end
 * by writing that list, which also flushes the preferences.
 */
#include "client/core/accounts/account_info.h"

#include <algorithm>

#include "base/clock.h"
#include "base/guid.h"
#include "base/wire.h"
#include "client/core/game_instance.h"
#include "client/net/logging/game_log.h"
#include "engine/device/device.h"
#include "shared/server_api/rsa_keys.h"

namespace scorvex {
namespace {

engine::Preferences& Preferences() { return engine::Device::Current().GetPreferences(); }
engine::KeyStore& KeyStore() { return engine::Device::Current().GetKeyStore(); }

std::string RecordKey(std::string_view accountId) { return AccountInfo::ACCOUNT_INFO_PREFIX + std::string(accountId); }

// The name joins both ids, as in "acc1/key1", so changing either one would cut a stored key off
// from its record.
std::string KeyName(const AccountInfo& account, const SecurityCredentials& key) {
    return account.Id + "/" + key.Identifier;
}

/// The stored form names no classes.
std::string ToPlainJson(const AccountInfo& account) {
    const auto plain = ParseJson(ToJson(account));
    const auto dropClass = [](const Value& record) {
        if (auto* members = record.If<ValueMap>()) members->Remove("_type");
    };
    dropClass(plain);
    dropClass(*plain.Find("LockState"));
    std::ranges::for_each(plain.Find("Credentials")->Get<ValueList>(), dropClass);
    return ToJson(plain);
}

// The only flush of the preferences in this code is here, so Save and Delete rely on this call to
// write their record changes too. An id must not contain a comma, or it would be read back as two.
void StoreIds(const std::vector<std::string>& ids) {
    Preferences().SetString(AccountInfo::ACCOUNT_INFO_LIST, Join(",", ids));
    Preferences().Save();
}

/// A key that is lost leaves no entry behind, so that nobody tries to log in with it.
void RestorePrivateKey(const AccountInfo& account, SecurityCredentials& key) {
    auto& entry = key.Properties.At(SecurityCredentials::RSAPrivateKey);
    // A key found in the record itself is kept as it is; the next Save moves it to the key store.
    if (!entry.ToString().empty()) return;
    if (const auto stored = KeyStore().Get(KeyName(account, key))) {
        entry = *stored;
    } else {
        key.Properties.Remove(SecurityCredentials::RSAPrivateKey);
    }
}

void PutAwayPrivateKey(const AccountInfo& account, SecurityCredentials& key) {
    // The entry stays in the record with a null value instead of being removed. That is how
    // loading knows that there is a key to fetch.
    const auto secret = std::exchange(key.Properties.At(SecurityCredentials::RSAPrivateKey), nullptr).ToString();
    const auto name = KeyName(account, key);
    if (KeyStore().Get(name) != secret) KeyStore().Set(name, secret);
}

}  // namespace

SCORVEX_RECORD(SecurityCredentials, Type, Identifier, Properties)
SCORVEX_RECORD(AccountInfo, Id, Credentials, Properties, Roles, LockState, CustomState, CreatedAt, Uid)

std::string SecurityCredentials::NewKeyId() {
    return engine::Device::DescribeSystem().Name + "_" + Guid::NewGuid().ToString("N");
}

// The key pair exists only in the returned value; it is stored when an account that holds it is
// saved. The caller waits while it is generated.
SecurityCredentials SecurityCredentials::GenerateRSACredentials(const std::string& keyId) {
    if (keyId.empty()) throw ArgumentNullException("keyId");
    auto& log = GameLogManager::Default().GetLogger<SecurityCredentials>(LogGroup::Network);
    const Stopwatch stopwatch;
    log.DebugFormat("Generating a new {0} bit RSA key.", RsaKeyPair::KeySize);
    const auto pair = RsaKeyPair::Generate();
    log.DebugFormat("A {0} bit RSA key is generated in {1:F2} seconds.", RsaKeyPair::KeySize,
                    stopwatch.Elapsed().TotalSeconds());
    return {api::CredentialsType::Rsa, keyId, {{RSAPublicKey, pair.PublicKey}, {RSAPrivateKey, pair.PrivateKey}}};
}

SecurityCredentials SecurityCredentials::From(const api::CredentialsInfo& info) {
    return {info.Type, OrEmpty(info.Identifier), {}};
}

bool SecurityCredentials::IsRsaWithPrivateKey() const {
    return Type == api::CredentialsType::Rsa && Properties.Contains(RSAPrivateKey);
}

// The properties are not compared, so credentials with the same type and identifier are equal even
// if their keys or tokens differ.
std::strong_ordering SecurityCredentials::operator<=>(const SecurityCredentials& other) const {
    return std::tie(Type, Identifier) <=> std::tie(other.Type, other.Identifier);
}

std::string SecurityCredentials::ToString() const { return Format("{0}, id: {1}", Type, Identifier); }

// Text that is empty, malformed or a JSON null gives null. Credentials whose private key is lost
// stay in the account, but no longer count as a device key.
Shared<AccountInfo> AccountInfo::TryLoad(std::string_view accountId) {
    const auto text = Preferences().GetString(RecordKey(accountId));
    if (text.empty()) return nullptr;

    Shared<AccountInfo> account;
    try {
        account = FromJson<Shared<AccountInfo>>(text);
    } catch (const InvalidDataException&) {
        return nullptr;
    }
    if (!account) return nullptr;
    for (auto& credentials : account->Credentials) {
        if (credentials.IsRsaWithPrivateKey()) RestorePrivateKey(*account, credentials);
    }
    return account;
}

// Empty and repeated entries are dropped and the order is kept: "a,,b,a" gives a and b.
std::vector<std::string> AccountInfo::GetIds() {
    std::vector<std::string> ids;
    for (auto& id : Split(Preferences().GetString(ACCOUNT_INFO_LIST), ',')) {
        if (!id.empty() && std::ranges::count(ids, id) == 0) ids.push_back(std::move(id));
    }
    return ids;
}

void AccountInfo::Save() const {
    // The keys are blanked in a copy, so the account in memory can still log in after saving. They
    // reach the key store before the record is written, so an exception there leaves the previous
    // record in place.
    auto stored = *this;
    for (auto& credentials : stored.Credentials) {
        if (credentials.IsRsaWithPrivateKey()) PutAwayPrivateKey(*this, credentials);
    }
    Preferences().SetString(RecordKey(Id), ToPlainJson(stored));

    auto ids = GetIds();
    // While the game runs with an auth token, the record is written but its id is not added to the
    // list. An id that is listed already stays listed.
    const bool isBorrowed = !GameInstance::AuthToken().empty();
    if (!isBorrowed && std::ranges::count(ids, Id) == 0) ids.push_back(Id);
    StoreIds(ids);
}

void AccountInfo::Delete() const {
    Preferences().DeleteKey(RecordKey(Id));
    // Each credential's name is deleted, whether or not it has a private key in memory, so a key
    // that was not restored is covered as well.
    for (const auto& credentials : Credentials) KeyStore().Delete(KeyName(*this, credentials));
    auto ids = GetIds();
    std::erase(ids, Id);
    StoreIds(ids);
}

// The pointer leads into Credentials and is valid only until that list changes.
const SecurityCredentials* AccountInfo::FindDeviceKey() const {
    const auto found = std::ranges::find_if(Credentials, &SecurityCredentials::IsRsaWithPrivateKey);
    return found == Credentials.end() ? nullptr : &*found;
}

bool AccountInfo::HasCredentials(api::CredentialsType type) const {
    return std::ranges::count(Credentials, type, &SecurityCredentials::Type) > 0;
}

void AccountInfo::AddCredentials(SecurityCredentials credentials) {
    // Credentials that match by type and identifier are left untouched, so this cannot be used to
    // replace their properties.
    if (std::ranges::count(Credentials, credentials) == 0) Credentials.push_back(std::move(credentials));
}

std::string AccountInfo::GetCustomStateValue(std::string_view key, std::string defaultValue) const {
    const Value state = CustomState;
    const auto* value = state.Find(key);
    // A missing key, a null and an empty text all lead to the default value.
    auto text = value && !value->IsNull() ? value->ToString() : std::string();
    return text.empty() ? std::move(defaultValue) : std::move(text);
}

}  // namespace scorvex
