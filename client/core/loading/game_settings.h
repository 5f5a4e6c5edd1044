#pragma once

#include <string>
#include <vector>

#include "client/net/rest/server_api.h"

namespace scorvex {

/// One record of the settings file: where the servers are, and what the shipped files hold.
class GameSettings final : public IServerSettings {
public:
    std::string GetServerAddressOrDefault() const override;
    std::string GetServerWebSocketAddressOrDefault() const override;
    /// Selects the next of the server's addresses, and after the last the first.
    void NextServer();

    std::vector<std::string> ServersAddresses;
    std::string LogMask;
    std::string GameDataHash;

private:
    std::size_t serverIndex_ = 0;
};

}  // namespace scorvex
