#pragma once

#include "shared/data/battle/battle_enums.h"
#include "shared/world/identity.h"

namespace scorvex {

class BattleEntity;
class ExecutionContext;

// The values of a battle entity that effects change.
namespace tactical::Effects {

/// 0 when the entity lacks the component that holds it.
float GetAttribute(const BattleEntity& subject, EffectAttribute attribute);

/// Changes an attribute by `value` within its bounds, raises its events and fires its triggers. Answers the change
/// really made, which is 0 when the entity lacks the attribute. Whole-numbered attributes round `value`, half to even.
float ModifyAttribute(const BattleEntity& subject, EffectAttribute attribute, float value, const IdentityRef& source,
                      ExecutionContext& context);
/// The same with the world as the source.
float ModifyAttribute(const BattleEntity& subject, EffectAttribute attribute, float value, ExecutionContext& context);

// The attributes with rules of their own. Each takes and answers a change, like `ModifyAttribute`.

/// Kills at 0. Invulnerability blocks healing as well as damage.
float ModifyHitPoints(const BattleEntity& subject, float value, const IdentityRef& source, ExecutionContext& context);
/// Armour takes what it can of a loss.
float ModifyHitPointsPassingArmorPoints(const BattleEntity& subject, float value, const IdentityRef& source,
                                        ExecutionContext& context);
/// The entity keeps its share of health, and never dies of it.
float ModifyMaxHitPoints(const BattleEntity& subject, float value, const IdentityRef& source,
                         ExecutionContext& context);
/// A gain beyond the maximum raises the maximum.
float ModifyArmorPoints(const BattleEntity& subject, float value, const IdentityRef& source, ExecutionContext& context);
/// New armour starts full. A lowered maximum leaves the points above it.
float ModifyMaxArmorPoints(const BattleEntity& subject, float value, const IdentityRef& source,
                           ExecutionContext& context);
float ModifyShotsInMagazine(const BattleEntity& subject, float value, const IdentityRef& source,
                            ExecutionContext& context);
/// The magazine keeps its share of shots.
float ModifyMagazineCapacity(const BattleEntity& subject, float value, const IdentityRef& source,
                             ExecutionContext& context);
float ModifyDamageReduction(const BattleEntity& subject, float value, EffectAttribute reduction,
                            const IdentityRef& source, ExecutionContext& context);
float ModifyEvasion(const BattleEntity& subject, float value, const IdentityRef& source, ExecutionContext& context);
float ModifySpeed(const BattleEntity& subject, float value, const IdentityRef& source, ExecutionContext& context);

}  // namespace tactical::Effects
}  // namespace scorvex
