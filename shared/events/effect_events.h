#pragma once

// Effects on the entities and weapons of a battle.

#include "shared/data/battle/battle_enums.h"
#include "shared/events/event.h"
#include "shared/world/identity.h"

namespace scorvex {

/// An entity received an effect; raised before the effect is applied or stored.
struct EffectIsAddedEvent final : IEvent {
    IdentityRef Target;
    IdentityRef Source;
    std::int32_t EffectTemplateId = 0;
    EffectAttribute Attribute{};
    float Value = 0;
    EffectApplicationMethod ApplicationMethod{};
    static const RecordType& Table();
};

/// An effect was applied. `Value` is the change really made.
struct EffectIsAppliedEvent final : IEvent {
    IdentityRef Target;
    IdentityRef Source;
    std::int32_t EffectTemplateId = 0;
    EffectAttribute Attribute{};
    float Value = 0;
    EffectAttribute ValueReductionAttribute{};
    static const RecordType& Table();
};

/// An effect was undone. `Value` is the change it had made, and `Source` whoever cancelled it, if anyone.
struct EffectIsWithdrawedEvent final : IEvent {
    IdentityRef Target;
    IdentityRef Source;
    std::int32_t EffectTemplateId = 0;
    EffectAttribute Attribute{};
    float Value = 0;
    static const RecordType& Table();
};

/// The combined status of an entity's effects changed.
struct EntityStatusEffectsChangedEvent final : IEvent {
    IdentityRef Entity;
    IdentityRef ChangeSource;
    EffectStatus OriginalStatusEffect{};
    EffectStatus StatusEffect{};
    static const RecordType& Table();
};

/// A weapon received an effect for its hits. Absent `Charges` are unlimited.
struct WeaponEffectIsAddedEvent final : IEvent {
    IdentityRef Weapon;
    Text WeaponEffectTemplateId;
    WeaponEffectApplicationTime ApplicationTime{};
    std::optional<std::int32_t> Charges;
    static const RecordType& Table();
};

}  // namespace scorvex
