/*
 * Turns a parsed settings record into a GameSettings and derives the addresses that the client
 * uses from it. The server, web socket and content addresses all start from the server selected by
 * serverIndex_, so NextServer moves the three together.
 */
#include "client/core/loading/game_settings.h"

namespace scorvex {
namespace {

template <class T>
void ReadMember(const Value& record, std::string_view name, T& target) {
    // A missing member and an explicit null are treated alike: the target keeps its default, such
    // as "Comics/" for ComicsAddress.
    if (const auto* value = record.Find(name); value && !value->IsNull()) target = value->To<T>();
}

}  // namespace

GameSettings GameSettings::Read(std::string serverName, const Value& record) {
    GameSettings settings;
    settings.ServerName = std::move(serverName);
    ReadMember(record, "serversAddresses", settings.ServersAddresses);
    ReadMember(record, "bundlesVersion", settings.BundlesVersion);
    ReadMember(record, "cdnAddress", settings.CDNAddress);
    ReadMember(record, "comicsAddress", settings.ComicsAddress);
    ReadMember(record, "bundleLoadingTimeOut", settings.BundleLoadingTimeOut);
    ReadMember(record, "tutorialSkipCode", settings.TutorialSkipCode);
    ReadMember(record, "logMask", settings.LogMask);
    ReadMember(record, "gameDataHash", settings.GameDataHash);
    if (const auto* codes = record.Find("cheatCodes")) {
        ReadMember(*codes, "infinityActionPointsOn", settings.CheatCodes.InfinityActionPointsOn);
        ReadMember(*codes, "infinityActionPointsOff", settings.CheatCodes.InfinityActionPointsOff);
        ReadMember(*codes, "killOnClickOn", settings.CheatCodes.KillOnClickOn);
        ReadMember(*codes, "killOnClickOff", settings.CheatCodes.KillOnClickOff);
    }
    return settings;
}

std::string GameSettings::GetServerAddressOrDefault() const {
    // Despite the name there is no fallback address: an empty list, an index beyond a list that
    // was replaced by a shorter one, and an empty entry all throw.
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
    // Only the leading "http" is replaced, so "http:" becomes "ws:" and "https:" becomes "wss:".
    // The path is appended without a separator, so the address has to end with a slash.
    if (address.starts_with(http)) address.replace(0, http.size(), "ws");
    return address + "ws/";
}

std::string GameSettings::GetContentAddress() const {
    // Throws as GetServerAddressOrDefault does when no server is set, even if CDNAddress is
    // absolute.
    return Uri(GetServerAddressOrDefault()).Resolve(CDNAddress).ToString();
}

void GameSettings::NextServer() {
    // With three addresses the index goes 0, 1, 2, 0. The check avoids a remainder by zero for an
    // empty list.
    if (!ServersAddresses.empty()) serverIndex_ = (serverIndex_ + 1) % ServersAddresses.size();
}

}  // namespace scorvex
