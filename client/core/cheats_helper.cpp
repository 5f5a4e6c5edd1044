/*
 * Compares typed text, trimmed and in lower case, with the configured words and flips the matching
 * battle switch.
 */
#include "client/core/cheats_helper.h"

#include "base/text.h"
#include "client/net/logging/game_log.h"
#include "engine/core/engine.h"

namespace scorvex {

CheatsHelper& CheatsHelper::Current() { return engine::Engine::Current().Service<CheatsHelper>(); }

void CheatsHelper::UseCheat(std::string_view value) {
    GameLogManager::Default().GetLogger<CheatsHelper>(LogGroup::GameHelpers).Info("UseCheat");
    const auto code = ToLower(Trim(value));
    // This must precede the comparisons: a code left unset is an empty string, which blank input
    // would otherwise match.
    if (code.empty()) return;

    if (code == Codes.InfinityActionPointsOn) return ChangeInfinityActionPointsMode(true);
    if (code == Codes.InfinityActionPointsOff) return ChangeInfinityActionPointsMode(false);
    if (code == Codes.KillOnClickOn) return KillOnAvatarPressedMode(true);
    if (code == Codes.KillOnClickOff) return KillOnAvatarPressedMode(false);
}

}  // namespace scorvex
