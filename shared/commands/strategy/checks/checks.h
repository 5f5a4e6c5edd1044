#pragma once

#include <cstdint>
#include <vector>

#include "base/text.h"
#include "shared/data/battle/battle_enums.h"
#include "shared/data/strategy/strategy_enums.h"
#include "shared/data/values/items_with_quantity.h"
#include "shared/world/process_type.h"
#include "shared/world/requirements_block.h"

/// The predicates of which the conditions of strategy commands are made. None changes the world. A failed one is
/// reported by its name, so the names are fixed.
///
/// One that answers a `Verdict` cannot tell when the item or record that it is about is missing. One that is asked
/// about a playcard, weapon or car fails for an item of another kind.
namespace scorvex::strategy::Check {

using Services = const IServiceProvider&;
using ItemIdList = std::vector<std::int32_t>;

// Items.

/// Counts what no playcard wears, and keeps one copy of a playcard back. The sign of `count` is ignored.
Verdict HasEnoughItems(Services services, const Text& itemTemplateId, std::int32_t count);
bool ItemIsExists(Services services, std::int32_t itemId);
Verdict ItemTypeIs(Services services, std::int32_t itemId, ItemType itemType);
Verdict ItemTypeIsNot(Services services, std::int32_t itemId, ItemType itemType);
bool ItemTemplateIsExist(Services services, const Text& itemTemplateId);
/// Whether so many units fit a quantity and, where they are granted one by one, stay within `Items::MaxSeparateUnits`.
/// True for a template that does not exist, which `ItemTemplateIsExist` reports.
Verdict ItemCountIsGrantable(Services services, const Text& itemTemplateId, std::int64_t count);
Verdict ItemHasFlag(Services services, std::int32_t itemId, ItemFlags flag);
Verdict ItemHasNoFlag(Services services, std::int32_t itemId, ItemFlags flag);
Verdict ItemQuantityIsGreaterOrEqualsThan(Services services, std::int32_t itemId, std::int32_t quantity);
Verdict ItemIsDeletable(Services services, std::int32_t itemId);
Verdict ItemIsStacked(Services services, std::int32_t itemId);
Verdict ItemIsNotStacked(Services services, std::int32_t itemId);
Verdict ItemIsOccupied(Services services, std::int32_t itemId);
Verdict ItemIsNotOccupied(Services services, std::int32_t itemId);
Verdict ItemIsEquipped(Services services, std::int32_t itemId);
Verdict ItemIsNotEquipped(Services services, std::int32_t itemId);
Verdict ItemFitsInSlot(Services services, std::int32_t itemId, ItemSlot slot);
bool TalentsQuantityEnoughToTransmute(Services services, const ItemIdList& itemIds);

/// The forms over many items. A block takes a predicate by name, so those of one name cannot be overloads.
namespace Each {
bool HasEnoughItems(Services services, const ItemsWithQuantity& itemsWithQuantity);
bool ItemIsExists(Services services, const ItemIdList& itemIds);
Verdict ItemTypeIs(Services services, const ItemIdList& itemIds, ItemType itemType);
Verdict ItemIsNotOccupied(Services services, const ItemIdList& itemIds);
}  // namespace Each

// Weapons and their modifications.

Verdict WeaponTypeIs(Services services, std::int32_t weaponItemId, WeaponType weaponType);
Verdict WeaponHasModificationSlots(Services services, std::int32_t weaponItemId);
Verdict WeaponHasNoModification(Services services, std::int32_t weaponItemId, std::int32_t weaponModificationItemId);
Verdict WeaponCanHaveModification(Services services, std::int32_t weaponItemId, std::int32_t weaponModificationItemId);
Verdict WeaponHasModification(Services services, std::int32_t weaponItemId, const Text& weaponModificationTemplateId);
Verdict CouldPurchaseWeaponModificationInstallation(Services services, std::int32_t weaponItemId);
Verdict CouldPurchaseWeaponModificationRemoval(Services services, std::int32_t weaponItemId, bool isPaid);

// What playcards wear.

Verdict PlaycardHasItemInSlot(Services services, std::int32_t playcardItemId, ItemSlot itemSlot);
Verdict PlaycardCanEquipItem(Services services, std::int32_t playcardItemId, std::int32_t itemId);
Verdict CouldEquippingPlaycardItem(Services services, std::int32_t playcardItemId, std::int32_t equipmentItemId);
Verdict EnoughItemsForStartEquippingPlaycardItem(Services services, std::int32_t equipmentItemId, bool isPaid);

// Playcards, the squad and its car.

Verdict PlaycardIsNotBusy(Services services, std::int32_t playcardItemId);
Verdict PlaycardIsBusy(Services services, std::int32_t playcardItemId);
Verdict PlaycardIsNotInSquad(Services services, std::int32_t playcardItemId);
Verdict PlaycardIsInSquad(Services services, std::int32_t playcardItemId);
bool SquadNumberIsOutOfRange(Services services, std::int32_t squadOrdinalNumber);
bool SquadNumberIsNotOutOfRange(Services services, std::int32_t squadOrdinalNumber);
Verdict PlaycardHasTalent(Services services, std::int32_t playcardItemId, const Text& talentTemplateId);
Verdict PlaycardCanBeUpgraded(Services services, std::int32_t playcardItemId, bool isPaid);
Verdict PlaycardExperienceIsNotMaximum(Services services, std::int32_t playcardItemId);
Verdict HaveEnoughItemsForPlaycardUpgrade(Services services, std::int32_t playcardItemId, bool isPaid);
Verdict CarIsInSquad(Services services, std::int32_t carItemId);
Verdict CarIsNotInSquad(Services services, std::int32_t carItemId);

// Training and talents.

bool HasFreeTrainingSlot(Services services);
bool SlotsLimitNotExceeded(Services services);
bool HaveEnoughItemsForUnlockSlot(Services services);
bool HasAdvertisementTrainings(Services services);
bool HaveEnoughItemsForStartTraining(Services services, std::int32_t playcardItemId);
Verdict CouldStartAnotherTalentTraining(Services services, std::int32_t playcardItemId, std::int32_t talentItemId);
Verdict EnoughItemsForStartTalentTraining(Services services, std::int32_t playcardItemId, std::int32_t talentItemId);

// Processes. All but the first fail for an unknown id.

bool ProcessIsExists(Services services, std::int32_t processId);
bool ProcessTypeIs(Services services, std::int32_t processId, ProcessType processType);
bool ProcessIsStarted(Services services, std::int32_t processId);
bool ProcessIsFinished(Services services, std::int32_t processId);
bool ProcessIsNotFinished(Services services, std::int32_t processId);
/// Cannot tell for a process that is not running.
Verdict CouldPurchaseProcessBoost(Services services, std::int32_t processId);
bool HaveEnoughItemsForCompleteMission(Services services, std::int32_t missionProcessId, bool isPaid);

namespace UnlessPaid {
bool ProcessIsFinished(Services services, std::int32_t processId, bool isPaid);
}

// The shop, offers and purchases.

Verdict ShopSellingItem(Services services, const Text& shopLotId);
/// False also when the price or the goods of so many would not fit a quantity, or are not `ItemCountIsGrantable`.
Verdict CouldPurchaseItem(Services services, const Text& shopLotId, std::int32_t count);
Verdict IfItIsCycleRewardIsGenerated(Services services, const Text& shopLotId);
bool SpecialOfferIsExist(Services services, const Text& specialOfferId);
bool NeedRefreshSpecialOffers(Services services);
Verdict SpecialOfferCanBeAccepted(Services services, const Text& specialOfferId);
bool SpecialOfferIsActive(Services services, const Text& specialOfferId);
bool InAppPurchaseIsExist(Services services, const Text& inAppPurchaseId);
bool IsPromoCodeNotUsed(Services services, const Text& promoCode);

// Cases, tournaments and the roulette.

Verdict CouldOpenAnotherCase(Services services, std::int32_t caseItemId);
Verdict CouldOpenCaseWithBoost(Services services, std::int32_t caseItemId);
Verdict HasEnoughStarsForCase(Services services);
Verdict StarCaseCooldownPassed(Services services);
bool IsNotInTournament(Services services, const Text& tournamentId);
Verdict HasEnoughTournamentPointsForCase(Services services);
bool CanRollRoulette(Services services, const Text& betId, RouletteRollType type);

// Quests, achievements and the player's level.

bool CouldRefreshDailyQuests(Services services);
bool IsNotExpiredDailyQuests(Services services);
bool DailyQuestIsAvailable(Services services, const Text& dailyQuestId);
bool DailyQuestCanBeCompleted(Services services, const Text& dailyQuestId);
bool IsAchievementNotComplete(Services services, const Text& achievementId);
bool IsAchievementCanBeCompleted(Services services, const Text& achievementId);
/// Cannot tell at the last level.
Verdict HasEnoughExperienceToLevelUp(Services services);

// The campaign.

bool CampaignMissionIsExists(Services services, const Text& campaignMissionId);
Verdict CampaignMissionIsAvailable(Services services, const Text& campaignMissionId);
bool AllCampaignRewardsIsCollected(Services services, const Text& campaignMissionId);
Verdict CampaignMissionIsTutorial(Services services, const Text& campaignMissionId);
Verdict CanStartCampaignMission(Services services, const Text& campaignMissionId, const ItemIdList& playcardItemIds,
                                std::int32_t carItemId);
bool CampaignMissionIsCompleted(Services services, const Text& campaignMissionId);
bool CampaignMissionHasAwaitingReward(Services services, const Text& campaignMissionId);
bool CampaignMissionIsLatsCompleted(Services services, const Text& campaignMissionId);

// Battles.

bool BattleIsNotStarted(Services services);
bool BattleIsStarted(Services services);
Verdict BattleIsMultiplayerMatch(Services services);
Verdict BattleIsCampaignMission(Services services);
Verdict BattleMapIs(Services services, const Text& mapId);
bool MultiplayerMapExists(Services services, const Text& multiplayerMapId);
bool CanGetMultiplayerMatchBonusReward(Services services);

// Seasons and leagues.

/// By the machine's clock, not the world's.
bool PlayerSeasonIsFinished(Services services);
bool PlayerInThisLeague(Services services, const Text& leagueId);
bool PlayerIsOutOfLeague(Services services);
bool SeasonIsExist(Services services, const Text& seasonId);
bool ThisIsSeasonOfPlayer(Services services, const Text& seasonId);
/// In the player's season.
bool LeagueIsExist(Services services, const Text& leagueId);
bool CanChangeLeagueForThisSeason(Services services, const Text& seasonId);
bool IsSeasonsUnlocked(Services services);

// Split tests and bots.

bool TestIsExist(Services services, const Text& testId);
bool TestNotForceEnd(Services services, const Text& testId);
bool TestGroupIsExist(Services services, const Text& testId, const Text& groupId);
bool PlayerInTest(Services services, const Text& testId);
bool PlayerNotInTest(Services services, const Text& testId);
bool BotSetupTemplateIsExists(Services services, const Text& templateId);

// Raids.

bool LocationIsExists(Services services, const Text& locationId);
bool RaidsNotStartedYet(Services services);
bool RaidRequiredGangIsAvailable(Services services, const Text& locationId);
bool HaveRaids(Services services);
bool RaidLimitNotExceeded(Services services, const Text& locationId);
bool GangIsExists(Services services, const Text& gangId);
bool GangIsNotOccupied(Services services, const Text& gangId);

}  // namespace scorvex::strategy::Check
