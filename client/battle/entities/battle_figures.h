#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "client/battle/view/dynamic_object.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "shared/world/tactical/battle_entity.h"

// What the battle view needs of the figures and placed objects that it spawns. The figures themselves, with their
// animation, abilities and HUD, implement it.
namespace scorvex {

/// How a blow lands on a figure, and how the figure strikes: the names of their animations.
enum class DamageType { None = 0, SingleHit = 1 };
enum class AttackType { None = 0, Attack1 = 1 };

/// What spawning asks of the scene object of a battle entity, beside its model.
class SpawnedOperations {
public:
    virtual ~SpawnedOperations() = default;

    /// Stores the entity's values when given, then refreshes what shows them.
    virtual void UpdateData(const std::optional<BattleEntity>& entity) = 0;
    /// x is the cell's Y and z its X; `first` for the placement when it appears.
    virtual void SetPositionOrtho(engine::Vec3 ortho, bool first) = 0;
    /// Dead at once, without a sequence, and gone after `destroyTime` seconds (3 when 0 or less).
    virtual void Die(engine::Vec3 direction, bool customDeath, float destroyTime) = 0;
    virtual void SetVisible(bool visible) = 0;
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

/// The weapon in a figure's hand.
class IWeapon : public engine::Component {
public:
    static const RecordType& Table();

    /// From the hand's attachment point.
    virtual engine::Vec3 PivotOffset() const = 0;
    virtual engine::Vec3 PivotRotation() const = 0;
    virtual void SetTemplate(const std::string& weaponTemplateId) = 0;
    virtual void SetOwner(ICharacter* owner) = 0;
    virtual void Enable(bool enabled) = 0;
    virtual scorvex::DamageType DamageType() const = 0;
    virtual scorvex::AttackType AttackType() const = 0;
};

/// A fighter's figure as spawning makes it.
class SpawnedFigure : public ICharacter, public SpawnedOperations {
public:
    static const RecordType& Table();

    virtual void SetBusy(bool busy) = 0;
    /// Absent when the figure carries no weapon, or its weapon failed to load.
    virtual IWeapon* Weapon() const = 0;
    virtual void SetWeapon(IWeapon* weapon) = 0;
    /// Where a weapon goes; absent without an animated body.
    virtual engine::Node* RightHand() const = 0;
    virtual bool HasAnimation() const = 0;
    /// The weapon's animations become the body's.
    virtual void TakeWeaponController(const IWeapon& weapon) = 0;
    /// Drops the triggers of shots, reloads, swaps and hits, lowers the aim and frees the torso.
    virtual void ResetAnimation() = 0;
    virtual void EquipWeapon() = 0;
    virtual void SetStartSpawnPosition(engine::Vec3 ortho) = 0;
    /// Turns at once to the angle, in degrees about the vertical.
    virtual void RotateImmediately(float angle) = 0;
};

/// The weapon's ways, or a single hit and the first attack for a figure without one.
scorvex::DamageType DamageTypeOf(const SpawnedFigure& character);
scorvex::AttackType AttackTypeOf(const SpawnedFigure& character);

}  // namespace scorvex
