#pragma once

#include "client/battle/entities/explosions.h"
#include "client/battle/entities/weapons.h"
#include "client/battle/presentations/signature/signature_behaviour.h"

namespace scorvex {

/// A launcher taken into the right hand and fired toward an ally: a blast goes off two units ahead of it a moment
/// after the shot, and every entry shows its change as help. The animation calls equip, shot, complete.
class CombatSupportAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    CombatSupportAbilityBehaviour();

    // Animation events.
    void OnEquipWeaponCombatSupport();
    void OnShotCombatSupport();
    void OnCompleteCombatSupport();

    // Set by the template.
    engine::OptionalHandle<scorvex::Explosion> explosion_asset;
    engine::OptionalHandle<RangeWeapon> weapon_asset;

    /// How far ahead of the launcher the blast stands, and how long after the shot it goes off.
    static constexpr float BlastAhead = 2.0f;
    static constexpr float BlastDelay = 0.1f;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

/// The ability's animation without a turn; at its signal every entry lights up in green with its caption and
/// effects, and no numbers.
class TeamStunBulletsAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    TeamStunBulletsAbilityBehaviour();

    // Animation events.
    void OnTeamStunShow();
    void OnTeamStunComplete();

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

/// The ability's animation, aimed at nobody; once it is over every entry shows its change as smoke.
class CoverFireAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    CoverFireAbilityBehaviour();

    // Animation events.
    void OnCoverFireComplete();

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

}  // namespace scorvex
