#pragma once

// The course of a battle: teams and turns, and who appears, moves, keeps watch and dies.

#include "shared/data/formulas/cell_state.h"
#include "shared/data/model/point.h"
#include "shared/events/event.h"
#include "shared/world/identity.h"
#include "shared/world/movement_type.h"
#include "shared/world/team_id.h"

namespace scorvex {

/// A team was set up; the neutral one always comes first.
struct TeamIsCreatedEvent final : IEvent {
    TeamId Team{};
    bool HasFirstTurn = false;
    static const RecordType& Table();
};

/// A team gave up.
struct TeamHasSurrenderedEvent final : IEvent {
    TeamId Team{};
    std::int32_t AlivePlaycardsCount = 0;
    std::int32_t DeadPlaycardsCount = 0;
    std::int32_t TurnNumber = 0;
    bool IsAiControlled = false;
    static const RecordType& Table();
};

/// The turn passed. Where there is no such playcard or team, the fields hold 0 and `Neutral`.
struct EndOfTurnEvent final : IEvent {
    std::int32_t CurrentPlaycardId = 0;
    TeamId CurrentTeam{};
    std::int32_t NextPlaycardId = 0;
    TeamId NextTeam{};
    std::int32_t UnusedActionPoints = 0;
    std::int32_t NewTurnNumber = 0;
    std::int32_t NewRoundNumber = 0;
    static const RecordType& Table();
};

/// An entity lost its turn.
struct EntityTurnSkippedEvent final : IEvent {
    IdentityRef Entity;
    Text Reason;
    static const RecordType& Table();
};

/// A playcard appeared on the grid.
struct PlaycardIsSpawnedEvent final : IEvent {
    std::int32_t PlaycardId = 0;
    Text PlaycardTemplateId;
    TeamId Team{};
    Point Position;
    SharedList<std::string> AbilityTemplateIds;
    static const RecordType& Table();
};

/// A spawned playcard has been armed and set up for the computer to play.
struct NpcIsSpawnedEvent final : IEvent {
    std::int32_t PlaycardId = 0;
    Text PlaycardTemplateId;
    Text NpcTemplateId;
    TeamId Team{};
    static const RecordType& Table();
};

/// A placed object appeared on the grid.
struct StuffIsSpawnedEvent final : IEvent {
    std::int32_t StuffId = 0;
    Text StuffTemplateId;
    TeamId Team{};
    Point Position;
    SharedList<std::string> AbilityTemplateIds;
    static const RecordType& Table();
};

/// A cell became occupied or clear.
struct GridCellStateChangedEvent final : IEvent {
    Point CellPosition;
    CellState OldState{};
    CellState NewState{};
    static const RecordType& Table();
};

/// A spawned playcard took up a weapon, with its modifications in the order applied.
struct WeaponIsEquipedEvent final : IEvent {
    IdentityRef Weapon;
    SharedList<std::string> WeaponModificationIds;
    static const RecordType& Table();
};

/// A spawned playcard received the bonuses of its utility item.
struct UtilityItemIsEquipedEvent final : IEvent {
    IdentityRef Item;
    static const RecordType& Table();
};

/// A spawned playcard received the bonuses of its ammunition.
struct AmmoItemIsEquipedEvent final : IEvent {
    IdentityRef Item;
    static const RecordType& Table();
};

/// A spawned playcard received the bonuses of its armour.
struct ArmorItemIsEquipedEvent final : IEvent {
    IdentityRef Item;
    static const RecordType& Table();
};

/// A spawned playcard received the bonuses of one piece of equipment.
struct EquipmentBonusesAppledEvent final : IEvent {
    IdentityRef Item;
    static const RecordType& Table();
};

/// An entity moved along `Path`, both ends included. A watch that fires cuts a move into several of these.
struct EntityHasMovedEvent final : IEvent {
    IdentityRef Entity;
    IdentityRef Mover;
    Point OldPosition;
    Point NewPosition;
    SharedList<Point> Path;
    scorvex::MovementType MovementType{};
    static const RecordType& Table();
};

/// An entity died; `DamageSource` is the world when nobody killed it.
struct EntityHasDiedEvent final : IEvent {
    IdentityRef Entity;
    IdentityRef DamageSource;
    static const RecordType& Table();
};

/// An entity's armour is gone.
struct EntityLostArmorEvent final : IEvent {
    IdentityRef Entity;
    IdentityRef DamageSource;
    static const RecordType& Table();
};

/// An entity began to keep watch.
struct EntityOverwatchStartedEvent final : IEvent {
    IdentityRef Entity;
    Text AttackAbilityTemplateId;
    static const RecordType& Table();
};

/// A watch ended because its keeper moved or its turn came.
struct EntityOverwatchEndedEvent final : IEvent {
    IdentityRef Entity;
    Text AttackAbilityTemplateId;
    static const RecordType& Table();
};

/// A watch ended because it fired, or its keeper acted, was displaced or died.
struct EntityOverwatchInterruptedEvent final : IEvent {
    IdentityRef Entity;
    IdentityRef InterruptionSource;
    Text AttackAbilityTemplateId;
    static const RecordType& Table();
};

/// A watching playcard, mine or trap fires at `Target`, which is passing `TargetPosition`.
struct EntityOverwatchTriggeredEvent final : IEvent {
    IdentityRef Entity;
    IdentityRef Target;
    Point TargetPosition;
    Text AttackAbilityTemplateId;
    static const RecordType& Table();
};

/// An entity placed a mine, trap or charge.
struct EntitySummonSpawnedEvent final : IEvent {
    IdentityRef Entity;
    IdentityRef SpawnSource;
    std::int32_t SummonId = 0;
    Text SummonTemplateId;
    static const RecordType& Table();
};

/// An object that `Entity` had placed was destroyed.
struct EntitySummonLostEvent final : IEvent {
    IdentityRef Entity;
    IdentityRef LoseSource;
    std::int32_t SummonId = 0;
    Text SummonTemplateId;
    static const RecordType& Table();
};

}  // namespace scorvex
