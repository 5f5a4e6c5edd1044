#pragma once

#include <string>
#include <vector>

#include "client/core/cheats_helper.h"
#include "client/net/rest/server_api.h"

namespace scorvex {

/// One record of the settings file: where the servers are, and what the shipped files hold.
class GameSettings final : public IServerSettings {
public:
    static constexpr std::int32_t WebLoadingBundlePullSize = 5;

    /// Reads one record of the file. Members that it lacks keep their defaults.
    static GameSettings Read(std::string serverName, const Value& record);

    std::string GetServerAddressOrDefault() const override;
    std::string GetServerWebSocketAddressOrDefault() const override;
    /// Selects the next of the server's addresses, and after the last the first.
    void NextServer();
    /// `CDNAddress`, which may be relative to the server's address, in full.
    std::string GetContentAddress() const;

    std::string ServerName;
    std::vector<std::string> ServersAddresses;
    std::string BundlesVersion;
    std::string CDNAddress;
    /// Where the story videos are: a folder of the content, or a file:// address.
    std::string ComicsAddress = "Comics/";
    std::int32_t BundleLoadingTimeOut = 0;
    /// Typed into the settings' promo-code field during a tutorial battle, it ends the tutorial at once. Empty when
    /// none is configured, and then no code does it.
    std::string TutorialSkipCode;
    std::string LogMask;
    /// The hash of the shipped game data, or "tutorial".
    std::string GameDataHash;
    scorvex::CheatCodes CheatCodes;

private:
    std::size_t serverIndex_ = 0;
};

}  // namespace scorvex
