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
#include "client/net/bus/message_broker.h"
#include "client/net/bus/world_events.h"
#include "shared/commands/tactical/ability_commands.h"
#include "shared/commands/tactical/turn_commands.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/battle/maps.h"
#include "shared/data/battle/stuff.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/training.h"
#include "shared/data/strategy/weapons.h"
#include "shared/events/ability_events.h"
#include "shared/world/tactical/ability.h"
#include "shared/world/tactical/move_graph.h"
#include "shared/world/tactical/tactical_components.h"
#include "tests/client/battle/chosen_suites.h"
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
/// uses; in the order of the game data. None where the program runs no case of `suite`.
std::vector<std::string> Abilities(std::string_view suite, bool passive) {
    std::vector<std::string> ids;
    if (!MayChoose(suite)) return ids;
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

/// The talent that grants the ability, if one does.
std::optional<std::string> TalentOf(const std::string& ability) {
    for (const TalentTemplate& talent : ShippedGameData().GetDocuments<TalentTemplate>()) {
        if (std::ranges::any_of(talent.GrantedAbilities, [&](const AbilityTemplate& a) { return a.Id == ability; })) {
            return talent.Id;
        }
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

    /// The user, who brings `ability` by its own playcard or weapon, or else by its talent or an item, with
    /// `alsoGranted` if any, and the others of the row; the foes are `foes` when given.
    void Spawn(const std::string& ability, const char* alsoGranted = nullptr, const char* foes = nullptr) {
        const std::optional<std::string> owner = OwnerOf(ability);
        const std::optional<std::string> talent = owner ? std::nullopt : TalentOf(ability);
        std::vector<std::string> granted;
        if (!owner && !talent) granted.push_back(ability);
        if (alsoGranted) granted.emplace_back(alsoGranted);
        SpawnPlaycardCommand holder = ShippedPlaycard(owner.value_or("Bishop"), TeamId::Team1, At(1), granted);
        if (talent) holder.TalentTemplateIds = std::make_shared<std::vector<std::string>>(1, *talent);
        user = battle->Spawn(holder).Id();
        ally = battle->Spawn(ShippedPlaycard("Bishop", TeamId::Team1, At(0))).Id();
        foe = battle->Spawn(ShippedPlaycard(foes ? foes : "Bruno", TeamId::Team2, At(2))).Id();
        secondFoe = battle->Spawn(ShippedPlaycard(foes ? foes : "Ivan", TeamId::Team2, At(4))).Id();
    }

    /// The placing ability of `leadIn` used at the first free cell that the rules take, then what sets it off: the
    /// user's own use, or the foe's step onto it in its turn. Answers the abilities used in the last command.
    std::vector<std::string> PlaceAndSetOff(const LeadIn& leadIn) {
        const std::optional<Shared<Command>> place =
            Accepted(user, leadIn.placing, {foe, ally, user, secondFoe}, {At(2), At(3), At(5)});
        EXPECT_TRUE(place.has_value()) << "no use of " << leadIn.placing << " that the rules take";
        if (!place) return {};
        std::vector<std::string> uses = Play(*place);
        if (leadIn.steppedOn) {
            Play(std::make_shared<EndTurnCommand>(TeamId::Team1));
            const Point placed = dynamic_cast<const UseGroundAbilityCommand&>(**place).TargetPosition;
            return Play(std::make_shared<MoveCommand>(secondFoe, placed));
        }
        battle->Get(user).GetAbility(leadIn.ability)->Cooldown = 0;
        const std::optional<Shared<Command>> setOff = Accepted(user, leadIn.ability, {foe, user}, {At(3)});
        EXPECT_TRUE(setOff.has_value()) << "no use of " << leadIn.ability << " that the rules take";
        return setOff ? Play(*setOff) : uses;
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

    std::vector<std::string> uses;
    if (led) {
        uses = PlaceAndSetOff(*leadIn);
    } else {
        const std::optional<Shared<Command>> use =
            Accepted(user, first, {foe, ally, user, secondFoe}, {At(2), At(3), At(5)});
        ASSERT_TRUE(use.has_value()) << "no use of " << first << " that the rules take";
        uses = Play(*use);
    }
    SaveBusiest(ability);
    EXPECT_TRUE(Has(uses, ability)) << ability << " was not used";
    if (led && leadIn->setsOff) EXPECT_TRUE(Has(uses, leadIn->setsOff)) << leadIn->setsOff << " did not fire";
}

INSTANTIATE_TEST_SUITE_P(GameData, UsedAbility, testing::ValuesIn(Thinned(Abilities("GameData/UsedAbility", false))),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

/// What a self-firing ability needs beyond the round that sets it off: its holder falls to the foe's shot, or
/// carries another ability that it asks for, or lives through the rounds with hit points to spare; the foe that stands
/// is the one beside the holder, or steps onto the free cell between them before it strikes, or is a playcard that uses
/// an ability of its own on the holder, or the holder sets a watch with `opening` in place of its first blow; the
/// holder's walk is as long as it can be; and how many rounds it may take.
struct Firing {
    const char* ability;
    bool holderDies = false;
    const char* alsoGranted = nullptr;
    bool sturdy = false;
    /// The cell of the row that the standing foe walks to in its first turn.
    std::optional<int> stepsTo = std::nullopt;
    /// The foe beside the holder is the one that stands, and the holder waits for its blows.
    bool atHand = false;
    const char* foes = nullptr;
    const char* foeUses = nullptr;
    const char* opening = nullptr;
    /// The holder's walk goes as far as its move reaches, anywhere, rather than along the row.
    bool farWalk = false;
    int rounds = 8;
};
constexpr Firing Firings[] = {
    {"LastWord", true},
    {"LiquidNitrogen", true},
    {"Revenge", true},
    {"ProtectiveSuit", true},
    {"BagMolotov", false, "ItemMolotovCocktail"},
    {"ExplosivesExpert", true, "ItemGrenadeF1"},
    // A wound in the foe's turn, and for the rage one that takes it under four tenths of its hit points.
    {.ability = "Fugitives", .sturdy = true},
    {.ability = "TalentRage", .sturdy = true},
    // The mark of the holder's own hit is taken off by the next wound.
    {.ability = "Valdoro_passive_remover", .sturdy = true},
    // A status on the holder as its turn begins: the foes' poisoned bullet.
    {.ability = "DecreaseEffectDuration", .sturdy = true, .foes = "Dozozura", .foeUses = "PoisonBullet"},
    // A hit from a foe beside its holder.
    {.ability = "JimCoalPassive", .sturdy = true, .atHand = true, .foes = "Butler", .foeUses = "MeleeAttack"},
    {.ability = "DefensiveCounterattack", .sturdy = true, .atHand = true, .foes = "Butler", .foeUses = "MeleeAttack"},
    // The watch, which the foe's step into it interrupts.
    {.ability = "DonutsOverwatchRenewer", .sturdy = true, .stepsTo = 3, .opening = "DonutsOverwatch"},
    // A walk of four cells or more.
    {.ability = "Chaser", .sturdy = true, .farWalk = true},
    // The rounds of their warm-up.
    {.ability = "ChurchyardEvasion", .sturdy = true},
    {.ability = "RailDepotGuns", .sturdy = true},
    {.ability = "Showdown", .sturdy = true, .rounds = 16},
};

using FiredAbility = DrawnAbility;

/// A round in which the holder kills a foe with its weapon, the nearer one if it can strike it (or blows up a barrel
/// beside it, for the barrel's own blast), ends its turn, is shot by the other foe and, when it lives, walks as far as
/// it can along the row when the next round begins; then rounds of blows between the holder and the standing foe,
/// until the ability fires or the holder falls.
TEST_P(FiredAbility, FiresInARoundAndTheViewEndsAsTheRules) {
    const std::string ability = GetParam();
    ASSERT_GE(row.X, 0);
    // A placed charge's own blast, which its owner sets off.
    const auto setsOff = [&](const LeadIn& l) { return l.setsOff && ability == l.setsOff; };
    if (const auto leadIn = std::ranges::find_if(LeadIns, setsOff); leadIn != std::end(LeadIns)) {
        Spawn(leadIn->placing);
        battle->Start();
        battle->Get(user).GetAbility(leadIn->placing)->Cooldown = 0;
        Show();
        const std::vector<std::string> uses = PlaceAndSetOff(*leadIn);
        SaveBusiest(ability);
        EXPECT_TRUE(Has(uses, ability)) << ability << " did not fire";
        return;
    }
    const auto found = std::ranges::find(Firings, ability, &Firing::ability);
    const Firing firing = found != std::end(Firings) ? *found : Firing{.ability = ability.c_str()};
    // A placed object's own ability: its object stands on the free cell, and the holder strikes it.
    const auto& stuffs = ShippedGameData().GetDocuments<StuffTemplate>();
    const auto placed = std::ranges::find_if(stuffs, [&](const StuffTemplate& t) {
        return std::ranges::any_of(t.Abilities, [&](const AbilityTemplate& a) { return a.Id == ability; });
    });
    const bool onStuff = placed != stuffs.end();
    Spawn(onStuff ? "RangedAttack" : ability, firing.alsoGranted, firing.foes);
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
    const bool near = !firing.atHand && (stuff || blowAt(foe));
    const std::int32_t victim = near ? foe : secondFoe;
    const std::int32_t sparring = near ? secondFoe : foe;
    battle->Get(victim).Health()->HitPoints = 1;
    battle->Get(sparring).Health()->HitPoints = battle->Get(sparring).Health()->MaxHitPoints = 10'000;
    if (firing.sturdy) holder.Health()->MaxHitPoints = 10'000;
    holder.Health()->HitPoints =
        firing.holderDies
            ? 1
            : std::max(1, static_cast<std::int32_t>(0.4f * static_cast<float>(holder.Health()->MaxHitPoints)));
    if (const auto magazine = holder.WeaponMagazine(); magazine && magazine->ShotsLeft > 2) magazine->ShotsLeft = 2;
    Show();

    const auto record = [&](const std::vector<std::string>& used) {
        uses.insert(uses.end(), used.begin(), used.end());
    };
    if (firing.opening) {
        const auto opening = std::make_shared<UseSelfAbilityCommand>(user, firing.opening);
        ASSERT_THAT(battle->Refusals(*opening), testing::IsEmpty()) << firing.opening;
        record(Play(opening));
    } else if (const std::optional<Shared<Command>> blow = blowAt(stuff.value_or(victim)); blow) {
        record(Play(*blow));
    } else {
        ASSERT_TRUE(firing.atHand) << "the holder cannot strike";
    }
    record(Play(std::make_shared<EndTurnCommand>(TeamId::Team1)));
    if (firing.stepsTo) {
        const auto step = std::make_shared<MoveCommand>(sparring, At(*firing.stepsTo));
        ASSERT_THAT(battle->Refusals(*step), testing::IsEmpty()) << "the foe cannot step in";
        record(Play(step));
    }
    if (const auto shot = Accepted(sparring, firing.foeUses ? firing.foeUses : "RangedAttack", {user}, {});
        shot && !dynamic_cast<const UseSelfAbilityCommand*>(shot->get())) {
        record(Play(*shot));
    }
    record(Play(std::make_shared<EndTurnCommand>(TeamId::Team2)));
    if (battle->Get(user).IsAlive() && firing.farWalk) {
        const Point from = battle->Get(user).Cell();
        const MoveGraph& graph = battle->Graph();
        std::optional<Shared<Command>> farthest;
        std::size_t length = 0;
        for (const Point cell : graph.GetMovementRange(from, battle->Get(user).Movement()->GetMoveRange(1))) {
            const auto route = graph.GetMovementRoute(from, cell);
            auto walk = std::make_shared<MoveCommand>(user, cell);
            if (!route || route->size() <= length || !battle->Refusals(*walk).empty()) continue;
            length = route->size();
            farthest = std::move(walk);
        }
        ASSERT_TRUE(farthest.has_value()) << "the holder cannot walk";
        record(Play(*farthest));
    } else if (battle->Get(user).IsAlive() && !firing.stepsTo && !firing.atHand) {
        for (const int cell : {5, 3, 2}) {
            const auto walk = std::make_shared<MoveCommand>(user, At(cell));
            if (!battle->Refusals(*walk).empty()) continue;
            record(Play(walk));
            break;
        }
    }
    // Rounds of blows between the holder and the standing foe, until it fires or the holder falls.
    for (int round = 0; round < firing.rounds && !Has(uses, ability) && battle->Get(user).IsAlive(); ++round) {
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

INSTANTIATE_TEST_SUITE_P(GameData, FiredAbility, testing::ValuesIn(Thinned(Abilities("GameData/FiredAbility", true))),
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

namespace scorvex::test {
namespace {

using BurstForAKill = DrawnAbility;

/// A burst that kills sets off its shooter's heal of the whole gang for the kill (a profitable deal) in the same
/// command: those heals are the deal's own to show, on the shooter and on its friend, beside the shots.
TEST_P(BurstForAKill, TheGangsHealForTheKillShowsOnTheirFigures) {
    Spawn("ProfitableDeal", GetParam().c_str());
    battle->Start();
    battle->Get(foe).Health()->HitPoints = 10;
    battle->Get(user).Health()->HitPoints = 50;
    battle->Get(ally).Health()->HitPoints = 50;
    Show();
    const auto burst = std::make_shared<UseTargetedAbilityCommand>(user, GetParam(), foe);
    ASSERT_THAT(battle->Refusals(*burst), testing::IsEmpty());
    EXPECT_THAT(Play(burst), testing::Contains("ProfitableDeal"));
    EXPECT_TRUE(battle->Get(foe).IsDead());
    EXPECT_GT(battle->Get(user).Health()->HitPoints, 50) << "healed";
    EXPECT_GT(battle->Get(ally).Health()->HitPoints, 50) << "healed";
}

INSTANTIATE_TEST_SUITE_P(Bursts, BurstForAKill, testing::Values("SustainedFire"));

}  // namespace
}  // namespace scorvex::test
