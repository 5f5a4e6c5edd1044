#pragma once

#include <cstdint>
#include <vector>

#include "shared/world/identity.h"
#include "shared/world/tactical/effect.h"

namespace scorvex {

class BattleEntity;
class GameData;

enum class EffectsState : std::int32_t { None, Positive, Negative, Compound };

/// Decides which of the effects on a battle entity the screens show.
namespace UiEffectsHelper {

struct CausedEffect {
    IdentityRef Cause;
    Shared<scorvex::Effect> Effect;
};

/// The first effect of each cause of that type, statuses aside. Without `getAll`, plain damage, ammunition and
/// overwatch are left out too.
std::vector<CausedEffect> GetEffects(const BattleEntity& info, IdentityType identityType, bool getAll);
std::vector<Shared<Effect>> GetCombinedEffecsOnCharacter(const BattleEntity& info, IdentityType identityType);
/// Whether abilities have raised its values, lowered them, or both.
EffectsState GetCharacterEffectsState(const BattleEntity& info);

/// The statuses whose abilities are meant to be seen, each once.
std::vector<EffectStatus> GetStatusEffects(const BattleEntity& info, const GameData& gameData);
/// The one for the icon over a character.
EffectStatus GetPrioritizedEffectStatus(const BattleEntity& info, const GameData& gameData);

}  // namespace UiEffectsHelper
}  // namespace scorvex
