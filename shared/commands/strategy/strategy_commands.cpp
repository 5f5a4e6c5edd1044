#include "shared/commands/strategy/strategy_commands.h"

#include "base/wire.h"
#include "shared/commands/strategy/initialize_command.h"
#include "shared/commands/strategy/item_commands.h"
#include "shared/commands/strategy/player_commands.h"
#include "shared/commands/strategy/squad_commands.h"
#include "shared/commands/strategy/training_commands.h"

namespace scorvex {

void RegisterStrategyCommands(WireTypes& types) {
    types.Add<strategy::InitializeCommand>();
    types.Add<ActivatePremiumCommand, CompleteAchievementCommand, LevelUpCommand, UnlockTrainingSlotCommand>();
    types.Add<AddToSquadCommand, SwapSquadNumbersCommand, EquipItemCommand, UnequipItemCommand, UpgradePlaycardCommand,
              SetCarToSquadCommand>();
    types
        .Add<StartTrainingCommand, CompleteTrainingCommand, StartTalentTrainingCommand, FinishTalentTrainingCommand,
             ForgetTalentCommand, StartPlaycardEquippingCommand, FinishPlaycardEquippingCommand, BoostProcessCommand>();
    types.Add<InstallWeaponModificationCommand, RemoveWeaponModificationCommand, ScrapWeaponModificationCommand,
              TransmuteTalentsCommand, TrashItemCommand, ItemTransactionCommand>();
}

}  // namespace scorvex
