// The debug menu's pages of battles: the campaign's missions, the multiplayer maps and the bots.

#include <algorithm>

#include <fmt/format.h>

#include "base/failures.h"
#include "client/core/core_service.h"
#include "client/core/game_services.h"
#include "client/core/matchmaker_service.h"
#include "client/screens/debug/cheats_canvas.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/helpers/single_campaign_helper.h"
#include "engine/device/device.h"
#include "engine/device/preferences.h"
#include "shared/commands/strategy/campaign_commands.h"
#include "shared/commands/strategy/cheat_commands.h"
#include "shared/data/battle/bots.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/campaign.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {

// Completes the missions that this one requires before the mission itself, depth first, and
// collects their rewards on the way. For a chain A, B, C with nothing completed, a call for C goes
// down to A and completes it, then takes A's reward and completes B, then takes B's reward and
// completes C. C's own reward stays open. This counts on each command taking effect at once, since
// progress is read again between the steps.
void UiCheats::CompleteMission(const CampaignMission& mission, std::vector<const CampaignMission*>& visited) {
    // Missions are told apart by address. The list keeps one that is required on two paths from
    // being completed twice, and ends the recursion if requirements form a circle.
    if (std::ranges::find(visited, &mission) != visited.end()) return;
    visited.push_back(&mission);
    auto& campaign = UiHelper<SingleCampaignHelper>();
    std::string last = campaign.LastCompletedMission();
    // False for a mission without requirements, or whose only requirement is the last completed
    // mission; the recursion stops there, so earlier missions are not completed again.
    const bool hasOther = std::ranges::any_of(mission.RequiredMissions,
                                              [&](const CampaignMission& required) { return required.Id != last; });
    if (hasOther) {
        for (const auto& required : mission.RequiredMissions) CompleteMission(required, visited);
        // Read again, because the calls above have moved the progress on.
        last = campaign.LastCompletedMission();
    }
    // Rewards are asked for only if the last completed mission is not yet the last awarded one.
    // The results are not looked at, so a refused reward doesn't stop the completion below.
    if (!last.empty() && last != campaign.LastAwardedMission()) {
        for (const auto& required : mission.RequiredMissions) {
            GetCampaignMissionRewardCommand reward;
            reward.CampaignMissionId = required.Id;
            StrategyGameService().TryExecute(std::move(reward));
        }
    }
    CompleteCampaignMissionCheatCommand command;
    command.CampaignMissionId = mission.Id;
    StrategyGameService().TryExecute(std::move(command));
}

// Groups by the shown name, so chapters that share a name end up in one group. The result points
// into `missions`, which must outlive it; a mission without a chapter throws.
std::vector<std::pair<std::string, std::vector<const CampaignMission*>>> UiCheats::ChaptersByName(
    const ReadOnlyList<CampaignMission>& missions) {
    std::vector<std::pair<std::string, std::vector<const CampaignMission*>>> chapters;
    for (const CampaignMission& mission : missions) {
        if (!mission.Chapter)
            throw InvalidOperationException("The campaign mission " + mission.Id + " has no chapter.");
        const std::string name = mission.Chapter->ChapterName.Value();
        auto found = std::ranges::find(chapters, name, [](const auto& chapter) { return chapter.first; });
        if (found == chapters.end()) {
            chapters.emplace_back(name, std::vector<const CampaignMission*>{&mission});
        } else {
            found->second.push_back(&mission);
        }
    }
    // Each group holds its missions in id order; the groups go by their first mission's id, byte by byte.
    for (auto& chapter : chapters) {
        std::ranges::stable_sort(chapter.second, {}, [](const CampaignMission* mission) { return mission->Id; });
    }
    // Needs the groups sorted inside first, so that front() is the lowest id; no group is empty,
    // as each starts with a mission. Comparing bytes puts an id ending in 10 before the same id
    // ending in 2.
    std::ranges::stable_sort(chapters, {}, [](const auto& chapter) { return chapter.second.front()->Id; });
    return chapters;
}

// Puts a chapter in playing order by following the requirements. If B requires C and C requires A,
// the list A, B, C comes out as A, C, B. The list is taken by value because it is used up on the
// way.
std::vector<const CampaignMission*> UiCheats::ChainOrder(std::vector<const CampaignMission*> chapter) {
    const auto inChapter = [&chapter](const CampaignMission& mission) {
        return std::ranges::find(chapter, &mission) != chapter.end();
    };
    std::vector<const CampaignMission*> chain;
    // The chain starts at a mission that requires nothing, or whose first requirement belongs to
    // another chapter. This search must be done before the loop, while `chapter` is still whole.
    auto next = std::ranges::find_if(chapter, [&](const CampaignMission* mission) {
        return mission->RequiredMissions.empty() || !inChapter(*mission->RequiredMissions.begin());
    });
    while (!chapter.empty()) {
        // A chapter that is no single chain goes on with its first mission left.
        if (next == chapter.end()) next = chapter.begin();
        chain.push_back(*next);
        // Erasing makes `next` invalid, so the mission is stored in the chain first and `next` is
        // searched anew below. Each pass removes one mission, so the loop ends even if the
        // requirements form a circle.
        chapter.erase(next);
        const CampaignMission* last = chain.back();
        next = std::ranges::find_if(chapter, [last](const CampaignMission* mission) {
            return std::ranges::any_of(mission->RequiredMissions,
                                       [last](const CampaignMission& required) { return &required == last; });
        });
    }
    return chain;
}

// Callers must set the map or bot setup to search for in the matchmaker service before this call,
// as it goes straight on to the matchmaking state.
void UiCheats::SearchFromPreparation() {
    StateMachine().MoveBack();
    StateMachine().MoveToUiBattlePrepareState();
    StateMachine().MoveToUiBattleMatchmakingState();
}

// Builds the page anew from the current progress; the mission buttons call it again after their
// commands, so that the rows follow what has changed.
void UiCheats::ShowMissions() {
    currentData_.clear();
    const auto& missions = GameData().GetCampaignMissions();
    auto& campaign = UiHelper<SingleCampaignHelper>();
    const auto completed = GameWorld().Strategy().Campaigns.GetCompletedMissions();
    const std::string last = campaign.LastCompletedMission();
    const std::string awarded = campaign.LastAwardedMission();
    // The buttons read progress from one last completed and one last awarded mission, which suits
    // a single line of missions. If any mission has more than one requirement, a message naming
    // the first such mission takes the place of the chapters.
    const auto doubled =
        std::ranges::find_if(missions, [](const auto& mission) { return mission.RequiredMissions.size() > 1; });
    if (doubled != missions.end()) {
        std::vector<std::string> ids;
        for (const auto& required : doubled->RequiredMissions) ids.push_back(required.Id);
        currentData_.push_back({.Text = fmt::format("Single mission cheats disabled: Mission {} has more that one "
                                                    "required mission: {}",
                                                    doubled->Title.Value(), fmt::join(ids, ", "))});
    } else {
        currentData_.push_back(
            {.Text = "Single campaign. " + (completed.empty() ? std::string("not started") : last + " " + awarded)});
        for (const auto& [name, chapter] : ChaptersByName(missions)) {
            UiCheatsReelScrollData row;
            for (const CampaignMission* target : ChainOrder(chapter)) {
                std::string shortName = target->Id;
                // Removes every occurrence of the word to keep the button short: CampaignMission12
                // becomes 12.
                for (std::size_t at; (at = shortName.find("CampaignMission")) != std::string::npos;) {
                    shortName.erase(at, std::string_view("CampaignMission").size());
                }
                if (!completed.Contains(target)) {
                    // The button keeps the pointer to the mission in the game data, not a
                    // reference to the lists here, which are gone by the time it is pressed.
                    row.ButtonsData.push_back(ButtonData(shortName + "\nComplete", [this, target] {
                        std::vector<const CampaignMission*> visited;
                        CompleteMission(*target, visited);
                        ShowMissions();
                    }));
                } else if (std::ranges::any_of(target->RequiredMissions, [&](const CampaignMission& required) {
                               return required.Id == awarded;
                           })) {
                    // Only a completed mission that directly requires the last awarded one gets
                    // this button, so rewards are taken in order. With A, B and C completed and A
                    // awarded, B has it and C doesn't.
                    row.ButtonsData.push_back(ButtonData(shortName + "\nReward", [this, target] {
                        GetCampaignMissionRewardCommand command;
                        command.CampaignMissionId = target->Id;
                        StrategyGameService().TryExecute(std::move(command));
                        ShowMissions();
                    }));
                }
            }
            // A row without a button is marked as completed.
            row.Text = "chapter " + name + (row.ButtonsData.empty() ? " Completed" : "");
            currentData_.push_back(std::move(row));
        }
        currentData_.push_back({.Text = " "});
    }
    currentData_.push_back({.Text = "MultiPlayerMissions:"});
    for (const auto& map : GameData().GetMultiplayerMaps()) {
        // Copied for the button, which is pressed long after the loop has ended.
        const std::string id = map.Id;
        currentData_.push_back({.Id = map.Id,
                                .Text = fmt::format("{} [{}]", map.Title.Value(), map.Map ? map.Map->Id : ""),
                                .SearchText = map.ToString(),
                                .ButtonsData = {ButtonData("Search opponent", [this, id] {
                                    CoreService().MatchmakerService.SearchingMissionTemplate = id;
                                    SearchFromPreparation();
                                })}});
    }
    UpdateData();
}

void UiCheats::ShowBots() {
    currentData_.clear();
    currentData_.push_back({.Text = "Bots setups:"});
    auto& preferences = engine::Device::Current().GetPreferences();
    for (const auto& setup : GameData().GetBotSetupTemplates()) {
        std::vector<std::string> enemies;
        for (const BotEnemyTemplate& enemy : setup.Enemies) {
            // An enemy without a playcard gives an empty text, so the list still has one entry for
            // each enemy.
            enemies.push_back(enemy.Playcard ? enemy.Playcard->Id : std::string());
        }
        const std::string id = setup.Id;
        currentData_.push_back({.Id = setup.Id,
                                .Text = fmt::format("{} [ {} ] :{}", setup.Id, fmt::join(enemies, ", "),
                                                    preferences.GetInt(BotStartedKey(setup.Id))),
                                .SearchText = setup.Id,
                                .ButtonsData = {ButtonData("Start mission", [this, id] {
                                    auto& stored = engine::Device::Current().GetPreferences();
                                    // Counts the starts of this setup on the device; the number
                                    // after the colon in the row shows it the next time the page
                                    // is built.
                                    stored.SetInt(BotStartedKey(id), stored.GetInt(BotStartedKey(id)) + 1);
                                    stored.Save();
                                    CoreService().MatchmakerService.SearchingBotTemplate = id;
                                    SearchFromPreparation();
                                })}});
    }
    UpdateData();
}

}  // namespace scorvex
