/*
 * Turns each arriving state of the strategy world into campaign bookkeeping, and answers questions
 * about chapters, progress and locations from that and from the game data. Ready runs on every
 * such event: it adds restriction levels and unlocked locations, while the win counts are filled
 * once and then kept up here. Playing a mission follows one path: NeeedToStartMission stores the
 * ids, MissionDialogueFinished builds a squad from them, StartMission sends the request, and
 * SingleMissionCompleted closes the mission. The stored ids link these steps, so they have to stay
 * set from the choice to the end.
 */
#include "client/ui/helpers/single_campaign_helper.h"

#include <algorithm>

#include "base/numerics.h"
#include "client/core/core_service.h"
#include "client/core/services/analytics/analytics_helper.h"
#include "client/net/bus/world_events.h"
#include "client/ui/framework/canvas_helper.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/framework/ui_canvas.h"
#include "client/ui/helpers/helpers_log.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/popups/popup_helper.h"
#include "shared/data/battle/bots.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/dialogues.h"
#include "shared/server_api/player_room_messages.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {

// Used for its name alone, to look up the reward canvas in SingleMissionCompleted, so a
// declaration is enough here.
class UiCommonReward;

namespace {

ILog& Log() { return LogOf<SingleCampaignHelper>(); }

// A mission without a chapter belongs to none.
bool IsInChapter(const CampaignMission& mission, std::string_view chapterId) {
    return mission.Chapter && mission.Chapter->Id == chapterId;
}

// FindActiveChapter puts every candidate through this test, so a tutorial chapter can never become
// the active one.
bool IsStory(const CampaignChapter& chapter) { return !Contains(chapter.Id, "Tutorial"); }

// Has three outcomes: a failed promise is logged, an answer without a room id counts as a refusal
// and is logged whole, and an answer with a room id moves the client on to waiting for the battle.
// The error check comes first because a failed promise has no result to read.
void OnMissionStarted(const Promise<api::BattleRoomResponse>& started, UiService& ui) {
    Log().Debug("OnMissionStarted ");
    if (started.HasErrors()) {
        return Log().ErrorFormat("Campaign mission is not started by error: {0}", started.UnwrappedError());
    }
    if (IsNullOrEmpty(started.GetResult().BattleRoomId)) return Log().ErrorFormat("{0}", started.GetResult());
    ui.UiHelper<AnalyticsHelper>().SetFirstBattleTypeOfPlayer("singlePlayer");
    ui.UiStateMachine->MoveToUiWaitBattleState();
}

}  // namespace

SingleCampaignHelper::SingleCampaignHelper(scorvex::UiService& uiService) : UiHelper(uiService) {
    MessageBroker::Strategy.Receive<StrategyGameWorldStateEvent>().Subscribe(*this, [this](const auto&) { Ready(); });
}

// Runs again for each new state, so every step has to bear repetition: entries already in the
// dictionaries are kept, and the set ignores ids that it holds.
void SingleCampaignHelper::Ready() {
    isReady_ = true;
    CalculateRestrictionLevels();
    FillPassedCount();
    UpdateUnlockedLocations();
}

void SingleCampaignHelper::CalculateRestrictionLevels() {
    for (const auto& chapter : GameData().GetCampaignChapters()) {
        const auto missions = MissionsOf(chapter.Id);
        // Without this check `front()` below would be undefined for a chapter that has no
        // missions.
        if (missions.empty()) {
            Log().Error("CalculateRestrictionLevels one of anyCampaignMission is null for " + chapter.Id);
            continue;
        }
        // TryAdd keeps the level that was stored first. If two chapters share a map and their
        // first missions ask for levels 3 and 5, the map stays at 3, and later world states do not
        // change it.
        locationMapRestrictionByGangLevel_.TryAdd(chapter.LocationMap->Id, missions.front()->RequiredGangLevel);
    }
}

void SingleCampaignHelper::FillPassedCount() {
    // SingleMissionCompleted adds wins to these counts, so a refill from a later world state would
    // overwrite them.
    if (!singlePassed_.empty()) return;
    const auto completed = GameWorld().Strategy().Campaigns.GetCompletedMissions();
    for (const auto& mission : GameData().GetCampaignMissions()) {
        // Starts at 1 for a mission that is already completed and at 0 for an open one. The lookup
        // goes by address, so the completed missions have to point into the same game data.
        singlePassed_.Add(mission.Id, completed.Contains(&mission) ? 1 : 0);
    }
}

// Locations are only ever added: one that was unlocked stays so even if a later state would fail
// the tests below.
void SingleCampaignHelper::UpdateUnlockedLocations() {
    const auto& strategy = GameWorld().Strategy();
    for (const auto& chapter : GameData().GetCampaignChapters()) {
        const auto missions = MissionsOf(chapter.Id);
        if (missions.empty() || strategy.Player.GangLevel() < missions.front()->RequiredGangLevel) continue;
        // The second condition looks one chapter back. If the previous chapter's map has a raid
        // gang, the player must hold the item with that gang's id. A chapter without a
        // predecessor, or after a map without such a gang, needs only the level.
        const LocationGang* guard =
            chapter.PrevChapter ? chapter.PrevChapter->LocationMap->RaidRequiredGang.Get() : nullptr;
        if (guard && UiPlaycardsHelper::FindItemId(strategy.Items, guard->Id) < 1) continue;
        if (unlockedLocations_.Add(chapter.LocationMap->Id)) Log().Debug("Unlocked " + chapter.LocationMap->Id);
    }
}

// Works from the last completed mission. Say that is m3 while the last awarded one is m2: the
// chapter holding m3 is active, as its reward still waits. Once m3 is awarded too, the active
// chapter is one with a mission that requires m3, which may be the next chapter.
const CampaignChapter* SingleCampaignHelper::FindActiveChapter() const {
    if (!isReady_) return nullptr;
    const auto& chapters = GameData().GetCampaignChapters();
    const CampaignComponent* campaign = FindCampaign();
    if (!campaign || IsNullOrEmpty(campaign->LastCompletedMissionId)) return chapters.Find(IsStory);

    const std::string& lastId = *campaign->LastCompletedMissionId;
    const auto isLast = [&](const CampaignMission& mission) { return mission.Id == lastId; };
    // Builds a chapter test from a mission test: a story chapter passes if at least one of its
    // missions matches. `matches` is captured by copy because the returned test outlives this
    // call's parameter.
    const auto holding = [this](auto matches) {
        return [this, matches](const CampaignChapter& chapter) {
            return IsStory(chapter) && GameData().GetCampaignMissions().Exists([&](const CampaignMission& mission) {
                return IsInChapter(mission, chapter.Id) && matches(mission);
            });
        };
    };
    if (campaign->LastAwardedMissionId != lastId) {
        const auto* unrewarded = chapters.Find(holding(isLast));
        return unrewarded ? unrewarded : chapters.Find(IsStory);
    }
    const auto followsLast = [&](const CampaignMission& mission) { return mission.RequiredMissions.Exists(isLast); };
    // If missions of several chapters require the last one, the latest chapter in the data wins.
    // If nothing follows, as after the final mission, the last story chapter stays active.
    const auto* next = chapters.FindLast(holding(followsLast));
    return next ? next : chapters.FindLast(IsStory);
}

std::optional<SingleCampaignHelper::SingleCampaignChapterData> SingleCampaignHelper::GetCurrentChapter() const {
    const CampaignChapter* chapter = FindActiveChapter();
    if (!chapter || chapter->Id.empty()) return std::nullopt;
    return SingleCampaignChapterData{chapter, chapter->Id, GetSingleCampaigneMissionsDataForChapter(chapter->Id)};
}

const LocationMap* SingleCampaignHelper::GetCurrentLocationMap() const {
    const CampaignChapter* chapter = FindActiveChapter();
    return chapter ? chapter->LocationMap.Get() : nullptr;
}

SingleCampaignHelper::MissionRows SingleCampaignHelper::GetSingleCampaigneMissionsDataForChapter(
    std::string_view chapterId) const {
    MissionRows rows;
    for (const CampaignMission* mission : MissionsOf(chapterId)) {
        // Also keeps `Enemies.front()` below valid, which supplies the face when the mission has
        // no background playcard.
        if (mission->Enemies.empty()) continue;
        const auto& face = mission->PlaycardOnMissionBackground ? mission->PlaycardOnMissionBackground
                                                                : mission->Enemies.front().Playcard;
        rows.push_back({mission->Id, mission->Id, face ? face->Id : ""});
    }
    return rows;
}

const CampaignMission* SingleCampaignHelper::GetFirstMissionForChapter(std::string_view chapterId) const {
    const auto missions = MissionsOf(chapterId);
    if (missions.empty()) {
        Log().WarnFormat("GetFirstMissionForChapter chapterId {0} no missions found", chapterId);
        return nullptr;
    }
    // On equal levels the earliest mission wins: for levels 4, 2, 2 it is the second. The range
    // must not be empty, hence the early return above.
    return std::ranges::min(missions, {}, &CampaignMission::RequiredGangLevel);
}

// The mission id alone decides; the chapter id is ignored.
const CampaignMission* SingleCampaignHelper::GetCampaignMission(std::string_view, std::string_view missionId) const {
    return GameData().FindCampaignMission(missionId);
}

const CampaignChapter* SingleCampaignHelper::GetSingleCompanyChapterForMission(
    const CampaignMission& missionTemplate) const {
    return isReady_ ? missionTemplate.Chapter.Get() : nullptr;
}

std::vector<const CampaignMission*> SingleCampaignHelper::MissionsOf(std::string_view chapterId) const {
    return GameData().GetCampaignMissions().FindAll(
        [&](const CampaignMission& mission) { return IsInChapter(mission, chapterId); });
}

// Only the first campaign in the list counts. The isReady_ test keeps the world from being asked
// before its first state has arrived, and FindCampaign and the two id getters below rely on it.
Entity* SingleCampaignHelper::CampaignEntity() const {
    return isReady_ ? GameWorld().Strategy().Campaigns.List().FirstOrNull() : nullptr;
}

const CampaignComponent* SingleCampaignHelper::FindCampaign() const {
    const Entity* entity = CampaignEntity();
    return entity ? &entity->RequireComponent<CampaignComponent>() : nullptr;
}

std::string SingleCampaignHelper::LastCompletedMission() const {
    const CampaignComponent* campaign = FindCampaign();
    return campaign ? OrEmpty(campaign->LastCompletedMissionId) : "";
}

std::string SingleCampaignHelper::LastAwardedMission() const {
    const CampaignComponent* campaign = FindCampaign();
    return campaign ? OrEmpty(campaign->LastAwardedMissionId) : "";
}

// The pointers lead into the game data, which may be loaded anew, so use them at once and store
// ids instead.
std::vector<const CampaignMission*> SingleCampaignHelper::GetCompletedMissions() const {
    return GameWorld().Strategy().Campaigns.GetCompletedMissions().ToVector();
}

std::vector<const CampaignMission*> SingleCampaignHelper::GetChapterCompletedMissions(
    std::string_view chapterId) const {
    auto missions = GetCompletedMissions();
    std::erase_if(missions, [&](const CampaignMission* mission) { return !IsInChapter(*mission, chapterId); });
    return missions;
}

std::int32_t SingleCampaignHelper::GetChapterMissionsCompletedCount(std::string_view chapterId) const {
    return static_cast<std::int32_t>(GetChapterCompletedMissions(chapterId).size());
}

float SingleCampaignHelper::GetChapterMissionsFactorCompleted(std::string_view chapterId) const {
    const auto total = static_cast<float>(MissionsOf(chapterId).size());
    // Counting at least one mission avoids dividing by zero: an empty chapter gives 0 / 1 = 0, and
    // 3 of 12 missions give 0.25.
    return Clamp01(static_cast<float>(GetChapterMissionsCompletedCount(chapterId)) / std::max(total, 1.0f));
}

// A mission that is not in the counts, as before the first world state, gives false.
bool SingleCampaignHelper::IsFirstMissionFinish(const CampaignMission& mission) const {
    const auto* passed = singlePassed_.Find(mission.Id);
    return passed && *passed < 1;
}

bool SingleCampaignHelper::LocationIsAlreadyUnlocked(std::string_view locationId) const {
    Log().DebugFormat("Check for LocationIsAlreadyUnlocked {0}", locationId);
    for (const auto& unlocked : unlockedLocations_) Log().DebugFormat("Unlocked containes {0}", unlocked);
    return unlockedLocations_.Contains(locationId);
}

// An unknown location gets 0, the same as a map that asks for no level, so only the log tells the
// two apart.
std::int32_t SingleCampaignHelper::GetGangLevelRestrictionByLocation(std::string_view locationId) const {
    if (const auto* level = locationMapRestrictionByGangLevel_.Find(locationId)) return *level;
    Log().ErrorFormat("GetGangLevelRestrictionByLocation failed nothing found for locationId {0}", locationId);
    return 0;
}

const LocationMap* SingleCampaignHelper::GetLocationMapForGlobalMap() const {
    return globalLocationMap_.empty() ? GetCurrentLocationMap() : GameData().FindLocationMap(globalLocationMap_);
}

// Null clears the selection, after which GetLocationMapForGlobalMap falls back to the current
// chapter's map.
void SingleCampaignHelper::SetCurrentLocationMapForGlobalMap(const LocationMap* locationMap) {
    globalLocationMap_ = locationMap ? locationMap->Id : "";
}

void SingleCampaignHelper::NeeedToStartMission(std::string chapterId, std::string missionTemplateId) {
    singleChapterTemplateId_ = std::move(chapterId);
    campaignMissionId_ = std::move(missionTemplateId);
}

// Leaves the stored ids in place, since SingleMissionCompleted needs them after the battle. The
// flag is not used.
void SingleCampaignHelper::MissionDialogueFinished(bool) {
    if (campaignMissionId_.empty()) return UiService.UiStateMachine->MoveToUiMainState();

    const auto& mission = GameData().GetCampaignMission(campaignMissionId_);
    // Keeps a playcard from entering the squad twice: required a, b, a gives a, b. One that is
    // missing from the cache is logged and left out, so the squad can be smaller than the
    // mission's list.
    HashSet<std::string> taken;
    std::vector<Shared<PlaycardData>> playcards;
    for (const auto& required : mission.RequiredPlaycards) {
        const auto* playcard = CoreService.ItemsCache->PlaycardCardsData.Find(required.Id);
        if (!playcard) {
            Log().Error("ItemsCache.PlaycardCardsData does not contains " + required.Id);
        } else if (taken.Add(required.Id)) {
            playcards.push_back(*playcard);
        }
    }
    SquadData squad;
    squad.SetSquad(mission.RequiredCar.Get(), std::move(playcards));
    UiService.UiStateMachine->MoveToUiSingleBattlePrepareState(&mission, std::move(squad));
}

// A wrong number of playcards throws at once, before anything is sent, and not through the
// promise.
Promise<> SingleCampaignHelper::StartMission(const CampaignMission& missionTemplate,
                                             std::vector<std::int32_t> playcardsIds, std::int32_t carItemId) {
    if (playcardsIds.size() != SquadData::Size) {
        throw ArgumentNullException(Format("playcardsIds.Count is {0} instead 4", playcardsIds.size()));
    }
    // Has to come before the request, which moves the playcard ids away.
    Log().DebugFormat("StartMission {0} playcards:{1}, car:{2}", missionTemplate.Id,
                      Join(", ", playcardsIds, [](std::int32_t id) { return std::to_string(id); }), carItemId);
    const auto request =
        StrategyGameService().StartCampaignMission(missionTemplate.Id, std::move(playcardsIds), carItemId);
    const auto onAnswer = [this](const Promise<api::BattleRoomResponse>& started) {
        OnMissionStarted(started, UiService);
    };
    return request.ContinueWith(*this, onAnswer).LogErrors();
}

void SingleCampaignHelper::SingleMissionCompleted(bool isVictory, std::function<void(bool)> dialogCallBack) {
    const auto skipDialogue = [&] {
        if (dialogCallBack) dialogCallBack(false);
    };
    if (singleChapterTemplateId_.empty() || campaignMissionId_.empty()) {
        skipDialogue();
        return ForgetChosenMission();
    }
    const CampaignMission* mission = GameData().FindCampaignMission(campaignMissionId_);
    if (!GameWorld().Strategy().Campaigns.GetAvailableMissions().Contains(mission)) return ForgetChosenMission();
    // A defeat keeps the chosen ids, so a later call can still complete the same mission.
    if (!isVictory) return skipDialogue();

    // Without ShowFinishDialogueOnlyOnce the dialogue follows every win, otherwise only a win that
    // finds the count at 0. The count is raised after this test: raised before it, the first win
    // would already find 1 and a once-only dialogue would never show.
    if (mission->FinishDialogue && (!mission->ShowFinishDialogueOnlyOnce || IsFirstMissionFinish(*mission))) {
        UiService.UiHelper<UiPopUpHelper>().ShowCharacterDialogue(mission->FinishDialogue->Id,
                                                                  std::move(dialogCallBack));
        if (UiCanvas* rewards = UiService.UiCanvasHelper->FindCanvas(NameOfClass<UiCommonReward>())) rewards->Hide();
    } else {
        skipDialogue();
    }
    if (auto* passed = singlePassed_.Find(mission->Id)) ++*passed;
    ForgetChosenMission();
}

void SingleCampaignHelper::ForgetChosenMission() { NeeedToStartMission({}, {}); }

}  // namespace scorvex
