/*
 * Works out which missions are completed, which come next and which are open, from the ids stored
 * on the campaign entities and the links in the game data. A campaign's place is derived from the
 * chapter of its last completed mission, so a campaign without one matches no chain. Two walkers
 * carry the work: one follows chapters back through PrevChapter, the other goes down through
 * RequiredMissions. Both use loops instead of recursion and are built to end even when the data
 * links back on itself.
 */
#include "shared/world/strategy/campaign_helper.h"

#include <algorithm>

#include <fmt/format.h>

#include "shared/data/game_data.h"
#include "shared/data/strategy/campaign.h"

namespace scorvex {
namespace {

/// Whether `sought` is `chapter` or comes before it.
bool LeadsBackTo(const CampaignChapter* chapter, const CampaignChapter* sought) {
    // A second walker at half the speed is caught up with only in a loop.
    const auto* slow = chapter;
    // The slow walker moves every second round. With chapters A and B linked in a loop, the fast
    // one goes B, A, B and the slow one A, B, B, so they meet in the third round. Without a loop
    // the fast one reaches null first, while the slow one still stands on a real chapter.
    for (bool slowMoves = false; chapter; slowMoves = !slowMoves) {
        if (chapter == sought) return true;
        chapter = chapter->PrevChapter.Get();
        if (slowMoves) slow = slow->PrevChapter.Get();
        if (chapter == slow) {
            throw InvalidOperationException(fmt::format("CampaignChapter '{}' is part of a loop.", chapter->Id));
        }
    }
    return false;
}

/// Walks the requirements below `top` depth first without recursion, since the data sets the depth. `enter` says
/// whether to descend into a required mission; `leave` follows once all below a mission is done.
template <class Enter, class Leave>
void WalkRequirements(const CampaignMission& top, Enter enter, Leave leave) {
    // NextRequirement remembers where to go on in a mission once the walk comes back up to it.
    struct Step {
        const CampaignMission* Mission;
        std::int32_t NextRequirement = 0;
    };
    std::vector<Step> path{{&top}};
    while (!path.empty()) {
        // These are references into the path, which push_back may move in memory. The index is
        // therefore advanced before the push, and neither name is used after a push or pop.
        auto& [mission, next] = path.back();
        if (next == mission->RequiredMissions.Count()) {
            leave(*mission);
            path.pop_back();
        } else if (const auto& required = mission->RequiredMissions[next++]; enter(required)) {
            path.push_back({&required});
        }
    }
}

}  // namespace

Entity* CampaignHelper::Find(std::string_view campaignMissionId) const {
    const auto& chapter = GameData().GetCampaignMission(campaignMissionId).Chapter;
    for (auto& entity : List()) {
        const auto* last = GetLastMission(entity);
        // Chapters are compared, not mission ids, so a mission that is not completed yet finds its
        // campaign too.
        if (last && IsSameCampaign(*last, *chapter)) return &entity;
    }
    return nullptr;
}

Entity& CampaignHelper::Get(std::string_view campaignMissionId) const {
    if (auto* entity = Find(campaignMissionId)) return *entity;
    throw InvalidOperationException(
        fmt::format("Unable to find campaign with for mission with id '{}'.", campaignMissionId));
}

CampaignComponent& CampaignHelper::GetCampaign(const Entity& campaignEntity) const {
    return GetComponentInGroup<CampaignComponent>(campaignEntity, EntityWorldUtils::Groups::CAMPAIGN, "campaignEntity");
}

const CampaignMission* CampaignHelper::GetLastMission(const Entity& campaignEntity) const {
    const auto& lastId = GetCampaign(campaignEntity).LastCompletedMissionId;
    return lastId ? &GameData().GetCampaignMission(lastId) : nullptr;
}

std::vector<const CampaignMission*> CampaignHelper::GetNextMissions(const Entity& campaignEntity) const {
    const auto& campaign = GetCampaign(campaignEntity);
    const auto* last = GetLastMission(campaignEntity);
    if (!last) return {};
    return GameData().GetCampaignMissions().FindAll([&](const CampaignMission& mission) {
        // Requirements come first, which spares the chapter walks for missions that are still
        // closed.
        return IsRequirementsPassed(campaign, mission) && IsSameCampaign(mission, *last->Chapter);
    });
}

// Missions without requirements are open even before any campaign entity exists. Completed ones
// are added on their own, so they stay in the set whatever their requirements say now.
MissionSet CampaignHelper::GetAvailableMissions() const {
    MissionSet available;
    for (const auto& mission : GameData().GetCampaignMissions()) {
        if (mission.RequiredMissions.empty()) available.Add(&mission);
    }
    for (const auto& entity : List()) available.UnionWith(GetNextMissions(entity));
    available.UnionWith(GetCompletedMissions());
    return available;
}

MissionSet CampaignHelper::GetCompletedMissions() const {
    MissionSet completed;
    for (const auto& entity : List()) {
        for (const auto& id : GetCampaign(entity).CompletedMissionIds)
            completed.Add(&GameData().GetCampaignMission(id));
    }
    return completed;
}

bool CampaignHelper::IsMissionCompleted(std::string_view missionId) const {
    return List([&](const Entity& entity) { return GetCampaign(entity).CompletedMissionIds.Contains(missionId); })
        .Any();
}

MissionSet CampaignHelper::GetPreviousMissions(const CampaignMission& campaignMission) {
    MissionSet previous;
    CollectPreviousMissions(campaignMission, previous);
    return previous;
}

// Add answers false for a mission already in the set, so shared requirements are walked once and a
// loop ends. A set passed in with entries counts as visited: what lies below those entries is not
// collected again.
void CampaignHelper::CollectPreviousMissions(const CampaignMission& campaignMission, MissionSet& previousMissions) {
    WalkRequirements(
        campaignMission, [&](const CampaignMission& required) { return previousMissions.Add(&required); },
        [](const CampaignMission&) {});
}

// Only completions stored on this one campaign count. A mission without requirements passes.
bool CampaignHelper::IsRequirementsPassed(const CampaignComponent& campaign, const CampaignMission& mission) {
    return mission.RequiredMissions.TrueForAll(
        [&](const CampaignMission& required) { return campaign.CompletedMissionIds.Contains(required.Id); });
}

// Either chapter may be the later one, so both directions are tried. If chapter 3 follows 2 and 2
// follows 1, then 1 and 3 match; two chapters that both follow 1 do not match each other.
bool CampaignHelper::IsSameCampaign(const CampaignMission& campaignMission, const CampaignChapter& chapter) {
    const auto* own = campaignMission.Chapter.Get();
    return LeadsBackTo(&chapter, own) || LeadsBackTo(own, &chapter);
}

std::int32_t CampaignHelper::GetMissionDependencyDepth(const CampaignMission& campaignMission) {
    Dictionary<const CampaignMission*, std::int32_t> depths{{&campaignMission, 0}};
    // The entry of 0 also marks a mission as visited. Without loops, a mission's requirements have
    // their final depths when it is left. If A requires B and C, and B requires C, then C gets 0,
    // B gets 1 and A gets 2.
    WalkRequirements(
        campaignMission, [&](const CampaignMission& required) { return depths.TryAdd(&required, 0); },
        [&](const CampaignMission& mission) {
            auto& depth = depths.At(&mission);
            for (const auto& required : mission.RequiredMissions) depth = std::max(depth, depths.At(&required) + 1);
        });
    return depths.At(&campaignMission);
}

}  // namespace scorvex
