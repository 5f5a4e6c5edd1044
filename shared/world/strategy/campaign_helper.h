#pragma once

#include <concepts>
#include <vector>

#include "shared/world/strategy/strategy_helper_base.h"

namespace scorvex {

struct CampaignChapter;
struct CampaignMission;

/// Missions, each once, in the order in which they were added.
using MissionSet = HashSet<const CampaignMission*>;

/// The player's progress through the missions. One campaign entity stands for one chain of chapters. It only reads.
class CampaignHelper final : public StrategyHelperBase {
public:
    using StrategyHelperBase::StrategyHelperBase;

    /// The campaign whose chain holds the mission; null until a mission of that chain has been completed.
    Entity* Find(std::string_view campaignMissionId) const;
    Entity& Get(std::string_view campaignMissionId) const;
    CampaignComponent& GetCampaign(const Entity& campaignEntity) const;

    template <std::predicate<const Entity&>... Predicates>
    EntityList List(Predicates... predicates) const {
        return EntityList(World(), EntityWorldUtils::Groups::CAMPAIGN).Where(std::move(predicates)...);
    }

    /// The mission completed last, or null.
    const CampaignMission* GetLastMission(const Entity& campaignEntity) const;
    /// The missions of the campaign's chain whose requirements are met, completed ones included.
    std::vector<const CampaignMission*> GetNextMissions(const Entity& campaignEntity) const;
    /// Completed missions stay available.
    MissionSet GetAvailableMissions() const;
    MissionSet GetCompletedMissions() const;
    /// Compares stored ids, so it also works for a mission that the game data has lost.
    bool IsMissionCompleted(std::string_view missionId) const;

    /// Every mission that this one depends on, depth first.
    static MissionSet GetPreviousMissions(const CampaignMission& campaignMission);
    static void CollectPreviousMissions(const CampaignMission& campaignMission, MissionSet& previousMissions);
    static bool IsRequirementsPassed(const CampaignComponent& campaign, const CampaignMission& mission);
    /// Whether the mission's chapter and `chapter` lie on one chain.
    static bool IsSameCampaign(const CampaignMission& campaignMission, const CampaignChapter& chapter);
    /// The length of the longest chain of requirements below the mission.
    static std::int32_t GetMissionDependencyDepth(const CampaignMission& campaignMission);
};

}  // namespace scorvex
