#pragma once

#include <string>

#include "client/battle/entities/contracts.h"
#include "engine/tasks/task.h"

// What spawning asks of a figure or a placed object beyond the contracts, until the entities' own animation, body
// holders and ability managers answer it.
namespace scorvex {

/// Making and choosing the presentations of an entity's abilities.
class SpawnedOperations {
public:
    virtual ~SpawnedOperations() = default;

    /// Builds the presentations of the entity's abilities.
    virtual engine::Task<> InitializeAbilities() = 0;
    virtual void CancelAllAbility() = 0;
    virtual void SetCurrentAbility(const std::string& abilityTemplateId) = 0;
};

/// A placed object as spawning makes it.
class SpawnedObject : public IDynamicObject, public SpawnedOperations {
public:
    static const RecordType& Table();
};

/// A fighter's figure as spawning makes it.
class SpawnedFigure : public ICharacter, public SpawnedOperations {
public:
    static const RecordType& Table();

    /// Where a weapon goes; absent without an animated body.
    virtual engine::Node* RightHand() const = 0;
    virtual bool HasAnimation() const = 0;
    /// The weapon's animations become the body's.
    virtual void TakeWeaponController(const IWeapon& weapon) = 0;
    /// Drops the triggers of shots, reloads, swaps and hits, lowers the aim and frees the torso.
    virtual void ResetAnimation() = 0;
};

/// The weapon's ways, or a single hit and the first attack for a figure without one.
scorvex::DamageType DamageTypeOf(const ICharacter& character);
scorvex::AttackType AttackTypeOf(const ICharacter& character);

}  // namespace scorvex
