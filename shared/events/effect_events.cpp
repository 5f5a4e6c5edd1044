/*
 * Defines `Table` for every effect event, with fields in the order the header declares them.
 */
#include "shared/events/effect_events.h"

namespace scorvex {

// `Value` means something different in each event, so don't merge these lists by name.
SCORVEX_RECORD(EffectIsAddedEvent, Target, Source, EffectTemplateId, Attribute, Value, ApplicationMethod)
SCORVEX_RECORD(EffectIsAppliedEvent, Target, Source, EffectTemplateId, Attribute, Value, ValueReductionAttribute)
SCORVEX_RECORD(EffectIsWithdrawedEvent, Target, Source, EffectTemplateId, Attribute, Value)
SCORVEX_RECORD(EntityStatusEffectsChangedEvent, Entity, ChangeSource, OriginalStatusEffect, StatusEffect)
SCORVEX_RECORD(WeaponEffectIsAddedEvent, Weapon, WeaponEffectTemplateId, ApplicationTime, Charges)

}  // namespace scorvex
