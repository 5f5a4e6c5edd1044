#pragma once

#include "engine/core/owner.h"

namespace scorvex {

class CoreService;

/// Plays the game's sound events and keeps the mute switches.
class NewSoundManager final : public engine::Owner {
public:
    static NewSoundManager& Instance();

    void SetCoreService(CoreService& coreService);
    /// Applies the mute switches that are stored with the account.
    void UpdateSoundSettings();
};

}  // namespace scorvex
