#pragma once

#include "tools/content/data/checks/inspection.h"

// What the city's rules and screens take for granted in the data. Most of these mistakes would otherwise stop a command
// halfway through a player's account.
namespace scorvex::content {

/// The settings records, and the items, trackers, dialogues and texts that code names.
void CheckNamedRecords(const Inspection& inspection);

/// The new account, amounts, cases, the casino, the shop, buffs and raids.
void CheckEconomy(const Inspection& inspection);

/// Levels, counters, quests, leagues, tournaments and matchmaking.
void CheckProgression(const Inspection& inspection);

/// What a new player's first start depends on: the version, the languages, the platforms and the tutorial's missions.
void CheckFirstStart(const Inspection& inspection);

}  // namespace scorvex::content
