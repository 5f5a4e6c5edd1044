/*
 * Builds the tables of the messages about states, canvases, popups, news and the tutorial. Records
 * that point to live interface objects list them as references, and those that carry ids, counts
 * or times list plain fields. Popup and tutorial signals have no fields to compare, so they go by
 * identity.
 */
#include "client/net/bus/screen_events.h"

#include "client/net/bus/reference_fields.h"
#include "shared/data/values/items_with_quantity.h"
#include "shared/server_api/player_room_messages.h"

namespace scorvex {

// The first change has no `previousState`: its target is null, its text is empty and its hash is 0
// / 8 = 0 with 8-byte pointers. A field counts only if it is named here, so a new one must be
// added to the list.
SCORVEX_RECORD_OF_REFERENCES(UiStateIsChangedEvent, previousState, newState)
SCORVEX_RECORD_OF_REFERENCES(UiStateIsEnteredEvent, state)
SCORVEX_RECORD_OF_REFERENCES(UiStateIsFinallyChangedEvent, previousState, newState)
SCORVEX_RECORD_OF_REFERENCES(UiStateParameterIsChangedEvent, parameter)
SCORVEX_RECORD_OF_REFERENCES(UiCanvasCreatedEvent, uiCanvas)
SCORVEX_RECORD_OF_REFERENCES(UiCanvasDestroyedEvent, uiCanvas)
SCORVEX_TABLE(UiPopupIsOpenedEvent, .ComparedByIdentity())
SCORVEX_TABLE(UiPopupIsClosedEvent, .ComparedByIdentity())
SCORVEX_RECORD_OF_REFERENCES(UiGameActionRegisteredEvent, gameAction)
SCORVEX_RECORD(UiGlobalMapLocationMapEvent, locationMapId)

SCORVEX_RECORD(UiNotificationsChangedEvent, count)
SCORVEX_RECORD(UiNotificationGettedEvent, notification)
SCORVEX_RECORD(UiJoinedClanEvent, clanId)
SCORVEX_TABLE(UiPendingRewardReceivedEvent, .HidingElements().With({SCORVEX_FIELDS(rewardList)}))
SCORVEX_RECORD(UiLeagueChangedEvent, seasonId, leagueId, previousLeagueId)
SCORVEX_RECORD(UiSeasonFinishedEvent, seasonId, leagueId, place, reward)
SCORVEX_RECORD(UiSeasonCanceledEvent, seasonId)
SCORVEX_RECORD(UiLeagueAnimationLoadedEvent, Time)
SCORVEX_RECORD(UiLeagueChangedNeedToShowUnlockedItemEvent, Time)

SCORVEX_TABLE(UiTutorialComicsEvent, .ComparedByIdentity())
SCORVEX_TABLE(UiTutorialInfoClosedEvent, .ComparedByIdentity())
SCORVEX_TABLE(UiTutorialRaidCreatedEvent, .ComparedByIdentity())
SCORVEX_TABLE(UiCharacterDialogueClosedEvent, .ComparedByIdentity())

}  // namespace scorvex
