/*
 * Looks the battle up by its tag, and since a taken tag cannot be registered again, there is at
 * most one; without it Find answers null and Get throws.
 */
#include "shared/world/strategy/battle_helper.h"

#include "shared/world/store/entity_world.h"

namespace scorvex {

Entity* BattleHelper::Find() const { return World().TagManager.GetEntity(EntityWorldUtils::Tags::BATTLE); }

Entity& BattleHelper::Get() const {
    if (auto* entity = Find()) return *entity;
    throw InvalidOperationException("Battle's entity is not found in world.");
}

BattleComponent& BattleHelper::GetBattle(const Entity& battleEntity) const {
    return battleEntity.RequireComponent<BattleComponent>();
}

// The bare pointer owns nothing, so do not keep it beyond the component's life.
StartedComponent* BattleHelper::GetStarted(const Entity& battleEntity) const {
    return battleEntity.GetComponent<StartedComponent>().get();
}

}  // namespace scorvex
