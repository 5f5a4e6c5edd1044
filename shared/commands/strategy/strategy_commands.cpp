/*
 * Tells a WireTypes table which strategy commands a peer can send, by handing it each type as a
 * template argument. One function does the whole job: it has no branch, so each call registers the
 * same set in the same order. The grouped lists roughly follow the headers included above, which
 * is where the types come from. A new command has to be both included and named in one of the
 * lists, because the table learns nothing from this function about a type that is not named.
 */
#include "shared/commands/strategy/strategy_commands.h"

#include "base/wire.h"
#include "shared/commands/strategy/bot_commands.h"
#include "shared/commands/strategy/campaign_commands.h"
#include "shared/commands/strategy/case_commands.h"
#include "shared/commands/strategy/casino_commands.h"
#include "shared/commands/strategy/cheat_commands.h"
#include "shared/commands/strategy/daily_quest_commands.h"
#include "shared/commands/strategy/initialize_command.h"
#include "shared/commands/strategy/item_commands.h"
#include "shared/commands/strategy/migration_commands.h"
#include "shared/commands/strategy/multiplayer_commands.h"
#include "shared/commands/strategy/player_commands.h"
#include "shared/commands/strategy/raid_commands.h"
#include "shared/commands/strategy/season_commands.h"
#include "shared/commands/strategy/shop_commands.h"
#include "shared/commands/strategy/split_test_commands.h"
#include "shared/commands/strategy/squad_commands.h"
#include "shared/commands/strategy/tournament_commands.h"
#include "shared/commands/strategy/training_commands.h"

namespace scorvex {

void RegisterStrategyCommands(WireTypes& types) {
    // The qualifier is needed because InitializeCommand sits in the nested strategy namespace,
    // which this function does not open.
    types.Add<strategy::InitializeCommand>();
    types.Add<ActivatePremiumCommand, CompleteAchievementCommand, LevelUpCommand, UnlockTrainingSlotCommand>();
    types.Add<AddToSquadCommand, SwapSquadNumbersCommand, EquipItemCommand, UnequipItemCommand, UpgradePlaycardCommand,
              SetCarToSquadCommand>();
    // A command that starts a process is listed together with the one that collects its result,
    // since a peer able to send only the first could not finish what it began.
    types
        .Add<StartTrainingCommand, CompleteTrainingCommand, StartTalentTrainingCommand, FinishTalentTrainingCommand,
             ForgetTalentCommand, StartPlaycardEquippingCommand, FinishPlaycardEquippingCommand, BoostProcessCommand>();
    types.Add<InstallWeaponModificationCommand, RemoveWeaponModificationCommand, ScrapWeaponModificationCommand,
              TransmuteTalentsCommand, TrashItemCommand, ItemTransactionCommand>();
    types.Add<PurchaseItemCommand, AcceptSpecialOfferCommand, RefreshSpecialOfferCommand, CompleteInAppPurchaseCommand,
              ActivatePromoCodeCommand>();
    types.Add<JoinToTestCommand, LeaveTestCommand>();
    types.Add<SetCurrentTournamentCommand, ActivateTournamentPassCommand, GetTournamentCaseCommand>();
    types.Add<StartCaseOpenCommand, FinishCaseOpenCommand, OpenCaseCommand, GetStarCaseCommand>();
    types.Add<PlayRouletteCommand>();
    types.Add<RefreshDailyQuestsCommand, CompleteDailyQuestsCommand>();
    // Types that are not named as commands go through the same Add; nothing here sets them apart
    // from the rest.
    types.Add<BattleResult, PlaycardResult, PlaycardKillResult>();
    types.Add<StartMultiplayerMatchCommand, CompleteMultiplayerMatchCommand, CancelBattleCommand,
              ReceiveMultiplayerBonusRewardCommand>();
    types.Add<StartCampaignMissionCommand, CompleteCampaignMissionCommand, CompleteTutorialMissionCommand,
              GetCampaignMissionRewardCommand>();
    types.Add<StartRaidCommand, CompleteRaidCommand>();
    types.Add<CancelSeasonCommand, ChangeSeasonAndLeagueCommand, FinishSeasonCommand>();
    types.Add<MigrateToNewVersionCommand>();
    types.Add<AddItemCheatCommand, AddItemsCheatCommand, AddTalentCheatCommand, CompleteCampaignMissionCheatCommand,
              EquipItemsCheatCommand, ReturnStartBotsCommand, SkipStartBotsCommand, UnlockCampaignMissionCommand,
              UnlockTrainingSlotCheatCommand, UpgradePlaycardCheatCommand, UpdateLeagueCheat>();
    types.Add<InitializeBotCommand, RestoreUtilityItemBotCommand>();
}

}  // namespace scorvex
