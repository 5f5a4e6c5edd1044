#pragma once

#include <cstdint>
#include <string>

#include "base/time_span.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/battle/battle_enums.h"
#include "shared/data/formulas/formula_types.h"
#include "shared/data/model/document.h"

namespace scorvex {

struct ItemWithQuantity;
struct WeaponTemplate;

/// The battle-wide rules: shared abilities, turn timers, fallback weapons, and what a multiplayer match is worth.
struct BattleSettings final : Document {
    std::int32_t Id = 0;
    ReferenceList<AbilityTemplate> CommonAbilities;    ///< Given to every playcard that enters a battle.
    ReferenceList<AbilityTemplate> AttackAbilities;    ///< These and their descendants count as attacks.
    ReferenceList<AbilityTemplate> OvewatchAbilities;  ///< Exactly these are applied as overwatch.
    ReferenceList<AbilityTemplate> LastWordAbilities;  ///< Exactly these may be set off by a last word.
    TimeSpan TurnTime;
    std::int32_t SkippedTurnsBeforeReducedTimer = 0;
    TimeSpan DisconnectedTurnTime;
    std::int32_t SkippedTurnsBeforeSurrender = 0;
    float FirstTurnSpeedMultiplier = 0;
    float CriticalStrikeDamageMultiplier = 0;
    // A playcard that enters a battle without a weapon gets the one of its specialisation.
    DocumentReference<WeaponTemplate> DefaultUnarmedWeapon;
    DocumentReference<WeaponTemplate> DefaultPistolWeapon;
    DocumentReference<WeaponTemplate> DefaultMachineGunWeapon;
    DocumentReference<WeaponTemplate> DefaultShotgunWeapon;
    DocumentReference<WeaponTemplate> DefaultSniperWeapon;
    DocumentReference<WeaponTemplate> DefaultMeleeWeapon;
    BattleSettingsScoreFormulaExpression ScoreFormula;
    BattleSettingsScoreLossFormulaPvPExpression ScoreLossFormulaPvP;
    BattleSettingsScoreGainFormulaPvPExpression ScoreGainFormulaPvP;
    ReadOnlyList<ItemWithQuantity> MultiplayerMatchRewards;
    BattleSettingsMultiplayerMoneyRewardFormulaExpression MultiplayerMoneyRewardFormula;
    Embedded<ItemWithQuantity> MultiplayerMatchBonusReward;  ///< Without one the bonus cannot be received.
    BattleSettingsPlaycardExperienceFormulaExpression PlaycardExperienceFormula;
};

/// What the battle screen selects by itself.
struct UiBattleSettings final : Document {
    std::int32_t Id = 0;
    ActionType AutoSelectAvailableAction{};
    ActionType AutoSelectTargetForAction{};
    bool AutoSelectNextPlaycardIfCurrentIsUnAvailable = false;
};

/// A text that the tutorial shows during its battles.
struct TutorialBattleHints final : Document {
    std::string Id;
    LocalizedString Message;
};

}  // namespace scorvex
