/*
 * Builds the `Table()` of the messages that the battle view publishes on the `Ui` channel. The
 * broker finds a message's receivers by that table, and its field list describes the contents.
 * Characters and dynamic objects are listed as references, which go by address and need no
 * complete class, while numbers and flags are listed as plain fields.
 */
#include "client/net/bus/battle_view_events.h"

#include "client/net/bus/reference_fields.h"
#include "shared/events/mission_events.h"
#include "shared/world/tactical/ability.h"
#include "shared/world/tactical/battle_entity.h"

namespace scorvex {

// Two of these are equal when their handles have the same owner. Once both owners have ended, both
// targets are null and they match too.
SCORVEX_RECORD_OF_REFERENCES(UiBattleCurrentCharacterChangedEvent, character)
SCORVEX_TABLE(UiBattleAbilityChangedEvent, .With({SCORVEX_REFERENCES(character), SCORVEX_FIELDS(ability)}))
SCORVEX_TABLE(UiBattleCharacterGetDamageEvent,
              .With({SCORVEX_REFERENCES(character),
                     SCORVEX_FIELDS(hitpointsValue, deltaHitpointsValue, armorPointsValue, armorDeltaPointsValue)}))
SCORVEX_RECORD_OF_REFERENCES(UiBattleMovePointsChangedEvent, character)
SCORVEX_RECORD_OF_REFERENCES(UiBattleUpdateCharacterEvent, character)
SCORVEX_RECORD_OF_REFERENCES(UiBattleUpdateHudEvent, character)
SCORVEX_TABLE(UiBattleUpdateShootMarksEvent,
              .With({SCORVEX_REFERENCES(dynamicObject), SCORVEX_FIELDS(enoughPointsToShoot, isUnderDefense)}))
SCORVEX_RECORD(UiBattlePointsWillBeSpentByCountEvent, pointsWillBeSpent)
SCORVEX_RECORD(UiBattleConfirmActionEvent, BattleEntity)
SCORVEX_RECORD(UiBattleEndTurnEvent, nextTeam, round)
SCORVEX_RECORD(UiBattleNewRoundEvent, round)
SCORVEX_TABLE(UiBattleOnTurnIsEndEvent, .ComparedByIdentity())
SCORVEX_RECORD(UiBattleCompleteEvent, missionCompletedEvent)
SCORVEX_RECORD(UiSetInteractableBattleAbilityEvent, isInteractable)
SCORVEX_RECORD(UiSetTemporaryInteractableEvent, isInteractable, timeInSeconds)

}  // namespace scorvex
