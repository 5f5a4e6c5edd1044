#include "client/battle/presentations/signature/signature_presentations.h"

#include "client/battle/presentations/signature/hammer_ability_behaviour.h"
#include "engine/scene/component_registry.h"

namespace scorvex {

void RegisterSignaturePresentations(engine::ComponentRegistry& registry) {
    registry.Add<SignatureAbilityBehaviour>();
    // Blows with something in the hand.
    registry.Add<HammerAbilityBehaviour>();
}

}  // namespace scorvex
