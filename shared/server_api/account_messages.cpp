/*
 * Describes the account and login records to the wire format, writes their text forms and
 * registers them. Nested records such as the lock state use short wire names, while the messages
 * list their fields plainly. A type takes part through two steps here: its table and its entry in
 * RegisterAccountMessages.
 */
#include "shared/server_api/account_messages.h"

#include "base/composite_format.h"
#include "shared/server_api/message_tables.h"

namespace scorvex::api {

// The short names are the wire contract: members can be renamed freely, but changing a string
// breaks peers that still use the old one.
SCORVEX_INFO_RECORD(wire_namespace::Rest, AccountLockStateInfo, SCORVEX_FIELD(Status).OnWire("st"),
                    SCORVEX_FIELD(LockedAt).OnWire("from"), SCORVEX_FIELD(LockedTill).OnWire("till"),
                    SCORVEX_FIELD(Message).OnWire("msg"), SCORVEX_FIELD(Reason).OnWire("rsn"),
                    SCORVEX_FIELD(LockedBy).OnWire("by"))

std::string AccountLockStateInfo::ToString() const {
    return Format("{0}, till: {1}, by: {2}, {3}", Status, LockedTill, LockedBy.value_or("<none>"), Message);
}

SCORVEX_INFO_RECORD(wire_namespace::Rest, CredentialsInfo, SCORVEX_FIELD(Type).OnWire("t"),
                    SCORVEX_FIELD(Identifier).OnWire("id"), SCORVEX_FIELD(Properties).OnWire("props"))
SCORVEX_MESSAGE(wire_namespace::Rest, AccountInfo, Id, Properties, Credentials, Roles, LockState, CustomState, Created)

std::string AccountInfo::ToString() const {
    // Puts Created before CustomState, unlike the table; this list sets the text only.
    return Table().FieldsText(this, Table().Name(),
                              {"Id", "Properties", "Credentials", "Roles", "LockState", "Created", "CustomState"});
}

SCORVEX_MESSAGE(wire_namespace::Rest, AccountResponse, Account)
SCORVEX_MESSAGE(wire_namespace::Rest, AccountCustomStateResponse, CustomState)
SCORVEX_MESSAGE(wire_namespace::Rest, AttachCredentialsResponse, Result, Credentials)
SCORVEX_MESSAGE(wire_namespace::Rest, AuthenticateResponse, AuthToken, AccountId, ExpirationTime)

std::string AuthenticateResponse::ToString() const {
    // Names the fields to print, so a field added to the record stays out of the text until it is
    // listed here.
    return Table().FieldsText(this, Table().Name(), {"AccountId", "ExpirationTime"});
}

SCORVEX_MESSAGE(wire_namespace::Rest, EncryptedAuthenticateResponse, EncryptedAuthToken, AccountId, ExpirationTime)
SCORVEX_MESSAGE(wire_namespace::Rest, AuthTokenValidationResponse, IsValid, Reason, AccountId, ExpirationTime)

void RegisterAccountMessages(WireTypes& types) {
    types.Add<AccountLockStateInfo, CredentialsInfo, AccountInfo, AccountResponse, AccountCustomStateResponse,
              AttachCredentialsResponse, AuthenticateResponse, EncryptedAuthenticateResponse,
              AuthTokenValidationResponse>();
}

}  // namespace scorvex::api
