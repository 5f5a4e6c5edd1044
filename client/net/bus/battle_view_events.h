#pragma once

#include "client/net/bus/message_broker.h"
#include "engine/core/handle.h"
#include "shared/world/team_id.h"

// What the battle view tells the battle screens.
namespace scorvex {

class Ability;
class BattleEntity;
class ICharacter;
class IDynamicObject;
struct BattleCompletedEvent;

/// Absent when nobody is current any more.
struct UiBattleCurrentCharacterChangedEvent final : IUiEvent {
    engine::Handle<ICharacter> character;
    static const RecordType& Table();
};

/// An object has another ability selected.
struct UiBattleAbilityChangedEvent final : IUiEvent {
    engine::Handle<IDynamicObject> character;
    Shared<Ability> ability;
    static const RecordType& Table();
};

/// Hit points and armour as they are now, each with its change. A refresh has no changes.
struct UiBattleCharacterGetDamageEvent final : IUiEvent {
    engine::Handle<ICharacter> character;
    std::int32_t hitpointsValue = 0;
    std::int32_t deltaHitpointsValue = 0;
    std::int32_t armorPointsValue = 0;
    std::int32_t armorDeltaPointsValue = 0;
    static const RecordType& Table();
};

struct UiBattleMovePointsChangedEvent final : IUiEvent {
    engine::Handle<ICharacter> character;
    static const RecordType& Table();
};

struct UiBattleUpdateCharacterEvent final : IUiEvent {
    engine::Handle<ICharacter> character;
    static const RecordType& Table();
};

/// What floats above the character has changed.
struct UiBattleUpdateHudEvent final : IUiEvent {
    engine::Handle<ICharacter> character;
    static const RecordType& Table();
};

/// Whether the current playcard can attack the object now, and whether the object is in cover from it.
struct UiBattleUpdateShootMarksEvent final : IUiEvent {
    engine::Handle<IDynamicObject> dynamicObject;
    bool enoughPointsToShoot = false;
    bool isUnderDefense = false;
    static const RecordType& Table();
};

/// The cost of the move under the pointer: 0 over a unit, -1 where no move is possible.
struct UiBattlePointsWillBeSpentByCountEvent final : IUiEvent {
    std::int32_t pointsWillBeSpent = 0;
    static const RecordType& Table();
};

/// The chosen action waits for confirmation. The target is absent when a tile was chosen.
struct UiBattleConfirmActionEvent final : IUiEvent {
    Shared<scorvex::BattleEntity> BattleEntity;
    static const RecordType& Table();
};

struct UiBattleEndTurnEvent final : IUiEvent {
    TeamId nextTeam{};
    std::int32_t round = 0;
    static const RecordType& Table();
};

struct UiBattleNewRoundEvent final : IUiEvent {
    std::int32_t round = 0;
    static const RecordType& Table();
};

/// The player's own end of turn has been executed.
struct UiBattleOnTurnIsEndEvent final : IUiEvent {
    static const RecordType& Table();
};

/// The mission is over, or a team has surrendered. The field stays absent.
struct UiBattleCompleteEvent final : IUiEvent {
    Shared<BattleCompletedEvent> missionCompletedEvent;
    static const RecordType& Table();
};

/// False while the current playcard is frozen, hidden, rooted or stunned.
struct UiSetInteractableBattleAbilityEvent final : IUiEvent {
    bool isInteractable = false;
    static const RecordType& Table();
};

/// Blocks the screens' input for at most this long, or lets it through again.
struct UiSetTemporaryInteractableEvent final : IUiEvent {
    bool isInteractable = false;
    float timeInSeconds = 0;
    static const RecordType& Table();
};

}  // namespace scorvex
