#pragma once

#include "base/wire.h"

// For the source files that hold the messages' tables.

namespace scorvex::api {

namespace wire_namespace {

inline constexpr std::string_view Api = "Vantrel.Scorvex.Server.Api";
inline constexpr std::string_view Rest = "Vantrel.Scorvex.Server.Api.Rest";
inline constexpr std::string_view Statistics = "Vantrel.Scorvex.Server.Api.Rest.Statistics";
inline constexpr std::string_view Channels = "Vantrel.Scorvex.Server.Api.Channels";
inline constexpr std::string_view PlayerRoom = "Vantrel.Scorvex.Server.Api.Channels.PlayerRoom";
inline constexpr std::string_view BattleRoom = "Vantrel.Scorvex.Server.Api.Channels.BattleRoom";
inline constexpr std::string_view ClanRoom = "Vantrel.Scorvex.Server.Api.Channels.ClanRoom";
inline constexpr std::string_view Matchmaker = "Vantrel.Scorvex.Server.Api.Channels.Matchmaker";
inline constexpr std::string_view Clustering = "Vantrel.Scorvex.Server.Api.Clustering";

}  // namespace wire_namespace

inline std::string ContentText(const Value& content) { return content.IsNull() ? "<empty>" : content.ToString(); }

}  // namespace scorvex::api

/// A message that compares by value. Its text form goes into logs, so it never shows what its lists and maps hold.
#define SCORVEX_MESSAGE(wireNamespace, T, ...) \
    SCORVEX_TABLE(T, .InNamespace(wireNamespace).HidingElements().With({SCORVEX_FIELDS(__VA_ARGS__)}))

/// A description that equals only itself.
#define SCORVEX_INFO_RECORD(wireNamespace, T, ...) \
    SCORVEX_TABLE(T, .InNamespace(wireNamespace).HidingElements().ComparedByIdentity().With({__VA_ARGS__}))
