#include "client/core/loading/game_settings.h"

namespace scorvex {

std::string GameSettings::GetServerAddressOrDefault() const {
    if (serverIndex_ >= ServersAddresses.size() || ServersAddresses[serverIndex_].empty()) {
        throw InvalidOperationException("ServerAddress is not set.");
    }
    return ServersAddresses[serverIndex_];
}

std::string GameSettings::GetServerWebSocketAddressOrDefault() const {
    if (serverIndex_ >= ServersAddresses.size() || ServersAddresses[serverIndex_].empty()) {
        throw InvalidOperationException("ServerWebSocketAddress is not set.");
    }
    constexpr std::string_view http = "http";
    auto address = ServersAddresses[serverIndex_];
    if (address.starts_with(http)) address.replace(0, http.size(), "ws");
    return address + "ws/";
}

void GameSettings::NextServer() {
    if (!ServersAddresses.empty()) serverIndex_ = (serverIndex_ + 1) % ServersAddresses.size();
}

}  // namespace scorvex
