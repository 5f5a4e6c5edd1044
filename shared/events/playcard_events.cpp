/*
 * Defines the record tables for the player's playcards, covering collection, squad, skill points,
 * talents and equipment. `PlaycardAddedEvent` and `PlaycardUpgradedEvent` are tracked, so their
 * names are bound to the game data's formulas; the others are plain events.
 */
#include "shared/events/playcard_events.h"

namespace scorvex {

// `PlaycardItemId` is a number and `PlaycardTemplateId` a text, and not every event has both: the
// squad events carry only the former, the added, unlocked and donated ones only the latter.
SCORVEX_RECORD(PlaycardAddedEvent, PlaycardTemplateId)
SCORVEX_RECORD(PlaycardUpgradedEvent, PlaycardItemId, PlaycardTemplateId, OriginalLevel, NewLevel, QuantityForLevelUp,
               UpgradeCost, TokenUsed)
SCORVEX_RECORD(PlaycardUnlockedEvent, PlaycardTemplateId, WeaponSpecialization)
SCORVEX_RECORD(PlaycardAddedToSquadEvent, PlaycardItemId, SquadOrdinalNumber)
SCORVEX_RECORD(PlaycardRemovedFromSquadEvent, PlaycardItemId, FromSquadOrdinalNumber)
SCORVEX_RECORD(PlaycardDonatedEvent, PlaycardTemplateId, Quantity)
SCORVEX_RECORD(PlaycardSkillPointsChangedEvent, PlaycardItemId, PlaycardTemplateId, OriginalSkillPoints, NewSkillPoints,
               AttemptedValue)
SCORVEX_RECORD(PlaycardSkillPointsResetEvent, PlaycardItemId, PlaycardTemplateId, SkillPointsAdded, WeaponType,
               OriginalAccuracy, OriginalCriticalStrikeChance, NewAccuracy, NewCriticalStrikeChance)
SCORVEX_RECORD(PlaycardGotTalentEvent, PlaycardItemId, PlaycardTemplateId, TalentTemplateId, TalentNumber)
SCORVEX_RECORD(PlaycardLostTalentEvent, PlaycardItemId, PlaycardTemplateId, TalentTemplateId, TalentsRemaining)
SCORVEX_RECORD(TalentsTransmutedEvent, TalentItemIds, TalentTemplateIds, NewTalentTemplateId)
SCORVEX_RECORD(PlaycardEquipmentEquipedEvent, PlaycardItemId, PlaycardTemplateId, EquipmentTemplateId, Slot, Rarity)
SCORVEX_RECORD(PlaycardEquipmentUnequipedEvent, PlaycardItemId, PlaycardTemplateId, EquipmentTemplateId, Slot, Rarity)

}  // namespace scorvex
