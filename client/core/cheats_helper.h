#pragma once

#include <string>
#include <string_view>

namespace scorvex {

/// The words that switch the battle cheats, in lower case. They come from the settings; an empty one never matches.
struct CheatCodes {
    std::string InfinityActionPointsOn;
    std::string InfinityActionPointsOff;
    std::string KillOnClickOn;
    std::string KillOnClickOff;
};

/// The client's switches for the battle cheats. They start off in every run.
class CheatsHelper {
public:
    static CheatsHelper& Current();

    /// Acts on a typed code, whatever its letter case and the blanks around it. Any other text does nothing.
    void UseCheat(std::string_view value);
    void ChangeInfinityActionPointsMode(bool state) { InfinityActionPointsModeActivated = state; }
    void KillOnAvatarPressedMode(bool state) { KillOnClickModeActivated = state; }

    bool KillOnClickModeActivated = false;
    bool InfinityActionPointsModeActivated = false;
    CheatCodes Codes;
};

}  // namespace scorvex
