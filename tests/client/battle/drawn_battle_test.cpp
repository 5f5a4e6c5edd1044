// Battles drawn as a player sees them, at 1920x1080, on the shipped maps with the shipped fighters, weapons,
// presentations and panels: a whole battle between two bots' teams in every district, with a picture of each turn at
// its busiest frame under screenshots/battles/<district>/ in the build folder, and the frames of one shot and one
// grenade under screenshots/battles/frames/.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "client/battle/entities/character.h"
#include "client/battle/entities/dynamic_object.h"
#include "client/battle/scene/battle_hud.h"
#include "client/battle/scene/camera_control.h"
#include "client/battle/scene/pool.h"
#include "client/battle/scene/post_process_effects.h"
#include "client/battle/view/battle_scene_controller.h"
#include "client/net/bus/battle_view_events.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/world_events.h"
#include "engine/assets/assets.h"
#include "engine/scene/scene.h"
#include "engine/world/camera.h"
#include "engine/world/particles.h"
#include "engine/world/shapes.h"
#include "engine/world/world.h"
#include "shared/commands/execution_context.h"
#include "shared/commands/tactical/ability_commands.h"
#include "shared/commands/tactical/turn_commands.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "shared/events/attribute_events.h"
#include "shared/server_api/battle_room_messages.h"
#include "shared/world/tactical/tactical_components.h"
#include "tests/client/battle/chosen_suites.h"
#include "tests/client/battle/fake_view.h"
#include "tests/client/battle/view_as_rules.h"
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

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SCORVEX_DRAWN_UNDER_SANITIZERS
#endif
#endif

/// The districts whose whole battle is drawn. Under the sanitizers a drawn battle takes minutes, so there the first
/// district stands for all; the ordinary builds draw every one. None where the program runs no case of the table.
std::vector<std::string> DrawnDistricts() {
    if (!MayChoose("EveryDistrict/DrawnBattle")) return {};
    std::vector<std::string> ids = MultiplayerMaps();
#ifdef SCORVEX_DRAWN_UNDER_SANITIZERS
    ids.resize(std::min<std::size_t>(ids.size(), 1));
#endif
    return ids;
}

class DrawnBattle : public testing::TestWithParam<std::string> {
protected:
    DrawnBattle() { MountShippedBattle(); }

    /// Each living fighter's figure and head panel show the hit points and armour that the rules have.
    static void ExpectTheFiguresAsTheRules(BotBattle& battle, BattleSceneController& view, std::int32_t turn) {
        for (const auto& entity : battle.Helpers().Playcards.List()) {
            if (entity.IsDead()) continue;
            SCOPED_TRACE(fmt::format("turn {}, {} {}", turn, entity.TemplateId(), entity.Id()));
            auto* figure = dynamic_cast<Character*>(view.GetEntityByID(entity.Id()));
            ASSERT_TRUE(figure && figure->model());
            const auto health = entity.Health();
            const auto armor = entity.Armor();
            EXPECT_EQ(figure->model()->HitPoints, health->HitPoints);
            EXPECT_EQ(figure->model()->MaxHitPoints, health->MaxHitPoints);
            if (armor) EXPECT_EQ(figure->model()->ArmorPoints, armor->ArmorPoints);
            auto* panel = dynamic_cast<BattleHUD*>(figure->HUD());
            ASSERT_TRUE(panel && panel->life);
            EXPECT_FLOAT_EQ(panel->life->Progress(), static_cast<float>(health->HitPoints) /
                                                         static_cast<float>(std::max(1, health->MaxHitPoints)));
        }
    }

    TestEngine game;
};

TEST_P(DrawnBattle, TwoBotTeamsFightToTheEnd) {
    const MultiplayerMap& map = ShippedGameData().GetMultiplayerMap(GetParam());
    const std::string district = map.Map->Location->Id;
    const std::filesystem::path folder = BuildPath("screenshots/battles/" + district);
    std::filesystem::remove_all(folder);

    // A battle of its own in each district; the second team tries whatever the rules allow, grenades and mines too.
    const auto ids = MultiplayerMaps();
    const int seed = static_cast<int>(std::ranges::find(ids, GetParam()) - ids.begin()) + 1;
    BotBattle battle(map.Id, seed, 5);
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
    auto made = std::make_unique<BattleScene>(game, district, battle.Services, Width, Height);
    BattleScene& scene = *made;
    ASSERT_TRUE(scene.Start());
    scene.PlayOut(600);
    BattleScene::Save(*scene.Draw(), folder / "turn-00.png");

    // Each turn is played out before the next, as a player watches it, and its busiest frame is kept.
    const int limit = static_cast<int>(120 / BattleScene::FrameSeconds);
    while (!battle.Winner() && battle.Turn() <= 40) {
        const std::int32_t turn = battle.Turn();
        battle.Play(battle.TeamOnTurn() == TeamId::Team1 ? Bot::Roles : Bot::Erratic);
        battle.EndTurn();
        std::size_t busiest = 0;
        std::shared_ptr<engine::Picture> kept;
        const int frames = scene.PlayOut(limit, [&](int) {
            const std::size_t busyness = BattleScene::Busyness();
            if (busyness <= busiest && kept) return;
            busiest = busyness;
            kept = scene.Draw();
        });
        BattleScene::Save(*kept, folder / fmt::format("turn-{:02}.png", turn));
        ASSERT_LT(frames, limit) << "turn " << turn << " did not end";
        ExpectTheFiguresAsTheRules(battle, scene.View(), turn);
    }
    ASSERT_TRUE(battle.Winner().has_value());
    MessageBroker::Tactical.Publish(
        api::BattleResolutionEvent{.WinningTeam = *battle.Winner(), .VictoryType = MissionVictoryType::Elimination});
    EXPECT_LT(scene.PlayOut(limit), limit);
    BattleScene::Save(*scene.Draw(), folder / "end.png");

    // The scene ends as the world: the dead have left the view, and the living stand on their cells, free.
    BattleSceneController& view = scene.View();
    const int dead = ExpectTheViewAsTheRules(battle.Helpers(), view);
    EXPECT_GT(dead, 0);
    std::string uses;
    for (const auto& [ability, count] : used) uses += fmt::format(" {} x{}", ability, count);
    RecordProperty("abilities", uses);
    std::printf("%s, %d turns:%s\n", district.c_str(), battle.Turn(), uses.c_str());

    // Nothing of the battle outlives its scene: no figure, placed object, effect or pool.
    made.reset();
    const std::function<void(const engine::Node&)> look = [&](const engine::Node& node) {
        EXPECT_FALSE(node.GetComponent<DynamicObject>()) << node.Name();
        EXPECT_FALSE(node.GetComponent<engine::ParticleSystem>()) << node.Name();
        EXPECT_FALSE(node.GetComponent<SubPool>()) << node.Name();
        for (const engine::Node* child : node.Children()) look(*child);
    };
    for (const engine::Node* root : engine::Scene::Current().Roots()) look(*root);
}

INSTANTIATE_TEST_SUITE_P(EveryDistrict, DrawnBattle, testing::ValuesIn(DrawnDistricts()));

/// Runs the command in the battle and publishes it with its events as the battle's room does.
template <class TCommand>
void RunAndPublish(Battle& battle, TCommand command) {
    const auto shared = std::make_shared<TCommand>(std::move(command));
    battle.Run(*shared);
    PublishNextFrame(Executed(battle.Services, Shared<Command>(shared), battle.AllEvents()),
                     MessageBroker::TacticalCommand, MessageBroker::Tactical);
}

TEST(DrawnActions, AShotAGrenadeAndAMineFrameByFrame) {
    TestEngine game;
    MountShippedBattle();
    const MultiplayerMap& map = ShippedGameData().GetMultiplayerMaps().front();
    Battle battle(ShippedGameData(), map.Id);
    const GridComponent& grid = battle.Helpers().Grid.GetGrid();
    const auto isClear = [&](Point p) {
        return p.X >= 0 && p.Y >= 0 && p.X < grid.Width && p.Y < grid.Height &&
               (*grid.Cells)[static_cast<std::size_t>(p.Y)][static_cast<std::size_t>(p.X)] == CellState::Clear;
    };
    // Six clear cells in a row as near the middle as there are, and one beside the first: the shooter at one end with
    // the thrower beside it, the foe at the other end.
    Point row{-1, -1};
    for (int reach = 0; reach < grid.Height && row.X < 0; ++reach) {
        const int y = grid.Height / 2 + (reach % 2 == 0 ? reach / 2 : -(reach + 1) / 2);
        for (int x = 0; x + 5 < grid.Width && row.X < 0; ++x) {
            bool clear = isClear({x, y + 1});
            for (int i = 0; i < 6; ++i) clear = clear && isClear({x + i, y});
            if (clear) row = {x, y};
        }
    }
    ASSERT_GE(row.X, 0);
    const std::int32_t shooter = battle.Spawn(ShippedPlaycard("Ivan", TeamId::Team1, row)).Id();
    const std::int32_t thrower =
        battle.Spawn(ShippedPlaycard("Ivan", TeamId::Team1, {row.X, row.Y + 1}, {"ItemGrenadeF1", "ItemPlaceMine"}))
            .Id();
    const Fighter sturdy{.Team = TeamId::Team2,
                         .At = {row.X + 5, row.Y},
                         .HitPoints = 100000,
                         .RangedWeapon = "IvanRifle",
                         .Template = "Ivan"};
    const std::int32_t foe = battle.Spawn(sturdy.ToCommand(ShippedGameData())).Id();
    battle.Start();
    BattleScene scene(game, map.Map->Location->Id, battle.Services, 1280, 720);
    ASSERT_TRUE(scene.Start());
    scene.PlayOut(600);

    const std::filesystem::path folder = BuildPath("screenshots/battles/frames");
    std::filesystem::remove_all(folder);
    // Every third frame of what plays, a second and a half at most; each use plays to its end.
    const auto film = [&](const std::string& name) {
        int shots = 0;
        const int frames = scene.PlayOut(static_cast<int>(20 / BattleScene::FrameSeconds), [&](int frame) {
            if (frame % 3 != 0 || shots >= 15) return;
            BattleScene::Save(*scene.Draw(), folder / fmt::format("{}-{:02}.png", name, shots++));
        });
        EXPECT_LT(frames, static_cast<int>(20 / BattleScene::FrameSeconds)) << name << " did not end";
        EXPECT_GT(shots, 0) << name;
    };
    RunAndPublish(battle, UseTargetedAbilityCommand(shooter, "RangedAttack", foe));
    film("shot");
    RunAndPublish(battle, UseGroundAbilityCommand(thrower, "ItemGrenadeF1", Point{row.X + 5, row.Y}));
    film("grenade");
    // The mine goes on the foe's way along the row, and its walk sets it off.
    const Point mine{row.X + 2, row.Y};
    RunAndPublish(battle, UseGroundAbilityCommand(thrower, "ItemPlaceMine", mine));
    film("mine");
    RunAndPublish(battle, EndTurnCommand(TeamId::Team1));
    scene.PlayOut(600);
    RunAndPublish(battle, MoveCommand(foe, Point{row.X + 1, row.Y}));
    film("trigger");
    EXPECT_TRUE(scene.View().EventsQueue()->events.empty());

    // The alert that the round's banner plays: the edge of the screen shaded red, fading towards the middle.
    engine::Camera& camera = *scene.View().cameraController->mainCamera();
    auto& shading = camera.GetNode().AddComponent<PostProcessEffects>();
    shading.texture = engine::Assets::Current().Load<engine::Picture>("Battle/Shared/EdgeShading");
    shading.UsePerimeterShading = true;
    shading.color({1, 0.3f, 0.37f, 0.93f});
    scene.Frame();
    scene.Frame();
    BattleScene::Save(*scene.Draw(), folder / "edge-alert.png");
}

}  // namespace
}  // namespace scorvex::test
