#pragma once

// The states that a leg of a long road keeps for the next leg, which goes on from the copy that the checkout holds in
// tests/play/kept/, so that the legs run side by side.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace scorvex {
class StrategyHelpers;
}  // namespace scorvex

namespace scorvex::test {

class Game;

/// Where the checkout holds the state kept under that name.
std::filesystem::path CheckedInState(std::string_view name);

/// What the player's world holds that the next leg depends on: the gang's level, the missions won, the fighters with
/// their levels, and the items, each a line, in order.
std::string WhatThePlayerHolds(const StrategyHelpers& world);

/// Quits, and keeps what the client and the server have stored (`Game::Keep`) with what the player holds; `alsoKeep`
/// writes what else the next leg reads into the kept folder. Where SCORVEX_RENEW_KEPT is set (by
/// tools/renew-kept-roads), the checkout's copy becomes that state; otherwise the leg fails where the copy holds other
/// than what this leg has left, as the next leg would then go on from a stale state.
void KeepForTheNextLeg(Game& game, std::string_view name, const StrategyHelpers& world,
                       const std::function<void(const std::filesystem::path& kept)>& alsoKeep = {});

/// Loses a command of each battle that the stopped server has stored, so that the server cannot take one up again.
void SpoilStoredBattles(const Game& game);

}  // namespace scorvex::test
