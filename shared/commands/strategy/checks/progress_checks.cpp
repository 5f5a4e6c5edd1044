// Quests and achievements, the campaign, battles, leagues, split tests and raids.

#include <algorithm>

#include "base/clock.h"
#include "shared/commands/strategy/checks/check_support.h"
#include "shared/data/battle/battle_settings.h"
#include "shared/data/battle/maps.h"
#include "shared/data/strategy/campaign.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/global_settings.h"
#include "shared/data/strategy/leagues.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/quests.h"
#include "shared/data/strategy/split_tests.h"

namespace scorvex::strategy::Check {

using namespace detail;

namespace {

// The end of the current period, in ticks: a last refresh at 1000 with a period of 100 gives 1100.
// RefreshDailyQuestsCommand moves the stored time forward, and with it this moment.
std::int64_t DailyQuestsExpiry(Services services) {
    return WrappingAdd(Helpers(services).Player.GetPlayer().LastDailyQuestRefreshTime,
                       Data(services).DailyQuestSettings().UpdatePeriod.Ticks);
}

/// Null for an absent id, and while no mission of that chain has been completed.
const CampaignComponent* FindCampaign(Services services, const Text& campaignMissionId) {
    const auto& campaigns = Helpers(services).Campaigns;
    // The id is tested before it is dereferenced, so callers may pass an absent one and need only
    // check the result for null.
    const auto* entity = campaignMissionId ? campaigns.Find(*campaignMissionId) : nullptr;
    return entity ? &campaigns.GetCampaign(*entity) : nullptr;
}

// Stricter than FindCampaign: an absent or empty id throws, because the caller failed to name a
// mission. An id that matches no mission gives null, which callers turn into CannotTell.
const CampaignMission* FindNamedMission(Services services, const Text& campaignMissionId) {
    if (IsNullOrEmpty(campaignMissionId)) throw ArgumentException("string is null or empty", "campaignMissionId");
    return Data(services).FindCampaignMission(campaignMissionId);
}

/// Null when there is no such item, or it is of another kind.
template <class Component>
const Component* FindComponent(Services services, std::int32_t itemId) {
    // The result is borrowed from the entity's component, so use it within the check and do not
    // store it.
    const auto* entity = Helpers(services).Items.Find(itemId);
    return entity ? entity->GetComponent<Component>().get() : nullptr;
}

// The test receives the map id of the current battle. Without a battle the answer is CannotTell,
// so the checks built on this do not report a definite "no" when there is nothing to ask about.
template <class Test>
Verdict AboutBattleMap(Services services, Test test) {
    const auto& battles = Helpers(services).Battle;
    const auto* battle = battles.Find();
    return battle ? Verdict(test(battles.GetBattle(*battle).MapId)) : CannotTell;
}

// Turns a possibly missing record into an optional id, so it can be compared directly with a
// parameter. A missing record equals a missing id and differs from any id that is present.
template <class Record>
Text IdOf(const Record* record) {
    return record ? Text(record->Id) : std::nullopt;
}

}  // namespace

// Both this check and IsNotExpiredDailyQuests include the expiry itself. With an expiry of 1100, a
// refresh is allowed from 1100 on and quests can still be completed up to 1100, so at exactly 1100
// both hold.
bool CouldRefreshDailyQuests(Services services) { return Now(services) >= DailyQuestsExpiry(services); }

bool IsNotExpiredDailyQuests(Services services) { return Now(services) <= DailyQuestsExpiry(services); }

// A missing id is simply false here, while DailyQuestCanBeCompleted demands one.
bool DailyQuestIsAvailable(Services services, const Text& dailyQuestId) {
    return dailyQuestId && Helpers(services).DailyQuests.Find(*dailyQuestId);
}

// Reaching the target is enough and going past it does no harm: with CountToComplete at 5, a
// counter of 4 fails while 5 and 7 pass. Whether the quest is currently offered is left to
// DailyQuestIsAvailable.
bool DailyQuestCanBeCompleted(Services services, const Text& dailyQuestId) {
    const auto counter = Helpers(services).DailyQuests.GetCounterValue(Required(dailyQuestId, "dailyQuestId"));
    return counter >= Data(services).GetDailyQuest(dailyQuestId).CountToComplete;
}

// Only the presence of a completion date counts; the date itself is not read.
bool IsAchievementNotComplete(Services services, const Text& achievementId) {
    return !Helpers(services).Player.AchievementCompletionDates().Contains(Required(achievementId, "achievementId"));
}

// Compares the counter alone, so an achievement completed earlier still passes.
// IsAchievementNotComplete has to be asked as well to prevent a second completion.
bool IsAchievementCanBeCompleted(Services services, const Text& achievementId) {
    const auto counter = Helpers(services).Player.GetAchievementCounterValue(Required(achievementId, "achievementId"));
    return counter >= Data(services).GetAchievement(achievementId).CountToComplete;
}

// CannotTell stands for "there is no next level": either no template exists for level + 1, or the
// current level names no positive amount of experience. Otherwise the bound is inclusive, so with
// 100 needed, 100 passes and 99 is a plain false. The wrapping addition keeps the highest integer
// level from overflowing.
Verdict HasEnoughExperienceToLevelUp(Services services) {
    const auto& player = Helpers(services).Player;
    const auto needed = Data(services).GetLevelTemplate(player.Level()).ExperienceForNextLevel;
    if (!Data(services).HasLevelTemplate(WrappingAdd(player.Level(), 1)) || needed < 1) return CannotTell;
    return player.Experience() >= needed;
}

bool CampaignMissionIsExists(Services services, const Text& campaignMissionId) {
    return campaignMissionId && Data(services).HasCampaignMission(campaignMissionId);
}

// A missing id is false, an id unknown to the game data is CannotTell, and only a known mission is
// looked for among the available ones. The lookup uses the template pointer itself, not the id.
Verdict CampaignMissionIsAvailable(Services services, const Text& campaignMissionId) {
    if (!campaignMissionId) return false;
    const auto* mission = Data(services).FindCampaignMission(campaignMissionId);
    if (!mission) return CannotTell;
    return Helpers(services).Campaigns.GetAvailableMissions().Contains(mission);
}

// Nothing is left to collect when the chain has no progress, or when its last completed mission is
// also the last awarded one. With m2 completed last and m1 awarded last the result is false; once
// m2 is awarded it is true. A missing id is false, unlike a chain not yet begun.
bool AllCampaignRewardsIsCollected(Services services, const Text& campaignMissionId) {
    if (!campaignMissionId) return false;
    const auto* campaign = FindCampaign(services, campaignMissionId);
    return !campaign || IsNullOrEmpty(campaign->LastCompletedMissionId) ||
           campaign->LastCompletedMissionId == campaign->LastAwardedMissionId;
}

Verdict CampaignMissionIsTutorial(Services services, const Text& campaignMissionId) {
    const auto* mission = FindNamedMission(services, campaignMissionId);
    if (!mission) return CannotTell;
    return Data(services).TutorialSettings().TutorialCampaignMissions.Contains(*mission);
}

// Everything named by the parameters is resolved first, and anything that cannot be found gives
// CannotTell. Only then are the mission's own requirements tested, and those answer with a
// definite false. Keep the two stages apart, or a wrong item id would read as an unmet
// requirement.
Verdict CanStartCampaignMission(Services services, const Text& campaignMissionId, const ItemIdList& playcardItemIds,
                                std::int32_t carItemId) {
    const auto* mission = FindNamedMission(services, campaignMissionId);
    if (!mission) return CannotTell;
    const auto* campaign = FindCampaign(services, campaignMissionId);

    const auto* car = FindComponent<CarComponent>(services, carItemId);
    if (!car) return CannotTell;
    // Collects template ids, not item ids, because the mission's requirements name templates. Two
    // items of the same template count once, and playcards beyond the required ones do no harm.
    HashSet<std::string> chosen;
    for (const auto itemId : playcardItemIds) {
        const auto* playcard = FindComponent<PlaycardComponent>(services, itemId);
        // A single id that is not a playcard settles the whole check, even if the remaining ones
        // would meet the requirements.
        if (!playcard) return CannotTell;
        chosen.Add(playcard->TemplateId);
    }

    const auto isChosen = [&](const PlaycardTemplate& required) { return chosen.Contains(required.Id); };
    // A mission without required playcards passes here, since the test holds for an empty list.
    if (!mission->RequiredPlaycards.TrueForAll(isChosen)) return false;
    if (mission->RequiredCar && mission->RequiredCar->Item->Id != car->TemplateId) return false;
    if (mission->RequiredGangLevel > Helpers(services).Player.GangLevel()) return false;
    // A chain without progress is free to start. Otherwise the mission must not be the one
    // completed last, and the reward of that last one must have been collected. With m2 completed
    // and m1 awarded, m3 is refused; once m2 is awarded, m3 passes and m2 itself is still refused.
    return !campaign || (campaign->LastCompletedMissionId != campaignMissionId &&
                         campaign->LastAwardedMissionId == campaign->LastCompletedMissionId);
}

// Dereferencing the id needs no check of its own: FindCampaign returns null for a missing id, and
// the && stops there.
bool CampaignMissionIsCompleted(Services services, const Text& campaignMissionId) {
    const auto* campaign = FindCampaign(services, campaignMissionId);
    return campaign && campaign->CompletedMissionIds.Contains(*campaignMissionId);
}

bool CampaignMissionHasAwaitingReward(Services services, const Text& campaignMissionId) {
    const auto* campaign = FindCampaign(services, campaignMissionId);
    return campaign && campaign->LastAwardedMissionId != campaignMissionId;
}

// Narrower than CampaignMissionIsCompleted: after m1 and then m2 are completed, only m2 passes
// here, while both pass there.
bool CampaignMissionIsLatsCompleted(Services services, const Text& campaignMissionId) {
    const auto* campaign = FindCampaign(services, campaignMissionId);
    return campaign && campaign->LastCompletedMissionId == campaignMissionId;
}

bool BattleIsNotStarted(Services services) { return !BattleIsStarted(services); }

bool BattleIsStarted(Services services) { return Helpers(services).Battle.Find() != nullptr; }

// The kind of battle is worked out from its map id, by asking which part of the game data knows
// that id. BattleIsCampaignMission does the same with the campaign missions.
Verdict BattleIsMultiplayerMatch(Services services) {
    return AboutBattleMap(services, [&](const std::string& id) { return Data(services).HasMultiplayerMap(id); });
}

Verdict BattleIsCampaignMission(Services services) {
    return AboutBattleMap(services, [&](const std::string& id) { return Data(services).HasCampaignMission(id); });
}

// Map ids are compared without regard to case. The expected id is demanded first, even when no
// battle is running.
Verdict BattleMapIs(Services services, const Text& mapId) {
    const auto& expected = Required(mapId, "mapId");
    return AboutBattleMap(services, [&](const std::string& id) { return EqualsIgnoreCase(id, expected); });
}

bool MultiplayerMapExists(Services services, const Text& multiplayerMapId) {
    return multiplayerMapId && Data(services).HasMultiplayerMap(multiplayerMapId);
}

// Both sides must agree: the settings have to define a bonus reward, and the player's own flag has
// to say it is available.
bool CanGetMultiplayerMatchBonusReward(Services services) {
    return Data(services).BattleSettings().MultiplayerMatchBonusReward &&
           Helpers(services).Player.GetPlayer().MultiplayerBonusRewardIsAvailable;
}

// The season status is asked for the time of Clock::UtcNow(), not for the Now(services) that the
// daily quest checks use.
bool PlayerSeasonIsFinished(Services services) {
    return Helpers(services).Leagues.GetPlayerSeasonStatus(Clock::UtcNow()) == PlayerSeasonStatus::Finished;
}

// Two absent values are equal, so a player outside any league matches a missing leagueId.
// ThisIsSeasonOfPlayer treats seasons the same way.
bool PlayerInThisLeague(Services services, const Text& leagueId) {
    return IdOf(Helpers(services).Leagues.PlayerLeague()) == leagueId;
}

bool PlayerIsOutOfLeague(Services services) { return !Helpers(services).Leagues.PlayerLeague(); }

bool SeasonIsExist(Services services, const Text& seasonId) { return Data(services).HasSeason(seasonId); }

bool ThisIsSeasonOfPlayer(Services services, const Text& seasonId) {
    return IdOf(Helpers(services).Leagues.PlayerSeason()) == seasonId;
}

// Being known to the game data is not enough: the league must also belong to the player's current
// season. Without a season the answer is false for every league.
bool LeagueIsExist(Services services, const Text& leagueId) {
    if (!Data(services).HasLeague(leagueId)) return false;
    const auto* season = Helpers(services).Leagues.PlayerSeason();
    return season && season->Leagues.Exists([&](const League& league) { return league.Id == leagueId; });
}

// A player without a season may enter any; one who has a season is held to that season.
bool CanChangeLeagueForThisSeason(Services services, const Text& seasonId) {
    const auto* season = Helpers(services).Leagues.PlayerSeason();
    return !season || season->Id == seasonId;
}

bool IsSeasonsUnlocked(Services services) {
    return Helpers(services).Player.GangLevel() >= Data(services).SeasonSettings().RequiredGangLevel;
}

bool TestIsExist(Services services, const Text& testId) {
    return Data(services).HasSplitTest(Required(testId, "testId"));
}

// An unknown test gives false, so a true result also means that the test exists.
bool TestNotForceEnd(Services services, const Text& testId) {
    const auto* test = Data(services).FindSplitTest(Required(testId, "testId"));
    return test && !test->ForceEnd;
}

// Groups are searched within the named test only, so a group id that belongs to another test does
// not count. Both ids are demanded, but an unknown test is simply false.
bool TestGroupIsExist(Services services, const Text& testId, const Text& groupId) {
    const auto* test = Data(services).FindSplitTest(Required(testId, "testId"));
    RequireNotNull(groupId, "groupId");
    return test && test->Groups.Exists([&](const SplitTestGroup& group) { return group.Id == groupId; });
}

bool PlayerInTest(Services services, const Text& testId) {
    return Helpers(services).Player.SplitTests().Contains(Required(testId, "testId"));
}

bool PlayerNotInTest(Services services, const Text& testId) { return !PlayerInTest(services, testId); }

bool BotSetupTemplateIsExists(Services services, const Text& templateId) {
    return Data(services).HasBotSetupTemplate(templateId);
}

bool LocationIsExists(Services services, const Text& locationId) {
    return Data(services).HasLocationMap(Required(locationId, "locationId"));
}

bool RaidsNotStartedYet(Services services) {
    return Helpers(services).Player.EventsTracker().GetCounterValue("RaidsStarted") == 0;
}

// An unknown location is false, the same answer as a known location whose required gang the player
// lacks.
bool RaidRequiredGangIsAvailable(Services services, const Text& locationId) {
    const auto* location = Data(services).FindLocationMap(Required(locationId, "locationId"));
    return location && Helpers(services).RaidHelper.HasRequiredGang(*location);
}

bool HaveRaids(Services services) { return !Data(services).GetRaidTypes().empty(); }

bool RaidLimitNotExceeded(Services services, const Text& locationId) {
    return Helpers(services).RaidHelper.HasRoomForRaid(Required(locationId, "locationId"));
}

bool GangIsExists(Services services, const Text& gangId) {
    return Helpers(services).Items.List(Required(gangId, "gangId")).Any();
}

// Only the first item listed under the id is examined. Without one the result is false, so this
// check cannot tell a missing gang from an occupied one; GangIsExists can.
bool GangIsNotOccupied(Services services, const Text& gangId) {
    const auto* gang = Helpers(services).Items.List(Required(gangId, "gangId")).FirstOrNull();
    return gang && ItemsFilter::IsNotOccupied(*gang);
}

}  // namespace scorvex::strategy::Check
