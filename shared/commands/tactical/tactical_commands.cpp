/*
 * Registers the battle commands, and the value types Effect, Identity and Point, with the given
 * WireTypes.
 */
#include "shared/commands/tactical/tactical_commands.h"

#include "base/wire.h"

namespace scorvex {

// The commands are grouped by use: setting up, playing a turn, then cheats. A new battle command
// has to be added to one of these lists.
void RegisterTacticalCommands(WireTypes& types) {
    types.Add<tactical::InitializeCommand, SpawnPlaycardCommand, SpawnNpcPlayerCommand, ApplyCarBonusCommand,
              ApplySkinSetBonusCommand, StartGameCommand>();
    types.Add<MoveCommand, UseSelfAbilityCommand, UseTargetedAbilityCommand, UseGroundAbilityCommand, EndTurnCommand,
              SurrenderCommand, TutorialVictoryCommand>();
    types.Add<ApplyEffectCommand, ApplyStatusEffectCommand, ForceMoveCommand, KillCommand, SpawnNpcCommand,
              SwitchAiCommand>();
    types.Add<Effect, Identity, Point>();
}

}  // namespace scorvex
