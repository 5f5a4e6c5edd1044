// Every ability of the game data used once in a battle on screen, on a shipped map with the shipped fighters, weapons
// and presentations: the use plays to its end, and the view ends as the rules do, with each fighter's hit points, the
// dead gone and the living free. The busiest frame of each goes to screenshots/abilities/ in the build folder.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/battle/entities/character.h"
#include "client/battle/view/battle_scene_controller.h"
#include "client/bus/message_broker.h"
#include "client/bus/world_events.h"
#include "engine/world/particles.h"
#include "engine/world/renderer.h"
#include "engine/world/shapes.h"
#include "engine/world/world.h"
#include "shared/commands/tactical/ability_commands.h"
#include "shared/commands/tactical/turn_commands.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/weapons.h"
#include "shared/events/ability_events.h"
#include "shared/world/tactical/ability.h"
#include "shared/world/tactical/tactical_components.h"
#include "tests/client/battle/fake_view.h"
#include "tests/content/shipped_battle.h"
#include "tests/support/base/paths.h"
#include "tests/support/client/battle_scene.h"
#include "tests/support/engine/engine_fixture.h"
#include "tests/support/world/shipped_content.h"

namespace scorvex::test {
namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SCORVEX_DRAWN_UNDER_SANITIZERS
#endif
#endif

/// The abilities that a command uses, in the order of the game data; under the sanitizers, where each battle on
/// screen takes long, every eighth stands for the rest. The others fire by themselves, on the events they wait for.
std::vector<std::string> UsedAbilities() {
    std::vector<std::string> ids;
    for (const AbilityTemplate& ability : ShippedGameData().GetDocuments<AbilityTemplate>()) {
        if (!ability.IsPassive()) ids.push_back(ability.Id);
    }
#ifdef SCORVEX_DRAWN_UNDER_SANITIZERS
    std::vector<std::string> some;
    for (std::size_t i = 0; i < ids.size(); i += 8) some.push_back(ids[i]);
    ids = some;
#endif
    return ids;
}

/// The playcard of the game that brings the ability, by its own list or by its weapon's; none when only an item does.
std::optional<std::string> OwnerOf(const std::string& ability) {
    const auto has = [&](const auto& list) {
        return std::ranges::any_of(list, [&](const AbilityTemplate& a) { return a.Id == ability; });
    };
    for (const PlaycardTemplate& playcard : ShippedGameData().GetDocuments<PlaycardTemplate>()) {
        if (has(playcard.Abilities)) return playcard.Id;
        if (!playcard.Weapons.empty() && has(playcard.Weapons.front().GrantedAbilities)) return playcard.Id;
    }
    return std::nullopt;
}

/// An ability that a placed object uses, which comes into play after its object is placed: set off by its owner's
/// other ability, or by the foe's step onto it.
struct LeadIn {
    const char* ability;
    const char* placing;
    bool steppedOn;
};
constexpr LeadIn LeadIns[] = {
    {"DetonateC4", "PlantC4", false},
    {"PersonnelMineExplosion", "ItemPlaceMine", true},
    {"SpringtrapSlamming", "ItemPlaceTrap", true},
};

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

class DrawnAbility : public testing::TestWithParam<std::string> {
protected:
    DrawnAbility() { MountShippedBattle(); }

    /// The first of the commands that the rules take: at the foe, at the friend, at the user itself, on the foe's
    /// cell, on the free cell beyond it, or with no target.
    std::optional<Shared<Command>> Accepted(std::int32_t user, const std::string& ability,
                                            const std::vector<std::int32_t>& targets, const std::vector<Point>& cells) {
        std::vector<Shared<Command>> tries;
        for (const std::int32_t target : targets) {
            tries.push_back(std::make_shared<UseTargetedAbilityCommand>(user, ability, target));
        }
        for (const Point cell : cells) tries.push_back(std::make_shared<UseGroundAbilityCommand>(user, ability, cell));
        tries.push_back(std::make_shared<UseSelfAbilityCommand>(user, ability));
        for (const Shared<Command>& command : tries) {
            if (battle->Refusals(*command).empty()) return command;
        }
        return std::nullopt;
    }

    TestEngine game;
    std::unique_ptr<Battle> battle;
};

TEST_P(DrawnAbility, PlaysToItsEndAndTheViewEndsAsTheRules) {
    const std::string ability = GetParam();
    const MultiplayerMap& map = ShippedGameData().GetDocuments<MultiplayerMap>().front();
    battle = std::make_unique<Battle>(ShippedGameData(), map.Id);
    const GridComponent& grid = battle->Helpers().Grid.GetGrid();
    const auto isClear = [&](Point p) {
        return p.X >= 0 && p.Y >= 0 && p.X < grid.Width && p.Y < grid.Height &&
               (*grid.Cells)[static_cast<std::size_t>(p.Y)][static_cast<std::size_t>(p.X)] == CellState::Clear;
    };
    // Six clear cells in a row as near the middle as there are: the friend, the user, the foe, a free cell, a second
    // foe and a free cell at the end.
    Point row{-1, -1};
    for (int reach = 0; reach < grid.Height && row.X < 0; ++reach) {
        const int y = grid.Height / 2 + (reach % 2 == 0 ? reach / 2 : -(reach + 1) / 2);
        for (int x = 0; x + 5 < grid.Width && row.X < 0; ++x) {
            bool clear = true;
            for (int i = 0; i < 6; ++i) clear = clear && isClear({x + i, y});
            if (clear) row = {x, y};
        }
    }
    ASSERT_GE(row.X, 0);
    const auto at = [&](int i) { return Point{row.X + i, row.Y}; };
    const auto leadIn = std::ranges::find(LeadIns, ability, &LeadIn::ability);
    const bool led = leadIn != std::end(LeadIns);
    // The ability that the user itself uses first.
    const std::string first = led ? leadIn->placing : ability;
    const std::optional<std::string> owner = OwnerOf(first);
    std::vector<std::string> granted;
    if (!owner) granted.push_back(first);
    const std::int32_t user =
        battle->Spawn(ShippedPlaycard(owner.value_or("Bishop"), TeamId::Team1, at(1), granted)).Id();
    const std::int32_t ally = battle->Spawn(ShippedPlaycard("Bishop", TeamId::Team1, at(0))).Id();
    const std::int32_t foe = battle->Spawn(ShippedPlaycard("Bruno", TeamId::Team2, at(2))).Id();
    const std::int32_t secondFoe = battle->Spawn(ShippedPlaycard("Ivan", TeamId::Team2, at(4))).Id();
    battle->Start();
    const BattleEntity used = battle->Get(user);
    ASSERT_TRUE(used.GetAbility(first)) << "the user has no " << first;
    // Ready, whatever warm-up the battle starts it with, and with something to reload.
    used.GetAbility(first)->Cooldown = 0;
    if (ability == "Reload" && used.WeaponMagazine()) used.WeaponMagazine()->ShotsLeft = 0;

    BattleScene scene(game, map.Map->Location->Id, battle->Services, 640, 360);
    ASSERT_TRUE(scene.Start());
    scene.PlayOut(600);
    const int limit = static_cast<int>(60 / BattleScene::FrameSeconds);
    std::size_t busiest = 0;
    std::shared_ptr<engine::Picture> kept;
    // Runs the command, publishes it as the battle's room does and plays it out; answers whether the ability was
    // used in it.
    const auto play = [&](const Shared<Command>& command) {
        if (const auto* c = dynamic_cast<const UseTargetedAbilityCommand*>(command.get())) battle->Run(*c);
        if (const auto* c = dynamic_cast<const UseGroundAbilityCommand*>(command.get())) battle->Run(*c);
        if (const auto* c = dynamic_cast<const UseSelfAbilityCommand*>(command.get())) battle->Run(*c);
        if (const auto* c = dynamic_cast<const MoveCommand*>(command.get())) battle->Run(*c);
        if (const auto* c = dynamic_cast<const EndTurnCommand*>(command.get())) battle->Run(*c);
        const bool usedIt = std::ranges::any_of(battle->Events<AbilityIsUsedEvent>(),
                                                [&](const auto& e) { return e.AbilityTemplateId == ability; });
        PublishNextFrame(Executed(battle->Services, command, battle->AllEvents()), MessageBroker::TacticalCommand,
                         MessageBroker::Tactical);
        const int frames = scene.PlayOut(limit, [&](int) {
            const std::size_t busyness = Busyness();
            if (busyness <= busiest && kept) return;
            busiest = busyness;
            kept = scene.Draw();
        });
        EXPECT_LT(frames, limit) << command->ToString() << " never ended";
        return usedIt;
    };

    const std::optional<Shared<Command>> use =
        Accepted(user, first, {foe, ally, user, secondFoe}, {at(2), at(3), at(5)});
    ASSERT_TRUE(use.has_value()) << "no use of " << first << " that the rules take";
    bool usedIt = play(*use);
    if (led && leadIn->steppedOn) {
        // The foe's turn, and its step onto what was placed.
        play(std::make_shared<EndTurnCommand>(TeamId::Team1));
        const Point placed = dynamic_cast<const UseGroundAbilityCommand&>(**use).TargetPosition;
        usedIt = play(std::make_shared<MoveCommand>(secondFoe, placed));
    } else if (led) {
        battle->Get(user).GetAbility(ability)->Cooldown = 0;
        const std::optional<Shared<Command>> setOff = Accepted(user, ability, {foe, user}, {at(3)});
        ASSERT_TRUE(setOff.has_value()) << "no use of " << ability << " that the rules take";
        usedIt = play(*setOff);
    }
    if (kept) BattleScene::Save(*kept, BuildPath("screenshots/abilities/" + ability + ".png"));
    EXPECT_TRUE(usedIt) << ability << " was not used";

    BattleSceneController& view = scene.View();
    EXPECT_TRUE(view.EventsQueue()->events.empty());
    EXPECT_EQ(view.EventsQueue()->LinkCount(0), 0);
    for (const auto& entity : battle->Helpers().Playcards.List()) {
        SCOPED_TRACE(entity.TemplateId());
        if (entity.IsDead()) {
            EXPECT_TRUE(view.allDeadEntities.contains(entity.Id()));
            continue;
        }
        auto* figure = dynamic_cast<Character*>(view.GetEntityByID(entity.Id()));
        ASSERT_TRUE(figure);
        EXPECT_FALSE(figure->IsBusy());
        EXPECT_EQ(figure->model()->HitPoints, entity.Entity().GetComponent<HealthComponent>()->HitPoints);
        const auto armour = entity.Entity().GetComponent<ArmorComponent>();
        EXPECT_EQ(figure->model()->ArmorPoints, armour ? armour->ArmorPoints : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(GameData, DrawnAbility, testing::ValuesIn(UsedAbilities()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace scorvex::test
