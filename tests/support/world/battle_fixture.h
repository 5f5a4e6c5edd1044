#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shared/commands/command_processor.h"
#include "shared/commands/tactical/tactical_commands.h"
#include "shared/data/game_data.h"
#include "shared/world/tactical/move_graph.h"
#include "shared/world/tactical/tactical_helpers.h"
#include "shared/world/world_services.h"
#include "tests/support/base/recording_log.h"

// A battle in a few lines:
//
//     test::Battle battle("AbilityTemplate: [{Id: Heal, Type: Self, ChanceOfSuccess: 1, Effects: ...}]");
//     const auto hero = battle.Spawn({.Team = TeamId::Team1, .At = {1, 1}, .Abilities = {"Heal"}});
//     const auto thug = battle.Spawn({.Team = TeamId::Team2, .At = {4, 1}});
//     battle.Start();
//     battle.Run(UseTargetedAbilityCommand(hero.Id(), "RangedAttack", thug.Id()));
//     EXPECT_EQ(thug.Health()->HitPoints, 80);
//
// The YAML adds to, and can change, the small game in battle_fixture.cpp: the playcard "Fighter", the weapons "Pistol"
// and "Knife", which never miss, their attacks, and the map "Arena".
namespace scorvex::test {

/// A playcard to spawn.
struct Fighter {
    TeamId Team = TeamId::Team1;
    Point At;
    std::vector<std::string> Abilities;
    std::int32_t HitPoints = 100;
    float Speed = 4;
    float Evasion = 0;
    Text RangedWeapon = "Pistol";  ///< Each weapon does its template's damage.
    Text MeleeWeapon;
    std::string Template = "Fighter";

    /// With the template's first skin.
    SpawnPlaycardCommand ToCommand(const GameData& gameData) const;
};

/// Two teams on one map, of which the first moves first and the second is the computer's.
class Battle {
public:
    /// Ten by ten clear cells.
    static const std::string_view OpenGround;

    /// `grid` is drawn as in a location. The seed changes every random draw.
    explicit Battle(std::string_view yaml = "", std::string_view grid = OpenGround, int seed = 0);
    /// On a map of a game data that outlives the battle.
    Battle(const GameData& gameData, const std::string& mapId, int seed = 0);

    /// The fixture's small game with `yaml` on top.
    static std::unique_ptr<GameData> LoadData(std::string_view yaml, std::string_view grid = OpenGround);

    BattleEntity Spawn(const Fighter& fighter) { return Spawn(fighter.ToCommand(Data())); }
    BattleEntity SpawnStuff(const std::string& stuffTemplateId, Point at, TeamId team = TeamId::Neutral);

    /// A template, so that a braced list means a `Fighter`.
    template <std::same_as<SpawnPlaycardCommand> Spawning>
    BattleEntity Spawn(Spawning command) {
        Run(std::move(command));
        return Get(Helpers().Playcards.GetNextId() - 1);
    }

    /// Starts the game with everyone where they were spawned; `Run(StartGameCommand())` walks them to their lines.
    void Start();
    /// Ends the turn of the team that has it.
    void EndTurn() { Run(EndTurnCommand(TeamOnTurn())); }

    /// A commit that fails throws its own failure, in place of the corruption that wraps it.
    template <std::derived_from<Command> TCommand>
    void Run(TCommand command) {
        Execute(std::make_shared<TCommand>(std::move(command)));
    }
    /// Runs rules as a commit would, but outside the chain of revisions, and lets their failures out as they are.
    void Do(const std::function<void(ExecutionContext&)>& rules);
    /// The failed conditions, such as "!TeamHasTurn(Team2)"; none when the command may run.
    std::vector<std::string> Refusals(const Command& command) const;

    // What the last command, or the last `Do`, raised.

    const std::vector<AnyOf<IEvent>>& AllEvents() const { return events_; }
    /// The class names without "Event".
    std::vector<std::string> EventNames() const;

    template <class Event>
    std::vector<Event> Events() const {
        std::vector<Event> found;
        for (const auto& event : events_) {
            if (const auto* match = event.As<Event>()) found.push_back(*match);
        }
        return found;
    }

    const GameData& Data() const { return Services.Get<GameData>(); }
    GameWorld& World() const { return Services.World(); }
    TacticalHelpers& Helpers() const { return World().Tactical(); }
    MoveGraph& Graph() const { return Services.Get<MoveGraph>(); }
    tactical::MissionComponent& Mission() const { return Helpers().Grid.GetMission(); }
    CommandProcessor& Processor() { return *processor_; }

    /// A playcard or placed object.
    BattleEntity Get(std::int32_t id) const { return *BattleEntity::Find(id, Services); }
    std::int32_t& ActionPoints(TeamId team) const;
    TeamId TeamOnTurn() const;
    std::vector<std::string> Errors() const { return Log.Messages(LogSeverity::Error); }

    RecordingLog Log;
    WorldServices Services;

private:
    void Initialize(const GameData& gameData, const std::string& mapId, int seed);
    void Execute(Shared<Command> command);

    std::unique_ptr<GameData> ownData_;
    std::unique_ptr<CommandProcessor> processor_;
    std::vector<AnyOf<IEvent>> events_;
};

}  // namespace scorvex::test
