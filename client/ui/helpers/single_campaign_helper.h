#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/dictionary.h"
#include "base/hash_set.h"
#include "client/core/ui_helper.h"
#include "client/net/async/promise.h"
#include "shared/data/strategy/campaign.h"

namespace scorvex {

class Entity;
struct CampaignComponent;

/// The campaign as the city's screens see it, and the way from choosing a mission to its battle and back.
class SingleCampaignHelper final : public UiHelper {
public:
    struct SingleCampaignMissionData {
        std::string SingleCampaigneMissionTemplateId;
        std::string MissionTemplateId;
        /// The playcard that is drawn on the mission's card.
        std::string PlaycardTemplateId;
    };
    using MissionRows = std::vector<SingleCampaignMissionData>;

    struct SingleCampaignChapterData {
        const CampaignChapter* ChapterTemplate = nullptr;
        std::string ChapterTemplateId;
        MissionRows ChapterMissions;
    };

    explicit SingleCampaignHelper(scorvex::UiService& uiService);

    /// Takes in a state of the player's world.
    void Ready();
    /// False until the first world has arrived.
    bool CheckChaptersAvailable() const { return isReady_; }

    // Chapters and missions.

    /// The chapter of a mission whose reward still waits, else that of the next mission. None before the first world.
    std::optional<SingleCampaignChapterData> GetCurrentChapter() const;
    /// The map of the current chapter, or null.
    const LocationMap* GetCurrentLocationMap() const;
    /// A mission without enemies has no row.
    MissionRows GetSingleCampaigneMissionsDataForChapter(std::string_view chapterId) const;
    /// The one that asks for the lowest gang level, or null.
    const CampaignMission* GetFirstMissionForChapter(std::string_view chapterId) const;
    const CampaignMission* GetCampaignMission(std::string_view chapterId, std::string_view missionId) const;
    const CampaignChapter* GetSingleCompanyChapterForMission(const CampaignMission& missionTemplate) const;

    // The player's progress.

    Entity* CampaignEntity() const;
    /// Ids; empty when there is none.
    std::string LastCompletedMission() const;
    std::string LastAwardedMission() const;
    std::vector<const CampaignMission*> GetCompletedMissions() const;
    std::vector<const CampaignMission*> GetChapterCompletedMissions(std::string_view chapterId) const;
    std::int32_t GetChapterMissionsCompletedCount(std::string_view chapterId) const;
    /// From 0 to 1.
    float GetChapterMissionsFactorCompleted(std::string_view chapterId) const;
    /// Whether it was still open when the first world arrived, and has not been counted as won since.
    bool IsFirstMissionFinish(const CampaignMission& mission) const;

    // Locations.

    /// As of the last time that the world was loaded.
    bool LocationIsAlreadyUnlocked(std::string_view locationId) const;
    std::int32_t GetGangLevelRestrictionByLocation(std::string_view locationId) const;
    /// The one last selected on the raid map, else the current chapter's.
    const LocationMap* GetLocationMapForGlobalMap() const;
    void SetCurrentLocationMapForGlobalMap(const LocationMap* locationMap);

    // Playing a mission, in the order of the calls.

    void NeeedToStartMission(std::string chapterId, std::string missionTemplateId);
    /// Moves on to the preparation of the chosen mission, or without one to the hub.
    void MissionDialogueFinished(bool state = false);
    /// Takes the item ids of four playcards and a car. A refusal is only logged. Completes once the answer has been
    /// handled.
    Promise<> StartMission(const CampaignMission& missionTemplate, std::vector<std::int32_t> playcardsIds,
                           std::int32_t carItemId);
    /// Shows the closing dialogue, which calls back when it ends; if none is due, calls back at once with false.
    void SingleMissionCompleted(bool isVictory, std::function<void(bool)> dialogCallBack = {});

private:
    void CalculateRestrictionLevels();
    void FillPassedCount();
    void UpdateUnlockedLocations();
    const CampaignChapter* FindActiveChapter() const;
    const CampaignComponent* FindCampaign() const;
    std::vector<const CampaignMission*> MissionsOf(std::string_view chapterId) const;
    void ForgetChosenMission();

    // All by id, since the game data may be loaded anew.
    std::string campaignMissionId_;
    std::string singleChapterTemplateId_;
    bool isReady_ = false;
    HashSet<std::string> unlockedLocations_;
    Dictionary<std::string, std::int32_t> singlePassed_;
    Dictionary<std::string, std::int32_t> locationMapRestrictionByGangLevel_;
    std::string globalLocationMap_;
};

}  // namespace scorvex
