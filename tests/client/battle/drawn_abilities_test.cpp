// Every ability of the game data used once in a battle on screen, on a shipped map with the shipped fighters, weapons
// and presentations: the use plays to its end, and the view ends as the rules do, with each fighter's hit points, the
// dead gone and the living free. The busiest frame of each goes to screenshots/abilities/ in the build folder.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "client/battle/entities/character.h"
#include "client/battle/view/battle_scene_controller.h"
#include "client/bus/message_broker.h"
#include "client/bus/world_events.h"
#include "shared/commands/tactical/ability_commands.h"
#include "shared/commands/tactical/turn_commands.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/battle/maps.h"
#include "shared/data/battle/stuff.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/weapons.h"
#include "shared/events/ability_events.h"
#include "shared/world/tactical/ability.h"
#include "shared/world/tactical/tactical_components.h"
#include "tests/client/battle/fake_view.h"
#include "tests/client/battle/view_as_rules.h"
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

/// Under the sanitizers, where each battle on screen takes long, every eighth stands for the rest.
std::vector<std::string> Thinned(std::vector<std::string> ids) {
#ifdef SCORVEX_DRAWN_UNDER_SANITIZERS
    std::vector<std::string> some;
    for (std::size_t i = 0; i < ids.size(); i += 8) some.push_back(ids[i]);
    ids = some;
#endif
    return ids;
}

/// The abilities of the game data that fire by themselves, on the events they wait for, or else those that a command
/// uses; in the order of the game data.
std::vector<std::string> Abilities(bool passive) {
    std::vector<std::string> ids;
    for (const AbilityTemplate& ability : ShippedGameData().GetDocuments<AbilityTemplate>()) {
        if (ability.IsPassive() == passive) ids.push_back(ability.Id);
    }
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
    /// The placed object's own ability, which fires as it is set off.
    const char* setsOff = nullptr;
};
constexpr LeadIn LeadIns[] = {
    {"DetonateC4", "PlantC4", false, "C4Explosion"},
    {"PersonnelMineExplosion", "ItemPlaceMine", true},
    {"SpringtrapSlamming", "ItemPlaceTrap", true},
};

/// The multiplayer map whose district brings the ability, or else the first.
const MultiplayerMap& MapOf(const std::string& ability) {
    const auto& maps = ShippedGameData().GetDocuments<MultiplayerMap>();
    for (const MultiplayerMap& map : maps) {
        const auto& own = ShippedGameData().GetMultiplayerMapAbilities(map.Id);
        if (std::ranges::any_of(own, [&](const AbilityTemplate& a) { return a.Id == ability; })) return map;
    }
    return maps.front();
}

/// A battle on a shipped map, drawn at 640x360, on six clear cells in a row as near the middle as there are:
/// a friend, the user, a foe, a free cell, a second foe and a free cell at the end.
class DrawnAbility : public testing::TestWithParam<std::string> {
protected:
    DrawnAbility() : map(MapOf(GetParam())) {
        MountShippedBattle();
        battle = std::make_unique<Battle>(ShippedGameData(), map.Id);
        const GridComponent& grid = battle->Helpers().Grid.GetGrid();
        const auto isClear = [&](Point p) {
            return p.X >= 0 && p.Y >= 0 && p.X < grid.Width && p.Y < grid.Height &&
                   (*grid.Cells)[static_cast<std::size_t>(p.Y)][static_cast<std::size_t>(p.X)] == CellState::Clear;
        };
        for (int reach = 0; reach < grid.Height && row.X < 0; ++reach) {
            const int y = grid.Height / 2 + (reach % 2 == 0 ? reach / 2 : -(reach + 1) / 2);
            for (int x = 0; x + 5 < grid.Width && row.X < 0; ++x) {
                bool clear = true;
                for (int i = 0; i < 6; ++i) clear = clear && isClear({x + i, y});
                if (clear) row = {x, y};
            }
        }
    }

    Point At(int i) const { return Point{row.X + i, row.Y}; }

    /// The user, who brings `ability` by its own playcard or weapon, or else by an item, with `alsoGranted` if any,
    /// and the others of the row.
    void Spawn(const std::string& ability, const char* alsoGranted = nullptr) {
        const std::optional<std::string> owner = OwnerOf(ability);
        std::vector<std::string> granted;
        if (!owner) granted.push_back(ability);
        if (alsoGranted) granted.emplace_back(alsoGranted);
        user = battle->Spawn(ShippedPlaycard(owner.value_or("Bishop"), TeamId::Team1, At(1), granted)).Id();
        ally = battle->Spawn(ShippedPlaycard("Bishop", TeamId::Team1, At(0))).Id();
        foe = battle->Spawn(ShippedPlaycard("Bruno", TeamId::Team2, At(2))).Id();
        secondFoe = battle->Spawn(ShippedPlaycard("Ivan", TeamId::Team2, At(4))).Id();
    }

    /// The battle on screen, once every entity stands.
    void Show() {
        scene = std::make_unique<BattleScene>(game, map.Map->Location->Id, battle->Services, 640, 360);
        ASSERT_TRUE(scene->Start());
        scene->PlayOut(600);
    }

    /// The first of the commands that the rules take: at each of `targets`, on each of `cells`, or with no target.
    std::optional<Shared<Command>> Accepted(std::int32_t by, const std::string& ability,
                                            const std::vector<std::int32_t>& targets, const std::vector<Point>& cells) {
        std::vector<Shared<Command>> tries;
        for (const std::int32_t target : targets) {
            tries.push_back(std::make_shared<UseTargetedAbilityCommand>(by, ability, target));
        }
        for (const Point cell : cells) tries.push_back(std::make_shared<UseGroundAbilityCommand>(by, ability, cell));
        tries.push_back(std::make_shared<UseSelfAbilityCommand>(by, ability));
        for (const Shared<Command>& command : tries) {
            if (battle->Refusals(*command).empty()) return command;
        }
        return std::nullopt;
    }

    /// Runs the command, publishes it as the battle's room does and plays it out, keeping the busiest frame; then the
    /// view must hold what the rules hold. Answers the abilities used in it.
    std::vector<std::string> Play(const Shared<Command>& command) {
        if (const auto* c = dynamic_cast<const UseTargetedAbilityCommand*>(command.get())) battle->Run(*c);
        if (const auto* c = dynamic_cast<const UseGroundAbilityCommand*>(command.get())) battle->Run(*c);
        if (const auto* c = dynamic_cast<const UseSelfAbilityCommand*>(command.get())) battle->Run(*c);
        if (const auto* c = dynamic_cast<const MoveCommand*>(command.get())) battle->Run(*c);
        if (const auto* c = dynamic_cast<const EndTurnCommand*>(command.get())) battle->Run(*c);
        std::vector<std::string> used;
        for (const auto& e : battle->Events<AbilityIsUsedEvent>()) used.push_back(e.AbilityTemplateId.value_or(""));
        PublishNextFrame(Executed(battle->Services, command, battle->AllEvents()), MessageBroker::TacticalCommand,
                         MessageBroker::Tactical);
        const int limit = static_cast<int>(60 / BattleScene::FrameSeconds);
        const int frames = scene->PlayOut(limit, [&](int) {
            const std::size_t busyness = BattleScene::Busyness();
            if (busyness <= busiest && kept) return;
            busiest = busyness;
            kept = scene->Draw();
        });
        EXPECT_LT(frames, limit) << command->ToString() << " never ended";
        SCOPED_TRACE(command->ToString());
        ExpectTheRules();
        return used;
    }

    void ExpectTheRules() const { ExpectTheViewAsTheRules(battle->Helpers(), scene->View()); }

    void SaveBusiest(const std::string& name) const {
        if (kept) BattleScene::Save(*kept, BuildPath("screenshots/abilities/" + name + ".png"));
    }

    TestEngine game;
    const MultiplayerMap& map;
    std::unique_ptr<Battle> battle;
    Point row{-1, -1};
    std::int32_t user = 0, ally = 0, foe = 0, secondFoe = 0;
    std::unique_ptr<BattleScene> scene;
    std::size_t busiest = 0;
    std::shared_ptr<engine::Picture> kept;
};

bool Has(const std::vector<std::string>& used, const std::string& ability) {
    return std::ranges::find(used, ability) != used.end();
}

using UsedAbility = DrawnAbility;

TEST_P(UsedAbility, PlaysToItsEndAndTheViewEndsAsTheRules) {
    const std::string ability = GetParam();
    ASSERT_GE(row.X, 0);
    const auto leadIn = std::ranges::find(LeadIns, ability, &LeadIn::ability);
    const bool led = leadIn != std::end(LeadIns);
    // The ability that the user itself uses first.
    const std::string first = led ? leadIn->placing : ability;
    Spawn(first);
    battle->Start();
    const BattleEntity used = battle->Get(user);
    ASSERT_TRUE(used.GetAbility(first)) << "the user has no " << first;
    // Ready, whatever warm-up the battle starts it with, and with something to reload.
    used.GetAbility(first)->Cooldown = 0;
    if (ability == "Reload" && used.WeaponMagazine()) used.WeaponMagazine()->ShotsLeft = 0;
    Show();

    const std::optional<Shared<Command>> use =
        Accepted(user, first, {foe, ally, user, secondFoe}, {At(2), At(3), At(5)});
    ASSERT_TRUE(use.has_value()) << "no use of " << first << " that the rules take";
    std::vector<std::string> uses = Play(*use);
    if (led && leadIn->steppedOn) {
        // The foe's turn, and its step onto what was placed.
        Play(std::make_shared<EndTurnCommand>(TeamId::Team1));
        const Point placed = dynamic_cast<const UseGroundAbilityCommand&>(**use).TargetPosition;
        uses = Play(std::make_shared<MoveCommand>(secondFoe, placed));
    } else if (led) {
        battle->Get(user).GetAbility(ability)->Cooldown = 0;
        const std::optional<Shared<Command>> setOff = Accepted(user, ability, {foe, user}, {At(3)});
        ASSERT_TRUE(setOff.has_value()) << "no use of " << ability << " that the rules take";
        uses = Play(*setOff);
    }
    SaveBusiest(ability);
    EXPECT_TRUE(Has(uses, ability)) << ability << " was not used";
    if (led && leadIn->setsOff) EXPECT_TRUE(Has(uses, leadIn->setsOff)) << leadIn->setsOff << " did not fire";
}

INSTANTIATE_TEST_SUITE_P(GameData, UsedAbility, testing::ValuesIn(Thinned(Abilities(false))),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

/// What a self-firing ability needs beyond the round that sets it off: its holder falls to the foe's shot, or carries
/// another ability that it asks for.
struct Firing {
    const char* ability;
    bool holderDies = false;
    const char* alsoGranted = nullptr;
};
constexpr Firing Firings[] = {
    {"LastWord", true},
    {"LiquidNitrogen", true},
    {"Revenge", true},
    {"ProtectiveSuit", true},
    {"BagMolotov", false, "ItemMolotovCocktail"},
    {"ExplosivesExpert", true, "ItemGrenadeF1"},
};

/// The self-firing abilities that the rounds below do not set off, and what each waits for.
constexpr std::pair<const char*, const char*> Unreached[] = {
    {"C4Explosion", "it fires as its charge is set off, which the detonation's own use checks"},
    {"Chaser", "a walk of four cells or more"},
    {"DecreaseEffectDuration", "a status on its holder as its turn begins"},
    {"DefensiveCounterattack", "a hit that a blow at hand can answer"},
    {"DonutsOverwatchRenewer", "the doughnuts' watch on its holder"},
    {"Fugitives", "a wound in the foe's turn while its holder can still move"},
    {"JimCoalPassive", "a hit on its holder of the kind that it answers"},
    {"Showdown", "the start of a round of the kind that it waits for"},
    {"TalentRage", "a wound that takes its holder under four tenths of its hit points"},
    {"Valdoro_passive_remover", "the mark of its holder's own earlier hit"},
    {"ChurchyardEvasion", "its district's own moment"},
    {"RailDepotGuns", "its district's own moment"},
};

using FiredAbility = DrawnAbility;

/// A round in which the holder kills a foe with its weapon, the nearer one if it can strike it (or blows up a barrel
/// beside it, for the barrel's own blast), ends its turn, is shot by the other foe and, when it lives, walks as far as
/// it can along the row when the next round begins; then rounds of blows between the holder and the standing foe,
/// until the ability fires or the holder falls.
TEST_P(FiredAbility, FiresInARoundAndTheViewEndsAsTheRules) {
    const std::string ability = GetParam();
    if (const auto* unreached = std::ranges::find(Unreached, ability, &std::pair<const char*, const char*>::first);
        unreached != std::end(Unreached)) {
        GTEST_SKIP() << unreached->second;
    }
    ASSERT_GE(row.X, 0);
    const auto found = std::ranges::find(Firings, ability, &Firing::ability);
    const Firing firing = found != std::end(Firings) ? *found : Firing{.ability = ability.c_str()};
    // A placed object's own ability: its object stands on the free cell, and the holder strikes it.
    const auto& stuffs = ShippedGameData().GetDocuments<StuffTemplate>();
    const auto placed = std::ranges::find_if(stuffs, [&](const StuffTemplate& t) {
        return std::ranges::any_of(t.Abilities, [&](const AbilityTemplate& a) { return a.Id == ability; });
    });
    const bool onStuff = placed != stuffs.end();
    Spawn(onStuff ? "RangedAttack" : ability, firing.alsoGranted);
    std::optional<std::int32_t> stuff;
    if (onStuff) stuff = battle->SpawnStuff(placed->Id, At(3)).Id();
    battle->Start();
    // What the battle's start fires, before anything is on screen: the bonuses that hold from then on.
    std::vector<std::string> uses;
    for (const auto& e : battle->Events<AbilityIsUsedEvent>()) uses.push_back(e.AbilityTemplateId.value_or(""));
    BattleEntity holder = battle->Get(user);
    // The foe that the holder can strike falls to one blow, the nearer if it can; the other stands through the rounds
    // that follow and shoots back.
    const auto blowAt = [&](std::int32_t at) -> std::optional<Shared<Command>> {
        for (const char* weapon : {"RangedAttack", "MeleeAttack"}) {
            auto command = std::make_shared<UseTargetedAbilityCommand>(user, weapon, at);
            if (battle->Refusals(*command).empty()) return command;
        }
        return std::nullopt;
    };
    const bool near = stuff || blowAt(foe);
    const std::int32_t victim = near ? foe : secondFoe;
    const std::int32_t sparring = near ? secondFoe : foe;
    battle->Get(victim).Health()->HitPoints = 1;
    battle->Get(sparring).Health()->HitPoints = battle->Get(sparring).Health()->MaxHitPoints = 10'000;
    holder.Health()->HitPoints =
        firing.holderDies
            ? 1
            : std::max(1, static_cast<std::int32_t>(0.4f * static_cast<float>(holder.Health()->MaxHitPoints)));
    if (const auto magazine = holder.WeaponMagazine(); magazine && magazine->ShotsLeft > 2) magazine->ShotsLeft = 2;
    Show();

    const auto record = [&](const std::vector<std::string>& used) {
        uses.insert(uses.end(), used.begin(), used.end());
    };
    const std::optional<Shared<Command>> blow = blowAt(stuff.value_or(victim));
    ASSERT_TRUE(blow.has_value()) << "the holder cannot strike";
    record(Play(*blow));
    record(Play(std::make_shared<EndTurnCommand>(TeamId::Team1)));
    if (const auto shot = Accepted(sparring, "RangedAttack", {user}, {});
        shot && !dynamic_cast<const UseSelfAbilityCommand*>(shot->get())) {
        record(Play(*shot));
    }
    record(Play(std::make_shared<EndTurnCommand>(TeamId::Team2)));
    if (battle->Get(user).IsAlive()) {
        for (const int cell : {5, 3, 2}) {
            const auto walk = std::make_shared<MoveCommand>(user, At(cell));
            if (!battle->Refusals(*walk).empty()) continue;
            record(Play(walk));
            break;
        }
    }
    // Rounds of blows between the holder and the standing foe, until it fires or the holder falls.
    for (int round = 0; round < 8 && !Has(uses, ability) && battle->Get(user).IsAlive(); ++round) {
        const auto attack = [&](std::int32_t by, std::int32_t at) {
            for (const char* weapon : {"RangedAttack", "MeleeAttack"}) {
                const auto shot = std::make_shared<UseTargetedAbilityCommand>(by, weapon, at);
                if (battle->Refusals(*shot).empty()) return record(Play(shot));
            }
        };
        attack(user, sparring);
        record(Play(std::make_shared<EndTurnCommand>(TeamId::Team1)));
        if (const auto magazine = battle->Get(sparring).WeaponMagazine()) magazine->ShotsLeft = 2;
        attack(sparring, user);
        record(Play(std::make_shared<EndTurnCommand>(TeamId::Team2)));
    }
    SaveBusiest(ability);
    EXPECT_TRUE(Has(uses, ability)) << ability << " did not fire";
}

INSTANTIATE_TEST_SUITE_P(GameData, FiredAbility, testing::ValuesIn(Thinned(Abilities(true))),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace scorvex::test

namespace scorvex::test {
namespace {

using BlowForAKill = DrawnAbility;

/// A blow that kills sets off its striker's heal for the kill (Ludmila's frenzy) in the same command: the heal is
/// the heal's own to show, whatever presentation the blow has.
TEST_P(BlowForAKill, TheStrikersHealForTheKillShowsOnItsFigure) {
    Spawn("Frenzy");
    battle->Start();
    battle->Get(foe).Health()->HitPoints = 30;
    battle->Get(user).Health()->HitPoints = 50;
    Show();
    const auto blow = std::make_shared<UseTargetedAbilityCommand>(user, GetParam(), foe);
    ASSERT_THAT(battle->Refusals(*blow), testing::IsEmpty());
    EXPECT_THAT(Play(blow), testing::Contains("Frenzy"));
    EXPECT_TRUE(battle->Get(foe).IsDead());
    EXPECT_GT(battle->Get(user).Health()->HitPoints, 50) << "healed";
}

INSTANTIATE_TEST_SUITE_P(Blows, BlowForAKill, testing::Values("MeleeAttack", "DoublePunch"));

}  // namespace
}  // namespace scorvex::test
