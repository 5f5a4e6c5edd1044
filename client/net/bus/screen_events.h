#pragma once

#include "base/date_time.h"
#include "client/net/bus/message_broker.h"
#include "engine/core/handle.h"

// States, canvases, popups, news and the tutorial.
namespace scorvex {

class ItemsWithQuantity;
class IUiStateParameter;
class UiCanvas;
class UiGameAction;
class UiState;

namespace api {
struct NotificationMessageInfo;
struct PendingRewardInfo;
}  // namespace api

// States, canvases and popups.

/// The move is accepted but its transition has not run yet. The first has no previous state.
struct UiStateIsChangedEvent final : IUiEvent {
    engine::Handle<UiState> previousState;
    engine::Handle<UiState> newState;
    static const RecordType& Table();
};

/// Comes after the state's canvases and its own entering step.
struct UiStateIsEnteredEvent final : IUiEvent {
    engine::Handle<UiState> state;
    static const RecordType& Table();
};

/// The transition is complete.
struct UiStateIsFinallyChangedEvent final : IUiEvent {
    engine::Handle<UiState> previousState;
    engine::Handle<UiState> newState;
    static const RecordType& Table();
};

/// Names the parameter, not its value.
struct UiStateParameterIsChangedEvent final : IUiEvent {
    const IUiStateParameter* parameter = nullptr;
    static const RecordType& Table();
};

struct UiCanvasCreatedEvent final : IUiEvent {
    engine::Handle<UiCanvas> uiCanvas;
    static const RecordType& Table();
};

/// Comes while the canvas still exists.
struct UiCanvasDestroyedEvent final : IUiEvent {
    engine::Handle<UiCanvas> uiCanvas;
    static const RecordType& Table();
};

struct UiPopupIsOpenedEvent final : IUiEvent {
    static const RecordType& Table();
};

/// A change of state has closed the open popups.
struct UiPopupIsClosedEvent final : IUiEvent {
    static const RecordType& Table();
};

/// An element that the tutorial can point at has appeared. The battle screen sends one without.
struct UiGameActionRegisteredEvent final : IUiEvent {
    engine::Handle<UiGameAction> gameAction;
    static const RecordType& Table();
};

/// The player has picked a location on the raid map.
struct UiGlobalMapLocationMapEvent final : IUiEvent {
    Text locationMapId;
    static const RecordType& Table();
};

// Notifications, rewards, leagues and seasons.

/// The feed has been loaded, and is not empty.
struct UiNotificationsChangedEvent final : IUiEvent {
    std::int32_t count = 0;
    static const RecordType& Table();
};

/// A notification that has not been handled before.
struct UiNotificationGettedEvent final : IUiEvent {
    Shared<api::NotificationMessageInfo> notification;
    static const RecordType& Table();
};

struct UiJoinedClanEvent final : IUiEvent {
    Text clanId;
    static const RecordType& Table();
};

struct UiPendingRewardReceivedEvent final : IUiEvent {
    SharedList<api::PendingRewardInfo> rewardList;
    static const RecordType& Table();
};

struct UiLeagueChangedEvent final : IUiEvent {
    Text seasonId;
    Text leagueId;
    Text previousLeagueId;
    static const RecordType& Table();
};

struct UiSeasonFinishedEvent final : IUiEvent {
    Text seasonId;
    Text leagueId;
    std::int32_t place = 0;
    Shared<ItemsWithQuantity> reward;
    static const RecordType& Table();
};

struct UiSeasonCanceledEvent final : IUiEvent {
    Text seasonId;
    static const RecordType& Table();
};

struct UiLeagueAnimationLoadedEvent final : IUiEvent {
    DateTime Time;
    static const RecordType& Table();
};

/// The league's animation has come to the newly unlocked item.
struct UiLeagueChangedNeedToShowUnlockedItemEvent final : IUiEvent {
    DateTime Time;
    static const RecordType& Table();
};

// The tutorial and dialogues.

/// The tutorial battle's cut scene has moved on to the comics.
struct UiTutorialComicsEvent final : IUiEvent {
    static const RecordType& Table();
};

struct UiTutorialInfoClosedEvent final : IUiEvent {
    static const RecordType& Table();
};

struct UiTutorialRaidCreatedEvent final : IUiEvent {
    static const RecordType& Table();
};

struct UiCharacterDialogueClosedEvent final : IUiEvent {
    static const RecordType& Table();
};

}  // namespace scorvex
