// The move preview outlines, around a planned cell, the reach of the fighter's basic attack from there; after the walk
// the attack is judged from where the walk ended. On every shipped map, for fighters of every kind of reach, a walk to
// each cell in range must leave the attack with the reach that the preview promised, and every target inside it
// must be one the attack takes.

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "shared/commands/tactical/abilities/weapon_ability.h"
#include "shared/commands/tactical/ability_commands.h"
#include "shared/commands/tactical/turn_commands.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/campaign.h"
#include "shared/world/tactical/move_graph.h"
#include "shared/world/tactical/tactical_components.h"
#include "tests/client/battle/chosen_suites.h"
#include "tests/support/bots/bot_battle.h"
#include "tests/support/world/shipped_content.h"

namespace scorvex::test {
namespace {

using Cells = std::set<std::pair<std::int32_t, std::int32_t>>;

Cells CellsOf(const Zone& zone) {
    Cells cells;
    for (const Point point : zone) cells.emplace(point.X, point.Y);
    return cells;
}

/// A battle on every place that the game fights on: its multiplayer map, with the barrels, or else a mission there,
/// with the mission's enemies.
std::vector<std::string> ShippedBattles() {
    if (!MayChoose("EveryShippedMap/MovePreviewReach")) return {};
    const GameData& data = ShippedGameData();
    std::vector<std::string> ids;
    std::set<std::string> places;
    for (const MultiplayerMap& map : data.GetDocuments<MultiplayerMap>()) {
        if (places.insert(map.Map->Location->Id).second) ids.push_back(map.Id);
    }
    for (const CampaignMission& mission : data.GetDocuments<CampaignMission>()) {
        if (places.insert(mission.Map->Location->Id).second) ids.push_back(mission.Id);
    }
    return ids;
}

/// A sniper, a shotgun, a knife and bare fists: the longest reach, the shortest gun, and both kinds of hand.
const std::vector<std::pair<std::string, std::string>> Squad = {
    {"Ivan", "IvanRifle"}, {"Vizuv", "VizuvShotgun"}, {"Ludmila", "LudmilaKnife"}, {"Brawler", "BrawlerFists"}};

class MovePreviewReach : public testing::TestWithParam<std::string> {};

TEST_P(MovePreviewReach, AWalkToACellInRangeLeavesTheAttackTheReachThePreviewShowedFromThere) {
    const GameData& data = ShippedGameData();
    const auto missions = data.GetDocuments<CampaignMission>();
    const bool mission = std::ranges::any_of(missions, [](const CampaignMission& m) { return m.Id == GetParam(); });
    BotBattle battle(GetParam(), 7);
    battle.SpawnSquad(TeamId::Team1, Squad);
    mission ? battle.SpawnMissionEnemies() : battle.SpawnRandomSquad(TeamId::Team2, 1);
    battle.Start();
    ASSERT_EQ(battle.TeamOnTurn(), TeamId::Team1);
    const std::string start = battle.Snapshot();

    int walks = 0, targets = 0;
    for (const BattleEntity& fighter : battle.Helpers().Playcards.List()) {
        if (fighter.Side() != TeamId::Team1 || !fighter.IsAlive()) continue;
        SCOPED_TRACE(fighter.TemplateId());
        const Shared<Ability> attack = GetWeaponAbility(fighter, data);
        ASSERT_TRUE(attack);
        const auto& graph = battle.Helpers().Get<MoveGraph>();
        for (const Point cell : graph.GetMovementRange(fighter.Cell(), fighter.Movement()->GetMoveRange(1))) {
            if (cell == fighter.Cell() || !MoveCommand(fighter.Id(), cell).CheckCondition(battle.Services)) continue;
            const Cells promised = CellsOf(battle.Helpers().Playcards.GetAbilityPointsFromZone(*attack, cell));

            HostedWorld walked(data, start);
            walked.Execute(std::make_shared<MoveCommand>(fighter.Id(), cell));
            const BattleEntityRef there = BattleEntity::Find(fighter.Id(), walked.Services);
            ASSERT_TRUE(there);
            // Nothing on a battle's first step stops a walk short.
            ASSERT_EQ(there->Cell(), cell);
            ++walks;
            auto& helpers = walked.World().Tactical();
            const Shared<Ability> after = GetWeaponAbility(*there, data);
            ASSERT_TRUE(after);
            ASSERT_EQ(CellsOf(helpers.Playcards.GetAbilityPointsFromZone(*after, cell)), promised)
                << "from " << cell.ToString();
            // The foes and the barrels, which an attack may also take.
            for (const BattleEntityList& list : {helpers.Playcards.List(), helpers.Stuff.List()}) {
                for (const BattleEntity& target : list) {
                    if (target.Side() == TeamId::Team1 || !target.IsAlive()) continue;
                    if (!promised.contains({target.Cell().X, target.Cell().Y})) continue;
                    ++targets;
                    EXPECT_TRUE(UseTargetedAbilityCommand(there->Id(), after->TemplateId, target.Id())
                                    .CheckCondition(walked.Services))
                        << "from " << cell.ToString() << " at " << target.TemplateId() << " on "
                        << target.Cell().ToString();
                }
            }
        }
    }
    EXPECT_GT(walks, 0);
    RecordProperty("walks", walks);
    RecordProperty("targets", targets);
    EXPECT_THAT(battle.Errors(), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(EveryShippedMap, MovePreviewReach, testing::ValuesIn(ShippedBattles()));

}  // namespace
}  // namespace scorvex::test
