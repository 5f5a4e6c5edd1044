#pragma once

#include "base/build_parameters.h"
#include "shared/server_api/web_api_messages.h"

/// How a server's build stands to this client's.
namespace scorvex::UiExtensions {

inline bool IsValidVersion(const api::ServerStatusResponse& status) {
    return status.CodeHash == BuildParameters::CodeHash;
}

inline bool IsWrongVersion(const api::ServerStatusResponse& status) { return !IsValidVersion(status); }

inline bool IsServerNewerThatClient(const api::ServerStatusResponse& status) {
    return status.BuildTime > BuildParameters::BuildTime();
}

inline bool IsServerOlderThatClient(const api::ServerStatusResponse& status) {
    return status.BuildTime < BuildParameters::BuildTime();
}

inline bool IsClientUpdateRequired(const api::ServerStatusResponse& status) {
    return IsWrongVersion(status) && IsServerNewerThatClient(status);
}

/// A released client that is ahead of the server is one that a store is still reviewing.
inline bool IsReviewClientVersion(const api::ServerStatusResponse& status) {
    return !BuildParameters::IsTestBuild && IsWrongVersion(status) && IsServerOlderThatClient(status);
}

}  // namespace scorvex::UiExtensions
