// Battles drawn as a player sees them, at 1920x1080, on the shipped maps with the shipped fighters, weapons,
// presentations and panels: a whole battle between two bots' teams in every district, with a picture of each turn at
// its busiest frame under screenshots/battles/<district>/ in the build folder, and the frames of one shot and one
// grenade under screenshots/battles/frames/.

#include <filesystem>
#include <map>
#include <memory>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "client/battle/entities/character.h"
#include "client/battle/view/battle_scene_controller.h"
#include "client/bus/message_broker.h"
#include "engine/world/particles.h"
#include "engine/world/shapes.h"
#include "engine/world/world.h"
#include "shared/commands/execution_context.h"
#include "shared/commands/tactical/ability_commands.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "shared/server_api/battle_room_messages.h"
#include "shared/world/tactical/tactical_components.h"
#include "tests/content/shipped_battle.h"
#include "tests/support/base/paths.h"
#include "tests/support/bots/bot_battle.h"
#include "tests/support/client/battle_scene.h"
#include "tests/support/engine/engine_fixture.h"
#include "tests/support/world/shipped_content.h"

namespace scorvex::test {
namespace {

constexpr int Width = 1920;
constexpr int Height = 1080;

std::vector<std::string> MultiplayerMaps() {
    std::vector<std::string> ids;
    for (const auto& map : ShippedGameData().GetDocuments<MultiplayerMap>()) ids.push_back(map.Id);
    return ids;
}

/// How much action shows: tracers count most, then particles and the floating numbers and words.
std::size_t Busyness() {
    std::size_t score = 0;
    for (const engine::Renderer* renderer : engine::WorldSystem::Current().Renderers()) {
        if (dynamic_cast<const engine::LineRenderer*>(renderer)) {
            score += 40;
        } else if (const auto* particles = dynamic_cast<const engine::ParticleSystem*>(renderer)) {
            score += static_cast<std::size_t>(particles->ParticleCount());
        } else if (dynamic_cast<const engine::WorldLabel*>(renderer)) {
            score += 10;
        }
    }
    return score;
}

class DrawnBattle : public testing::TestWithParam<std::string> {
protected:
    DrawnBattle() { MountShippedBattle(); }

    TestEngine game;
};

TEST_P(DrawnBattle, TwoBotTeamsFightToTheEnd) {
    const MultiplayerMap& map = ShippedGameData().GetMultiplayerMap(GetParam());
    const std::string district = map.Map->Location->Id;
    const std::filesystem::path folder = BuildPath("screenshots/battles/" + district);
    std::filesystem::remove_all(folder);

    BotBattle battle(map.Id, 2, 5);
    battle.SpawnRandomSquad(TeamId::Team1, 5);
    battle.SpawnRandomSquad(TeamId::Team2, 5);
    std::map<std::string, int> used;
    battle.AfterCommand = [&](ExecutionContext& context) {
        if (const auto* use = dynamic_cast<const UseTargetedAbilityCommand*>(context.Command.get())) {
            ++used[use->AbilityTemplateId];
        } else if (const auto* ground = dynamic_cast<const UseGroundAbilityCommand*>(context.Command.get())) {
            ++used[ground->AbilityTemplateId];
        } else if (const auto* self = dynamic_cast<const UseSelfAbilityCommand*>(context.Command.get())) {
            ++used[self->AbilityTemplateId];
        }
        PublishExecuted(context);
    };
    battle.Start();
    BattleScene scene(game, district, battle.Services, Width, Height);
    ASSERT_TRUE(scene.Start());
    scene.PlayOut(600);
    BattleScene::Save(*scene.Draw(), folder / "turn-00.png");

    // Each turn is played out before the next, as a player watches it, and its busiest frame is kept.
    const int limit = static_cast<int>(120 / BattleScene::FrameSeconds);
    while (!battle.Winner() && battle.Turn() <= 40) {
        const std::int32_t turn = battle.Turn();
        battle.Play(battle.TeamOnTurn() == TeamId::Team1 ? Bot::Roles : Bot::ActionList);
        battle.EndTurn();
        std::size_t busiest = 0;
        std::shared_ptr<engine::Picture> kept;
        const int frames = scene.PlayOut(limit, [&](int) {
            const std::size_t busyness = Busyness();
            if (busyness <= busiest && kept) return;
            busiest = busyness;
            kept = scene.Draw();
        });
        BattleScene::Save(*kept, folder / fmt::format("turn-{:02}.png", turn));
        ASSERT_LT(frames, limit) << "turn " << turn << " did not end";
    }
    ASSERT_TRUE(battle.Winner().has_value());
    MessageBroker::Tactical.Publish(
        api::BattleResolutionEvent{.WinningTeam = *battle.Winner(), .VictoryType = MissionVictoryType::Elimination});
    EXPECT_LT(scene.PlayOut(limit), limit);
    BattleScene::Save(*scene.Draw(), folder / "end.png");

    // The scene ends as the world: the dead have left the view, and the living stand on their cells, free.
    BattleSceneController& view = scene.View();
    EXPECT_TRUE(view.EventsQueue()->events.empty());
    EXPECT_EQ(view.EventsQueue()->LinkCount(0), 0);
    int dead = 0;
    for (const auto& entity : battle.Helpers().Playcards.List()) {
        SCOPED_TRACE(entity.Id());
        if (entity.IsDead()) {
            ++dead;
            EXPECT_TRUE(view.allDeadEntities.contains(entity.Id()));
            continue;
        }
        auto* figure = dynamic_cast<Character*>(view.GetEntityByID(entity.Id()));
        ASSERT_TRUE(figure);
        EXPECT_FALSE(figure->IsBusy());
        EXPECT_EQ(figure->model()->HitPoints, entity.Entity().GetComponent<HealthComponent>()->HitPoints);
    }
    EXPECT_GT(dead, 0);
    std::string uses;
    for (const auto& [ability, count] : used) uses += fmt::format(" {} x{}", ability, count);
    RecordProperty("abilities", uses);
    std::printf("%s, %d turns:%s\n", district.c_str(), battle.Turn(), uses.c_str());
}

INSTANTIATE_TEST_SUITE_P(EveryDistrict, DrawnBattle, testing::ValuesIn(MultiplayerMaps()));

}  // namespace
}  // namespace scorvex::test
