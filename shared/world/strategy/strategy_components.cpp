/*
 * Puts the state records of a player's world into wire form and answers simple questions about
 * their times. Each record below lists the members of one struct from the header, and
 * `RegisterStrategyComponents` then adds those structs to the given `WireTypes`. The time methods
 * compare stored ticks with a `GameTime` that the caller passes in, so they keep no clock of their
 * own.
 */
#include "shared/world/strategy/strategy_components.h"

#include "base/numerics.h"
#include "base/wire.h"
#include "shared/world/game_time.h"
#include "shared/world/wire_namespaces.h"

// Supplies the same wire namespace to each record, so that a record names only its type and
// members.
#define STRATEGY_RECORD(...) SCORVEX_WIRE_RECORD(wire_namespace::StrategyComponents, __VA_ARGS__)

namespace scorvex {

// The lists follow the declaration order of the structs. Names and order belong to the wire form,
// so a member that is renamed or moved changes what stored worlds must match. Static constants
// such as `TRACKER_IN_APP_PURCHASES` are not state and stay out.
STRATEGY_RECORD(PlayerComponent, Level, CaseSequenceNumber, LastRouletteFreeRollsUpdateTime,
                LastAdvertisementRouletteUpdateTime, RouletteFreeAttemptNumber, LastDailyQuestRefreshTime,
                LastDailyQuestDiscardTime, LastDailyQuestCircleEntryId, PremiumExpirationTime, LastStarCaseReceiveTime,
                TournamentId, TournamentPassExpirationTime, Season, League, BestLeagueId, LastBattleTime,
                UsedPromoCodes, AchievementCompletionDates, Trackers, CreationDayOfWeek, CreationDate,
                LastInAppPurchaseTime, LastInAppPurchaseId, MultiplayerBonusRewardIsAvailable, UserMarkers, SplitTests,
                RaidCounterByType, GangLevel, TrainingSlots, LastAdvertisementTrainingTime)
STRATEGY_RECORD(ShopComponent, LevelScaledItemsInShop, LastPurchaseGameTime, LastFreeUtilityItemUpdateTime,
                LastFreeUtilityItemId, WeaponShopSeed, PlaycardShopSeed, CarShopSeed, TalentShopSeed, UnlockedItems,
                BoughtItems, FreeItems, CycleRewardTimers, PendingSpecialOfferIds, CurrentSpecialOfferId,
                CurrentSpecialOfferExpiration, CompletedSpecialOfferIds, ActiveSpecialOffers)
STRATEGY_RECORD(ItemComponent, Id, TemplateId, Flags, Quantity)
STRATEGY_RECORD(CarComponent, Id, IsInSquad, TemplateId)
STRATEGY_RECORD(strategy::PlaycardComponent, Id, TemplateId, SquadOrdinalNumber, Evasion, Speed, ActionPoints,
                RangedAccuracyBonus, MeleeAccuracyBonus, MeleeDamageBonus, RangedCriticalStrikeChanceBonus,
                MeleeCriticalStrikeChanceBonus, RangeWeaponItemId, MeleeWeaponItemId, UtilityItemId, SkinItemId,
                ArmorItemId, AmmoItemId, Level, TalentTemplateIds, EquippedItems)
STRATEGY_RECORD(strategy::WeaponComponent, TemplateId, Level, WeaponModificationTemplateIds)
STRATEGY_RECORD(EquipedItemComponent, OwnerId)
STRATEGY_RECORD(OccupationComponent, Occupation)
STRATEGY_RECORD(ProcessComponent, Id, Type, StartTime, EndTime, IsBoosted, InvolvedItemIds, Parameters)
STRATEGY_RECORD(DailyQuestComponent, Id)
STRATEGY_RECORD(StartedComponent, StartedAt)
STRATEGY_RECORD(CampaignComponent, LastCompletedMissionId, LastAwardedMissionId, CompletedMissionIds)
STRATEGY_RECORD(BattleComponent, MapId, BattleRoomId, PlaycardItemIds, CarItemId, ItemIds)
STRATEGY_RECORD(TimerComponent, Ticks)
STRATEGY_RECORD(CashPointComponent, Id, TemplateId)
STRATEGY_RECORD(MissionChapterComponent, ChapterId, PreviousChapter, MissionsIds, MissionTemplateIds, Complete)
STRATEGY_RECORD(SingleMissionComponent, ChapterId, TemplateMissionId, RequredMissions, RequiredMissionTemplateIds,
                PassedCount)
STRATEGY_RECORD(strategy::MissionComponent)
STRATEGY_RECORD(RaidMissionComponent)
STRATEGY_RECORD(EquippedPlaycardItemInfo, EquipmentTemplateId, Slot, Rarity)

void RegisterStrategyComponents(WireTypes& types) {
    // Holds the same types as the records above, so a new component needs an entry in both places.
    types.Add<PlayerComponent, ShopComponent, ItemComponent, CarComponent, strategy::PlaycardComponent,
              strategy::WeaponComponent, EquipedItemComponent, OccupationComponent, ProcessComponent,
              DailyQuestComponent, StartedComponent, CampaignComponent, BattleComponent, TimerComponent,
              CashPointComponent, MissionChapterComponent, SingleMissionComponent, strategy::MissionComponent,
              RaidMissionComponent, EquippedPlaycardItemInfo>();
}

// A start of 100 and an end of 350 give 250 ticks. The subtraction wraps around where a plain
// signed one would overflow.
TimeSpan ProcessComponent::GetDuration() const { return TimeSpan::FromTicks(WrappingSubtract(EndTime, StartTime)); }

// The start tick itself counts: with a start of 100, tick 99 is too early and tick 100 is not.
bool ProcessComponent::IsStarted(const GameTime& gameTime) const { return gameTime.Ticks() >= StartTime; }

// The end tick counts as well, so a process whose start and end are equal is started and finished
// at the same tick.
bool ProcessComponent::IsFinished(const GameTime& gameTime) const { return gameTime.Ticks() >= EndTime; }

float ProcessComponent::GetProgress(const GameTime& gameTime) const {
    if (!IsStarted(gameTime)) return 0;
    // Beyond this check `EndTime` lies after `StartTime`, which keeps the divisor below from being
    // zero.
    if (IsFinished(gameTime)) return 1;
    const float elapsed = static_cast<float>(gameTime.Ticks()) - static_cast<float>(StartTime);
    // From 100 to 300, tick 150 gives 50 / 200 = 0.25.
    return elapsed / static_cast<float>(GetDuration().Ticks);
}

void StartedComponent::Set(const GameTime& gameTime) { Set(gameTime.Span()); }

// A timer that was never set holds 0, so it has expired from tick 0 on.
bool TimerComponent::IsExpired(const GameTime& gameTime) const { return gameTime.Ticks() >= Ticks; }

void TimerComponent::Set(const GameTime& gameTime) { Set(gameTime.Span()); }

// Moves the stored deadline and does not look at the present time: 50 added to a deadline of 100
// gives 150, which at tick 400 is still expired.
void TimerComponent::Add(TimeSpan timeToAdd) { Ticks = WrappingAdd(Ticks, timeToAdd.Ticks); }

// `Slot` and `Rarity` stay out because `operator==` ignores them, and equal items must have equal
// hashes.
std::int32_t EquippedPlaycardItemInfo::GetHashCode() const { return HashOf(OrEmpty(EquipmentTemplateId)); }

}  // namespace scorvex
